// The withholding and social-security declaration's file on both engines:
// the shipped templates' document of a read and calculated month with rent
// withholding equals the golden file and validates against our schema; the
// portal's JSON of the same month equals its golden file.
#include "common/helpers/QxCore.h"
#include "qxrforms/beyan/core/BeyanMuhsgk.h"
#include "qxrforms/beyan/core/clsBeyanExport.h"

#include "common/formats/XsdKontrol.h"
#include "common/helpers/TextCodec.h"

#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"

namespace {

class MuhsgkXml : public beyantest::YearTest
{
};

TEST_P(MuhsgkXml, TheTemplatesDocumentIsTheGoldenFileAndValidates)
{
    // The document names the taxpayer, so the firm's row is replaced by a known one; otherwise the
    // comparison with the golden file would depend on the fixture's firm.
    exec(year, QStringLiteral("DELETE FROM MUH_Firma"));
    exec(year, QString::fromUtf8("INSERT INTO MUH_Firma ( [Adı], [Soyadı], [Vergi Sicil No], [Vergi Daire Kodu] ) VALUES ( 'Ayşe', "
                                 "'Yıldız', '1234567890', '034203' )"));
    // Unlike the page tests, the documents here need names, identity number and address, since
    // these belong to the payee lines of the file.
    const auto belge = [&](int gun, const char *kod, const char *adi, const char *soyadi, const char *tc, double tutar, double vergi) {
        exec(year,
             QString::fromUtf8("INSERT INTO tbl_bynMuhtasarDataæ ( fld_00_tarihæ, fld_00_adiæ, fld_00_soyadiæ, fld_00_tckNoæ, "
                               "fld_00_vkNoæ, fld_00_adresæ, fld_00_adresNoæ, fld_00_stopajKoduæ, fld_00_tutaræ, fld_00_stopajTutariæ, "
                               "fld_00_odemeTuræ, fld_00_kdvTevkifatiæ, fld_00_ulkeKoduæ ) VALUES ( ?, ?, ?, ?, '', 'Kızılay Ankara', "
                               "'', ?, ?, ?, 0, 0, 52 )"),
             {qx::dayNumber(QDate(2024, 1, gun)), QString::fromUtf8(adi), QString::fromUtf8(soyadi), QString::fromUtf8(tc),
              QString::fromUtf8(kod), tutar, vergi});
    };
    // One payee with two first names and an identity number, and one without any number, under two
    // different codes.
    belge(10, "041", "Ahmet Ali", "Yılmaz", "12345678901", 25000, 5000);
    belge(12, "021", "Deniz", "Kaya", "", 10000, 2000);
    const BeyanMuhsgk::Donem d{1, QDate(2024, 1, 1), QDate(2024, 1, 31), true};
    ASSERT_TRUE(BeyanMuhsgk::Stp_Tablo01_Kisim1_Oku(year, common, d).ok);
    ASSERT_TRUE(BeyanMuhsgk::Stp_ArkaSayfa_Oku(year, d).ok);
    // Row 20 is an input of the calculation, so it is set after the reading and before StpCalc().
    // The tax of 5000 + 2000 less 150 leaves 6850 to pay.
    exec(year, QStringLiteral("UPDATE Byn_Stp_On SET Vergi = 150 WHERE [Dönem] = 1 AND [No] = 20"));
    ASSERT_TRUE(BeyanMuhsgk::StpCalc(year, 1, 665, nullptr).ok);

    clsBeyanExport e;
    ASSERT_TRUE(e.pupConnection(year));
    const QString out = e.export_str(1, 0, BeyanMuhsgk::stpParametreleri(1, d.ilk, d.son, false, false));
    // The export reports through its message history, so a text alone is not enough: a month that
    // is in order may leave no message.
    EXPECT_TRUE(e.pupMssgHstry().isEmpty()) << e.pupMssgHstry().join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(beyantest::xmlSade(out), beyantest::xmlSade(QString::fromUtf8(beyantest::kaynak(QStringLiteral("/qxrforms/beyan/core/tests/golden/muhsgk-ocak.xml")))))
        << out.toStdString();
    // The check runs on the text as exported, not on the shortened one, encoded in ISO-8859-9
    // first because the validator takes bytes.
    const qx::formats::XsdSonuc v =
        qx::formats::xsdDogrula(qx::encodeText(out, QStringLiteral("ISO-8859-9")), beyantest::kaynak(QStringLiteral("/data/xsd/MUHSGK_1.xsd")));
    EXPECT_TRUE(v.ok) << v.satir << " " << v.neden.toStdString();

    // A second exporter, so that its message history holds only what the JSON run reports.
    clsBeyanExport j;
    ASSERT_TRUE(j.pupConnection(year));
    // The second argument chooses the kind of output: 0 gave the XML above, 1 gives the portal's
    // JSON.
    const QString json = j.export_str(1, 1, BeyanMuhsgk::stpParametreleri(1, d.ilk, d.son, true, true));
    EXPECT_TRUE(j.pupMssgHstry().isEmpty()) << j.pupMssgHstry().join(QLatin1Char('\n')).toStdString();
    // Only blanks at both ends are dropped here; a change of indentation inside the JSON counts as
    // a difference.
    EXPECT_EQ(json.trimmed(), QString::fromUtf8(beyantest::kaynak(QStringLiteral("/qxrforms/beyan/core/tests/golden/muhsgk-ocak-portal.json"))).trimmed())
        << json.toStdString();
}

QUXOR_ENGINE_SUITE(MuhsgkXml);

}  // namespace
