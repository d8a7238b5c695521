#pragma once
// The taxpayer of MuhFixture opened in 2024 with a small chart (120.1 beside
// 120.10, so a prefix without the "." would mix them) and five balanced
// vouchers, one of each type; the report previews write PDF files that the
// tests read back with pdftotext.

#include "MuhFixture.h"

#include "common/data/DbConnection.h"
#include "common/helpers/MessageSeam.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

class BookFixture : public MuhFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    struct Line
    {
        QString code;
        int ba;
        double amount;
        QString text = QString();
    };
    qx::DbConnectionPtr year() const;
    void account(const QString &code, const QString &name, bool detail);
    void voucher(qint64 id, const QDate &date, int type, qint64 yevNo, const QString &text, const QList<Line> &lines);
    void run(const QString &sql, const QVariantList &params = {});

    // Runs `action`; every report preview it opens is exported to a PDF
    // instead. The pages' texts (pdftotext -layout), one entry per page;
    // `previews` counts the previews shown.
    QStringList printed(const std::function<void()> &action, int *previews = nullptr, bool reportPrinted = false);
    static bool havePdfToText();
    // Runs `open`; the preview window it shows (however long the report takes
    // to prepare) is saved as the screenshot `shot` and closed. The preview's
    // title, empty when none was shown.
    static QString previewScreenshot(const std::function<void()> &open, const QString &shot, int width = 900);

    std::unique_ptr<qx::ScriptedMessages> messages;
};

// A number as the reports print it ("1.234,50").
QString tr2(double v);
