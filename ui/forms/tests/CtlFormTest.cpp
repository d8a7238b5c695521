/*
 * Drives CtlForm through real dialogs. A ChromeWindow joins a dialog, its chrome and a log of
 * raised signals; a test usually calls skin(), shows the window and sends mouse or key events.
 * Results are read from the log, from the pixels of the chrome's own surface and from its getters.
 * Stored properties are given at construction, and the controls of the theme tests are created
 * before skin(), which themes them. The parsers for skin measures and menu texts are also tested
 * without a window. The quit flag and message box state reach beyond one window, so those tests
 * also check or restore the state afterwards.
 */
#include "ChromeTestSkin.h"

#include "ui/forms/CtlForm.h"
#include "ui/forms/FormMenuText.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/menus/ClsTAVOImageList.h"
#include "ui/menus/cPopupMenu.h"

#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

// The chrome is a child of the dialog and is deleted with it. The logging slots capture this, so
// the object must stay where it was built.
struct ChromeWindow {
    QStringList events;  // outlives the window, which still reports while it closes
    QDialog w;
    CtlForm *chrome;

    explicit ChromeWindow(const QVariantMap &stored = {}, QSize size = QSize(480, 320))
    {
        w.resize(size);
        chrome = new CtlForm(&w);
        // The properties are read before the slots are connected, so nothing raised while reading
        // them reaches the log.
        chrome->ReadProperties(stored);
        // The returned slot keeps the bare char pointer, so only string literals may be passed as
        // names.
        const auto log = [this](const char *name) { return [this, name] { events << QLatin1String(name); }; };
        QObject::connect(chrome, &CtlForm::Activate, log("Activate"));
        QObject::connect(chrome, &CtlForm::Deactivate, log("Deactivate"));
        QObject::connect(chrome, &CtlForm::Load, log("Load"));
        QObject::connect(chrome, &CtlForm::Init, log("Init"));
        QObject::connect(chrome, &CtlForm::CloseClick, log("CloseClick"));
        QObject::connect(chrome, &CtlForm::SBarClick, log("SBarClick"));
        QObject::connect(chrome, &CtlForm::BeforeMenuShow, log("BeforeMenuShow"));
        QObject::connect(chrome, &CtlForm::AfterMenuShow, log("AfterMenuShow"));
        QObject::connect(chrome, &CtlForm::ButtonClick, [this](int &state) { events << QStringLiteral("ButtonClick %1").arg(state); });
        QObject::connect(chrome, &CtlForm::MenuClick, [this](const QString &key, int) { events << QStringLiteral("MenuClick ") + key; });
        QObject::connect(chrome, &CtlForm::ShortKeyClick,
                         [this](const QString &text, ClsShortKey *) { events << QStringLiteral("ShortKeyClick ") + text; });
    }
    // Each slice of the id skin has one flat colour, so a test can tell from a single pixel which
    // image was drawn there.
    void skin() { chrome->init(chrometest::idSkin(), SkinSlices::builtInMeasures(), chrometest::colorText()); }
    void showActive()
    {
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        // Activation may arrive through the event loop. Without the wait, keys and checks could
        // come before Init and Activate.
        QTRY_VERIFY(w.isActiveWindow());
    }
    // Reads the picture the chrome painted for itself, not the screen, so child controls and other
    // windows do not matter.
    QColor at(QPoint p) const { return chrome->surface().pixelColor(p); }
    // Counts the chrome menu's showings; each menu closes a moment after it opens.
    void countMenus(int *shown)
    {
        // The closing timer has to be started before the menu opens, because the call that shows
        // the menu returns only after it has closed. Without it a test would stay in the open
        // menu.
        QObject::connect(chrome, &CtlForm::BeforeMenuShow, [shown] {
            ++*shown;
            QTimer::singleShot(50, [] {
                if (QWidget *m = QApplication::activePopupWidget())
                    m->close();
            });
        });
    }
};

// --- skin measures ---------------------------------------------------------------------------------

TEST(SkinMeasures, BuiltInMeasuresGiveTheSlices)
{
    SkinSlices s;
    s.parse(SkinSlices::builtInMeasures());
    ASSERT_EQ(s.count(), 31);
    EXPECT_EQ(s.slice(0), QRect(0, 0, 5, 32));
    // A slice starts where the widths before it end: slices 0 to 8 add up to 188 pixels.
    EXPECT_EQ(s.slice(9), QRect(5 + 5 + 5 + 5 + 32 + 34 * 4, 0, 32, 32));
    EXPECT_EQ(s.slice(30).size(), QSize(243, 32));
    EXPECT_EQ(s.slice(30).x(), s.slice(29).x() + 90);
}

TEST(SkinMeasures, NumberWithoutTrailingCommaIsLost)
{
    SkinSlices s;
    // The numbers are pairs of width and height, and a number counts once its comma is read. The 9
    // has none, so the second slice exists with width 7 but height 0.
    s.parse(QStringLiteral("5,32,7,9"));
    ASSERT_EQ(s.count(), 2);
    EXPECT_EQ(s.slice(1), QRect(5, 0, 7, 0));
}

// --- lifecycle -------------------------------------------------------------------------------------

