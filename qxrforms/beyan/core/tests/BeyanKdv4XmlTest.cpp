// The fourth VAT declaration's file on both engines: the shipped template's
// document of a calculated period equals the golden file and validates
// against our schema; a period without a declaration is the empty element;
// the portal's JSON of the period equals its golden file.
#include "qxrforms/beyan/core/BeyanKdv4.h"
#include "qxrforms/beyan/core/clsBeyanExport.h"

#include "common/formats/XsdKontrol.h"
#include "common/helpers/TextCodec.h"

#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"

namespace {

// The base fixture supplies the connection `year`; the suite line at the end of the file runs the
// test on each engine.
class Kdv4Xml : public beyantest::YearTest
{
protected:
    // Exports January 2024 as XML. The first argument 5 is this declaration's kind and the second
    // picks the output: 0 here, 1 for the JSON further down. The checks are EXPECT because ASSERT
    // needs a function returning void, so the caller must test the result for emptiness.
    QString ihrac(bool beyanYok)
    {
        clsBeyanExport e;
        EXPECT_TRUE(e.pupConnection(year));
        const QString out =
            e.export_str(5, 0, BeyanKdv4::kdv4Parametreleri(1, QDate(2024, 1, 1), QDate(2024, 1, 31), beyanYok, false));
        // Any message the exporter has collected fails the test, even when a document came out.
        EXPECT_TRUE(e.pupMssgHstry().isEmpty()) << e.pupMssgHstry().join(QLatin1Char('\n')).toStdString();
        return out;
    }
};

TEST_P(Kdv4Xml, TheTemplatesDocumentIsTheGoldenFileAndValidates)
{
    // The old firm rows go first, so the inserted firm is the single one the template can read.
    exec(year, QStringLiteral("DELETE FROM MUH_Firma"));
    exec(year, QString::fromUtf8("INSERT INTO MUH_Firma ( [Adı], [Soyadı], [Vergi Sicil No], [Vergi Daire Kodu] ) VALUES ( 'Ayşe', "
                                 "'Yıldız', '1234567890', '034203' )"));
    // These rows must already exist in the year file: an UPDATE that matches none raises no error
    // and would show up only as a difference from the golden file.
    exec(year, QString::fromUtf8("UPDATE tbl_bynKdv4æ SET fld_dbl_matrahæ = 1000 WHERE fld_str_refæ = 'hasilat01' AND fld_int_monthæ = 1"));
    exec(year, QString::fromUtf8("UPDATE tbl_bynKdv4æ SET fld_dbl_matrahæ = 500 WHERE fld_str_refæ = 'hasilat02' AND fld_int_monthæ = 1"));
    exec(year, QString::fromUtf8("UPDATE tbl_bynKdv4æ SET fld_dbl_matrahæ = 100 WHERE fld_str_refæ = 'yapilandirma03' AND fld_int_monthæ = 1"));
    exec(year, QString::fromUtf8("UPDATE tbl_bynKdv4æ SET fld_dbl_sonucæ = 50 WHERE fld_str_refæ = 'hasilatIade' AND fld_int_monthæ = 1"));
    // The calculation has to follow the inputs and precede the export, since the golden figures
    // are those of a calculated period.
    ASSERT_TRUE(BeyanKdv4::prKdv4calc(year, 1, 2).ok);
    const QByteArray sema = beyantest::kaynak(QStringLiteral("/data/xsd/KDV4_1.xsd"));
    const struct {
        bool beyanYok;
        const char *golden;
    } cases[] = {{false, "/qxrforms/beyan/core/tests/golden/kdv4-ocak.xml"}, {true, "/qxrforms/beyan/core/tests/golden/kdv4-beyanyok.xml"}};
    // Both cases export the same filled period, so the empty declaration comes from the flag and
    // not from missing figures.
    for (const auto &c : cases) {
        const QString out = ihrac(c.beyanYok);
        ASSERT_FALSE(out.isEmpty());
        EXPECT_EQ(beyantest::xmlSade(out), beyantest::xmlSade(QString::fromUtf8(beyantest::kaynak(QString::fromLatin1(c.golden))))) << out.toStdString();
        // The schema check works on bytes, so the text is first encoded in ISO-8859-9, which can
        // hold the ş and ı of the firm's name.
        const qx::formats::XsdSonuc v = qx::formats::xsdDogrula(qx::encodeText(out, QStringLiteral("ISO-8859-9")), sema);
        EXPECT_TRUE(v.ok) << c.golden << " " << v.satir << " " << v.neden.toStdString();
    }
    // The portal's JSON of the same period.
    clsBeyanExport e;
    ASSERT_TRUE(e.pupConnection(year));
    const QString json = e.export_str(5, 1, BeyanKdv4::kdv4Parametreleri(1, QDate(2024, 1, 1), QDate(2024, 1, 31), false, false));
    EXPECT_TRUE(e.pupMssgHstry().isEmpty()) << e.pupMssgHstry().join(QLatin1Char('\n')).toStdString();
    // Only blanks and line ends around the JSON are ignored; any difference inside it fails.
    EXPECT_EQ(json.trimmed(), QString::fromUtf8(beyantest::kaynak(QStringLiteral("/qxrforms/beyan/core/tests/golden/kdv4-ocak-portal.json"))).trimmed())
        << json.toStdString();
}

QUXOR_ENGINE_SUITE(Kdv4Xml);

}  // namespace
