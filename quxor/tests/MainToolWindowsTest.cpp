// The main program's tool windows driven with real events: the accountants'
// list and card, the visual parameters card and the about box.
#include "qxrforms/FrmQxrSmBilgi.h"
#include "quxor/FrmWQ_Hakkinda.h"
#include "quxor/FrmWQ_Theme.h"
#include "qxrforms/core/AccountantStore.h"
#include "quxor/core/AboutCredits.h"
#include "quxor/core/VisualSettings.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/FormatsSettings.h"
#include "common/helpers/DialogSeams.h"
#include "common/helpers/MdlReg.h"
#include "common/services/MdlQuxorGenel_Formatters.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "testing/TempDirTest.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

// Keeps a picture of the window for people to look at. The result of saving is not checked, so a
// picture that cannot be written fails no test.
void shot(QWidget *w, const QString &name)
{
    const QString dir = QStringLiteral(QUXOR_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name);
}

// Opens the card line of the column and hands its editor to `edit`.
QWidget *openCardLine(GridControl *g, const QString &key)
{
    // Gives null both for an unknown column and for a line that opens no editor; the tests use the
    // second case to show that a line is read-only.
    GridColumn *c = g->columns().item(key);
    if (!c)
        return nullptr;
    // viewIndexOf counts from 0 and setCol from 1, so the first shown line, index 0, is column 1.
    g->setCol(g->viewIndexOf(c) + 1);
    QTest::keyClick(g->cardView(), Qt::Key_F2);
    return g->cardView()->editor();
}

// Character by character as the keyboard sends them (Turkish letters included).
void typeChars(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        // The key code is 0 and only the text counts, so letters such as İ or ş need no key code
        // and no matching keyboard layout.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Replaces the line's whole text and commits it with Return; an empty text clears the line. True
// means that the keys were sent, not that the card accepted the value: a refused entry also
// returns true. False means that the line has no text editor to type in.
bool typeCardLine(GridControl *g, const QString &key, const QString &text)
{
    auto *le = qobject_cast<QLineEdit *>(openCardLine(g, key));
    if (!le)
        return false;
    le->selectAll();
    QTest::keyClick(le, Qt::Key_Backspace);
    typeChars(le, text);
    QTest::keyClick(le, Qt::Key_Return);
    // Lets work queued by the commit finish before the caller looks at the value.
    QApplication::processEvents();
    return true;
}

// Gives each test its own settings folder and a fresh SQLite data root. Settings caches,
// connections and folders are held process-wide, so they are set again before each test and the
// caches and connections are dropped after it.
class ToolWindows : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        MdlReg::setStoreFolder(path(QStringLiteral("settings")));
        qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
        // Dropped after the folders are redirected, so that the next read comes from this test's
        // settings.
        MdlQuxorGenel::gAyarCacheReset();
        // Connections and context left by an earlier test still belong to its data root, so they
        // go before the new root is set.
        mdlQuxorDB::shutdown();
        mdlQuxorDB::resetContext();
        mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
        root_ = path(QStringLiteral("root")) + QLatin1Char('/');
        QDir().mkpath(root_);
        qx::DbConnection::setDataRoot(root_);
        mdlQuxorDB::puDataRootSet(root_);
        mdlQuxorDB::setTempRoot(path(QStringLiteral("tmp")));
        QString err;
        // A failed build in SetUp keeps the test body from running on a half-made data root.
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root_, {}, &err)) << err.toStdString();
    }
    void TearDown() override
    {
        mdlQuxorDB::shutdown();
        mdlQuxorDB::resetContext();
        // Settings read during this test would otherwise be served from memory to the next one.
        MdlQuxorGenel::gAyarCacheReset();
    }
    QString root_;
};

// ------------------------------------------------------------ accountants

