/*
 * Exercises a date box, a text box with a button, a two-series chart and a timed popup as real
 * widgets, checking limits, keyboard handling, layout and saved settings. The date tests share a
 * working year that lives outside the widgets, so their fixture resets it after each test. The
 * settings tests rest on one contract: WriteProperties() leaves out what still has its default,
 * and ReadProperties() on a new object restores the rest. Tests that type first activate their
 * window, because focus and key handling depend on it.
 */
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "ui/forms/CtlText.h"
#include "ui/forms/CtlTxtDate.h"
#include "ui/forms/ctrlChart.h"
#include "testing/TurkishKeys.h"

#include "common/services/MdlQuxorGenel_Visual.h"
#include "ui/forms/MdlCtlForm.h"

#include <gtest/gtest.h>

#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegendMarker>
#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

class DateBox : public ::testing::Test
{
protected:
    // The working year outlives the test that sets it. Resetting it here also covers a test that
    // stops at a failed assertion, so that later dates keep their own year.
    void TearDown() override { mdlOlmazsaOlmaz::gTrhOnarYil_Set(0); }
};

// Each value is pulled to the nearer limit instead of being refused: a date in 2150 becomes
// 31.12.2100. Empty or unreadable text gives the lower limit, 01.01.1900.
TEST_F(DateBox, ValuesStayInsideTheLimits)
{
    mdlOlmazsaOlmaz::gTrhOnarYil_Set(0);
    CtlTxtDate d;
    EXPECT_EQ(d.value(), QDate(1963, 1, 27));
    struct Case {
        QVariant in;
        QDate kept;
    } cases[] = {{QStringLiteral("15.06.2150"), QDate(2100, 12, 31)},
                 {QString(), QDate(1900, 1, 1)},
                 {QStringLiteral("abc"), QDate(1900, 1, 1)},
                 {QDate(2024, 2, 29), QDate(2024, 2, 29)}};
    for (const Case &c : cases) {
        d.setValue(c.in);
        EXPECT_EQ(d.value(), c.kept) << c.in.toString().toStdString();
    }
    d.setValue(QDate(2024, 3, 1));
    d.setMinDate(QDate(2024, 6, 1));
    EXPECT_EQ(d.value(), QDate(2024, 6, 1)) << "a raised lower limit moves the date up";
    // With the range now 1 to 30 June 2024, the 1 August set next ends up on 30 June.
    d.setMaxDate(QDate(2024, 6, 30));
    d.setValue(QDate(2024, 8, 1));
    EXPECT_EQ(d.value(), QDate(2024, 6, 30));

    // With a working year set, a date read from text keeps its day and month but takes that year:
    // 15.06.2019 becomes 15.06.2025.
    mdlOlmazsaOlmaz::gTrhOnarYil_Set(2025);
    CtlTxtDate y;
    y.setValue(QStringLiteral("15.06.2019"));
    EXPECT_EQ(y.value(), QDate(2025, 6, 15)) << "the working year of the date reader";
}

