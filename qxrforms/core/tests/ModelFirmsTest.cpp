// Model firms on disk: listing from nested folders, a new model copied from
// an existing one, refused names that leave nothing behind, and deletion
// into the trash, on both engines.
#include "QxrCoreTestSupport.h"

#include "qxrforms/core/DeletedFiles.h"

#include "common/data/broker/DbFiles.h"
#include "common/helpers/TextCodec.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>


namespace {

// Each test gets a new data root with just the shipped model, tekduzen, on the engine named by
// GetParam(). The helpers show the models in three ways: as ModelFirms lists them, as entries on
// disk and as rows in a model's chart of accounts.
class ModelFirmsTest : public qxrtest::EngineRootTest
{
protected:
    void SetUp() override
    {
        RootFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QString err;
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root, {}, &err)) << err.toStdString();
        ASSERT_TRUE(ModelFirms::ensureShipped(&err)) << err.toStdString();
    }
    void TearDown() override
    {
        RootFixture::TearDown();
    }
    static QString tekduzen() { return ModelFirms::root() + QStringLiteral("tekduzen"); }
    // Counts the chart rows of a model that match where, by default those of account 100. The text
    // "(yok)" stands for a model whose database can't be opened, so comparing two of these results
    // means little unless one is known to be a number.
    QString chartOf(const QString &folder, const QString &where = QStringLiteral("[Hesap Kodu] = '100'"))
    {
        qx::DbConnectionPtr cn = qx::DbConnection::open(ModelFirms::templateOf(folder), GetParam());
        if (!cn)
            return QStringLiteral("(yok)");
        const QString v = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani WHERE ") + where).toString();
        cn->close();
        return v;
    }
    // Gives each model as name@folder, with the folder relative to the model root, so Ticaret
    // appears as "Ticari Firmalar@Ticaret". Sorting makes the result independent of the order in
    // which ModelFirms::list() returns the models.
    QStringList listed() const
    {
        QStringList out;
        for (const ModelFirms::Model &m : ModelFirms::list())
            out << m.name + QLatin1Char('@') + m.path.mid(ModelFirms::root().size());
        out.sort();
        return out;
    }
    // Everything below the model root, files and folders, on disk.
    static QStringList onDisk()
    {
        QStringList out;
        // Hidden entries are included so that a leftover hidden file can't escape the
        // before-and-after comparisons.
        QDirIterator it(ModelFirms::root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next().mid(ModelFirms::root().size());
        out.sort();
        return out;
    }
};

TEST_P(ModelFirmsTest, NewModelsCopiedFromNestedOnesAreListedWithTheirOwnFolders)
{
    QString err;
    ASSERT_TRUE(ModelFirms::createFrom(QStringLiteral("Ticaret"), QStringLiteral("Ticari Firmalar"), tekduzen(), &err))
        << err.toStdString();
    // A model kept in a sub-folder of another one, copied from the first copy.
    ASSERT_TRUE(QDir().mkpath(ModelFirms::root() + QStringLiteral("Ticaret/Alt")));
    // createFrom() takes a single folder name, not a path, so the nested model is made beside the
    // first and then moved into Ticaret/Alt.
    ASSERT_TRUE(ModelFirms::createFrom(QStringLiteral("Ticaret2"), QStringLiteral("İnşaat"), ModelFirms::root() + QStringLiteral("Ticaret"), &err))
        << err.toStdString();
    ASSERT_TRUE(DbFiles::renameFolder(ModelFirms::root() + QStringLiteral("Ticaret2"),
                                      ModelFirms::root() + QStringLiteral("Ticaret/Alt/Insaat"))
                    .ok());
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Tekdüzen Hesap Planı@tekduzen"), QStringLiteral("Ticari Firmalar@Ticaret"),
                                     QStringLiteral("İnşaat@Ticaret/Alt/Insaat")}));
    // The name file as the office's other programs read it: the name between quotes.
    QFile name(ModelFirms::root() + QStringLiteral("Ticaret/listeAdi.HSP"));
    ASSERT_TRUE(name.open(QIODevice::ReadOnly));
    // The comparison is exact: no line break follows the closing quote in a file that createFrom()
    // writes. The reader accepts one all the same, as the damaged model's name file further down
    // shows.
    EXPECT_EQ(qx::decodeTextAuto(name.readAll()), QStringLiteral("\"Ticari Firmalar\""));
    EXPECT_EQ(QFileInfo(ModelFirms::templateOf(ModelFirms::root() + QStringLiteral("Ticaret"))).fileName(),
              QStringLiteral("XXXX") + mdlQuxorDB::puModulDbFile_str(3));
    // The chart came along whole.
    EXPECT_EQ(chartOf(ModelFirms::root() + QStringLiteral("Ticaret/Alt/Insaat"), QStringLiteral("1 = 1")),
              chartOf(tekduzen(), QStringLiteral("1 = 1")));
    // A real number here confirms that the copy could be opened; in the comparison of totals
    // above, two databases that failed to open would also have come out equal.
    EXPECT_EQ(chartOf(ModelFirms::root() + QStringLiteral("Ticaret/Alt/Insaat")), QStringLiteral("1"));
}