TEST_F(ToolWindows, AccountantCardAddsAndTheListOffersWhatTheCountAllows)
{
    MdlWQForm::ScriptedMsgBox boxes;
    FrmQxrSmBilgi list;
    list.setMainProgramBuild(true);
    // Type 0 is the list and type 1 the card. Both are the same class, and the list opens a second
    // instance for the card, which the code below checks through smmType().
    list.setSmmType(0);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_FALSE(list.menuAction(QStringLiteral("lst_update"))->isEnabled());
    EXPECT_FALSE(list.menuAction(QStringLiteral("lst_delete"))->isEnabled());
    EXPECT_FALSE(list.menuAction(QStringLiteral("crd_save"))->isVisible());
    EXPECT_EQ(list.windowTitle(), QStringLiteral("S.M./S.M.M.M. Bilgileri"));

    // menuClick() below blocks while the card is open, so the typing is queued first and runs
    // inside the card's own event loop. An assertion that fails in there leaves only the lambda;
    // the flag, set on its last line, tells the test whether the whole script ran.
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto *card = qobject_cast<FrmQxrSmBilgi *>(QApplication::activeModalWidget());
        ASSERT_TRUE(card);
        ASSERT_EQ(card->smmType(), 1);
        GridControl *g = card->gridCard();
        EXPECT_TRUE(typeCardLine(g, QStringLiteral("SM Kullanıcı Kodu"), QStringLiteral("OKAYA1")));
        EXPECT_TRUE(typeCardLine(g, QStringLiteral("SM Adı"), QStringLiteral("Ayşe")));
        EXPECT_TRUE(typeCardLine(g, QStringLiteral("SM Soyadı"), QStringLiteral("Kaya")));
        EXPECT_TRUE(typeCardLine(g, QStringLiteral("SM Şifre"), QStringLiteral("123456")));
        // The typed password never stays in the card: only its cipher is kept.
        EXPECT_EQ(card->cardWrapper()->ubValues(QStringLiteral("SM Şifre"), 1).toString(), FrmQxrSmBilgi::keptMark());
        EXPECT_EQ(MdlQuxorGenel::gs_xxx_sifreCoz(card->storedPassword(QStringLiteral("SM Şifre"))), QStringLiteral("123456"));
        shot(card, QStringLiteral("accountant-card.png"));
        QTest::mouseClick(card->cmdCardOk(), Qt::LeftButton);
        driven = true;
    });
    list.menuClick(QStringLiteral("lst_new"));
    ASSERT_TRUE(driven);
    EXPECT_EQ(list.listWrapper()->ubItemCount(), 1);
    // Rows are counted from 1 in ubValues, so this is the first record.
    EXPECT_EQ(list.listWrapper()->ubValues(QStringLiteral("SM Kullanıcı Kodu"), 1).toString(), QStringLiteral("OKAYA1"));
    EXPECT_TRUE(list.menuAction(QStringLiteral("lst_update"))->isEnabled());
    shot(&list, QStringLiteral("accountant-list.png"));

    // The record's card: the code cannot be edited, the password shows no text of its own.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto *card = qobject_cast<FrmQxrSmBilgi *>(QApplication::activeModalWidget());
        ASSERT_TRUE(card);
        GridControl *g = card->gridCard();
        // A null editor is the expected result here: the code identifies the record and is fixed
        // once it exists.
        EXPECT_EQ(openCardLine(g, QStringLiteral("SM Kullanıcı Kodu")), nullptr);
        auto *pw = qobject_cast<QLineEdit *>(openCardLine(g, QStringLiteral("SM Şifre")));
        ASSERT_TRUE(pw);
        EXPECT_EQ(pw->text(), FrmQxrSmBilgi::keptMark());
        EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
        // The editor holds the mark, not the password. Leaving the mark alone means no change, so
        // clearing it is a real edit that removes the stored password.
        pw->selectAll();
        QTest::keyClick(pw, Qt::Key_Backspace);  // cleared: stored empty
        QTest::keyClick(pw, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(typeCardLine(g, QStringLiteral("mail port"), QString()));
        // Ctrl+K saves and closes the card, which lets the blocked menuClick() return.
        QTest::keyClick(card, Qt::Key_K, Qt::ControlModifier);
        opened = true;
    });
    list.menuClick(QStringLiteral("lst_update"));
    ASSERT_TRUE(opened);
    qx::DbRows rows;
    ASSERT_TRUE(AccountantStore::listRows(mdlQuxorDB::puCn_ado(3), &rows, QStringLiteral("OKAYA1")));
    ASSERT_EQ(rows.rows.size(), 1u);
    // Read from the database and not from the card: the cleared password is stored as null, while
    // the cleared port is stored as the number 0.
    EXPECT_TRUE(rows.rows[0].at(rows.column(QStringLiteral("SM Şifre"))).isNull());
    EXPECT_EQ(rows.rows[0].at(rows.column(QStringLiteral("mail port"))).toInt(), 0);

    // A second card with a bad code or the same code is refused and stays open.
    bool refused = false;
    QTimer::singleShot(0, [&] {
        auto *card = qobject_cast<FrmQxrSmBilgi *>(QApplication::activeModalWidget());
        ASSERT_TRUE(card);
        // A code that is no plain word names no file: refused where it is typed.
        EXPECT_TRUE(typeCardLine(card->gridCard(), QStringLiteral("SM Kullanıcı Kodu"), QStringLiteral("../../x")));
        // Called directly instead of through the button, so that the result can be checked while
        // the card stays open for a second attempt.
        EXPECT_FALSE(card->cardSave());
        EXPECT_TRUE(card->isVisible());
        // Noted at once, because the next refusal puts another box at the end of the list. The
        // count is tested first, since last() needs a list that is not empty.
        const bool bad = boxes.count() > 0 && boxes.calls().last().content == AccountantStore::kBadCodeText;
        EXPECT_TRUE(typeCardLine(card->gridCard(), QStringLiteral("SM Kullanıcı Kodu"), QStringLiteral("OKAYA1")));
        EXPECT_FALSE(card->cardSave());
        EXPECT_TRUE(card->isVisible());
        refused = bad && boxes.calls().last().content == AccountantStore::kDuplicateText;
        // Both saves were refused, so nothing has closed the card; without this the menuClick()
        // that opened it would not return.
        card->reject();
    });
    list.menuClick(QStringLiteral("lst_new"));
    EXPECT_TRUE(refused);
    // The store still has one record with this code, so the refused card wrote nothing.
    EXPECT_EQ(AccountantStore::countCode(mdlQuxorDB::puCn_ado(3), QStringLiteral("OKAYA1")), 1);

    // Deleting asks first; No keeps the row, Yes removes it.
    boxes.answer(7);
    list.menuClick(QStringLiteral("lst_delete"));
    EXPECT_EQ(list.listWrapper()->ubItemCount(), 1);
    boxes.answer(6);
    list.menuClick(QStringLiteral("lst_delete"));
    EXPECT_EQ(list.listWrapper()->ubItemCount(), 0);
    EXPECT_EQ(boxes.calls().last().content, QStringLiteral("Seçili kayıt silinecek eminmisiniz?"));
    EXPECT_EQ(AccountantStore::countCode(mdlQuxorDB::puCn_ado(3), QStringLiteral("OKAYA1")), 0);
    // With the last row gone there is nothing to delete, and the menu follows the list without
    // being reopened.
    EXPECT_FALSE(list.menuAction(QStringLiteral("lst_delete"))->isEnabled());
}

