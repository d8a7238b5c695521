// The companions of module and framework windows: rights on menus and panel
// entries, positions and layouts kept per section.

#include "common/helpers/MdlReg.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlNewWQKur.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "testing/TempDirTest.h"
#include "ui/forms/ClsWQForm.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/MdlQuxorGenel_FormPos.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/clsQuxorForm.h"
#include "ui/menus/cPopupMenu.h"

#include <QtWidgets/QDialog>

namespace {

// Answers with the same numbers for whichever user is asked about. A test changes them between two
// menu openings to see whether the rights are read again.
class Rights : public MdlNewWQKur::UsersDocumentReader
{
public:
    qint32 modules = 0, sub = 0;
    QString user(int, const QString &, const QString &) override { return QString(); }
    qint32 userModules(const QString &, const QString &) override { return modules; }
    qint32 userSubModules(int, const QString &, const QString &) override { return sub; }
};

// Gives one menu entry of ten fields, for example "SM,MDL_SMDefter,,1,0,0,-1,-1,0,0,". The closing
// comma completes the last field, so entries can be joined simply by adding the strings.
QString menuItem(const char *caption, const char *key, int level)
{
    return QStringLiteral("%1,%2,,%3,0,0,-1,-1,0,0,").arg(QString::fromUtf8(caption), QString::fromUtf8(key)).arg(level);
}

class Companion : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because path() is used right after it.
        TempDirTest::SetUp();
        MdlReg::setStoreFolder(path());
        // A fixed screen size keeps saved and restored window positions independent of the display
        // the tests run on.
        MdlQuxorGenel::setFormPosScreenSizeOverride(QSize(1600, 900));
        rights = std::make_shared<Rights>();
        MdlNewWQKur::setUsersDocumentReader(rights);
        MdlQuxorGenel::APP_UserIdAta(QStringLiteral("U"));
        mdldftrbynconst::setModuleKind(3);
    }
    void TearDown() override
    {
        MdlNewWQKur::setUsersDocumentReader(nullptr);
        // The store is saved while it still points at the test's own folder; with the folder reset
        // first, the test's values would go elsewhere.
        MdlReg::RegXmlSave();
        MdlReg::setStoreFolder(QString());
        MdlQuxorGenel::setFormPosScreenSizeOverride(QSize());
    }
    std::shared_ptr<Rights> rights;
};

TEST_F(Companion, ModuleEntriesFollowTheRightsOnMenuAndPanel)
{
    QDialog w;
    w.setObjectName(QStringLiteral("FrmMuh_Deneme"));
    auto *chrome = new CtlForm(&w);
    chrome->ReadProperties({{QStringLiteral("MenuText"),
                             menuItem("Modüller", "Moduller", 0) + menuItem("İşletme", "MDL_İşletme", 1)
                                 + menuItem("Muhasebe", "MDL_Muhasebe", 1) + menuItem("Personel", "MDL_Personel", 1)
                                 + menuItem("SM", "MDL_SMDefter", 1) + menuItem("Oto", "MDL_Otomasyon", 1)
                                 + menuItem("Hesap Planı", "Hesap_Planı", 0)}});
    auto *panel = new CtlTPanel(&w);
    const QString F = QStringLiteral("©"), R = QStringLiteral("®");
    // Panel items are separated by ® and their fields by ©. Personel and Hesap Planı carry the
    // same keys as their menu entries, so one right can be checked in both places.
    panel->setItemText(QStringLiteral("Modüller") + F + QStringLiteral("Moduller") + F + QStringLiteral("1") + F + F + R
                       + QStringLiteral("Personel") + F + QStringLiteral("MDL_Personel") + F + QStringLiteral("0") + F + F
                       + R + QStringLiteral("Hesap Planı") + F + QStringLiteral("Hesap_Planı") + F + QStringLiteral("0")
                       + F + F);
    ASSERT_TRUE(panel->refresh());
    clsQuxorForm companion;
    // The panel is handed over before init, and the menu is built after it, so the companion knows
    // both when the menu opens.
    companion.Init_TPanel(panel);
    companion.init(chrome);
    chrome->InitMenu();
    ASSERT_TRUE(chrome->menu());
    EXPECT_EQ(panel->pictureType(), 1);

    // modules is a sum of bits, sub a plain yes or no. 4 | 16 allows only MDL_Personel and
    // MDL_Otomasyon, and with sub at 0 Hesap_Planı is disabled as well.
    struct Case {
        qint32 modules, sub;
    } cases[] = {{1 | 2, 1}, {4 | 16, 0}, {0, 0}, {31, 1}};
    const std::pair<const char *, int> bits[] = {{"MDL_İşletme", 1}, {"MDL_Muhasebe", 2}, {"MDL_Personel", 4},
                                                 {"MDL_SMDefter", 8}, {"MDL_Otomasyon", 16}};
    for (const Case &c : cases) {
        rights->modules = c.modules;
        rights->sub = c.sub;
        // Read afresh at every menu opening.
        emit chrome->BeforeMenuShow();
        for (const auto &[key, bit] : bits)
            EXPECT_EQ(chrome->menu()->enabled(QString::fromUtf8(key)), (c.modules & bit) != 0) << key << " " << c.modules;
        // The panel has only one module entry, so only the bit 4 shows there.
        EXPECT_EQ(panel->itemEnabled(QStringLiteral("MDL_Personel")), (c.modules & 4) != 0) << c.modules;
        EXPECT_EQ(chrome->menu()->enabled(QStringLiteral("Hesap_Planı")), c.sub == 1) << "general-ledger sub-menu";
        EXPECT_EQ(panel->itemEnabled(QStringLiteral("Hesap_Planı")), c.sub == 1);
    }
    EXPECT_TRUE(clsQuxorForm::subMenuKeys(1).isEmpty()) << "the main program has none";
    EXPECT_EQ(clsQuxorForm::subMenuKeys(6).size(), 7);
}

