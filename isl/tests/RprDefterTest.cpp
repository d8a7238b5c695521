// The business book's print: the carried figures (row numbers from the
// firm's first numbers, the group openings and the carried VAT), the
// side-by-side pairing by position with numbers running on across months,
// the four orders of the one-under-the-other book, and the window: its
// card's rules and kept options, both layouts read back from the PDF, the
// official-date question only after a printed official book, a reversed
// range and a missing template printing nothing.

#include "IslFixture.h"

#include "isl/FrmIslRprDefter.h"
#include "isl/IslRapor.h"
#include "isl/core/IslRprDefter.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"
#include "reports/ReportPdfCapture.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>

#include <algorithm>

namespace {

// Takes the month first and then the day, so gun(2, 28) is 28 February 2018.
double gun(int m, int d) { return qx::dayNumber(QDate(2018, m, d)); }

// Keeps the open year's connection and one window at a time. The tests' expected figures are all
// worked out from the rows written in SetUp, so a changed row there changes the carried sums, the
// row numbers and the printed text alike.
class RprDefter : public IslFixture
{
protected:
    void SetUp() override
    {
        IslFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The expense numbers start at 101 while the income side has 0. The official date of 28
        // February is what makes the window propose 1 March as its first day.
        yearExec(2018, QStringLiteral("UPDATE ISL_Firma SET [Gider İlk Sıra No] = 101, [Gelir İlk Sıra No] = 0, "
                                      "[Resmi Döküm Tarihi] = ?, [Vergi Daire] = 'Kadıköy', [Vergi Sicil No] = '1234567890'"),
                 {gun(2, 28)});
        ASSERT_NO_FATAL_FAILURE(openYear(2018));
        cn_ = mdlQuxorDB::puCn_ado(1);
        const char *const sql[] = {
            "DELETE FROM ISL_Gider", "DELETE FROM ISL_Gelir", "DELETE FROM ISL_Grup",
            "INSERT INTO ISL_Grup ( RowId, [Grup Adı], [Dönem Başı Sütun1], [Dönem Başı Sütun2] ) VALUES ( 1, 'Genel', 1000, 2000 )",
            "INSERT INTO ISL_Grup ( RowId, [Grup Adı], [Dönem Başı Sütun1], [Dönem Başı Sütun2] ) VALUES ( 2, 'Şube', 0.5, 0.25 )",
        };
        for (const char *s : sql)
            ASSERT_TRUE(ServiceDb::exec(cn_, QString::fromUtf8(s))) << s;
        // The opening row (RowID 0) and a row out of the sums never count.
        gider(0, gun(1, 1), "D", "Dönembaşı", 999, 999, 99);
        // Kontrol is false here, and that alone keeps the row out: its date lies inside the
        // carried range and its 777 would show in the sums.
        gider(90, gun(2, 10), "X", "İptal", 777, 0, 0, false);
        // Five counted expense rows and two income rows before March.
        for (int i = 1; i <= 5; ++i)
            gider(i, gun(1, 10 + i), "E" + QString::number(i), "Ocak Gider", 10, 20, 1.8, true, i == 1 ? QVariant(3.6) : QVariant());
        // Both income rows have a second VAT amount, so the carried income VAT is 2 × (18 + 36) =
        // 108 and shows whether both VAT columns are added.
        gelir(1, gun(2, 1), "G1", "Şubat Satış", 100, 200, 18, 36);
        gelir(2, gun(2, 2), "G2", "Şubat Satış", 100, 200, 18, 36);
        // March: 3 expense and 5 income rows; April: 2 expense and 1 income row.
        gider(11, gun(3, 20), "E13", "Mart Gider C", 30, 0, 5.4);
        // March's expenses are written out of date order: RowID 11 is 20 March, 12 is 5 March and
        // 13 is 10 March. A book sorted by RowID would therefore give E13 first instead of E11.
        gider(12, gun(3, 5), "E11", "Mart Gider A", 10, 0, 1.8);
        gider(13, gun(3, 10), "E12", "Mart Gider B", 20, 100, 3.6);
        for (int i = 1; i <= 5; ++i)
            gelir(10 + i, gun(3, i * 5), "S" + QString::number(i), "Mart Satış " + QString::number(i), 1000 * i, 0, 180 * i);
        gider(14, gun(4, 2), "E21", "Nisan Gider A", 40, 0, 0);
        gider(15, gun(4, 3), "E22", "Nisan Gider B", 50, 0, 0);
        gelir(16, gun(4, 9), "S6", "Nisan Satış", 600, 0, 0);
        // The carried VAT is kept as a parameter of the year's database and not in a row of the
        // book, so it has to be written apart from the rows above.
        bool ok = false;
        (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("DONEMBASI"), QStringLiteral("KDV"),
                                      MdlQuxorGenel::PrmGivenDatabase, QStringLiteral("150.5"), cn_, &ok);
        ASSERT_TRUE(ok);
    }
    void TearDown() override
    {
        // The window goes first, while the fixture and the database it works on are still up.
        w_.reset();
        IslFixture::TearDown();
    }
    // A failed ASSERT leaves only this helper and SetUp goes on, but gtest does not run the test
    // body after a fatal failure in SetUp. Without kdv2 the second VAT is stored as NULL, so the
    // sums are also tried on rows where that column is empty.
    void gider(int id, double tarih, const QString &no, const QString &ack, double g, double mal, double kdv1, bool kontrol = true,
               const QVariant &kdv2 = QVariant())
    {
        ASSERT_TRUE(ServiceDb::exec(cn_,
                                    QStringLiteral("INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih, [Evrak No], [Açıklama], Giderler, "
                                                   "[Mal Alış], [Kdv Tutar1], [Kdv Tutar2] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                                    {id, kontrol, tarih, no, ack, g, mal, kdv1, kdv2}));
    }
    // Unlike the expense helper this one writes 0 and not NULL for a missing second VAT, and its
    // rows are always counted ones.
    void gelir(int id, double tarih, const QString &no, const QString &ack, double diger, double mal, double kdv1, double kdv2 = 0)
    {
        ASSERT_TRUE(ServiceDb::exec(cn_,
                                    QStringLiteral("INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih, [Evrak No], [Açıklama], [Diğer Gelirler], "
                                                   "[Mal Satışları], [Kdv Tutar1], [Kdv Tutar2] ) VALUES ( ?, True, ?, ?, ?, ?, ?, ?, ? )"),
                                    {id, tarih, no, ack, diger, mal, kdv1, kdv2}));
    }
    // The rows of a query on a print work file, which is removed afterwards.
    std::vector<QVariantList> readWork(const QString &file, const QString &sql)
    {
        std::vector<QVariantList> out;
        EXPECT_FALSE(file.isEmpty());
        if (file.isEmpty())
            return out;
        {
            // The inner block closes and releases the connection before the work file is removed
            // below. EXPECT is used throughout because ASSERT cannot stand in a function that
            // returns a value, hence also the check of c before each use.
            qx::DbConnectionPtr c = qx::DbConnection::open(file, mdlDBVersion::engine());
            EXPECT_TRUE(c);
            qx::DbRows rows;
            qx::DbStatus st;
            EXPECT_TRUE(c && DbStatements::rows(c, sql, {}, &rows, &st)) << st.message.toStdString();
            for (const auto &r : rows.rows)
                out.push_back(QVariantList(r));
            if (c)
                c->close();
        }
        EXPECT_TRUE(qx::DbConnection::remove(file, mdlDBVersion::engine()));
        return out;
    }
    // Reads the stored date from the database itself, so the tests see what was written and not
    // what a window shows.
    double resmiTarih()
    {
        QVariant v;
        qx::DbStatus st;
        EXPECT_TRUE(DbStatements::scalar(cn_, QStringLiteral("SELECT [Resmi Döküm Tarihi] FROM ISL_Firma"), {}, &v, &st));
        return v.toDouble();
    }
    FrmIslRprDefter *open()
    {
        // The new window is built before the assignment destroys the former one. A pointer from an
        // earlier open() is dead after this line.
        w_ = std::make_unique<FrmIslRprDefter>();
        w_->show();
        (void)QTest::qWaitForWindowExposed(w_.get());
        return w_.get();
    }
    QStringList print(const char *key, bool printed)
    {
        // The capture has to exist before the menu click, since the click runs the whole print.
        // With printed false the preview is closed without printing, which is how the tests tell
        // the two endings apart.
        ReportPdfCapture capture(path(QStringLiteral("isl-defter")), printed);
        w_->menuClick(QString::fromUtf8(key));
        for (const QString &e : capture.errors())
            ADD_FAILURE() << e.toStdString();
        return capture.pages();
    }

    qx::DbConnectionPtr cn_;
    std::unique_ptr<FrmIslRprDefter> w_;
};

TEST_P(RprDefter, TheCarriedFiguresCountTheRowsBeforeTheRangeWithTheOpeningsAndTheCarriedVat)
{
    const struct {
        const char *what;
        QDate ilk;
        int gdrIlk, glrIlk;
        int ng, nl;
        double s1, s2, s3, t1, t2, t3;
    } cases[] = {
        // 5 × 10 + 1000.5, 5 × 20 + 2000.25, 5 × 1.8 + 3.6 + 150.5; 2 × 100, 2 × 200, 2 × (18 + 36).
        {"from March, first expense number 101", QDate(2018, 3, 1), 101, 0, 105, 2, 1050.5, 2100.25, 163.1, 200, 400, 108},
        {"from 1 January: only the openings and the carried VAT", QDate(2018, 1, 1), 101, 0, 100, 0, 1000.5, 2000.25, 150.5, 0, 0, 0},
        {"first numbers 0 count only rows, 1 as well", QDate(2018, 3, 1), 0, 1, 5, 2, 1050.5, 2100.25, 163.1, 200, 400, 108},
    };
    // The carried number is the last one used before the range, so the first printed row gets the
    // next. A first number of 101 with 5 rows gives 101 + 5 - 1 = 105, with no rows 100. A first
    // number of 0 gives just the row count, and 1 gives 1 + 2 - 1 = 2, the same as 0 would.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        IslRprDefter::Devir d;
        QString error;
        ASSERT_TRUE(IslRprDefter::DevirAL(cn_, c.ilk, c.gdrIlk, c.glrIlk, &d, &error)) << error.toStdString();
        EXPECT_EQ(d.ng, c.ng);
        EXPECT_EQ(d.nl, c.nl);
        EXPECT_DOUBLE_EQ(d.s1, c.s1);
        EXPECT_DOUBLE_EQ(d.s2, c.s2);
        EXPECT_DOUBLE_EQ(d.s3, c.s3);
        // The income side has neither openings nor carried VAT, so from 1 January its three sums
        // are 0 while the expense side still starts at 1000.5.
        EXPECT_DOUBLE_EQ(d.t1, c.t1);
        EXPECT_DOUBLE_EQ(d.t2, c.t2);
        EXPECT_DOUBLE_EQ(d.t3, c.t3);
    }
}

TEST_P(RprDefter, SideBySidePairsRowsByPositionAndMonthlyNumbersRunOnAcrossMonths)
{
    IslRprDefter::Devir d;
    QString error;
    ASSERT_TRUE(IslRprDefter::DevirAL(cn_, QDate(2018, 3, 1), 101, 0, &d, &error)) << error.toStdString();
    // Not monthly, March: 3 expense rows beside the first 3 of 5 income rows.
    std::vector<QVariantList> lines;
    // The counters are passed by pointer and run on from the last carried number. They are copies,
    // so d keeps the carried figures for the monthly print further down.
    int ng = d.ng, nl = d.nl;
    ASSERT_TRUE(IslRprDefter::Dokum_YanYanaDoldur(cn_, QDate(2018, 3, 1), QDate(2018, 3, 31), false, &ng, &nl, &lines, &error));
    ASSERT_EQ(lines.size(), 5u);
    // Puts the expense side (number, document, VAT) before the bar and the income side after it. A
    // side without a row gives empty texts, which leaves three spaces before the bar.
    const auto row = [](const QVariantList &l) {
        return QStringLiteral("%1 %2 %3 | %4 %5 %6")
            .arg(l.value(0).toString(), l.value(2).toString(), l.value(6).toString(), l.value(7).toString(), l.value(9).toString(),
                 l.value(13).toString());
    };
    const QStringList march{"106 E11 1.8 | 3 S1 180", "107 E12 3.6 | 4 S2 360", "108 E13 5.4 | 5 S3 540", "   | 6 S4 720",
                            "   | 7 S5 900"};
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(row(lines[i]), march.at(int(i))) << i;
    // The shorter side is filled with nulls and not zeros, so its date and amount columns stay
    // blank.
    EXPECT_TRUE(lines[3].value(1).isNull() && lines[3].value(4).isNull()) << "no expense fields";
    EXPECT_TRUE(lines[0].value(14).isNull()) << "no month when not monthly";

    // Monthly, March and April, through the work file's table.
    const QString file = IslRprDefter::Dokum_YanYana(cn_, QDate(2018, 3, 1), QDate(2018, 4, 30), true, d, &error);
    ASSERT_FALSE(file.isEmpty()) << error.toStdString();
    std::vector<QVariantList> table =
        readWork(file, QStringLiteral("SELECT AyGrup, [0Sıra No], [0Evrak No], [1Sıra No], [1Evrak No], [1Diğer Gelirler] FROM Defter_YanYana"));
    // The query has no ORDER BY, so the rows are sorted here by month and then by expense number,
    // with the income-only rows after them. The row with 106 gets 3 × 10000 + 106 = 30106, the one
    // with only income number 6 gets 30000 + 1000 + 6 = 31006, and April's first gets 40109. This
    // holds while expense numbers stay below 1000.
    std::sort(table.begin(), table.end(), [](const QVariantList &a, const QVariantList &b) {
        const auto key = [](const QVariantList &r) { return r.value(0).toInt() * 10000 + (r.value(1).isNull() ? 1000 + r.value(3).toInt() : r.value(1).toInt()); };
        return key(a) < key(b);
    });
    QStringList got;
    const auto text = [](const QVariant &v) { return v.isNull() ? QString() : v.toString(); };
    for (const auto &r : table)
        got << QStringLiteral("%1:%2%3/%4%5").arg(text(r.value(0)), text(r.value(1)), text(r.value(2)), text(r.value(3)),
                                                  text(r.value(4)));
    // The pairing starts afresh in each month while the numbers run on. April's E21 stands beside
    // S6 and not beside March's left-over S4, although the expenses continue at 109 and the income
    // at 8.
    EXPECT_EQ(got, QStringList({"3:106E11/3S1", "3:107E12/4S2", "3:108E13/5S3", "3:/6S4", "3:/7S5", "4:109E21/8S6", "4:110E22/"}));
}

TEST_P(RprDefter, TheOneUnderTheOtherBookTakesItsFourOrders)
{
    const struct {
        int oncelik;
        bool harmanla;
        const char *order;  // month and kind (0 expense, 1 income) of each row
    } cases[] = {
        {0, false, "30 30 30 40 40 31 31 31 31 31 41"},
        {0, true, "30 30 30 31 31 31 31 31 40 40 41"},
        {1, false, "31 31 31 31 31 41 30 30 30 40 40"},
        {1, true, "31 31 31 31 31 30 30 30 41 40 40"},
    };
    // The first option puts expenses (0) or income (1) on top. Merging applies that order within
    // each month, so 41 comes before 40 only in the last case, while without it one kind runs
    // through both months before the other begins.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.order);
        QString error;
        // A new work file for each order, because readWork removes the file it has read.
        const QString file = IslRprDefter::Dokum_AltAlta(cn_, QDate(2018, 3, 1), QDate(2018, 4, 30), true, &error);
        ASSERT_FALSE(file.isEmpty()) << error.toStdString();
        const std::vector<QVariantList> rows = readWork(file, IslRprDefter::altSorgu(c.oncelik, c.harmanla));
        QStringList got;
        for (const auto &r : rows)
            got << r.value(7).toString() + r.value(6).toString();
        EXPECT_EQ(got.join(u' '), QString::fromLatin1(c.order));
        // Within a kind the rows go by date: March's expenses E11, E12, E13.
        const auto e11 = std::find_if(rows.begin(), rows.end(), [](const QVariantList &r) { return r.value(1) == "E11"; });
        ASSERT_NE(e11, rows.end());
        // E11 is the first of March's three expenses and each order keeps those three together, so
        // the row after it has to be E12 with its VAT of 3.6.
        EXPECT_EQ((e11 + 1)->value(1).toString(), "E12");
        EXPECT_DOUBLE_EQ((e11 + 1)->value(5).toDouble(), 3.6);
    }
    // Not monthly every row is month 1.
    QString error;
    const QString file = IslRprDefter::Dokum_AltAlta(cn_, QDate(2018, 1, 1), QDate(2018, 12, 31), false, &error);
    const std::vector<QVariantList> all = readWork(file, IslRprDefter::altSorgu(0, false));
    EXPECT_EQ(all.size(), 18u) << "5 + 5 expense and 2 + 6 income rows, without the opening and the cancelled row";
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](const QVariantList &r) { return r.value(7).toInt() == 1; }));
}

