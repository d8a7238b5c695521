// Delivering a declaration: the file's name and bytes, a write that fails,
// the pilot rule, and the office-automation amounts and ids per kind (the
// last two on both engines).
#include "qxrforms/beyan/core/BeyanGonderim.h"

#include "common/formats/mdlChlString.h"
#include "common/services/MdlQuxorGenel_OfficePostings.h"
#include "testing/TempDirTest.h"

#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"

#include <QtCore/QFile>

namespace {

// The literals in this file are UTF-8, so Turkish letters have to be decoded explicitly before
// they reach the code under test.
QString bg8(const char *s) { return QString::fromUtf8(s); }

using BeyanGonderim::DosyaAdi;

// The name is built from hyphen-joined parts, each normalised in its own way. The accountant code
// and the third part lose blanks, slashes and Turkish letters and go to upper case ("çağ şı" gives
// CAGSI, "öz/iş" gives OZIS), while the second part keeps its spelling ("İşletme"). The tax office
// code is padded to six digits (34250 gives 034250) and the dates are written day.month.year.
TEST(BeyanDosyasi, NameOfTheFile)
{
    const QDate ilk(2024, 3, 1), son(2024, 3, 31);
    const struct {
        const char *name;
        // Filled by position, so the order of the members of DosyaAdi matters: swapping the fifth
        // and sixth strings would exchange the identity number and the tax number without a
        // compile error. When both are given the identity number wins; a tax number is stripped of
        // blanks and padded to ten digits, as in 98765 to 0000098765.
        DosyaAdi d;
        const char *beklenen;
    } cases[] = {
        {"Turkish accountant code with blanks",
         {bg8("çağ şı"), bg8("Muhasebe"), bg8("ABC"), bg8("34250"), QString(), bg8("123 456 7890"), bg8("KDV1_41"), ilk, son},
         "CAGSI-Muhasebe-ABC-034250-1234567890-KDV1_41-01.03.2024-31.03.2024.xml"},
        {"identity number before the tax number",
         {bg8("SM01"), bg8("İşletme"), bg8("öz/iş"), bg8("6201"), bg8("10000000146"), bg8("1234567890"), bg8("KDV1_41"), ilk, son},
         "SM01-İşletme-OZIS-006201-10000000146-KDV1_41-01.03.2024-31.03.2024.xml"},
        {"no accountant code, no identity",
         {QString(), bg8("Muhasebe"), bg8("X"), QString(), QString(), QString(), bg8("KDV1_41"), ilk, son},
         "00000000-Muhasebe-X-000000-0000000000-KDV1_41-01.03.2024-31.03.2024.xml"},
        {"a short tax number is padded",
         {bg8("A"), bg8("Muhasebe"), bg8("X"), bg8("034203"), QString(), bg8("98765"), bg8("KDV1_41"), ilk, son},
         "A-Muhasebe-X-034203-0000098765-KDV1_41-01.03.2024-31.03.2024.xml"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BeyanGonderim::dosyaAdi(c.d), bg8(c.beklenen)) << c.name;
}

class BeyanDosyaYaz : public quxor::testing::TempDirTest
{
};

// The text is passed as Unicode and read back as raw bytes, because a comparison of decoded text
// would miss a wrong encoding or a byte-order mark.
TEST_F(BeyanDosyaYaz, Iso88599WithoutByteOrderMarkThroughATemporaryName)
{
    // Nothing in the test creates a or b, so the write has to make the missing folders itself.
    const QString yol = path(QStringLiteral("a/b/beyan.xml"));
    QString hata;
    ASSERT_TRUE(BeyanGonderim::dosyaYaz(yol, bg8("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\n<a>Şeker İğdır</a>"), &hata))
        << hata.toStdString();
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    EXPECT_TRUE(b.startsWith("<?xml")) << "no byte-order mark";
    // Ş is DE, İ is DD, ğ is F0 and ı is FD in ISO-8859-9. The literal is split after \xDE and
    // \xF0 because the letters that follow, e and d, are hex digits and would otherwise be read as
    // part of the escape.
    EXPECT_TRUE(b.contains("<a>\xDE" "eker \xDD\xF0" "d\xFDr</a>"));
    // The same QFile object is opened again below, and QFile refuses to open while it is still
    // open.
    f.close();
    // A file of the same name is replaced whole.
    ASSERT_TRUE(BeyanGonderim::dosyaYaz(yol, QStringLiteral("<b/>"), &hata));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The second text is much shorter than the first, so an exact match proves that no tail of the
    // earlier content is left behind.
    EXPECT_EQ(f.readAll(), QByteArray("<b/>"));
    f.close();
    // A temporary file that was not renamed or removed would show up as a second entry here.
    EXPECT_EQ(QDir(path(QStringLiteral("a/b"))).entryList(QDir::Files), QStringList{QStringLiteral("beyan.xml")});
}

// Two different failures are provoked: the folder cannot be made, and the folder exists but takes
// no new file. They are told apart by the wording of the message.
TEST_F(BeyanDosyaYaz, AFailedWriteLeavesNoFileAndSaysWhy)
{
    // The folder's place is taken by a file.
    QFile blok(path(QStringLiteral("xml")));
    ASSERT_TRUE(blok.open(QIODevice::WriteOnly));
    blok.close();
    QString hata;
    EXPECT_FALSE(BeyanGonderim::dosyaYaz(path(QStringLiteral("xml/beyan.xml")), QStringLiteral("<a/>"), &hata));
    EXPECT_TRUE(hata.contains(bg8("oluşturulamadı"))) << hata.toStdString();
    // A folder that refuses writing keeps the earlier file as it was.
    const QString dir = path(QStringLiteral("salt"));
    ASSERT_TRUE(QDir().mkpath(dir));
    // Puts a known file in place while the folder is still writable; its content is what the
    // refused write must leave untouched.
    ASSERT_TRUE(BeyanGonderim::dosyaYaz(dir + QStringLiteral("/beyan.xml"), QStringLiteral("<eski/>"), &hata));
    // Without the write permission on the folder a Unix system refuses new entries and renames in
    // it, whatever the permissions of the file itself.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The result is kept instead of asserted, because the permission does not bind everywhere: a
    // superuser can write all the same.
    const bool yazildi = BeyanGonderim::dosyaYaz(dir + QStringLiteral("/beyan.xml"), QStringLiteral("<yeni/>"), &hata);
    // Given back before the checks, so that an assertion that ends the test early does not leave
    // behind a folder whose content cannot be deleted.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!yazildi) {
        EXPECT_TRUE(hata.contains(bg8("yazılamadı"))) << hata.toStdString();
        QFile f(dir + QStringLiteral("/beyan.xml"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("<eski/>"));
        // The refused write must not leave its temporary file next to the old one either.
        EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("beyan.xml")});
    }
}

