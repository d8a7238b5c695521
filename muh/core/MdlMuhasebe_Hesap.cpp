/*
 * Keeps the rules of the chart of accounts: it normalises and classifies dotted codes, finds a
 * usable detail account, sums balances, opens accounts and decides whether one may be deleted. The
 * dots make the codes a tree, and [Muavin Hesap] separates the detail accounts from the groups
 * above them. A typed code enters through MUH_HesapKodKontrol, which sends a missing code to
 * MUH_HesapKAYIT and a group or a pattern to the pickers. MUH_HesapKAYIT and MUH_AraHesaplarAc
 * call each other, levels being opened from the top down so that the recursion ends. Windows are
 * reached only through registered handlers or message requests, and the one state kept between
 * calls is the cached list of legal codes.
 */
#include "muh/core/MdlMuhasebe_Hesap.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "muh/core/MdlMuhasebe_Seams.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QStringList>

namespace MdlMuhasebe {

namespace {

// Characters that never stay in names, descriptions and codes written by the ledger.
QString mhCleanChars()
{
    return QStringLiteral("\n*['%?~!^\"\r\t]");
}

ServiceDb::Connection mhResolve(const DbRef &ref)
{
    return ServiceDb::resolve(ref);
}

// The condition that a column is the code or a code below it by level, with
// its two values appended to `params`.
QString mhUnder(const QString &column, const QString &code, QVariantList &params, bool withSelf = true)
{
    // The dot belongs to the prefix and keeps neighbours out: "100" compares the first 4
    // characters with "100.", so "100.01" matches and "1000" does not.
    const QString prefix = code + QLatin1Char('.');
    const QString below = QStringLiteral("( LEFT( %1, %2 ) = ? )").arg(column).arg(prefix.size());
    if (!withSelf) {
        params << prefix;
        return below;
    }
    // The order must follow the question marks of the condition, equality first. Callers with
    // further parameters append them in the order of their SQL text for the same reason.
    params << code << prefix;
    return QStringLiteral("( ( %1 = ? ) OR %2 )").arg(column, below);
}

// The same as a literal condition for a picker's list query.
QString mhLiteral(const QString &s)
{
    // Quotes inside the text are doubled so that it stays one literal. The picker gets its query
    // as a single text without parameters, hence no binding here.
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}
QString mhUnderLiteral(const QString &column, const QString &code)
{
    const QString prefix = code + QLatin1Char('.');
    // "100" gives ( ( [Hesap Kodu] = '100' ) OR ( LEFT( [Hesap Kodu], 4 ) = '100.' ) ), the same
    // rows as mhUnder with its default.
    return QStringLiteral("( ( %1 = %2 ) OR ( LEFT( %1, %3 ) = %4 ) )")
        .arg(column, mhLiteral(code))
        .arg(prefix.size())
        .arg(mhLiteral(prefix));
}

// 0 none, 1 group, 2 detail, 3 pattern; -1 when the chart could not be read.
int mhClassify(const QString &code, const ServiceDb::Connection &cn)
{
    // A bar decides the case before the chart is read, so a pattern is reported as 3 even when the
    // chart is unreadable.
    if (code.contains(QLatin1Char('|')))
        return 3;
    QVariant v;
    if (!MuhDb::scalar(cn, QStringLiteral("SELECT [Muavin Hesap] FROM MUH_HesapPlani WHERE ( [Hesap Kodu] = ? )"),
                       {mdlTool::gsHesapKodOnar(code)}, &v, nullptr))
        return -1;
    // The read worked but brought no value: the code is not in the chart. This must stay apart
    // from -1, since a 0 lets the caller open the account.
    if (!v.isValid())
        return 0;
    return mdlMainLibrary::gf_bln_toBoolean(v) ? 2 : 1;
}

// Returns false both for a missing account and for a failed read. A caller that acts on the
// absence has to pass ok and test it. The code is compared as given, without normalising.
bool mhExists(const QString &code, const ServiceDb::Connection &cn, bool *detail = nullptr, bool *ok = nullptr)
{
    QVariant v;
    const bool read = MuhDb::scalar(cn, QStringLiteral("SELECT [Muavin Hesap] FROM MUH_HesapPlani WHERE ( [Hesap Kodu] = ? )"),
                                    {code}, &v, nullptr);
    if (ok)
        *ok = read;
    if (detail)
        *detail = v.isValid() && mdlMainLibrary::gf_bln_toBoolean(v);
    return read && v.isValid();
}

// Day number of a date argument: a date, a day number or a date text; the
// fallback when it is empty or unreadable.
double mhDay(const QVariant &v, double fallback)
{
    if (qx::isEmptyOrNull(v) || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
        return fallback;
    if (v.typeId() == QMetaType::QDate)
        return qx::dayNumber(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return qx::dayNumber(v.toDateTime());
    bool num = false;
    const double d = v.toString().toDouble(&num);
    // Only a value of a numeric type is taken as a day number at once. A text that also parses as
    // a number is first tried as a date, and counts as a day number only in the last return.
    if (num && v.typeId() != QMetaType::QString)
        return d;
    const QDate fixed = QDate::fromString(v.toString().trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (fixed.isValid())
        return qx::dayNumber(fixed);
    const QVariant parsed = mdlOlmazsaOlmaz::gdtTrhOnar(v, false);
    if (parsed.typeId() == QMetaType::QDate && parsed.toDate().isValid())
        return qx::dayNumber(parsed.toDate());
    return num ? d : fallback;
}

// A Yes/No question whose default answer is No.
int mhAsk(const QString &text, int icon)
{
    return qx::Messages(QStringLiteral("MdlMuhasebe")).say(text, icon, qx::MsgYesNo, 1);
}

QString mhNumberText(double v)
{
    // Up to 15 significant digits, without trailing zeros. QString::number writes a point in any
    // locale, so it is replaced afterwards: 1234.50 becomes "1234,5" where the decimal sign is a
    // comma.
    QString t = QString::number(v, 'g', 15);
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        t.replace(QLatin1Char('.'), point);
    return t;
}

}  // namespace

// Also serves as a return value: MUH_HesapADI gives it for an account it cannot find, and
// MUH_DetayDegerRows compares with it. Both must keep using this function rather than a copy of
// the text.
QString notFoundText() { return QString::fromUtf8("·(Bulunamadı)·"); }

// --- code rules -------------------------------------------------------------------

QString MUH_HesapAnaKod(const QString &code)
{
    QX_TRACE("MdlMuhasebe", "MUH_HesapAnaKod");
    const QString n = mdlTool::gsHesapKodOnar(code);
    // Cuts at the first dot: "120.01.005" gives "120", and a code without a dot is its own main
    // code.
    const qsizetype dot = n.indexOf(QLatin1Char('.'));
    return dot < 0 ? n : n.left(dot);
}

QString puHesapUstKod_str(const QString &code)
{
    QX_TRACE("MdlMuhasebe", "puHesapUstKod_str");
    const QString n = mdlTool::gsHesapKodOnar(code);
    // Cuts at the last dot: "120.01.005" gives "120.01". A main code such as "120" gives an empty
    // text, which callers take as having no parent.
    const qsizetype dot = n.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : n.left(dot);
}

namespace {
// One list for the whole process, kept in the form with "|" as separator. Empty means not loaded.
QString &mhLegalCache()
{
    static QString list;
    return list;
}
}  // namespace

QString GetLegalHesapList(const QString &separator)
{
    QX_TRACE("MdlMuhasebe", "GetLegalHesapList");
    QString out;
    qx::DbRows r;
    const ServiceDb::Connection common = mdlQuxorDB::puCn_ado(2);
    if (MuhDb::rows(common,
                    QStringLiteral("SELECT HKod FROM MUH_Hesap_BA_Karakter WHERE ( LEFT( HKod, 1 ) IN "
                                   "( '1', '2', '3', '4', '5', '6' ) ) ORDER BY HKod"),
                    {}, &r, nullptr)) {
        // Each code is followed by the separator, the last one too, as in "100|101|".
        // MUH_HesapLegal relies on that closing bar.
        for (const auto &row : r.rows)
            out += row.value(0).toString().trimmed() + separator;
    }
    // Only the bar form is cached, so a call with another separator leaves the cache alone. After
    // a failed read the empty text is stored, and the next puLegalHesapList_str reads again.
    if (separator == QLatin1String("|"))
        mhLegalCache() = out;
    return out;
}

QString puLegalHesapList_str()
{
    if (mhLegalCache().isEmpty())
        GetLegalHesapList(QStringLiteral("|"));
    return mhLegalCache();
}

void resetLegalHesapList() { mhLegalCache().clear(); }

int MUH_HesapLegal(const QString &code)
{
    QX_TRACE("MdlMuhasebe", "MUH_HesapLegal");
    const QString n = mdlTool::gsHesapKodOnar(code);
    if (n.isEmpty())
        return 0;
    // A code below the main level gives 2 without a look at the list, whatever its main code is.
    if (n.contains(QLatin1Char('.')))
        return 2;
    // The bars on both sides force a match of the whole code: in "|100|101|" the search for "|10|"
    // finds nothing, while "|100|" is found.
    return (QLatin1Char('|') + puLegalHesapList_str()).contains(QLatin1Char('|') + n + QLatin1Char('|')) ? 1 : 0;
}

bool MUH_HesapLegalQuery(const QString &code, bool interactive)
{
    QX_TRACE("MdlMuhasebe", "MUH_HesapLegalQuery");
    const QString n = mdlTool::gsHesapKodOnar(code);
    // True from this function means that the user declined and the account must not be opened.
    // Empty codes, sub-accounts, listed codes and calls without a user all pass with false and no
    // question.
    if (n.isEmpty() || n != MUH_HesapAnaKod(n) || !interactive || MUH_HesapLegal(n) != 0)
        return false;
    // The first digit picks the wording: 1 to 5 speak of the balance sheet, 6 of the income
    // statement. Other codes are let through without a question.
    const QChar first = n.at(0);
    QString what;
    if (first >= QLatin1Char('1') && first <= QLatin1Char('5'))
        what = QStringLiteral("Hesap Bilançoya");
    else if (first == QLatin1Char('6'))
        what = QStringLiteral("Hesap Gelir Tablosuna");
    else
        return false;
    qx::MessageRequest req;
    req.isMarkup = true;
    req.text = QStringLiteral("<p style=\"font-family:Consolas;font-size:15pt\">%1 "
                              "<b style=\"color:red\">yansımayacaktır.</b> "
                              "<b>Yine de tanımlamak istiyormusunuz?</b></p><hr/>"
                              "<p style=\"font-family:Consolas\"><span style=\"font-size:11pt\">Bu Kodu</span> "
                              "<b style=\"font-size:12pt;color:magenta\">G.İ.B. sistemi</b> "
                              "<span style=\"font-size:11pt\">desteklememektedir!</span></p>")
                   .arg(what);
    req.title = QStringLiteral("D İ K K A T");
    req.buttons = qx::MsgYesNo;
    req.icon = qx::IconCritical;
    req.defaultButton = 1;
    req.source = QStringLiteral("MdlMuhasebe.MUH_HesapLegalQuery");
    // The text asks whether to define the account anyway, so the answer No is what turns into
    // true.
    return qx::showMessage(req) == qx::ResNo;
}

// --- lookups ---------------------------------------------------------------------

QString MUH_HesapADI(const QString &code, bool *stock, const DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "MUH_HesapADI");
    // Cleared before the first return, so an empty, missing or unreadable account reports no stock
    // entry.
    if (stock)
        *stock = false;
    if (code.isEmpty())
        return QString();
    const ServiceDb::Connection cn = mhResolve(cnRef);
    qx::DbRows r;
    // A failed read and a missing row give the same text, so the result does not tell them apart.
    // An account that exists without a name gives an empty text instead.
    if (!MuhDb::rows(cn, QStringLiteral("SELECT TOP 1 [Hesap Adı], [Stok Girişi] FROM MUH_HesapPlani WHERE ( [Hesap Kodu] = ? )"),
                     {code}, &r, nullptr) ||
        r.rows.empty())
        return notFoundText();
    if (stock)
        *stock = mdlMainLibrary::gf_bln_toBoolean(r.rows.front().value(1));
    const QVariant name = r.rows.front().value(0);
    return name.isNull() ? QString() : name.toString();
}

bool MUH_HesapKodKontrol(QString &code, const DbRef &cnRef, const QString &nameHint, bool interactive, bool *unreadable)
{
    QX_TRACE("MdlMuhasebe", "MUH_HesapKodKontrol");
    // The return value is true when the code cannot be used, which is the reverse of what a check
    // usually gives. An empty code returns false, so callers that need an account must test for
    // that themselves.
    if (unreadable)
        *unreadable = false;
    code = code.trimmed();
    if (code.isEmpty())
        return false;
    const ServiceDb::Connection cn = mhResolve(cnRef);
    switch (mhClassify(code, cn)) {
    case 0: {
        // Without a user there is no question, and MUH_HesapLegalQuery also answers false, so the
        // missing account is opened directly.
        if (interactive && mhAsk(QStringLiteral("Bu kodda bir hesap bulunamadı.\nTanımlamak ister misiniz?"),
                                 qx::IconExclamation) != qx::ResYes)
            return true;
        if (MUH_HesapLegalQuery(code, interactive))
            return true;
        // Works on a copy because the card can hand back another code and the save cuts it to 25
        // characters. The caller's code changes only once the account has been stored.
        QString added = code;
        if (!MUH_HesapKAYIT(added, QString(), QString(), QString(), QString(), false, false, cn, interactive))
            return true;
        code = added;
        return false;
    }
    case 1:
        // A group is replaced by a detail account under it. An empty pick leaves code empty and is
        // reported as unusable.
        code = MUH_HesapKebirSec(code, cn, nameHint, QString(), interactive);
        return code.isEmpty();
    case 3:
        code = prHesapMultiSec_str(code, cn, nameHint, interactive);
        return code.isEmpty();
    case 2:
        return false;
    default:
        if (unreadable)
            *unreadable = true;
        return true;  // the chart could not be read: nothing is usable
    }
}

QString MUH_HesapKebirSec(const QString &codeIn, const DbRef &cnRef, const QString &nameHint,
                          const QString &description, bool interactive)
{
    QX_TRACE("MdlMuhasebe", "MUH_HesapKebirSec");
    const QString code = mdlTool::gsHesapKodOnar(codeIn);
    const ServiceDb::Connection cn = mhResolve(cnRef);
    QVariantList params;
    const QString cond = mhUnder(QStringLiteral("[Hesap Kodu]"), code, params);
    qx::DbRows r;
    if (!MuhDb::rows(cn, QStringLiteral("SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE ( [Muavin Hesap] = True ) AND ") +
                             cond + QStringLiteral(" ORDER BY [Hesap Kodu]"),
                     params, &r, nullptr))
        return QString();
    // A single detail account is taken without asking. With none or several the user chooses;
    // without a user the first in code order is taken, or an empty text when there is none.
    if (r.rows.size() != 1 && interactive)
        return MUH_HesapListe(code, true, nameHint, description, cn);
    return r.rows.empty() ? QString() : r.rows.front().value(0).toString();
}

QString prHesapMultiSec_str(const QString &pattern, const DbRef &cnRef, const QString &nameHint, bool interactive)
{
    QX_TRACE("MdlMuhasebe", "prHesapMultiSec_str");
    const ServiceDb::Connection cn = mhResolve(cnRef);
    QStringList conds, literalConds;
    QVariantList params;
    for (const QString &part : pattern.split(QLatin1Char('|'))) {
        const QString p = mdlTool::gsHesapKodOnar(part);
        // Empty parts are skipped, so "100||102|" means the trees of 100 and 102.
        if (p.isEmpty())
            continue;
        // The condition is built twice, bound for the query here and as literals for the picker.
        // Both lists must get the same parts, or the picker would show other accounts than those
        // counted.
        conds << mhUnder(QStringLiteral("[Hesap Kodu]"), p, params);
        literalConds << mhUnderLiteral(QStringLiteral("[Hesap Kodu]"), p);
    }
    // A pattern of bars alone stops here, since the query would otherwise end in an empty pair of
    // brackets.
    if (conds.isEmpty())
        return QString();
    const QString head = QStringLiteral("SELECT * FROM MUH_HesapPlani WHERE ( [Muavin Hesap] = True ) AND ( ");
    qx::DbRows r;
    if (!MuhDb::rows(cn, head + conds.join(QStringLiteral(" OR ")) + QStringLiteral(" ) ORDER BY [Hesap Kodu]"), params,
                     &r, nullptr))
        return QString();
    if (r.rows.size() != 1 && interactive)
        return MUH_HesapListe(head + literalConds.join(QStringLiteral(" OR ")) + QStringLiteral(" ) ORDER BY [Hesap Kodu]"),
                              true, nameHint, QString(), cn);
    // The query selects all columns, so the code is located by its name rather than by a fixed
    // position.
    const int col = r.column(QStringLiteral("Hesap Kodu"));
    return r.rows.empty() ? QString() : r.rows.front().value(col < 0 ? 0 : col).toString();
}

QString MUH_HesapListe(const QString &codeOrQuery, bool wizard, const QString &nameHint, const QString &description,
                       const DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "MUH_HesapListe");
    AccountPickRequest req;
    req.cn = mhResolve(cnRef);
    req.nameHint = nameHint;
    // One argument serves two uses: a text starting with SELECT, in any case, is the list query
    // itself, and any other text is a code.
    const bool isQuery = codeOrQuery.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    if (wizard) {
        req.formType = 2;
        req.description = description;
        req.listSql = isQuery ? codeOrQuery
                              : QStringLiteral("SELECT * FROM MUH_HesapPlani WHERE ( [Muavin Hesap] = True ) AND ") +
                                    mhUnderLiteral(QStringLiteral("[Hesap Kodu]"), mdlTool::gsHesapKodOnar(codeOrQuery)) +
                                    QStringLiteral(" ORDER BY [Hesap Kodu]");
    } else {
        // Without the wizard the whole chart is listed, groups included, and the code is passed on
        // separately in findCode instead of narrowing the list.
        req.formType = 1;
        req.listSql = isQuery ? codeOrQuery : QStringLiteral("SELECT * FROM MUH_HesapPlani ORDER BY [Hesap Kodu]");
        req.findCode = codeOrQuery;
    }
    // With no handler registered the result is empty, which MUH_HesapKodKontrol treats as no
    // account chosen.
    const AccountPickHandler h = accountPickHandler();
    return h ? h(req) : QString();
}

bool ACL_AltHesapBul(const DbRef &cnRef, const QString &code, QString *found, QString *error)
{
    QX_TRACE("MdlMuhasebe", "ACL_AltHesapBul");
    const ServiceDb::Connection cn = mhResolve(cnRef);
    QVariantList params;
    const QString cond = mhUnder(QStringLiteral("[Hesap Kodu]"), code, params, false);
    QVariant v;
    qx::DbStatus st;
    // The account itself is left out, as mhUnder is called without it. A successful read with no
    // detail account below gives true and an empty found, so only false stands for a failure. The
    // missing connection is tested first because st would then hold no message.
    if (!cn || !MuhDb::scalar(cn, QStringLiteral("SELECT TOP 1 [Hesap Kodu] FROM MUH_HesapPlani WHERE ( [Muavin Hesap] = -1 ) AND ") +
                                      cond + QStringLiteral(" ORDER BY [Hesap Kodu]"),
                              params, &v, &st)) {
        found->clear();
        if (error)
            *error = QStringLiteral("'%1' hesabının alt hesapları okunamadı: %2")
                         .arg(code, cn ? st.message : QStringLiteral("veritabanı açık değil"));
        return false;
    }
    *found = v.isValid() ? v.toString() : QString();
    return true;
}

int MUH_HesapBakiye(const QString &codeIn, double &debit, double &credit, double &balance, const QString &kinds,
                    const DbRef &cnRef, const QVariant &firstDate, const QVariant &lastDate)
{
    QX_TRACE("MdlMuhasebe", "MUH_HesapBakiye");
    // The letters combine: "AD" limits the sum to voucher types 1, 2, 3 and 4. Without any of A, D
    // or K there is no type condition and vouchers of all types count.
    const QString k = kinds.toUpper();
    QStringList types;
    if (k.contains(QLatin1Char('A')))
        types << QStringLiteral("1");
    if (k.contains(QLatin1Char('D')))
        types << QStringLiteral("2") << QStringLiteral("3") << QStringLiteral("4");
    if (k.contains(QLatin1Char('K')))
        types << QStringLiteral("5");
    QString code = codeIn;
    // Wildcards typed with the code are dropped, so "100*" is looked up as "100" and, if that is a
    // group, summed with everything below it.
    code.remove(QLatin1Char('%')).remove(QLatin1Char('*'));
    const ServiceDb::Connection cn = mhResolve(cnRef);
    bool detail = false, ok = false;
    // The results are 1 for a sum, 0 for an account not in the chart and -1 for a failed read. The
    // three amounts are assigned only together with 1, so callers must not use them otherwise.
    if (!mhExists(code, cn, &detail, &ok))
        return ok ? 0 : -1;
    const int year = mdlQuxorDB::puYil_int();
    // A missing date falls back to 1 January or 31 December of the working year, and both ends are
    // included.
    const double d1 = mhDay(firstDate, qx::dayNumber(QDate(year, 1, 1)));
    const double d2 = mhDay(lastDate, qx::dayNumber(QDate(year, 12, 31)));
    QVariantList params;
    QString accountCond;
    if (detail) {
        accountCond = QStringLiteral("( YD.[Hesap Kodu] = ? )");
        params << code;
    } else {
        accountCond = mhUnder(QStringLiteral("YD.[Hesap Kodu]"), code, params);
    }
    // The days are appended after the account's values because the date conditions stand after the
    // account condition in the text.
    params << d1 << d2;
    // The join is needed because date, type and Kontrol are stored on the voucher and not on the
    // line. Lines of vouchers with Kontrol off are not counted.
    QString sql = QStringLiteral("SELECT %1, %2 ")
                      .arg(MuhDb::sideSum(QStringLiteral("YD.BA"), QStringLiteral("YD.Tutar"), 0),
                           MuhDb::sideSum(QStringLiteral("YD.BA"), QStringLiteral("YD.Tutar"), 1)) +
                  QStringLiteral("FROM MUH_YevmiyeDetay AS YD INNER JOIN MUH_YevmiyeAna AS YA ON YD.YevmiyeRowID = YA.RowID "
                                 "WHERE ") +
                  accountCond +
                  QStringLiteral(" AND ( YA.Kontrol = True ) AND ( YA.Tarih >= ? ) AND ( YA.Tarih <= ? )");
    if (!types.isEmpty())
        sql += QStringLiteral(" AND ( YA.[Fiş Tipi] IN ( ") + types.join(QStringLiteral(", ")) + QStringLiteral(" ) )");
    qx::DbRows r;
    if (!MuhDb::rows(cn, sql, params, &r, nullptr))
        return -1;
    debit = credit = 0;
    if (!r.rows.empty()) {
        debit = mdlMainLibrary::gf_dbl_toDouble(r.rows.front().value(0));
        credit = mdlMainLibrary::gf_dbl_toDouble(r.rows.front().value(1));
    }
    // Positive is a debit balance, negative a credit balance: debit 1500 and credit 2000 give
    // -500. Rounding to two decimals removes the residue of binary fractions.
    balance = mdlMainLibrary::gf_dbl_round(debit - credit, 2);
    return 1;
}

QString MUH_DetayDegerRows(const QString &code, const DbRef &cnRef, QString *captionOut, QString *extraOut)
{
    QX_TRACE("MdlMuhasebe", "MUH_DetayDegerRows");
    if (code.isEmpty())
        return QString();
    const ServiceDb::Connection cn = mhResolve(cnRef);
    const QString name = MUH_HesapADI(code, nullptr, cn);
    // The not-found text also stands for a failed read of the name, so either case ends without
    // rows.
    if (name == notFoundText())
        return QString();
    const QString caption = code + QStringLiteral(" - ") + name;
    const int year = mdlQuxorDB::puYil_int();
    QStringList rows;
    double running = 0;
    // Each row adds its balance to running, so the rows must be made in the order of the year: an
    // opening of 100 and a January of -30 leave 70 in the January row. False stops the whole
    // table, as later totals would lack the failed row.
    auto addRow = [&](const QString &label, const QString &kinds, const QVariant &d1, const QVariant &d2, double day1,
                      double day2) -> bool {
        double b = 0, a = 0, bal = 0;
        if (MUH_HesapBakiye(code, b, a, bal, kinds, cn, d1, d2) < 0)
            return false;
        running = mdlMainLibrary::gf_dbl_round(running + bal, 2);
        rows << QStringList{caption, label, mhNumberText(b), mhNumberText(a), mhNumberText(bal), mhNumberText(running),
                            mhNumberText(day1), mhNumberText(day2)}
                    .join(QLatin1Char('|'));
        return true;
    };
    // Passes no dates, so the type filter alone picks the opening amounts out of the whole year.
    // The day fields of the row hold 0.
    if (!addRow(QStringLiteral("D.Başı"), QStringLiteral("A"), QVariant(), QVariant(), 0, 0))
        return QString();
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    for (int m = 1; m <= 12; ++m) {
        const QDate first(year, m, 1);
        const QDate last(year, m, first.daysInMonth());
        const QString label = QStringLiteral("%1-%2").arg(m, 2, 10, QLatin1Char('0')).arg(tr.monthName(m, QLocale::ShortFormat));
        if (!addRow(label, QStringLiteral("D"), first, last, qx::dayNumber(first), qx::dayNumber(last)))
            return QString();
    }
    if (!addRow(QStringLiteral("D.Sonu"), QStringLiteral("K"), QVariant(), QVariant(), 0, 0))
        return QString();
    // The caption and the extra text are set only when all rows are done, so on failure the
    // caller's variables keep their values.
    if (captionOut)
        *captionOut = caption;
    if (extraOut)
        *extraOut = code + QLatin1Char('|') + caption + QLatin1Char('|') + (cn ? cn->path() : QString());
    return rows.join(QString::fromUtf8("·"));
}

void MUH_DetayDeger(const QString &code, const DbRef &cn)
{
    QX_TRACE("MdlMuhasebe", "MUH_DetayDeger");
    AccountDetailRequest req;
    req.defValues = MUH_DetayDegerRows(code, cn, &req.caption, &req.extraProp);
    // Empty rows mean an empty or unknown code or a failed read, and no window is asked for.
    if (req.defValues.isEmpty())
        return;
    if (const AccountDetailHandler h = accountDetailHandler())
        h(req);
}

QString IlkHesapKodu_Dondur(const QString &text, int position, const QString &separators)
{
    QX_TRACE("MdlMuhasebe", "IlkHesapKodu_Dondur");
    if (position <= 0 || text.isEmpty())
        return QString();
    // position counts from 1 as in a text box, hence the - 1 at each access. A position past the
    // end is treated as the last character.
    const int n = int(text.size());
    const int pos = std::min(position, n);
    auto isCodeChar = [](QChar c) { return c.isDigit() || c == QLatin1Char('.'); };
    int start;  // 1-based
    // On a separator the code to its right is meant: in "100.01+200" position 7 is the "+", so
    // start is 8 and the result "200". A separator at the very end has nothing to its right and
    // goes to the other branch.
    if (separators.contains(text.at(pos - 1)) && pos < n) {
        start = pos + 1;
    } else {
        start = pos;
        bool met = false;
        // Walks left to the beginning of the code under the position: position 3 in "100.01+200"
        // reaches start 1, and the result is "100.01".
        for (int i = pos; i >= 1; --i) {
            if (!isCodeChar(text.at(i - 1)))
                break;
            met = true;
            start = i;
        }
        // The character at the position is no part of a code, so the search falls back to the
        // beginning of the text.
        if (!met)
            start = 1;
    }
    // Serves as a 0-based index while scanning and ends as the 1-based position of the last code
    // character. It stays at start - 1 when no code character stands at start.
    int end = start - 1;
    while (end < n && isCodeChar(text.at(end)))
        ++end;
    if (end < start)
        return start == 1 ? text.left(1) : QString();
    return text.mid(start - 1, end - start + 1);
}

void gHesKod_ArtiEksi(const QString &expression, QString &plusCondition, QString &minusCondition)
{
    QX_TRACE("MdlMuhasebe", "gHesKod_ArtiEksi");
    QString e = expression.trimmed();
    if (e.isEmpty())
        return;
    // A leading sign gives the first code its sign, and a trailing one makes the loop store the
    // last code: "100+102-103" becomes "+100+102-103+", with 100 and 102 on the plus side and 103
    // on the minus side.
    if (!e.startsWith(QLatin1Char('+')) && !e.startsWith(QLatin1Char('-')))
        e.prepend(QLatin1Char('+'));
    if (!e.endsWith(QLatin1Char('+')) && !e.endsWith(QLatin1Char('-')))
        e.append(QLatin1Char('+'));
    QStringList plus, minus;
    QChar sign = e.at(0);
    QString item;
    for (int i = 1; i < e.size(); ++i) {
        const QChar c = e.at(i);
        if (c == QLatin1Char(' '))
            continue;
        if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            // Two signs in a row leave an empty item, which is skipped; the later sign then
            // applies to the next code.
            if (!item.isEmpty())
                (sign == QLatin1Char('+') ? plus : minus) << item;
            item.clear();
            sign = c;
        } else {
            item += c;
        }
    }
    auto cond = [](const QStringList &items) {
        QStringList parts;
        for (const QString &it : items)
            parts << mhUnderLiteral(QStringLiteral("[Hesap Kodu]"), it);
        return parts.join(QStringLiteral(" OR "));
    };
    // A side without codes becomes an empty text, so callers must test for that before placing it
    // in a WHERE clause. An empty expression returned earlier and left both texts as they were.
    plusCondition = cond(plus);
    minusCondition = cond(minus);
}

// --- adding and deleting ---------------------------------------------------------------

bool MUH_HesapYeniAL(QString &code, QString &name, QString &ozelKod1, QString &ozelKod2, QString &ozelKod3, bool &stock,
                     bool codeEditable, bool nameEditable, bool ok1Editable, bool ok2Editable, bool ok3Editable,
                     const QString &caption)
{
    QX_TRACE("MdlMuhasebe", "MUH_HesapYeniAL");
    AccountCardRequest req;
    // The card receives its values by position, so this order is fixed.
    req.defValues = QStringList{code, name, ozelKod1, ozelKod2, ozelKod3,
                                stock ? QStringLiteral("True") : QStringLiteral("False")}
                        .join(QLatin1Char('|'));
    // One digit for each field in the order of the first five values: a locked code with the rest
    // editable gives "01111".
    for (bool f : {codeEditable, nameEditable, ok1Editable, ok2Editable, ok3Editable})
        req.extraProp += f ? QLatin1Char('1') : QLatin1Char('0');
    req.caption = caption;
    const AccountCardHandler h = accountCardHandler();
    // Without a handler, or when it returns false, none of the caller's values is changed.
    if (!h || !h(req))
        return false;
    code = req.code;
    name = req.name;
    ozelKod1 = req.ozelKod1;
    ozelKod2 = req.ozelKod2;
    ozelKod3 = req.ozelKod3;
    stock = req.stock;
    return true;
}

bool MUH_HesapKAYIT(QString &code, const QString &nameIn, const QString &ok1In, const QString &ok2In,
                    const QString &ok3In, bool stockIn, bool codeEditable, const DbRef &cnRef, bool interactive)
{
    QX_TRACE("MdlMuhasebe", "MUH_HesapKAYIT");
    QString name = nameIn, ok1 = ok1In, ok2 = ok2In, ok3 = ok3In;
    bool stock = stockIn;
    if (interactive && !MUH_HesapYeniAL(code, name, ok1, ok2, ok3, stock, codeEditable, true, true, true, true))
        return false;
    // Cut before the existence check, so that the check looks for exactly the code that will be
    // stored. It also comes after the card, which may have replaced the code.
    code = code.left(25);
    name = mdlString::gf_str_removeChars(name, mhCleanChars()).left(100);
    if (name.isEmpty())
        name = QStringLiteral("_bilinmeyen");
    const ServiceDb::Connection cn = mhResolve(cnRef);
    if (!cn)
        return false;
    bool read = false;
    if (mhExists(code, cn, nullptr, &read)) {
        if (interactive)
            qx::showMessage(QStringLiteral("Bu kodda bir hesap var. Bu hesabı açamazsınız!"), QString(), qx::MsgOk,
                            qx::IconCritical);
        return false;
    }
    // Absence is certain only after a successful read. Going on without it could try to add an
    // account that is already there.
    if (!read)
        return false;
    const QString parent = puHesapUstKod_str(code);
    bool parentDetail = false;
    bool parentExists = !parent.isEmpty() && mhExists(parent, cn, &parentDetail);
    // A main code has no parent and needs no levels; a dotted code needs them when its direct
    // parent is missing.
    const bool makeLevels = !parentExists && code.contains(QLatin1Char('.'));
    if (makeLevels && interactive &&
        mhAsk(QStringLiteral("Ara hesap(lar) yok. Ara hesaplarda açılsın mı?"), qx::IconQuestion) != qx::ResYes)
        return false;
    // The levels, the parent turned into a group, the new row and the lines
    // moved down land together or not at all: a group account left with lines
    // on it would drop them out of every book.
    ServiceDb::Transaction tx(cn);
    // The levels opened below run through this same method and start their own transaction inside
    // this one. Each return of false from here on leaves before commit, so the steps before it
    // must not be relied on.
    if (!tx.isActive())
        return false;
    if (makeLevels) {
        if (!MUH_AraHesaplarAc(code, cn))
            return false;
        // The levels just opened were inserted as detail accounts, so the parent has to be read
        // again. It now exists as a detail account and is turned into a group by the next step.
        parentDetail = false;
        parentExists = mhExists(parent, cn, &parentDetail);
    }
    // Only a parent that was a detail account needs the change, and the same condition decides
    // below whether lines are moved.
    if (parentExists && parentDetail &&
        !MuhDb::exec(cn, QStringLiteral("UPDATE MUH_HesapPlani SET [Muavin Hesap] = False WHERE ( [Hesap Kodu] = ? )"),
                     {parent}, nullptr))
        return false;
    QStringList cols{QStringLiteral("[Hesap Kodu]"), QStringLiteral("[Hesap Adı]"), QStringLiteral("[Muavin Hesap]"),
                     QStringLiteral("[Stok Girişi]")};
    QVariantList vals{code, name, MuhDb::flag(true), MuhDb::flag(stock)};
    const QString specials[] = {ok1, ok2, ok3};
    // Empty special codes are left out of the column list, so those columns keep the table's
    // default rather than an empty text.
    for (int i = 0; i < 3; ++i) {
        if (!specials[i].isEmpty()) {
            cols << QStringLiteral("[Özel Kod %1]").arg(i + 1);
            vals << specials[i];
        }
    }
    QStringList marks;
    for (qsizetype i = 0; i < vals.size(); ++i)
        marks << QStringLiteral("?");
    if (!MuhDb::exec(cn, QStringLiteral("INSERT INTO MUH_HesapPlani ( ") + cols.join(QStringLiteral(", ")) +
                             QStringLiteral(" ) VALUES ( ") + marks.join(QStringLiteral(", ")) + QStringLiteral(" )"),
                     vals, nullptr))
        return false;
    // Every line of the former detail account moves, whatever its voucher's
    // state or date: a cancelled voucher made active again must still find
    // its lines on a detail account. Stock movements follow by line RowID.
    int moved = 0;
    // Adding "120.01" under the detail account "120" rewrites all lines of "120" to "120.01". The
    // new row is inserted first, so the lines move to an account that exists, and the count goes
    // into the message after the commit.
    if (parentExists && parentDetail &&
        !MuhDb::exec(cn, QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Hesap Kodu] = ? WHERE ( [Hesap Kodu] = ? )"),
                     {code, parent}, nullptr, &moved))
        return false;
    if (!tx.commit())
        return false;
    if (moved > 0 && interactive) {
        qx::MessageRequest req;
        req.text = QStringLiteral("'%1' kodlu hesabın %2 adet kaydı '%3' kodlu hesaba aktarıldı.")
                       .arg(parent)
                       .arg(moved)
                       .arg(code);
        req.buttons = qx::MsgOk;
        req.icon = qx::IconNone;
        req.timeoutSeconds = 2;
        req.source = QStringLiteral("MdlMuhasebe.MUH_HesapKAYIT");
        qx::showMessage(req);
    }
    return true;
}

