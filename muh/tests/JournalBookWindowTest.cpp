/*
 * Prints the journal book from its window and checks the text of the resulting PDF, the rules of
 * the option card and the recording of the official date. The printing tests trigger an action
 * inside printed(), get the pages back as text and pick amounts out by their labels with the two
 * small parsers below. The expected sums come from the five vouchers of BookFixture, to which one
 * test adds forty more. The last two tests follow an official print to its confirmation, which
 * stores a date in the book and closes the days up to it.
 */
#include "BookFixture.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/FrmMuhRprYevmiye.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/core/MuhDb.h"
#include "reports/FrmWQOnIzle.h"
#include "reports/tests/PreviewTestSupport.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QToolButton>
#include "ui/forms/CtlDateBox.h"

#include <gtest/gtest.h>

namespace {

// Turns a printed Turkish amount into a number: "1.234,50" becomes "1234,50" and then "1234.50".
// The dots must go first, or the new decimal point would be removed with them.
double amount(const QString &text) { return QString(text).remove(u'.').replace(u',', u'.').toDouble(); }

// The two amounts after a label on a page ("Nakli Yekün  1.234,00  1.234,00").
std::pair<double, double> pair(const QString &page, const QString &label)
{
    // The label goes into the pattern unescaped, so it must not hold characters with a meaning
    // there. The first match in the text counts. A missing label gives -1 for both amounts, which
    // no match can produce because the pattern takes no minus sign.
    const auto m = QRegularExpression(label + QStringLiteral(" +([0-9.]+,[0-9]{2}) +([0-9.]+,[0-9]{2})")).match(page);
    return m.hasMatch() ? std::pair{amount(m.captured(1)), amount(m.captured(2))} : std::pair{-1.0, -1.0};
}

// Works on the plain book, whose five vouchers carry the journal numbers 1 to 5.
class JournalBookWindow : public BookFixture
{
protected:
    // Forty more sales vouchers of three lines each, so the book runs over pages.
    void manyVouchers()
    {
        // Row ids start at 100 and journal numbers at 6, clear of the five existing vouchers. The
        // first voucher is 100 + 20 = 120, the last 139 + 29,75 = 168,75. Tax grows in quarters,
        // which a double holds exactly, so the sums carry no rounding.
        for (int i = 0; i < 40; ++i) {
            const double net = 100 + i, vat = 20 + i * 0.25;
            voucher(100 + i, QDate(2024, 5, 1).addDays(i), 4, 6 + i, QStringLiteral("Satış %1").arg(i + 1),
                    {{i % 2 ? QStringLiteral("120.10.001") : QStringLiteral("120.1.001"), 0, net + vat, QStringLiteral("Fatura F-%1").arg(i)},
                     {QStringLiteral("600.01"), 1, net},
                     {QStringLiteral("391.01"), 1, vat}});
        }
    }
    // Clicks near the left edge, where a check box has its box; the middle of a wide widget may
    // lie beyond its text and not toggle it.
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
};

TEST_F(JournalBookWindow, CarryForwardAndPageTotalsAddUpAcrossPages)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    manyVouchers();
    FrmMuhRprYevmiye w;
    // A disabled action ignores trigger(), so this is settled before the print is attempted.
    ASSERT_TRUE(w.action(QStringLiteral("Yevmiye_Defteri_(Taslak)"))->isEnabled());
    const QStringList pages = printed([&] { w.action(QStringLiteral("Yevmiye_Defteri_(Taslak)"))->trigger(); });
    // Several pages are needed, since the carrying from one page to the next is what is tested.
    ASSERT_GE(pages.size(), 4) << messages->lastText().toStdString();
    double total = 0;
    // The forty vouchers come to 4780 net and 995 tax, 5775 together. With the 9450 of the first
    // five, both sides must end at 15225.
    for (int i = 0; i < 40; ++i)
        total += 100 + i + 20 + i * 0.25;
    total += 5000 + 1180 + 1180 + 590 + 1500;
    // Holds the closing totals of the page before. It starts at zero because the book begins with
    // the year and nothing is brought forward.
    std::pair<double, double> before{0, 0};
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QString &t = pages[p];
        EXPECT_TRUE(t.contains(QStringLiteral("Sayfa No : %1").arg(p + 1))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("TASLAK")));
        const auto carried = pair(t, p == 0 ? QStringLiteral("Devreden") : QStringLiteral("Önceki Sayfadan Nakil"));
        // Compared without a tolerance: both numbers are read from print in the same way, so equal
        // text gives equal values.
        EXPECT_DOUBLE_EQ(carried.first, before.first) << t.toStdString();
        EXPECT_DOUBLE_EQ(carried.second, before.second);
        // The main-account rows of the page (a three-digit code at the line's
        // start, one amount) add up to the page totals.
        double mains = 0;
        for (const QString &line : t.split(u'\n')) {
            // Takes "120  ALICILAR  590,00" but not "120.10 ...", where a dot follows the three
            // digits. Groups and detail lines repeat the same money and would count it twice.
            const auto m = QRegularExpression(QStringLiteral("^([0-9]{3}) +\\S.*?([0-9.]+,[0-9]{2})\\s*$")).match(line);
            if (m.hasMatch())
                mains += amount(m.captured(2));
        }
        const auto page = pair(t, QStringLiteral("Sayfa Toplamı"));
        // A main-account row shows one amount without telling its side, so the rows are compared
        // with both page totals added up.
        EXPECT_NEAR(page.first + page.second, mains, 0.001) << t.toStdString();
        const auto yekun = pair(t, QStringLiteral("Nakli Yekün"));
        EXPECT_NEAR(yekun.first, carried.first + page.first, 0.001);
        EXPECT_NEAR(yekun.second, carried.second + page.second, 0.001);
        before = yekun;
    }
    // After the loop this holds the closing totals of the last page, which must equal the whole
    // book.
    EXPECT_NEAR(before.first, total, 0.001);
    EXPECT_NEAR(before.second, total, 0.001);
    const auto grand = pair(pages.back(), QStringLiteral("Genel Toplam"));
    EXPECT_NEAR(grand.first, total, 0.001);
    EXPECT_NEAR(grand.second, total, 0.001);
}

