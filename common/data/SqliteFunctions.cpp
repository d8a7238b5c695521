#include "common/data/SqliteFunctions.h"

#include "common/helpers/QxCore.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

#include <cmath>
#include <cstring>

namespace qx {

namespace {

QString sfText(sqlite3_value *v)
{
    const unsigned char *p = sqlite3_value_text(v);
    const int n = sqlite3_value_bytes(v);
    return p ? QString::fromUtf8(reinterpret_cast<const char *>(p), n) : QString();
}

void sfResultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

bool sfAscii(const unsigned char *p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return false;
    return true;
}

// Rank of each printable ASCII character in the Turkish collation (case
// variants share one; -1 for control characters, which ICU ignores). For
// texts of these characters alone ICU's order is the order of the ranks.
struct SfAsciiRanks
{
    int rank[128];
};

const SfAsciiRanks &sfAsciiRanks()
{
    static const SfAsciiRanks r = [] {
        SfAsciiRanks t;
        for (int &x : t.rank)
            x = -1;
        std::vector<char16_t> chars;
        for (char16_t c = 0x20; c < 0x7F; ++c)
            chars.push_back(c);
        auto text = [](char16_t c) { return QString(QChar(c)); };
        std::stable_sort(chars.begin(), chars.end(),
                         [&](char16_t x, char16_t y) { return qx::compareTr(text(x), text(y)) < 0; });
        int rank = 0;
        for (size_t i = 0; i < chars.size(); ++i) {
            if (i > 0 && qx::compareTr(text(chars[i - 1]), text(chars[i])) != 0)
                ++rank;
            t.rank[chars[i]] = rank;
        }
        return t;
    }();
    return r;
}

int sfCollate(void *, int n1, const void *p1, int n2, const void *p2)
{
    const unsigned char *a = static_cast<const unsigned char *>(p1);
    const unsigned char *b = static_cast<const unsigned char *>(p2);
    // The same bytes are the same text by any rule: an index of few distinct
    // texts (a party's name on every line) compares them so most of the time.
    if (n1 == n2 && std::memcmp(a, b, size_t(n1)) == 0)
        return 0;
    if (sfAscii(a, n1) && sfAscii(b, n2)) {
        const SfAsciiRanks &r = sfAsciiRanks();
        const int n = std::min(n1, n2);
        bool plain = true;
        for (int i = 0; i < n && plain; ++i) {
            const int ra = r.rank[a[i]], rb = r.rank[b[i]];
            if (ra < 0 || rb < 0)
                plain = false;
            else if (ra != rb)
                return ra < rb ? -1 : 1;
        }
        for (int i = n; i < n1 && plain; ++i)
            plain = r.rank[a[i]] >= 0;
        for (int i = n; i < n2 && plain; ++i)
            plain = r.rank[b[i]] >= 0;
        if (plain) {
            if (n1 != n2)
                return n1 < n2 ? -1 : 1;
            return 0;  // only case variants differ: equal by the rule
        }
    }
    const QString sa = QString::fromUtf8(reinterpret_cast<const char *>(a), n1);
    const QString sb = QString::fromUtf8(reinterpret_cast<const char *>(b), n2);
    return qx::compareTr(sa, sb);
}

void sfLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // X LIKE Y calls like(Y, X)
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The compiled pattern is kept by the statement while its pattern stays
    // (SQLite drops it when the argument changes): a LIKE over many rows
    // folded and parsed its pattern again for each.
    const QString esc = argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL ? sfText(argv[2]) : QString();
    struct Kept {
        QString escape;
        qx::LikePattern pattern;
    };
    const QString text = sfText(argv[1]);
    if (const auto *kept = static_cast<const Kept *>(sqlite3_get_auxdata(ctx, 0)); kept && kept->escape == esc) {
        sqlite3_result_int(ctx, kept->pattern.matches(text) ? 1 : 0);
        return;
    }
    QString pattern = sfText(argv[0]);
    if (esc.size() == 1) {
        // An explicit escape character makes the next pattern character literal.
        QString p;
        for (int i = 0; i < pattern.size(); ++i) {
            if (pattern[i] == esc[0] && i + 1 < pattern.size()) {
                p += QLatin1Char('[') + pattern[++i] + QLatin1Char(']');
                continue;
            }
            p += pattern[i];
        }
        pattern = p;
    }
    auto *kept = new Kept{esc, qx::LikePattern(pattern, qx::LikeSyntax::Sql, true)};
    const bool match = kept->pattern.matches(text);
    // SQLite may free it at once (a pattern that is not a constant).
    sqlite3_set_auxdata(ctx, 0, kept, [](void *p) { delete static_cast<Kept *>(p); });
    sqlite3_result_int(ctx, match ? 1 : 0);
}

// ROUND(x[, n]) halves to even, as SQL rounds; YUVARLA(x[, n]) is the
// application's rule (halves away from zero), as the declarations round.
template <double (*Rule)(double, int)>
void sfRounding(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int n = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    sqlite3_result_double(ctx, Rule(sqlite3_value_double(argv[0]), n));
}

// KURUS(x): an amount as whole kuruş, an integer SUM adds exactly.
void sfKurus(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, qx::kurus(sqlite3_value_double(argv[0])));
}