bool MUH_AraHesaplarAc(const QString &codeIn, const DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "MUH_AraHesaplarAc");
    const ServiceDb::Connection cn = mhResolve(cnRef);
    if (!cn)
        return false;
    const QStringList parts = mdlTool::gsHesapKodOnar(codeIn).split(QLatin1Char('.'));
    QString level, missingName;
    // Stops before the last part: "120.01.005" handles "120" and "120.01", and the code itself is
    // left to the caller.
    for (int i = 0; i + 1 < parts.size(); ++i) {
        level = i == 0 ? parts.at(0) : level + QLatin1Char('.') + parts.at(i);
        qx::DbRows r;
        if (!MuhDb::rows(cn, QStringLiteral("SELECT [Hesap Adı] FROM MUH_HesapPlani WHERE ( [Hesap Kodu] = ? )"), {level},
                         &r, nullptr))
            return false;
        if (!r.rows.empty()) {
            // Kept for the levels missing further down: with "120" named "Alıcılar", a missing
            // "120.01" is opened as "_Alıcılar". When no level above exists the name stays empty
            // and MUH_HesapKAYIT puts in its substitute.
            missingName = QLatin1Char('_') + r.rows.front().value(0).toString();
            continue;
        }
        QString add = level;
        // Going from the top down, the parent of each level exists by the time it is opened, so
        // MUH_HesapKAYIT does not come back here for it. Without a user it also shows no card.
        if (!MUH_HesapKAYIT(add, missingName, QString(), QString(), QString(), false, false, cn, false))
            return false;
    }
    return true;
}