TEST_F(JournalBookWindow, PrintsVouchersWithGroupsLinesAndTheCarriedForwardTotals)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    FrmMuhRprYevmiye w;
    auto *first = qobject_cast<CtlDateBox *>(w.kartAlan(QStringLiteral("İlk Tarih")));
    first->setDate(QDate(2024, 3, 1));
    // The pages are joined with form feeds into one text, as these checks do not care on which
    // page something stands.
    const QString t = printed([&] { w.action(QStringLiteral("Yevmiye_Defteri_(Taslak)"))->trigger(); }).join(u'\f');
    // Vouchers 1 and 2 are before the range.
    const auto carried = pair(t, QStringLiteral("Devreden"));
    // 5000 and 1180 from the two earlier vouchers make 6180. They count in the amount brought
    // forward, while their text must not appear in the book.
    EXPECT_DOUBLE_EQ(carried.first, 6180);
    EXPECT_DOUBLE_EQ(carried.second, 6180);
    EXPECT_FALSE(t.contains(QStringLiteral("Satış faturası")));
    EXPECT_TRUE(t.contains(QStringLiteral("Tahsilat"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("-+ 20\\.03\\.2024 -+ +Tahsil Fişi")))) << t.toStdString();
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("\\n120 +ALICILAR +590,00\\n")))) << t.toStdString();
    // The same 590 is expected at three depths: main account, group and detail line.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("120\\.10 +ALICI GRUBU 10 +590,00")))) << t.toStdString();
    // The line with its document number and description ("No + Açıklama").
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("120\\.10\\.001 +MEHMET ÖZ B-7 Fatura B-7 +590,00")))) << t.toStdString();
    const auto grand = pair(t, QStringLiteral("Genel Toplam"));
    // The grand total includes what was brought forward: 6180 + 1180 + 590 + 1500 = 9450.
    EXPECT_DOUBLE_EQ(grand.first, 6180 + 1180 + 590 + 1500);

    // Without groups and lines only the main accounts are printed.
    click(qobject_cast<QCheckBox *>(w.kartAlan(QStringLiteral("Ara Hesap"))));
    // Both boxes are on at first, so one click on each turns them off. The same window is then
    // printed again with the changed card.
    click(qobject_cast<QCheckBox *>(w.kartAlan(QStringLiteral("Muavin Hesap"))));
    const QString mains = printed([&] { w.action(QStringLiteral("Yevmiye_Defteri_(Taslak)"))->trigger(); }).join(u'\f');
    EXPECT_TRUE(mains.contains(QRegularExpression(QStringLiteral("\\n120 +ALICILAR +590,00\\n")))) << mains.toStdString();
    EXPECT_FALSE(mains.contains(QStringLiteral("120.10")));
    EXPECT_FALSE(mains.contains(QStringLiteral("MEHMET")));
}

