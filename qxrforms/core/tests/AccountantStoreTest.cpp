// The accountants' records: list order and limit, the duplicate test, the
// defaults of empty fields, codes with apostrophes, enciphered passwords.
#include "qxrforms/core/AccountantStore.h"
#include "QxrCoreTestSupport.h"

#include "common/formats/FormatsSettings.h"
#include "common/formats/mdlChlString.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QFile>

namespace {

using namespace AccountantStore;

// Each test runs on the engine named by GetParam(), with a data root of its own and one
// connection, cn_, to the shared definitions file. Tests use the store for normal work and run()
// for rows that the store would refuse or change.
class Accountants : public qxrtest::EngineRootTest
{
protected:
    void SetUp() override
    {
        RootFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here; otherwise the builder would go on without a usable root.
        if (HasFatalFailure() || IsSkipped())
            return;
        QString err;
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(path(QStringLiteral("root")) + QLatin1Char('/'), {}, &err))
            << err.toStdString();
        qx::DbStatus st;
        cn_ = qx::DbConnection::open(mdlQuxorDB::puOrtakTanimFile_str(), GetParam(), &st);
        ASSERT_TRUE(cn_) << st.message.toStdString();
    }
    void TearDown() override
    {
        cn_.reset();
        RootFixture::TearDown();
    }
    // Writes past the store's checks, which is how a test gets a code with a quote or a secret in
    // clear into the table. The ASSERT ends this helper only; the calling test goes on.
    void run(const QString &sql, const QVariantList &params)
    {
        qx::DbStatus st;
        ASSERT_TRUE(cn_->exec(sql, params, &st)) << st.message.toStdString();
    }
    // The empty second argument of save() asks for a new record; a test that changes a record
    // passes its existing code there instead.
    SaveResult add(const QString &code, const QString &name, const QString &surname)
    {
        return save(cn_, QString(), {{QStringLiteral("SM Kullanıcı Kodu"), code}, {QStringLiteral("SM Adı"), name},
                                     {QStringLiteral("SM Soyadı"), surname}});
    }
    // Reads one field through the store's list, filtered by code. When no row matches it returns a
    // null QVariant, so isNull() alone can't tell an empty field from an absent record. EXPECT is
    // used because ASSERT can't stand in a function that returns a value.
    QVariant cell(const QString &code, const QString &field)
    {
        qx::DbRows r;
        EXPECT_TRUE(listRows(cn_, &r, code));
        return r.rows.empty() ? QVariant() : r.rows.front().at(r.column(field));
    }
    qx::DbConnectionPtr cn_;
};

TEST_P(Accountants, ListIsOrderedBySurnameThenNameAndStopsAtTen)
{
    // The three are entered out of order. By surname Acar comes first (K3), and the two Arslans
    // are then parted by name, Ali (K1) before Zeynep (K2).
    ASSERT_EQ(add(QStringLiteral("K2"), QStringLiteral("Zeynep"), QStringLiteral("Arslan")), Saved);
    ASSERT_EQ(add(QStringLiteral("K1"), QStringLiteral("Ali"), QStringLiteral("Arslan")), Saved);
    ASSERT_EQ(add(QStringLiteral("K3"), QStringLiteral("Can"), QStringLiteral("Acar")), Saved);
    qx::DbRows r;
    ASSERT_TRUE(listRows(cn_, &r));
    ASSERT_EQ(r.rows.size(), 3u);
    const int code = r.column(QStringLiteral("SM Kullanıcı Kodu"));
    EXPECT_EQ(r.rows[0].at(code).toString(), QStringLiteral("K3"));
    EXPECT_EQ(r.rows[1].at(code).toString(), QStringLiteral("K1"));
    EXPECT_EQ(r.rows[2].at(code).toString(), QStringLiteral("K2"));
    // Nine more records, X4 to X12, make twelve in all, so the limit has to cut the list.
    for (int i = 4; i <= 12; ++i)
        ASSERT_EQ(add(QStringLiteral("X%1").arg(i), QStringLiteral("Ad"), QStringLiteral("Soyad%1").arg(i, 2, 10, QLatin1Char('0'))),
                  Saved);
    ASSERT_TRUE(listRows(cn_, &r));
    EXPECT_EQ(int(r.rows.size()), kMaxAccountants);
}

