/*
 * Checks the code pickers and the copying of an accountant's data onto a card without opening a
 * window. An installed handler records each request and returns a prepared answer, so a test sees
 * both what was asked and what the caller made of the reply. The copy writes into a map that
 * stands in for the form's columns, where an untouched column can be told from an emptied one. The
 * handler and the firm values stay set after a call, so they are taken out again.
 */
#include "ServicesDbSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/ClsVals.h"
#include "common/services/MdlQuxorGenel_CodeLists.h"
#include "common/services/MdlQuxorGenel_Firm.h"

#include <map>

using namespace MdlQuxorGenel;

namespace {

class CodeLists : public ServicesDbTest
{
protected:
    void TearDown() override
    {
        // The handler captures locals of the test by reference, so it may not outlive the test
        // body's use of it.
        setCodeListHandler({});
        ServicesDbTest::TearDown();
    }
};

TEST_P(CodeLists, ChoicesAreTakenOnlyWhenMadeAndTheModuleStays)
{
    QList<CodeListRequest> asked;
    CodeListAnswer next;
    // The answer is captured by reference: assigning to next changes the following reply without
    // installing a new handler.
    setCodeListHandler([&](const CodeListRequest &r) {
        asked << r;
        return next;
    });
    QString code = "471101";
    // The fields are the tag, the quit flag, the code, the name and the province. A filled tag
    // with no quit flag means a choice was made.
    next = {"1", false, "692001", "", ""};
    EXPECT_TRUE(gf_bln_FaaliyetKod(code, "RowId IN ( '1' ) "));
    EXPECT_EQ(code, "692001");
    EXPECT_EQ(asked.last().formType, CodeListActivity);
    EXPECT_EQ(asked.last().firstCode, "471101");
    EXPECT_EQ(asked.last().where, "RowId IN ( '1' ) ");

    next = {"", false, "999", "", ""};  // cancelled
    EXPECT_FALSE(gf_bln_FaaliyetKod(code, QString()));
    next = {"1", true, "999", "", ""};  // the module quits meanwhile
    EXPECT_FALSE(gf_bln_TcrtSclMd(code));
    // Both refused answers carried 999, so the old code shows that neither reached the caller's
    // variable.
    EXPECT_EQ(code, "692001");

    QString name, province;
    next = {"1", false, "034251", "Kadıköy", "İstanbul"};
    EXPECT_TRUE(gVrgDaireKod(code, name, province));
    EXPECT_EQ(asked.last().formType, CodeListTaxOffice);
    EXPECT_EQ(name + "/" + province + "/" + code, "Kadıköy/İstanbul/034251");

    // The firm's own codes, each in its quotes, and 999999 always.
    auto firm = std::make_shared<FirmValues>();
    firm->setValue("Faaliyet Kodu", "692001, 471101");
    setFirmValues(firm);
    next = {"1", false, "471101", "", ""};
    EXPECT_TRUE(gf_bln_FaaliyetKodEX(code));
    // The firm's text is split at the comma alone, so the blank after it stays inside the second
    // pair of quotes.
    EXPECT_EQ(asked.last().where, "RowId IN ( '999999','692001',' 471101') ");
    setFirmValues(nullptr);

    // Occupations: the return column, and the tag's number decides.
    struct Case {
        QString column, expectColumn, tag, result;
    };
    // The column is matched in any letter case and passed on in lower case, and one that is not
    // known, such as Adı, falls back to Kodu. The tag is read as a number: "2 " with its blank
    // counts as a choice, while "0" and "" give back 1111.11.
    const Case cases[] = {
        {"SSK_KOD", "ssk_kod", "1", "9999.01"},
        {"kodu", "kodu", "2 ", "9999.01"},
        {"Adı", "Kodu", "1", "9999.01"},
        {"kodu", "kodu", "0", "1111.11"},   // nothing chosen: the given code
        {"kodu", "kodu", "", "1111.11"},
    };
    for (const Case &c : cases) {
        next = {c.tag, true, "9999.01", "", ""};  // the quit flag is not asked here
        EXPECT_EQ(gf_str_prsMslkKod("1111.11", c.column), c.result) << c.column.toStdString() << "/" << c.tag.toStdString();
        EXPECT_EQ(asked.last().returnColumn, c.expectColumn);
        EXPECT_EQ(asked.last().formType, CodeListOccupation);
    }

    // The office automation offers none.
    svctest::setKind(6);
    const int before = int(asked.size());
    EXPECT_FALSE(gf_bln_FaaliyetKod(code, QString()));
    // An empty text here, not the given code as when nothing is chosen; the unchanged request
    // count shows the handler was not reached.
    EXPECT_EQ(gf_str_prsMslkKod("1111.11", "kodu"), QString());
    EXPECT_EQ(asked.size(), before);
}

// Starts each column with an invalid QVariant, so a later check can tell a column that was never
// written from one that received an empty text.
class FakeCard : public CardColumns
{
public:
    explicit FakeCard(const QStringList &keys)
    {
        for (const QString &k : keys)
            values[k] = QVariant();
    }
    bool hasColumn(const QString &key) const override { return values.count(key) > 0; }
    void setColumnValue(const QString &key, const QVariant &value) override { values[key] = value; }
    std::map<QString, QVariant> values;
};

TEST_P(CodeLists, AccountantCopyLeavesThePasswordAndTheServiceCredentialsBehind)
{
    const ServiceDb::Connection defs = mdlQuxorDB::puCn_ado(3);
    ASSERT_TRUE(mdlDatabaseAdo::DBAddField(defs, "SMM_Bilgileri", "Parola", "TXT"));
    // The two columns are added just where the table lacks them, so the test works with either
    // state of the definitions database.
    for (const char *f : {"SM apiKey", "SM apiSecret"}) {
        const qx::DbTableInfo *t = defs->tableInfo("SMM_Bilgileri");
        if (!t || t->columnIndex(QString::fromUtf8(f)) < 0) {
            ASSERT_TRUE(mdlDatabaseAdo::DBAddField(defs, "SMM_Bilgileri", QString::fromUtf8(f), "TXT"));
        }
    }
    // The doubled quote stores the code as O'K. Looking it up below with its single quote shows
    // that such a code does not break the statement.
    run(defs, "INSERT INTO SMM_Bilgileri ( [SM Kullanıcı Kodu], [SM Adı], [SM Soyadı], [SM Vergi Sicil No], [SM Şifre], "
              "[SM Parola], [Parola], [SM apiKey], [SM apiSecret] ) VALUES ( 'O''K', 'Ayşe', 'Kaya', '1234567890', "
              "'gizli', 'gizli', 'gizli', 'anahtar', 'sır' )");
    FakeCard card({"SM Adı", "SM Soyadı", "SM Şifre", "SM Parola", "Parola", "SM Vergi Sicil No", "SM Adresi",
                   "SM apiKey", "SM apiSecret"});
    FakeCard other({"SM Adı"});
    EXPECT_TRUE(SM_BilgiKopyala("O'K", &card, &other));
    EXPECT_EQ(card.values["SM Adı"].toString(), "Ayşe");
    EXPECT_EQ(card.values["SM Vergi Sicil No"].toString(), "1234567890");
    // Invalid means that the copy never wrote these columns, even though the card offers them and
    // the row has values for them.
    for (const char *secret : {"SM Şifre", "SM Parola", "Parola", "SM apiKey", "SM apiSecret"})
        EXPECT_FALSE(card.values[secret].isValid()) << secret;
    // The INSERT gives no address, so the row holds NULL there.
    EXPECT_TRUE(card.values["SM Adresi"].isValid());  // null-safe: an empty text
    EXPECT_EQ(card.values["SM Adresi"].toString(), "");
    EXPECT_EQ(other.values["SM Adı"].toString(), "Ayşe");
    EXPECT_FALSE(SM_BilgiKopyala("YOK", &card));
}

QUXOR_ENGINE_SUITE(CodeLists);

}  // namespace
