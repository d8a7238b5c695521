// The taxpayer record accessor: fields by name, a row read once per code, a
// change written before the next code and at release, and a write that fails
// kept pending and told.
#include "oto/core/clsOtoMukellef.h"
#include "oto/core/tests/OtoTestSupport.h"

#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture whose tests run once per parameter value of the suite. Each test starts from two clients
// that differ in every field it compares, so a value carried from one record into the other shows
// up as a wrong text or number.
class OtoRecord : public OtoDbTest
{
protected:
    void SetUp() override
    {
        OtoDbTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // asked for here; without the check the inserts below would run against a database that
        // may not be open.
        if (HasFatalFailure() || IsSkipped())
            return;
        client(QStringLiteral("M1"), QStringLiteral("Birinci"), 3, QStringLiteral("BIR"));
        client(QStringLiteral("M2"), QStringLiteral("İkinci"), 5, QStringLiteral("IKI"));
        // Only M1 gets a value here, so reading the field for M2 must give an empty text. The name
        // is spelt with a small k, while the tests also ask for it with a capital K.
        run(QStringLiteral("UPDATE Mukellef SET fld_00_apikeyæ = ? WHERE ( [Mükellef Kodu] = ? )"),
            {QStringLiteral("anahtar"), QStringLiteral("M1")});
    }
    // A trigger that refuses updates of Mukellef (SQLite or PostgreSQL form).
    void refuseUpdates()
    {
        // PostgreSQL needs a function for the trigger to call, while SQLite takes the refusal in
        // the trigger's own body. In both forms an UPDATE of the table fails and reads go on
        // working, which is what a failed save has to be tested with.
        if (pg()) {
            engineRun(QStringLiteral("CREATE OR REPLACE FUNCTION qx_refused() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$"));
            engineRun(QStringLiteral("CREATE TRIGGER qx_refused_update BEFORE UPDATE ON \"Mukellef\" FOR EACH ROW "
                                     "EXECUTE FUNCTION qx_refused()"));
        } else {
            engineRun(QStringLiteral("CREATE TRIGGER qx_refused_update BEFORE UPDATE ON \"Mukellef\" BEGIN "
                                     "SELECT RAISE(ABORT, 'refused by the test'); END"));
        }
    }
    void allowUpdates()
    {
        engineRun(pg() ? QStringLiteral("DROP TRIGGER qx_refused_update ON \"Mukellef\"")
                       : QStringLiteral("DROP TRIGGER qx_refused_update"));
    }
    // Takes SQL in the engine's own dialect, hence the double-quoted names and the two forms at
    // the callers, and tells the connection afterwards that the schema has changed.
    void engineRun(const QString &sql)
    {
        qx::DbStatus st;
        // ASSERT returns from this helper only: after a refused statement schemaChanged() is
        // skipped, but the calling test carries on with the failure recorded.
        ASSERT_TRUE(year()->execEngine(sql, {}, &st)) << st.message.toStdString();
        year()->schemaChanged();
    }
    // Reads the stored value with a query of its own, past the accessor, so a test can tell a
    // pending change from a written one. A Null comes back as the text "null", and several columns
    // are joined with "|".
    QString adi(const QString &code)
    {
        return rows(QStringLiteral("SELECT [Adı] FROM Mukellef WHERE ( [Mükellef Kodu] = ? )"), {code});
    }
};

TEST_P(OtoRecord, FieldsAreReadByNameWithoutBracketsOrCase)
{
    clsOtoMukellef m;
    ASSERT_TRUE(m.setCN(year()));
    ASSERT_EQ(m.setMukKod(QStringLiteral("M1")), 1);
    // Brackets, letter case and surrounding blanks must all fold to the same field, so the four
    // spellings give the one value 3.
    for (const char *name : {"Entegrasyon", "[Entegrasyon]", "entegrasyon", " [ENTEGRASYON] "}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(m.Deger(QString::fromUtf8(name)).toInt(), 3);
    }
    EXPECT_EQ(m.Deger(QStringLiteral("fld_00_apiKeyæ")).toString(), QStringLiteral("anahtar"));
    EXPECT_EQ(m.Deger(QStringLiteral("MUH Data Kaynağı")).toString(), QStringLiteral("BIR"));
    // Neither field was filled in for M1. The type of the column decides what a Null turns into: a
    // valid empty string for text, an invalid QVariant for a date.
    const QVariant text = m.Deger(QStringLiteral("Yetkili")), date = m.Deger(QStringLiteral("Açılış Tarihi"));
    EXPECT_TRUE(text.isValid() && !text.isNull() && text.toString().isEmpty()) << "a Null text reads as \"\"";
    EXPECT_FALSE(date.isValid()) << "a Null date reads as Empty";
    // An unknown field name gives an empty string, not an invalid value, so a caller cannot tell
    // it from an empty text field.
    EXPECT_EQ(m.Deger(QStringLiteral("Yok Alan")), QVariant(QString()));

    // Setting a code without a row still returns 1; found() is what tells whether there is a
    // record behind it.
    ASSERT_EQ(m.setMukKod(QStringLiteral("YOK")), 1);
    EXPECT_FALSE(m.found());
    EXPECT_EQ(m.Deger(QStringLiteral("Entegrasyon")), QVariant(QString()));
    EXPECT_FALSE(m.setDeger(QStringLiteral("Adı"), QStringLiteral("X"))) << "a missing code takes no writes";
    EXPECT_FALSE(m.changed());
}

