// The model firms window as the user meets it: the list from the model
// folders, a new model firm typed into its card, the delete key into the
// trash, the definitions opened on the model's own database, and the write
// right checked in each changing operation.
#include "MuhFixture.h"

#include "muh/FrmMuhBynTanim.h"
#include "muh/FrmMuhHesap.h"
#include "muh/FrmMuhOrnekHesap.h"
#include "muh/FrmMuhSihHazir.h"
#include "muh/FrmMuhToolGrid.h"
#include "muh/LedgerSeams.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "qxrforms/FrmQxrYeniMukellef.h"
#include "qxrforms/core/ModelFirms.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include <gtest/gtest.h>

namespace {

// Each test starts with two models under ModelFirms::root(): the one ensureShipped() lays down in
// "tekduzen", and one made from it with the folder "Ticaret" and the list name "Ticari Firmalar".
// Folder and list name differ on purpose of the checks: disk is looked up by the folder, the
// window's list by the name. In the list the made one stands at row 2, and tests that call
// setRow(2) count on that.
class ModelFirmsWindow : public MuhFixture
{
protected:
    void SetUp() override
    {
        MuhFixture::SetUp();
        // The desktop trash is found through XDG_DATA_HOME, so it is turned into the test's own
        // folder before anything is deleted. The delete test then finds its folder under
        // "xdg/Trash/files".
        qputenv("XDG_DATA_HOME", path(QStringLiteral("xdg")).toUtf8());
        QString err;
        ASSERT_TRUE(ModelFirms::ensureShipped(&err)) << err.toStdString();
        ASSERT_TRUE(ModelFirms::createFrom(QStringLiteral("Ticaret"), QStringLiteral("Ticari Firmalar"),
                                           ModelFirms::root() + QStringLiteral("tekduzen"), &err))
            << err.toStdString();
        // The write right is given here so that creating and deleting go through by default. The
        // test of the missing right sets both values to 0 before it builds its window.
        MuhRun::setRights(31, 1);
        messages = std::make_unique<qx::ScriptedMessages>();
    }
    void TearDown() override
    {
        messages.reset();
        MuhFixture::TearDown();
    }
    // Keys go to the widget that holds the focus and shortcuts work only in an active window, so a
    // test calls this before it types. A window that never becomes active is reported here and not
    // as a puzzling failure later.
    static void activate(QWidget *w)
    {
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << "the window never became active";
    }
    static void key(QWidget &w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // The key goes to the child that has the window's focus, as it would for a user, or to the
        // window itself when no child has it. If the key opens a modal dialog, this call comes
        // back only after that dialog has closed, so handlers for it must be queued beforehand.
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, k, m);
        QApplication::processEvents();
    }
    static QStringList names(FrmMuhOrnekHesap &w)
    {
        // Reading the names moves the list's current row, and the last row is left current. A test
        // that needs a certain row must call setRow() after this, not before. Rows count from 1,
        // and an empty list gives an empty result.
        QStringList out;
        for (int p = 1; p <= w.list()->itemCount(); ++p) {
            w.list()->setRow(p);
            out << w.currentName();
        }
        return out;
    }
    static void type(FrmMuhToolGrid &w, int line, const QString &text) { typeCardLine(w.grid()->cardView(), line, text); }
    void clickTask(FrmMuhOrnekHesap &w, const QString &key)
    {
        // An unknown key or an item without a widget ends only this helper, because ASSERT returns
        // from the function it stands in; the calling test goes on and then fails on its own
        // expectations.
        CtlTPanelItem *it = w.panel()->findItem(key);
        ASSERT_TRUE(it && it->widget()) << key.toStdString();
        QTest::mouseClick(it->widget(), Qt::LeftButton, {}, it->widget()->rect().center());
    }
    std::unique_ptr<qx::ScriptedMessages> messages;
};

