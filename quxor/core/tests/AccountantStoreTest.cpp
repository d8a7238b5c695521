// The accountants' records: list order and limit, the duplicate test, the
// defaults of empty fields, codes with apostrophes, enciphered passwords.
#include "quxor/core/AccountantStore.h"
#include "quxor/core/tests/EngineRoot.h"

#include "common/services/MdlQuxorGenel_StoredPassword.h"

namespace {

using namespace AccountantStore;

// Runs each test on a fresh data root without taxpayers, with one connection to the common
// definitions file that all helpers share.
class Accountants : public EngineRoot
{
protected:
    void SetUp() override
    {
        SetUpRoot({});
        // A fatal failure or skip inside SetUpRoot only leaves that function, so it has to be
        // asked for here before the file is opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        cn_ = open(mdlQuxorDB::puOrtakTanimFile_str());
        ASSERT_TRUE(cn_);
    }
    void TearDown() override
    {
        // The connection is let go before the base class takes down what it was opened on.
        cn_.reset();
        EngineRoot::TearDown();
    }
    SaveResult add(const QString &code, const QString &name, const QString &surname)
    {
        // The empty second argument means a new record; the code of an existing record there would
        // change that one instead.
        return save(cn_, QString(), {{QStringLiteral("SM Kullanıcı Kodu"), code}, {QStringLiteral("SM Adı"), name},
                                     {QStringLiteral("SM Soyadı"), surname}});
    }
    QVariant cell(const QString &code, const QString &field)
    {
        qx::DbRows r;
        EXPECT_TRUE(listRows(cn_, &r, code));
        // A missing record and an empty field both give a null QVariant, so a null check says
        // something only where another check shows that the record exists.
        return r.rows.empty() ? QVariant() : r.rows.front().at(r.column(field));
    }
    qx::DbConnectionPtr cn_;
};

// The records are added out of order: Acar (K3) must come first, and the two Arslans are then told
// apart by name, Ali (K1) before Zeynep (K2).
TEST_P(Accountants, ListIsOrderedBySurnameThenNameAndStopsAtTen)
{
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
    // X4 to X12 are nine more records, 12 with the first three, which is more than the list may
    // show. r still holds the earlier three rows, so the final count also shows that listRows
    // replaces its result instead of adding to it.
    for (int i = 4; i <= 12; ++i)
        ASSERT_EQ(add(QStringLiteral("X%1").arg(i), QStringLiteral("Ad"), QStringLiteral("Soyad%1").arg(i, 2, 10, QLatin1Char('0'))),
                  Saved);
    ASSERT_TRUE(listRows(cn_, &r));
    EXPECT_EQ(int(r.rows.size()), kMaxAccountants);
}

TEST_P(Accountants, DuplicateCodeIsRefusedAndTheKeyOfARecordNeverChanges)
{
    ASSERT_EQ(add(QStringLiteral("O'NEIL"), QStringLiteral("Ali"), QStringLiteral("Kaya")), Saved);
    // The second record differs in name and surname; the code alone decides, and its apostrophe
    // must survive both the duplicate test and the count.
    EXPECT_EQ(add(QStringLiteral("O'NEIL"), QStringLiteral("Veli"), QStringLiteral("Kara")), DuplicateCode);
    EXPECT_EQ(countCode(cn_, QStringLiteral("O'NEIL")), 1);
    // The card of an existing record writes its other fields only.
    EXPECT_EQ(save(cn_, QStringLiteral("O'NEIL"),
                   {{QStringLiteral("SM Kullanıcı Kodu"), QStringLiteral("YENI")}, {QStringLiteral("SM Adı"), QStringLiteral("Ahmet")}}),
              Saved);
    EXPECT_EQ(cell(QStringLiteral("O'NEIL"), QStringLiteral("SM Adı")).toString(), QStringLiteral("Ahmet"));
    // The new code in the card was ignored, not stored as a second record. The old code therefore
    // still finds the record for the removal below.
    EXPECT_EQ(countCode(cn_, QStringLiteral("YENI")), 0);
    // The result is the number of removed records, so removing again gives 0 and is no error.
    EXPECT_EQ(remove(cn_, QStringLiteral("O'NEIL")), 1);
    EXPECT_EQ(remove(cn_, QStringLiteral("O'NEIL")), 0);
}

TEST_P(Accountants, EmptyFieldsStoreTheirDefaultsAndPasswordsOnlyTheirCipher)
{
    // The caller enciphers and save stores the text as it is, which is why the field read back
    // must equal this cipher exactly.
    const QString stored = encipherTyped(QStringLiteral("gizli12"));
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(QStringLiteral("gizli12")));
    ASSERT_EQ(save(cn_, QString(),
                   {{QStringLiteral("SM Kullanıcı Kodu"), QStringLiteral("K1")}, {QStringLiteral("SM Adı"), QString()},
                    {QStringLiteral("mail port"), QString()}, {QStringLiteral("SM Parola"), stored},
                    {QStringLiteral("mail password"), encipherTyped(QString())}}),
              Saved);
    EXPECT_EQ(cell(QStringLiteral("K1"), QStringLiteral("mail port")).toInt(), 0);
    // A null would also read as 0 through toInt, so only this check proves that a real 0 was
    // stored.
    EXPECT_FALSE(cell(QStringLiteral("K1"), QStringLiteral("mail port")).isNull());
    EXPECT_TRUE(cell(QStringLiteral("K1"), QStringLiteral("SM Adı")).isNull());
    EXPECT_TRUE(cell(QStringLiteral("K1"), QStringLiteral("mail password")).isNull());  // never an enciphered ""
    const QString back = cell(QStringLiteral("K1"), QStringLiteral("SM Parola")).toString();
    EXPECT_EQ(back, stored);
    EXPECT_EQ(MdlQuxorGenel::gs_xxx_sifreCoz(back), QStringLiteral("gizli12"));
}

QX_ENGINES(Accountants);

TEST(AccountantFields, MainProgramCardLeavesOutTheDocumentServiceFields)
{
    QStringList names;
    for (const Field &f : fields(true))
        names << f.name;
    EXPECT_FALSE(names.contains(QStringLiteral("mihsap user")));
    EXPECT_FALSE(names.contains(QStringLiteral("fld_str_eBeyanApikeyæ")));
    EXPECT_EQ(names.first(), QStringLiteral("SM Kullanıcı Kodu"));
    // The full list has three fields more than the main program's card; two of them are named
    // above.
    EXPECT_EQ(fields(false).size(), fields(true).size() + 3);
}

}  // namespace
