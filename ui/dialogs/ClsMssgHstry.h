#pragma once
// Collects the distinct messages of a bulk run in the order they first came
// and shows them together: a markup page in the message box, a list window,
// a plain message box or a log file. Messages are told apart by the Turkish
// case rule (trimmed, first letter upper case, the rest lower case).

#include "common/formats/CsvTable.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

class ClsMssgHstry
{
public:
    void setMssgCaption(const QString &caption) { caption_ = caption; }
    QString mssgCaption() const { return caption_; }
    void setMssgTitle(const QString &title) { title_ = title; }
    QString mssgTitle() const { return title_; }

    int mssgCount() const { return int(items_.size()); }
    void mssgAdd(const QString &text);
    // Whether the text exactly as given (not normalised) is collected.
    bool mssgExists(const QString &text) const;
    void mssgClear() { items_.clear(); }
    QStringList messages() const;

    void mssgShowMsgBox(const QString &title = QString());
    void mssgShowMarkup(const QString &title = QString(), const QString &caption = QString());
    void mssgShowList(const QString &title = QString());
    void mssgShowCsv(const QString &title, const qx::formats::CsvTable &table);
    // Writes the text to a new temporary ".log" file and opens it; the file's path.
    QString mssgShowLog();
    QString mssgText(bool withTitle = true) const;

    // The page shown by mssgShowMarkup; texts are escaped, so "&" and "<"
    // show as typed.
    QString markupPage() const;
    static QString normalise(const QString &text);
    static QString keyOf(const QString &text);

private:
    QList<QPair<QString, QString>> items_;  // key, text
    QString caption_, title_;
};