void sfClng(sqlite3_context *ctx, int, sqlite3_value **argv, double lo, double hi)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    double v;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        bool ok = false;
        v = sfText(argv[0]).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok) {
            sqlite3_result_error(ctx, "Tür uyuşmazlığı", -1);
            return;
        }
    } else {
        v = sqlite3_value_double(argv[0]);
    }
    const double r = qx::roundHalfEven15(v, 0);
    if (r < lo || r > hi) {
        sqlite3_result_error(ctx, "Taşma", -1);
        return;
    }
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r));
}

void sfClngL(sqlite3_context *ctx, int argc, sqlite3_value **argv) { sfClng(ctx, argc, argv, -2147483648.0, 2147483647.0); }
void sfCint(sqlite3_context *ctx, int argc, sqlite3_value **argv) { sfClng(ctx, argc, argv, -32768.0, 32767.0); }

void sfCat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QByteArray out;
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_NULL:
            break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(argv[i]);
            if (d == std::floor(d) && std::fabs(d) < 1e15)
                out += QByteArray::number(static_cast<qint64>(d));
            else
                out += QByteArray::number(d, 'g', 15);
            break;
        }
        default:
            out.append(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
        }
    }
    sqlite3_result_text(ctx, out.constData(), out.size(), SQLITE_TRANSIENT);
}

template <int Part>
void sfDatePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDate d = qx::dayZero().addDays(static_cast<qint64>(std::floor(sqlite3_value_double(argv[0]))));
    sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

void sfDateSerial(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    const int y = sqlite3_value_int(argv[0]);
    const int m = sqlite3_value_int(argv[1]);
    const int d = sqlite3_value_int(argv[2]);
    // Month and day overflow into the next ones, as in the original engine.
    const int months = y * 12 + (m - 1);
    const QDate first(months / 12 - (months < 0 && months % 12 ? 1 : 0), ((months % 12) + 12) % 12 + 1, 1);
    sqlite3_result_double(ctx, qx::dayNumber(first.addDays(d - 1)));
}

void sfUpper(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sfResultText(ctx, qx::upperTr(sfText(argv[0])));
}

void sfLower(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sfResultText(ctx, qx::lowerTr(sfText(argv[0])));
}

}  // namespace

int registerSqliteFunctions(sqlite3 *db)
{
    if (!db)
        return SQLITE_MISUSE;
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct F
    {
        const char *name;
        int args;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
    };
    const F fs[] = {
        {"like", 2, sfLike},          {"like", 3, sfLike},
        {"jet_round", 1, sfRounding<qx::roundHalfEven15>}, {"jet_round", 2, sfRounding<qx::roundHalfEven15>},
        {"yuvarla", 1, sfRounding<qx::roundApp>},          {"yuvarla", 2, sfRounding<qx::roundApp>},
        {"jet_clng", 1, sfClngL},     {"jet_cint", 1, sfCint},
        {"jet_kurus", 1, sfKurus},
        {"jet_cat", -1, sfCat},       {"jet_year", 1, sfDatePart<0>},
        {"jet_month", 1, sfDatePart<1>}, {"jet_day", 1, sfDatePart<2>},
        {"jet_dateserial", 3, sfDateSerial},
        {"jet_upper", 1, sfUpper},    {"jet_lower", 1, sfLower},
    };
    for (const F &f : fs) {
        const int rc = sqlite3_create_function_v2(db, f.name, f.args, det, nullptr, f.fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    return sqlite3_create_collation_v2(db, "TR_CI", SQLITE_UTF8, nullptr, sfCollate, nullptr);
}

}  // namespace qx
