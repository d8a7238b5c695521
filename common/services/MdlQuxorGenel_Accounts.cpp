/*
 * Classifies and searches account codes, deletes the detail lines of a voucher, and builds, tests,
 * splits and increments document numbers. The database functions resolve the connection they are
 * given on each call and pass their values as bound parameters. The number functions work on text
 * alone: gsEBelgeNo_str builds the 16-character form and gf_bln_EBelgeNoMu judges it.
 * gsEvrakNoArtir uses both before it counts up, and the grid key handler writes a built number
 * back through the caller's callbacks.
 */
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/helpers/mdlString.h"

#include "common/helpers/mdlTracing.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTool.h"
#include "common/services/MdlQuxorGenel_RunState.h"

#include <QtCore/QDate>
#include <QtCore/QRegularExpression>

namespace MdlQuxorGenel {

namespace {


// Loosely numeric, as the old checks took it ("12", " 1.5", "-3").
bool accLooksNumeric(const QString &s)
{
    bool ok = false;
    s.trimmed().toDouble(&ok);
    return ok;
}

// Keeps only ASCII 0 to 9 and drops separators, letters and other scripts' digits, so "12-3a4"
// becomes "1234".
QString accDigitsOf(const QString &s)
{
    QString out;
    for (const QChar c : s) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    }
    return out;
}

// Adds one to a run of digits, keeping its width (wider when it overflows).
QString accIncrementDigits(const QString &digits)
{
    // Works from the right: each 9 turns to 0 and carries, and the first other digit takes the
    // carry and ends the loop. "0199" becomes "0200"; "999" runs out of digits and becomes "1000";
    // an empty text becomes "1".
    QString s = digits;
    int i = int(s.size()) - 1;
    while (i >= 0) {
        if (s.at(i) == QLatin1Char('9')) {
            s[i] = QLatin1Char('0');
            --i;
        } else {
            s[i] = QChar(s.at(i).unicode() + 1);
            return s;
        }
    }
    return QStringLiteral("1") + s;
}

// Pads with zeros on the left but never shortens, so a longer text comes back unchanged.
QString accPadSequence(const QString &digits, int width)
{
    return digits.size() >= width ? digits : QString(width - digits.size(), QLatin1Char('0')) + digits;
}

}  // namespace

qint8 MUH_HesapKontrol(const QString &xv_str_HKod, const ServiceDb::DbRef &cn, QString *error)
{
    QX_TRACE("MdlQuxorGenel", "MUH_HesapKontrol");
    // A list is recognised before the code is normalised and before the database is touched.
    if (xv_str_HKod.contains(QLatin1Char('|')))
        return 3;
    const QString code = mdlTool::gsHesapKodOnar(xv_str_HKod);
    QString why;
    const ServiceDb::Connection c = ServiceDb::resolve(cn, nullptr, &why);
    const ServiceDb::Rows rs = c ? ServiceDb::query(
                                       c, QStringLiteral("SELECT [Muavin Hesap] FROM MUH_HesapPlani WHERE ( [Hesap Kodu] = ? )"), {code})
                                 : ServiceDb::Rows{};
    if (!rs.ok) {
        // Without a connection the reason comes from the resolve step, otherwise from the failed
        // query.
        if (error)
            *error = QStringLiteral("'%1' hesabı için hesap planı okunamadı: %2").arg(code, c ? rs.error : why);
        return kHesapOkunamadi;
    }
    if (rs.rows.isEmpty())
        return 0;
    // A row was found, so its flag alone decides: true gives 2, false gives 1.
    return mdlMainLibrary::gf_bln_toBoolean(rs.rows.first().value(0)) ? 2 : 1;
}

