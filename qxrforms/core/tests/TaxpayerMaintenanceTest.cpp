/*
 * Creates, hides, restores and deletes taxpayers on a SQLite data root and checks each step both
 * in the returned Result and on disk. New general ledgers are copied from the model firm that the
 * base fixture ships; yearsOf and readList then show what the program's own list says. Deleting
 * runs in a fixed order: refuse if a year file is open, write a zip under _deleted, and only then
 * move the files to the trash. Several tests break one of these steps on purpose to show that the
 * later ones do not happen.
 */
#include "QxrCoreTestSupport.h"

#include "qxrforms/core/DeletedFiles.h"
#include "qxrforms/core/QxrModule.h"
#include "qxrforms/core/TaxpayerMaintenance.h"

#include "common/data/broker/DbFiles.h"
#include "common/helpers/ZipArchive.h"
#include "common/services/MdlQuxorGenel_NewYear.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "common/services/ServiceDb.h"
#include "common/helpers/QxCore.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

using namespace TaxpayerMaintenance;

namespace {

// Starts with the common files and the model firms but no taxpayer, so a test that needs one calls
// makeAbc first. `mod` is the folder of module kind 3, and `root` and `mod` both end in a slash.
class TaxpayerMaintenanceTest : public qxrtest::RootTest
{
protected:
    // ABC with 2023 and 2024 from the model chart.
    void makeAbc()
    {
        // Only 2023 is made from the model chart; 2024 is opened from it by the service that
        // starts a new working year.
        Result r = newGeneralLedger(QStringLiteral("ABC Ltd"), QStringLiteral("ABC"), tekduzen(), 2023);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        // The next year through the new working year of the services.
        ASSERT_EQ(MdlQuxorGenel::puCreateNewYear(1, QStringLiteral("ABC Ltd"), 2023, 2024, mod + QStringLiteral("ABC.muh/")),
                  MdlQuxorGenel::NewYearResult::Created);
        // Drops connections that the steps above may have left open in the process. An open year
        // file makes the delete and move routines answer InUse, which would spoil the tests that
        // follow.
        mdlQuxorDB::shutdown();
    }
    // Lists what lies in the trash itself. The .trashinfo records are in a sibling folder and do
    // not appear here.
    QStringList trashNames() const { return QDir(DeletedFiles::trashFolder() + QStringLiteral("/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
    QStringList backups() const
    {
        // Empty when the folder does not exist, so a test can use it to show that no backup was
        // begun.
        return QDir(root + QStringLiteral("_deleted/MUH")).entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
    }
};

// SetUp has already called ensureShipped, so the model is in place when the test starts, and the
// call near the end is a repeat.
TEST_F(TaxpayerMaintenanceTest, ShippedModelFirmCarriesTheUniformChart)
{
    const QList<ModelFirms::Model> models = ModelFirms::list();
    ASSERT_EQ(models.size(), 1);
    EXPECT_EQ(models.first().name, QStringLiteral("Tekdüzen Hesap Planı"));
    const QString tpl = ModelFirms::templateOf(models.first().path);
    ASSERT_FALSE(tpl.isEmpty());
    qx::DbConnectionPtr cn = qx::DbConnection::open(tpl, qx::DbEngine::Sqlite);
    ASSERT_TRUE(cn);
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Hesap Adı] FROM MUH_HesapPlani WHERE [Hesap Kodu] = ?"),
                               {QStringLiteral("100")}).toString(),
              QStringLiteral("KASA"));
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Hesap Adı] FROM MUH_HesapPlani WHERE [Hesap Kodu] = ?"),
                               {QStringLiteral("600")}).toString(),
              QStringLiteral("YURTİÇİ SATIŞLAR"));
    // A lower bound, so that a template holding just a few accounts would fail while small changes
    // to the chart do not.
    EXPECT_GT(ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani")).toInt(), 200);
    cn->close();
    // A second call with a model in place makes nothing new.
    EXPECT_TRUE(ModelFirms::ensureShipped());
    EXPECT_EQ(ModelFirms::list().size(), 1);
}

