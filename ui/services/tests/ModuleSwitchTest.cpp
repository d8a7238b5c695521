// The module switch by key and the user's module rights, without a run.

#include "common/helpers/DialogSeams.h"
#include "common/services/MdlNewWQKur.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"

#include <gtest/gtest.h>

namespace {

// Grants the module bits in rights to the user id "U" alone; another id gets 0. The switch
// therefore passes a row only if it looks up the id set through APP_UserIdAta.
class RightsOnly : public MdlNewWQKur::UsersDocumentReader
{
public:
    qint32 rights = 0;
    QString user(int, const QString &, const QString &) override { return QString(); }
    qint32 userModules(const QString &id, const QString &) override { return id == QLatin1String("U") ? rights : 0; }
    qint32 userSubModules(int, const QString &, const QString &) override { return 0; }
};

// Runs each guarded key twice, once with only its own bit and once with the other four.
// MDL_Personel has bit 4, so rights 4 let it through with code 4, while 27 (31 without 4) refuses
// it and leaves the code at 1. MDL_EBeyan passes with no rights at all, and MDL_None depends on
// the answer in the box, not on the rights.
TEST(ModuleSwitch, KeysRightsAndConfirmationDecideTheNextModule)
{
    auto reader = std::make_shared<RightsOnly>();
    MdlNewWQKur::setUsersDocumentReader(reader);
    MdlQuxorGenel::APP_UserIdAta(QStringLiteral("U"));
    int desktop = 0;
    // Counts the action instead of showing a desktop. The MDL_Desktop row is to raise it once for
    // the whole table, without ending the module.
    qx::setDesktopActionHandler([&](const QString &action, const QVariantList &) {
        desktop += action == QLatin1String("showDesktop");
        return true;
    });
    struct Case {
        const char *key;
        qint32 rights;
        QList<int> answers;
        bool ends;
        int code;  // the next-module code afterwards (it starts at 1)
    } cases[] = {
        {"MDL_İşletme", 1, {}, true, 2},     {"MDL_İşletme", 30, {}, false, 1},
        {"MDL_Muhasebe", 2, {}, true, 3},    {"MDL_Muhasebe", 29, {}, false, 1},
        {"MDL_Personel", 4, {}, true, 4},    {"MDL_Personel", 27, {}, false, 1},
        {"MDL_SMDefter", 8, {}, true, 5},    {"MDL_SMDefter", 23, {}, false, 1},
        {"MDL_Otomasyon", 16, {}, true, 6},  {"MDL_Otomasyon", 15, {}, false, 1},
        {"MDL_EBeyan", 0, {}, true, -1},     {"MDL_None", 31, {6}, true, 0},
        {"MDL_None", 31, {7}, false, 1},     {"MDL_None", 31, {}, false, 1},  // No is the default
        {"MDL_Desktop", 31, {}, false, 1},   {"Başka", 31, {}, false, 1},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromUtf8(c.key);
        reader->rights = c.rights;
        // The code goes back to 1 before each row, so a refused key can be seen to have left it
        // alone.
        MdlQuxorGenel::puModulKodAta(1);
        // The flag starts as the opposite of what the row expects, so a call that never writes it
        // fails the row.
        MdlCtlForm::puQuitAta(!c.ends);  // the flag follows the result either way
        // A new box for each row keeps count() to that row's questions. With no scripted answer
        // the default button, 7, decides, and the module goes on.
        MdlWQForm::ScriptedMsgBox box;
        for (int a : c.answers)
            box.answer(a);
        EXPECT_EQ(MdlQuxorGenel::gMenu_MDLIslem(key), c.ends) << c.key << " " << c.rights;
        EXPECT_EQ(MdlQuxorGenel::puModulKod_int(), c.code) << c.key << " " << c.rights;
        EXPECT_EQ(MdlCtlForm::puQuit_bln(), c.ends) << c.key;
        if (key == QLatin1String("MDL_None")) {
            ASSERT_EQ(box.count(), 1);
            EXPECT_EQ(box.calls()[0].content, QStringLiteral("Program Çalışmasına Son Verilecek.\r\nEmin misiniz?"));
            EXPECT_EQ(box.calls()[0].title, QStringLiteral("Program Sonlandırma"));
            EXPECT_EQ(box.calls()[0].type, 4);
            EXPECT_EQ(box.calls()[0].icons, 32);
            EXPECT_EQ(box.calls()[0].defButton, 7);
        } else {
            EXPECT_EQ(box.count(), 0) << c.key;
        }
    }
    EXPECT_EQ(desktop, 1);
    // The handler holds a reference to the local counter, so it has to be taken out before the
    // test returns.
    qx::setDesktopActionHandler(nullptr);
    MdlCtlForm::puQuitAta(false);
    MdlNewWQKur::setUsersDocumentReader(nullptr);
}

// With no reader there is nowhere to read rights from, and the five guarded keys count as not
// granted: each returns false and the code stays 1.
TEST(ModuleSwitch, WithoutAUsersDocumentEveryModuleIsRefused)
{
    MdlNewWQKur::setUsersDocumentReader(nullptr);
    MdlQuxorGenel::puModulKodAta(1);
    for (const char *key : {"MDL_İşletme", "MDL_Muhasebe", "MDL_Personel", "MDL_SMDefter", "MDL_Otomasyon"})
        EXPECT_FALSE(MdlQuxorGenel::gMenu_MDLIslem(QString::fromUtf8(key))) << key;
    EXPECT_EQ(MdlQuxorGenel::puModulKod_int(), 1);
}

}  // namespace

