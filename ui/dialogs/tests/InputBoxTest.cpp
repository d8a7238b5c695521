// The input box through its card: required fields rule OK, each kind of the
// one-field box returns what it should, the parent form takes part, and a
// box kept open takes the next entry.

#include "ui/dialogs/tests/DialogsTestSupport.h"
#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/dialogs/MdlWQForm_InputBox.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/SkinSlices.h"
#include "ui/forms/tests/ChromeTestSkin.h"
#include "ui/forms/DialogScript.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace MdlWQInputBox;
using namespace dlgtest;

namespace {


// Fields are shown in the order they are added. The first starts null and is required, so OK
// starts off; the second has a default and is not required.
TEST(InputBox, OkOnlyWithItsRequiredFields)
{
    InputXInit(false);
    InputXCaption(QStringLiteral("Yeni Firma"));
    // The step never clicks cmdOK, so without this setting the Enter on the last field would not
    // close the box with OK.
    InputXEnterInLastCol(true);
    InputXElement(QStringLiteral("Firma Adı"), QStringLiteral("ad"), QVariant(), 0, 1, QString(), 0, true);
    InputXElement(QStringLiteral("Şehir"), QStringLiteral("sehir"), QStringLiteral("Ankara"));
    // The step is queued before InputXResults, because that call shows the box modally and returns
    // once the box has ended.
    DialogScript script;
    script.then([](QDialog *d) {
        FrmWQInputBox *f = box(d);
        EXPECT_EQ(f->CtlForm1->caption(), QStringLiteral("Yeni Firma"));
        EXPECT_FALSE(f->cmdOK->isEnabled());
        QLineEdit *le = typeLine(f, 0, QStringLiteral("Ayşe & Oğlu"));
        // A failed ASSERT leaves only this lambda; the test body still goes on after the show.
        ASSERT_NE(le, nullptr);
        EXPECT_TRUE(f->cmdOK->isEnabled());  // judged while typing, before the value is stored
        // Backspace takes one letter, so the field is still filled. It is clear() that empties it,
        // and OK must go off at once, without a commit.
        QTest::keyClick(le, Qt::Key_Backspace);
        le->clear();
        EXPECT_FALSE(f->cmdOK->isEnabled());
        typeChars(le, QStringLiteral("Ayşe & Oğlu"));
        QTest::keyClick(le, Qt::Key_Return);
        EXPECT_TRUE(f->cmdOK->isEnabled());
        EXPECT_TRUE(f->isVisible());  // Enter moved on to the last field
        QTest::keyClick(f->GridEX1->cardView(), Qt::Key_Return);  // Enter in the last field is OK
        QApplication::processEvents();
    });
    QVariantList values;
    ASSERT_TRUE(InputXResults(values));
    // Results follow the order of the InputXElement calls. The untouched second field gives back
    // its default.
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0].toString(), QStringLiteral("Ayşe & Oğlu"));
    EXPECT_EQ(values[1].toString(), QStringLiteral("Ankara"));
    EXPECT_EQ(form(), nullptr);  // unloaded after the show
}

TEST(InputBox, TypingOnALineStartsItsEditor)
{
    InputXInit(false);
    InputXElement(QStringLiteral("Açıklama"), QStringLiteral("aciklama"), QStringLiteral("eski"), 0, 1, QString(), 0,
                  true);
    DialogScript script;
    script.then([](QDialog *d) {
        FrmWQInputBox *f = box(d);
        // The key goes to the card view while no editor is open. It opens one and replaces the old
        // text, so K and then ira give Kira, not eskiKira.
        typeChars(f->GridEX1->cardView(), QStringLiteral("K"));
        ASSERT_TRUE(f->GridEX1->cardView()->isEditing());
        typeChars(f->GridEX1->cardView()->editor(), QStringLiteral("ira"));
        // Enter stores the edit and leaves the box open here, as InputXEnterInLastCol was not set;
        // the click on OK ends it.
        QTest::keyClick(f->GridEX1->cardView()->editor(), Qt::Key_Return);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    });
    QVariantList values;
    ASSERT_TRUE(InputXResults(values));
    EXPECT_EQ(values.value(0).toString(), QStringLiteral("Kira"));
}