TEST_F(Companion, SectionDecidesPositionButNotTheDockingLayout)
{
    const QString layoutSection = QStringLiteral("Muhasebe\\FrmX\\dpane");
    {
        QDialog w;
        w.setObjectName(QStringLiteral("FrmX"));
        auto *chrome = new CtlForm(&w);
        auto *dp = new DockingPane(&w);
        dp->setTag(QStringLiteral("1"));
        clsQuxorForm companion;
        // The docking pane gets a section of its own here, while the window is given none below.
        companion.Init_DPane(dp, layoutSection);
        companion.init(chrome);  // no section
        w.setGeometry(33, 44, 500, 400);
        w.close();
    }
    // "yok" is the default passed to the read, so getting it back means that no position was
    // stored for the window.
    EXPECT_EQ(MdlReg::RegValue(MdlReg::RegRead, QString(), QStringLiteral("FrmX"), QStringLiteral("yok"), 0).toString(),
              QStringLiteral("yok"));
    EXPECT_NE(MdlReg::RegValue(MdlReg::RegRead, layoutSection, QStringLiteral("LayoutFile"), QString(), 0).toString(),
              QString())
        << "the layout is saved without a section";

    {
        QDialog w;
        w.setObjectName(QStringLiteral("FrmY"));
        auto *chrome = new CtlForm(&w);
        ClsWQForm companion;
        companion.init(chrome, QStringLiteral("Araçlar\\Filtre"));
        w.setGeometry(70, 80, 500, 400);
        int cancel = 1;
        // The handler reads cancel at the moment of closing: 1 keeps the window open for the check
        // below, 0 lets the second close save the position.
        QObject::connect(&companion, &ClsWQForm::Unload, [&](int &c) { c = cancel; });
        w.close();  // cancelled: nothing saved
        EXPECT_EQ(MdlReg::RegValue(MdlReg::RegRead, QStringLiteral("Araçlar\\Filtre"), QStringLiteral("FrmY"),
                                   QStringLiteral("yok"), 0)
                      .toString(),
                  QStringLiteral("yok"));
        cancel = 0;
        w.close();
    }
    QDialog w;
    w.setObjectName(QStringLiteral("FrmY"));
    auto *chrome = new CtlForm(&w);
    // A size unlike the saved one, so that the final check can only pass if init restored the
    // stored rectangle.
    w.resize(200, 200);
    ClsWQForm companion;
    companion.init(chrome, QStringLiteral("Araçlar\\Filtre"));
    EXPECT_EQ(w.geometry(), QRect(70, 80, 500, 400));
}

TEST_F(Companion, ToolsByNameAndTheCalculatorValue)
{
    QStringList opened;
    MdlWQForm::registerTool(QStringLiteral("Filtre"), [&](const MdlWQForm::ToolRequest &r) { opened << r.name; });
    MdlWQForm::registerTool(QStringLiteral("Alanlar ve Özellikler"), [&](const MdlWQForm::ToolRequest &r) {
        opened << (r.pageGeneral ? QStringLiteral("genel") : QStringLiteral("genel yok"));
    });
    MdlWQForm::gAracAl(QStringLiteral("Filtre"));
    // No tool is registered under this name. The call opens nothing and raises no error, hence
    // three entries in the list after four calls.
    MdlWQForm::gAracAl(QStringLiteral("Bilinmeyen"));
    MdlWQForm::gAracAl(QStringLiteral("Alanlar ve Özellikler"), nullptr, true, true, true, false);
    // The first of the four flags arrives as pageGeneral: true logs "genel", false "genel yok".
    MdlWQForm::gAracAl(QStringLiteral("Alanlar ve Özellikler"), nullptr, false, true, true, false);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Filtre"), QStringLiteral("genel"), QStringLiteral("genel yok")}));

    // Forgetting drops the value kept in memory, so the next read goes to the store. That store is
    // still empty here, which gives 0.
    MdlWQForm::gHesMak_Forget();
    EXPECT_EQ(MdlWQForm::gHesMak_Deger(), 0.0);
    MdlWQForm::gHesMak_DegerAta(1234.5);
    // The number is stored as text with a decimal point.
    EXPECT_EQ(MdlReg::RegValue(MdlReg::RegRead, QStringLiteral("Araclar\\HesapMakinasi"), QStringLiteral("Deger"), QString(), 0)
                  .toString(),
              QStringLiteral("1234.5"));
    // Without forgetting again, the read below could be answered from memory and would prove
    // nothing about the store.
    MdlWQForm::gHesMak_Forget();
    EXPECT_EQ(MdlWQForm::gHesMak_Deger(), 1234.5);
}

}  // namespace
