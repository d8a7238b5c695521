// The XML builder: its text helpers by case, a path with contents and
// attributes written inline, attribute lists that add nothing, and an
// enciphered child opened again by the shared XML helpers with the
// installation's XML content password.
#include "oto/core/clsCreateXml.h"

#include "common/formats/mdlChlString.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(OtoXmlBuilder, TheTextHelpersByCase)
{
    // A divisor of 0 and a text that is no number give false, not an error. 7.5 must not be
    // rounded to 8 first, or it would pass as a multiple of 2. The sign does not matter: -6 is a
    // multiple of 3.
    const struct {
        QVariant value;
        int n;
        bool multiple;
    } multiples[] = {{QStringLiteral("7"), 2, false}, {8, 2, true}, {QStringLiteral("x"), 2, false}, {8, 0, false}, {-6, 3, true},
                     {7.5, 2, false}};
    for (const auto &c : multiples)
        EXPECT_EQ(clsCreateXml::pf_bln_isMultiple(c.value, c.n), c.multiple) << c.value.toString().toStdString() << " " << c.n;

    QString name, value;
    // Both calls write into the same two strings, so the second one also shows that the value is
    // emptied: the 1 of the first call must not be left behind the bar.
    clsCreateXml::pf_xxx_nameValue(QStringLiteral("b='1'"), name, value);
    EXPECT_EQ(name + u'|' + value, QStringLiteral("b|1"));
    clsCreateXml::pf_xxx_nameValue(QStringLiteral("a=b=c"), name, value);
    EXPECT_EQ(name + u'|' + value, QStringLiteral("a=b=c|")) << "two marks: the whole text is the name";

    // Both helpers keep the bars, so what remains is still a path of names.
    EXPECT_EQ(clsCreateXml::pf_str_noGroups(QStringLiteral("a(x='1')|b(y='2')")), QStringLiteral("a|b"));
    EXPECT_EQ(clsCreateXml::pf_str_noValues(QStringLiteral("a='1'|b|c='x y'")), QStringLiteral("a|b|c"));
    // The close mark before the only open mark: one pass that changes nothing.
    EXPECT_EQ(clsCreateXml::pf_str_removeBetween(QStringLiteral("x)y(z"), QStringLiteral("("), QStringLiteral(")"), QStringLiteral("-"), 0),
              QStringLiteral("x)y(z"));
    // The cut runs from the first open mark to the first close mark, both included. In a((b))c
    // these are positions 1 and 4, counted from 0, which leaves a)c. The last argument is 1 for a
    // single pass and 0 for passes until nothing is left to cut.
    EXPECT_EQ(clsCreateXml::pf_str_removeBetween(QStringLiteral("a((b))c"), QStringLiteral("("), QStringLiteral(")"), QString(), 1),
              QStringLiteral("a)c")) << "one pass";
    EXPECT_EQ(clsCreateXml::pf_str_removeBetween(QStringLiteral("a((b))c"), QStringLiteral("("), QStringLiteral(")"), QString(), 0),
              QStringLiteral("a)c")) << "the next pass has no open mark left";
    EXPECT_EQ(clsCreateXml::pf_str_removeBetween(QString(), QStringLiteral("("), QStringLiteral(")"), QString(), 0), QString());

    // With both marks the part lies between them and the rest closes up without them: b and k:ac.
    // With one mark the text is split there and the mark itself is dropped. The prefix counts when
    // both marks are empty; the last three rows repeat the results of rows 2 to 4 in spite of it.
    const struct {
        const char *prefix, *open, *close, *part, *rest;
    } cuts[] = {
        {"", "", "", "k:a[b]c", ""},        {"", "", "]", "k:a[b", "c"},        {"", "[", "", "b]c", "k:a"},
        {"", "[", "]", "b", "k:ac"},        {"k:", "", "", "a[b]c", "k:"},      {"k:", "", "]", "k:a[b", "c"},
        {"k:", "[", "", "b]c", "k:a"},      {"k:", "[", "]", "b", "k:ac"},
    };
    for (const auto &c : cuts) {
        QString rest;
        const QString part = clsCreateXml::pf_str_cutMarked(QStringLiteral("k:a[b]c"), QString::fromUtf8(c.prefix), QString::fromUtf8(c.open),
                                                            QString::fromUtf8(c.close), rest);
        EXPECT_EQ(part, QString::fromUtf8(c.part)) << c.prefix << "|" << c.open << "|" << c.close;
        EXPECT_EQ(rest, QString::fromUtf8(c.rest)) << c.prefix << "|" << c.open << "|" << c.close;
    }
    // A list handed over as one nested list and the same list given element by element must come
    // out alike; pf_lng_attributes() is called in both ways below.
    EXPECT_EQ(clsCreateXml::pf_var_params({QVariantList{QStringLiteral("a"), 1}}), (QVariantList{QStringLiteral("a"), 1}));
    EXPECT_EQ(clsCreateXml::pf_var_params({QStringLiteral("a"), 1}), (QVariantList{QStringLiteral("a"), 1}));
    EXPECT_TRUE(clsCreateXml::pf_var_params({}).isEmpty());
}

