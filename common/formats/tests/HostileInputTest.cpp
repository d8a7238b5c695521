// Input a peer or a damaged file can produce: deep nesting, wrong or missing
// encodings, characters XML cannot carry, packings that expand too far and
// numbers out of range. None may crash, lose letters or pass as good data.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "common/formats/FormatsSettings.h"
#include "common/formats/JsonObject.h"
#include "common/formats/MdlDomXml.h"
#include "common/formats/MdlXML.h"
#include "common/formats/XmlNode.h"
#include "common/formats/clsCsvSpecial.h"
#include "common/formats/clsWebApi.h"
#include "common/formats/mdlChlString.h"
#include "common/helpers/QxCore.h"
#include "testing/TempDirTest.h"

using qx::formats::JsonObject;
using qx::formats::XmlNode;

namespace {

// Depth 2 with brackets around 1 gives [[1]]. Each level closes alike, so plain repetition is
// enough.
QString hiNested(const QString &open, const QString &inner, const QString &close, int depth)
{
    return open.repeated(depth) + inner + close.repeated(depth);
}

// Points the settings at a folder of the test's own, so a test can change a limit without touching
// other settings.
class Hostile : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
    }
    // The cap is cleared while the test's folder is still set; the other way round the write would
    // go to the default folder. It runs after a failed assertion too, so a lowered cap does not
    // reach the next test.
    void TearDown() override
    {
        qx::formats::setSettingValue(QStringLiteral("Limits"), QStringLiteral("MaxUnpackBytes"), QString());
        qx::formats::setSettingsFolder(QString());
    }
};

}  // namespace

TEST_F(Hostile, DeeplyNestedDocumentsAreRefusedWithAMessage)
{
    const QString deepXml = hiNested(QStringLiteral("<a>"), QStringLiteral("x"), QStringLiteral("</a>"), 80000);
    XmlNode x;
    EXPECT_FALSE(x.loadXml(deepXml));
    EXPECT_TRUE(x.error().contains(QStringLiteral("düzey"))) << x.error().toStdString();
    EXPECT_EQ(x.tag(), QStringLiteral("root"));  // left as it was

    // A web-API reply that deep is no reply; the program goes on.
    clsWebApi reply;
    EXPECT_EQ(reply.puLoad_lng(QStringLiteral("<webApi>") + deepXml + QStringLiteral("</webApi>")), clsWebApi::FormatNone);

    // Up to the limit documents still load and write.
    const int fits = qx::formats::kXmlMaxDepth;
    ASSERT_TRUE(x.loadXml(hiNested(QStringLiteral("<a>"), QStringLiteral("x"), QStringLiteral("</a>"), fits)));
    // Each level writes 7 characters, 3 to open and 4 to close, and the x adds 1. The exact size
    // shows that the compact form adds no line breaks.
    EXPECT_EQ(x.toXml(true).size(), fits * 7 + 1);

    for (const char *deep : {"[", "{\"a\":"}) {
        const QString open = QString::fromLatin1(deep);
        const QString close = open.startsWith(QLatin1Char('[')) ? QStringLiteral("]") : QStringLiteral("}");
        JsonObject j;
        QString error;
        EXPECT_FALSE(j.load(hiNested(open, QStringLiteral("1"), close, 40000), &error)) << deep;
        EXPECT_TRUE(error.contains(QStringLiteral("düzey"))) << error.toStdString();
        ASSERT_TRUE(j.load(hiNested(open, QStringLiteral("1"), close, 200))) << deep;
        // A level costs the opener plus one closing character: 200 * 2 + 1 = 401 for arrays and
        // 200 * 6 + 1 = 1201 for objects.
        EXPECT_EQ(j.toText().size(), 200 * (open.size() + 1) + 1);
    }
    // Brackets inside strings are text, not nesting.
    JsonObject s;
    // The string also holds an escaped quote before the brace. A depth count that took this quote
    // for the end of the string would go wrong from there on.
    EXPECT_TRUE(s.load(QStringLiteral("{\"a\":\"") + QStringLiteral("[").repeated(1000) + QStringLiteral("\\\"{\"}")));
}