QString MUH_HesapMaxKod(const QString &xv_str_hkod, const ServiceDb::DbRef &cn)
{
    QX_TRACE("MdlQuxorGenel", "MUH_HesapMaxKod");
    const QString prefix = mdlTool::gsHesapKodOnar(xv_str_hkod);
    const ServiceDb::Connection c = ServiceDb::resolve(cn);
    // MAX over no matching rows yields SQL NULL, not an empty result, hence the null test below.
    // An empty prefix leaves the bare pattern "%", which matches every code.
    const QVariant v = ServiceDb::value(
        c, QStringLiteral("SELECT MAX( [Hesap Kodu] ) FROM [MUH_HesapPlani] WHERE ( [Hesap Kodu] LIKE ? )"),
        {prefix + QLatin1Char('%')}, 1);
    return v.isNull() ? QString() : v.toString();
}

bool MUH_YevmiyeDetaylariSil(qint32 xv_lng_yevRowId, const ServiceDb::DbRef &xv_var_db)
{
    QX_TRACE("MdlQuxorGenel", "MUH_YevmiyeDetaylariSil");
    const ServiceDb::Connection c = ServiceDb::resolve(xv_var_db);
    if (!c)
        return false;
    // The stock movements hang on the lines: they go first.
    bool ok = ServiceDb::exec(c,
                              QStringLiteral("DELETE FROM STK_Hareket WHERE ( KayıtId IN ( SELECT RowId FROM "
                                             "MUH_YevmiyeDetay WHERE ( YevmiyeRowId = ? ) AND ( Stok = True ) ) )"),
                              {xv_lng_yevRowId});
    // The exec call stands before "&& ok" so that it runs even when the first delete failed.
    // Either failure makes the result false, and undoing a half-done deletion is left to the
    // caller's transaction.
    ok = ServiceDb::exec(c, QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE ( YevmiyeRowId = ? )"),
                         {xv_lng_yevRowId}) &&
         ok;
    return ok;
}