#include "ui/forms/CtlForm.h"
#include "ui/services/ModuleWindows.h"

#include <QtWidgets/QDialog>

namespace {

// A module run of two windows whose taxpayer choice is scripted through caption. The dialogs are
// declared before their chromes because members are built in that order and each chrome needs its
// dialog.
class TwoWindows : public quxor::ModuleWindows
{
public:
    QDialog main, other;
    CtlForm *mainChrome = new CtlForm(&main);
    CtlForm *otherChrome = new CtlForm(&other);
    QString caption;
    int calls = 0;
    int moduleKind() const override { return 3; }
    QDialog *createMainWindow() override { return &main; }
    CtlForm *chromeOf(QWidget *w) const override
    {
        return w == &main ? mainChrome : w == &other ? otherChrome : nullptr;
    }
    // An empty caption plays the user who chose nothing: changed comes back false. The counter
    // shows whether the module was asked at all.
    QString mukellefDegistir(bool &changed, int mode) override
    {
        ++calls;
        changed = !caption.isEmpty();
        return caption;
    }
};

// Three choices are requested but only two reach the module, since the first comes before any
// module windows are set. A choice made from the second window must show in both status bars.
TEST(TaxpayerChoice, CaptionGoesToTheWindowAndTheMainWindow)
{
    TwoWindows m;
    EXPECT_FALSE(MdlQuxorGenel::gMukSecim(&m.other)) << "no module run: nothing";
    MdlQuxorGenel::setModuleWindows(&m);
    MdlQuxorGenel::puAnaFormAta(&m.main);
    m.caption = QStringLiteral("ABC - 2024");
    EXPECT_TRUE(MdlQuxorGenel::gMukSecim(&m.other));
    EXPECT_EQ(m.otherChrome->SBarCaption(), QStringLiteral("ABC - 2024"));
    EXPECT_EQ(m.mainChrome->SBarCaption(), QStringLiteral("ABC - 2024"));
    m.caption.clear();  // nothing chosen: the captions stay
    EXPECT_FALSE(MdlQuxorGenel::gMukSecim(&m.main));
    EXPECT_EQ(m.mainChrome->SBarCaption(), QStringLiteral("ABC - 2024"));
    EXPECT_EQ(m.calls, 2);
    // The module and its windows live on this test's stack, so both registrations are withdrawn
    // before they go.
    MdlQuxorGenel::setModuleWindows(nullptr);
    MdlQuxorGenel::puAnaFormAta(nullptr);
}

}  // namespace
