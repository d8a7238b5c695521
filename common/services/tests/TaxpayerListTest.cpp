/*
 * Checks the XML list of taxpayers that MKLProcess builds from a module's folders, and the
 * functions that edit, query and refresh it. The fixture arranges one data root with visible,
 * hidden, empty and stray entries, and the tests compare the resulting document as raw bytes or
 * look for fragments in it. Most tests run once for each engine of the suite; the last one builds
 * the same root on both engines and expects identical documents. Where a test needs an existing
 * document, it calls MKLProcess before anything else.
 */
#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "ServicesTestSupport.h"
#include "testing/fixtures/EngineTest.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace MdlQuxorGenel;
using quxor::testing::DataRootBuilder;

namespace {

// A general-ledger data root: ABC with 2024 and 2025, XYZ with 2024 (hidden
// as XYZ.mux), a folder without year files and stray databases beside the
// years, on either engine.
class TaxpayerListRoot : public quxor::testing::EngineFixture
{
protected:
    Taxpayers taxpayers() const override
    {
        return {{3, QStringLiteral("ABC"), 2024}, {3, QStringLiteral("ABC"), 2025}, {3, QStringLiteral("XYZ"), 2024}};
    }
    void SetUp() override
    {
        EngineFixture::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone, so both
        // are asked for here before the root is touched.
        if (!HasFatalFailure() && !IsSkipped())
            arrange();
    }
    // The rest of the root on the data root built from taxpayers().
    void arrange()
    {
        // The data layer is shut down before folders are renamed and databases copied underneath
        // it.
        mdlQuxorDB::shutdown();
        mod = mdlQuxorDB::puModulDir_str(3);
        // Databases are moved and copied as the program does it, on the engine of the run.
        EXPECT_TRUE(DbFiles::renameFolder(mod + QStringLiteral("XYZ.muh"), mod + QStringLiteral("XYZ.mux")).ok());
        // These entries must stay out of the list: a folder without years, one with another
        // extension, and a .bak copy beside a real year. The byte comparison in the rebuild test
        // would show any of them.
        QDir().mkpath(mod + QStringLiteral("EMPTY.muh"));
        QDir().mkpath(mod + QStringLiteral("OTHER.isl"));
        EXPECT_TRUE(DbFiles::copy(mod + QStringLiteral("ABC.muh/2024muh.wdb"), mod + QStringLiteral("ABC.muh/2024muh.wdb.bak")).ok());
        EXPECT_TRUE(DbFiles::copy(mod + QStringLiteral("ABC.muh/2024muh.wdb"), mod + QStringLiteral("OTHER.isl/2024muh.wdb")).ok());
        writeAt(mod + QStringLiteral("ABC.muh/ListeAdi.Muh"), QByteArray("\"Ab\xE7 Ticaret\"\r\n"));  // windows-1254 ç
        listPath = mdlQuxorDB::puMukListeFile_str(3);
        // Read from the database, so the expected documents follow the version the fixture was
        // built with.
        version = mdlDBVersion::puDbVersion_str(mod + QStringLiteral("ABC.muh/2024muh.wdb"));
        ASSERT_FALSE(HasFailure()) << "fixture";
    }
    // ASSERT_TRUE leaves this helper and not its caller; during arrange() the HasFailure() check
    // at its end turns such a failure into a fatal one.
    static void writeAt(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing or unreadable document reads as empty bytes, so a comparison with expected text
    // fails instead of the test stopping.
    QByteArray list() const
    {
        QFile f(listPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString mod, listPath, version;
};

class TaxpayerList : public TaxpayerListRoot, public ::testing::WithParamInterface<qx::DbEngine>
{
protected:
    qx::DbEngine engine() const override { return GetParam(); }
};

TEST_P(TaxpayerList, RebuildWritesTheDocumentByteForByte)
{
    // The arguments are the module, the date control and the resetting of names. With both
    // switches at 0 the document is rebuilt unconditionally and the names are kept.
    MKLProcess(3, 0, 0);
    const QByteArray v = version.toUtf8();
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<MUKList>\n"
        "  <Muk Aciklama=\"Ab\xC3\xA7 Ticaret\" KayitBolumu=\"ABC.muh\" GeciciIptal=\"0\">\n"
        "    <Donem Dosya=\"2024muh.wdb\" Yil=\"2024\" Surum=\"" + v + "\"/>\n"
        "    <Donem Dosya=\"2025muh.wdb\" Yil=\"2025\" Surum=\"" + v + "\"/>\n"
        "  </Muk>\n"
        "  <Muk Aciklama=\"XYZ\" KayitBolumu=\"XYZ.mux\" GeciciIptal=\"1\">\n"
        "    <Donem Dosya=\"2024muh.wdb\" Yil=\"2024\" Surum=\"" + v + "\"/>\n"
        "  </Muk>\n"
        "</MUKList>\n";
    EXPECT_EQ(list(), expected);
    // The expected text takes its version from the same database, so an all-zero version would
    // match as well; this rules that out.
    EXPECT_NE(version, QStringLiteral("00.00.0000"));

    // The old list-name file made way for mukellef.xml, which now wins.
    EXPECT_EQ(gf_str_mukellefXmlOku(mod + QStringLiteral("ABC.muh")), QString::fromUtf8("Abç Ticaret"));
    EXPECT_TRUE(QFile::exists(mod + QStringLiteral("XYZ.mux/mukellef.xml")));
    // Saving a new name changes the taxpayer's own XML file. The list shows it after the next
    // rebuild.
    ASSERT_EQ(gf_lng_mukellefXmlKaydet(mod + QStringLiteral("ABC.muh"), QStringLiteral("Yeni Ad")), 1);
    MKLProcess(3, 0, 0);
    EXPECT_TRUE(list().contains("Aciklama=\"Yeni Ad\""));

    // Resetting the names gives every taxpayer its folder's base name.
    MKLProcess(3, 0, 1);
    EXPECT_TRUE(list().contains("<Muk Aciklama=\"ABC\" KayitBolumu=\"ABC.muh\""));
    EXPECT_FALSE(QFile::exists(mod + QStringLiteral("ABC.muh/ListeAdi.Muh")));
    EXPECT_EQ(gf_str_mukListeAdi(mod + QStringLiteral("ABC.muh"), 3), QStringLiteral("ABC"));
}

TEST_P(TaxpayerList, NodeOperations)
{
    MKLProcess(3, 0, 0);
    // Existing taxpayer, new year: only the year entry is added.
    EXPECT_EQ(MKLNodeInsert(QStringLiteral("ABC.muh"), QStringLiteral("ignored"), 2026, QStringLiteral("2026muh.wdb"),
                            QStringLiteral("01.00.0002")),
              1);
    EXPECT_FALSE(list().contains("ignored"));
    EXPECT_TRUE(list().contains("<Donem Dosya=\"2026muh.wdb\" Yil=\"2026\" Surum=\"01.00.0002\"/>"));
    EXPECT_EQ(list().count("2026muh.wdb"), 1);
    // The same year again with another version: the count stays 1, so an insert does not act as an
    // update.
    MKLNodeInsert(QStringLiteral("ABC.muh"), QString(), 2026, QStringLiteral("2026muh.wdb"), QStringLiteral("9"));
    EXPECT_EQ(list().count("2026muh.wdb"), 1) << "an existing year entry stays";

    // Hiding by renaming the key: the last letter decides, in any case.
    struct Rename {
        const char *from, *to, *flag;
    } renames[] = {{"ABC.muh", "ABC.mux", "1"}, {"ABC.mux", "ABC.muh", "0"}, {"ABC.muh", "ABC.MUX", "1"},
                   {"ABC.MUX", "ABC.muh", "0"}};
    // The steps form a chain, each starting from the key the previous one left. The last one
    // returns to ABC.muh, which the calls below rely on.
    for (const Rename &r : renames) {
        EXPECT_EQ(MKLNodeUpdate(QString::fromUtf8(r.from), 0, QStringLiteral("KayitBolumu"), QString::fromUtf8(r.to)),
                  1);
        EXPECT_TRUE(list().contains(QByteArray("KayitBolumu=\"") + r.to + "\" GeciciIptal=\"" + r.flag + "\""))
            << r.to;
    }
    // A year addresses that year's entry, while year 0 addresses the taxpayer itself. A year that
    // is not in the list gives 0.
    EXPECT_EQ(MKLNodeUpdate(QStringLiteral("ABC.muh"), 2025, QStringLiteral("Surum"), QStringLiteral("02.00.0000")), 1);
    EXPECT_TRUE(list().contains("Yil=\"2025\" Surum=\"02.00.0000\""));
    EXPECT_EQ(MKLNodeUpdate(QStringLiteral("ABC.muh"), 2030, QStringLiteral("Surum"), QStringLiteral("x")), 0);
    // The key matches exactly: a pattern finds nothing.
    EXPECT_EQ(MKLNodeUpdate(QStringLiteral("AB?.muh"), 0, QStringLiteral("Aciklama"), QStringLiteral("x")), 0);
    EXPECT_EQ(MKLNodeUpdate(QStringLiteral("*"), 0, QStringLiteral("Aciklama"), QStringLiteral("x")), 0);

    EXPECT_EQ(MKLNodeDelete(QStringLiteral("ABC.muh"), 2025), 1);
    EXPECT_FALSE(list().contains("2025muh.wdb"));
    // Year 0 removes the taxpayer with its remaining years, so repeating the call finds nothing
    // and returns 0.
    EXPECT_EQ(MKLNodeDelete(QStringLiteral("ABC.muh"), 0), 1);
    EXPECT_FALSE(list().contains("ABC.muh"));
    EXPECT_EQ(MKLNodeDelete(QStringLiteral("ABC.muh"), 0), 0);
}

TEST_P(TaxpayerList, InsertIntoAMissingDocument)
{
    ASSERT_FALSE(QFile::exists(listPath));
    EXPECT_EQ(MKLNodeInsert(QStringLiteral("NEW.muh"), QStringLiteral("Yeni"), 2024, QStringLiteral("2024muh.wdb"),
                            QStringLiteral("01.00.0001")),
              1);
    EXPECT_TRUE(list().contains("<Muk Aciklama=\"Yeni\" KayitBolumu=\"NEW.muh\" GeciciIptal=\"0\">"));
}

// A document that cannot be read whole is not written back in part, and a
// document that cannot be saved is no success.
TEST_P(TaxpayerList, NodeOperationsNeverLoseOrFakeTheDocument)
{
    MKLProcess(3, 0, 0);
    // The 6 is the length of the closing tag, so the cut falls right behind the first taxpayer.
    // That entry is complete, but the root element is not closed.
    QByteArray cut = list();
    cut.truncate(cut.indexOf("</Muk>") + 6);   // the second taxpayer and the end are gone
    QFile::remove(listPath);
    writeAt(listPath, cut);
    EXPECT_EQ(MKLNodeInsert(QStringLiteral("NEW.muh"), QStringLiteral("Yeni"), 2024, QStringLiteral("2024muh.wdb"),
                            QStringLiteral("01.00.0001")),
              0);
    // ABC lies in the part that can still be read, so an edit working on a partial document would
    // find it and then write back a list without XYZ.
    EXPECT_EQ(MKLNodeUpdate(QStringLiteral("ABC.muh"), 0, QStringLiteral("Aciklama"), QStringLiteral("x")), 0);
    EXPECT_EQ(MKLNodeDelete(QStringLiteral("ABC.muh"), 2025), 0);
    EXPECT_EQ(list(), cut) << "left as it was";

    QFile::remove(listPath);
    ASSERT_TRUE(QDir().mkpath(listPath));   // a folder where the document goes: no save can succeed
    EXPECT_EQ(MKLNodeInsert(QStringLiteral("NEW.muh"), QStringLiteral("Yeni"), 2024, QStringLiteral("2024muh.wdb"),
                            QStringLiteral("01.00.0001")),
              0);
}

TEST_P(TaxpayerList, ListsByConditions)
{
    MKLProcess(3, 0, 0);
    // A condition takes four texts: attribute with @, operator, value, and the word joining it to
    // the next condition, empty after the last. Row 0 of the result is a blank row, so one match
    // gives a size of 2.
    const QList<QVariantList> hidden =
        MKLListEX(3, {QStringLiteral("@GeciciIptal"), QStringLiteral("="), QStringLiteral("1"), QString()});
    ASSERT_EQ(hidden.size(), 2);
    EXPECT_FALSE(hidden.at(0).at(2).isValid()) << "row 0 stays empty";
    EXPECT_EQ(hidden.at(1).at(2).toString(), QStringLiteral("XYZ"));
    EXPECT_EQ(hidden.at(1).at(3).toString(), QStringLiteral("XYZ.mux"));
    EXPECT_FALSE(hidden.at(1).at(0).isValid());

    EXPECT_EQ(MKLListEX(3).size(), 3) << "no condition lists all";
    // The visible taxpayer is ABC and the key belongs to XYZ, so "and" matches nothing and leaves
    // row 0 alone. With "or" below both match, which gives 3.
    EXPECT_EQ(MKLListEX(3, {QStringLiteral("@GeciciIptal"), QStringLiteral("="), QStringLiteral("0"),
                            QStringLiteral("and"), QStringLiteral("@KayitBolumu"), QStringLiteral("="),
                            QStringLiteral("XYZ.mux"), QString()})
                  .size(),
              1);
    EXPECT_EQ(MKLListEX(3, {QStringLiteral("@GeciciIptal"), QStringLiteral("="), QStringLiteral("0"),
                            QStringLiteral("or"), QStringLiteral("@KayitBolumu"), QStringLiteral("="),
                            QStringLiteral("XYZ.mux"), QString()})
                  .size(),
              3);
    const QList<QVariantList> none =
        MKLListEX(3, {QStringLiteral("@Aciklama"), QStringLiteral("="), QStringLiteral("X*"), QString()});
    EXPECT_EQ(none.size(), 1) << "values are not patterns";
    // Starts as true, so the false must come from the call, which refuses an attribute name
    // without its @.
    bool ok = true;
    MKLListEX(3, {QStringLiteral("GeciciIptal"), QStringLiteral("="), QStringLiteral("1"), QString()}, &ok);
    EXPECT_FALSE(ok);
}

TEST_P(TaxpayerList, ListNamesOfFoldersAndEmployers)
{
    const QString abc = mod + QStringLiteral("ABC.muh");
    EXPECT_EQ(gf_str_listeAdiOku(abc, 3), QString::fromUtf8("Abç Ticaret"));
    // Without a name file the folder's base name is used.
    EXPECT_EQ(gf_str_listeAdiOku(mod + QStringLiteral("EMPTY.muh"), 3), QStringLiteral("EMPTY"));
    // Characters with a meaning in XML must survive being written and read again.
    EXPECT_EQ(gMukellefXmlYaz(abc, 3, QStringLiteral("<&> \"Ad\"")), 1);
    EXPECT_EQ(gf_str_mukellefXmlOku(abc), QStringLiteral("<&> \"Ad\""));
    EXPECT_EQ(gf_lng_mukellefXmlKaydet(mod + QStringLiteral("NOPE.muh"), QStringLiteral("x")), 0);

    const QString prs = root() + QStringLiteral("_data/_personel/");
    QDir().mkpath(prs + QStringLiteral("P1.prs"));
    QDir().mkpath(prs + QStringLiteral("P2.prs"));
    // The comma lies inside the quotes, so it belongs to the name; the year behind the quotes is a
    // second field. P2 has no name file and P9 no folder, and both give the same text for unknown.
    writeAt(prs + QStringLiteral("P1.prs/ListeAdi.Prs"), QByteArray("\"Kaya, Ltd\",2024\r\n"));
    EXPECT_EQ(EntKontrol_ListeAdi(QStringLiteral("P1.prs")), QStringLiteral("Kaya, Ltd"));
    EXPECT_EQ(EntKontrol_ListeAdi(QStringLiteral("P2.prs")), QStringLiteral("Bilinmiyor !"));
    EXPECT_EQ(EntKontrol_ListeAdi(QStringLiteral("P9.prs")), QStringLiteral("Bilinmiyor !"));
}

TEST_P(TaxpayerList, DateControlRebuildsOnlyStaleDocuments)
{
    MKLProcess(3, 0, 0);
    ASSERT_TRUE(QFile::exists(listPath));
    QFile::remove(listPath);
    // An empty root serves as a marker: it is left alone if no rebuild ran and replaced by the
    // real list if one did.
    writeAt(listPath, QByteArray("<MUKList/>"));
    MKLProcess(3, 1, 0);
    EXPECT_EQ(list(), QByteArray("<MUKList/>")) << "written just now";

    QFile f(listPath);
    // The file must be open for its time to be set, and ReadWrite keeps its content. One day back
    // makes the document stale for the date control.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    f.close();
    MKLProcess(3, 1, 0);
    EXPECT_TRUE(list().contains("ABC.muh"));
}

// A catalogue that cannot be read must not empty the list of every taxpayer.
TEST_P(TaxpayerList, AnUnreadableCatalogueKeepsTheList)
{
    if (GetParam() != qx::DbEngine::Postgres)
        GTEST_SKIP() << "the catalogue is the server's";
    MKLProcess(3, 0, 0);
    const QByteArray before = list();
    ASSERT_TRUE(before.contains("ABC.muh"));
    const qx::PgServerInfo good = qx::DbConnection::pgServer();
    // A copy of the working settings with just the database name changed, so the server still
    // answers but the catalogue cannot be opened.
    qx::PgServerInfo bad = good;
    bad.database = QStringLiteral("qx_no_such_database");
    qx::DbConnection::setPgServer(bad);
    // Takes the program's message in place of a user and counts it, so it has to exist before the
    // rebuild starts.
    qx::ScriptedMessages box;
    MKLProcess(3, 0, 0);
    // Restored before the checks, so a failed one does not leave later tests with the wrong
    // database.
    qx::DbConnection::setPgServer(good);
    EXPECT_EQ(list(), before);
    EXPECT_EQ(box.count(), 1);
}

// The fixture's root is on SQLite; the same root is built again on PostgreSQL.
TEST_F(TaxpayerListRoot, TheDocumentIsTheSameOnSqliteAndPg)
{
    MKLProcess(3, 0, 0);
    const QByteArray onSqlite = list();
    // From here the process runs on the other engine and in another folder, so the document kept
    // in onSqlite cannot be read again by mistake.
    quxor::testing::resetProcessState(qx::DbEngine::Postgres);
    quxor::testing::useDataRoot(path(QStringLiteral("pg")) + QLatin1Char('/'), path(QStringLiteral("pg-tmp")));
    QUXOR_USE_PG_DATABASE(QStringLiteral("qxmkl"));
    QString err;
    ASSERT_TRUE(DataRootBuilder::build(mdlQuxorDB::puDataRoot_str(), taxpayers(), &err)) << err.toStdString();
    // Sets mod, listPath and version anew for the second root; list() below would otherwise still
    // read the first document.
    arrange();
    MKLProcess(3, 0, 0);
    EXPECT_TRUE(onSqlite.contains("<Muk Aciklama=\"XYZ\" KayitBolumu=\"XYZ.mux\" GeciciIptal=\"1\">"));
    // The versions are part of the comparison, so both engines must report the same one for their
    // databases.
    EXPECT_EQ(list(), onSqlite);
}

QUXOR_ENGINE_SUITE(TaxpayerList);

}  // namespace