TEST_F(DateBox, TypingIsFilteredAndEscCancelsBeforeItReachesTheOwner)
{
    QWidget w;
    auto *d = new CtlTxtDate(&w);
    auto *other = new QLineEdit(&w);
    other->move(0, 40);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    int escapes = 0, all = 0;
    // 27 is the key code of Escape. KeyDown is what the owner acts on, while KeyDownAll reports
    // every key press, including those the box deals with itself.
    QObject::connect(d, &CtlTxtDate::KeyDown, [&](int &code, int &) { escapes += code == 27; });
    QObject::connect(d, &CtlTxtDate::KeyDownAll, [&](int &, int &) { ++all; });
    d->setFocus();
    // Gives the event loop time to handle the focus change before the selection is checked.
    QTest::qWait(10);
    EXPECT_EQ(d->editor()->selectedText(), QStringLiteral("27.01.1963")) << "entering selects the whole text";
    // The whole text is selected, so the first character replaces the old date; that is why only
    // "1.2" remains.
    QTest::keyClicks(d->editor(), QStringLiteral("1/2x"));
    EXPECT_EQ(d->editor()->text(), QStringLiteral("1.2")) << "separators become \".\", letters are dropped";
    // The first Escape undoes the typing and is kept from KeyDown; the second finds nothing to
    // undo and reaches the owner. An owner that closes on Escape therefore doesn't close while an
    // edit is being cancelled.
    QTest::keyClick(d->editor(), Qt::Key_Escape);
    EXPECT_EQ(escapes, 0);
    EXPECT_EQ(d->editor()->text(), QStringLiteral("27.01.1963"));
    QTest::keyClick(d->editor(), Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
    // Four typed characters, the dropped "x" among them, plus two Escapes.
    EXPECT_EQ(all, 6);

    d->editor()->selectAll();
    QTest::keyClicks(d->editor(), QStringLiteral("3.4.2150"));
    // The typed text becomes the value when the focus moves away, and the limits apply then:
    // 3.4.2150 turns into 31.12.2100.
    other->setFocus();  // leaving commits, limited
    QTest::qWait(10);
    EXPECT_EQ(d->value(), QDate(2100, 12, 31));
}

TEST(TextBox, TheButtonTakesItsWidthOnlyWhenShown)
{
    CtlText t;
    t.resize(200, 24);
    t.show();
    EXPECT_EQ(t.textObject()->width(), 200);
    int clicks = 0;
    QObject::connect(&t, &CtlText::ButtonClick, [&] { ++clicks; });
    t.setButtonVisible(true);
    // Text and button share the control's 200 pixels with no gap or overlap, so the button starts
    // exactly where the text ends.
    EXPECT_EQ(t.textObject()->width() + t.button()->width(), 200);
    EXPECT_EQ(t.button()->x(), t.textObject()->width());
    QTest::mouseClick(t.button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    t.setValue(QStringLiteral("Cumartesi"));
    t.setLocked(true);
    CtlText back;
    // Goes through the saved form into a fresh box, so value, button and lock can only come from
    // the written properties.
    back.ReadProperties(t.WriteProperties());
    EXPECT_EQ(back.value(), QStringLiteral("Cumartesi"));
    EXPECT_TRUE(back.ButtonVisible());
    EXPECT_TRUE(back.Locked());
}

// Shift and AltGr characters and the Turkish capitals reach the text as typed.
TEST(TextBox, TakesEveryCharacterAsTheKeyboardSendsIt)
{
    using quxor::testing::AltGrAs;
    // AltGr can arrive as a group switch or as Ctrl+Alt, and the box must not take the second form
    // for a shortcut. Each round uses a new box, so the texts don't add up.
    for (const AltGrAs altGr : {AltGrAs::GroupSwitch, AltGrAs::CtrlAlt}) {
        CtlText t;
        t.show();
        t.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
        t.textObject()->setFocus();
        QApplication::processEvents();
        // typeTr() takes no target widget, so the text must go to the focused control; this stops
        // the test early if that is not the box.
        ASSERT_EQ(QApplication::focusWidget(), t.textObject());
        const QString typed = QStringLiteral("ŞUB İÇÖÜĞ şıç (1/2): %20 & a@b #€");
        quxor::testing::typeTr(typed, altGr);
        EXPECT_EQ(t.value(), typed);
    }
}

// The 14 points are an opening balance, the twelve months and a closing balance, so a month's
// index equals its number: 1 is January, 8 is August.
TEST(Chart, FourteenLabelledPointsAndTheValuesCheck)
{
    ctrlChart c;
    const QStringList labels = ctrlChart::pointLabels();
    ASSERT_EQ(labels.size(), 14);
    EXPECT_EQ(labels.first(), QStringLiteral("D.Başı"));
    EXPECT_EQ(labels.at(1), QStringLiteral("Oca"));
    EXPECT_EQ(labels.at(8), QStringLiteral("Ağu"));
    EXPECT_EQ(labels.last(), QStringLiteral("D.Sonu"));

    QVariantList v;
    for (int i = 0; i < 14; ++i)
        v << 1000.0 * i;
    ASSERT_TRUE(c.setValues(0, v));
    EXPECT_EQ(c.Values(0)->at(13), 13000.0);
    // A list of the wrong length still returns true but leaves the plotted values as they were, so
    // the return value doesn't prove that anything was drawn. Twelve is the case of a caller
    // passing only the months.
    for (int n : {12, 15}) {
        QVariantList bad;
        for (int i = 0; i < n; ++i)
            bad << 5.0;
        EXPECT_TRUE(c.setValues(0, bad)) << n;  // not refused: it changes nothing
        EXPECT_EQ(c.Values(0)->at(13), 13000.0) << n << " values leave the chart unchanged";
    }
    // Only series 0 and 1 exist; another index gives no values when read and false when set.
    EXPECT_FALSE(c.Values(2)) << "no third series";
    EXPECT_FALSE(c.setValues(2, v));

    c.setStyle(0);
    EXPECT_EQ(c.Values(0)->at(13), 0.0) << "a new style clears the plotted values";
    // Values are set after the style in each round because changing the style clears them.
    for (int s = 0; s <= 4; ++s) {
        c.setStyle(s);
        ASSERT_TRUE(c.setValues(1, v)) << s;
        EXPECT_EQ(c.chart()->series().isEmpty(), false) << s;
    }
}

TEST(Chart, DefaultsAreNotWrittenAndReadBack)
{
    // The shipped theme, as a module start loads it, for the screenshot.
    MdlCtlForm::bindThemeReceiver();
    ASSERT_FALSE(MdlQuxorGenel::Theme_Load(false)) << "the shipped theme did not load";
    ctrlChart c;
    // An untouched chart saves nothing, so reading an empty map must give the same defaults that
    // are checked below.
    EXPECT_TRUE(c.WriteProperties().isEmpty());
    ctrlChart r;
    r.ReadProperties({});
    EXPECT_EQ(r.style(), 1);
    EXPECT_EQ(r.appearance(), 0);
    EXPECT_EQ(r.brcColor(), QColor(255, 0, 0));
    EXPECT_EQ(r.alcColor(), QColor(0, 255, 0));
    EXPECT_EQ(r.brcTitle(), QStringLiteral("Borç"));
    EXPECT_EQ(r.alcTitle(), QStringLiteral("Alacak"));

    // The business ledger's saved chart.
    ctrlChart b;
    // Colours are saved as Windows colour numbers, with red in the lowest byte. 128 is therefore a
    // dark red (128, 0, 0), and 8421376, which is 0x808000, has no red and 128 each of green and
    // blue.
    b.ReadProperties({{QStringLiteral("appearance"), 2}, {QStringLiteral("brcColor"), 128},
                      {QStringLiteral("alcColor"), 8421376}, {QStringLiteral("brcTitle"), QStringLiteral("Gider")}});
    EXPECT_EQ(b.brcColor(), QColor(128, 0, 0));
    EXPECT_EQ(b.alcColor(), QColor(0, 128, 128));
    EXPECT_EQ(b.brcTitle(), QStringLiteral("Gider")) << "titles apply after the series are rebuilt";
    const QVariantMap saved = b.WriteProperties();
    EXPECT_EQ(saved.value(QStringLiteral("alcColor")).toLongLong(), 8421376);
    EXPECT_FALSE(saved.contains(QStringLiteral("style")));
    // The style was not in the saved map, so the default applies, and it draws bars. The first bar
    // set must carry the title and colour that were read.
    auto *bars = qobject_cast<QBarSeries *>(b.chart()->series().first());
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->barSets().at(0)->label(), QStringLiteral("Gider"));
    EXPECT_EQ(bars->barSets().at(0)->color(), QColor(128, 0, 0));

    QVariantList v;
    // Repeats 0, 12500 and 25000 so that the screenshot shows bars of different heights.
    for (int i = 0; i < 14; ++i)
        v << (i % 3) * 12500.0;
    ASSERT_TRUE(b.setValues(0, v));
    b.resize(900, 320);
    b.show();
    QTest::qWait(20);
    const QString dir = QStringLiteral(QUXOR_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    b.grab().save(dir + QStringLiteral("/ctrlChart.png"));
}

}  // namespace

#include "ui/forms/CtlPopUp.h"

#include <QtGui/QScreen>
#include <QtWidgets/QLabel>

namespace {

// Zero means "derive from the primary screen": a quarter of its width and half of its height.
// Setting zero again after 480 brings the derived width back.
TEST(PopUp, LimitsOfZeroComeFromTheScreen)
{
    CtlPopUp p;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(p.maxWidth(), screen.width() / 4);
    EXPECT_EQ(p.maxHeight(), screen.height() / 2);
    p.setMaxWidth(480);
    EXPECT_EQ(p.maxWidth(), 480);
    p.setMaxWidth(0);
    EXPECT_EQ(p.maxWidth(), screen.width() / 4);
    // The control itself is only a placeholder and ignores resizing; the notice appears in a
    // separate popup window.
    p.resize(200, 100);
    EXPECT_EQ(p.size(), QSize(20, 20)) << "the placeholder keeps its size";
}

TEST(PopUp, SizedToItsTextAndCutAtTheMaximumHeight)
{
    CtlPopUp p;
    p.setMaxWidth(300);
    p.setMaxHeight(120);
    p.setBorderWidth(4);
    p.show(QStringLiteral("<TextBlock>Tablo onarılıyor: MUH_Hesap</TextBlock>"));
    ASSERT_TRUE(p.popupWindow());
    const QSize text = p.textItem()->size();
    // The window is the text plus a fixed frame: with a border of 4, a text of 150 by 20 would
    // need a window of 158 by 32.
    EXPECT_EQ(p.popupWindow()->size(), QSize(text.width() + 4 + 4, text.height() + 12));
    EXPECT_LT(p.popupWindow()->width(), 300);

    QString longText;
    for (int i = 0; i < 60; ++i)
        longText += QStringLiteral("Adım %1 yardım metni, uzun bir satır. ").arg(i);
    p.show(QStringLiteral("<TextBlock TextWrapping='Wrap'>") + longText + QStringLiteral("</TextBlock>"));
    ASSERT_TRUE(p.popupWindow());
    // Sixty wrapped sentences need more than 120 pixels, so the text is cut at the maximum height.
    // The maximum width is not the outer width either: the window comes out at 304.
    EXPECT_EQ(p.textItem()->height(), 120);
    EXPECT_EQ(p.popupWindow()->width(), 300 + 4);

    // The stored mark-up is emptied as well, since show() can take its text from there, as the
    // call without an argument below does.
    p.setMarkUp(QString());
    p.show(QString());
    EXPECT_FALSE(p.popupWindow()) << "no text: the notice closes";
    p.setMarkUp(QStringLiteral("<TextBlock>Hazır</TextBlock>"));
    p.show();
    ASSERT_TRUE(p.popupWindow());
    EXPECT_TRUE(p.textItem()->text().contains(QStringLiteral("Hazır")));
}

TEST(PopUp, StaysForItsDelayAndKeepsItsSettings)
{
    CtlPopUp p;
    p.setShowDelay(50);
    p.show(QStringLiteral("<TextBlock>kısa</TextBlock>"));
    ASSERT_TRUE(p.popupWindow());
    // popupWindow() becomes null once the delay of 50 ms has run out. The wait allows far longer
    // so that a slow machine doesn't fail the test.
    EXPECT_TRUE(QTest::qWaitFor([&p] { return !p.popupWindow(); }, 2000)) << "the popup never closed";
    EXPECT_FALSE(p.popupWindow());

    EXPECT_TRUE(CtlPopUp().WriteProperties().isEmpty());
    p.setMaxWidth(480);
    p.setMaxHeight(540);
    p.setShowDelay(5000);
    // false and 0 have to survive saving too, instead of being mistaken for values that were never
    // set.
    p.setAllowMove(false);
    p.setBorderWidth(0);
    p.setAnimateDelay(256);
    CtlPopUp back;
    back.ReadProperties(p.WriteProperties());
    EXPECT_EQ(back.maxWidth(), 480);
    EXPECT_EQ(back.maxHeight(), 540);
    EXPECT_EQ(back.showDelay(), 5000);
    EXPECT_FALSE(back.allowMove());
    EXPECT_EQ(back.borderWidth(), 0);
    EXPECT_EQ(back.animateDelay(), 256);
}

}  // namespace