TEST(CtlFormLifecycle, InitOnceAtFirstActivationBeforeActivate)
{
    ChromeWindow a;
    a.skin();
    a.showActive();
    // Load and Init come before Activate, so a form can prepare itself before it is told that it
    // is active.
    EXPECT_EQ(a.events, (QStringList{"Load", "Init", "Activate"}));
    EXPECT_TRUE(a.chrome->formInit());
    EXPECT_TRUE(a.chrome->FormActivate());
    EXPECT_TRUE(a.chrome->generalTimerActive());

    ChromeWindow b;
    b.skin();
    b.showActive();
    // Showing the second window deactivates the first, which also stops its general timer.
    QTRY_VERIFY(a.events.contains(QStringLiteral("Deactivate")));
    EXPECT_FALSE(a.chrome->FormActivate());
    EXPECT_FALSE(a.chrome->generalTimerActive());
    a.events.clear();
    a.showActive();
    // The whole list is compared: a later activation must not bring Load or Init again.
    EXPECT_EQ(a.events, QStringList{"Activate"});

    // Clearing formInit makes the next activation raise Init again.
    a.chrome->setFormInit(false);
    // The first window has to lose the activation, or showing it again would raise nothing. The
    // log is cleared afterwards to drop the events of this change.
    b.showActive();
    a.events.clear();
    a.showActive();
    EXPECT_EQ(a.events, (QStringList{"Init", "Activate"}));
}

TEST(CtlFormLifecycle, CancelledUnloadKeepsTheWindow)
{
    ChromeWindow a;
    a.skin();
    int asked = 0;
    // Any non-zero cancel keeps the window. The first question is refused and the second allowed,
    // so two closes make two questions.
    QObject::connect(a.chrome, &CtlForm::Unload, [&](int &cancel) {
        ++asked;
        cancel = asked == 1 ? 1 : 0;
    });
    a.showActive();
    a.w.close();
    EXPECT_TRUE(a.w.isVisible());
    a.w.close();
    EXPECT_FALSE(a.w.isVisible());
    EXPECT_EQ(asked, 2);
}

TEST(CtlFormLifecycle, WithoutInitTheSurfaceIsOnlyCleared)
{
    ChromeWindow a;
    a.w.show();
    a.chrome->refresh();
    const QColor back = a.w.palette().color(QPalette::Window);
    // Points in the title bar and the status bar, where a skin would otherwise show.
    for (QPoint p : {QPoint(2, 2), QPoint(470, 10), QPoint(240, 310)})
        EXPECT_EQ(a.at(p), back);
}

TEST(CtlFormLifecycle, MaskAfterIsRaisedOnceAfterCreation)
{
    ChromeWindow a;
    int after = 0;
    QObject::connect(a.chrome, &CtlForm::MaskAfter, [&] { ++after; });
    a.skin();
    a.showActive();
    EXPECT_TRUE(a.chrome->maskVisible());
    // MaskAfter comes from a timer, so the test waits up to three seconds for it. The further 900
    // ms would reveal a second signal.
    QTRY_COMPARE_WITH_TIMEOUT(after, 1, 3000);
    EXPECT_FALSE(a.chrome->maskVisible());
    QTest::qWait(900);
    EXPECT_EQ(after, 1);
    // The mask can be shown again by hand; it must then cover exactly the area the chrome leaves
    // to the form.
    a.chrome->setMaskVisible(true);
    EXPECT_TRUE(a.chrome->maskVisible());
    EXPECT_EQ(a.chrome->maskFrame()->geometry(),
              QRect(a.chrome->FrameLeft(), a.chrome->FrameTop(), a.chrome->FrameWidth(), a.chrome->FrameHeight()));
}

// --- stored properties ------------------------------------------------------------------------------