TEST_F(TaxpayerMaintenanceTest, NewGeneralLedgerTaxpayerFromTheModelChart)
{
    // Both texts carry outer spaces. They are trimmed before use: " ORNEK " becomes the folder
    // ORNEK.muh, and the name file holds the name without its spaces.
    Result r = newGeneralLedger(QStringLiteral("  Örnek Ticaret A.Ş  "), QStringLiteral(" ORNEK "), tekduzen(), 2024);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.folder, QStringLiteral("ORNEK.muh"));
    const QString dir = mod + QStringLiteral("ORNEK.muh/");
    EXPECT_EQ(MdlQuxorGenel::gf_str_mukellefXmlOku(dir), QStringLiteral("Örnek Ticaret A.Ş"));
    qx::DbConnectionPtr cn = qx::DbConnection::open(dir + QStringLiteral("2024muh.wdb"), qx::DbEngine::Sqlite);
    ASSERT_TRUE(cn);
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Hesap Adı] FROM MUH_HesapPlani WHERE [Hesap Kodu] = ?"),
                               {QStringLiteral("102")}).toString(),
              QStringLiteral("BANKALAR"));
    // The period is stored as day numbers. For 2024 it has to run from 1 January to 31 December,
    // whatever dates the model's own file carried.
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [İlk Tarih] FROM MUH_Firma")).toDouble(),
              qx::dayNumber(QDate(2024, 1, 1)));
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Son Tarih] FROM MUH_Firma")).toDouble(),
              qx::dayNumber(QDate(2024, 12, 31)));
    // The firm row carries the name, so the books print the firm.
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_Firma")).toInt(), 1);
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Adı] FROM MUH_Firma")).toString(),
              QStringLiteral("Örnek Ticaret A.Ş"));
    // A new identity: the year file is not the template's twin.
    const QString tplId = mdlDBVersion::identityOf(qx::DbConnection::open(ModelFirms::templateOf(tekduzen()), qx::DbEngine::Sqlite));
    EXPECT_NE(mdlDBVersion::identityOf(cn), tplId);
    cn->close();
    bool found = false;
    // `found` tells a taxpayer that is missing from the list apart from one that is listed without
    // years; the empty list alone could mean either.
    const QList<Year> years = yearsOf(3, QStringLiteral("ORNEK.muh"), &found);
    ASSERT_TRUE(found);
    ASSERT_EQ(years.size(), 1);
    EXPECT_EQ(years.first().file, QStringLiteral("2024muh.wdb"));
    EXPECT_FALSE(years.first().version.isEmpty());
}

// The tax office and number of the card go into the firm row; a model that
// carries a firm of its own keeps none of it.
TEST_F(TaxpayerMaintenanceTest, NewGeneralLedgerFirmRowTakesTheTaxOfficeAndNumber)
{
    {
        // Plants a firm in the model itself. The block closes the connection before
        // newGeneralLedger copies the file, so the copy is made from a finished and closed
        // database.
        qx::DbConnectionPtr model = qx::DbConnection::open(ModelFirms::templateOf(tekduzen()), qx::DbEngine::Sqlite);
        ASSERT_TRUE(model);
        ASSERT_TRUE(ServiceDb::exec(model, QStringLiteral("INSERT INTO MUH_Firma ([Adı], [Vergi Daire], [Vergi Sicil No]) "
                                                          "VALUES ('Model', 'Model VD', '99999999999')")));
        model->close();
    }
    // `row` is the expected name, tax office and number joined by slashes. The office of VD1 loses
    // its outer spaces; VD2 gives neither value and must read "Firma//", with nothing of the
    // planted 'Model VD' or its number left.
    const struct {
        const char *folder, *office, *number, *row;
    } cases[] = {{"VD1", " Beşiktaş ", "1234567890", "Firma/Beşiktaş/1234567890"}, {"VD2", "", "", "Firma//"}};
    for (const auto &c : cases) {
        Result r = newGeneralLedger(QStringLiteral("Firma"), QString::fromLatin1(c.folder), tekduzen(), 2024,
                                    QString::fromUtf8(c.office), QString::fromLatin1(c.number));
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        qx::DbConnectionPtr cn =
            qx::DbConnection::open(mod + QString::fromLatin1(c.folder) + QStringLiteral(".muh/2024muh.wdb"), qx::DbEngine::Sqlite);
        ASSERT_TRUE(cn);
        // One row means that the planted firm was replaced and did not get a second row beside it.
        EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_Firma")).toInt(), 1);
        // Joining a NULL with || makes the whole result NULL, so COALESCE turns a missing office
        // or number into empty text.
        EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Adı] || '/' || COALESCE([Vergi Daire], '') || '/' || "
                                                      "COALESCE([Vergi Sicil No], '') FROM MUH_Firma")).toString(),
                  QString::fromUtf8(c.row));
        cn->close();
    }
}

