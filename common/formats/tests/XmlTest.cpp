/*
 * Runs the XML side of the formats code: the two text writers, the XmlNode tree, the single-byte
 * text codec and the helpers that zip or encrypt node content. Each test builds a document through
 * one of them and then compares the exact text or loads it back through XmlNode and asks for
 * values by path. MdlXML and MdlDomXml are free functions that gather output between calls, so a
 * test must reset them before its first Begin. Tests that need files or settings use a fixture
 * that points the settings folder into its temporary directory.
 */
#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "common/formats/FormatsSettings.h"
#include "common/formats/MdlDomXml.h"
#include "common/formats/MdlXML.h"
#include "common/helpers/TextCodec.h"
#include "common/formats/XmlNode.h"
#include "common/formats/mdlChilkat.h"
#include "common/formats/mdlChlString.h"
#include "testing/TempDirTest.h"

using qx::formats::XmlNode;

namespace {
// A golden file that can't be opened comes back as an empty array, so a caller has to assert that
// the result isn't empty before comparing. The path is joined at compile time from the source
// directory macro, which makes it independent of the working directory.
QByteArray xtGolden(const char *name)
{
    QFile f(QStringLiteral(QUXOR_SOURCE_DIR "/common/formats/tests/golden/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class XmlFiles : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
    }
    // The folder is set through a free function and so outlasts the fixture object. Resetting it
    // keeps later tests in the same process off this test's directory.
    void TearDown() override { qx::formats::setSettingsFolder(QString()); }
};
}  // namespace

// Follows one declaration from the writer's calls to the encoded file and back into a tree. The
// byte comparison fixes escaping, number format and line layout, while the read-back shows that
// the escaped values still mean the same.
TEST_F(XmlFiles, DeclarationWriterEscapesAndEncodesIso88599ByteExact)
{
    using namespace MdlXML;
    XML_Reset();
    XML_Header(QStringLiteral("?xml version=\"1.0\" encoding=\"ISO-8859-9\"?"));
    XML_Begin(QStringLiteral("beyanname"),
              XML_Attr(QStringLiteral("kodVer"), QStringLiteral("KDV1_41")) + QLatin1Char(' ')
                  + XML_Attr(QStringLiteral("aciklama"), QStringLiteral("a \"b\" 'c' & <d>")));
    XML_Begin(QStringLiteral("genel"));
    // Outer spaces, markup characters and Turkish letters meet in one value. The read-back below
    // expects it without the outer spaces but with the inner ones.
    XML_Set(QStringLiteral("unvan"), QStringLiteral("  Şirin & Ortakları <Ltd> ĞÜŞİÖÇ ğüşıöç "));
    // 1234.565 lies halfway between two results at two decimals and has no exact binary form, and
    // -0.001 rounds to zero. The golden file therefore pins the direction of rounding and the sign
    // of zero.
    XML_Set(QStringLiteral("tutar"), 1234.565, 2);
    XML_Set(QStringLiteral("oran"), -0.001, 2);
    XML_Set(QStringLiteral("bos"), QString());
    // ISO-8859-9 has no euro sign, so this value reaches the file only as a character reference.
    // The reader has to turn that back into the sign.
    XML_Set(QStringLiteral("euro"), QStringLiteral("5 €"));
    XML_Begin(QStringLiteral("kalemler"));
    XML_Set(QStringLiteral("kalem"), 1.0, 2);
    XML_End(true);  // a block left out leaves no trace
    // With true as third argument the element is closed at once and opens no level. Depth goes 1
    // for beyanname, 2 for genel, 3 for kalemler and back to 2; bitti leaves it at 2, so the two
    // ends below bring it to 0.
    XML_Begin(QStringLiteral("bitti"), QString(), true);
    XML_End();
    XML_End();
    EXPECT_EQ(XML_Depth(), 0);

    const QString file = path(QStringLiteral("out/kdv1.xml"));
    // The encoding in the header was written as plain text; the bytes are produced here. The
    // charset passed must be the one the header names, or a reader would decode the Turkish
    // letters wrongly.
    ASSERT_EQ(mdlChlString::puTextFileWrite_lng(file, XML_Result(), true, QStringLiteral("ISO-8859-9")), 1);
    const QByteArray golden = xtGolden("declaration-escaping-iso-8859-9.xml");
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(readFile(file), golden);

    // And it reads back to the same values.
    XmlNode back;
    ASSERT_TRUE(back.loadFile(file)) << back.error().toStdString();
    EXPECT_EQ(back.encoding(), QStringLiteral("ISO-8859-9"));
    EXPECT_EQ(back.attr(QStringLiteral("aciklama")), QStringLiteral("a \"b\" 'c' & <d>"));
    EXPECT_EQ(back.childContent(QStringLiteral("genel|unvan")), QStringLiteral("Şirin & Ortakları <Ltd> ĞÜŞİÖÇ ğüşıöç"));
    EXPECT_EQ(back.childContent(QStringLiteral("genel|euro")), QStringLiteral("5 €"));
}

// Both charsets must hold the twelve Turkish letters in one byte each, which the size check
// proves. For a character a charset lacks there are three outcomes: a decimal reference by
// default, a question mark with Question, and a cleared ok flag with Fail.
TEST(TextCodec, SingleByteCharsetsAndUnmappableCharacters)
{
    using namespace qx::formats;
    using qx::decodeText;
    using qx::encodeText;
    using qx::Unmappable;
    const QString turkish = QStringLiteral("ĞÜŞİÖÇğüşıöç");
    for (const char *cs : {"ISO-8859-9", "windows-1254"}) {
        bool ok = false;
        const QByteArray b = encodeText(turkish, QString::fromLatin1(cs), Unmappable::Fail, &ok);
        ASSERT_TRUE(ok) << cs;
        EXPECT_EQ(b.size(), turkish.size()) << cs;
        EXPECT_EQ(decodeText(b, QString::fromLatin1(cs)), turkish) << cs;
    }
    EXPECT_EQ(encodeText(QStringLiteral("a€b"), QStringLiteral("ISO-8859-9")), QByteArray("a&#8364;b"));
    // windows-1254 does have the euro, at 0x80. The literal is split because a hex escape takes
    // every hex digit that follows, and the letter b would be read as part of it.
    EXPECT_EQ(encodeText(QStringLiteral("a€b"), QStringLiteral("windows-1254")), QByteArray("a\x80" "b"));
    EXPECT_EQ(encodeText(QStringLiteral("a€b"), QStringLiteral("ISO-8859-9"), Unmappable::Question), QByteArray("a?b"));
    bool ok = true;
    encodeText(QStringLiteral("a€"), QStringLiteral("ISO-8859-9"), Unmappable::Fail, &ok);
    EXPECT_FALSE(ok);
    encodeText(QStringLiteral("a"), QStringLiteral("no-such-charset"), Unmappable::Fail, &ok);
    EXPECT_FALSE(ok);
}

// Begin opens an element below the current one, Attribute applies to the element opened last, and
// End closes it. An argument of 0 attaches the element to its parent, -1 throws it away. In the
// expected text yetki sits two levels down and gets two tabs, gecici is missing without leaving an
// empty line, and nothing follows the last closing tag.
TEST(DomXml, ElementsAttachToTheirParentWithTabsAndDropOnDiscard)
{
    using namespace MdlDomXml;
    XML_DOM_Reset();
    EXPECT_EQ(XML_DOM_Result(), QString());
    XML_DOM_Header();
    XML_DOM_Begin(QStringLiteral("kurulum"));
    XML_DOM_Attribute(QStringLiteral("surum"), 3);
    XML_DOM_Begin(QStringLiteral("kullanici"));
    XML_DOM_Attribute(QStringLiteral("ad"), QStringLiteral("Ayşe & \"Can\""));
    XML_DOM_Begin(QStringLiteral("yetki"));
    XML_DOM_End(0);
    XML_DOM_End(0);
    XML_DOM_Begin(QStringLiteral("gecici"));
    XML_DOM_End(-1);
    XML_DOM_Begin(QStringLiteral("bos"));
    XML_DOM_End(0);
    XML_DOM_End(0);
    EXPECT_EQ(XML_DOM_Result(),
              QStringLiteral("<?xml version='1.0' encoding='ISO-8859-9'?>\r\n"
                             "<kurulum surum=\"3\">\r\n"
                             "\t<kullanici ad=\"Ayşe &amp; &quot;Can&quot;\">\r\n"
                             "\t\t<yetki/>\r\n"
                             "\t</kullanici>\r\n"
                             "\t<bos/>\r\n"
                             "</kurulum>"));
}

TEST(XmlNode, ReadsPrefixedNamesWithoutNamespacesAndAnswersPaths)
{
    XmlNode x;
    // The prefix a is never declared, which a namespace-aware parser would reject. The load must
    // succeed all the same, with names kept as written, prefix included.
    ASSERT_TRUE(x.loadXml(QStringLiteral("<?xml version=\"1.0\"?>\n<ds:Belge xmlns:ds=\"u\">\n  <a:b id=\"7\">\n"
                                         "    <c>bir</c><c>iki</c>\n  </a:b>\n  <d><![CDATA[x<y]]></d>\n</ds:Belge>")))
        << x.error().toStdString();
    EXPECT_EQ(x.tag(), QStringLiteral("ds:Belge"));
    // The line breaks and indentation between elements don't count as children, so only a:b and d
    // remain.
    EXPECT_EQ(x.childCount(), 2);
    EXPECT_EQ(x.childByPath(QStringLiteral("a:b")).attrInt(QStringLiteral("id")), 7);
    EXPECT_EQ(x.childByPath(QStringLiteral("a:b")).childCount(), 2);
    // Where several children share a tag, a path takes the first one; child(1) counts from zero
    // and reaches the second.
    EXPECT_EQ(x.childContent(QStringLiteral("a:b|c")), QStringLiteral("bir"));
    EXPECT_EQ(x.childByPath(QStringLiteral("a:b")).child(1).content(), QStringLiteral("iki"));
    EXPECT_EQ(x.childContent(QStringLiteral("d")), QStringLiteral("x<y"));
    EXPECT_TRUE(x.childByPath(QStringLiteral("a:b|yok")).isNull());
    // CDATA is not kept as such: its text becomes ordinary content and is escaped on output. The
    // indentation of the input is gone too.
    EXPECT_EQ(x.toXml(true), QStringLiteral("<ds:Belge xmlns:ds=\"u\"><a:b id=\"7\"><c>bir</c><c>iki</c></a:b><d>x&lt;y</d></ds:Belge>"));
    EXPECT_EQ(mdlChlString::puXmlFormat_str(QStringLiteral("<a><b>1</b><c/></a>"), false, false),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a>\r\n\t<b>1</b>\r\n\t<c/>\r\n</a>"));
}

// The node holds an element before each load. A failed load has to set an error and keep that
// element, so a caller never ends up with half a tree.
TEST(XmlNode, BrokenXmlIsReportedAndLeavesTheNode)
{
    for (const char *bad : {"<a>", "<a><b></a>", "just text", "<a x=1/>", "<a/><b/>", ""}) {
        XmlNode x(QStringLiteral("onceki"));
        EXPECT_FALSE(x.loadXml(QString::fromLatin1(bad))) << bad;
        EXPECT_FALSE(x.error().isEmpty()) << bad;
        EXPECT_EQ(x.tag(), QStringLiteral("onceki"));
    }
    EXPECT_TRUE(mdlChlString::puXmlFormat_str(QStringLiteral("<a>"), false, true).isEmpty());
    // Outer spaces don't matter to this check, but text after the last tag or an unpaired bracket
    // makes it answer no.
    EXPECT_TRUE(mdlChlString::puIsMarkup_bln(QStringLiteral(" <a> <b/> </a> ")));
    EXPECT_FALSE(mdlChlString::puIsMarkup_bln(QStringLiteral("<a> b")));
    EXPECT_FALSE(mdlChlString::puIsMarkup_bln(QStringLiteral("<a>>")));
}

// Builds a document with a zipped, an encrypted and a nested node, then loads its text with
// unpacking. The reader must get plain values back without being told which node was packed,
// because markers such as _crypto travel in the text.
TEST_F(XmlFiles, PackedNodesUnpackToTheirContent)
{
    // Given no text, the loader starts a new document whose root has the tag passed last.
    XmlNode doc = mdlChilkat::puXmlLoadUnpack_obj(QString(), false, QStringLiteral("sayfa"));
    EXPECT_EQ(doc.encoding(), QStringLiteral("ISO-8859-9"));
    const QString secret = QStringLiteral("gizli şifre <1>");
    mdlChilkat::puXmlNode_obj(doc, 1, false, true, QStringLiteral("zip"), QStringLiteral("uzun içerik ").repeated(20));
    mdlChilkat::puXmlNode_obj(doc, 0, true, true, QStringLiteral("sifre"), secret);
    XmlNode tree = mdlChilkat::puXmlNode_obj(doc, 0, false, true, QStringLiteral("agac"), QString());
    tree.newChild(QStringLiteral("k"), QStringLiteral("1")).setAttr(QStringLiteral("a"), QStringLiteral("x"));
    tree.newChild(QStringLiteral("k"), QStringLiteral("2"));
    // agac is named again only after its two children are in place. The reload below must still
    // find both of them under it.
    mdlChilkat::puXmlNode_obj(doc, 2, false, false, QStringLiteral("agac"), QString());
    // Missing levels of the path are created. The list is read in pairs of name and value, both
    // trimmed: " ad " and " v " give ad="v", and a pair with an empty name is stored under none.
    ASSERT_EQ(mdlChilkat::puXmlNewChild_lng(doc, QStringLiteral("a|b|c"), QStringLiteral("derin"), 0, false,
                                            {QStringLiteral(" ad "), QStringLiteral(" v "), QString(), QStringLiteral("y")}),
              1);

    const QString text = doc.documentText(true);
    EXPECT_FALSE(text.contains(secret));
    EXPECT_FALSE(text.contains(QStringLiteral("uzun içerik")));
    EXPECT_TRUE(text.contains(QStringLiteral("_crypto=\"1\"")));

    XmlNode back = mdlChilkat::puXmlLoadUnpack_obj(text, false, QString());
    EXPECT_EQ(back.childContent(QStringLiteral("sifre")), secret);
    // Unpacking also removes the marker, so a second pass wouldn't try to decrypt plain text.
    EXPECT_FALSE(back.childByPath(QStringLiteral("sifre")).hasAttribute(QStringLiteral("_crypto")));
    EXPECT_EQ(back.childContent(QStringLiteral("zip")), QStringLiteral("uzun içerik ").repeated(20));
    EXPECT_EQ(back.childByPath(QStringLiteral("agac")).childCount(), 2);
    EXPECT_EQ(back.childByPath(QStringLiteral("agac|k")).attr(QStringLiteral("a")), QStringLiteral("x"));
    EXPECT_EQ(back.childByPath(QStringLiteral("a|b|c")).attr(QStringLiteral("ad")), QStringLiteral("v"));
    EXPECT_EQ(back.childByPath(QStringLiteral("a|b|c")).attr(QStringLiteral("none")), QStringLiteral("y"));

    // A changed cipher text is refused and left as it was.
    XmlNode tampered;
    QString t = text;
    // The searched text is 12 characters long, so adding 13 lands on the second character of the
    // encrypted content. The next line swaps it for another letter, which keeps the XML well
    // formed and changes only the content.
    const int at = int(t.indexOf(QStringLiteral("_crypto=\"1\">")) + 13);
    t[at] = t[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    ASSERT_TRUE(tampered.loadXml(t));
    EXPECT_FALSE(mdlChlString::puXmlUnpack(tampered));
    EXPECT_NE(tampered.childContent(QStringLiteral("sifre")), secret);
    EXPECT_TRUE(tampered.childByPath(QStringLiteral("sifre")).hasAttribute(QStringLiteral("_crypto")));
}

TEST(XmlNode, PackedPageTextRoundTripsThroughTheContentZip)
{
    // The page is not valid XML itself, with its bare ampersand and unclosed x. It can only travel
    // as text content, and the thirty repeats let it shrink when zipped.
    const QString page = QStringLiteral("<sayfa><satir no=\"1\">ĞÜŞ & <x></satir></sayfa>").repeated(30);
    XmlNode doc(QStringLiteral("kdv1sayfa"));
    doc.setAttr(QStringLiteral("version"), QStringLiteral("3"));
    // data is a handle to the node inside doc, not a copy: zipping through it changes what
    // doc.toXml writes.
    XmlNode data = doc.newChild(QStringLiteral("data"), page);
    ASSERT_TRUE(data.zipContent());
    const QString text = doc.toXml(true);
    EXPECT_LT(text.size(), page.size());

    // The braces matter. With round brackets this line would declare a function named back instead
    // of an object.
    XmlNode back{QString()};
    ASSERT_TRUE(back.loadXml(text));
    EXPECT_EQ(back.attrInt(QStringLiteral("version")), 3);
    XmlNode d = back.childByTag(QStringLiteral("data"));
    ASSERT_TRUE(d.unzipContent());
    EXPECT_EQ(d.content(), page);
    // Content that is no packing is refused and left alone.
    XmlNode plain(QStringLiteral("data"));
    plain.setContent(QStringLiteral("düz metin"));
    EXPECT_FALSE(plain.unzipContent());
    EXPECT_EQ(plain.content(), QStringLiteral("düz metin"));
    plain.setContent(QStringLiteral("QUJDRA=="));  // Base64, but not deflated data
    EXPECT_FALSE(plain.unzipContent());
}