// A themed frame's text colour reaches its buttons, but a disabled one
// still draws greyed.
TEST(CtlFormProperties, ThemedFrameKeepsDisabledButtonsGreyed)
{
    ChromeWindow a;
    auto *frame = new QFrame(&a.w);
    auto *on = new QPushButton(QStringLiteral("İleri"), frame);
    auto *off = new QPushButton(QStringLiteral("Geri"), frame);
    // The button is disabled before theming, so that the theming meets it in that state.
    off->setEnabled(false);
    a.skin();
    a.chrome->InitParentControlProperties(&a.w);
    const QColor themed = frame->palette().color(QPalette::Active, QPalette::ButtonText);
    EXPECT_EQ(on->palette().color(QPalette::Active, QPalette::ButtonText), themed);
    EXPECT_NE(off->palette().color(QPalette::Disabled, QPalette::ButtonText), themed);
    // The disabled colours stay those of the application. If the theme colour were written for
    // every colour group, a disabled button would look like an enabled one.
    EXPECT_EQ(off->palette().color(QPalette::Disabled, QPalette::ButtonText),
              QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
}

TEST(CtlFormProperties, StoredSizableFalseClearsMinAndMax)
{
    // Sizable = false outranks the two buttons, even though both are stored as true.
    ChromeWindow a({{"Sizable", false}, {"ButtonMin", true}, {"ButtonMaxNorm", true}});
    EXPECT_FALSE(a.chrome->ButtonMin());
    EXPECT_FALSE(a.chrome->ButtonMaxNorm());
    a.chrome->setButtonMin(true);  // ignored while not sizable
    EXPECT_FALSE(a.chrome->ButtonMin());
    // The whole map is compared, so the test also fails if a property still at its default is
    // written.
    EXPECT_EQ(a.chrome->WriteProperties(),
              (QVariantMap{{"Sizable", false}, {"ButtonMin", false}, {"ButtonMaxNorm", false}}));
}

TEST(CtlFormProperties, TransparencyRange)
{
    ChromeWindow a;
    // Values outside 0 to 255 become 255, which is fully opaque. This holds for negative ones too:
    // -1 gives 255, not the nearest limit 0.
    const int cases[][2] = {{300, 255}, {-1, 255}, {0, 0}, {128, 128}};
    for (const auto &c : cases) {
        a.chrome->setFormTransparency(c[0]);
        EXPECT_EQ(a.chrome->formTransparency(), c[1]) << c[0];
    }
}

TEST(CtlFormProperties, StartupPositionCentreOwnerReadsBackCentreScreen)
{
    ChromeWindow a({{"StartupPosition", 1}}, QSize(400, 300));
    EXPECT_EQ(a.chrome->StartupPosition(), 2);
    const QRect wa = a.chrome->workArea();
    // For a work area of 1920 by 1040, a window of 400 by 300 is expected at 760, 370.
    EXPECT_EQ(a.w.geometry().topLeft(), QPoint(qRound((wa.width() - 400) / 2.0), qRound((wa.height() - 300) / 2.0)));
}

// --- drawing ---------------------------------------------------------------------------------------

TEST(CtlFormDrawing, TitleButtonsShowTheirLooks)
{
    ChromeWindow a;
    a.skin();
    a.showActive();
    const QRect close = a.chrome->buttonRect(CtlForm::HotClose);
    ASSERT_TRUE(close.isValid());
    // Slices 19, 20 and 21 are the normal, hover and pressed images of the close button. They are
    // flat, so its centre stands for the whole image.
    const QPoint c = close.center();
    EXPECT_EQ(a.at(c), chrometest::idColor(19, 0));
    QTest::mouseMove(&a.w, c);
    EXPECT_EQ(a.chrome->hotElement(), int(CtlForm::HotClose));
    EXPECT_EQ(a.at(c), chrometest::idColor(20, 0));
    QTest::mousePress(&a.w, Qt::LeftButton, {}, c);
    EXPECT_EQ(a.at(c), chrometest::idColor(21, 0));
    // Moving off and releasing elsewhere raises nothing.
    QTest::mouseMove(&a.w, QPoint(200, 150));
    // A click needs press and release on the same button; letting go elsewhere is how a user takes
    // it back.
    QTest::mouseRelease(&a.w, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_FALSE(a.events.contains(QStringLiteral("CloseClick")));
    QTest::mouseMove(&a.w, c);
    QTest::mouseClick(&a.w, Qt::LeftButton, {}, c);
    EXPECT_EQ(a.events.count(QStringLiteral("CloseClick")), 1);
    // Inactive: the second row of the skin.
    a.chrome->setFormActivate(false);
    // Going inactive repaints at once, and the same slice now comes from the lower row of the
    // skin.
    EXPECT_EQ(a.at(QPoint(c.x(), 2)), chrometest::idColor(19, 1));
}

TEST(CtlFormDrawing, LongCaptionIsClippedAndShownByTheTooltip)
{
    ChromeWindow a;
    a.skin();
    a.w.show();
    a.chrome->setCaption(QStringLiteral("Kısa"));
    EXPECT_TRUE(a.chrome->titleToolTip().TipText().isEmpty());
    const QString longCaption = QString(QStringLiteral("Mükellef listesi ve çalışma yılları ")).repeated(6);
    a.chrome->setCaption(longCaption);
    // The tooltip holds the full caption and only when it does not fit; the short one before left
    // it empty.
    EXPECT_EQ(a.chrome->titleToolTip().TipText(), longCaption);
    const QString clipped = a.chrome->ClipText(longCaption, a.chrome->captionArea().width());
    EXPECT_TRUE(clipped.endsWith(QStringLiteral("...")));
    // Without its three dots the clipped text must be an unchanged beginning of the caption.
    EXPECT_TRUE(longCaption.startsWith(clipped.chopped(3)));
    // Two pixels have no room even for the dots, so the result is empty, not a lone "...".
    EXPECT_EQ(a.chrome->ClipText(QStringLiteral("Uzun bir başlık"), 2), QString());
}

TEST(CtlFormDrawing, StatusTextWiderThanTheBarGoesToItsTooltip)
{
    ChromeWindow a;
    a.skin();
    a.w.show();
    a.chrome->setSBarCaption(QStringLiteral("Hazır"));
    EXPECT_TRUE(a.chrome->sbarToolTip().TipText().isEmpty());
    const QString text = QString(QStringLiteral("Kayıtlar aktarılıyor ")).repeated(10);
    a.chrome->setSBarCaption(text);
    EXPECT_EQ(a.chrome->sbarToolTip().TipText(), text);
    // With the module plate the text area ends left of emblem, plate and grip.
    const SkinSlices &s = a.chrome->slices();
    // From 480 pixels go 6 for the edge, 243 for the plate, and then the widths of emblem and
    // grip.
    EXPECT_EQ(a.chrome->statusRect().right(), 480 - 6 - (s.w(30) + s.w(26)) - s.w(25));
}

// --- status bar and progress ----------------------------------------------------------------------

TEST(CtlFormProgress, ValueAndMaximumRules)
{
    ChromeWindow a;
    a.skin();
    a.chrome->setProgress_Visible(true);
    a.chrome->setProgress_MaxVal(0);
    // The maximum is never below 1, which keeps the share of the bar from being divided by zero.
    EXPECT_EQ(a.chrome->Progress_MaxVal(), 1);
    a.chrome->setProgress_MaxVal(10);
    a.chrome->setProgress_Val(25);
    EXPECT_EQ(a.chrome->Progress_Val(), 10);
    a.chrome->setProgress_Val(-4);
    EXPECT_EQ(a.chrome->Progress_Val(), 0);
    a.chrome->setProgress_Val(5);
    // A new maximum sets the value back to 0, so the maximum has to be set before the value, as
    // further down.
    a.chrome->setProgress_MaxVal(20);
    EXPECT_EQ(a.chrome->Progress_Val(), 0);
    a.chrome->setProgress_MaxVal(40);
    a.chrome->setProgress_Val(20);
    a.w.show();
    const int H = a.w.height();
    // Half of 59 pixels of bar, green from x 10.
    EXPECT_EQ(a.at(QPoint(12, H - 13)), QColor(0, 255, 0));
    EXPECT_EQ(a.at(QPoint(10 + 29, H - 13)), QColor(0, 255, 0));
    // 20 of 40 over 59 pixels is 29.5, drawn as 30: x 10 to 39 are green and x 40 is the first
    // black one.
    EXPECT_EQ(a.at(QPoint(10 + 30, H - 13)), QColor(0, 0, 0));
}

TEST(CtlFormProgress, RunningBlocksReverseInsideTheBox)
{
    ChromeWindow a;
    a.skin();
    a.chrome->setProgress_Visible(true);
    a.chrome->setProgress_Type(1);
    // At speed 0 each tick moves the blocks one step. The ticks are called directly, so the
    // positions do not depend on a timer.
    a.chrome->setProgress_FuFu_Speed(0);
    QList<int> positions;
    for (int i = 0; i < 20; ++i) {
        a.chrome->generalTick();
        positions << a.chrome->progressBlockPosition();
    }
    // Steps of 6 run up to 42 and turn there. Seven more ticks lead back to 0, so twenty cover
    // both turning points.
    EXPECT_EQ(positions.mid(0, 10), (QList<int>{6, 12, 18, 24, 30, 36, 42, 36, 30, 24}));
    EXPECT_EQ(*std::max_element(positions.begin(), positions.end()), 42);
    EXPECT_EQ(*std::min_element(positions.begin(), positions.end()), 0);
}

TEST(CtlFormStatusBar, ClickNeedsBevelAndNoProgress)
{
    ChromeWindow a;
    a.skin();
    a.showActive();
    const QPoint p = a.chrome->statusRect().center();
    // The move comes first because the chrome tracks the element under the mouse and acts on it
    // when clicked.
    QTest::mouseMove(&a.w, p);
    QTest::mouseClick(&a.w, Qt::LeftButton, {}, p);
    EXPECT_EQ(a.events.count(QStringLiteral("SBarClick")), 1);

    a.chrome->setProgress_Visible(true);
    QTest::mouseMove(&a.w, p + QPoint(1, 0));
    QTest::mouseClick(&a.w, Qt::LeftButton, {}, p + QPoint(1, 0));
    // With the progress display on, the same place no longer counts as clickable, so the count
    // stays at 1.
    EXPECT_EQ(a.events.count(QStringLiteral("SBarClick")), 1);

    a.chrome->setProgress_Visible(false);
    a.chrome->setSBarBevel(false);
    QTest::mouseMove(&a.w, p + QPoint(2, 0));
    // Without the bevel the status bar does not even become hot.
    EXPECT_EQ(a.chrome->hotElement(), int(CtlForm::HotNone));
    QTest::mouseClick(&a.w, Qt::LeftButton, {}, p + QPoint(2, 0));
    EXPECT_EQ(a.events.count(QStringLiteral("SBarClick")), 1);
}

// --- window states ---------------------------------------------------------------------------------

TEST(CtlFormWindowState, MaximiseFillsTheWorkAreaAndRestores)
{
    ChromeWindow a({}, QSize(400, 260));
    a.skin();
    a.showActive();
    a.w.move(30, 40);
    // Taken after the move, since this is the rectangle that state 0 must bring back.
    const QRect normal = a.w.geometry();
    const QPoint maxButton = a.chrome->buttonRect(CtlForm::HotMaxNorm).center();
    QTest::mouseMove(&a.w, maxButton);
    QTest::mouseClick(&a.w, Qt::LeftButton, {}, maxButton);
    EXPECT_EQ(a.chrome->WindowState(), 2);
    EXPECT_EQ(a.w.geometry(), a.w.screen()->availableGeometry());
    // The chrome sizes the window itself. Qt still regards it as a normal window, so code has to
    // ask the chrome's WindowState and not the flag.
    EXPECT_FALSE(a.w.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(a.events.contains(QStringLiteral("ButtonClick 2")));
    // The restore images replace the maximise ones.
    const QRect restore = a.chrome->buttonRect(CtlForm::HotMaxNorm);
    EXPECT_EQ(a.at(QPoint(restore.center().x(), 2)), chrometest::idColor(13, 0));
    a.chrome->setWindowState(0);
    EXPECT_EQ(a.w.geometry(), normal);
}

// --- keys ------------------------------------------------------------------------------------------

TEST(CtlFormKeys, EscapeClosesExceptInANumericBox)
{
    ChromeWindow a;
    auto *text = new QLineEdit(&a.w);
    auto *number = new QLineEdit(&a.w);
    // The chrome knows a numeric box by this property, not by its class, so a plain line edit can
    // stand in for one.
    number->setProperty("quxorType", QStringLiteral("CtlTxtNum"));
    bool numberGotEscape = false;
    struct EscSpy : QObject {
        bool *flag;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape)
                *flag = true;
            // Returning false lets the key travel on; the spy only notes that it arrived.
            return false;
        }
    } spy;
    spy.flag = &numberGotEscape;
    number->installEventFilter(&spy);
    a.skin();
    a.showActive();
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_EQ(a.events.count(QStringLiteral("CloseClick")), 1);
    EXPECT_EQ(a.chrome->LastPressKeyCode(), 0);  // swallowed

    number->setFocus();
    QTest::keyClick(number, Qt::Key_Escape);
    EXPECT_EQ(a.events.count(QStringLiteral("CloseClick")), 1);
    EXPECT_TRUE(numberGotEscape);
    // The key reached the box, so it is recorded as the last one pressed: 27 is Escape.
    EXPECT_EQ(a.chrome->LastPressKeyCode(), 27);

    text->setFocus();
    // Both the Escape setting and the close button must be on. Each is switched off in turn while
    // the other is on, and neither case may add a CloseClick.
    a.chrome->setPressEscToFormClose(false);
    QTest::keyClick(text, Qt::Key_Escape);
    a.chrome->setPressEscToFormClose(true);
    a.chrome->setButtonClose(false);
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_EQ(a.events.count(QStringLiteral("CloseClick")), 1);
}

TEST(CtlFormKeys, ShortcutsFireOnTheirCombinationAndSwallowTheKey)
{
    // Entries end with ® and hold modifiers, key, enabled flag and a text, separated by ©. The
    // modifiers add up from Shift 1, Ctrl 2 and Alt 4: 7 is all three, 6 is Ctrl+Alt and 0 a bare
    // key.
    const QString def = QStringLiteral("2©F5©True©ListeAdi_deleted®7©DELETE©True©Tüm sihirbazlar silinecek.®"
                                       "6©Q©True©at®0©HOME©True©®");
    ChromeWindow a({{"ShortKeys", def}});
    auto *edit = new QLineEdit(&a.w);
    a.skin();
    a.showActive();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F5, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_Home);
    // The event carries the combination spelled out, in the fixed order SHIFT, CTRL, ALT, key.
    EXPECT_EQ(a.events, (QStringList{"Load", "Init", "Activate", "ShortKeyClick CTRL+F5",
                                     "ShortKeyClick SHIFT+CTRL+ALT+DELETE", "ShortKeyClick HOME"}));
    // The bare Q types a letter; only Ctrl+Alt+Q is the shortcut.
    a.events.clear();
    QTest::keyClick(edit, Qt::Key_Q);
    // The letter must still reach the edit: a key whose modifiers differ is passed on, not
    // swallowed.
    EXPECT_EQ(edit->text(), QStringLiteral("q"));
    EXPECT_TRUE(a.events.isEmpty());
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(a.events, QStringList{"ShortKeyClick CTRL+ALT+Q"});
    // A disabled shortcut is not dispatched.
    a.chrome->ShortKeyItem(2, QStringLiteral("F5"))->setEnabled(false);
    a.events.clear();
    QTest::keyClick(edit, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_TRUE(a.events.isEmpty());
}

TEST(CtlFormKeys, CtrlTabMovesThroughVisibleEnabledTabs)
{
    ChromeWindow a;
    auto *tabs = new QTabWidget(&a.w);
    tabs->setObjectName(QStringLiteral("tabControl1"));
    for (int i = 0; i < 4; ++i)
        tabs->addTab(new QWidget, QStringLiteral("Sayfa %1").arg(i + 1));
    // Page 1 is disabled, so the first step from page 0 has to land on page 2.
    tabs->setTabEnabled(1, false);
    a.skin();
    a.showActive();
    ASSERT_TRUE(a.chrome->ctrlTabFlag());
    auto *edit = new QLineEdit(tabs->widget(0));
    // A child created after its parent is on screen stays hidden until it is shown, and a hidden
    // edit could not take the focus.
    edit->show();
    edit->setFocus();
    // Ctrl stays down for the whole test; only Tab is pressed and let go.
    QTest::keyPress(edit, Qt::Key_Control);
    QTest::keyPress(edit, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyRelease(edit, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 2);
    QTest::keyPress(edit, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyRelease(edit, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 3);
    // Held down: only the first press moves.
    QTest::keyPress(edit, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyPress(edit, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyRelease(edit, Qt::Key_Tab, Qt::ControlModifier);
    // From the last page the step wraps round to 0. Had the repeated press counted as well, the
    // index would be 2.
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST(CtlFormKeys, LoneAltOpensTheMenuAltWithAnotherKeyDoesNot)
{
    ChromeWindow a({{"MenuText", QStringLiteral("Dosya,Dosya,,0,0,0,-1,-1,0,0,Kaydet,Kaydet,Ctrl+S,1,0,0,-1,-1,0,1,")}});
    a.skin();
    a.showActive();
    int shown = 0;
    a.countMenus(&shown);
    // Alt alone is only a candidate for the menu; the X pressed before its release calls it off.
    QTest::keyPress(&a.w, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyPress(&a.w, Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(&a.w, Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(&a.w, Qt::Key_Alt);
    EXPECT_EQ(shown, 0);
    QTest::keyPress(&a.w, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(&a.w, Qt::Key_Alt);
    // Checked right after the release without any waiting, because the menu has opened and closed
    // again by then.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(a.events.contains(QStringLiteral("AfterMenuShow")));
}

// Alt with a button's letter presses the button and opens no menu: the
// shortcut takes the key before the window sees it.
TEST(CtlFormKeys, AltWithAButtonsLetterPressesItAndOpensNoMenu)
{
    ChromeWindow a({{"MenuText", QStringLiteral("Dosya,Dosya,,0,0,0,-1,-1,0,0,Kaydet,Kaydet,Ctrl+S,1,0,0,-1,-1,0,1,")}});
    auto *apply = new QPushButton(QStringLiteral("&Uygula"), &a.w);
    auto *edit = new QLineEdit(&a.w);
    edit->move(0, 60);
    int pressed = 0;
    QObject::connect(apply, &QPushButton::clicked, [&] { ++pressed; });
    a.skin();
    a.showActive();
    edit->setFocus();
    int shown = 0;
    a.countMenus(&shown);
    // The keys go once to a focused edit and once to the window itself, since the chrome sees them
    // by different ways in these two cases.
    for (QWidget *target : {static_cast<QWidget *>(edit), static_cast<QWidget *>(&a.w)}) {
        // Alt let go before the letter, as fingers often do.
        QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyPress(target, Qt::Key_U, Qt::AltModifier);
        QTest::keyRelease(target, Qt::Key_Alt);
        QTest::keyRelease(target, Qt::Key_U);
        // The button clicks as it is drawn pressed, a moment later.
        const int before = pressed;
        // The click is counted against the value noted just before, so a click from the first
        // round cannot satisfy the second.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pressed > before; }, 2000));
    }
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(shown, 0);
}

// --- module quit -----------------------------------------------------------------------------------

TEST(CtlFormQuit, QuitFlagHidesStackedModalWindowsTopFirst)
{
    QStringList hidden;
    // Each level stays in its own exec() while the next opens inside it. The lambda has to call
    // itself, hence the std::function, and level is copied because every timer needs its own
    // number.
    std::function<void(int)> open = [&](int level) {
        ChromeWindow win;
        win.w.setObjectName(QStringLiteral("W%1").arg(level));
        win.skin();
        QObject::connect(win.chrome, &CtlForm::Init, [&, level] {
            // The zero timer lets Init return first; the next modal loop would otherwise start in
            // the middle of this window's activation.
            QTimer::singleShot(0, [&, level] {
                if (level < 3)
                    open(level + 1);
                else
                    MdlCtlForm::puQuitAta(true);
            });
        });
        win.w.exec();
        hidden << win.w.objectName();
    };
    open(1);
    // The flag belongs to the whole program; left on, it would also close the windows of the tests
    // that follow.
    MdlCtlForm::puQuitAta(false);
    EXPECT_EQ(hidden, (QStringList{"W3", "W2", "W1"}));
}

// --- menu ------------------------------------------------------------------------------------------

const char *const kMenuExample =
    "Dosya,Dosya,,0,0,0,-1,-1,0,1,"
    "Sihirbaz Hazırla,Sihirbaz_Hazırla,Ctrl+S,1,0,-1,-1,-1,0,6,"
    "-,Ayrac,,1,0,0,-1,-1,0,0,"
    "Seçenekler,Secenekler,,1,0,0,-1,-1,0,0,"
    "Göster,Goster,,2,1,0,-1,-1,True,0,"
    "Var,Diger_var,,2,2,0,1,1,0,0,"
    "Yok,Diger_yok,,2,2,0,1,1,-1,0,"
    "Yardım,Yardim,F1,0,0,0,False,1,0,2,";

// An entry has ten fields, among them caption, key, shortcut and level. The seventh field turns it
// off ("False"), the ninth is its ticked state, where both True and -1 count as set, and the tenth
// the icon number.
TEST(FormMenu, TextExamplesParseIntoTheTree)
{
    FormMenuText m;
    ASSERT_EQ(m.parse(QString::fromUtf8(kMenuExample)), FormMenuText::Ok);
    const auto &it = m.items();
    ASSERT_EQ(it.size(), 8);
    // Caption and shortcut are joined by a tab, which stays even with an empty shortcut; only the
    // separator has none.
    EXPECT_EQ(it[1].menuCaption(), QStringLiteral("Sihirbaz Hazırla\tCtrl+S"));
    EXPECT_EQ(it[0].menuCaption(), QStringLiteral("Dosya\t"));
    EXPECT_EQ(it[2].menuCaption(), QStringLiteral("-"));
    // Icons are numbered from 1 in the text and from 0 in the list, so 6 becomes 5. Both 1 and 0
    // give 0.
    EXPECT_EQ(it[1].iconIndex(), 5);
    EXPECT_EQ(it[0].iconIndex(), 0);
    EXPECT_EQ(it[3].iconIndex(), 0);
    // Parents are counted from 1, and 0 means top level. Göster, the fifth entry, has level 2 and
    // so belongs to entry 4, the last one of level 1 before it.
    const QList<int> parents{0, 1, 1, 1, 4, 4, 4, 0};
    for (int i = 0; i < it.size(); ++i)
        EXPECT_EQ(it[i].parentIndex, parents[i]) << i;
    EXPECT_TRUE(it[4].value);
    EXPECT_TRUE(it[6].value);
    EXPECT_FALSE(it[7].enabled);
}

TEST(FormMenu, BrokenTextsFail)
{
    FormMenuText m;
    // B jumps from level 0 to level 2 and has no parent to hang on. Parsing stops there but keeps
    // A.
    EXPECT_EQ(m.parse(QStringLiteral("A,a,,0,0,0,-1,-1,0,0,B,b,,2,0,0,-1,-1,0,0")), FormMenuText::LevelJump);
    EXPECT_EQ(m.items().size(), 1);
    // The second entry ends after its fourth field.
    EXPECT_EQ(m.parse(QStringLiteral("A,a,,0,0,0,-1,-1,0,0,B,b,,1")), FormMenuText::IncompleteItem);
    EXPECT_EQ(m.parse(QString()), FormMenuText::Ok);
    // The same object is used again, so this also shows that a new parse drops the earlier
    // entries.
    EXPECT_TRUE(m.items().isEmpty());
}

TEST(FormMenu, ChromeBuildsTheMenuAndTogglesBeforeMenuClick)
{
    ChromeWindow a({{"MenuText", QString::fromUtf8(kMenuExample)}});
    a.skin();
    cPopupMenu *menu = a.chrome->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->count(), 8);
    // The menu counts from 1 where the parser's list counts from 0: item 2 here is it[1] in the
    // test above.
    EXPECT_EQ(menu->ItemKey(2), QStringLiteral("Sihirbaz_Hazırla"));
    EXPECT_EQ(menu->ItemParentIndex(5), 4);
    EXPECT_TRUE(menu->checked(5));
    EXPECT_TRUE(menu->RadioCheck(7));  // the selected option of its group
    EXPECT_FALSE(menu->enabled(8));
    EXPECT_EQ(menu->ItemIcon(2), 5);

    // Starts as true, so that false afterwards proves that the handler ran and saw the new state.
    bool tickSeenInHandler = true;
    QStringList optionState;
    QObject::connect(a.chrome, &CtlForm::MenuClick, [&](const QString &key, int) {
        if (key == QLatin1String("Goster"))
            tickSeenInHandler = menu->checked(5);
        if (key == QLatin1String("Diger_var"))
            optionState << QString::number(menu->RadioCheck(6)) << QString::number(menu->RadioCheck(7));
    });
    a.chrome->MenuEmulateClick(QStringLiteral("Goster"));
    EXPECT_FALSE(tickSeenInHandler);  // inverted before the event
    a.chrome->MenuEmulateClick(QStringLiteral("Diger_var"));
    // Choosing item 6 clears item 7 of the same group, and the handler already sees both changes.
    EXPECT_EQ(optionState, (QStringList{"1", "0"}));
    // An emulated click announces the menu as a real opening does, so forms that adjust their
    // entries in BeforeMenuShow get the chance here too.
    EXPECT_EQ(a.events.count(QStringLiteral("BeforeMenuShow")), 2);
    EXPECT_TRUE(a.events.contains(QStringLiteral("MenuClick Goster")));
    // A 16-bit number is not an item id.
    a.events.clear();
    a.chrome->MenuEmulateClick(QVariant::fromValue<qint16>(2));
    EXPECT_TRUE(a.events.isEmpty());
}

TEST(FormMenu, MissingFirstItemKeyFails)
{
    ChromeWindow a({{"MenuText", QString::fromUtf8(kMenuExample)}, {"menuFirstItem", QStringLiteral("Yok_boyle")}});
    // An unknown start key is reported by the result; the caller has to check it.
    EXPECT_EQ(a.chrome->InitMenu(), -9999);
    a.chrome->setMenuFirstItem(QStringLiteral("Dosya"));
    EXPECT_EQ(a.chrome->InitMenu(), 0);
    // Dosya is item 1, and the expected first item is 2, its first child.
    EXPECT_EQ(a.chrome->menu()->firstItem(), 2);
}

// --- theming ---------------------------------------------------------------------------------------

TEST(CtlFormTheme, ControlsTakeTheThemeUnlessTaggedStar)
{
    ChromeWindow a;
    auto *edit = new QLineEdit(&a.w);
    auto *keep = new QLineEdit(&a.w);
    // A star in the Tag property excludes a control from the theming.
    keep->setProperty("Tag", QStringLiteral("*"));
    const QColor designed = keep->palette().color(QPalette::Base);
    auto *opaque = new QLabel(QStringLiteral("opak"), &a.w);
    // The chrome tells labels apart by this flag. A label that paints its background takes the
    // Label colours; a see-through one gets the text colour 0, 0, 128, which the theme text gives
    // for TextBox.
    opaque->setAutoFillBackground(true);
    auto *clear = new QLabel(QStringLiteral("saydam"), &a.w);
    auto *button = new QPushButton(QStringLiteral("Tamam"), &a.w);
    const QString buttonFamily = button->font().family();
    // These settings have to be in place before skin(), which passes them on to the buttons. A
    // FlatStyle of 5 is expected back as 1, while the Appearance 3 stays.
    a.chrome->setCJ(QStringLiteral("CJ_PButton_FlatStyle"), 5);
    a.chrome->setCJ(QStringLiteral("CJ_PButton_Appearance"), 3);
    a.skin();
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 255, 230));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0, 0, 128));
    EXPECT_EQ(keep->palette().color(QPalette::Base), designed);
    EXPECT_EQ(opaque->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(clear->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(a.w.palette().color(QPalette::Window), QColor(236, 240, 246));
    EXPECT_EQ(a.chrome->CJ(QStringLiteral("CJ_PButton_FlatStyle")).toInt(), 1);
    EXPECT_EQ(button->property("flatStyle").toInt(), 1);
    EXPECT_EQ(button->property("appearance").toInt(), 3);
    EXPECT_EQ(button->font().family(), buttonFamily);  // no command-bars font name

    ChromeWindow star;
    star.w.setProperty("Tag", QStringLiteral("*"));
    const QColor formBack = star.w.palette().color(QPalette::Window);
    auto *edit2 = new QLineEdit(&star.w);
    star.skin();
    EXPECT_EQ(star.w.palette().color(QPalette::Window), formBack);
    // A star on the window spares only the window's own background; its controls are themed all
    // the same.
    EXPECT_EQ(edit2->palette().color(QPalette::Base), QColor(255, 255, 230));
}

TEST(CtlFormTheme, InactiveWindowWithExtenderIsTranslucent)
{
    ChromeWindow a;
    auto *ext = new QObject(&a.w);
    // The extender is found among the window's children by this property, so a bare QObject will
    // do.
    ext->setProperty("quxorType", QStringLiteral("FormExtender"));
    a.skin();
    a.chrome->setFormActivate(false);
    // 225 of 255 is about 0.88. The tolerance leaves room for a platform that rounds the opacity.
    EXPECT_NEAR(a.w.windowOpacity(), 225 / 255.0, 0.01);
    a.chrome->setFormActivate(true);
    EXPECT_NEAR(a.w.windowOpacity(), 1.0, 0.01);
}

}  // namespace

namespace {

// --- moving and resizing by the chrome -------------------------------------------------------------

TEST(CtlFormDrag, LeftEdgeStopsAtMinWidthAndWorkArea)
{
    ChromeWindow a({{"MinWidth", 300}}, QSize(500, 300));
    a.skin();
    a.showActive();
    a.w.move(100, 100);
    QApplication::processEvents();
    const QRect start = a.w.geometry();
    const QPoint edge(2, 150);
    QTest::mouseMove(&a.w, edge);
    QTest::mousePress(&a.w, Qt::LeftButton, {}, edge);
    // Mode 2 means that the chrome does the resizing itself. Where the window system takes over
    // the drag, the moves sent below would have no effect on it.
    if (a.chrome->dragMode() != 2)
        GTEST_SKIP() << "the platform resizes the window itself";
    QTest::mouseMove(&a.w, edge + QPoint(400, 0));
    QTest::mouseRelease(&a.w, Qt::LeftButton, {}, edge + QPoint(400, 0));
    // A drag of 400 would leave 100 pixels, so the width stops at 300. The right edge stays at 599
    // and the left one moves from 100 to 300.
    EXPECT_EQ(a.w.width(), 300);
    EXPECT_EQ(a.w.geometry().right(), start.right());
    // Dragging far left stops at the work area's left edge.
    QTest::mouseMove(&a.w, QPoint(2, 150));
    QTest::mousePress(&a.w, Qt::LeftButton, {}, QPoint(2, 150));
    QTest::mouseMove(&a.w, QPoint(-2000, 150));
    QTest::mouseRelease(&a.w, Qt::LeftButton, {}, QPoint(-2000, 150));
    // The left edge takes the whole change: the window grows up to the limit and its right side
    // must not move.
    EXPECT_EQ(a.w.x(), a.chrome->workArea().left());
    EXPECT_EQ(a.w.geometry().right(), start.right());
}

TEST(CtlFormDrag, CaptionMovesTheWindowOnRelease)
{
    ChromeWindow a({}, QSize(400, 260));
    a.skin();
    a.showActive();
    a.w.move(50, 60);
    QApplication::processEvents();
    const QPoint grab = a.chrome->captionArea().center();
    QTest::mouseMove(&a.w, grab);
    QTest::mousePress(&a.w, Qt::LeftButton, {}, grab);
    if (a.chrome->dragMode() != 1)
        GTEST_SKIP() << "the platform moves the window itself";
    QTest::mouseMove(&a.w, grab + QPoint(30, 20));
    EXPECT_EQ(a.w.pos(), QPoint(50, 60));  // moved once, at the release
    QTest::mouseRelease(&a.w, Qt::LeftButton, {}, grab + QPoint(30, 20));
    // The drag distance of 30, 20 is added to the old position 50, 60.
    EXPECT_EQ(a.w.pos(), QPoint(80, 80));
}

TEST(CtlFormWindowState, MinimiseAndRestoreFromTheTaskBarReturnsToThePreviousState)
{
    ChromeWindow a({}, QSize(400, 260));
    a.skin();
    a.showActive();
    a.chrome->setWindowState(2);
    // Minimising must remember that the window was maximised, as 2 and not 0 is expected on its
    // return.
    a.chrome->setWindowState(1);
    EXPECT_TRUE(a.w.windowState() & Qt::WindowMinimized);
    a.w.setWindowState(Qt::WindowNoState);  // what the task bar does
    QApplication::processEvents();
    EXPECT_EQ(a.chrome->WindowState(), 2);
    EXPECT_EQ(a.w.geometry(), a.chrome->workArea());
}

TEST(CtlFormMessageBox, ChromeIsInactiveWhileABoxIsOpen)
{
    ChromeWindow a;
    a.skin();
    a.showActive();
    bool activeDuring = true, eventsDuring = true;
    // The box runs its own event loop inside MsgBoxEX, so the checks and the answer have to be
    // queued before the call.
    QTimer::singleShot(0, [&] {
        activeDuring = a.chrome->FormActivate();
        eventsDuring = a.chrome->EventEnable();
        if (QWidget *box = QApplication::activeModalWidget())
            if (auto *yes = box->findChild<QPushButton *>(QStringLiteral("wqButton106")))
                QTest::mouseClick(yes, Qt::LeftButton);
    });
    EXPECT_EQ(MdlWQForm::MsgBoxEX(QStringLiteral("Silinsin mi?"), QString(), QString(), QString(), 4, 32), 6);
    EXPECT_FALSE(activeDuring);
    EXPECT_FALSE(eventsDuring);
    // Closing the box has to restore both states, or the form would stay deaf to its events.
    EXPECT_TRUE(a.chrome->FormActivate());
    EXPECT_TRUE(a.chrome->EventEnable());
}

}  // namespace

namespace {

TEST(CtlFormTray, MinimisedWindowLivesInTheTrayUntilDoubleClicked)
{
    ChromeWindow a({{"ShowInSysTray", true}}, QSize(400, 260));
    a.skin();
    a.showActive();
    ASSERT_TRUE(a.chrome->hasTrayIcon());
    a.chrome->setWindowState(1);
    // The window is hidden a little after the state change, hence the wait.
    QTRY_VERIFY(!a.w.isVisible());
    // 513 must leave the window hidden; only 515, the double click, brings it back.
    a.chrome->trayMessage(513);
    EXPECT_FALSE(a.w.isVisible());
    a.chrome->trayMessage(515);
    EXPECT_TRUE(a.w.isVisible());
    // It returns to the normal state, not minimised again.
    EXPECT_EQ(a.chrome->WindowState(), 0);
    // A cancelled close keeps the icon; a real one removes it.
    bool cancel = true;
    // The handler reads the variable at each close, so one connection serves the refused and the
    // allowed one.
    QObject::connect(a.chrome, &CtlForm::Unload, [&](int &c) { c = cancel ? 1 : 0; });
    a.w.close();
    EXPECT_TRUE(a.chrome->hasTrayIcon());
    cancel = false;
    a.w.close();
    EXPECT_FALSE(a.chrome->hasTrayIcon());
}

}  // namespace

namespace {

TEST(FormMenu, IconStripBecomesSquareImages)
{
    ChromeWindow a({{"MenuText", QString::fromUtf8(kMenuExample)}});
    // Seven icons of 16 by 16 in one row; the strip's height gives the side of each square, and
    // 112 / 16 makes 7.
    QImage strip(16 * 7, 16, QImage::Format_RGB32);
    strip.fill(Qt::red);
    for (int i = 0; i < 7; ++i)
        strip.setPixelColor(i * 16 + 8, 8, QColor(0, 0, 10 * i));
    a.chrome->init(chrometest::idSkin(), SkinSlices::builtInMeasures(), chrometest::colorText(), nullptr,
                   std::make_shared<ClsFormPicture>(strip));
    ASSERT_NE(a.chrome->ImageList(), nullptr);
    EXPECT_EQ(a.chrome->ImageList()->ImageCount(), 7);
    // Menu and chrome must share one list, since the menu entries refer to their icons only by
    // index.
    EXPECT_EQ(a.chrome->menu()->imageList(), a.chrome->ImageList());
}

}  // namespace