// folderNameError answers with an empty string when the name may be used, otherwise with the
// reason.
TEST_F(TaxpayerMaintenanceTest, FolderNamesGoThroughOneCheck)
{
    struct Case { const char *name; bool ok; };
    // Dots, spaces and Turkish letters inside a name are allowed. Path separators, a colon, "..",
    // control characters, blank names and a leading space are not. " lead" fails here although
    // newGeneralLedger accepts " ORNEK ", because that routine trims the name before the check.
    const Case cases[] = {{"ABC", true}, {"Örnek Ltd. Şti", true}, {"", false}, {"  ", false}, {"../x", false},
                          {"a/b", false}, {"a\\b", false}, {"C:x", false}, {"..", false}, {" lead", false},
                          {"x\ty", false}};
    for (const Case &c : cases) {
        const QString n = QString::fromUtf8(c.name);
        EXPECT_EQ(folderNameError(n).isEmpty(), c.ok) << c.name;
    }
    // The new-taxpayer routines use it: nothing is made outside the module folder.
    Result r = newGeneralLedger(QStringLiteral("X"), QStringLiteral("../kacak"), tekduzen(), 2024);
    EXPECT_EQ(r.status, BadName);
    // From the module folder _data/_muhasebe, the name "../kacak" would have led one level up, to
    // this path.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("_data/kacak.muh")));
    r = newLedger(5, QStringLiteral("X"), QStringLiteral("a/b"), 2024);
    EXPECT_EQ(r.status, BadName);
}

TEST_F(TaxpayerMaintenanceTest, UsedFolderNameIsRefusedAndNothingChanges)
{
    makeAbc();
    // The raw bytes of the name file, kept so that even a rewrite with a different name would
    // show.
    const QByteArray before = readFile(QStringLiteral("root/_data/_muhasebe/ABC.muh/mukellef.xml"));
    // Name and year are both new, so the folder is all that can collide. The year count of 2 below
    // shows that no 2025 file was slipped into ABC's folder.
    Result r = newGeneralLedger(QStringLiteral("Başka"), QStringLiteral("ABC"), tekduzen(), 2025);
    EXPECT_EQ(r.status, NameUsed);
    EXPECT_EQ(r.message, QStringLiteral("Bu kayıt bölümü daha önce kullanılmış!"));
    EXPECT_EQ(readFile(QStringLiteral("root/_data/_muhasebe/ABC.muh/mukellef.xml")), before);
    EXPECT_EQ(yearsOf(3, QStringLiteral("ABC.muh")).size(), 2);
}

TEST_F(TaxpayerMaintenanceTest, ModelOutsideTheModelRootIsRefused)
{
    // The path given is a real folder of this data root, but it does not lie under the model root.
    // The refusal also leaves no X.muh folder behind.
    EXPECT_EQ(newGeneralLedger(QStringLiteral("X"), QStringLiteral("X"), root + QStringLiteral("_data"), 2024).status,
              NoTemplate);
    EXPECT_FALSE(QFileInfo::exists(mod + QStringLiteral("X.muh")));
}