TEST_P(Accountants, DuplicateCodeIsRefusedAndTheKeyOfARecordNeverChanges)
{
    // A code with a quote is no longer typed, but an older card may hold one.
    EXPECT_EQ(add(QStringLiteral("O'NEIL"), QStringLiteral("Ali"), QStringLiteral("Kaya")), BadCode);
    // save() has just refused this code, so the row is put in directly; the bound parameters carry
    // the apostrophe without any quoting.
    run(QStringLiteral("INSERT INTO [SMM_Bilgileri] ( [SM Kullanıcı Kodu], [SM Adı], [SM Soyadı] ) VALUES ( ?, ?, ? )"),
        {QStringLiteral("O'NEIL"), QStringLiteral("Ali"), QStringLiteral("Kaya")});
    EXPECT_EQ(countCode(cn_, QStringLiteral("O'NEIL")), 1);
    ASSERT_EQ(add(QStringLiteral("K1"), QStringLiteral("Ali"), QStringLiteral("Kaya")), Saved);
    EXPECT_EQ(add(QStringLiteral("K1"), QStringLiteral("Veli"), QStringLiteral("Kara")), DuplicateCode);
    EXPECT_EQ(countCode(cn_, QStringLiteral("K1")), 1);
    // The card of an existing record writes its other fields only.
    EXPECT_EQ(save(cn_, QStringLiteral("O'NEIL"),
                   {{QStringLiteral("SM Kullanıcı Kodu"), QStringLiteral("YENI")}, {QStringLiteral("SM Adı"), QStringLiteral("Ahmet")}}),
              Saved);
    // save() took O'NEIL as the key of a record although it fails the check for new codes, so an
    // older card stays editable. The code YENI among the values was passed over without an error.
    EXPECT_EQ(cell(QStringLiteral("O'NEIL"), QStringLiteral("SM Adı")).toString(), QStringLiteral("Ahmet"));
    EXPECT_EQ(countCode(cn_, QStringLiteral("YENI")), 0);
    EXPECT_EQ(remove(cn_, QStringLiteral("O'NEIL")), 1);
    EXPECT_EQ(remove(cn_, QStringLiteral("O'NEIL")), 0);
}

TEST_P(Accountants, EmptyFieldsStoreTheirDefaultsAndPasswordsOnlyTheirCipher)
{
    // none starts as "x" to show that enciphering an empty entry clears it; a leftover "x" would
    // reach the record as a non-null password below.
    QString stored, none = QStringLiteral("x");
    ASSERT_TRUE(encipherTyped(QStringLiteral("gizli12"), &stored));
    ASSERT_TRUE(encipherTyped(QString(), &none));
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(QStringLiteral("gizli12")));
    // The password goes in already enciphered. save() stores it as given; enciphering it again
    // would break the later comparison with stored.
    ASSERT_EQ(save(cn_, QString(),
                   {{QStringLiteral("SM Kullanıcı Kodu"), QStringLiteral("K1")}, {QStringLiteral("SM Adı"), QString()},
                    {QStringLiteral("mail port"), QString()}, {QStringLiteral("SM Parola"), stored},
                    {QStringLiteral("mail password"), none}}),
              Saved);
    EXPECT_EQ(cell(QStringLiteral("K1"), QStringLiteral("mail port")).toInt(), 0);
    // toInt() gives 0 for a null too, so this check is what proves that the port was stored as 0.
    // It also proves that the record exists, which the two isNull() checks after it rely on.
    EXPECT_FALSE(cell(QStringLiteral("K1"), QStringLiteral("mail port")).isNull());
    EXPECT_TRUE(cell(QStringLiteral("K1"), QStringLiteral("SM Adı")).isNull());
    EXPECT_TRUE(cell(QStringLiteral("K1"), QStringLiteral("mail password")).isNull());  // never an enciphered ""
    const QString back = cell(QStringLiteral("K1"), QStringLiteral("SM Parola")).toString();
    EXPECT_EQ(back, stored);
    EXPECT_EQ(MdlQuxorGenel::gs_xxx_sifreCoz(back), QStringLiteral("gizli12"));
}

// The API keys and secrets: what is typed is stored as field cipher, and a
// value an older version left in clear is enciphered when the list is first read.
TEST_P(Accountants, ApiSecretsAreCipherTextOnDiskAndOldClearOnesAreEncipheredOnFirstRead)
{
    const QString secret = QStringLiteral("APISIRRI-7f3a91c2");
    // Unlike the password, the two API fields are handed over in clear, and save() itself
    // enciphers them.
    ASSERT_EQ(save(cn_, QString(),
                   {{QStringLiteral("SM Kullanıcı Kodu"), QStringLiteral("K1")},
                    {QStringLiteral("SM apiKey"), QStringLiteral("APIANAHTARI-K1")},
                    {QStringLiteral("SM apiSecret"), secret}}),
              Saved);
    // An older file's row, written in clear.
    run(QStringLiteral("INSERT INTO [SMM_Bilgileri] ( [SM Kullanıcı Kodu], [SM apiKey], [SM apiSecret] ) VALUES ( ?, ?, ? )"),
        {QStringLiteral("ESKI"), QStringLiteral("APIANAHTARI-ESKI"), QStringLiteral("ESKISIRRI-55aa")});
    qx::DbRows r;
    // This read has to come before the raw checks, because it is what turns the clear values of
    // the ESKI row into cipher.
    ASSERT_TRUE(listRows(cn_, &r));
    const struct {
        const char *code, *field, *plain;
    } values[] = {{"K1", "SM apiKey", "APIANAHTARI-K1"},
                  {"K1", "SM apiSecret", "APISIRRI-7f3a91c2"},
                  {"ESKI", "SM apiKey", "APIANAHTARI-ESKI"},
                  {"ESKI", "SM apiSecret", "ESKISIRRI-55aa"}};
    for (const auto &v : values) {
        // Read back without the store, as the database keeps it.
        bool ok = false;
        const QVariant raw = ServiceDb::value(cn_, QStringLiteral("SELECT [") + QString::fromUtf8(v.field)
                                                       + QStringLiteral("] FROM [SMM_Bilgileri] WHERE [SM Kullanıcı Kodu] = ?"),
                                              {QString::fromUtf8(v.code)}, 1, 0, &ok);
        ASSERT_TRUE(ok);
        EXPECT_TRUE(mdlChlString::puIsFieldCipher_bln(raw.toString())) << v.code << " " << v.field;
        EXPECT_EQ(MdlQuxorGenel::gs_xxx_sifreCoz(raw.toString()), QString::fromUtf8(v.plain));
    }
    if (GetParam() == qx::DbEngine::Sqlite) {
        // The connection is closed and the broker shut down before the file is read as bytes, so
        // that the search sees what the closed database left on disk.
        cn_->close();
        mdlQuxorDB::shutdown();
        QFile f(mdlQuxorDB::puOrtakTanimFile_str());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray disk = f.readAll();
        // What the card stored was never written in clear (the old row's
        // clear bytes may linger in the file's free space until it is reused).
        for (const auto &v : values) {
            if (QByteArray(v.code) == "K1") {
                EXPECT_FALSE(disk.contains(QByteArray(v.plain))) << v.plain;
            }
        }
    }
}

