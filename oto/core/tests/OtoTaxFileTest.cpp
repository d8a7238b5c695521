// The office's tax file: the seeded calendar with the office's own row, all
// or nothing, and the tax-file queries with their codes bound.
#include "oto/core/MdlOto.h"
#include "oto/core/tests/OtoTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_NewYear.h"
#include "qxrforms/core/TaxpayerMaintenance.h"

#include <QtCore/QMap>
#include <gtest/gtest.h>

namespace {

// Runs calendar seeding, year creation and the code lookups against real database files and
// compares what lands in the tables with literal text. The first two tests create a complete
// office with newOffice and open its year file themselves. The two seeding tests after them close
// the fixture's year connection and load the calendar into that same file. The expected strings
// rely on the fixture's rows(), which joins columns with | and rows with a semicolon and prints a
// missing value as null. The class adds nothing to OtoDbTest; it gives the tests a suite name of
// their own.
class OtoTaxFile : public OtoDbTest
{
};

// Prepares an old year with a client, a group and finished stages, creates 2025 from it and checks
// both what came across and what stayed behind.
TEST_P(OtoTaxFile, ANewYearCarriesClientsTaxTypesAndObligationsButNoStages)
{
    const TaxpayerMaintenance::Result r =
        TaxpayerMaintenance::newOffice(QStringLiteral("Büro"), QStringLiteral("BURO"), 2024);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    const QString folder = mdlQuxorDB::puModulDir_str(6) + QStringLiteral("BURO.oto/");
    {
        // The scope and the explicit close end the use of the 2024 file before puCreateNewYear,
        // which receives the folder and the years rather than this connection.
        const qx::DbConnectionPtr old = qx::DbConnection::open(folder + r.yearFile, engine());
        ASSERT_TRUE(old);
        run(old, QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], Entegrasyon, [MUH Data Kaynağı] ) "
                                "VALUES ( 'M1', 'Müşteri', 3, 'ABC.muh' )"));
        run(old, QStringLiteral("INSERT INTO Mukellef_Grup ( Kodu, [Grup Adı] ) VALUES ( 'G1', 'Grup' )"));
        // Only the office's own rows exist at this point, so the SELECT gives M1 a copy of each: 9
        // tax types times 12 months is 108. The payment flag is set on all of them, so a lost flag
        // shows in the count below.
        run(old, QStringLiteral("INSERT INTO Vergi_Hareketleri ( [Mükellef Kodu], [Vergi Kodu], Ay, ISIslem, ISTahsilat_Odeme ) "
                                "SELECT 'M1', [Vergi Kodu], Ay, ISIslem, True FROM Vergi_Hareketleri"));
        // January of both clients gets stages, an amount and an accrual number, so the later zero
        // count proves that they were dropped and not merely absent.
        run(old, QStringLiteral("UPDATE Vergi_Hareketleri SET ISBeyan = True, ISTahakkuk = True, [Beyan Tutar] = 125.5, "
                                "[Tahakkuk No] = 'T1' WHERE ( Ay = 1 )"));
        old->close();
    }
    ASSERT_EQ(MdlQuxorGenel::puCreateNewYear(1, QStringLiteral("Büro"), 2024, 2025, folder), MdlQuxorGenel::NewYearResult::Created);
    const qx::DbConnectionPtr cn = qx::DbConnection::open(folder + QStringLiteral("2025vergioto.wdb"), engine());
    ASSERT_TRUE(cn);
    // The office's row keeps its defaults (0 and null) while M1 keeps its integration settings,
    // which shows that client columns are copied per row.
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT [Mükellef Kodu], Entegrasyon, [MUH Data Kaynağı] FROM Mukellef ORDER BY [Mükellef Kodu]")),
              QStringLiteral("( MALİ MÜŞAVİR )|0|null;M1|3|ABC.muh"));
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT Kodu FROM Mukellef_Grup")), QStringLiteral("G1"));
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM Vergi_Turleri")), QStringLiteral("9"));
    // 66 is the sum of the tracked months: five types in all 12 months (60), two in a single month
    // (2) and one quarterly type (4). M1's 108 payment flags survive because they count as
    // settings, unlike the stages checked next.
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT [Mükellef Kodu], COUNT(*), SUM(CASE WHEN ISIslem = True THEN 1 ELSE 0 END), "
                                      "SUM(CASE WHEN ISTahsilat_Odeme = True THEN 1 ELSE 0 END) FROM Vergi_Hareketleri "
                                      "GROUP BY [Mükellef Kodu] ORDER BY [Mükellef Kodu]")),
              QStringLiteral("( MALİ MÜŞAVİR )|108|66|0;M1|108|66|108"))
        << "twelve rows a tax type and client, with the months they are tracked in";
    // The conditions are joined by OR, so a single leftover flag, amount or number in any row
    // makes the count differ from 0.
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM Vergi_Hareketleri WHERE ( ISBeyan = True ) OR ( ISTahakkuk = True ) "
                                      "OR ( [Beyan Tutar] <> 0 ) OR ( [Tahakkuk No] IS NOT NULL )")),
              QStringLiteral("0"))
        << "the stages and amounts belong to the old year";
    cn->close();
}

