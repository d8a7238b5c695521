// The schema check of declaration files: the four Turkish categories with
// the parser's line, a broken document, and documents that bring a DTD.
#include "common/formats/XsdKontrol.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using qx::formats::xsdDogrula;

namespace {

// beyan needs the attribute surum and takes kod, an optional liste and tutar, in that order. A
// liste that is present must hold at least one satir, since minOccurs is 1 by default. The type
// tutar wants digits, a dot and exactly two digits: 10.00 passes, 1.5 does not.
const QByteArray kSema =
    "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
    "<xs:simpleType name='tutar'><xs:restriction base='xs:string'><xs:pattern value='[0-9]+\\.[0-9]{2}'/></xs:restriction></xs:simpleType>"
    "<xs:element name='beyan'><xs:complexType><xs:sequence>"
    "<xs:element name='kod' type='xs:string'/>"
    "<xs:element name='liste' minOccurs='0'><xs:complexType><xs:sequence><xs:element name='satir' type='tutar' maxOccurs='unbounded'/></xs:sequence></xs:complexType></xs:element>"
    "<xs:element name='tutar' type='tutar'/>"
    "</xs:sequence><xs:attribute name='surum' type='xs:string' use='required'/></xs:complexType></xs:element></xs:schema>";

}  // namespace

TEST(Xsd, CategoriesOfTheFirstFault)
{
    const struct {
        const char *name;
        QByteArray xml;
        bool ok;
        // The whole message is compared, so its wording is part of the contract. For the missing
        // element it names liste, the first element that could follow kod, although liste is
        // optional and tutar is the one required.
        const char *mesaj;
        int satir;
    } cases[] = {
        {"valid", "<beyan surum='1'>\n<kod>A</kod>\n<liste><satir>1.00</satir></liste>\n<tutar>10.00</tutar>\n</beyan>", true, "", 0},
        {"missing element", "<beyan surum='1'>\n<kod>A</kod>\n</beyan>", false, "'liste' girilmesi zorunludur.", 1},
        {"missing attribute", "<beyan>\n<kod>A</kod><tutar>1.00</tutar></beyan>", false, "'surum' girilmesi zorunludur.", 1},
        {"empty structure", "<beyan surum='1'><kod>A</kod>\n<liste></liste><tutar>1.00</tutar></beyan>", false,
         "Yapıda kırılım boş olamaz", 2},
        {"element the structure lacks", "<beyan surum='1'><kod>A</kod><fazla/><tutar>1.00</tutar></beyan>", false,
         "Yapıya uymayan bir alan var.", 1},
        {"refused value", "<beyan surum='1'><kod>A</kod>\n\n<tutar>1.5</tutar></beyan>", false,
         "'tutar' alanının kabul etmediği bir değer girilmiş.", 3},
    };
    for (const auto &c : cases) {
        const qx::formats::XsdSonuc r = xsdDogrula(c.xml, kSema);
        EXPECT_EQ(r.ok, c.ok) << c.name << " " << r.neden.toStdString();
        EXPECT_EQ(r.mesaj.toStdString(), std::string(c.mesaj)) << c.name << " " << r.neden.toStdString();
        if (!c.ok) {
            EXPECT_EQ(r.satir, c.satir) << c.name;
            EXPECT_FALSE(r.neden.isEmpty()) << c.name;
        }
        EXPECT_EQ(qx::formats::xsdAkistaGecerli(c.xml, kSema), c.ok) << c.name << ": the stream's check finds it too";
    }
}

// Text that isn't well formed gets its own message, apart from the schema categories, with the
// line where parsing stopped. A schema that can't be parsed is flagged by semaGecersiz, so a
// caller can tell it from a bad document.
TEST(Xsd, BrokenDocumentsAndSchemas)
{
    const qx::formats::XsdSonuc bozuk = xsdDogrula("<beyan surum='1'>\n<kod>A</kod>\n<tutar>1.00</beyan>", kSema);
    EXPECT_FALSE(bozuk.ok);
    EXPECT_EQ(bozuk.satir, 3);
    EXPECT_TRUE(bozuk.mesaj.startsWith(QStringLiteral("Dosya okunamadı"))) << bozuk.mesaj.toStdString();
    const qx::formats::XsdSonuc sema = xsdDogrula("<beyan/>", "<xs:schema");
    EXPECT_FALSE(sema.ok);
    EXPECT_TRUE(sema.semaGecersiz);
    EXPECT_FALSE(qx::formats::xsdAkistaGecerli("<beyan surum='1'>\n<kod>A</kod>\n<tutar>1.00</beyan>", kSema));
    EXPECT_FALSE(qx::formats::xsdAkistaGecerli("<beyan/>", "<xs:schema"));
}

TEST(Xsd, ADocumentWithADtdIsRefusedAndItsEntitiesAreNotRead)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("gizli.txt"));
    QFile f(secret);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The content fits the type tutar on purpose. If the entity were read, the document would pass
    // the schema, so a refusal can only come from the DTD and not from a bad value.
    f.write("12.00");
    f.close();
    const QByteArray xml = "<!DOCTYPE beyan [<!ENTITY x SYSTEM 'file://" + QFile::encodeName(secret) +
                           "'>]><beyan surum='1'><kod>A</kod><tutar>&x;</tutar></beyan>";
    const qx::formats::XsdSonuc r = xsdDogrula(xml, kSema);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.mesaj.contains(QStringLiteral("12.00")));
    EXPECT_EQ(r.mesaj, QStringLiteral("Dosyada DTD bulunamaz."));
    EXPECT_FALSE(qx::formats::xsdAkistaGecerli(xml, kSema));
}