TEST_P(RprDefter, TheCardStartsAfterTheOfficialDateAndKeepsItsOptions)
{
    auto *w = open();
    EXPECT_EQ(w->windowTitle(), "İşletme Defteri");
    // The day after the official date of 28 February, while the last day is the end of the book's
    // year.
    EXPECT_EQ(w->ilkTarih(), QDate(2018, 3, 1));
    EXPECT_EQ(w->sonTarih(), QDate(2018, 12, 31));
    auto *tipi = qobject_cast<QCheckBox *>(w->kartAlan(QStringLiteral("Tipi")));
    auto *oncelik = qobject_cast<QCheckBox *>(w->kartAlan(QStringLiteral("Öncelik")));
    auto *aylik = qobject_cast<QCheckBox *>(w->kartAlan(QStringLiteral("Aylik")));
    auto *harmanla = qobject_cast<QCheckBox *>(w->kartAlan(QStringLiteral("Harmanla")));
    ASSERT_TRUE(tipi && oncelik && aylik && harmanla);
    EXPECT_TRUE(tipi->isChecked()) << "one under the other by default";
    const struct {
        const char *what;
        bool tipi, aylik;
        bool oncelikOn, harmanlaOn, harmanlaAfter;
    } cases[] = {
        {"side by side: no order, no merge", false, true, false, false, true},
        {"one under the other, monthly: both", true, true, true, true, true},
        {"not monthly: no merge, and it goes off", true, false, true, false, false},
    };
    // Each case first sets all three boxes on and only then its own values, so no case inherits
    // the state of the one before. Monthly is switched on ahead of merge because switching monthly
    // off clears merge.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tipi->setChecked(true);
        aylik->setChecked(true);
        harmanla->setChecked(true);
        tipi->setChecked(c.tipi);
        aylik->setChecked(c.aylik);
        EXPECT_EQ(oncelik->isEnabled(), c.oncelikOn);
        EXPECT_EQ(harmanla->isEnabled(), c.harmanlaOn);
        // Being disabled and being cleared are two things: side by side only greys the merge box
        // and keeps its tick, while dropping the monthly option takes the tick away too.
        EXPECT_EQ(harmanla->isChecked(), c.harmanlaAfter);
    }
    // Differs from the default layout, so the values read back at the end can come only from what
    // this window kept.
    w->setSecenek({0, 1, true, false});
    saveScreenshot(w, QStringLiteral("FrmIslRprDefter"));
    // Going to another screen closes the window and leaves the target in goToCode(). The options
    // must have been kept by then, since the next window reads them.
    w->menuClick(QStringLiteral("Gelir_Kayıtları"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->goToCode(), 2);
    // From here on w points to a destroyed window, so only the result of open() may be used.
    const IslRprDefter::Secenek kept = open()->secenek();
    EXPECT_EQ((std::tuple{kept.tipi, kept.oncelik, kept.aylik, kept.harmanla}), (std::tuple{0, 1, true, false}));
}