QString ACL_YeniHesapAc(const QString &code, const DbRef &sourceRef, const DbRef &targetRef)
{
    QX_TRACE("MdlMuhasebe", "ACL_YeniHesapAc");
    const ServiceDb::Connection source = mhResolve(sourceRef);
    const ServiceDb::Connection target = mhResolve(targetRef);
    const QStringList parts = mdlTool::gsHesapKodOnar(code).split(QLatin1Char('.'));
    QString level;
    // Runs through the last part too, unlike MUH_AraHesaplarAc, so that the account itself is
    // copied with its name, special codes and stock flag. A level the source does not have is
    // passed over.
    for (int i = 0; i < parts.size(); ++i) {
        level = i == 0 ? parts.at(0) : level + QLatin1Char('.') + parts.at(i);
        qx::DbRows r;
        if (!MuhDb::rows(source,
                         QStringLiteral("SELECT [Hesap Adı], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], [Stok Girişi] "
                                        "FROM MUH_HesapPlani WHERE ( [Hesap Kodu] = ? )"),
                         {level}, &r, nullptr) ||
            r.rows.empty())
            continue;
        const auto &row = r.rows.front();
        QString add = level;
        // The caller checks the account afterwards and names one that could not be opened.
        (void)MUH_HesapKAYIT(add, row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                       row.value(3).toString(), mdlMainLibrary::gf_bln_toBoolean(row.value(4)), false, target, false);
    }
    // The code comes back as it was passed in, whether or not the account was opened, so it is no
    // sign of success.
    return code;
}