TEST_F(JournalBookWindow, MonthlyOptionPrintsTheMonthTotals)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    FrmMuhRprYevmiye w;
    // Prints with the card as it stands at the moment of the call, so the same lambda serves
    // before and after the option is clicked.
    const auto book = [&] { return printed([&] { w.action(QStringLiteral("Yevmiye_Defteri_(Taslak)"))->trigger(); }).join(u'\f'); };
    EXPECT_FALSE(book().contains(QStringLiteral("Ay Toplamı")));
    click(qobject_cast<QCheckBox *>(w.kartAlan(QStringLiteral("Aylık"))));
    const QString t = book();
    QStringList months;
    // Collects the month totals in the order they are printed, each as "debit/credit".
    for (auto it = QRegularExpression(QStringLiteral("Ay Toplamı +([0-9.,]+) +([0-9.,]+)")).globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        months << m.captured(1) + u'/' + m.captured(2);
    }
    // Each month stands for itself and does not add up: the second total is 1.180, not 6.180.
    EXPECT_EQ(months.join(u' '), QStringLiteral("5.000,00/5.000,00 1.180,00/1.180,00 1.180,00/1.180,00 590,00/590,00 "
                                                 "1.500,00/1.500,00"))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Şubat 2024"))) << t.toStdString();
}

TEST_F(JournalBookWindow, CardRulesAndTheJournalNumberRange)
{
    FrmMuhRprYevmiye w;
    w.show();
    saveScreenshot(&w, QStringLiteral("yevmiye_defteri.png"));
    auto *muavin = qobject_cast<QCheckBox *>(w.kartAlan(QStringLiteral("Muavin Hesap")));
    auto *merged = qobject_cast<QCheckBox *>(w.kartAlan(QStringLiteral("Birleştirilmiş")));
    ASSERT_TRUE(merged->isEnabled());
    click(merged);
    ASSERT_TRUE(merged->isChecked());
    // Switching the detail lines off also clears and disables the merged option. It was ticked
    // before this, so that the clearing can be seen.
    click(muavin);
    EXPECT_FALSE(merged->isChecked());
    EXPECT_FALSE(merged->isEnabled());
    // The card proposes the full range of journal numbers found in the book.
    EXPECT_EQ(w.kart().ilkNo, 1);
    EXPECT_EQ(w.kart().sonNo, 5);

    // A journal-number range offers no official print.
    EXPECT_TRUE(w.action(QStringLiteral("Yevmiye_Defteri_(Resmi)"))->isEnabled());
    qobject_cast<QComboBox *>(w.kartAlan(QStringLiteral("Aralık Tipi")))->setCurrentIndex(1);
    EXPECT_FALSE(w.action(QStringLiteral("Yevmiye_Defteri_(Resmi)"))->isEnabled());
    EXPECT_TRUE(w.action(QStringLiteral("Yevmiye_Defteri_(Taslak)"))->isEnabled());
    // The condition begins with AND and ends with a space, ready to be placed inside a longer
    // WHERE clause.
    EXPECT_EQ(MdlMuhasebe::yevmiyeAralikKosulu(w.kart()), QStringLiteral("AND ( YA.[Yevmiye No] BETWEEN 1 AND 5 ) "));

    // The options are kept in the year file.
    w.close();
    // Read from the book again after the window has closed, not from the window's own copy.
    EXPECT_FALSE(MdlMuhasebe::yevmiyeKartOku(year()).muavinHesap);
    EXPECT_FALSE(MdlMuhasebe::yevmiyeKartOku(year()).birlestirilmis);
}

