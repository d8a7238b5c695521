/*
 * Checks the named parameters kept in PRM_Values, the number formats taken from the office's
 * options, and the query, message and parameter texts stored in the common database. Parameters
 * goes through PRMValue, then counts rows directly or looks at the connection's transaction depth
 * to see what really happened. StoredTexts adds its own rows to the common database and reads them
 * through the APP_ functions, with a recorder catching the error boxes. Formats are cached, so the
 * cache must be reset before a changed one is read again.
 */
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Formatters.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "ServicesDbSupport.h"

using namespace MdlQuxorGenel;

namespace {

class Parameters : public ServicesDbTest
{
protected:
    // Counts straight in the table of connection 1, so a default handed out by PRMValue cannot be
    // mistaken for a stored row.
    qint64 rows(const QString &section, const QString &key)
    {
        return count(mdlQuxorDB::puCn_ado(1),
                     QStringLiteral("SELECT COUNT(*) FROM PRM_Values WHERE [Section] = ? AND [Key] = ?"), {section, key});
    }
};

TEST_P(Parameters, ReadWriteDelete)
{
    const QString s = QStringLiteral("KDV"), k = QStringLiteral("Oran");
    EXPECT_EQ(PRMValue(PrmRead, s, k, PrmTaxpayerYear, 18), QVariant(18)) << "a missing key reads as the default";
    bool ok = false;
    // Deleting a key that is not there gives an invalid value, just as a failure does. The ok flag
    // tells them apart, and here it must be true.
    EXPECT_FALSE(PRMValue(PrmDelete, s, k, PrmTaxpayerYear, QVariant(), {}, &ok).isValid());
    EXPECT_TRUE(ok);
    EXPECT_EQ(rows(s, k), 0);

    // A write returns the value written, and stored values come back as text, so the comparisons
    // go through toString().
    EXPECT_EQ(PRMValue(PrmWrite, s, k, PrmTaxpayerYear, QStringLiteral("20")).toString(), QStringLiteral("20"));
    EXPECT_EQ(rows(s, k), 1);
    EXPECT_EQ(PRMValue(PrmRead, s, k, PrmTaxpayerYear, 18).toString(), QStringLiteral("20"));
    PRMValue(PrmWrite, s, k, PrmTaxpayerYear, qx::vbNull());
    EXPECT_EQ(rows(s, k), 1) << "a second write updates the row";
    // An existing row with an empty value wins over the default: the result is an empty text, not
    // 18.
    EXPECT_EQ(PRMValue(PrmRead, s, k, PrmTaxpayerYear, 18).toString(), QString()) << "null is stored as empty";

    // Deleting an existing key returns the value it held, here the empty text, in contrast to the
    // invalid value for a missing key above.
    EXPECT_EQ(PRMValue(PrmDelete, s, k, PrmTaxpayerYear), QVariant(QString()));
    EXPECT_EQ(rows(s, k), 0);
    EXPECT_FALSE(PRMValue(7, s, k, PrmTaxpayerYear, 1).isValid()) << "unknown operation";

    // The office's options at location 2, and any database at location 0.
    EXPECT_EQ(PRMValue(PrmRead, QStringLiteral("Formats"), QStringLiteral("Vergi Sicil No"), PrmCommonDefinitions,
                       QStringLiteral("def"))
                  .toString(),
              QStringLiteral("000 000 0000"));
    const QString other = yearFile(3, QStringLiteral("ABC"), 2025);
    // The extra argument names the database for this location. The apostrophe in the value checks
    // that it is stored unchanged.
    PRMValue(PrmWrite, s, k, PrmGivenDatabase, QStringLiteral("x'y"), ServiceDb::DbRef(other));
    EXPECT_EQ(PRMValue(PrmRead, s, k, PrmGivenDatabase, QVariant(), ServiceDb::DbRef(other)).toString(),
              QStringLiteral("x'y"));
    // Section and key are the ones deleted above, so a write that went to the current file by
    // mistake would show up as a row here.
    EXPECT_EQ(rows(s, k), 0) << "the current year file is untouched";
}

TEST_P(Parameters, FailureRollsBackAndLeavesNoTransactionOpen)
{
    const ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(1);
    ASSERT_TRUE(cn);
    ASSERT_TRUE(cn->begin());   // the caller's own unit of work
    // Left uncommitted on purpose: it must survive the failing write that follows inside the same
    // transaction.
    run(cn, QStringLiteral("INSERT INTO PRM_Values ( [Section], [Key], [Value] ) VALUES ( 'A', 'B', 'C' )"));
    bool ok = true;
    // A section longer than its field is refused by the database.
    PRMValue(PrmWrite, QString(150, QLatin1Char('S')), QStringLiteral("K"), PrmTaxpayerYear, QStringLiteral("v"), {},
             &ok);
    EXPECT_FALSE(ok);
    // The write opens a level inside the caller's, so the depth goes from 1 to 2 and back to 1.
    // Had the failure undone or spoilt the outer level, the commit below could not keep the row
    // A/B.
    EXPECT_EQ(cn->depth(), 1) << "only the parameter's own level was rolled back";
    EXPECT_FALSE(cn->levelFailed());
    ASSERT_TRUE(cn->commit());
    EXPECT_EQ(rows(QStringLiteral("A"), QStringLiteral("B")), 1);

    run(cn, QStringLiteral("DROP TABLE PRM_Values"));
    cn->schemaChanged();
    // With the table gone the read gives an invalid value and not the default of 1; the default is
    // for a missing key, not for a failed query.
    EXPECT_FALSE(PRMValue(PrmRead, QStringLiteral("A"), QStringLiteral("B"), PrmTaxpayerYear, 1, {}, &ok).isValid());
    EXPECT_FALSE(ok);
    EXPECT_EQ(cn->depth(), 0);
}

TEST_P(Parameters, NumberFormatsComeFromTheOfficeOptions)
{
    // The cache outlives a single test, so a format left by an earlier one could be returned
    // without this reset.
    resetNoFormatCache();
    EXPECT_EQ(gNoFormat_str(0), QStringLiteral("000 000 0000"));
    EXPECT_EQ(gNoFormat_str(1), QStringLiteral("0000 0000 000"));
    gNoFormatYaz(1, QStringLiteral("00000000000"));
    // Dropping the cache forces the next read back to the database, which proves that the new
    // format was stored and not merely remembered.
    resetNoFormatCache();
    EXPECT_EQ(gNoFormat_str(1), QStringLiteral("00000000000"));
    // The grid picks the format by column name: this one takes format 1, just changed to eleven
    // zeros, while the tax number column still has format 0. Other columns get an empty text.
    EXPECT_EQ(gridColumnNoFormat(QStringLiteral("mukTC Kimlik No")), QStringLiteral("00000000000"));
    EXPECT_EQ(gridColumnNoFormat(QStringLiteral("Vergi Sicil No")), QStringLiteral("000 000 0000"));
    EXPECT_EQ(gridColumnNoFormat(QStringLiteral("Adı")), QString());
    gNoFormatYaz(1, QString());
    resetNoFormatCache();
    EXPECT_EQ(gNoFormat_str(1), QStringLiteral("0000 0000 000")) << "an empty format is the default";
}

// Puts one query text and one message text into the common database, under keys that the tests ask
// for by name.
class StoredTexts : public ServicesDbTest
{
protected:
    void SetUp() override
    {
        ServicesDbTest::SetUp();
        if (IsSkipped())
            return;
        common = mdlQuxorDB::puCn_ado(2);
        ASSERT_TRUE(common);
        // The text is bound because it contains quotes itself. It holds {key} twice and {Key}
        // once, to show repeated replacement and the regard for upper and lower case.
        run(common, QStringLiteral("INSERT INTO [tbl_wq_queriesæ] ( fld_00_refæ, fld_00_keyæ, fld_00_commandæ ) "
                                   "VALUES ( 9001, 'svc_q', ? )"),
            {QStringLiteral("SELECT {key} FROM {table} WHERE a = '{key}' AND b = '{Key}'")});
        run(common, QStringLiteral("INSERT INTO [tbl_wq_messageæ] ( fld_00_refæ, fld_00_keyæ, fld_00_valueæ ) "
                                   "VALUES ( 9002, 'svc_m', '{n} kayıt silindi.' )"));
    }
    ServiceDb::Connection common;
};

TEST_P(StoredTexts, PlaceholdersAndTheOddCount)
{
    qx::ScriptedMessages box;
    // The list alternates placeholder and value. {key} is replaced at both places, inside quotes
    // too, while {Key} stays.
    EXPECT_EQ(APP_query(QStringLiteral("svc_q"), {QStringLiteral("{key}"), QStringLiteral("X"),
                                                  QStringLiteral("{table}"), QStringLiteral("T")}),
              QStringLiteral("SELECT X FROM T WHERE a = 'X' AND b = '{Key}'"));
    EXPECT_EQ(APP_message(QStringLiteral("svc_m"), {QStringLiteral("{n}"), QStringLiteral("3")}),
              QStringLiteral("3 kayıt silindi."));
    EXPECT_EQ(box.count(), 0);

    // Three entries leave {table} without a value. Nothing is replaced then, not even the complete
    // first pair, and the raw text comes back with one error box.
    EXPECT_EQ(APP_query(QStringLiteral("svc_q"), {QStringLiteral("{key}"), QStringLiteral("X"),
                                                  QStringLiteral("{table}")}),
              QStringLiteral("SELECT {key} FROM {table} WHERE a = '{key}' AND b = '{Key}'"));
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.lastText(), QStringLiteral("APP_query : parametre hatası\nAPP_query : parametre hatası"));
    EXPECT_EQ(box.shown().last().icon, qx::IconCritical);
    APP_message(QStringLiteral("svc_m"), {QStringLiteral("{n}")});
    EXPECT_EQ(box.lastText(), QStringLiteral("APP_message : parametre hatası\nAPP_message : parametre hatası"));
}