TEST_P(OtoTaxFile, ANewOfficeFileHoldsTheCalendarAndTheOfficesOwnRow)
{
    const TaxpayerMaintenance::Result r =
        TaxpayerMaintenance::newOffice(QStringLiteral("Örnek Mali Müşavirlik Bürosu"), QStringLiteral("ORNEK"), 2025);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    // The office code becomes the folder name with .oto appended, and the file name comes from the
    // result, so the test does not assume how a first year file is called.
    const qx::DbConnectionPtr cn =
        qx::DbConnection::open(mdlQuxorDB::puModulDir_str(6) + QStringLiteral("ORNEK.oto/") + r.yearFile, engine());
    ASSERT_TRUE(cn);
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM Vergi_Turleri")), QStringLiteral("9"));
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT [Adı] FROM Vergi_Turleri WHERE ( Kodu = 'GIB-0015' )")),
              QStringLiteral("K.D.V.  (GERÇEK USULDE)"));
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM Vergi_Turleri WHERE ( [Tahakkuk Son Günü] IN (30, 31) ) "
                                      "OR ( [Ödeme Son Günü] IN (30, 31) )")),
              QStringLiteral("0"))
        << "the month's last day is 100, never a day that some months lack";
    // 108 rows, one distinct client and 12 distinct months together mean that each of the 9 types
    // has its full year for the office alone, even in months where it is not tracked.
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT [Mükellef Kodu]), MIN([Mükellef Kodu]), "
                                      "COUNT(DISTINCT Ay) FROM Vergi_Hareketleri")),
              QStringLiteral("108|1|( MALİ MÜŞAVİR )|12"));
    // The months each obligation of the office is set in.
    QMap<QString, QStringList> months;
    // Sorting by Ay must be numeric for the joined lists to match; a text sort would put 10 before
    // 2.
    const ServiceDb::Rows set = ServiceDb::query(
        cn, QStringLiteral("SELECT [Vergi Kodu], Ay FROM Vergi_Hareketleri WHERE ( ISIslem = True ) ORDER BY [Vergi Kodu], Ay"));
    ASSERT_TRUE(set.ok) << set.error.toStdString();
    for (const QVariantList &row : set.rows)
        months[row.value(0).toString()] << row.value(1).toString();
    const QString all = QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12");
    // Eight codes are listed for nine tax types. A type with no set month returns no row, so it
    // never becomes a key in the map, and an entry for it here would fail the comparison.
    const QMap<QString, QString> expected{
        {QStringLiteral("GIB-0000"), all},       {QStringLiteral("GIB-0001"), QStringLiteral("3")},
        {QStringLiteral("GIB-0010"), QStringLiteral("4")}, {QStringLiteral("GIB-0015"), all},
        {QStringLiteral("GIB-0032"), QStringLiteral("1,4,7,10")}, {QStringLiteral("SGK-0001"), all},
        {QStringLiteral("SGK-0002"), all},       {QStringLiteral("SGK-0003"), all},
    };
    // Joining the months gives one readable string per code, so a mismatch prints the whole list
    // of months.
    QMap<QString, QString> got;
    for (auto it = months.cbegin(); it != months.cend(); ++it)
        got[it.key()] = it.value().join(u',');
    EXPECT_EQ(got, expected) << "the withholding (GIB-0003) is set in no month, the annual income tax in March only";
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT [Mükellef Kodu], [Soyadı (Ünvanı)], [Yıl] FROM Mukellef")),
              QStringLiteral("( MALİ MÜŞAVİR )|Örnek Mali Müşavirlik Bürosu|2025"));
    // The connection is passed explicitly because this office's file is not the fixture's own year
    // file.
    EXPECT_TRUE(MdlOto::ISMukExist(MdlOto::maliMusavirKodu(), cn));
    cn->close();
}

TEST_P(OtoTaxFile, ASeedThatCannotWriteTheOfficesRowWritesNothing)
{
    // The office's row is there already: its insert fails on the key.
    client(MdlOto::maliMusavirKodu(), QStringLiteral("Eski"));
    // The loader is given a path, not a connection, so the fixture lets go of the file first.
    year()->close();
    QString error;
    EXPECT_FALSE(TaxpayerMaintenance::prVergiTakvimYukle(taxFilePath(), QStringLiteral("Büro"), 2024, &error));
    // The message has to name the step that failed, the office's record, and not just report some
    // database error.
    EXPECT_TRUE(error.contains(QStringLiteral("Ofis kaydı yazılamadı"))) << error.toStdString();
    // Zero tax types and zero obligations show that nothing of the calendar remains after the
    // failure. The single client is the one planted above.
    EXPECT_EQ(rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM Vergi_Turleri), (SELECT COUNT(*) FROM Vergi_Hareketleri), "
                                  "(SELECT COUNT(*) FROM Mukellef)")),
              QStringLiteral("0|0|1"));
}