// The field key's file open to others: a typed password cannot be kept, the
// card says why, still shows the stored one as kept, and saves nothing.
TEST_F(ToolWindows, AccountantCardTellsWhyATypedPasswordCannotBeKeptAndSavesNothing)
{
    auto cn = mdlQuxorDB::puCn_ado(3);
    QString old;
    // Enciphered while the key's file is still in order. This also puts that file on disk, which
    // the change of permissions below needs.
    ASSERT_TRUE(AccountantStore::encipherTyped(QStringLiteral("ESKİ12"), &old));
    ASSERT_EQ(AccountantStore::save(cn, QString(), {{QStringLiteral("SM Kullanıcı Kodu"), QStringLiteral("K1")},
                                                    {QStringLiteral("SM Şifre"), old}}),
              AccountantStore::Saved);
    const QString key = path(QStringLiteral("settings/keys/FieldPassPhrase.key"));
    // Read permission for the group is enough to make the key unusable for new passwords.
    ASSERT_TRUE(QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    MdlWQForm::ScriptedMsgBox boxes;
    FrmQxrSmBilgi card;
    card.setSmmType(1);
    card.setSmmKod(QStringLiteral("K1"));
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    EXPECT_TRUE(typeCardLine(card.gridCard(), QStringLiteral("SM Şifre"), QStringLiteral("YENİ99")));
    ASSERT_GE(boxes.count(), 1);
    // The text made with an empty reason is the fixed beginning of the message; the reason that
    // follows must name the key's file.
    EXPECT_TRUE(boxes.calls().last().content.startsWith(AccountantStore::cipherFailureText(QString())));
    EXPECT_TRUE(boxes.calls().last().content.contains(key)) << boxes.calls().last().content.toStdString();
    EXPECT_EQ(card.cardWrapper()->ubValues(QStringLiteral("SM Şifre"), 1).toString(), FrmQxrSmBilgi::keptMark());
    EXPECT_EQ(card.storedPassword(QStringLiteral("SM Şifre")), old);
    // Boxes are compared with the count so far, so that exactly one new message is expected from
    // the refused save.
    const int told = boxes.count();
    EXPECT_FALSE(card.cardSave());
    EXPECT_FALSE(card.smmOK());
    EXPECT_EQ(boxes.count(), told + 1);
    // Put back before the stored password is deciphered at the end, which needs a key that is
    // accepted again.
    QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qx::DbRows rows;
    ASSERT_TRUE(AccountantStore::listRows(cn, &rows, QStringLiteral("K1")));
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0].at(rows.column(QStringLiteral("SM Şifre"))).toString(), old);
    // The old cipher still opens, so the failed attempt replaced neither the record nor the key.
    EXPECT_EQ(MdlQuxorGenel::gs_xxx_sifreCoz(old), QStringLiteral("ESKİ12"));
}

