// The freelance book window: the card after the official print date and its
// enabling rules, the kept options, both layouts printed and read back with
// pdftotext (sequence numbers running on from the first numbers, carries),
// the official-date question only after a printed official book, a reversed
// range and a missing template printing nothing, and every entry answering.

#include "SmdFixture.h"

#include "smd/FrmSmdRprDefter.h"
#include "smd/SmdRun.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "reports/ReportPdfCapture.h"
#include "testing/ModuleTests.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

namespace {

// Rows dated up to the official print date of 31.03.2017 reach a print only as carried totals and
// used-up sequence numbers; later rows are printed as lines. The figures expected in the tests
// follow from the rows set up here, so changing one row changes several expectations.
class SmdRprDefterWindow : public SmdWindowFixture<FrmSmdRprDefter>
{
protected:
    void beforeMain() override
    {
        // With 1 and 101 as first numbers the two sequences cannot be confused in the printed
        // text: 2 is an expense, 106 an income. The date is stored as a day number, the form
        // resmiTarih() reads back.
        yearExec(2017, QStringLiteral("UPDATE SMD_Firma SET [Resmi Döküm Tarihi] = ?, [Gider İlk Sıra No] = 1, [Gelir İlk Sıra No] = 101, "
                                      "[Vergi Daire] = 'Kadıköy', [Vergi Sicil No] = '1234567890'"),
                 {qx::dayNumber(QDate(2017, 3, 31))});
    }
    void SetUp() override
    {
        SmdWindowFixture::SetUp();
        // A failed or skipped base SetUp still returns here normally, so without this check the
        // rows would be written to a book that may not exist.
        if (HasFatalFailure() || IsSkipped())
            return;
        // VAT is 18 % and withholding 20 % of the gross, so 1000 gives 180 and 200. As the two
        // differ, the tests can see the column order of each layout.
        const auto gelir = [this](QDate d, double brut, const char *ack, bool kontrol = true) {
            putRow("SMD_Gelir", {{"Kontrol", kontrol ? -1 : 0},
                                 {"Tarih", d},
                                 {"Evrak Tipi", 14},
                                 {"Açıklama", QString::fromUtf8(ack)},
                                 {"Brüt Tutar", brut},
                                 {"Kdv Tutar1", brut * 0.18},
                                 {"Stopaj Tutar", brut * 0.2}});
        };
        const auto gider = [this](QDate d, double tutar, const char *ack) {
            putRow("SMD_Gider", {{"Tarih", d}, {"Evrak Tipi", 1}, {"Açıklama", QString::fromUtf8(ack)}, {"Giderler", tutar},
                                 {"Kdv Tutar1", tutar * 0.18}});
        };
        // Five rows of 100 use up the numbers 101 to 105 and make the income carry of 500,00
        // gross, 100,00 withholding and 90,00 VAT. The first income after the print date therefore
        // gets 106.
        for (int i = 1; i <= 5; ++i)
            gelir(QDate(2017, 2, i), 100, "Önceki");
        // Kontrol is 0, so the book leaves this row out altogether. Were it counted, the gross
        // carry would be 10.499,00 and the April income would begin at 107.
        gelir(QDate(2017, 2, 10), 9999, "İptal Edilen", false);
        // Takes expense number 1 and is the whole expense carry, 50,00 with 9,00 VAT, so the April
        // rent is number 2.
        gider(QDate(2017, 3, 1), 50, "Önceki Gider");
        gider(QDate(2017, 4, 5), 300, "Kira Nisan");
        gider(QDate(2017, 5, 2), 200, "Kırtasiye Mayıs");
        gelir(QDate(2017, 4, 10), 1000, "Acme Danışmanlık");
        gelir(QDate(2017, 4, 20), 2000, "Beta Hukuk");
        gelir(QDate(2017, 5, 15), 500, "Gamma Yapı");
    }
    FrmSmdRprDefter *open() { return show(std::make_unique<FrmSmdRprDefter>(main_.get())); }
    // The book of the layout printed through the key; the pages' text.
    QStringList print(FrmSmdRprDefter *w, const char *key, bool printed, qx::ScriptedMessages &said)
    {
        // The capture has to exist before the click, since the pages are read as soon as
        // menuClick() returns. `printed` tells whether the preview ends with a print or is closed
        // without one, which decides whether the official-date question follows.
        ReportPdfCapture capture(path(QStringLiteral("smd-defter")), printed);
        w->menuClick(QString::fromUtf8(key));
        for (const QString &e : capture.errors())
            ADD_FAILURE() << e.toStdString();
        return capture.pages();
    }
    double resmiTarih()
    {
        QVariant v;
        qx::DbStatus st;
        EXPECT_TRUE(DbStatements::scalar(mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT [Resmi Döküm Tarihi] FROM SMD_Firma"), {}, &v, &st));
        return v.toDouble();
    }
};

TEST_P(SmdRprDefterWindow, TheCardStartsAfterTheOfficialDateAndKeepsItsOptions)
{
    auto *w = open();
    EXPECT_EQ(w->windowTitle(), "Serbest Meslek Defteri");
    EXPECT_EQ(w->ilkTarih(), QDate(2017, 4, 1));
    EXPECT_EQ(w->sonTarih(), QDate(2017, 12, 31));
    auto *tipi = qobject_cast<QComboBox *>(w->kartAlan(QStringLiteral("Tipi")));
    auto *oncelik = qobject_cast<QComboBox *>(w->kartAlan(QStringLiteral("Öncelik")));
    auto *aylik = qobject_cast<QCheckBox *>(w->kartAlan(QStringLiteral("Aylik")));
    auto *harmanla = qobject_cast<QCheckBox *>(w->kartAlan(QStringLiteral("Harmanla")));
    ASSERT_TRUE(tipi && oncelik && aylik && harmanla);
    EXPECT_EQ(tipi->currentText(), "Alt Alta") << "the default";
    const struct {
        const char *what;
        int tipi;
        bool aylik, harmanlaTicked;
        bool oncelikOn, harmanlaOn, harmanlaAfter;
    } cases[] = {
        {"side by side: no order, no mixing", 0, true, false, false, false, false},
        {"stacked, monthly: both", 1, true, true, true, true, true},
        {"stacked, not monthly: no mixing, and it goes off", 1, false, true, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tipi->setCurrentIndex(c.tipi);
        // Monthly goes on first because the mixing box is ticked only while it is enabled. The
        // case's own monthly value comes after the tick, so the third case sees a ticked box lose
        // its tick when monthly goes off.
        aylik->setChecked(true);
        if (harmanla->isEnabled())
            harmanla->setChecked(c.harmanlaTicked);
        aylik->setChecked(c.aylik);
        EXPECT_EQ(oncelik->isEnabled(), c.oncelikOn);
        EXPECT_EQ(harmanla->isEnabled(), c.harmanlaOn);
        EXPECT_EQ(harmanla->isChecked(), c.harmanlaAfter);
    }
    w->setSecenek({1, 1, true, true});
    saveScreenshot(w, QStringLiteral("FrmSmdRprDefter"));
    w->menuClick(QStringLiteral("Gelir_Kayıtları"));  // saves and closes
    EXPECT_FALSE(w->isVisible());
    // open() builds a new window, so these options come from what the first one stored, not from
    // its widgets.
    const SmdRprDefter::Secenek kept = open()->secenek();
    EXPECT_EQ((std::tuple{kept.tipi, kept.oncelik, kept.aylik, kept.harmanla}), (std::tuple{1, 1, true, true}));
}

TEST_P(SmdRprDefterWindow, BothLayoutsPrintTheNumbersAndCarriesAndOnlyAPrintedOfficialBookAsksForTheDate)
{
    if (!ReportPdfCapture::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    auto *w = open();
    qx::ScriptedMessages said;
    // Stacked, official, the question answered No: nothing stored.
    w->setSecenek({1, 0, false, false});
    // The answer is queued before the print, because the question comes up while menuClick() is
    // still running.
    said.answer(qx::ResNo);
    QStringList pages = print(w, "Serbest_Meslek_Defteri_(Resmi)", true, said);
    ASSERT_EQ(pages.size(), 1);
    QString t = pages.front();
    // The ` +` accepts any run of spaces, so column widths do not matter. The closing totals are
    // carry plus lines: expenses 50 + 300 + 200 = 550 with 99 VAT, income 500 + 1000 + 2000 + 500
    // = 4000 with 800 withholding and 720 VAT.
    for (const char *re : {"Örnek Serbest", "Kadıköy +No : 1234567890", "Devreden Gider +50,00 +9,00", "Devreden Gelir +500,00 +100,00 +90,00",
                           "2 +Gider +05.04.2017 .*Kira Nisan +300,00 +54,00", "106 +Gelir +10.04.2017 .*Acme Danışmanlık +1.000,00 +200,00 +180,00",
                           "108 +Gelir +15.05.2017 .*Gamma Yapı", "Nakli Yekün Gider +550,00 +99,00",
                           "Nakli Yekün Gelir +4.000,00 +800,00 +720,00"})
        EXPECT_TRUE(t.contains(QRegularExpression(QString::fromUtf8(re)))) << re << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("TASLAK"))) << "the official book";
    EXPECT_FALSE(t.contains(QStringLiteral("İptal"))) << t.toStdString();
    // One question only, and it offers the end of the range, not the date of the last row,
    // 15.05.2017.
    ASSERT_EQ(said.count(), 1);
    EXPECT_EQ(said.lastText(), "'31.12.2017' tarihini resmi döküm tarihi olarak onaylıyor musunuz?");
    EXPECT_EQ(resmiTarih(), qx::dayNumber(QDate(2017, 3, 31)));

    // Side by side, provisional: never asks.
    said.clear();
    w->setSecenek({0, 0, false, false});
    pages = print(w, "Serbest_Meslek_Defteri_(Taslak)", true, said);
    ASSERT_EQ(pages.size(), 1);
    t = pages.front();
    // Rows are paired by position, not by date: expense 2 stands beside income 106, and 3 beside
    // 107. There is no third expense, so 108 follows only spaces at the start of its line. VAT
    // comes before withholding here, the reverse of the stacked layout.
    for (const char *re : {"TASLAK", "GİDERLER +GELİRLER", "Devreden +50,00 +9,00 +Devreden +500,00 +90,00 +100,00",
                           "2 +05.04.2017 .*Kira Nisan +300,00 +54,00 +106 +10.04.2017 .*Acme Danışmanlık +1.000,00 +180,00 +200,00",
                           "3 +02.05.2017 .*Kırtasiye Mayıs .*107 +20.04.2017", "\\n +108 +15.05.2017 .*Gamma Yapı"})
        EXPECT_TRUE(t.contains(QRegularExpression(QString::fromUtf8(re)))) << re << "\n" << t.toStdString();
    EXPECT_EQ(said.count(), 0);

    // An official preview closed without printing never asks either.
    (void)print(w, "Serbest_Meslek_Defteri_(Resmi)", false, said);
    EXPECT_EQ(said.count(), 0);

    // Yes: the date is stored and the window moves on.
    said.answer(qx::ResYes);
    // The range ends on 30.04.2017, so that day becomes the official date although the book has
    // rows in May.
    w->setAralik(QDate(2017, 4, 1), QDate(2017, 4, 30));
    (void)print(w, "Serbest_Meslek_Defteri_(Resmi)", true, said);
    EXPECT_EQ(resmiTarih(), qx::dayNumber(QDate(2017, 4, 30)));
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().officialDate, qint32(qx::dayNumber(QDate(2017, 4, 30))));
    EXPECT_EQ(open()->ilkTarih(), QDate(2017, 5, 1)) << "the next book starts the day after";
}

TEST_P(SmdRprDefterWindow, AReversedRangeOrAMissingTemplatePrintsNothing)
{
    auto *w = open();
    qx::ScriptedMessages said;
    w->setAralik(QDate(2017, 6, 1), QDate(2017, 5, 1));
    EXPECT_TRUE(print(w, "Serbest_Meslek_Defteri_(Resmi)", true, said).isEmpty());
    EXPECT_EQ(said.lastText(), "Tarih Aralıklarını Kontrol Ediniz!");
    w->setAralik(QDate(2017, 4, 1), QDate(2017, 5, 1));
    // If the removal failed the book could still print, so the test stops here instead of checking
    // the wrong case.
    ASSERT_TRUE(QFile::remove(SmdRun::raporKlasoru() + QStringLiteral("SMD_Defter.qxr")));
    said.clear();
    EXPECT_TRUE(print(w, "Serbest_Meslek_Defteri_(Resmi)", true, said).isEmpty());
    EXPECT_EQ(said.lastText(), "Dosya Bulunamadı!..");
    EXPECT_EQ(said.count(), 1) << "no question after nothing printed";
    EXPECT_EQ(resmiTarih(), qx::dayNumber(QDate(2017, 3, 31)));
}

// On SQLite the work database is a file of the temporary folder: one that
// cannot be written stops the book with a Turkish message.
TEST_P(SmdRprDefterWindow, AWorkDatabaseThatCannotBeMadeIsToldAndNothingPrints)
{
    if (pg())
        GTEST_SKIP() << "the server's work databases are no files";
    auto *w = open();
    qx::ScriptedMessages said;
    ReportPdfCapture capture(path(QStringLiteral("smd-defter-fail")), true);
    // Qt takes its temporary folder from TMPDIR on Unix, so changing the variable moves the work
    // database there.
    const QByteArray old = qgetenv("TMPDIR");
    qputenv("TMPDIR", QByteArrayLiteral("/proc"));  // a folder no one can write into, not even root
    for (const char *layout : {"Alt Alta", "Yan Yana"}) {
        SCOPED_TRACE(layout);
        w->setSecenek({QByteArray(layout) == "Alt Alta" ? 1 : 0, 0, false, false});
        said.clear();
        w->menuClick(QStringLiteral("Serbest_Meslek_Defteri_(Resmi)"));
        ASSERT_EQ(said.count(), 1);
        EXPECT_TRUE(said.lastText().startsWith(QStringLiteral("Geçici rapor veritabanı oluşturulamadı"))) << said.lastText().toStdString();
    }
    // qgetenv() gives an empty array for a variable that was not set, so it is removed rather than
    // set to an empty value.
    if (old.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", old);
    EXPECT_TRUE(capture.files().isEmpty());
    EXPECT_EQ(resmiTarih(), qx::dayNumber(QDate(2017, 3, 31)));
}

TEST_P(SmdRprDefterWindow, EveryEntryAnswers)
{
    expectEveryEntryAnswers([this] { return open(); }, 7, [this](FrmSmdRprDefter *w, QAction *a) {
        if (a->objectName() != QStringLiteral("Mükellef Seçimi"))
            return false;
        listChooses(2018);  // the list answers at once: the window follows the new year
        a->trigger();
        // Only the 2017 book was given an official print date, so the 2018 range begins on 1
        // January and not on the day after a print.
        EXPECT_EQ(w->ilkTarih(), QDate(2018, 1, 1));
        return true;
    });
}

}  // namespace

QUXOR_ENGINE_SUITE(SmdRprDefterWindow);