// The field key's file open to others (0640): nothing is enciphered under
// it, the save says why, and what was stored before stays.
TEST_P(Accountants, KeyFileOpenToOthersFailsTheSaveWithItsCauseAndKeepsTheOldValue)
{
    ASSERT_EQ(save(cn_, QString(), {{QStringLiteral("SM Kullanıcı Kodu"), QStringLiteral("K1")},
                                    {QStringLiteral("SM apiSecret"), QStringLiteral("ILK-SIR")}}),
              Saved);
    const QString before = cell(QStringLiteral("K1"), QStringLiteral("SM apiSecret")).toString();
    ASSERT_TRUE(mdlChlString::puIsFieldCipher_bln(before));
    const QString key = QDir(qx::formats::settingsFolder()).filePath(QStringLiteral("keys/FieldPassPhrase.key"));
    ASSERT_TRUE(QFile::exists(key));
    ASSERT_TRUE(QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    // The old text in stored must survive the failure: encipherTyped() returns false, leaves its
    // output alone and puts the key's path and the wanted mode 0600 into why.
    QString stored = QStringLiteral("eski"), why;
    EXPECT_FALSE(encipherTyped(QStringLiteral("yeni"), &stored, &why));
    EXPECT_EQ(stored, QStringLiteral("eski"));
    EXPECT_TRUE(why.contains(key)) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("0600"))) << why.toStdString();
    qx::DbStatus st;
    // save() meets the same refusal but reports it through its result code and st.message, which
    // opens with the general failure text and also names the key file.
    EXPECT_EQ(save(cn_, QStringLiteral("K1"), {{QStringLiteral("SM apiSecret"), QStringLiteral("YENI-SIR")}}, &st),
              CipherError);
    EXPECT_TRUE(st.message.startsWith(cipherFailureText(QString()))) << st.message.toStdString();
    EXPECT_TRUE(st.message.contains(key));
    EXPECT_EQ(cell(QStringLiteral("K1"), QStringLiteral("SM apiSecret")).toString(), before);
    // The owner-only mode is put back before deciphering, so the last check shows that the kept
    // value still opens with the same key.
    QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(MdlQuxorGenel::gs_xxx_sifreCoz(before), QStringLiteral("ILK-SIR"));
}

QUXOR_ENGINE_SUITE(Accountants);

// Eight characters are the upper limit, so "12345678" passes and "123456789" fails. Letters
// outside ASCII count as letters, while blanks, quotes, dots and slashes don't, and an empty code
// is refused.
TEST(AccountantFields, ACodeIsLettersAndDigitsUpToEight)
{
    for (const char *good : {"12345678", "SMM01", "ÇİĞ1"})
        EXPECT_TRUE(isValidCode(QString::fromUtf8(good))) << good;
    for (const char *bad : {"", "../../x", "A/B", "A B", "123456789", "A\\B", "O'NEIL", "a.b"})
        EXPECT_FALSE(isValidCode(QString::fromUtf8(bad))) << bad;
}

// fields(true) gives the shorter set. Two names are checked as absent, and the size difference of
// three notices a field added or dropped on one side only.
TEST(AccountantFields, MainProgramCardLeavesOutTheDocumentServiceFields)
{
    QStringList names;
    for (const Field &f : fields(true))
        names << f.name;
    EXPECT_FALSE(names.contains(QStringLiteral("mihsap user")));
    EXPECT_FALSE(names.contains(QStringLiteral("fld_str_eBeyanApikeyæ")));
    EXPECT_EQ(names.first(), QStringLiteral("SM Kullanıcı Kodu"));
    EXPECT_EQ(fields(false).size(), fields(true).size() + 3);
}

}  // namespace