TEST(OtoXmlBuilder, APathCarriesItsContentsAndAttributesAndOddListsAddNothing)
{
    clsCreateXml x;
    x.puTag(QStringLiteral("Beyan"));
    // Without the declaration the text starts at the root element and can be compared whole.
    x.puEmitXmlDecl(false);
    // Bars separate the levels, a quoted value behind a name becomes the content of that element,
    // and brackets hold its attributes, split by semicolons. The second argument goes into the
    // last element, so b keeps its own 1.
    x.puAddPath(QStringLiteral("a|b='1'|c(x='7';y='z')"), QStringLiteral("son"));
    EXPECT_EQ(x.puRoot_obj().childContent(QStringLiteral("a|b")), QStringLiteral("1"));
    EXPECT_EQ(x.puRoot_obj().childContent(QStringLiteral("a|b|c")), QStringLiteral("son"));
    const qx::formats::XmlNode c = x.puRoot_obj().childByPath(QStringLiteral("a|b|c"));
    EXPECT_EQ(c.attr(QStringLiteral("x")) + c.attr(QStringLiteral("y")), QStringLiteral("7z"));

    // The result is 0 for a list that adds nothing, for one that is applied and for a missing
    // element alike, so the attributes have to be read back to tell the cases apart.
    EXPECT_EQ(x.pf_lng_attributes(QStringLiteral("a"), {QStringLiteral("k"), 1, QStringLiteral("odd")}), 0);
    EXPECT_EQ(x.puRoot_obj().childByPath(QStringLiteral("a")).attributeCount(), 0) << "three elements add nothing";
    EXPECT_EQ(x.pf_lng_attributes(QStringLiteral("a"), {QVariantList{QStringLiteral("k"), 1}}), 0);
    EXPECT_EQ(x.puRoot_obj().childByPath(QStringLiteral("a")).attr(QStringLiteral("k")), QStringLiteral("1"));
    EXPECT_EQ(x.pf_lng_attributes(QStringLiteral("yok"), {QStringLiteral("k"), 1}), 0) << "no such element";

    EXPECT_EQ(x.puXml_str(true), QStringLiteral("<Beyan><a k=\"1\"><b>1<c x=\"7\" y=\"z\">son</c></b></a></Beyan>"));
    // The directory is removed with the saved file when `dir` goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(x.puSaveXml_lng(dir.filePath(QStringLiteral("b.xml"))));
    clsCreateXml back;
    ASSERT_TRUE(back.puLoadXmlFile_lng(dir.filePath(QStringLiteral("b.xml"))));
    EXPECT_EQ(back.puRoot_obj().childContent(QStringLiteral("a|b|c")), QStringLiteral("son"));
    // The element is never closed, so the text is not well formed and the load has to fail.
    EXPECT_FALSE(back.puLoadXml_lng(QStringLiteral("<kırık>")));
}

TEST(OtoXmlBuilder, AnEncipheredChildOpensWithTheSharedReaderAndTheConfiguredPassword)
{
    clsCreateXml x;
    // The 1 before the attribute list asks for enciphering, which covers the content: the caller's
    // own attribute stays readable beside the _crypto mark.
    EXPECT_EQ(x.puAddChild_lng(QStringLiteral("sifre"), QStringLiteral("gizli değer"), 1, {QStringLiteral("tip"), 2}), 1);
    const qx::formats::XmlNode child = x.puRoot_obj().childByPath(QStringLiteral("sifre"));
    EXPECT_EQ(child.attr(QStringLiteral("_crypto")), QStringLiteral("1"));
    EXPECT_EQ(child.attr(QStringLiteral("tip")), QStringLiteral("2"));
    EXPECT_FALSE(x.puXml_str(true).contains(QStringLiteral("gizli"))) << "never in the clear";
    // The written text is parsed anew, so the reader has just the XML to work from, and the test
    // hands it no password. puXmlUnpack() deciphers within the node it is given, which is why
    // `read` is not const.
    qx::formats::XmlNode read = mdlChlString::puXmlLoad_obj(x.puXml_str(false));
    ASSERT_FALSE(read.isNull());
    ASSERT_TRUE(mdlChlString::puXmlUnpack(read));
    EXPECT_EQ(read.childContent(QStringLiteral("sifre")), QStringLiteral("gizli değer"));
    // With 0 the content is stored as given.
    EXPECT_EQ(x.puAddChild_obj(QStringLiteral("acik"), QStringLiteral("düz"), 0).content(), QStringLiteral("düz"));
}

}  // namespace
