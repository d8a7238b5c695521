/*
 * Fills a taxpayer's 2024 books with accounts and vouchers through plain SQL and gives tests ways
 * to look at the reports the program opens. SetUp chooses the year, opens it and writes the
 * accounts before the vouchers; run(), account() and voucher() stay usable in a test to change
 * those books. All of them work on the connection that year() returns, so they need the year to be
 * open. printed() and previewScreenshot() each wrap an action that opens previews: one collects
 * the page texts, the other takes a picture and closes the window.
 */
#include "BookFixture.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MuhRapor.h"
#include "reports/FrmWQOnIzle.h"
#include "reports/MdlFastReport.h"
#include "reports/ReportPdfCapture.h"

#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

QString tr2(double v) { return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v, 'f', 2); }

void BookFixture::SetUp()
{
    MuhFixture::SetUp();
    // An ASSERT that fails inside the base SetUp returns only from that function, so the state is
    // checked here before anything builds on it.
    if (HasFatalFailure())
        return;
    // In place before the year is opened, so a message box raised from here on meets the script.
    messages = std::make_unique<qx::ScriptedMessages>();
    choose(2024);
    bool changed = false;
    ASSERT_FALSE(MuhMukellef::gsMukellef_Degistir(changed, 0).isEmpty());
    ASSERT_TRUE(year());
    // The flag marks a detail account, one that takes postings; the others are groups. The chart
    // tests rely on there being 13 rows and on their names.
    for (const auto &[code, name, detail] : std::initializer_list<std::tuple<const char *, const char *, bool>>{
             {"100", "KASA", false},           {"100.01", "TL KASASI", true},      {"120", "ALICILAR", false},
             {"120.1", "ALICI GRUBU 1", false}, {"120.1.001", "AHMET YILMAZ", true}, {"120.10", "ALICI GRUBU 10", false},
             {"120.10.001", "MEHMET ÖZ", true}, {"320", "SATICILAR", false},       {"320.01", "ÇAĞLAR LTD", true},
             {"391", "HESAPLANAN KDV", false},  {"391.01", "KDV %20", true},       {"600", "YURT İÇİ SATIŞLAR", false},
             {"600.01", "SATIŞLAR", true}})
        account(QString::fromUtf8(code), QString::fromUtf8(name), detail);
    voucher(1, QDate(2024, 1, 2), 1, 1, QStringLiteral("Açılış fişi"),
            {{QStringLiteral("100.01"), 0, 5000}, {QStringLiteral("320.01"), 1, 5000}});
    voucher(2, QDate(2024, 2, 15), 4, 2, QStringLiteral("Satış faturası"),
            {{QStringLiteral("120.1.001"), 0, 1180, QStringLiteral("Fatura A-1")},
             {QStringLiteral("600.01"), 1, 1000},
             {QStringLiteral("391.01"), 1, 180}});
    voucher(3, QDate(2024, 3, 20), 2, 3, QStringLiteral("Tahsilat"),
            {{QStringLiteral("100.01"), 0, 1180}, {QStringLiteral("120.1.001"), 1, 1180, QStringLiteral("Tahsilat A-1")}});
    voucher(4, QDate(2024, 4, 10), 4, 4, QStringLiteral("İkinci satış"),
            {{QStringLiteral("120.10.001"), 0, 590, QStringLiteral("Fatura B-7")},
             {QStringLiteral("600.01"), 1, 500},
             {QStringLiteral("391.01"), 1, 90}});
    // Debits 600.01 with 1500, the sum of its two sales (1000 + 500), so that account ends the
    // year at zero.
    voucher(5, QDate(2024, 12, 31), 5, 5, QStringLiteral("Kapanış fişi"),
            {{QStringLiteral("600.01"), 0, 1500}, {QStringLiteral("320.01"), 1, 1500}});
}