TEST_F(JournalBookWindow, UnnumberedVouchersDisableThePrintUntilNumbered)
{
    MuhRun::setRights(2, 1);
    // The number has to be cleared and the answer set before the window is created, because its
    // constructor already looks for such vouchers and asks.
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET [Yevmiye No] = 0 WHERE RowID = 3"));
    messages->answer(qx::ResNo);
    FrmMuhRprYevmiye w;
    EXPECT_EQ(messages->lastText(), QStringLiteral("Numaralanmamış fiş(ler) var. Numaralamak ister misiniz?"));
    EXPECT_FALSE(w.action(QStringLiteral("Yevmiye_Defteri_(Taslak)"))->isEnabled());
    EXPECT_FALSE(w.action(QStringLiteral("Yevmiye_Defteri_(Resmi)"))->isEnabled());
    // The actions must come back in the window that is already open, without creating it anew.
    w.action(QStringLiteral("Yevmiye Numaralama"))->trigger();
    EXPECT_TRUE(w.action(QStringLiteral("Yevmiye_Defteri_(Taslak)"))->isEnabled());
    EXPECT_TRUE(w.action(QStringLiteral("Yevmiye_Defteri_(Resmi)"))->isEnabled());
}

TEST_F(JournalBookWindow, AConfirmedOfficialPrintRecordsTheOfficialDate)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    // Reads the stored date as a day number; an empty field becomes 0, which the checks below take
    // as "no date". The lambda returns a value, so it uses EXPECT: a fatal assertion is allowed in
    // void functions alone.
    const auto official = [&] {
        QVariant v;
        qx::DbStatus st;
        EXPECT_TRUE(MuhDb::scalar(year(), QStringLiteral("SELECT [Resmi Döküm Tarihi] FROM MUH_Firma"), {}, &v, &st))
            << st.message.toStdString();
        return v.toDouble();
    };
    FrmMuhRprYevmiye w;
    // The end of the range is the date that the question offers and the book later stores.
    qobject_cast<CtlDateBox *>(w.kartAlan(QStringLiteral("Son Tarih")))->setDate(QDate(2024, 3, 31));
    // Only previewed: no question, no date.
    QString t = printed([&] { w.action(QStringLiteral("Yevmiye_Defteri_(Resmi)"))->trigger(); }, nullptr, false).join(u'\f');
    EXPECT_FALSE(t.contains(QStringLiteral("TASLAK")));
    EXPECT_DOUBLE_EQ(official(), 0);
    // Printed, then declined.
    messages->clear();
    messages->answer(qx::ResNo);
    // The last argument says whether the preview was really printed from. With true the question
    // comes up; here it is declined and the date stays empty.
    printed([&] { w.action(QStringLiteral("Yevmiye_Defteri_(Resmi)"))->trigger(); }, nullptr, true);
    EXPECT_EQ(messages->lastText(), QStringLiteral("'31.03.2024' Tarihini Resmi Döküm Tarihi Olarak Onaylıyor musunuz?"));
    EXPECT_DOUBLE_EQ(official(), 0);
    // Printed and confirmed.
    messages->answer(qx::ResYes);
    printed([&] { w.action(QStringLiteral("Yevmiye_Defteri_(Resmi)"))->trigger(); }, nullptr, true);
    EXPECT_DOUBLE_EQ(official(), qx::dayNumber(QDate(2024, 3, 31)));
    // The date must also show in the limits that the rest of the program asks for, not just in the
    // table.
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().officialDate, qint32(qx::dayNumber(QDate(2024, 3, 31))));
}

