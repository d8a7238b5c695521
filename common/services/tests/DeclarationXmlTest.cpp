#include "common/formats/MdlXML.h"
#include "common/services/MdlQuxorGenel_DeclarationXml.h"
#include "ServicesTestSupport.h"

#include <gtest/gtest.h>

using namespace MdlQuxorGenel;

namespace {

class DeclarationXml : public ::testing::Test
{
protected:
    void SetUp() override
    {
        svctest::resetModule(3, 2024);
        firm = std::make_shared<FirmValues>();
        const std::pair<const char *, const char *> fields[] = {
            {"Vergi Daire Kodu", "34250"},  {"Vergi Sicil No", "123 456 7890"}, {"TC Kimlik No", ""},
            {"Soyadı", " Şahin "},          {"Adı", "Ayşe Gül"},                {"Ticaret Sicil No", ""},
            {"E-Posta", "ayse@example.com"}, {"Telefon Kod", "(212)"},          {"Telefon No", "555 12 34"},
            {"SM Vergi Sicil No", ""},      {"SM TC Kimlik No", "12345678901"}, {"SM Soyadı", "Öztürk"},
            {"SM Adı", "İlker"},            {"SM E-Posta", ""},                 {"SM Telefon Kod", "216"},
            {"SM Telefon No", "333-44-55"},
        };
        for (const auto &f : fields)
            firm->Add(QString::fromUtf8(f.first), QString::fromUtf8(f.second));
        setFirmValues(firm);
    }
    void set(const char *field, const QString &value) { firm->setValue(QString::fromUtf8(field), value); }
    std::shared_ptr<FirmValues> firm;
};

const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\r\n"
    "<beyanname kodVer=\"KDV1_41\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:noNamespaceSchemaLocation=\"KDV1_41.xsd\">\r\n";

TEST_F(DeclarationXml, HeaderAndGeneralBlockByteExact)
{
    Byn_XML_Basla(QStringLiteral(" KDV1_41 "), QString());
    QStringList messages;
    Byn_XML_Genel_Hallet(0, true, messages, 3);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();

    // Turkish letters as ISO-8859-9 bytes: Ş DE, ş FE, ü FC, Ö D6, İ DD.
    const char taxpayer[] =
        "\t\t\t<vergiNo>1234567890</vergiNo>\r\n"
        "\t\t\t<soyadi>\xDE" "ahin</soyadi>\r\n"
        "\t\t\t<adi>Ay\xFE" "e G\xFC" "l</adi>\r\n"
        "\t\t\t<eposta>ayse@example.com</eposta>\r\n"
        "\t\t\t<alanKodu>212</alanKodu>\r\n"
        "\t\t\t<telNo>5551234</telNo>\r\n";
    const char accountant[] =
        "\t\t\t<soyadi>\xD6" "zt\xFC" "rk</soyadi>\r\n"
        "\t\t\t<adi>\xDD" "lker</adi>\r\n"
        "\t\t\t<tcKimlikNo>12345678901</tcKimlikNo>\r\n"
        "\t\t\t<alanKodu>216</alanKodu>\r\n"
        "\t\t\t<telNo>3334455</telNo>\r\n";
    QByteArray expected(kHeader);
    expected += "\t<genel>\r\n\t\t<idari>\r\n\t\t\t<vdKodu>034250</vdKodu>\r\n\t\t\t<donem>\r\n"
                "\t\t\t\t<tip>aylik</tip>\r\n\t\t\t\t<yil>2024</yil>\r\n\t\t\t\t<ay>3</ay>\r\n"
                "\t\t\t</donem>\r\n\t\t</idari>\r\n";
    expected += QByteArray("\t\t<mukellef>\r\n") + taxpayer + "\t\t</mukellef>\r\n";
    expected += QByteArray("\t\t<hsv sifat=\"kendisi\">\r\n") + taxpayer + "\t\t</hsv>\r\n";
    expected += QByteArray("\t\t<duzenleyen>\r\n") + accountant + "\t\t</duzenleyen>\r\n";
    expected += QByteArray("\t\t<gonderen>\r\n") + accountant + "\t\t</gonderen>\r\n";
    expected += "\t</genel>\r\n";
    EXPECT_EQ(bynXmlBytes(), expected);
    EXPECT_EQ(MdlXML::XML_Depth(), 1) << "the root stays open for the body";
}

TEST_F(DeclarationXml, OptionalPartsOfTheHeaderAndBlock)
{
    Byn_XML_Basla(QStringLiteral("GGECICI_15"), QStringLiteral(" TRY "));
    EXPECT_TRUE(MdlXML::XML_Result().contains(
        QStringLiteral("<beyanname kodVer=\"GGECICI_15\" paraBirimi=\"TRY\" xmlns:xsi=")));
    set("Ticaret Sicil No", QStringLiteral("12345"));
    QStringList messages;
    Byn_XML_Genel_Hallet(2, false, messages, 12);
    ASSERT_TRUE(messages.isEmpty());
    const QString xml = MdlXML::XML_Result();
    EXPECT_TRUE(xml.contains(QStringLiteral("<tip>yillik</tip>\r\n\t\t\t\t<yil>2024</yil>\r\n\t\t\t</donem>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("<ay>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("<gonderen>")));
    EXPECT_EQ(xml.count(QStringLiteral("<ticSicilNo>12345</ticSicilNo>")), 2) << "taxpayer and filer";

    const char *const kinds[] = {"aylik", "3aylik", "yillik", "gecici"};
    for (int k = 0; k < 4; ++k) {
        Byn_XML_Basla(QStringLiteral("X"));
        QStringList none;
        Byn_XML_Genel_Hallet(k, false, none, 6);
        const QString text = MdlXML::XML_Result();
        EXPECT_TRUE(text.contains(QStringLiteral("<tip>") + QLatin1String(kinds[k]) + QStringLiteral("</tip>")));
        EXPECT_EQ(text.contains(QStringLiteral("<ay>6</ay>")), k != 2) << k;
    }
}

TEST_F(DeclarationXml, EveryValidationMessageSuppressesTheBlock)
{
    struct Case {
        const char *field;
        QString value;
        const char *message;
    } cases[] = {
        {"Vergi Sicil No", QStringLiteral("12345A7890"), "Firma Vergi Dairesi Sicil Numarası Hatalı."},
        {"Vergi Sicil No", QStringLiteral("123456789"), "Firma TC Kimlik veya Vergi Dairesi Sicil Numarası Hatalı."},
        {"Vergi Sicil No", QString(), "Firma TC Kimlik veya Vergi Dairesi Sicil Numarasından Enaz Biri Girilmeli."},
        {"SM TC Kimlik No", QStringLiteral("1234567890X"), "SM TC Kimlik Numarası Hatalı."},
        {"SM TC Kimlik No", QString(), "SM TC Kimlik veya Vergi Dairesi Sicil Numarasından Enaz Biri Girilmeli."},
        {"Vergi Daire Kodu", QStringLiteral("000"), "Vergi Daire Numarası Girilmemiş."},
        {"Soyadı", QStringLiteral("Ş"), "'Soyadı' 2 ile 30 Hane Arasında Olmalıdır."},
        {"Adı", QString(31, QLatin1Char('a')), "'Adı' 1 ile 30 Hane Arasında Olmalıdır."},
        {"Ticaret Sicil No", QString(16, QLatin1Char('9')), "'Ticaret Sicil Numarası' 15 Haneyi Geçmemelidir."},
        {"E-Posta", QString(61, QLatin1Char('e')), "'E-Posta' 60 Haneyi Geçmemelidir."},
        {"Telefon Kod", QStringLiteral("(0212)"), "'Telefon Kodu' Bilgisi 3 Haneli Olmalıdır."},
        {"Telefon No", QStringLiteral("55512"), "'Telefon Numarası' Bilgisi 7 Haneli Olmalıdır."},
        {"SM Soyadı", QString(), "'SM Soyadı' 2 ile 30 Hane Arasında Olmalıdır."},
        {"SM Adı", QString(), "'SM Adı' 1 ile 30 Hane Arasında Olmalıdır."},
        {"SM E-Posta", QString(61, QLatin1Char('e')), "'SM E-Posta' 60 Haneyi Geçmemelidir."},
        {"SM Telefon Kod", QStringLiteral("21"), "'SM Telefon Kod' Bilgisi 3 Haneli Olmalıdır."},
        {"SM Telefon No", QStringLiteral("12"), "'SM Telefon No' Bilgisi 7 Haneli Olmalıdır."},
    };
    for (const Case &c : cases) {
        SetUp();
        set(c.field, c.value);
        Byn_XML_Basla(QStringLiteral("KDV1_41"));
        QStringList messages;
        Byn_XML_Genel_Hallet(0, true, messages, 3);
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)}) << c.field;
        EXPECT_EQ(bynXmlBytes(), QByteArray(kHeader)) << c.field;
    }
}