TEST_F(ModelFirmsWindow, ANewModelFirmIsTypedInItsCardAndATakenNameIsRefused)
{
    FrmMuhOrnekHesap w;
    activate(&w);
    EXPECT_EQ(names(w), (QStringList{QStringLiteral("Tekdüzen Hesap Planı"), QStringLiteral("Ticari Firmalar")}));
    saveScreenshot(&w, QStringLiteral("model_firmalar.png"));
    DialogScript script;
    // The handler is queued before Ctrl+Y is sent, since key() stays inside the card's modal loop
    // until the card is gone. Everything the user does in the card therefore has to happen in
    // here.
    script.then([&](QDialog *d) {
        auto *card = qobject_cast<FrmMuhToolGrid *>(d);
        ASSERT_NE(card, nullptr);
        activate(card);
        EXPECT_EQ(card->windowTitle(), QStringLiteral("Yeni Model Firma"));
        EXPECT_EQ(card->grid()->objectName(), QStringLiteral("Grid_OrnekYeni"));
        // The first model is chosen already; the folder follows the list name.
        EXPECT_FALSE(card->value(QStringLiteral("Hesap Planı")).toString().isEmpty());
        EXPECT_FALSE(card->Kmt(1)->isEnabled());
        // The name "Ticaret" is not in the list, where that model is called "Ticari Firmalar". The
        // folder line follows the typed name, however, and a folder "Ticaret" exists from SetUp,
        // so OK is enabled but pressing it is refused and the card stays open for a correction.
        type(*card, 0, QStringLiteral("Ticaret"));
        EXPECT_EQ(card->value(QStringLiteral("Kayıt Bölümü")).toString(), QStringLiteral("Ticaret"));
        ASSERT_TRUE(card->Kmt(1)->isEnabled());
        saveScreenshot(card, QStringLiteral("toolgrid_13_yeni_model_firma.png"));
        QTest::mouseClick(card->Kmt(1), Qt::LeftButton);
        EXPECT_EQ(messages->lastText(), QStringLiteral("Aynı İsimde Bir Model Firma Var!"));
        EXPECT_EQ(messages->shown().last().timeoutSeconds, 2);
        EXPECT_TRUE(card->isVisible());
        type(*card, 0, QStringLiteral("Hizmet Grubu"));
        type(*card, 1, QStringLiteral("Hizmet"));
        QTest::mouseClick(card->Kmt(1), Qt::LeftButton);
        EXPECT_FALSE(card->isVisible());
    });
    key(w, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(script.count(), 1);
    // The new model was made last but stands first, so the window has read its list again and put
    // it in name order without being reopened. The check below it looks for the folder "Hizmet",
    // not for the list name "Hizmet Grubu".
    EXPECT_EQ(names(w), (QStringList{QStringLiteral("Hizmet Grubu"), QStringLiteral("Tekdüzen Hesap Planı"),
                                     QStringLiteral("Ticari Firmalar")}));
    EXPECT_TRUE(QFileInfo::exists(ModelFirms::root() + QStringLiteral("Hizmet/listeAdi.HSP")));
}

TEST_F(ModelFirmsWindow, TheDeleteKeyAsksAndMovesTheFolderToTheTrash)
{
    FrmMuhOrnekHesap w;
    activate(&w);
    ASSERT_EQ(w.list()->itemCount(), 2);
    w.list()->setRow(2);
    ASSERT_EQ(w.currentName(), QStringLiteral("Ticari Firmalar"));
    const QString folder = ModelFirms::root() + QStringLiteral("Ticaret");
    // The "no" comes first, so the same row can be tried twice. Nothing sets the row again before
    // the second Delete: it works on "Ticari Firmalar" only because a refused deletion leaves the
    // current row where it was.
    messages->answer(qx::ResNo);
    key(w, Qt::Key_Delete);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Seçili Model Firma Silinecek. Emin misiniz?"));
    EXPECT_EQ(messages->shown().last().defaultButton, 1);
    EXPECT_EQ(w.list()->itemCount(), 2);
    EXPECT_TRUE(QFileInfo::exists(folder));

    messages->answer(qx::ResYes);
    key(w, Qt::Key_Delete);
    EXPECT_EQ(names(w), QStringList{QStringLiteral("Tekdüzen Hesap Planı")});
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Gone from the models' root and present in the trash with its name file inside: the folder
    // was moved whole, not erased.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("xdg")) + QStringLiteral("/Trash/files/Ticaret/listeAdi.HSP")));
}

TEST_F(ModelFirmsWindow, WithoutTheWriteRightNothingIsCreatedOrDeleted)
{
    MuhRun::setRights(0, 0);
    MdlWQForm::ScriptedMsgBox box;
    FrmMuhOrnekHesap w;
    activate(&w);
    w.list()->setRow(2);
    // "Yes" is made ready so that a confirmation, if one were asked, could not be what stops the
    // deletion. The folder must survive because of the right alone.
    messages->answer(qx::ResYes);
    key(w, Qt::Key_Delete);
    EXPECT_TRUE(QFileInfo::exists(ModelFirms::root() + QStringLiteral("Ticaret")));
    DialogScript script;
    script.then([&](QDialog *d) {
        auto *card = qobject_cast<FrmMuhToolGrid *>(d);
        ASSERT_NE(card, nullptr);
        activate(card);
        type(*card, 0, QStringLiteral("Yetkisiz"));
        QTest::mouseClick(card->Kmt(1), Qt::LeftButton);
        EXPECT_TRUE(card->isVisible());
    });
    key(w, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(QFileInfo::exists(ModelFirms::root() + QStringLiteral("Yetkisiz")));
    EXPECT_EQ(w.list()->itemCount(), 2);
    // One refusal comes from the Delete key and one from the card's OK button, so each operation
    // checks the right itself. They arrive in this box and not in the fixture's messages, which is
    // why both are scripted.
    ASSERT_EQ(box.calls().size(), 2);
    for (const auto &c : box.calls())
        EXPECT_TRUE(c.content.startsWith(QStringLiteral("Bu işlem için yetkiniz bulunmuyor."))) << c.content.toStdString();
}

TEST_F(ModelFirmsWindow, TheTasksOpenTheDefinitionsOnTheModelsOwnDatabase)
{
    FrmMuhOrnekHesap w;
    activate(&w);
    w.list()->setRow(2);
    const QString db = ModelFirms::templateOf(ModelFirms::root() + QStringLiteral("Ticaret"));
    DialogScript script;
    // Handlers are used up in the order they were queued, so the chart's comes first and the
    // definitions' second, matching the two clicks below. Paths are compared in canonical form
    // because the same file may be spelled in different ways.
    script.then([&](QDialog *d) {
        auto *chart = qobject_cast<FrmMuhHesap *>(d);
        ASSERT_NE(chart, nullptr);
        ASSERT_TRUE(chart->CNMuk());
        EXPECT_EQ(QFileInfo(chart->CNMuk()->path()).canonicalFilePath(), QFileInfo(db).canonicalFilePath());
        EXPECT_EQ(chart->chrome()->form()->SBarCaption(), QStringLiteral("Ticari Firmalar"));
        EXPECT_TRUE(chart->goToCode(QStringLiteral("100")));
        saveScreenshot(chart, QStringLiteral("model_firma_hesap_plani.png"));
    });
    script.then([&](QDialog *d) {
        auto *defs = qobject_cast<FrmMuhBynTanim *>(d);
        ASSERT_NE(defs, nullptr);
        EXPECT_EQ(defs->BeyanTip(), 3);
        EXPECT_EQ(QFileInfo(defs->CNTnm()->path()).canonicalFilePath(), QFileInfo(db).canonicalFilePath());
    });
    clickTask(w, QStringLiteral("Hesap_Planı"));
    clickTask(w, QStringLiteral("Yıllık_(KV)_Tanımları"));
    EXPECT_EQ(script.count(), 2);
    EXPECT_FALSE(w.panel()->findItem(QStringLiteral("Hesap_Planı"))->selected());
    // The three kinds of templates open the preparation window on the model's database.
    for (const auto &[task, kind] : {std::pair{"Kdv_Sihirbazı", 3}, std::pair{"Mahsup_Sihirbazları", 1},
                                     std::pair{"Kapanış_Sihirbazları", 4}}) {
        // A structured binding cannot be captured by a lambda before C++20, so the kind is copied
        // in by an init capture. Each handler is queued and used within its own pass, and the
        // count grows from the 2 above to 5.
        script.then([&, kind = kind](QDialog *d) {
            auto *t = qobject_cast<FrmMuhSihHazir *>(d);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->formType(), kind);
            EXPECT_EQ(t->firmaSablon(), 2);
            EXPECT_TRUE(t->mukSelect());
            EXPECT_EQ(QFileInfo(t->CNMuk()->path()).canonicalFilePath(), QFileInfo(db).canonicalFilePath());
        });
        clickTask(w, QString::fromUtf8(task));
    }
    EXPECT_EQ(script.count(), 5);
    // The BA/BS codes: the model's own parameters in the two-field box, kept
    // without trailing signs.
    const auto prm = [&](const char *k, int op = MdlQuxorGenel::PrmRead, const QString &v = QString()) {
        return MdlQuxorGenel::PRMValue(op, QStringLiteral("FORM_BA_BS"), QString::fromLatin1(k),
                                       MdlQuxorGenel::PrmGivenDatabase, v, ServiceDb::DbRef(db))
            .toString();
    };
    prm("HKOD_BA", MdlQuxorGenel::PrmWrite, QStringLiteral("153+"));
    MdlWQForm::ScriptedMsgBox box;
    DialogScript babs;
    babs.then([&](QDialog *d) {
        auto *b = qobject_cast<FrmWQInputBox *>(d);
        ASSERT_NE(b, nullptr) << d->objectName().toStdString();
        EXPECT_EQ(b->CtlForm1->caption(), QStringLiteral("Form Ba-Bs Tanımlamaları"));
        typeCardLine(b->GridEX1->cardView(), 1, QStringLiteral("600+"));
        QTest::mouseClick(b->cmdOK, Qt::LeftButton);
    });
    clickTask(w, QStringLiteral("Ba/Bs_Bildirim_Tanımları"));
    EXPECT_EQ(babs.count(), 1);
    // The streamed text is evaluated only when the expectation fails, so first() is not reached
    // while the list of calls is empty.
    EXPECT_TRUE(box.calls().isEmpty()) << box.calls().first().content.toStdString();
    EXPECT_EQ(prm("HKOD_BA"), QStringLiteral("153"));
    EXPECT_EQ(prm("HKOD_BS"), QStringLiteral("600"));
}

// Every task works on the list's model firm: with none left, each says so
// and opens nothing.
TEST_F(ModelFirmsWindow, WithNoModelFirmEveryTaskSaysSoAndOpensNothing)
{
    for (const ModelFirms::Model &m : ModelFirms::list())
        ASSERT_TRUE(ModelFirms::remove(m.path));
    FrmMuhOrnekHesap w;
    activate(&w);
    ASSERT_EQ(w.list()->itemCount(), 0);
    DialogScript script;
    for (const char *task : {"Hesap_Planı", "Kdv1_Beyanname_Tanımları", "Kapanış_Sihirbazları", "Ba/Bs_Bildirim_Tanımları"}) {
        SCOPED_TRACE(task);
        // The count is taken anew for each task, so every click must add exactly one message; a
        // total at the end would not tell a silent task from one that speaks twice. The script has
        // no handlers and only counts dialogs, which must stay at 0.
        const int before = messages->count();
        clickTask(w, QString::fromUtf8(task));
        ASSERT_EQ(messages->count(), before + 1);
        EXPECT_TRUE(messages->lastText().startsWith(QStringLiteral("Listede model firma yok"))) << messages->lastText().toStdString();
        EXPECT_FALSE(w.panel()->findItem(QString::fromUtf8(task))->selected());
    }
    EXPECT_EQ(script.count(), 0);
}

// The new-taxpayer card's button opens the window, and a model made there is
// offered in "Hesap Planı" at once.
TEST_F(ModelFirmsWindow, AModelMadeFromTheNewTaxpayerCardIsOfferedAtOnce)
{
    LedgerSeams::bind();
    FrmQxrYeniMukellef card;
    activate(&card);
    saveScreenshot(&card, QStringLiteral("toolgrid_0_yeni_mukellef.png"));
    ASSERT_EQ(card.modelBox()->count(), 2);
    DialogScript script;
    script.then([&](QDialog *d) {
        auto *firms = qobject_cast<FrmMuhOrnekHesap *>(d);
        ASSERT_NE(firms, nullptr);
        EXPECT_FALSE(firms->mukSelect());
        activate(firms);
        key(*firms, Qt::Key_Y, Qt::ControlModifier);
    });
    // This handler runs while the first one is still inside its key() call: Ctrl+Y opens the
    // new-model card on top of the firms window. Both must be queued before the button is clicked,
    // since control returns here only after both windows have closed.
    script.then([&](QDialog *d) {
        auto *newModel = qobject_cast<FrmMuhToolGrid *>(d);
        ASSERT_NE(newModel, nullptr);
        activate(newModel);
        type(*newModel, 0, QStringLiteral("Sanayi"));
        QTest::mouseClick(newModel->Kmt(1), Qt::LeftButton);
    });
    auto *models = card.findChild<QPushButton *>(QStringLiteral("KmtOnIzle"));
    ASSERT_TRUE(models && models->isVisible());
    QTest::mouseClick(models, Qt::LeftButton);
    EXPECT_EQ(script.count(), 2);
    QStringList offered;
    for (int i = 0; i < card.modelBox()->count(); ++i)
        offered << card.modelBox()->itemText(i);
    EXPECT_TRUE(offered.contains(QStringLiteral("Sanayi"))) << offered.join('|').toStdString();
}

}  // namespace