TEST_F(ToolWindows, TenAccountantsDisableNew)
{
    auto cn = mdlQuxorDB::puCn_ado(3);
    // Codes K0 to K9 make ten records, the number at which the list stops offering a new one.
    // Changing an existing one stays possible.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(AccountantStore::save(cn, QString(), {{QStringLiteral("SM Kullanıcı Kodu"), QStringLiteral("K%1").arg(i)}}),
                  AccountantStore::Saved);
    FrmQxrSmBilgi list;
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(list.listWrapper()->ubItemCount(), 10);
    EXPECT_FALSE(list.menuAction(QStringLiteral("lst_new"))->isEnabled());
    EXPECT_TRUE(list.menuAction(QStringLiteral("lst_update"))->isEnabled());
}

// ------------------------------------------------------- visual parameters

TEST_F(ToolWindows, VisualParametersRefuseAWrongZeroCountAndSaveFromTheSavePane)
{
    MdlWQForm::ScriptedMsgBox boxes;
    // The folder is a static setting of the class, so it is set before the window is made.
    FrmWQ_Theme::setProgramFolder(path(QStringLiteral("prog")));
    FrmWQ_Theme w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_FALSE(w.savePane()->isEnabled());
    GridControl *g = w.grid();
    const QString before = w.value(QStringLiteral("Frmt_VK")).toString();

    // Letters never reach the field; nine zeros are refused with the notice for ten.
    auto *le = qobject_cast<QLineEdit *>(openCardLine(g, QStringLiteral("Frmt_VK")));
    ASSERT_TRUE(le);
    le->selectAll();
    QTest::keyClick(le, Qt::Key_Backspace);
    // The letter is dropped and the signs stay, which leaves 000-(000) 000: three groups of three,
    // nine zeros, one fewer than needed.
    typeChars(le, QStringLiteral("00a0-(000) 000"));
    EXPECT_EQ(le->text(), QStringLiteral("000-(000) 000"));
    QTest::keyClick(le, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.calls().last().content, QStringLiteral("10 Adet '0' olmalıdır!.."));
    // The refused text does not replace the value; the window still holds the one from before the
    // typing.
    EXPECT_EQ(w.value(QStringLiteral("Frmt_VK")).toString(), before);

    // Three, three and four zeros make the ten that are needed; the brackets and spaces are free.
    ASSERT_TRUE(typeCardLine(g, QStringLiteral("Frmt_VK"), QStringLiteral("(000) 000 0000")));
    EXPECT_EQ(w.value(QStringLiteral("Frmt_VK")).toString(), QStringLiteral("(000) 000 0000"));
    EXPECT_TRUE(w.dirty());
    EXPECT_TRUE(w.savePane()->isEnabled());

    // A choice through its drop-down: the tab position of the sample follows.
    auto *cb = qobject_cast<QComboBox *>(openCardLine(g, QStringLiteral("TControl_Position")));
    ASSERT_TRUE(cb);
    cb->setCurrentIndex(cb->findText(QStringLiteral("Alt")));
    QTest::keyClick(cb, Qt::Key_Return);
    QApplication::processEvents();
    // The stored number is the program's own and not Qt's: 2 stands for the bottom, while
    // QTabWidget::South has the value 1. The two must be mapped, not cast.
    EXPECT_EQ(w.value(QStringLiteral("TControl_Position")).toInt(), 2);
    EXPECT_EQ(w.sampleTabs()->tabPosition(), QTabWidget::South);

    // Short keys off: their caption and alignment cannot be edited.
    if (w.value(QStringLiteral("TPanel_ShortKeys")).toBool()) {
        g->setCol(g->viewIndexOf(g->columns().item(QStringLiteral("TPanel_ShortKeys"))) + 1);
        QTest::keyClick(g->cardView(), Qt::Key_Space);
        QApplication::processEvents();
    }
    EXPECT_FALSE(w.value(QStringLiteral("TPanel_ShortKeys")).toBool());
    EXPECT_EQ(openCardLine(g, QStringLiteral("TPanel_ShortKeyAlign")), nullptr);
    shot(&w, QStringLiteral("visual-parameters.png"));

    QTest::mouseClick(w.savePane(), Qt::LeftButton);
    EXPECT_FALSE(w.dirty());
    EXPECT_FALSE(w.savePane()->isEnabled());
    // Without this the next two reads could be answered from memory and would not show that the
    // values reached the settings store.
    MdlQuxorGenel::gAyarCacheReset();
    EXPECT_EQ(MdlQuxorGenel::gAyarOku_TControlPosition(), 2);
    EXPECT_FALSE(MdlQuxorGenel::gAyarOku_TPanelShortKeys());
    // The refused zero count has already shown a box, so closing is measured against the count at
    // this point and not against zero.
    const int asked = boxes.count();
    w.close();  // clean: nothing asked
    EXPECT_EQ(boxes.count(), asked);
}

