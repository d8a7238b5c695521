/*
 * Covers the helpers around menus, report templates and picture fields. They reach the screen
 * through a provider and handlers kept outside the tests, so each test installs its own, watches
 * what arrives and puts back an empty one at the end. The command tests need no database, while
 * the Helpers suite uses the database fixture and real files in the report folders.
 */
#include "ServicesDbSupport.h"

#include "common/data/RecordSet.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "common/services/MdlQuxorGenel_Pictures.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QColor>

#include <map>

using namespace MdlQuxorGenel;

namespace {

// A menu or panel of named commands with their states.
class FakeCommands : public CommandItems
{
public:
    // Every command starts visible and enabled, so a test sees only the changes made by the calls
    // under test.
    explicit FakeCommands(const QStringList &keys)
    {
        for (const QString &k : keys)
            states[k] = {true, true};
    }
    QStringList commandKeys() const override
    {
        QStringList k;
        for (const auto &[key, s] : states)
            k << key;
        return k;
    }
    // An invalid QVariant means that this half of the state stays as it is. The false result
    // reports an unknown key, which happens because the menu and the panel hold different sets.
    bool setCommandState(const QString &key, const QVariant &visible, const QVariant &enabled) override
    {
        auto it = states.find(key);
        if (it == states.end())
            return false;
        if (visible.isValid())
            it->second.first = visible.toBool();
        if (enabled.isValid())
            it->second.second = enabled.toBool();
        return true;
    }
    std::map<QString, std::pair<bool, bool>> states;  // visible, enabled
};

TEST(CommandStates, TriplesSwitchCommandsByKeyPattern)
{
    FakeCommands menu({"Fis_Yeni", "Fis_Sil", "Rapor_Mizan", "Hesap"});
    FakeCommands panel({"Fis_Yeni", "Rapor_Mizan"});
    // The provider hands out the addresses of two locals, so it has to be cleared before this test
    // ends. The checks are all EXPECT, which do not return early, so the clearing line is reached.
    setMainCommandsProvider([&] { return MainCommands{&menu, &panel}; });

    gMenuItemsDurum({"Fis_Yeni", 2, 0, "Hesap"});  // not triples: nothing
    EXPECT_EQ(menu.states["Fis_Yeni"], std::make_pair(true, true));

    // A triple is key pattern, mode and flag. Mode 1 sets visibility, mode 2 the enabled state,
    // mode 3 both.
    struct Case {
        QVariantList triple;
        std::map<QString, std::pair<bool, bool>> menu;
    };
    // The states carry over from row to row: after the first row disables Fis_Yeni, hiding it in
    // the second gives false for both, while Fis_Sil stays enabled. Reordering the rows changes
    // the expected values.
    const Case cases[] = {
        {{"Fis_Yeni", 2, 0}, {{"Fis_Yeni", {true, false}}, {"Fis_Sil", {true, true}}}},   // shown disabled
        {{"fis_*", 1, 0}, {{"Fis_Yeni", {false, false}}, {"Fis_Sil", {false, true}}}},     // pattern, any case
        {{"FIS_*", 3, 1}, {{"Fis_Yeni", {true, true}}, {"Fis_Sil", {true, true}}}},
        {{"Rapor_Mizan", 3, 2}, {{"Rapor_Mizan", {false, false}}, {"Hesap", {true, true}}}},  // flag on only at 1
        {{"Hesap", 4, 0}, {{"Hesap", {true, true}}}},                                         // other modes: nothing
    };
    for (const Case &c : cases) {
        gMenuItemsDurum(c.triple);
        for (const auto &[key, state] : c.menu)
            EXPECT_EQ(menu.states[key], state) << key.toStdString() << " after " << c.triple.at(0).toString().toStdString();
    }
    // The same calls reach the panel as well. Fis_Yeni was switched back on by the third row,
    // while Rapor_Mizan was switched off by the flag 2.
    EXPECT_EQ(panel.states["Fis_Yeni"], std::make_pair(true, true));
    EXPECT_EQ(panel.states["Rapor_Mizan"], std::make_pair(false, false));
    setMainCommandsProvider({});
}

TEST(CommandStates, PaneIdsCountUpAndTheRecordEntryOpensOnce)
{
    resetSbarPaneIds();
    EXPECT_EQ(puSbarPaneNextId(), 1);
    EXPECT_EQ(puSbarPaneNextId(), 2);
    svctest::resetModule(3, 2024);
    int opened = 0;
    // The handler calls gKayitGir again from inside itself. That inner call must be ignored, or
    // the count would pass 1 and the calls would nest without end. Once the handler has returned,
    // the next call opens again.
    setRecordEntryHandler([&](qint16 type, QObject *) {
        ++opened;
        EXPECT_EQ(type, 7);
        gKayitGir(7, nullptr);  // while one is open
    });
    gKayitGir(7, nullptr);
    EXPECT_EQ(opened, 1);
    gKayitGir(7, nullptr);
    EXPECT_EQ(opened, 2);
    // With this kind the call returns without reaching the handler, so the count stays at 2.
    svctest::setKind(5);  // the freelance ledger has none
    gKayitGir(7, nullptr);
    EXPECT_EQ(opened, 2);
    setRecordEntryHandler({});
}

class Helpers : public ServicesDbTest
{
};

TEST_P(Helpers, ExtraCardMenuListsTheAccountants)
{
    // The menu text is a flat list with ten comma-separated fields to an entry, and each entry
    // ends in a comma. A missing or extra comma would shift all the entries after it.
    const QString ledgerHead = "Ortak Bilgileri,ortakBilgi,,0,0,-1,-1,-1,0,0,"
                               "Faydalanıcı Bilgileri,faydalaniciBilgi,,0,0,-1,-1,-1,0,0,"
                               "-,,,0,0,-1,-1,-1,0,0,";
    const QString smHead = "S.M./S.M.M.M. Bilgileri,SMX,,0,0,-1,-1,-1,0,0,"
                           "S.M./S.M.M.M. Bilgi İşlemleri,SM_Islem,,1,0,0,1,1,0,0,";
    // With no accountant on record, the separator closes the text and its eighth field is False;
    // the first accountant turns it to True.
    EXPECT_EQ(puCtlformMenuTextExtra_str(), ledgerHead + smHead + "-,Sep-,,1,0,0,1,False,0,0,");
    const ServiceDb::Connection defs = mdlQuxorDB::puCn_ado(3);
    // The comma in the first name is there on purpose: it has to be dropped from the caption, or
    // it would split the entry into eleven fields. The key is "SM" followed by the user code, here
    // SMA1.
    run(defs, "INSERT INTO SMM_Bilgileri ( [SM Kullanıcı Kodu], [SM Adı], [SM Soyadı] ) VALUES ( 'A1', 'Ali, Rıza', 'Öz' )");
    EXPECT_EQ(puCtlformMenuTextExtra_str(),
              ledgerHead + smHead + "-,Sep-,,1,0,0,1,True,0,0," + "Ali Rıza Öz,SMA1,,1,0,0,1,1,0,0,");
    svctest::setKind(2);  // the other libraries begin with the accountants
    EXPECT_TRUE(puCtlformMenuTextExtra_str().startsWith(smHead));
}

TEST_P(Helpers, TemplateChoiceByCount)
{
    const QString folder = reportFolder(false);
    ASSERT_EQ(folder, root() + "_data/_rapor/_muhasebe/_normal/");
    QDir().mkpath(folder);
    // Empty files are enough, because these functions choose by name. A failed ASSERT leaves only
    // the lambda.
    auto touch = [](const QString &p) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    qx::ScriptedMessages msgs;
    EXPECT_EQ(gf_str_SelectRprtFile("Mizan*.fr3", "Mizan"), QString());
    EXPECT_EQ(msgs.lastText(), "Dosya Bulunamadı!..");
    touch(folder + "Mizan1.fr3");
    // The pattern is in lower case and the file is not, so the match has to ignore case.
    EXPECT_EQ(gf_str_SelectRprtFile("mizan*.fr3", "Mizan"), folder + "Mizan1.fr3");  // one: no dialog
    touch(folder + "Mizan2.fr3");
    QString asked;
    // The handler is asked only when several files match. It returns a bare name, to which the
    // function adds the folder and the extension; an empty name means cancelled and gives an empty
    // path.
    setTemplateChoiceHandler([&](const QString &f, const QString &p, const QString &) {
        asked = f + "|" + p;
        return QStringLiteral("Mizan2");
    });
    EXPECT_EQ(gf_str_SelectRprtFile("Mizan*.fr3", "Mizan"), folder + "Mizan2.fr3");
    EXPECT_EQ(asked, folder + "|Mizan*.fr3");
    setTemplateChoiceHandler([](const QString &, const QString &, const QString &) { return QString(); });
    EXPECT_EQ(gf_str_SelectRprtFile("Mizan*.fr3", "Mizan"), QString());  // cancelled
    setTemplateChoiceHandler({});

    QDir().mkpath(reportFolder(true));
    touch(reportFolder(true) + "Satis.rpr");
    touch(reportFolder(true) + "Alis.rpr");
    touch(reportFolder(true) + "not.txt");
    // The files were made in the order Satis, Alis, so this also checks the sorting. Names come
    // without their extension, and the .txt file is left out.
    EXPECT_EQ(gKulTnmRapor_Liste(), (QStringList{"Alis", "Satis"}));
    // Records the calls as text in the order they arrive. The group has to be cleared before it is
    // filled, and each report adds a menu entry and a panel entry under the same key, "KulRpr_"
    // plus its name.
    struct Menu : UserReportMenu {
        QStringList calls;
        void clearGroup(const QString &g) override { calls << "clear " + g; }
        void addMenuItem(const QString &c, const QString &p, int icon, const QString &k) override
        {
            calls << QStringLiteral("menu %1 %2 %3 %4").arg(c, p).arg(icon).arg(k);
        }
        void addPanelItem(const QString &k, const QString &c, const QString &g, const QString &t, int kind, int icon) override
        {
            calls << QStringLiteral("panel %1 %2 %3 %4 %5 %6").arg(k, c, g, t).arg(kind).arg(icon);
        }
    } menu;
    gKulTnmRapor_Doldur(&menu);
    EXPECT_EQ(menu.calls, (QStringList{"clear group_kullanici_old",
                                       "menu Alis group_kullanici_old 5 KulRpr_Alis",
                                       "panel KulRpr_Alis Alis group_kullanici_old Kullanıcı Tanımlı Rapor 1 105",
                                       "menu Satis group_kullanici_old 5 KulRpr_Satis",
                                       "panel KulRpr_Satis Satis group_kullanici_old Kullanıcı Tanımlı Rapor 1 105"}));
    UserReportRequest seen;
    setUserReportHandler([&](const UserReportRequest &r) { seen = r; });
    // The flag selects the user report folder and its own help topic. A name made only of blanks
    // counts as no name and gives mode 0.
    gKulTnmRapor_Goster("Satis", true);
    EXPECT_EQ(seen.mode, 1);
    EXPECT_EQ(seen.folder, reportFolder(true));
    EXPECT_EQ(seen.helpContext, 1000340);
    gKulTnmRapor_Goster("Mizan", false);
    EXPECT_EQ(seen.helpContext, 402100);
    gKulTnmRapor_Goster(" ", false);
    EXPECT_EQ(seen.mode, 0);
    setUserReportHandler({});
}

TEST_P(Helpers, JpegFieldStoredAndReadAtAnySize)
{
    const ServiceDb::Connection cn = scratchDb("foto.wdb");
    ASSERT_TRUE(cn);
    table(cn, "Kart", "Kod TXT(10), Foto BLOB");
    run(cn, "INSERT INTO Kart ( Kod ) VALUES ( 'A' )");
    run(cn, "INSERT INTO Kart ( Kod ) VALUES ( 'B' )");
    qx::DbStatus st;
    // The picture is written through this record set, so it has to be opened as updatable.
    const qx::RecordSetPtr rs = qx::RecordSet::open(cn, "SELECT Kod, Foto FROM Kart ORDER BY Kod",
                                                    qx::RecordSet::Mode::Updatable, &st);
    ASSERT_TRUE(rs) << st.message.toStdString();
    EXPECT_TRUE(fnPictureGetFromDB(rs, "Foto").isNull());  // an empty field gives no picture
    // The sizes run from a single pixel through odd dimensions to a large picture, so a reader
    // that assumes a minimum size or a fixed amount of data fails on one of them.
    for (const QSize size : {QSize(1, 1), QSize(7, 3), QSize(640, 480), QSize(2000, 1500)}) {
        SCOPED_TRACE(size.width());
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));
        ASSERT_TRUE(rs->moveFirst());
        // The result 0 means stored. No update() follows here, unlike after the plain setValue
        // further down, because the function saves the row itself; the separate count query below
        // confirms it.
        ASSERT_EQ(fnPictureSetToDB(rs, "Foto", picture), 0);
        ASSERT_TRUE(rs->moveLast());  // the reader keeps the caller's row
        ASSERT_TRUE(rs->moveFirst());
        const QImage back = fnPictureGetFromDB(rs, "Foto");
        EXPECT_EQ(rs->absolutePosition(), 1);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.size(), size);
        const QColor c = back.pixelColor(size.width() / 2, size.height() / 2);
        // JPEG does not keep colours exactly, so red may lie between 188 and 212.
        EXPECT_NEAR(c.red(), 200, 12);
        EXPECT_NEAR(c.green(), 40, 12);
    }
    EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM Kart WHERE Foto IS NULL"), 1);  // row B untouched
    // Bytes that are no JPEG give no picture; an empty picture is not stored.
    ASSERT_TRUE(rs->moveLast());
    EXPECT_NE(fnPictureSetToDB(rs, "Foto", QImage()), 0);
    ASSERT_TRUE(rs->setValue("Foto", QByteArray("not a picture")));
    ASSERT_TRUE(rs->update());
    EXPECT_TRUE(fnPictureGetFromDB(rs, "Foto").isNull());
    // A column that the query does not have gives a null picture as well, so callers cannot tell
    // it from an empty field.
    EXPECT_TRUE(fnPictureGetFromDB(rs, "Yok").isNull());
    rs->close();
}

QUXOR_ENGINE_SUITE(Helpers);

}  // namespace
