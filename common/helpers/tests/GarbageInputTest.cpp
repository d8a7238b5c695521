// Every helper answers empty, null and garbage input with its default instead
// of crashing or hanging.
#include "common/helpers/ClsVals.h"
#include "common/helpers/mdlGetFileVersion.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTool.h"

#include <gtest/gtest.h>
#include <limits>

namespace {
// Each entry aims at a different way a conversion can go wrong: an untyped null and two typed
// ones, invalid dates, nested and empty lists, and numbers that do not fit. The text of 100000
// nines and "1e999" both exceed the largest double, while the smallest qint64 does not fit the
// qint32 that gf_lng_toLong returns.
QList<QVariant> garbageValues()
{
    return {QVariant(),
            QVariant(QMetaType::fromType<QString>()),
            QVariant(QMetaType::fromType<std::nullptr_t>()),
            QString(),
            QStringLiteral("   "),
            QStringLiteral("\x01\x1E\x7F"),
            QString(QChar(0xD800)),  // a lone surrogate
            QString(100000, QLatin1Char('9')),
            QStringLiteral("1e999"),
            QStringLiteral("..,,//--"),
            std::numeric_limits<double>::quiet_NaN(),
            std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(),
            QDate(),
            QDateTime(),
            QVariantList{},
            QVariantList{QVariantList{}},
            QByteArray("\xFF\xFE"),
            qint64(std::numeric_limits<qint64>::min())};
}
}  // namespace

TEST(GarbageInput, ConversionsGiveDefaults)
{
    for (const QVariant &v : garbageValues()) {
        // An invalid QVariant has no type name and typeName() gives a null pointer, hence the
        // fallback text for the trace.
        SCOPED_TRACE(v.typeName() ? v.typeName() : "Empty");
        const qint32 l = mdlMainLibrary::gf_lng_toLong(v);
        const double d = mdlMainLibrary::gf_dbl_toDouble(v);
        // Text beyond the range of double, NaN and both infinities must come out as ordinary
        // numbers, because callers go on calculating with the result.
        EXPECT_TRUE(std::isfinite(d));
        (void)l;
        // Even an invalid QDate must yield a valid date here, so callers need no validity check
        // after gf_dat_toDate.
        EXPECT_TRUE(mdlMainLibrary::gf_dat_toDate(v).isValid());
        (void)mdlMainLibrary::gf_bln_toBoolean(v);
        (void)mdlMainLibrary::gf_var_nullToDefault(v);
        (void)mdlMainLibrary::gf_var_paramArray(v);
        (void)mdlMainLibrary::gf_str_dateFormat(v, QStringLiteral("dd.mm.yyyy"));
        (void)mdlMainLibrary::Between(v, 1, 5);
        (void)mdlMainLibrary::gf_bln_isMultipleOf(v, 3);
        // This repair has a looser contract than gf_dat_toDate: it may answer with an invalid
        // variant, but whatever it does return as valid must convert to a real date.
        const QVariant r = mdlOlmazsaOlmaz::gdtTrhOnar(v, true);
        EXPECT_TRUE(!r.isValid() || r.toDate().isValid());
        (void)mdlOlmazsaOlmaz::gsSaatOnar(v, true, true, true);
        (void)mdlOlmazsaOlmaz::gbValueChanged(v, QVariant());
        (void)mdlOlmazsaOlmaz::gMax(v, 0);
        (void)mdlString::gf_str_numberText(v, 2);
        (void)mdlString::gf_str_removeChars(v, QStringLiteral("a"));
    }
    // Non-finite input rounds to 0.0 and is not passed through; a NaN that got through would fail
    // this check, since NaN equals nothing.
    EXPECT_DOUBLE_EQ(mdlMainLibrary::gf_dbl_round(std::numeric_limits<double>::quiet_NaN(), 2), 0.0);
    EXPECT_DOUBLE_EQ(mdlOlmazsaOlmaz::gDownRound(std::numeric_limits<double>::infinity(), 2), 0.0);
    EXPECT_DOUBLE_EQ(mdlOlmazsaOlmaz::gUpRound(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(GarbageInput, TextToolsTerminate)
{
    // Texts likely to trap a search loop: an empty pattern matches everywhere without moving
    // forward, the marks are nested and unbalanced, and the last literal holds a NUL character
    // inside the text.
    const QStringList texts = {QString(), QStringLiteral(" "), QStringLiteral("[·[··]·]"), QString(5000, QChar(0x131)),
                               QString(QChar(0xD800)), QStringLiteral("\0\xFF")};
    // The same text serves as source, pattern and replacement, so pattern and match coincide. With
    // t + t as replacement, a loop that searched again in what it had just inserted would not end.
    for (const QString &t : texts) {
        (void)mdlOlmazsaOlmaz::gsChrChange(t, t, t, false, 1);
        (void)mdlOlmazsaOlmaz::gsChrChange(t, QStringLiteral(" "), QStringLiteral("  "), false);
        (void)mdlOlmazsaOlmaz::gsConvert(t, t, {t, QString()});
        (void)mdlOlmazsaOlmaz::SplitEX(t, t, 0);
        QStringList parts;
        mdlOlmazsaOlmaz::gStrAyir(t, parts, t, 3);
        (void)mdlOlmazsaOlmaz::gGetColor(t, t, t);
        (void)mdlString::gf_str_replaceAll(t, t, t + t);
        (void)mdlString::gf_str_replaceList(t, t, {t});
        (void)mdlString::gf_str_titleCase(t);
        (void)mdlString::gf_var_textsBetweenMarks(t, QStringLiteral("[·"), QStringLiteral("·]"), 0);
        (void)mdlString::gf_str_keyValue(t, t, t, t);
        (void)mdlString::gf_str_fitWidth(t, -1, 7, true);
        (void)mdlTool::TxtSpecialFormat(t, 3, 9, t);
        (void)mdlTool::gsHesapKodOnar(t);
        (void)mdlTool::gsSubTextAry(t, QString(), t);
        (void)mdlTool::IsRegexMatch(t, t);
        QString n = t;
        (void)mdlTool::gbVergiNoCheck(n);
        // Restored before the next check, because gf_int_tcKimlikNoCheck strips blanks from the
        // string it is given.
        n = t;
        (void)mdlMainLibrary::gf_int_tcKimlikNoCheck(n);
        (void)mdlGetFileVersion::VersionValidate(t);
        ClsVals vals;
        EXPECT_EQ(vals.Item(t), nullptr);
    }
    // The replacement contains the pattern. One pass turns the single blank into two and must then
    // continue behind them.
    EXPECT_EQ(mdlOlmazsaOlmaz::gsChrChange(QStringLiteral("a b"), QStringLiteral(" "), QStringLiteral("  "), false),
              QStringLiteral("a  b"));
    EXPECT_TRUE(mdlString::datePeriods(QDate(), QDate(), 5).isEmpty());
    // A start after the end gives no periods; the range is neither swapped nor walked backwards.
    EXPECT_TRUE(mdlString::datePeriods(QDate(2024, 5, 1), QDate(2024, 1, 1), 5).isEmpty());
    EXPECT_EQ(mdlTool::gWeekdayCount(QDate(), QDate(), {1}), 0);
}