// This test puts no template in the module folder. The year 2024 succeeds all the same, while
// 2018, the last year that needs one, is refused with NoTemplate.
TEST_F(TaxpayerMaintenanceTest, FreelanceLedgerAfter2018GetsAnEmptyYearFile)
{
    // The module kind is held in two places and setKind changes both. It comes before newLedger so
    // that the process context and the kind passed in agree.
    qxrtest::setKind(5);
    Result r = newLedger(5, QStringLiteral("Serbest"), QStringLiteral("SRB"), 2024);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    const QString dir = mdlQuxorDB::puModulDir_str(5) + QStringLiteral("SRB.smd/");
    EXPECT_TRUE(DbFiles::exists(dir + QStringLiteral("2024smd.wdb")));
    EXPECT_EQ(MdlQuxorGenel::gf_str_mukellefXmlOku(dir), QStringLiteral("Serbest"));
    EXPECT_EQ(yearsOf(5, QStringLiteral("SRB.smd")).size(), 1);
    // Up to 2018 the module's template is needed.
    EXPECT_EQ(newLedger(5, QStringLiteral("Eski"), QStringLiteral("ESKI"), 2018).status, NoTemplate);
}

// Walks both sides of the 2018 boundary. The 2024 case has no firm table and gets its year file
// without a template; the other two copy a template that the test makes first.
TEST_F(TaxpayerMaintenanceTest, BusinessAndFreelanceLedgersGetTheirFolderNameFileAndYearFile)
{
    struct Case {
        int kind;
        int year;
        const char *folder, *firmTable;  // the template's firm table up to 2018
    };
    const Case cases[] = {{2, 2024, "ISL1.isl", nullptr},
                          {2, 2018, "ISL2.isl", "ISL_firma"},
                          {5, 2017, "SMD1.smd", "SMD_firma"}};
    for (const Case &c : cases) {
        // Names the folder in every failure message, since all cases share the same lines.
        SCOPED_TRACE(c.folder);
        qxrtest::setKind(c.kind);
        const QxrModule::Constants k = QxrModule::of(c.kind);
        const QString modDir = mdlQuxorDB::puModulDir_str(c.kind);
        if (c.firmTable) {
            // The template sits in a folder of its own under the module folder, with "xxxx" where
            // a real file has its year. For kind 5 the suffix is smd.wdb, so the copy for 2017 is
            // 2017smd.wdb.
            const QString tpl = modDir + QLatin1Char('_') + k.ext + QStringLiteral("kaynak/xxxx") + k.yearSuffix;
            QDir().mkpath(QFileInfo(tpl).absolutePath());
            qx::DbConnectionPtr t = qx::DbConnection::create(tpl, qx::DbEngine::Sqlite);
            ASSERT_TRUE(t);
            const QString table = QString::fromUtf8(c.firmTable);
            // A table name cannot be a bound value, so it is put into the statement in brackets.
            // The table has just the three columns that are checked after the copy.
            ASSERT_TRUE(ServiceDb::exec(t, QStringLiteral("CREATE TABLE [") + table +
                                               QStringLiteral("] ([İlk Tarih] DOUBLE, [Son Tarih] DOUBLE, "
                                                              "[Resmi Döküm Tarihi] DOUBLE)")));
            // Gives the copy one row to update. It starts with 0 in the first date and NULL in the
            // other two, so the values read later can only have been written by newLedger.
            ASSERT_TRUE(ServiceDb::exec(t, QStringLiteral("INSERT INTO [") + table +
                                               QStringLiteral("] ([İlk Tarih]) VALUES (0)")));
            t->close();
        }
        const QString folder = QString::fromUtf8(c.folder);
        // "ISL1.isl" is cut to "ISL1": newLedger takes the bare name and adds the module's
        // extension itself.
        const QString name = folder.section(QLatin1Char('.'), 0, 0);
        const Result r = newLedger(c.kind, name + QStringLiteral(" Ltd"), name, c.year);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        EXPECT_EQ(r.folder, folder);
        const QString dir = modDir + folder + QLatin1Char('/');
        const QString yearFile = dir + QString::number(c.year) + k.yearSuffix;
        ASSERT_TRUE(DbFiles::exists(yearFile));
        EXPECT_EQ(MdlQuxorGenel::gf_str_mukellefXmlOku(dir), name + QStringLiteral(" Ltd"));
        // The list must know the new year too; a file on disk alone would not be enough for the
        // program to offer it.
        const QList<Year> years = yearsOf(c.kind, folder);
        ASSERT_EQ(years.size(), 1);
        EXPECT_EQ(years.first().year, c.year);
        if (c.firmTable) {
            // The template's copy carries the working year and the unprinted mark.
            qx::DbConnectionPtr cn = qx::DbConnection::open(yearFile, qx::DbEngine::Sqlite);
            ASSERT_TRUE(cn);
            const QString table = QString::fromUtf8(c.firmTable);
            EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [İlk Tarih] FROM [") + table + QLatin1Char(']')).toDouble(),
                      qx::dayNumber(QDate(c.year, 1, 1)));
            EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Son Tarih] FROM [") + table + QLatin1Char(']')).toDouble(),
                      qx::dayNumber(QDate(c.year, 12, 31)));
            EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Resmi Döküm Tarihi] FROM [") + table + QLatin1Char(']'))
                          .toDouble(),
                      23038.0);
            cn->close();
        }
        // The same folder name again is refused.
        EXPECT_EQ(newLedger(c.kind, QStringLiteral("Başka"), name, c.year).status, NameUsed);
    }
}