TEST(InputBox, NonClosableBoxKeepsCancelAndCloseOff)
{
    // The argument true makes the box one that cannot be cancelled. The other tests pass false.
    InputXInit(true);
    InputXElement(QStringLiteral("Kod"), QStringLiteral("kod"), QStringLiteral("A1"));
    DialogScript script;
    script.then([](QDialog *d) {
        FrmWQInputBox *f = box(d);
        EXPECT_FALSE(f->cmdCancel->isEnabled());
        EXPECT_FALSE(f->CtlForm1->ButtonClose());
        // Two ways out are tried, Escape and the title bar's close signal. The signal is emitted
        // directly, so the box has to refuse it even though its button is already off.
        QTest::keyClick(f, Qt::Key_Escape);
        emit f->CtlForm1->CloseClick();
        EXPECT_TRUE(f->isVisible());
    });
    QVariantList values;
    // OK is never clicked, so the call answers false although the field holds a value.
    EXPECT_FALSE(InputXResults(values));
}

TEST(InputBox, NoFieldGivesTheOkStateAndKeepsTheBox)
{
    InputXInit(false);
    DialogScript script;
    script.then([](QDialog *d) { QTest::mouseClick(box(d)->cmdOK, Qt::LeftButton); });
    // A starting entry shows whether the call touches the list. With no fields it answers true and
    // leaves the list as it came.
    QVariantList values{QStringLiteral("ilk")};
    EXPECT_TRUE(InputXResults(values));
    EXPECT_EQ(values, QVariantList{QStringLiteral("ilk")});
    EXPECT_NE(form(), nullptr);
    // This path does not unload the box by itself, so the test does; otherwise the form would
    // still be loaded when the next test starts.
    InputXUnloadForm();
    EXPECT_EQ(form(), nullptr);
}

TEST(InputBox, ValueListShowsTheValueWhereItsTextIsEmpty)
{
    InputXInit(false);
    // Two parallel lists, values first and display texts second. Value 02 has an empty text, so
    // the combo shows 02 itself in that place.
    const QVariantList months{QVariantList{"01", "02", "03"}, QVariantList{"Ocak", "", "Mart"}};
    // The last argument is the default given as a value, not as a text: 03 selects the third
    // entry, which reads Mart.
    InputXElement(QStringLiteral("Ay"), QStringLiteral("ay"), months, 0, 3, QString(), 0, true, true,
                  QStringLiteral("03"));
    DialogScript script;
    script.then([](QDialog *d) {
        FrmWQInputBox *f = box(d);
        EXPECT_TRUE(f->cmdOK->isEnabled());  // the list default fills the field
        auto *cb = qobject_cast<QComboBox *>(openLine(f, 0));
        ASSERT_NE(cb, nullptr);
        EXPECT_EQ(cb->itemText(1), QStringLiteral("02"));
        EXPECT_EQ(cb->currentText(), QStringLiteral("Mart"));
        // Index 1 is the entry without a text; committing it must return its value 02.
        cb->setCurrentIndex(1);
        QTest::keyClick(cb, Qt::Key_Return);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    });
    QVariantList values;
    ASSERT_TRUE(InputXResults(values));
    EXPECT_EQ(values.value(0).toString(), QStringLiteral("02"));
}

TEST(InputBox, CustomRequiredLeavesOkToTheCaller)
{
    InputXInit(false);
    // A required field that is already filled would normally switch OK on. With the custom rule,
    // neither this default nor later typing does.
    InputXElement(QStringLiteral("Not"), QStringLiteral("not"), QStringLiteral("dolu"), 0, 1, QString(), 0, true);
    InputXCustomRequired(true);
    DialogScript script;
    script.then([](QDialog *d) {
        FrmWQInputBox *f = box(d);
        EXPECT_FALSE(f->cmdOK->isEnabled());
        typeLine(f, 0, QStringLiteral("başka"));
        EXPECT_FALSE(f->cmdOK->isEnabled());
        // The test plays the caller here: under the custom rule, enabling OK is the caller's job.
        f->cmdOK->setEnabled(true);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    });
    QVariantList values;
    EXPECT_TRUE(InputXResults(values));
}