bool gf_bln_isHesapSil(const QString &code, bool message, const DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "gf_bln_isHesapSil");
    const ServiceDb::Connection cn = mhResolve(cnRef);
    // Lines on the account or on any code under it, in any voucher: deleting a
    // group whose sub-accounts worked would drop their lines out of the books.
    QVariant used;
    QVariantList usedParams;
    const QString usedCond = mhUnder(QStringLiteral("[Hesap Kodu]"), code, usedParams);
    // The blank code is tested before the query is sent. A refused or failed count ends here
    // without a message, unlike an account in use.
    if (code.trimmed().isEmpty() ||
        !MuhDb::scalar(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE ") + usedCond, usedParams, &used,
                       nullptr))
        return false;  // unknown use: never delete
    if (used.toLongLong() > 0) {
        if (message) {
            qx::MessageRequest req;
            req.text = QStringLiteral("Bu hesap çalışmış. Silinemez...");
            req.buttons = qx::MsgOk;
            req.timeoutSeconds = 1;
            req.source = QStringLiteral("MdlMuhasebe.gf_bln_isHesapSil");
            qx::showMessage(req);
        }
        return false;
    }
    // Asked even when message is false, which only silences the notice about an account in use.
    // The default button is No.
    qx::MessageRequest ask;
    ask.text = QStringLiteral("Seçili hesap silinecek. Emin misiniz?");
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconExclamation;
    ask.defaultButton = 1;
    ask.source = QStringLiteral("MdlMuhasebe.gf_bln_isHesapSil");
    if (qx::showMessage(ask) != qx::ResYes)
        return false;
    const QString parent = puHesapUstKod_str(code);
    if (!parent.isEmpty()) {
        QVariantList params;
        const QString cond = mhUnder(QStringLiteral("[Hesap Kodu]"), parent, params, false);
        QVariant n;
        if (!MuhDb::scalar(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani WHERE ") + cond, params, &n, nullptr))
            return false;
        // The account's own row is still in the chart, so 1 means that it is the last one under
        // its parent: with only "120.01" below "120", "120" becomes a detail account again and can
        // take lines.
        if (n.toLongLong() == 1) {
            ServiceDb::Transaction tx(cn);
            if (!tx.isActive() ||
                !MuhDb::exec(cn, QStringLiteral("UPDATE MUH_HesapPlani SET [Muavin Hesap] = True WHERE ( [Hesap Kodu] = ? )"),
                             {parent}, nullptr) ||
                !tx.commit())
                return false;
        }
    }
    // Only the permission is given here; removing the account's row is left to the caller.
    return true;
}

}  // namespace MdlMuhasebe