TEST_P(RprDefter, BothLayoutsPrintTheCarriesAndNumbersAndOnlyAPrintedOfficialBookAsksForTheDate)
{
    // The layouts are checked on text read back from the PDF, so without the tool there is nothing
    // to compare and the test is skipped.
    if (!ReportPdfCapture::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    auto *w = open();
    qx::ScriptedMessages said;
    w->setAralik(QDate(2018, 3, 1), QDate(2018, 4, 30));
    // One under the other, official, answered No: nothing stored.
    w->setSecenek({1, 0, false, false});
    // The answer is given in advance because the question comes up inside the print call, which
    // does not return to the test in between.
    said.answer(qx::ResNo);
    QStringList pages = print("İşletme_Defteri_(Resmi)", true);
    ASSERT_EQ(pages.size(), 1);
    QString t = pages.front();
    // The " +" between the parts lets the column gaps in the extracted text be of any width. The
    // numbers continue the carried ones: 105 expenses make the first row 106 and April's last 110,
    // and 2 income rows make the first 3 and the last 8.
    for (const char *re : {"Örnek İşletme", "Kadıköy +No : 1234567890", "Devreden Gider +1.050,50 +2.100,25 +163,10",
                           "Devreden Gelir +200,00 +400,00 +108,00", "106 +Gider +05.03.2018 +E11 +Mart Gider A +10,00 +1,80",
                           "110 +Gider +03.04.2018 +E22", "3 +Gelir +05.03.2018 +S1 +Mart Satış 1 +1.000,00 +180,00",
                           "8 +Gelir +09.04.2018 +S6"})
        EXPECT_TRUE(t.contains(QRegularExpression(QString::fromUtf8(re)))) << re << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("TASLAK")));
    ASSERT_EQ(said.count(), 1);
    // The question offers the last day of the printed range and not today's date.
    EXPECT_EQ(said.lastText(), "'30.04.2018' Tarihini resmi döküm tarihi olarak onaylıyor musunuz?");
    EXPECT_EQ(resmiTarih(), gun(2, 28));

    // Side by side, draft: never asks.
    said.clear();
    w->setSecenek({0, 0, false, false});
    pages = print("İşletme_Defteri_(Taslak)", true);
    ASSERT_EQ(pages.size(), 1);
    t = pages.front();
    // Not monthly, the pairing ignores the month: the fifth expense, April's E22, stands beside
    // the fifth income row, March's S5. The sixth income row has no partner, so its line begins
    // with blanks up to number 8.
    for (const char *re : {"TASLAK", "GİDERLER +GELİRLER", "Devreden +1.050,50 +2.100,25 +163,10 +Devreden +200,00 +400,00 +108,00",
                           "106 +05.03.2018 +E11 +Mart Gider A +10,00 +1,80 +3 +05.03.2018 +S1 +Mart Satış 1 +1.000,00 +180,00",
                           "110 +03.04.2018 +E22 .*7 +25.03.2018 +S5", "\\n +8 +09.04.2018 +S6 +Nisan Satış"})
        EXPECT_TRUE(t.contains(QRegularExpression(QString::fromUtf8(re)))) << re << "\n" << t.toStdString();
    EXPECT_EQ(said.count(), 0);

    // An official preview closed without printing never asks either.
    (void)print("İşletme_Defteri_(Resmi)", false);
    // Still 0 since the clear above, so neither the draft nor the unprinted official preview has
    // asked.
    EXPECT_EQ(said.count(), 0);

    // Yes: the date is stored, and the next opening starts the day after.
    said.answer(qx::ResYes);
    (void)print("İşletme_Defteri_(Resmi)", true);
    EXPECT_EQ(resmiTarih(), gun(4, 30));
    // The dates that the running program works with have to follow the stored one at once, without
    // the year being opened again.
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().officialDate, qint32(gun(4, 30)));
    EXPECT_EQ(open()->ilkTarih(), QDate(2018, 5, 1));
}

