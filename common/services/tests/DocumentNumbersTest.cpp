#include "common/services/MdlQuxorGenel_Accounts.h"
#include "ServicesTestSupport.h"

#include <gtest/gtest.h>

using namespace MdlQuxorGenel;

namespace {

class DocumentNumbers : public ::testing::Test
{
protected:
    void SetUp() override { svctest::resetModule(); }
};

TEST_F(DocumentNumbers, EDocumentForm)
{
    struct Case {
        const char *text;
        int limit;
        const char *form;
        bool ok;
    } cases[] = {
        {"abc2024000000123", 2024, "ABC2024000000123", true},
        {"gib2024000000123", 2024, "GIB2024000000123", true},  // ASCII upper case, no dotted capital I
        {"123", 2024, "GIB2024000000123", true},
        {"", 2024, "GIB2024000000001", true},
        {"  GIB2023000000042 ", 2024, "GIB2023000000042", true},
        {"A-B2024000000001", 2024, "GIB2024000000001", true},
        {"xyz", 2024, "XYZ2024000000001", true},
        {"2012000000005", 2024, "GIB20242012000000005", false},  // 2012 is no accepted year
        // a year above the limit is no year, and a rest longer than nine
        // digits stays whole: no digit is dropped, the result is reported
        {"ABC2030000000001", 2024, "ABC20242030000000001", false},
        {"1234567890123", 2024, "GIB20241234567890123", false},
        {"GIB20241234567890123", 2024, "GIB20241234567890123", false},
    };
    for (const Case &c : cases) {
        bool ok = !c.ok;
        const QString form = gsEBelgeNo_str(QString::fromUtf8(c.text), qint16(c.limit), &ok);
        EXPECT_EQ(form.toStdString(), c.form) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(gf_bln_EBelgeNoMu(form), c.ok) << c.text;
    }
    EXPECT_EQ(gsEBelgeNo_str(QStringLiteral("5"), 0).mid(3, 4), QString::number(QDate::currentDate().year()));
}

TEST_F(DocumentNumbers, EDocumentRecognitionAndParts)
{
    EXPECT_TRUE(gf_bln_EBelgeNoMu(QStringLiteral(" GIB2024000000001 ")));
    EXPECT_FALSE(gf_bln_EBelgeNoMu(QStringLiteral("1232024000000001")));
    EXPECT_FALSE(gf_bln_EBelgeNoMu(QStringLiteral("GIB20A4000000001")));
    EXPECT_FALSE(gf_bln_EBelgeNoMu(QStringLiteral("GIB202400000001")));

    QString s = QStringLiteral("s"), y = QStringLiteral("y"), q = QStringLiteral("q");
    gEBelgeNoParcala(QStringLiteral("ABC2023000000077"), s, y, q);
    EXPECT_EQ(s, QStringLiteral("ABC"));
    EXPECT_EQ(y, QStringLiteral("2023"));
    EXPECT_EQ(q, QStringLiteral("000000077"));
    gEBelgeNoParcala(QStringLiteral("ABC2023"), s, y, q);
    EXPECT_EQ(s, QStringLiteral("ABC")) << "other lengths leave the parts";
}

TEST_F(DocumentNumbers, NextNumber)
{
    struct Case {
        const char *now, *next;
    } cases[] = {
        {"A-0099", "A-0100"},
        {"0999", "1000"},
        {"999", "1000"},
        {"GIB2024000000009", "GIB2024000000010"},
        {"X Y", "X 1"},
        {"F_12", "F_13"},
        {"2024/007", "2024/008"},
        {"abc5", "ABC2024000000006"},
        {"", "1"},
    };
    for (const Case &c : cases) {
        bool ok = false;
        EXPECT_EQ(gsEvrakNoArtir(QString::fromUtf8(c.now), &ok).toStdString(), c.next) << c.now;
        EXPECT_TRUE(ok) << c.now;
    }
    // No next number past the last of a series and year, nor of a text too long for the form.
    for (const char *last : {"GIB2024999999999", "abc12345678901"}) {
        bool ok = true;
        EXPECT_EQ(gsEvrakNoArtir(QString::fromUtf8(last), &ok), QString()) << last;
        EXPECT_FALSE(ok) << last;
    }
}

TEST_F(DocumentNumbers, ShiftF8RewritesTheDocumentCell)
{
    QVariant cell = QStringLiteral("abc12");
    auto read = [&] { return cell; };
    auto write = [&](const QVariant &v) { cell = v; };

    int key = 119, shift = 1;
    gEvrakNoGridKeyDown(QStringLiteral("Evrak No"), 2024, key, shift, read, write);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(cell.toString(), QStringLiteral("ABC2024000000012"));

    cell = QStringLiteral("7");
    key = 119;
    shift = 3;   // Shift+Ctrl is not the shortcut
    gEvrakNoGridKeyDown(QStringLiteral("Evrak No"), 2024, key, shift, read, write);
    EXPECT_EQ(key, 119);
    EXPECT_EQ(cell.toString(), QStringLiteral("7"));

    shift = 1;
    gEvrakNoGridKeyDown(QStringLiteral("Açıklama"), 2024, key, shift, read, write);
    EXPECT_EQ(key, 119);

    svctest::resetModule(2);
    gEvrakNoGridKeyDown(QStringLiteral("fld_02_belgeSiraNoæ"), 2024, key, shift, read, write);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(cell.toString(), QStringLiteral("GIB2024000000007"));
}

}  // namespace