TEST_F(Hostile, TreesBuiltDeepAreWrittenCopiedUnpackedAndFreedWithoutRecursion)
{
    XmlNode doc(QStringLiteral("kok"));
    XmlNode n = doc;
    // The handle n walks down while doc stays on the root, and both share one tree. The depth
    // limit belongs to loading; building by hand may go past it.
    for (int i = 0; i < 100000; ++i)
        n = n.newChild(QStringLiteral("d"));
    n.setContent(QStringLiteral("dip"));
    const QString text = doc.toXml(true);
    EXPECT_TRUE(text.endsWith(QStringLiteral("<d>dip</d>") + QStringLiteral("</d>").repeated(99999) + QStringLiteral("</kok>")));
    XmlNode copy = doc.clone();
    EXPECT_EQ(copy.toXml(true), text);
    EXPECT_TRUE(mdlChlString::puXmlUnpack(copy));
    EXPECT_EQ(n.root().childCount(), 1);
    // Freeing the documents leaves an element still held whole.
    copy = XmlNode();
    doc = XmlNode();
    EXPECT_EQ(n.content(), QStringLiteral("dip"));
    // The held handle keeps its own element but not the ancestors, so it ends up without a parent.
    EXPECT_TRUE(n.parent().isNull());
}

TEST_F(Hostile, DeepFiltersOfTheTypedTableAreBadFilters)
{
    clsCsvSpecial t;
    t.puLoad(QStringLiteral("fld_lng_tutar\n5\n7\n"), false, true, QStringLiteral(","));
    // Shallow parentheses work, so the refusals below come from depth and not from the syntax.
    EXPECT_EQ(t.puFiltered_obj(QStringLiteral("(({fld_lng_tutar}=5))"))->pupRowCount_lng(), 1);
    const QString parens = hiNested(QStringLiteral("("), QStringLiteral("{fld_lng_tutar}=5"), QStringLiteral(")"), 100000);
    // An even number of NOTs cancels out, so this filter, like the one in parentheses, would keep
    // the row with 5 if it were evaluated. No row therefore means it was refused.
    const QString nots = QStringLiteral("NOT ").repeated(100000) + QStringLiteral("{fld_lng_tutar}=5");
    for (const QString &f : {parens, nots}) {
        const auto out = t.puFiltered_obj(f);
        EXPECT_EQ(out->pupRowCount_lng(), 0);
        EXPECT_EQ(out->pupColumnCount_lng(), 1);
    }
}

TEST_F(Hostile, BytesDecodeByTheDeclarationOrTheTextFileRule)
{
    // DE and D0 are Ş and Ğ in both windows-1254 and ISO-8859-9. In the third case the bytes are
    // not valid UTF-8 whatever the declaration says, and they are still read as windows-1254. The
    // unknown charset fails by its name alone, as its content is plain ASCII.
    struct Case {
        const char *name;
        QByteArray bytes;
        bool loads;
    } cases[] = {
        {"windows-1254 without declaration", "<a>\xDE" "ube \xD0</a>", true},
        {"UTF-8 without declaration", "<a>\xC5\x9E" "ube \xC4\x9E</a>", true},
        {"windows-1254 under a UTF-8 declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xDE" "ube \xD0</a>", true},
        {"declared windows-1254", "<?xml version=\"1.0\" encoding=\"windows-1254\"?><a>\xDE" "ube \xD0</a>", true},
        {"declared ISO-8859-9", "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?><a>\xDE" "ube \xD0</a>", true},
        {"unknown charset", "<?xml version=\"1.0\" encoding=\"FOO\"?><a>Sube</a>", false},
    };
    for (const auto &c : cases) {
        XmlNode x;
        ASSERT_EQ(x.loadBytes(c.bytes), c.loads) << c.name;
        if (!c.loads) {
            EXPECT_TRUE(x.error().contains(QStringLiteral("FOO"))) << c.name;
            // Text that is already decoded is refused for its declaration as well.
            EXPECT_FALSE(x.loadXml(QString::fromLatin1(c.bytes))) << c.name;
            continue;
        }
        EXPECT_EQ(x.content(), QStringLiteral("Şube Ğ")) << c.name;
        // Saving after the load keeps the letters.
        XmlNode back;
        ASSERT_TRUE(back.loadBytes(x.documentBytes())) << c.name;
        EXPECT_EQ(back.content(), QStringLiteral("Şube Ğ")) << c.name;
    }
    // A code page set by hand that nobody knows still writes a readable document.
    XmlNode odd(QStringLiteral("a"));
    odd.setContent(QStringLiteral("Şube"));
    odd.setEncoding(QStringLiteral("FOO"));
    XmlNode back;
    // A document declared as FOO was refused above, so loading this one shows that the writer does
    // not pass the unknown name on.
    ASSERT_TRUE(back.loadBytes(odd.documentBytes()));
    EXPECT_EQ(back.content(), QStringLiteral("Şube"));

    // JSON files follow the same rule.
    JsonObject j;
    ASSERT_TRUE(j.loadFile(writeFile(QStringLiteral("eski.json"), "{\"ad\":\"\xDE" "ube\"}")));
    EXPECT_EQ(j.text(QStringLiteral("ad")), QStringLiteral("Şube"));
    ASSERT_TRUE(j.loadFile(writeFile(QStringLiteral("yeni.json"), "\xEF\xBB\xBF{\"ad\":\"\xC5\x9E" "ube\"}")));
    EXPECT_EQ(j.text(QStringLiteral("ad")), QStringLiteral("Şube"));
}

