#pragma once
// The messages of one window or routine through the message seam, instead
// of a wrapper of its own: `source` names who asks (for the record and the
// tests' script), `title` is the box's caption ("" the program's).

#include "common/helpers/MessageSeam.h"

#include <QtCore/QString>

namespace qx {

class Messages
{
public:
    explicit Messages(QString source, QString title = QString())
        : source_(std::move(source)), title_(std::move(title))
    {
    }

    // Shows the message; one of MsgResult.
    int say(const QString &text, int icon = IconInformation, int buttons = MsgOk, int defaultButton = 0,
            int timeoutSeconds = 0) const;
    // The same with a caption of its own.
    int sayTitled(const QString &title, const QString &text, int icon = IconInformation, int buttons = MsgOk,
                  int defaultButton = 0, int timeoutSeconds = 0) const;
    // A Yes/No question with the question icon; true on Yes. `noFirst`
    // makes No the default answer.
    bool ask(const QString &text, bool noFirst = false) const;

    const QString &source() const { return source_; }
    const QString &title() const { return title_; }
    void setTitle(const QString &title) { title_ = title; }

private:
    QString source_;
    QString title_;
};

}  // namespace qx