TEST_P(StoredTexts, MissingTextReportsItself)
{
    qx::ScriptedMessages box;
    EXPECT_EQ(APP_query(QStringLiteral("no_such"), {QStringLiteral("{a}"), QStringLiteral("b")}), QString());
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.lastText(), QStringLiteral("key=no_such'tbl_wq_queriesæ' tablosunda  bulunamadı.'ortak.wdb' "
                                             "dosyasının güncel olduğundan emin olunuz."));
    // The box closes by itself after two seconds and offers just OK, so a missing text does not
    // hold up the program.
    EXPECT_EQ(box.shown().last().timeoutSeconds, 2);
    EXPECT_EQ(box.shown().last().buttons, qx::MsgOk);
}

TEST_P(StoredTexts, LookupsBindTheirValues)
{
    // The shipped versions give way to the case's own.
    run(common, QStringLiteral("DELETE FROM [tbl_wq_parametersæ] WHERE ( fld_00_sectionæ = 'beyanname' ) AND ( fld_00_keyæ = ? )"),
        {QStringLiteral("byn_xmlVersion")});
    // The value is a small XML text with one element for each declaration kind;
    // gsBynXmlVersion_str picks the element by its name.
    run(common, QStringLiteral("INSERT INTO [tbl_wq_parametersæ] ( fld_00_sectionæ, fld_00_keyæ, fld_00_valueæ ) "
                               "VALUES ( 'beyanname', ?, ? )"),
        {QStringLiteral("byn_xmlVersion"),
         QStringLiteral("<versions><KDV1>KDV1_41</KDV1><MUHSGK>MUHSGK_2</MUHSGK></versions>")});
    run(common, QStringLiteral("INSERT INTO [tbl_wq_parametersæ] ( fld_00_sectionæ, fld_00_keyæ, fld_00_valueæ ) "
                               "VALUES ( 'tcmb', ?, '1.25' )"),
        {QStringLiteral("o'ran")});
    EXPECT_EQ(APP_parameter(QStringLiteral("tcmb"), QStringLiteral("o'ran")), QStringLiteral("1.25"));
    // Pasted into the SQL text, this key would make the condition true for other rows and return
    // one of their values. Bound, it is a key that matches nothing.
    EXPECT_EQ(APP_parameter(QStringLiteral("tcmb"), QStringLiteral("x' OR '1'='1")), QString());
    EXPECT_EQ(gsBynXmlVersion_str(QStringLiteral("MUHSGK")), QStringLiteral("MUHSGK_2"));
    // The row exists but has no KDV2 element, which gives an empty text.
    EXPECT_EQ(gsBynXmlVersion_str(QStringLiteral("KDV2")), QString());
}

QUXOR_ENGINE_SUITE(Parameters);
QUXOR_ENGINE_SUITE(StoredTexts);

}  // namespace