TEST_P(RprDefter, AReversedRangeOrAMissingTemplatePrintsNothingAndLeavesTheWorkFolderClean)
{
    auto *w = open();
    qx::ScriptedMessages said;
    // A temp folder of its own: the tests running beside it make their work
    // databases in the shared one meanwhile.
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    // Takes the old value when it is made, so it has to stand before the qputenv below. Being
    // declared after the temp folder it is destroyed first, and TMPDIR points back to its old
    // place before the folder is deleted, even when an ASSERT leaves the test early.
    struct RestoreTmp {
        QByteArray was = qgetenv("TMPDIR");
        ~RestoreTmp()
        {
            // qgetenv gives an empty array for a variable that was not set, and in that case it is
            // unset again instead of being left behind empty.
            if (was.isEmpty())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", was);
        }
    } restoreTmp;
    qputenv("TMPDIR", own.path().toLocal8Bit());
    // Makes sure that Qt really follows the variable. Otherwise the listing below would look at a
    // folder where no work file is ever made, and the final comparison would prove nothing.
    ASSERT_EQ(QDir::tempPath(), own.path());
    const auto dftFiles = [&own] { return QDir(own.path()).entryList({QStringLiteral("*.Dft")}, QDir::Files); };
    // Taken before both failing prints, so the comparison at the end covers the work files of
    // either one.
    const QStringList before = dftFiles();
    w->setAralik(QDate(2018, 6, 1), QDate(2018, 5, 1));
    EXPECT_TRUE(print("İşletme_Defteri_(Resmi)", true).isEmpty());
    EXPECT_EQ(said.lastText(), "Tarih aralıklarını kontrol ediniz!");
    // A valid range again, so the missing template is the only thing left that can stop the print.
    w->setAralik(QDate(2018, 3, 1), QDate(2018, 5, 1));
    const QString templ = IslRapor::raporKlasoru() + QStringLiteral("ISL_Defter.qxr");
    // The removal has to succeed, which also proves that the template was there and that the
    // message below comes from its absence.
    ASSERT_TRUE(QFile::remove(templ));
    said.clear();
    EXPECT_TRUE(print("İşletme_Defteri_(Resmi)", true).isEmpty());
    ASSERT_EQ(said.count(), 1) << "no question after nothing printed";
    EXPECT_EQ(said.lastText(), "'" + templ + "' dosyası bulunamadı.");
    EXPECT_EQ(w->ilkTarih(), QDate(2018, 3, 1));
    EXPECT_EQ(resmiTarih(), gun(2, 28));
    EXPECT_EQ(dftFiles(), before);
}

}  // namespace

QUXOR_ENGINE_SUITE(RprDefter);