void BookFixture::TearDown()
{
    // The report engine's setup and the MuhRapor seams outlive a test, so they are put back before
    // the base fixture goes down.
    MdlFastReport::FRP_SetEngineSetup({});
    MdlFastReport::FRP_Reset();
    MuhRapor::resetSeams();
    messages.reset();
    MuhFixture::TearDown();
}

qx::DbConnectionPtr BookFixture::year() const { return mdlQuxorDB::puCn_ado(1); }

// A failed statement is reported with its SQL, but the ASSERT leaves only run(); the caller
// carries on with its next line.
void BookFixture::run(const QString &sql, const QVariantList &params)
{
    QString e;
    ASSERT_TRUE(ServiceDb::exec(year(), sql, params, &e)) << e.toStdString() << " " << sql.toStdString();
}

void BookFixture::account(const QString &code, const QString &name, bool detail)
{
    // Deleting first lets a test call account() again for a code that already exists, to give it
    // another name or kind.
    run(QStringLiteral("DELETE FROM MUH_HesapPlani WHERE [Hesap Kodu] = ?"), {code});
    run(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, ?, ? )"),
        {code, name, detail ? -1 : 0});
}

void BookFixture::voucher(qint64 id, const QDate &date, int type, qint64 yevNo, const QString &text, const QList<Line> &lines)
{
    // The header row carries the totals of its lines: ba 0 adds to the debit, any other value to
    // the credit. Nothing here checks that the two agree, so the caller must pass balanced lines.
    double b = 0, a = 0;
    for (const Line &l : lines)
        (l.ba == 0 ? b : a) += l.amount;
    run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, [Referans No], [Yevmiye No], Tarih, [Açıklama], [Borç], "
                       "[Alacak], [Fiş Tipi], [Kaynak Program] ) VALUES ( ?, -1, ?, ?, ?, ?, ?, ?, ?, 1 )"),
        {id, id, yevNo, qx::dayNumber(date), text, b, a, type});
    // Static, so line ids keep rising over all vouchers and tests of the process and never repeat.
    static qint64 lineId = 500000;
    // The document number is what follows the first blank of the line's text: "Fatura A-1" gives
    // "A-1", and an empty text gives an empty number.
    for (const Line &l : lines)
        run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Açıklama], [Evrak No] ) "
                           "VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
            {++lineId, id, l.code, l.ba, l.amount, l.text, l.text.section(u' ', 1)});
}

bool BookFixture::havePdfToText() { return ReportPdfCapture::havePdfToText(); }

QStringList BookFixture::printed(const std::function<void()> &action, int *previews, bool reportPrinted)
{
    // Numbers the output path, so a second call in one test does not write over the first one's
    // PDFs.
    static int run = 0;
    QStringList pages;
    {
        ReportPdfCapture capture(path(QStringLiteral("printed%1").arg(++run)), reportPrinted);
        action();
        for (const QString &e : capture.errors())
            ADD_FAILURE() << "PDF export: " << e.toStdString();
        if (previews)
            *previews = int(capture.files().size());
        // Read while the capture still lives; the block ends it before the texts are returned.
        pages = capture.pages();
    }
    return pages;
}

QString BookFixture::previewScreenshot(const std::function<void()> &open, const QString &shot, int width)
{
    QString title;
    QTimer poll;
    // open() does not return while the modal preview is up, so a timer working inside that
    // dialog's event loop has to find the window.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *p = qobject_cast<FrmWQOnIzle *>(QApplication::activeModalWidget());
        if (!p || !p->isVisible())
            return;
        // Stopped before processEvents(), which could otherwise fire the timer again and enter
        // this handler a second time.
        poll.stop();
        p->resize(width, 700);
        p->setViewMode(0);
        QApplication::processEvents();
        saveScreenshot(p, shot);
        title = p->windowTitle();
        p->close();
    });
    // If no preview ever appears, open() returns, the title stays empty and the timer ends with
    // this function.
    poll.start(50);
    open();
    return title;
}