// Seeds the fixture's year file, then reads single fields through gVrgBilgi, which finds the
// working file without being given a connection.
TEST_P(OtoTaxFile, ATaxTypesFieldIsReadByItsBoundCode)
{
    year()->close();
    QString error;
    ASSERT_TRUE(TaxpayerMaintenance::prVergiTakvimYukle(taxFilePath(), QStringLiteral("Büro"), 2024, &error))
        << error.toStdString();
    // Field names are accepted bare, in brackets or in lower case. An unknown code or field gives
    // an invalid QVariant, and quotes or brackets inside an argument stay part of the name, so
    // they match nothing.
    struct Case {
        const char *code;
        const char *field;
        QVariant expected;  // invalid: Empty
    } const cases[] = {
        {"GIB-0015", "Adı", QStringLiteral("K.D.V.  (GERÇEK USULDE)")},
        {"GIB-0015", "[Tahakkuk Son Günü]", 24},
        {"GIB-0001", "tahakkuk son günü", 25},
        {"GIB-0010", "1048 - Varsayılan Tutar", 32.1},
        {"GIB-9999", "Adı", QVariant()},
        {"GIB-0015", "Yok Alan", QVariant()},
        {"GIB-0015' OR '1'='1", "Adı", QVariant()},
        {"GIB-0015", "Adı] FROM Mukellef --", QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.field);
        const QVariant v = MdlOto::gVrgBilgi(QString::fromUtf8(c.code), QString::fromUtf8(c.field));
        // A missing value must also convert quietly: 0 as a number and false as a flag, so callers
        // can convert the result without testing it first.
        if (!c.expected.isValid()) {
            EXPECT_FALSE(v.isValid()) << v.toString().toStdString();
            EXPECT_EQ(mdlMainLibrary::gf_lng_toLong(v), 0);
            EXPECT_FALSE(mdlMainLibrary::gf_bln_toBoolean(v));
        } else if (c.expected.typeId() == QMetaType::Double) {
            // 32.1 has no exact binary form, so it is compared with a tolerance and not as text.
            EXPECT_DOUBLE_EQ(v.toDouble(), c.expected.toDouble());
        } else {
            // Comparing as text lets an integer column match whichever integer type the engine
            // returns.
            EXPECT_EQ(v.toString(), c.expected.toString());
        }
    }
    // GIB-0032 is quarterly (1, 4, 7, 10), so October is set and November is not.
    EXPECT_TRUE(mdlMainLibrary::gf_bln_toBoolean(MdlOto::gVrgBilgi(QStringLiteral("GIB-0032"), QStringLiteral("10 - Ekim"))));
    EXPECT_FALSE(mdlMainLibrary::gf_bln_toBoolean(MdlOto::gVrgBilgi(QStringLiteral("GIB-0032"), QStringLiteral("11 - Kasım"))));
}

// A client code must not be found as a group or the other way round, and a prefix such as M must
// not find M'01.
TEST_P(OtoTaxFile, ClientsAndGroupsAreFoundByTheirExactCode)
{
    client(QStringLiteral("M'01"), QStringLiteral("Tırnaklı"));
    run(QStringLiteral("INSERT INTO Mukellef_Grup ( Kodu, [Grup Adı] ) VALUES ( ?, ? )"), {QStringLiteral("G1"), QStringLiteral("Esnaf")});
    struct Case {
        const char *code;
        bool client, group;
    } const cases[] = {
        {"M'01", true, false}, {"G1", false, true}, {"M", false, false}, {"' OR '1'='1", false, false}, {"", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // Existence is the return value and ok reports whether the query ran, so "not found" can
        // be told from "could not look". Even the empty code is a valid question with the answer
        // no.
        bool ok = false;
        EXPECT_EQ(MdlOto::ISMukExist(QString::fromUtf8(c.code), {}, &ok), c.client);
        EXPECT_TRUE(ok);
        EXPECT_EQ(MdlOto::ISGrupExist(QString::fromUtf8(c.code), {}, &ok), c.group);
        EXPECT_TRUE(ok);
    }
    // The comparison respects the Turkish letters: the same words with plain I, U and S are a
    // different code.
    EXPECT_TRUE(MdlOto::OTO_IsMaliMusavir(QStringLiteral("( MALİ MÜŞAVİR )")));
    EXPECT_FALSE(MdlOto::OTO_IsMaliMusavir(QStringLiteral("( MALI MUSAVIR )")));
}

// TEST_P bodies do not run until their suite is instantiated, so without this line none of the
// tests above would execute.
QUXOR_ENGINE_SUITE(OtoTaxFile);

}  // namespace