TEST_F(Hostile, WhatTheWritersWriteReadsBackToTheSameTree)
{
    XmlNode doc(QStringLiteral("belge"));
    doc.setEncoding(QStringLiteral("ISO-8859-9"));
    // Mixed content: text with a trailing space, then a child. Indentation put in here would
    // become part of the text and grow with each save.
    XmlNode p = doc.newChild(QStringLiteral("p"), QStringLiteral("önce "));
    p.newChild(QStringLiteral("b"), QStringLiteral("kalın"));
    // An XML parser turns CRLF and a bare CR into LF, so a CR survives only if it is written as a
    // character reference.
    doc.newChild(QStringLiteral("satir"), QStringLiteral("bir\r\niki\rüç\nson"));
    // XML 1.0 cannot carry these control characters, U+FFFE or a lone surrogate, not even as
    // references, so they are dropped and abcde remains.
    doc.newChild(QStringLiteral("kontrol"), QStringLiteral("a\x01" "b\fc\vd") + QChar(0xFFFE) + QChar(0xD800) + QStringLiteral("e"));
    // ISO-8859-9 has no Ω, and a name cannot hold a character reference, so the escape that works
    // for content is no help here.
    doc.newChild(QStringLiteral("Ωmega"), QStringLiteral("kod sayfası dışı ad"));
    XmlNode a = doc.newChild(QStringLiteral("n"));
    a.setAttr(QStringLiteral("v"), QStringLiteral("x\r\ny\x02z"));

    for (bool compact : {false, true}) {
        const QByteArray first = doc.documentBytes(compact);
        XmlNode r1;
        ASSERT_TRUE(r1.loadBytes(first)) << r1.error().toStdString();
        // Gives the element's own text without that of the child b, which the path with | reaches.
        EXPECT_EQ(r1.childContent(QStringLiteral("p")), QStringLiteral("önce "));
        EXPECT_EQ(r1.childContent(QStringLiteral("p|b")), QStringLiteral("kalın"));
        EXPECT_EQ(r1.childContent(QStringLiteral("satir")), QStringLiteral("bir\r\niki\rüç\nson"));
        EXPECT_EQ(r1.childContent(QStringLiteral("kontrol")), QStringLiteral("abcde"));
        EXPECT_EQ(r1.childContent(QStringLiteral("Ωmega")), QStringLiteral("kod sayfası dışı ad"));
        EXPECT_EQ(r1.childByTag(QStringLiteral("n")).attr(QStringLiteral("v")), QStringLiteral("x\r\nyz"));
        // Saving again and again changes nothing, mixed text included.
        const QByteArray second = r1.documentBytes(compact);
        XmlNode r2;
        ASSERT_TRUE(r2.loadBytes(second));
        // From the first reload on, saving must be a fixed point, byte for byte.
        EXPECT_EQ(r2.documentBytes(compact), second);
        EXPECT_EQ(r2.childContent(QStringLiteral("p")), QStringLiteral("önce "));
    }

    // The text writer and the element-stack writer escape alike.
    MdlXML::XML_Reset();
    MdlXML::XML_Begin(QStringLiteral("kok"));
    MdlXML::XML_Set(QStringLiteral("aciklama"), QStringLiteral("bir\r\niki\x01"));
    MdlXML::XML_End();
    XmlNode t;
    ASSERT_TRUE(t.loadXml(MdlXML::XML_Result())) << MdlXML::XML_Result().toStdString();
    EXPECT_EQ(t.childContent(QStringLiteral("aciklama")), QStringLiteral("bir\r\niki"));

    MdlDomXml::XML_DOM_Reset();
    MdlDomXml::XML_DOM_Begin(QStringLiteral("kok"));
    MdlDomXml::XML_DOM_Attribute(QStringLiteral("not"), QStringLiteral("a\vb\rc"));
    MdlDomXml::XML_DOM_End(0);
    XmlNode d;
    ASSERT_TRUE(d.loadXml(MdlDomXml::XML_DOM_Result())) << MdlDomXml::XML_DOM_Result().toStdString();
    EXPECT_EQ(d.attr(QStringLiteral("not")), QStringLiteral("ab\rc"));
}