// Example with limit 2024: "abc2023-15" gives series "ABC", year 2023 and the rest "15", hence
// "ABC2023000000015". A plain "7" gives "GIB2024000000007".
QString gsEBelgeNo_str(const QString &text, qint16 limitYear, bool *ok)
{
    QX_TRACE("MdlQuxorGenel", "gsEBelgeNo_str");
    static const QString dropped = QStringLiteral(".,:;'/*-+_[]{}\\%$#£!<>@");
    QString t = text.trimmed();
    QString series = QStringLiteral("GIB");
    QString head;
    for (const QChar c : t.left(3)) {
        if (!c.isDigit() && !dropped.contains(c))
            head += c;
    }
    // A series is taken only when all three leading characters survive the filter. With "AB1234"
    // just two do, so the series stays "GIB" and the letters vanish in the digit filter below.
    if (head.size() == 3 && !accLooksNumeric(head)) {
        // A series is ASCII: the Turkish rule would turn "i" into "İ".
        series.clear();
        for (const QChar c : head)
            series += (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c;
        t = t.mid(3);
    }
    t = accDigitsOf(t);

    const int limit = limitYear != 0 ? limitYear : QDate::currentDate().year();
    QString year = QString::number(limit);
    // Four leading digits count as a year only between 2013 and the limit; otherwise they stay in
    // the sequence. With limit 2024, "20121" gives year 2024 and sequence "000020121", while a
    // bare "2015" is all year and gets sequence "000000001".
    if (t.size() >= 4) {
        const int y = t.left(4).toInt();
        if (y >= 2013 && y <= limit) {
            year = t.left(4);
            t = t.mid(4);
        }
    }
    // A rest longer than nine digits stays whole: cutting it would make
    // another number. Such a result is no e-document number (`ok` false).
    const QString sequence = t.isEmpty() ? QStringLiteral("000000001") : accPadSequence(t, 9);
    const QString form = series + year + sequence;
    if (ok)
        *ok = gf_bln_EBelgeNoMu(form);
    return form;
}

// The three parts cover 3 + 4 + 9 = 16 characters, so every position is tested. Only the shape
// counts: the year may be any four digits, outside the range gsEBelgeNo_str accepts too.
bool gf_bln_EBelgeNoMu(const QString &text)
{
    const QString t = text.trimmed();
    return t.size() == 16 && !accLooksNumeric(t.left(3)) && mdlString::isAllDigits(t.mid(3, 4)) &&
           mdlString::isAllDigits(t.right(9));
}

// Looks at the length alone; a caller that needs a well-formed number asks gf_bln_EBelgeNoMu
// first.
void gEBelgeNoParcala(const QString &text, QString &series, QString &year, QString &sequence)
{
    const QString t = text.trimmed();
    if (t.size() != 16)
        return;
    series = t.left(3);
    year = t.mid(3, 4);
    sequence = t.right(9);
}

QString gsEvrakNoArtir(const QVariant &documentNo, bool *ok)
{
    QX_TRACE("MdlQuxorGenel", "gsEvrakNoArtir");
    if (ok)
        *ok = true;
    auto refuse = [&]() {
        if (ok)
            *ok = false;
        return QString();
    };
    QString t = documentNo.toString().trimmed();
    static const QRegularExpression letters(QStringLiteral("^[a-z]+$"), QRegularExpression::CaseInsensitiveOption);
    // Three leading letters mark an e-document number, which is completed before counting: with
    // puYil_int() at 2024, "ABC5" becomes "ABC2024000000005" and the result ends in 6. A number
    // dated 2025 is refused then, because its year is not split off and 13 digits remain.
    if (t.size() >= 3 && letters.match(t.left(3)).hasMatch()) {
        bool formed = true;
        t = gsEBelgeNo_str(t, mdlQuxorDB::puYil_int(), &formed);
        if (!formed)
            return refuse();
    }
    if (gf_bln_EBelgeNoMu(t)) {
        // The sequence has nine digits: past 999999999 there is no next number in the series and year.
        const QString next = accIncrementDigits(t.right(9));
        if (next.size() > 9)
            return refuse();
        return t.left(7) + next;
    }

    // Other numbers are split at one separator and only the tail counts up. The candidates are
    // tried in list order, not by position in the text, so a "-" wins over an earlier "/".
    QString head, sep, tail = t;
    for (const QString &candidate : {QStringLiteral("-"), QStringLiteral(" "), QStringLiteral("_"),
                                     QStringLiteral("/")}) {
        const qsizetype at = t.indexOf(candidate);
        if (at >= 0) {
            head = t.left(at);
            sep = candidate;
            tail = t.mid(at + 1);
            break;
        }
    }
    // An all-digit tail keeps its zeros: "A-099" becomes "A-100". Any other tail restarts at 1 in
    // the same width, so "A-12/3" becomes "A-0001". An empty document number gives "1".
    const int width = int(tail.size());
    QString next;
    if (mdlString::isAllDigits(tail))
        next = accIncrementDigits(tail);
    else
        next = accPadSequence(QStringLiteral("1"), width);
    return head + sep + next;
}

void gEvrakNoGridKeyDown(const QString &columnKey, qint16 year, int &keyCode, int &shift,
                         const std::function<QVariant()> &readCell,
                         const std::function<void(const QVariant &)> &writeCell)
{
    // The document-number column has a different key in each kind of module; kinds without one
    // leave the key press alone.
    const int kind = runningModuleKind();
    QString column;
    if (kind == 3 || kind == 1)
        column = QStringLiteral("Evrak No");
    else if (kind == 2)
        column = QStringLiteral("fld_02_belgeSiraNoæ");
    else
        return;
    if (shift != 1 || keyCode != 119 || columnKey != column)
        return;
    // Cleared before the callbacks are tested, so the key is swallowed even when the cell cannot
    // be read or written.
    keyCode = 0;
    if (readCell && writeCell)
        writeCell(gsEBelgeNo_str(readCell().toString(), year));
}

}  // namespace MdlQuxorGenel