// One run of gInputBox: the kind and default passed in, what is typed while the box is open, and
// the text expected back.
struct GinCase
{
    int kind;
    QString defaultText;
    // Runs inside the open box and may leave its editor open; the loop below commits the edit and
    // presses OK.
    std::function<void(FrmWQInputBox *)> enter;
    QString expected;
};

TEST(InputBox, EachKindOfTheOneFieldBoxReturnsItsText)
{
    const GinCase cases[] = {
        {0, "eski", [](FrmWQInputBox *f) { typeLine(f, 0, QStringLiteral("Çankaya")); }, "Çankaya"},
        {1, "",
         [](FrmWQInputBox *f) {
             auto *le = qobject_cast<QLineEdit *>(openLine(f, 0));
             ASSERT_NE(le, nullptr);
             EXPECT_EQ(le->text(), QStringLiteral("0"));  // an empty default shows 0
             // Selected first so that the typed digits replace the shown 0. The number is typed
             // with a decimal comma and comes back with a point: 1250,75 gives 1250.75.
             le->selectAll();
             typeChars(le, QStringLiteral("1250,75"));
         },
         "1250.75"},
        {2, "01.02.2024",
         [](FrmWQInputBox *f) {
             auto *de = qobject_cast<QLineEdit *>(openLine(f, 0));
             ASSERT_NE(de, nullptr);
             EXPECT_EQ(de->text(), QStringLiteral("01.02.2024"));
             // The default date is selected so that the new one replaces it. It is returned in the
             // same day.month.year form.
             de->selectAll();
             QTest::keyClicks(de, QStringLiteral("15.03.2024"));
         },
         "15.03.2024"},
        {4, "", [](FrmWQInputBox *f) { typeLine(f, 0, QStringLiteral("Ocak_Raporu")); }, "Ocak_Raporu"},
    };
    for (const GinCase &c : cases) {
        DialogScript script;
        // Capturing the case by reference holds because gInputBox is modal: the step runs before
        // this pass of the loop ends.
        script.then([&c](QDialog *d) {
            FrmWQInputBox *f = box(d);
            c.enter(f);
            // The editor may still be open after the typing, and Enter commits its text. With no
            // editor there is nothing to commit.
            if (QWidget *ed = f->GridEX1->cardView()->editor())
                QTest::keyClick(ed, Qt::Key_Return);
            QApplication::processEvents();
            // That Enter may already have ended the box, so OK is clicked only while the box is
            // still shown.
            if (f->isVisible())
                QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        });
        bool cancelled = false;
        const QString got = MdlWQForm::gInputBox(QStringLiteral("Değer"), QStringLiteral("Giriş"), c.defaultText, c.kind,
                                                 QString(), cancelled);
        EXPECT_FALSE(cancelled) << c.kind;
        EXPECT_EQ(got, c.expected) << c.kind;
    }
    DialogScript cancel;
    cancel.then([](QDialog *d) { QTest::mouseClick(box(d)->cmdCancel, Qt::LeftButton); });
    bool cancelled = false;
    // A cancelled box returns the default text, the same as accepting it unchanged would. Only the
    // flag tells the two apart, so a caller has to look at it.
    EXPECT_EQ(MdlWQForm::gInputBox(QStringLiteral("Değer"), QString(), QStringLiteral("varsayılan"), 0, QString(),
                                   cancelled),
              QStringLiteral("varsayılan"));
    EXPECT_TRUE(cancelled);
}