TEST_P(OtoRecord, TheSameCodeAgainNeitherReloadsNorSaves)
{
    clsOtoMukellef m;
    ASSERT_TRUE(m.setCN(year()));
    ASSERT_EQ(m.setMukKod(QStringLiteral("M1")), 1);
    // Changes the row behind the loaded record. If setting the same code read the row again,
    // "Dışarıdan" would replace "Birinci" in the checks below.
    run(QStringLiteral("UPDATE Mukellef SET [Soyadı (Ünvanı)] = 'Dışarıdan' WHERE ( [Mükellef Kodu] = 'M1' )"));
    ASSERT_TRUE(m.setDeger(QStringLiteral("[Adı]"), QStringLiteral("Ali")));
    EXPECT_EQ(m.setMukKod(QStringLiteral("M1")), 1);
    EXPECT_EQ(m.Deger(QStringLiteral("Soyadı (Ünvanı)")).toString(), QStringLiteral("Birinci")) << "not read again";
    EXPECT_TRUE(m.changed());
    EXPECT_EQ(adi(QStringLiteral("M1")), QStringLiteral("null")) << "not saved";
    EXPECT_EQ(m.puKaydet_lng(), 1);
    // Both values survive only if the UPDATE names the changed field alone; writing the whole
    // loaded row would put "Birinci" back over the outside change.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Soyadı (Ünvanı)], [Adı] FROM Mukellef WHERE ( [Mükellef Kodu] = 'M1' )")),
              QStringLiteral("Dışarıdan|Ali"))
        << "only the changed field is written";
}

TEST_P(OtoRecord, AChangeIsSavedBeforeAnotherCodeAndAtRelease)
{
    {
        // The record lives in an inner block, so that leaving it releases the record while M2's
        // change is still pending; the check after the block reads what the release wrote.
        clsOtoMukellef m;
        ASSERT_TRUE(m.setCN(year()));
        ASSERT_EQ(m.setMukKod(QStringLiteral("M1")), 1);
        ASSERT_TRUE(m.setDeger(QStringLiteral("Adı"), QStringLiteral("Ayşe")));
        ASSERT_TRUE(m.setDeger(QStringLiteral("Entegrasyon"), 5));
        // Moving to M2 has to write both of M1's pending fields first, so the query below finds
        // them without a call to puKaydet_lng().
        ASSERT_EQ(m.setMukKod(QStringLiteral("M2")), 1);
        EXPECT_EQ(rows(QStringLiteral("SELECT [Adı], Entegrasyon FROM Mukellef WHERE ( [Mükellef Kodu] = 'M1' )")),
                  QStringLiteral("Ayşe|5"));
        EXPECT_EQ(m.Deger(QStringLiteral("Soyadı (Ünvanı)")).toString(), QStringLiteral("İkinci"));
        ASSERT_TRUE(m.setDeger(QStringLiteral("Adı"), QStringLiteral("Veli")));
    }
    EXPECT_EQ(adi(QStringLiteral("M2")), QStringLiteral("Veli")) << "the release saves the pending change";
}

// After the first code only the fields asked for so far are read; a field
// asked for later comes with the rest of its row, each code's own values,
// and a change made before it was read stays.
TEST_P(OtoRecord, AFieldFirstAskedForAfterOtherCodesIsReadFromItsOwnRow)
{
    // M3 has 0 and no source, so any of M2's values left in the record would be visible after the
    // move to M3.
    client(QStringLiteral("M3"), QStringLiteral("Üçüncü"), 0, QString());
    clsOtoMukellef m;
    ASSERT_TRUE(m.setCN(year()));
    ASSERT_EQ(m.setMukKod(QStringLiteral("M1")), 1);
    EXPECT_EQ(m.Deger(QStringLiteral("Soyadı (Ünvanı)")).toString(), QStringLiteral("Birinci"));
    ASSERT_EQ(m.setMukKod(QStringLiteral("M2")), 1);
    EXPECT_EQ(m.Deger(QStringLiteral("[Soyadı (Ünvanı)]")).toString(), QStringLiteral("İkinci"));
    EXPECT_EQ(m.Deger(QStringLiteral("MUH Data Kaynağı")).toString(), QStringLiteral("IKI"));
    EXPECT_EQ(m.Deger(QStringLiteral("Entegrasyon")).toInt(), 5);
    // This change is made before the key field is first asked for. The late read fetches a row
    // whose stored name is still Null, and must not put that over the pending "Önce".
    ASSERT_TRUE(m.setDeger(QStringLiteral("Adı"), QStringLiteral("Önce")));
    EXPECT_EQ(m.Deger(QStringLiteral("fld_00_apiKeyæ")), QVariant(QString())) << "M2 has no key, M1's is not carried";
    EXPECT_EQ(m.Deger(QStringLiteral("Adı")).toString(), QStringLiteral("Önce"));
    ASSERT_EQ(m.setMukKod(QStringLiteral("M3")), 1);
    // The late read in between must not have cleared the pending state either: the move to M3
    // still writes "Önce" to M2.
    EXPECT_EQ(adi(QStringLiteral("M2")), QStringLiteral("Önce"));
    EXPECT_EQ(m.Deger(QStringLiteral("MUH Data Kaynağı")), QVariant(QString()));
    EXPECT_EQ(m.Deger(QStringLiteral("Entegrasyon")).toInt(), 0);
    EXPECT_FALSE(m.Deger(QStringLiteral("Açılış Tarihi")).isValid());
    ASSERT_EQ(m.setMukKod(QStringLiteral("M1")), 1);
    EXPECT_EQ(m.Deger(QStringLiteral("fld_00_apikeyæ")).toString(), QStringLiteral("anahtar"));
    EXPECT_EQ(m.Deger(QStringLiteral("Soyadı (Ünvanı)")).toString(), QStringLiteral("Birinci"));
    ASSERT_EQ(m.setMukKod(QStringLiteral("YOK")), 1);
    EXPECT_FALSE(m.found());
}