TEST_F(Hostile, PackingsThatExpandPastTheCapAreRefused)
{
    const QString big(3 << 20, QLatin1Char('a'));  // 3 MiB of one letter packs to a few KB
    const QString packed = XmlNode::packText(big);
    ASSERT_LT(packed.size(), 20000);
    QString out;
    ASSERT_TRUE(XmlNode::unpackText(packed, &out));
    EXPECT_EQ(out.size(), big.size());

    // The packed text is under 20000 characters and 3 MiB unpacked, so a cap of 1000000 can refuse
    // it only by counting what comes out.
    qx::formats::setSettingValue(QStringLiteral("Limits"), QStringLiteral("MaxUnpackBytes"), QStringLiteral("1000000"));
    out.clear();
    EXPECT_FALSE(XmlNode::unpackText(packed, &out));
    // A refused unpacking hands over no partial text.
    EXPECT_TRUE(out.isEmpty());
    XmlNode n(QStringLiteral("veri"));
    n.setContent(packed);
    n.setAttr(QStringLiteral("_zipContent"), QStringLiteral("1"));
    EXPECT_FALSE(mdlChlString::puXmlUnpack(n));
    EXPECT_EQ(n.content(), packed);  // left as it came
}

TEST_F(Hostile, NumbersAndDayNumbersOutOfRangeAreRefused)
{
    clsCsvSpecial t;
    t.puLoad(QStringLiteral("fld_lng_adet;fld_dat_tarih;fld_dbl_tutar\n1e300;1e300;1e300\n-1e19;-1e300;2,5\n42;45292;7\n"),
             false, true, QStringLiteral(";"));
    // Out of range gives an invalid value here, which a caller can tell from a real 0; the date
    // column falls back to day zero instead. 1e300 fits a double and stays.
    EXPECT_FALSE(t.puCellValue_var(0, QStringLiteral("fld_lng_adet")).isValid());
    EXPECT_FALSE(t.puCellValue_var(1, QStringLiteral("fld_lng_adet")).isValid());
    EXPECT_EQ(t.puCellValue_var(2, QStringLiteral("fld_lng_adet")).toLongLong(), 42);
    EXPECT_EQ(t.puCellValue_var(0, QStringLiteral("fld_dat_tarih")).toDate(), qx::dayZero());
    EXPECT_EQ(t.puCellValue_var(1, QStringLiteral("fld_dat_tarih")).toDate(), qx::dayZero());
    // A plain number in a date column is read as a day number.
    EXPECT_EQ(t.puCellValue_var(2, QStringLiteral("fld_dat_tarih")).toDate(), QDate(2024, 1, 1));
    EXPECT_EQ(t.puCellValue_var(0, QStringLiteral("fld_dbl_tutar")).toDouble(), 1e300);

    // The range ends are tested from both sides: 2958465 is the last day accepted and 2958466 is
    // refused, likewise -657434 and -657435 at the low end. A fraction is the time of day and
    // leaves the date alone.
    struct Day {
        double n;
        QDate want;
    } days[] = {
        {1e300, qx::dayZero()}, {-1e300, qx::dayZero()}, {2958466.0, qx::dayZero()}, {-657435.0, qx::dayZero()},
        {2958465.0, QDate(9999, 12, 31)}, {-657434.0, QDate(100, 1, 1)}, {45292.75, QDate(2024, 1, 1)},
    };
    for (const auto &d : days) {
        EXPECT_EQ(qx::dateOfDayNumber(d.n), d.want) << d.n;
        EXPECT_EQ(qx::dateTimeOfDayNumber(d.n).date(), d.want) << d.n;
    }

    JsonObject j;
    ASSERT_TRUE(j.load(QStringLiteral("{\"a\":1e300,\"b\":-1e300,\"c\":12.9}")));
    // Here an out-of-range number gives 0, unlike the typed table; 12.9 is cut to 12.
    EXPECT_EQ(j.integer(QStringLiteral("a")), 0);
    EXPECT_EQ(j.integer(QStringLiteral("b")), 0);
    EXPECT_EQ(j.integer(QStringLiteral("c")), 12);
}