// The last argument of moveTaxpayer is 1 to hide and 0 to restore. Hiding changes the folder's
// extension from .muh to .mux and leaves the files inside as they are.
TEST_F(TaxpayerMaintenanceTest, HideAndRestoreRenameTheFolderAndTheEntry)
{
    makeAbc();
    Result r = moveTaxpayer(3, QStringLiteral("ABC.muh"), 1);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.folder, QStringLiteral("ABC.mux"));
    EXPECT_TRUE(QFileInfo::exists(mod + QStringLiteral("ABC.mux/2024muh.wdb")));
    EXPECT_FALSE(QFileInfo::exists(mod + QStringLiteral("ABC.muh")));
    // Read anew after the move. The entry has to follow the folder, or the list would point to an
    // ABC.muh that is no longer there.
    QList<Entry> list = readList(3);
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(list.first().hidden);
    EXPECT_EQ(list.first().folder, QStringLiteral("ABC.mux"));
    // A folder of the new name already there: refused, nothing moves.
    QDir().mkpath(mod + QStringLiteral("ABC.muh"));
    EXPECT_EQ(moveTaxpayer(3, QStringLiteral("ABC.mux"), 0).status, TargetExists);
    EXPECT_TRUE(QFileInfo::exists(mod + QStringLiteral("ABC.mux/2024muh.wdb")));
    // Clears the obstacle, so the same restore call that was refused now succeeds.
    QDir(mod + QStringLiteral("ABC.muh")).removeRecursively();
    ASSERT_TRUE(moveTaxpayer(3, QStringLiteral("ABC.mux"), 0).ok());
    list = readList(3);
    EXPECT_FALSE(list.first().hidden);
    EXPECT_EQ(list.first().folder, QStringLiteral("ABC.muh"));
}

// Only the last extension is swapped. Cutting at the first dot would turn "A.B.muh" into "A.mux"
// and could run into another taxpayer's folder.
TEST_F(TaxpayerMaintenanceTest, FolderWithDotsKeepsEverythingUpToTheLastDot)
{
    ASSERT_TRUE(newGeneralLedger(QStringLiteral("A.B"), QStringLiteral("A.B"), tekduzen(), 2024).ok());
    Result r = moveTaxpayer(3, QStringLiteral("A.B.muh"), 1);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.folder, QStringLiteral("A.B.mux"));
}