TEST_P(OtoRecord, AFailedSaveKeepsTheChangeAndSaysSo)
{
    // Declared before the record because the handler holds a reference to it and is called once
    // more while the record is being released.
    QStringList told;
    auto m = std::make_unique<clsOtoMukellef>();
    m->setSaveFailureHandler([&told](const QString &text) { told << text; });
    ASSERT_TRUE(m->setCN(year()));
    ASSERT_EQ(m->setMukKod(QStringLiteral("M1")), 1);
    ASSERT_TRUE(m->setDeger(QStringLiteral("Adı"), QStringLiteral("Kaybolmasın")));
    refuseUpdates();

    EXPECT_NE(m->puKaydet_lng(), 1);
    EXPECT_TRUE(m->changed()) << "the change stays pending";
    EXPECT_FALSE(m->lastError().isEmpty());
    // The code change has to save M1 first; as that fails it is refused, and the record keeps M1
    // with its pending value instead of loading M2.
    EXPECT_NE(m->setMukKod(QStringLiteral("M2")), 1);
    EXPECT_EQ(m->MukKod(), QStringLiteral("M1")) << "the record with the unsaved change stays loaded";
    EXPECT_EQ(m->Deger(QStringLiteral("Adı")).toString(), QStringLiteral("Kaybolmasın"));
    // Two saves have failed by now, the direct one and the one before the code change, but only
    // one message has been told.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().contains(QStringLiteral("kaydedilemedi"))) << told.front().toStdString();

    // Releasing the record tries the save a last time. A destructor has no result to return, so
    // the handler is the only way the loss becomes known.
    m.reset();
    ASSERT_EQ(told.size(), 2) << "a release that cannot save says so";
    EXPECT_EQ(adi(QStringLiteral("M1")), QStringLiteral("null"));

    // The refused value went with the first record; once the trigger is gone a new record starts
    // from the stored Null and saves normally.
    allowUpdates();
    clsOtoMukellef again;
    ASSERT_TRUE(again.setCN(year()));
    ASSERT_EQ(again.setMukKod(QStringLiteral("M1")), 1);
    ASSERT_TRUE(again.setDeger(QStringLiteral("Adı"), QStringLiteral("Şimdi")));
    EXPECT_EQ(again.puKaydet_lng(), 1);
    EXPECT_FALSE(again.changed());
    EXPECT_EQ(adi(QStringLiteral("M1")), QStringLiteral("Şimdi"));
}

TEST_P(OtoRecord, AConnectionTextOpensAConnectionOfItsOwn)
{
    clsOtoMukellef m;
    // Given a connection text instead of a connection, setCN opens one itself, so CN() must differ
    // from the fixture's although both read the same tax file.
    ASSERT_TRUE(m.setCN(mdlDatabaseAdo::DBCNString(taxFilePath())));
    ASSERT_TRUE(m.CN());
    EXPECT_NE(m.CN(), year());
    ASSERT_EQ(m.setMukKod(QStringLiteral("M2")), 1);
    EXPECT_EQ(m.Deger(QStringLiteral("MUH Data Kaynağı")).toString(), QStringLiteral("IKI"));
    clsOtoMukellef broken;
    // The data source lies in a folder that this test does not create, so opening it fails and
    // setCN answers false.
    EXPECT_FALSE(broken.setCN(QStringLiteral("Provider=QUXOR;Engine=0;Data Source=") + path(QStringLiteral("yok/yok.wdb"))));
}

// Tests written with TEST_P run only once their suite is instantiated with parameters.
QUXOR_ENGINE_SUITE(OtoRecord);

}  // namespace