// The official book through the preview the user sees: printed there with
// Ctrl+Y (as page pictures, the book's way, or through the engine), the window
// closed, the question answered; the month is then closed to postings.
TEST_F(JournalBookWindow, AnOfficialBookPrintedInThePreviewClosesItsPeriod)
{
    const auto official = [&] {
        QVariant v;
        qx::DbStatus st;
        EXPECT_TRUE(MuhDb::scalar(year(), QStringLiteral("SELECT [Resmi Döküm Tarihi] FROM MUH_Firma"), {}, &v, &st))
            << st.message.toStdString();
        return v.toDouble();
    };
    // One pass through the preview: what the user does there, how the question is answered and
    // whether the period should be closed afterwards.
    struct Case
    {
        const char *what;
        bool print;
        qx::MsgResult answer;
        bool closes;
    };
    // The confirmed print has to come last. The passes share one book, and once January is closed
    // the earlier two could no longer find it open.
    const Case cases[] = {
        {"only looked at", false, qx::ResYes, false},
        {"printed, declined", true, qx::ResNo, false},
        {"printed, confirmed", true, qx::ResYes, true},
    };
    const QString pdf = path(QStringLiteral("resmi.pdf"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The replacements are static and outlive a window, so each pass starts from the defaults
        // and the test restores them at its end.
        FrmWQOnIzle::resetSeams();
        previewtest::printToPdf(pdf);
        previewtest::answerPrintDialog(true, PrintChoice{QStringLiteral("PDF"), 1, QString()});
        // Removed before each pass, so that its existence afterwards speaks for this pass alone.
        QFile::remove(pdf);
        // The preview is expected to say nothing; a message from it fails the test instead of
        // waiting for a click.
        FrmWQOnIzle::setMessage([](QWidget *, const QString &t) { ADD_FAILURE() << t.toStdString(); });
        messages->clear();
        // When nothing is printed no question should come, so no answer is prepared.
        if (c.print)
            messages->answer(c.answer);
        FrmMuhRprYevmiye w;
        qobject_cast<CtlDateBox *>(w.kartAlan(QStringLiteral("Son Tarih")))->setDate(QDate(2024, 1, 31));
        bool seen = false;
        QTimer poll;
        // The print action blocks while the modal preview is open, so a timer does the user's
        // part. It returns and tries again until the preview is visible and has at least one page.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *p = qobject_cast<FrmWQOnIzle *>(QApplication::activeModalWidget());
            if (!p || !p->isVisible() || p->pageCount() == 0)
                return;
            // Stopped before the keys are sent, since printing may run the event loop and would
            // let the timer in a second time.
            poll.stop();
            seen = true;
            if (c.print) {
                QApplication::setActiveWindow(p);  // the window manager's part of showing it
                QTest::keyClick(p, Qt::Key_Y, Qt::ControlModifier);
            }
            // Closing the preview ends its modal loop, lets the action return and leads on to the
            // question.
            QTest::mouseClick(p->findChild<QToolButton *>(QStringLiteral("Pre_CmdClose")), Qt::LeftButton);
        });
        poll.start(20);
        w.action(QStringLiteral("Yevmiye_Defteri_(Resmi)"))->trigger();
        poll.stop();
        ASSERT_TRUE(seen);
        EXPECT_EQ(QFile::exists(pdf), c.print);
        // Compares two truth values: the question must have come if the book was printed and must
        // be absent if it was not. The messages were cleared at the start of the pass, so an older
        // question cannot count.
        EXPECT_EQ(messages->lastText() == QStringLiteral("'31.01.2024' Tarihini Resmi Döküm Tarihi Olarak Onaylıyor musunuz?"),
                  c.print);
        EXPECT_DOUBLE_EQ(official(), c.closes ? qx::dayNumber(QDate(2024, 1, 31)) : 0);
        // The guard of every posting: January refused, February open.
        EXPECT_EQ(MdlQuxorGenel::gf_bln_MinMaxDateIn(QDate(2024, 1, 31)), !c.closes);
        EXPECT_TRUE(MdlQuxorGenel::gf_bln_MinMaxDateIn(QDate(2024, 2, 1)));
        // With January closed, a date inside it is moved to the first open day, so 15.01 becomes
        // 01.02; while the month is open it comes back unchanged.
        EXPECT_EQ(MdlQuxorGenel::gdtTrhONAR_MinMax(QDate(2024, 1, 15), true),
                  c.closes ? QDate(2024, 2, 1) : QDate(2024, 1, 15));
    }
    FrmWQOnIzle::resetSeams();
}

}  // namespace
