/*
 * Checks the JSON object and the helper functions around it by comparing whole output strings, so
 * member order, number form and escaping are all pinned at once. A document is built through
 * setters or path helpers, or loaded from text, and then read back through keys, paths or the kind
 * codes that puJsonValue_var takes. The later tests cover the conversions used along the way: text
 * cleaning, ADO column types and date format codes. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "common/formats/JsonObject.h"
#include "common/formats/mdlChlString.h"
#include "common/formats/mdlJsonData.h"
#include "common/helpers/QxCore.h"

using qx::formats::JsonObject;
using namespace mdlChlString;

TEST(JsonObject, KeepsMemberOrderWhenWritingAndReparsing)
{
    JsonObject j;
    j.setText(QStringLiteral("zeta"), QStringLiteral("z"));
    j.setInteger(QStringLiteral("alfa"), 1);
    j.setBool(QStringLiteral("mu"), true);
    const QString text = j.toText();
    EXPECT_EQ(text, QStringLiteral(R"({"zeta":"z","alfa":1,"mu":true})"));

    JsonObject back;
    // The keys stand neither in alphabetical order nor in order of length, so a sorting container
    // such as QJsonObject would fail here. The inner object y, a is checked for the same reason.
    ASSERT_TRUE(back.load(QStringLiteral(R"({"ş":1,"b":{"y":2,"a":3},"a":[3,2,1]})")));
    EXPECT_EQ(back.toText(), QStringLiteral(R"({"ş":1,"b":{"y":2,"a":3},"a":[3,2,1]})"));
    EXPECT_EQ(back.keys(), (QStringList{QStringLiteral("ş"), QStringLiteral("b"), QStringLiteral("a")}));
}

TEST(JsonObject, FixedDecimalNumbersAreWrittenExactly)
{
    struct Case {
        double value;
        int decimals;
        const char *text;
    } cases[] = {
        {12.5, 2, "12.50"}, {2.675, 2, "2.68"}, {260.055, 2, "260.06"}, {-0.001, 2, "0.00"},
        {1234567.891, 2, "1234567.89"}, {0.123456, 5, "0.12346"}, {7, 0, "7"},
    };
    for (const auto &c : cases) {
        JsonObject j;
        // The result must follow the decimal digits the caller sees, not the binary value: 2.675
        // is stored slightly below itself, so plain rounding to two places would give 2.67, yet
        // 2.68 is expected. -0.001 rounds to zero and must lose its minus sign.
        ASSERT_EQ(puJsonAdd_lng(j, QStringLiteral("t"), c.value, c.decimals), 1);
        EXPECT_EQ(j.toText(), QStringLiteral("{\"t\":%1}").arg(QLatin1String(c.text))) << c.value;
        // The member still reads back as a number.
        EXPECT_DOUBLE_EQ(j.value(QStringLiteral("t")).toDouble(), QString::fromLatin1(c.text).toDouble());
    }
}

TEST(JsonObject, PathsReachNestedMembersAndArraysShareTheDocument)
{
    JsonObject doc;
    // Creates both fis and the array inside it, as neither exists yet. The returned object is a
    // handle into doc, so what is added through lines, first and second shows up in doc.toText()
    // with no step to store it back.
    JsonObject lines = puJsonArrayOf_obj(doc, QStringLiteral("fis.satirlar"));
    JsonObject first = puJsonArrayAddObject_obj(lines);
    puJsonAdd_lng(first, QStringLiteral("hesap"), QStringLiteral("100.01"));
    puJsonAdd_lng(first, QStringLiteral("borc"), 10.0, 2);
    JsonObject second = puJsonArrayAddObject_obj(lines);
    puJsonAdd_lng(second, QStringLiteral("alacak"), 10.0, 2);
    // The 2 is a decimals argument and leaves no trace in a date; the format decides the text. The
    // empty QVariant on the next line is written as null, not left out.
    puJsonAdd_lng(doc, QStringLiteral("fis.tarih"), QDate(2024, 3, 1), 2, QStringLiteral("dd.mm.yyyy"));
    puJsonAdd_lng(doc, QStringLiteral("fis.not"), QVariant());

    EXPECT_EQ(doc.text(QStringLiteral("fis.satirlar[0].hesap")), QStringLiteral("100.01"));
    EXPECT_EQ(doc.toText(), QStringLiteral(R"({"fis":{"satirlar":[{"hesap":"100.01","borc":10.00},{"alacak":10.00}],"tarih":"01.03.2024","not":null}})"));
    // An index past the end reads as null and a missing name as absent, so callers can probe a
    // path without checking each level first.
    EXPECT_TRUE(doc.at(QStringLiteral("fis.satirlar[5]")).isNull());
    EXPECT_FALSE(doc.has(QStringLiteral("fis.yok")));
}

TEST(JsonObject, IndentedOutputUsesTabs)
{
    JsonObject j;
    ASSERT_TRUE(j.load(QStringLiteral(R"({"a":1,"b":[true,{}],"c":{"d":"x"}})")));
    // Each level adds one tab, while an empty object stays as {} on its own line instead of
    // opening a block.
    EXPECT_EQ(j.toText(false), QStringLiteral("{\n\t\"a\": 1,\n\t\"b\": [\n\t\ttrue,\n\t\t{}\n\t],\n\t\"c\": {\n\t\t\"d\": \"x\"\n\t}\n}"));
    EXPECT_EQ(mdlJsonData::puJsonFormat_str(QStringLiteral(R"({"a":1})"), false, false, QStringLiteral("utf-8")),
              QStringLiteral("{\n\t\"a\": 1\n}"));
}

TEST(JsonObject, EscapesControlAndQuoteCharacters)
{
    JsonObject j;
    j.setText(QStringLiteral("t"), QStringLiteral("a\"b\\c\nd\x01"));
    EXPECT_EQ(j.toText(), QStringLiteral(R"({"t":"a\"b\\c\nd\u0001"})"));
    JsonObject back;
    ASSERT_TRUE(back.load(j.toText()));
    EXPECT_EQ(back.text(QStringLiteral("t")), QStringLiteral("a\"b\\c\nd\x01"));
}

TEST(JsonObject, BrokenJsonGivesAStatusAndEmptyValues)
{
    // The list includes a complete object followed by one brace too many, so the parser must also
    // reject text after a valid value.
    for (const char *bad : {"{", "{\"a\":}", "[1,2", "nul", "{\"a\":1}}", "\"unterminated"}) {
        JsonObject j;
        QString err;
        EXPECT_FALSE(j.load(QString::fromLatin1(bad), &err)) << bad;
        EXPECT_FALSE(err.isEmpty());
        EXPECT_TRUE(qx::isEmpty(puJsonValue_var(QString::fromLatin1(bad), QStringLiteral("a"), 1))) << bad;
    }
    EXPECT_TRUE(mdlJsonData::puJsonFormat_str(QStringLiteral("{"), false, true, QString()).isEmpty());
}

TEST(JsonValue, KindsReadTheMemberAsAsked)
{
    const QString text = QStringLiteral(R"({"ad":"Ali","no":"42","n":7.9,"ok":true,"alt":{"x":1}})");
    EXPECT_EQ(puJsonValue_var(text, QStringLiteral("ad"), 1).toString(), QStringLiteral("Ali"));
    // The kind decides the conversion, not the JSON type: the string "42" read as kind 2 gives 42,
    // and 7.9 read as kind 10 is cut to 7, not rounded to 8. Kind 3 returns the nested object
    // itself.
    EXPECT_EQ(puJsonValue_var(text, QStringLiteral("no"), 2).toLongLong(), 42);
    EXPECT_EQ(puJsonValue_var(text, QStringLiteral("n"), 10).toLongLong(), 7);
    EXPECT_TRUE(puJsonValue_var(text, QStringLiteral("ok"), 5).toBool());
    EXPECT_EQ(puJsonValue_var(text, QStringLiteral("alt"), 3).value<JsonObject>().integer(QStringLiteral("x")), 1);
    EXPECT_TRUE(qx::isEmpty(puJsonValue_var(text, QStringLiteral("yok"), 1)));
}

TEST(JsonSetValue, TypesAndCleansTextsAndSkipsEmptyOnes)
{
    JsonObject j;
    // Quotes, control characters and * [ % ? ~ ! ^ vanish, the closing bracket stays, runs of
    // blanks shrink to one and the ends are trimmed, leaving "Ali Veli] Can".
    puJsonSetValue(QStringLiteral("a.ad"), QStringLiteral("  Ali *[Veli]'%?~!^\"\t\r\n\x1e  Can  "), j);
    // Nothing is left after cleaning, so the member is not written at all; a.bos is missing from
    // the expected text.
    puJsonSetValue(QStringLiteral("a.bos"), QStringLiteral(" *?! "), j);
    puJsonSetValue(QStringLiteral("a.tutar"), 1.5, j, QStringLiteral("0.00"));
    // The format applies to the double above, giving 1.50, but an integer keeps its plain form and
    // stays 3.
    puJsonSetValue(QStringLiteral("a.adet"), 3, j, QStringLiteral("0.00"));
    puJsonSetValue(QStringLiteral("a.tarih"), QDate(2024, 12, 31), j);
    puJsonSetValue(QStringLiteral("a.aktif"), false, j);
    EXPECT_EQ(j.toText(), QStringLiteral(R"({"a":{"ad":"Ali Veli] Can","tutar":1.50,"adet":3,"tarih":"2024-12-31","aktif":false}})"));
}

TEST(JsonKinds, AdoColumnTypesMapToJsonKinds)
{
    // Kinds 10, 1 and 5 are those read above as whole number, text and bool. The last pair shows a
    // column type that ends up as kind 0.
    const std::pair<int, int> cases[] = {{2, 10}, {3, 10}, {17, 10}, {4, 2}, {5, 2}, {6, 2},
                                         {7, 1}, {202, 1}, {203, 1}, {11, 5}, {72, 0}};
    for (auto [ado, kind] : cases)
        EXPECT_EQ(puAdoTypeToJsonKind_int(ado), kind) << ado;
}

TEST(JsonDates, DateFormatCodesOfTheCaller)
{
    // Month 3 and minute 7 differ on purpose of the check: mm means the month in a date but the
    // minute after hh, so the long format must give 03 first and 07 later. nn is the minute, and
    // capital letters count like small ones.
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9));
    const std::pair<const char *, const char *> cases[] = {
        {"yyyy-mm-dd", "2024-03-05"}, {"YYYY-MM-dd", "2024-03-05"}, {"dd.mm.yyyy", "05.03.2024"},
        {"yyyymmdd", "20240305"},     {"dd.mm.yy", "05.03.24"},     {"yyyy-mm-dd hh:mm:ss", "2024-03-05 14:07:09"},
        {"hh:nn", "14:07"},           {"d.m.yyyy", "5.3.2024"},
    };
    for (const auto &[fmt, text] : cases)
        EXPECT_EQ(puDateText_str(t, QString::fromLatin1(fmt)), QString::fromLatin1(text)) << fmt;
}