TEST_F(ToolWindows, ClosingWithChangesAsksAndCancelKeepsTheWindow)
{
    MdlWQForm::ScriptedMsgBox boxes;
    FrmWQ_Theme::setProgramFolder(path(QStringLiteral("prog")));
    FrmWQ_Theme w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(typeCardLine(w.grid(), QStringLiteral("Frmt_TCK"), QStringLiteral("000-0000-0000")));
    // The answers are message box results: 2 is Cancel, which stops the closing, and 7 is No,
    // which closes without saving.
    boxes.answer(2);
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(boxes.calls().last().content, QStringLiteral("Değişiklikleri Kayıt Edelim mi?"));
    boxes.answer(7);
    w.close();
    EXPECT_FALSE(w.isVisible());
    // The number formats are cached process-wide and would otherwise last beyond this test.
    MdlQuxorGenel::resetNoFormatCache();
}

// ------------------------------------------------------------- about box

TEST_F(ToolWindows, AboutBoxShowsTheVersionAndKeepsItsSwitch)
{
    qx::ScriptedDialogs dialogs;
    {
        // The first box is destroyed at the end of this block, so the second can know the state of
        // the switch only from what was stored.
        FrmWQ_Hakkinda box;
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_TRUE(box.versionLabel()->text().startsWith(QStringLiteral("sürüm : ")));
        EXPECT_FALSE(box.check()->isChecked());
        EXPECT_EQ(box.frame(), 1);
        shot(&box, QStringLiteral("about-box.png"));
        // The signal is sent directly, with a link text that is no address. What opens is the
        // box's own web address, so the text of the link does not decide the target.
        emit box.webLabel()->linkActivated(QStringLiteral("site"));
        EXPECT_EQ(dialogs.opened, QStringList{FrmWQ_Hakkinda::webAddress()});
        EXPECT_TRUE(box.isVisible());  // the link leaves it open
        QTest::mouseClick(box.check(), Qt::LeftButton);
        EXPECT_TRUE(box.check()->isChecked());
        // The first box is closed by a click on the credits and the second with Escape. Both ways
        // must leave the last state of the switch in the store: ticked after the first, cleared
        // after the second.
        QTest::mouseClick(box.creditsArea(), Qt::LeftButton);
        EXPECT_FALSE(box.isVisible());
    }
    EXPECT_TRUE(AboutBox::dontShowAtStart());
    FrmWQ_Hakkinda again;
    again.show();
    EXPECT_TRUE(again.check()->isChecked());
    again.check()->setChecked(false);
    QTest::keyClick(again.check(), Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    EXPECT_FALSE(AboutBox::dontShowAtStart());
}

}  // namespace