// A calling window that takes part through its callbacks.
class ParentWindow : public QWidget
{
    Q_OBJECT
public:
    // The callbacks in the order they arrive. Each one adds its entry before it decides anything,
    // so refused actions are listed too.
    QStringList calls;
    // Starts true, so the first OK is refused and the second goes through.
    bool vetoOk = true;
    // Q_INVOKABLE puts the callback in the meta-object, where it can be found by name. That needs
    // Q_OBJECT and the moc include at the end of the file. The logged 1 says that a grid was
    // passed.
    Q_INVOKABLE void InputX_FormInit(clsGridEX *g) { calls << QStringLiteral("FormInit:%1").arg(g != nullptr); }
    Q_INVOKABLE void inputX_CmdOK_Click(bool *cancel, clsGridEX *)
    {
        calls << QStringLiteral("CmdOK");
        *cancel = vetoOk;
        // Cleared after use; otherwise OK would be refused each time and the box could not be
        // accepted.
        vetoOk = false;
    }
    Q_INVOKABLE void InputX_cmdExtra_Click() { calls << QStringLiteral("Extra"); }
    Q_INVOKABLE void inputX_Change(const QString &key, clsGridEX *) { calls << QStringLiteral("Change:") + key; }
    // Returning true refuses the new value, and the field keeps oldValue.
    Q_INVOKABLE bool InputX_BeforeColUpdate(int, const QString &key, const QString &oldValue, clsGridEX *)
    {
        calls << QStringLiteral("Before:%1:%2").arg(key, oldValue);
        // Refuses once. When the flag is set, the right side clears it and yields true; when it is
        // clear, the expression stops at the left side and yields false.
        return refuseNext && !(refuseNext = false);
    }
    bool refuseNext = false;
};

TEST(InputBox, ParentFormTakesPartAndMayVetoOk)
{
    // Declared before the box is set up, so it outlives the show during which its callbacks run.
    ParentWindow parent;
    InputXInit(false);
    InputXParentForm(&parent);
    InputXExtraButtonVisible(true);
    InputXExtraButtonCaption(QStringLiteral("Ara..."));
    InputXElement(QStringLiteral("Vergi No"), QStringLiteral("vkn"), QStringLiteral("1234567890"));
    DialogScript script;
    script.then([](QDialog *d) {
        FrmWQInputBox *f = box(d);
        EXPECT_TRUE(f->cmdExtra->isVisible());
        EXPECT_EQ(f->cmdExtra->text(), QStringLiteral("Ara..."));
        // The extra button reports to the parent and leaves the box open, so the step can go on
        // typing.
        QTest::mouseClick(f->cmdExtra, Qt::LeftButton);
        QLineEdit *le = typeLine(f, 0, QStringLiteral("111"));
        // The lambda captures nothing, so it reaches the parent through the box. The flag is set
        // just before the Enter it should refuse.
        qobject_cast<ParentWindow *>(f->parentForm())->refuseNext = true;
        QTest::keyClick(le, Qt::Key_Return);  // refused by the parent: the old value stays
        // A refused edit may leave the editor open with 111 in it. Escape drops that text so the
        // next entry starts from the stored value.
        if (f->GridEX1->cardView()->isEditing())
            QTest::keyClick(f->GridEX1->cardView()->editor(), Qt::Key_Escape);
        le = typeLine(f, 0, QStringLiteral("9876543210"));
        QTest::keyClick(le, Qt::Key_Return);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);  // vetoed by the parent
        EXPECT_TRUE(f->isVisible());
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    });
    QVariantList values;
    ASSERT_TRUE(InputXResults(values));
    EXPECT_EQ(values.value(0).toString(), QStringLiteral("9876543210"));
    // Both Before entries carry 1234567890, because the refused 111 was never stored. Change comes
    // once, for the accepted value, and CmdOK twice, for the refused click and the accepted one.
    EXPECT_EQ(parent.calls, (QStringList{"FormInit:1", "Extra", "Before:vkn:1234567890", "Before:vkn:1234567890",
                                         "Change:vkn", "CmdOK", "CmdOK"}));
}