class BeyanGonderimDb : public beyantest::YearTest
{
};

// The answer is the portal menu when the pilot document lists the province under the declaration's
// kind and the start period has been reached; in the other cases tested it is "XML". The province
// is the first three digits of the tax office code, so 034203 matches il kod 034.
TEST_P(BeyanGonderimDb, PilotRule)
{
    // Periods are written as year.month. December 2024 lies before 2025.01 and gives XML, January
    // 2025 is the first period of the portal, and bitis does not switch back: March 2026, after
    // 2025.06, still expects the portal menu.
    const qx::formats::XmlNode pilot = mdlChlString::puXmlLoad_obj(
        QStringLiteral("<byn_pilotIller><kdv1><il kod='034'><baslangic>2025.01</baslangic><bitis>2025.06</bitis></il></kdv1>"
                       "<muhsgk><il kod='006'><baslangic>2025.01</baslangic></il></muhsgk></byn_pilotIller>"));
    ASSERT_FALSE(pilot.isNull());
    const struct {
        const char *name;
        int tip;
        const char *vd;
        int yil, donem;
        const char *menu;
    } cases[] = {
        {"before the start", 0, "034203", 2024, 12, "XML"},
        {"the start", 0, "034203", 2025, 1, "menu_jsonPost"},
        {"after the end", 0, "034203", 2026, 3, "menu_jsonPost"},
        {"another province", 0, "001201", 2025, 3, "XML"},
        {"another kind of that province", 4, "034203", 2025, 3, "XML"},
        {"a kind without a portal", 2, "034203", 2025, 3, "XML"},
        {"an unknown tax office", 0, "999999", 2025, 3, "XML"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BeyanGonderim::pf_str_gonderimMenu(c.tip, pilot, bg8(c.vd), c.yil, c.donem), bg8(c.menu)) << c.name;
    // A null node stands for no pilot document at all and falls back to XML, even for a province
    // and period that the document above accepts.
    EXPECT_EQ(BeyanGonderim::pf_str_gonderimMenu(0, qx::formats::XmlNode::null(), bg8("034203"), 2025, 3), bg8("XML"));
    // The shipped document names no province.
    const qx::formats::XmlNode shipped = mdlChlString::puXmlLoad_obj(
        ServiceDb::value(common, bg8("SELECT fld_00_valueæ FROM tbl_wq_parametersæ WHERE fld_00_sectionæ = 'beyanname' AND "
                                    "fld_00_keyæ = 'byn_pilotIller'"))
            .toString());
    // A null document also gives XML, so without this check a missing or unreadable parameter
    // would let the next expectation pass for the wrong reason.
    ASSERT_FALSE(shipped.isNull());
    EXPECT_EQ(BeyanGonderim::pf_str_gonderimMenu(0, shipped, bg8("034203"), 2025, 3), bg8("XML"));
}

// The last argument of BeyanTutar selects the first or the second amount. For the VAT row both are
// the same figure, for the annual declaration they come from different lines.
TEST_P(BeyanGonderimDb, OfficeAutomationAmountsAndIdsByKind)
{
    exec(year, bg8("UPDATE Byn_Kdv SET Vergi = 1234.56 WHERE Id = 39 AND [Dönem] = 2"));
    // Period 1 gets another amount, so a lookup that ignored the period could return 99 instead of
    // the 1234.56 asked for with period 2.
    exec(year, bg8("UPDATE Byn_Kdv SET Vergi = 99 WHERE Id = 39 AND [Dönem] = 1"));
    // Kind 3 appears twice because vergiTur decides its id: 1 gives OtoKurumlar and 0 gives
    // OtoYillikGelir. Kind 5 has no id and expects 0.
    const struct {
        int tip, vergiTur;
        double tutar, tutar2;
        int id;
    } cases[] = {
        // Kinds whose pages the year file has no period of yet post 0.
        {0, 0, 1234.56, 1234.56, MdlQuxorGenel::OtoKdv1}, {4, 0, 0, 0, MdlQuxorGenel::OtoKdv2},
        {5, 0, 0, 0, 0},                                   {1, 0, 0, 0, MdlQuxorGenel::OtoMuhSgk},
        {2, 1, 0, 0, MdlQuxorGenel::OtoGecici},            {3, 1, 0, 0, MdlQuxorGenel::OtoKurumlar},
        {3, 0, 0, 0, MdlQuxorGenel::OtoYillikGelir},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(BeyanGonderim::BeyanTutar(year, c.tip, c.vergiTur, 2, false), c.tutar) << c.tip;
        EXPECT_DOUBLE_EQ(BeyanGonderim::BeyanTutar(year, c.tip, c.vergiTur, 2, true), c.tutar2) << c.tip;
        EXPECT_EQ(BeyanGonderim::otoEntegrasyonId(c.tip, c.vergiTur), c.id) << c.tip;
    }
    // The annual declaration's second amount is its own lines.
    exec(year, bg8("DELETE FROM Byn_Yillik_20"));
    // The amounts differ from line to line, so that the result shows which lines were read.
    for (const auto &[ref, tutar] : {std::pair{47, 10.0}, std::pair{75, 1.0}, std::pair{78, 2.0}, std::pair{5082, 30.0},
                                     std::pair{5011, 3.0}})
        exec(year, bg8("INSERT INTO Byn_Yillik_20 ( Ref, Tutar ) VALUES ( ?, ? )"), {ref, tutar});
    EXPECT_DOUBLE_EQ(BeyanGonderim::BeyanTutar(year, 3, 0, 12, false), 10.0);
    EXPECT_DOUBLE_EQ(BeyanGonderim::BeyanTutar(year, 3, 0, 12, true), 3.0);
    EXPECT_DOUBLE_EQ(BeyanGonderim::BeyanTutar(year, 3, 1, 12, false), 30.0);
    EXPECT_DOUBLE_EQ(BeyanGonderim::BeyanTutar(year, 3, 1, 12, true), 3.0);
}

// A TEST_P body has no parameters of its own; this line supplies the engines, and without it the
// two tests above would not run.
QUXOR_ENGINE_SUITE(BeyanGonderimDb);

}  // namespace