TEST_F(TaxpayerMaintenanceTest, DeletingAYearBacksUpEveryFileOfThatYearThenTrashesThem)
{
    makeAbc();
    const QString dir = mod + QStringLiteral("ABC.muh/");
    // A side file of each year beside the databases. Files belong to a year by the digits their
    // names begin with, so 2024notlar.txt must go with 2024muh.wdb and 2023notlar.txt must stay.
    writeFile(QStringLiteral("root/_data/_muhasebe/ABC.muh/2024notlar.txt"), "not");
    writeFile(QStringLiteral("root/_data/_muhasebe/ABC.muh/2023notlar.txt"), "kalsın");
    Result r = deleteYear(3, QStringLiteral("ABC.muh"), 2024);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    const QString zipName = QFileInfo(r.zipPath).fileName();
    // The zip is named after the folder, the year file and the moment of deletion, as in
    // ABC.muh_2024muh.wdb_ followed by eight digits for the date and six for the time.
    EXPECT_TRUE(zipName.startsWith(QStringLiteral("ABC.muh_2024muh.wdb_"))) << zipName.toStdString();
    EXPECT_TRUE(zipName.contains(QRegularExpression(QStringLiteral("_\\d{8}_\\d{6}\\.zip$"))));
    EXPECT_EQ(QFileInfo(r.zipPath).absolutePath() + QLatin1Char('/'), root + QStringLiteral("_deleted/MUH/"));
    QStringList names;
    for (const qx::ZipEntry &e : qx::ZipArchive::list(r.zipPath))
        names << e.name;
    // Sorted because the order of entries in the archive is not part of what is checked.
    names.sort();
    // An exact list, which also shows that files without the year in front, such as mukellef.xml,
    // are not taken. The entries carry no folder name, unlike those in the backup of a whole
    // taxpayer.
    EXPECT_EQ(names, (QStringList{QStringLiteral("2024muh.wdb"), QStringLiteral("2024notlar.txt")}));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("2024muh.wdb")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("2023muh.wdb")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("2023notlar.txt")));
    EXPECT_TRUE(trashNames().contains(QStringLiteral("2024muh.wdb")));
    // Each item in the trash has a record beside it under the same name.
    EXPECT_TRUE(QFileInfo::exists(DeletedFiles::trashFolder() + QStringLiteral("/info/2024muh.wdb.trashinfo")));
    // The taxpayer itself stays listed with its remaining year.
    const QList<Year> years = yearsOf(3, QStringLiteral("ABC.muh"));
    ASSERT_EQ(years.size(), 1);
    EXPECT_EQ(years.first().year, 2023);
}