TEST_F(DeclarationXml, EarlierMessagesOfTheExportAlsoSuppressTheBlock)
{
    Byn_XML_Basla(QStringLiteral("KDV1_41"));
    QStringList messages{QStringLiteral("önceki adım")};
    Byn_XML_Genel_Hallet(0, false, messages, 3);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(bynXmlBytes(), QByteArray(kHeader));
}

TEST_F(DeclarationXml, BusinessLedgerWritesNothing)
{
    svctest::resetModule(2, 2024);
    setFirmValues(firm);
    MdlXML::XML_Reset();
    Byn_XML_Basla(QStringLiteral("KDV1_41"));
    QStringList messages;
    Byn_XML_Genel_Hallet(0, true, messages, 3);
    EXPECT_TRUE(MdlXML::XML_Result().isEmpty());
}

}  // namespace

#include "common/formats/mdlCrypto.h"
#include "testing/TempDirTest.h"

namespace {

class DeclarationFiles : public quxor::testing::TempDirTest
{
};

TEST_F(DeclarationFiles, VersionOfPlainAndEncipheredExports)
{
    QString plain = writeFile(QStringLiteral("plain.xml"), "<x Versiyon=\"1.2.3\" />");
    EXPECT_EQ(pf_str_XMLVersion(plain), QStringLiteral("1.2.3"));
    EXPECT_TRUE(plain.endsWith(QStringLiteral("plain.xml")));

    const QString source = writeFile(QStringLiteral("src.xml"), "<x Versiyon=\"4.5\" />");
    QString sealed = path(QStringLiteral("sealed.xml"));
    ASSERT_TRUE(mdlCrypto::puFileEncrypt_lng(source, sealed, QString(), CryptoFileHeader()));
    const QString original = sealed;
    EXPECT_EQ(pf_str_XMLVersion(sealed), QStringLiteral("4.5"));
    EXPECT_NE(sealed, original) << "the path names the deciphered copy";
    EXPECT_TRUE(sealed.endsWith(QStringLiteral(".tmp")));
    QFile::remove(sealed);

    QString none = writeFile(QStringLiteral("none.xml"), "<x/>");
    EXPECT_EQ(pf_str_XMLVersion(none), QString());
}

TEST_F(DeclarationFiles, PatchContentAfterItsFirstLine)
{
    const QString source = writeFile(QStringLiteral("p.txt"), "<patch>İçerik</patch>");
    const QString sealed = path(QStringLiteral("patch.qx"));
    ASSERT_TRUE(mdlCrypto::puFileEncrypt_lng(source, sealed, QString(), CryptoFileHeader()));
    EXPECT_EQ(GetPatch_XML(sealed), QStringLiteral("<patch>İçerik</patch>"));
    EXPECT_FALSE(QFile::exists(sealed + QStringLiteral(".tmp1")));
    EXPECT_FALSE(QFile::exists(sealed + QStringLiteral(".tmp2")));
    EXPECT_EQ(GetPatch_XML(path(QStringLiteral("missing"))), QString());
}

}  // namespace