TEST_P(ModelFirmsTest, ATakenOrBadFolderNameIsRefusedAndNothingIsWritten)
{
    // One picture of the disk serves for all the refusals, so a folder left behind by any single
    // case is noticed at the end.
    const QStringList before = onDisk();
    // Only the start of each message is compared. TEKDUZEN is refused as taken because the test
    // for an existing folder ignores letter case, and both C:x and a name with a leading blank
    // count as not being a single folder name.
    struct Case {
        const char *folder;
        const char *message;
    } cases[] = {
        {"tekduzen", "Aynı İsimde Bir Model Firma Var!"},
        {"TEKDUZEN", "Aynı İsimde Bir Model Firma Var!"},
        {"", "Kayıt bölümü boş bırakılamaz!"},
        {"..", "Kayıt bölümü tek bir klasör adı olmalıdır"},
        {"../disari", "Kayıt bölümü tek bir klasör adı olmalıdır"},
        {"a/b", "Kayıt bölümü tek bir klasör adı olmalıdır"},
        {"a\\b", "Kayıt bölümü tek bir klasör adı olmalıdır"},
        {"C:x", "Kayıt bölümü tek bir klasör adı olmalıdır"},
        {" Bosluk", "Kayıt bölümü tek bir klasör adı olmalıdır"},
        {"Yıldız*", "Kayıt bölümü * ? \" < > | karakterlerini içeremez!"},
        {"Soru?", "Kayıt bölümü * ? \" < > | karakterlerini içeremez!"},
        {"a|b", "Kayıt bölümü * ? \" < > | karakterlerini içeremez!"},
    };
    for (const Case &c : cases) {
        QString err;
        EXPECT_FALSE(ModelFirms::createFrom(QString::fromUtf8(c.folder), QStringLiteral("Yeni"), tekduzen(), &err)) << c.folder;
        EXPECT_TRUE(err.startsWith(QString::fromUtf8(c.message))) << c.folder << " " << err.toStdString();
    }
    // A source outside the model root is no model.
    QString err;
    EXPECT_FALSE(ModelFirms::createFrom(QStringLiteral("Yeni"), QStringLiteral("Yeni"), root + QStringLiteral("_data"), &err));
    EXPECT_EQ(err, QStringLiteral("Seçilen model firmanın veritabanı bulunamadı!"));
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Tekdüzen Hesap Planı@tekduzen")});
    qx::DbStatus st;
    EXPECT_FALSE(DbFiles::folderExists(ModelFirms::root() + QStringLiteral("Yeni"), &st));
}

TEST_P(ModelFirmsTest, ADeletedModelGoesToTheTrashWithItsChart)
{
    QString err;
    ASSERT_TRUE(ModelFirms::createFrom(QStringLiteral("Sil"), QStringLiteral("Silinecek"), tekduzen(), &err)) << err.toStdString();
    const QString folder = ModelFirms::root() + QStringLiteral("Sil");
    // The path is fetched while the model still exists, since the later DbFiles::exists() check
    // would prove nothing with an empty path.
    const QString db = ModelFirms::templateOf(folder);
    // A connection of the broker's on the model does not keep it.
    ASSERT_TRUE(ModelFirms::remove(folder, &err)) << err.toStdString();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Tekdüzen Hesap Planı@tekduzen")});
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(DbFiles::exists(db));
    const QString trashed = DeletedFiles::trashFolder() + QStringLiteral("/files/Sil/XXXX") + mdlQuxorDB::puModulDbFile_str(3);
    ASSERT_TRUE(QFileInfo::exists(trashed));
    // The trashed database is opened as SQLite whichever engine the test runs on, so a deleted
    // model has to be kept as a SQLite file.
    qx::DbConnectionPtr kept = qx::DbConnection::open(trashed, qx::DbEngine::Sqlite);
    ASSERT_TRUE(kept);
    EXPECT_EQ(ServiceDb::value(kept, QStringLiteral("SELECT [Hesap Adı] FROM MUH_HesapPlani WHERE [Hesap Kodu] = '100'")).toString(),
              QStringLiteral("KASA"));
    kept->close();
    // Only folders inside the model root are taken.
    EXPECT_FALSE(ModelFirms::remove(root + QStringLiteral("_data"), &err));
    // The model root itself is refused too; taking it would send all the models to the trash at
    // once.
    EXPECT_FALSE(ModelFirms::remove(ModelFirms::root(), &err));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("_data")).isDir());
}

// A copy that fails part-way leaves no folder behind and says why.
TEST_P(ModelFirmsTest, AFailedCopyRemovesTheNewFolderAndSaysWhy)
{
    if (GetParam() != qx::DbEngine::Sqlite)
        GTEST_SKIP() << "a damaged database file exists only on SQLite";
    const QString broken = ModelFirms::root() + QStringLiteral("Bozuk/");
    ASSERT_TRUE(QDir().mkpath(broken));
    QFile name(broken + QStringLiteral("LISTEADI.HSP"));
    ASSERT_TRUE(name.open(QIODevice::WriteOnly));
    name.write("\"Bozuk Model\"\r\n");
    name.close();
    QFile db(broken + QStringLiteral("xxxxMUH.wdb"));
    ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    // 4096 bytes of x have no SQLite header, so the file exists and the model is listed, but its
    // contents can't be copied as a database.
    db.write(QByteArray(4096, 'x'));
    db.close();
    // Names on disk are found whatever their letter case.
    EXPECT_TRUE(listed().contains(QStringLiteral("Bozuk Model@Bozuk")));
    ASSERT_FALSE(ModelFirms::templateOf(broken).isEmpty());
    // Taken after the damaged model is in place, so that a difference can come only from what
    // createFrom() left behind.
    const QStringList before = onDisk();
    QString err;
    EXPECT_FALSE(ModelFirms::createFrom(QStringLiteral("Kopya"), QStringLiteral("Kopya"), broken, &err));
    EXPECT_TRUE(err.startsWith(QStringLiteral("Model firma veritabanı kopyalanamadı"))) << err.toStdString();
    EXPECT_EQ(onDisk(), before);
}

QUXOR_ENGINE_SUITE(ModelFirmsTest);

}  // namespace