// The backup covers both years and the name file, with the folder name in front of each entry, so
// unpacking it gives the complete ABC.muh folder again.
TEST_F(TaxpayerMaintenanceTest, DeletingATaxpayerZipsTheWholeFolder)
{
    makeAbc();
    Result r = deleteTaxpayer(3, QStringLiteral("ABC.muh"));
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_TRUE(QFileInfo(r.zipPath).fileName().startsWith(QStringLiteral("ABC.muh_")));
    bool ok = false;
    // `ok` is checked on its own, so an unreadable archive is reported as such and not as missing
    // entries.
    const auto all = qx::ZipArchive::readAll(r.zipPath, QString(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(all.contains(QStringLiteral("ABC.muh/2023muh.wdb")));
    EXPECT_TRUE(all.contains(QStringLiteral("ABC.muh/2024muh.wdb")));
    EXPECT_TRUE(all.contains(QStringLiteral("ABC.muh/mukellef.xml")));
    EXPECT_FALSE(QFileInfo::exists(mod + QStringLiteral("ABC.muh")));
    // The folder goes to the trash as one item and not file by file.
    EXPECT_TRUE(trashNames().contains(QStringLiteral("ABC.muh")));
    EXPECT_TRUE(readList(3).isEmpty());
}

TEST_F(TaxpayerMaintenanceTest, AYearFileHeldOpenRefusesTheDelete)
{
    makeAbc();
    const QString file = mod + QStringLiteral("ABC.muh/2024muh.wdb");
    {
        qx::DbConnectionPtr held = qx::DbConnection::open(file, qx::DbEngine::Sqlite);
        ASSERT_TRUE(held);
        // SQLite puts off real work on the file until the first statement runs. The query makes
        // sure that the connection has truly used the file before the probe looks at it.
        ASSERT_TRUE(ServiceDb::value(held, QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani")).isValid());
        EXPECT_TRUE(yearFileInUse(file));
        EXPECT_EQ(deleteYear(3, QStringLiteral("ABC.muh"), 2024).status, InUse);
        // A single open year is enough to block work on the whole taxpayer. Hiding is refused as
        // well, since it would rename the folder under the open file.
        EXPECT_EQ(deleteTaxpayer(3, QStringLiteral("ABC.muh")).status, InUse);
        EXPECT_EQ(moveTaxpayer(3, QStringLiteral("ABC.muh"), 1).status, InUse);
        EXPECT_TRUE(QFileInfo::exists(file));
        // The check for open files comes before the backup, so a refused delete leaves no stray
        // zip.
        EXPECT_TRUE(backups().isEmpty());
        // The probe did not disturb the open connection.
        EXPECT_TRUE(ServiceDb::exec(held, QStringLiteral("INSERT INTO MUH_HesapPlani ([Hesap Kodu], [Hesap Adı]) VALUES (?, ?)"),
                                    {QStringLiteral("100.01"), QStringLiteral("TL KASA")}));
        held->close();
    }
    // With the connection closed, the probe answers false and the same delete goes through, which
    // ties the refusals above to the open file alone.
    EXPECT_FALSE(yearFileInUse(file));
    EXPECT_TRUE(deleteYear(3, QStringLiteral("ABC.muh"), 2024).ok());
}

// The backup is the condition for deleting. If it cannot be written, the files and the list
// entries have to stay as they were, for one year and for a whole taxpayer.
TEST_F(TaxpayerMaintenanceTest, AFailedBackupStopsTheDelete)
{
    makeAbc();
    // A file where the backup folder should be: the zip cannot be written.
    writeFile(QStringLiteral("root/_deleted"), "engel");
    Result r = deleteYear(3, QStringLiteral("ABC.muh"), 2024);
    EXPECT_EQ(r.status, BackupFailed);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(mod + QStringLiteral("ABC.muh/2024muh.wdb")));
    // Still two years: the entry may not be taken off the list before the backup is there.
    EXPECT_EQ(yearsOf(3, QStringLiteral("ABC.muh")).size(), 2);
    EXPECT_EQ(deleteTaxpayer(3, QStringLiteral("ABC.muh")).status, BackupFailed);
    EXPECT_TRUE(QFileInfo::exists(mod + QStringLiteral("ABC.muh/2023muh.wdb")));
    // Checked after both attempts, so neither the year nor the folder got as far as the trash.
    EXPECT_TRUE(trashNames().isEmpty());
}

TEST_F(TaxpayerMaintenanceTest, TrashKeepsTwoDeletionsOfOneName)
{
    // Two files of the same name from different folders, with different contents so that they can
    // be told apart in the trash.
    writeFile(QStringLiteral("a/x.txt"), "1");
    writeFile(QStringLiteral("b/x.txt"), "2");
    ASSERT_TRUE(DeletedFiles::moveToTrash(path(QStringLiteral("a/x.txt"))));
    ASSERT_TRUE(DeletedFiles::moveToTrash(path(QStringLiteral("b/x.txt"))));
    const QString files = DeletedFiles::trashFolder() + QStringLiteral("/files/");
    // The first keeps its name; the second gets a number after the full name, x.txt.2. Without
    // this, the second deletion would overwrite the first.
    QFile one(files + QStringLiteral("x.txt")), two(files + QStringLiteral("x.txt.2"));
    ASSERT_TRUE(one.open(QIODevice::ReadOnly));
    ASSERT_TRUE(two.open(QIODevice::ReadOnly));
    EXPECT_EQ(one.readAll(), "1");
    EXPECT_EQ(two.readAll(), "2");
    // The record is named after the item in the trash, x.txt.2, while its Path line keeps the
    // place the file came from. That path is percent-encoded with the slashes left as they are,
    // and a file manager needs it to put the file back.
    QFile info(DeletedFiles::trashFolder() + QStringLiteral("/info/x.txt.2.trashinfo"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    EXPECT_TRUE(info.readAll().contains("Path=" + QUrl::toPercentEncoding(path(QStringLiteral("b/x.txt")), "/")));
}

}  // namespace