TEST(InputBox, KeptOpenTheBoxTakesTheNextEntry)
{
    InputXInit(false);
    InputXElement(QStringLiteral("Hesap"), QStringLiteral("hesap"), QStringLiteral("100"), 0, 1, QString(), 0, true);
    DialogScript script;
    script.then([](QDialog *d) {
        FrmWQInputBox *f = box(d);
        QTest::keyClick(typeLine(f, 0, QStringLiteral("120")), Qt::Key_Return);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    });
    QVariantList values;
    // The argument true keeps the form loaded after OK, which the second show below builds on.
    ASSERT_TRUE(InputXResultsEX(true, values));
    EXPECT_EQ(values.value(0).toString(), QStringLiteral("120"));
    ASSERT_NE(form(), nullptr);
    // The second step is queued only now, for the second show. It types nothing and accepts what
    // the box offers.
    script.then([](QDialog *d) {
        auto *le = qobject_cast<QLineEdit *>(openLine(box(d), 0));
        ASSERT_NE(le, nullptr);
        EXPECT_EQ(le->text(), QStringLiteral("120"));  // the last entry is the new default
        QTest::keyClick(le, Qt::Key_Return);
        QTest::mouseClick(box(d)->cmdOK, Qt::LeftButton);
    });
    // With false the box is unloaded after this show, so form() is null again.
    ASSERT_TRUE(InputXResultsEX(false, values));
    EXPECT_EQ(form(), nullptr);
}

TEST(InputBox, Screenshot)
{
    // The theme a module run loads, so the chrome draws its frame.
    MdlCtlForm::puPictureFormAta(chrometest::drawnSkin());
    // Skin, measures and colours are set through static calls and not on the box, so they have to
    // be in place before it is shown and cleared again at the end.
    MdlCtlForm::puMeasuresAta(SkinSlices::builtInMeasures());
    MdlCtlForm::puColorsAta(chrometest::colorText());
    InputXInit(false);
    InputXCaption(QStringLiteral("Yeni Parola"));
    InputXPosition(-1, -1, 320, -1);
    // One field of each sort for the picture: text, formatted number, date, value list and
    // password.
    InputXElement(QStringLiteral("Firma Adı"), QStringLiteral("ad"), QStringLiteral("Ayşe & Oğlu Ltd. Şti."), 0, 1,
                  QString(), 0, true);
    InputXElement(QStringLiteral("Tutar"), QStringLiteral("tutar"), 1250.5, 0, -1, QStringLiteral("#,##0.00"), 0,
                  false, true, QVariant(), KindNumber);
    InputXElement(QStringLiteral("Tarih"), QStringLiteral("tarih"), QDate(2024, 3, 15), 0, 4);
    InputXElement(QStringLiteral("Ay"), QStringLiteral("ay"),
                  QVariantList{QVariantList{"01", "02"}, QVariantList{"Ocak", "Şubat"}}, 0, 3, QString(), 0, false,
                  true, QStringLiteral("02"));
    InputXElement(QStringLiteral("Parola"), QStringLiteral("parola"), QStringLiteral("gizli"), 0, 1, QString(), 0,
                  true, true, QVariant(), KindPassword);
    DialogScript script;
    script.then([](QDialog *d) {
        d->activateWindow();
        QApplication::setActiveWindow(d);
        // Waits up to three seconds for the chrome's mask to go, as a grab taken earlier could
        // catch it over the fields.
        EXPECT_TRUE(QTest::qWaitFor([d] { return !box(d)->CtlForm1->maskVisible(); }, 3000));
        QApplication::processEvents();
        const QString dir = QStringLiteral(QUXOR_BUILD_DIR "/screenshots");
        // QPixmap::save() does not create directories, so the folder has to exist first.
        QDir().mkpath(dir);
        EXPECT_TRUE(d->grab().save(dir + QStringLiteral("/input_box.png")));
    });
    QVariantList values;
    (void)InputXResults(values);  // the screenshot is the point, not the answer
    // Puts the static theme back to empty, so tests that run later in this process do not inherit
    // it.
    MdlCtlForm::puPictureFormAta(nullptr);
    MdlCtlForm::puMeasuresAta(QString());
    MdlCtlForm::puColorsAta(QString());
}

}  // namespace

#include "InputBoxTest.moc"
