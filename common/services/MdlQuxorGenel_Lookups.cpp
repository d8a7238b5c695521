/*
 * Turns codes and row ids into names, builds the SQL texts and filters behind selection lists, and
 * saves the counterparty card of a number. The lookups resolve a database reference to a
 * connection and hand the value found back as text, with an empty string standing for not found.
 * Table and column names enter the SQL text from literals or after bracketing, while the searched
 * values are bound or passed to a stored query. The card save is the one writer here and works
 * inside a locked transaction.
 */
#include "common/services/MdlQuxorGenel_Lookups.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <QtCore/QStringList>

#include <iterator>

namespace MdlQuxorGenel {

namespace {

// Null and empty values both become an empty string, so callers have one case to test.
QString lkText(const QVariant &v) { return qx::isEmptyOrNull(v) ? QString() : v.toString(); }

}  // namespace

QString gsValueListSql_str(const QString &type, bool emptyFirst)
{
    QX_TRACE("MdlQuxorGenel", "gsValueListSql_str");
    return APP_query(emptyFirst ? QStringLiteral("general_valueList_empty") : QStringLiteral("general_valueList"),
                     {QStringLiteral("{type}"), type});
}

// An unknown code and a failed query both give an empty name; ok is false only for the failure. An
// empty code or a kind outside the table returns early with ok still true.
QString CodeToName(const QString &code, int kind, bool *ok)
{
    QX_TRACE("MdlQuxorGenel", "CodeToName");
    if (ok)
        *ok = true;
    if (code.isEmpty())
        return QString();
    struct Lookup
    {
        const char *table;
        const char *name;
        const char *key;
    };
    // Indexed by CodeKind, so the rows must keep the order of that enum: kind 3 picks [Mukellef],
    // whose title and name the query joins with a blank.
    static const Lookup lookups[] = {
        {"[Vergi_Turleri]", "[Adı]", "[Kodu]"},
        {"[Vergi_Daireleri]", "[Adı]", "[Kodu]"},
        {"[SSK_Mudurlukleri]", "[Adı]", "[Kodu]"},
        {"[Mukellef]", "[Soyadı (Ünvanı)] & ' ' & [Adı]", "[Mükellef Kodu]"},
        {"[Mukellef_Grup]", "[Grup Adı]", "[Kodu]"},
    };
    if (kind < 0 || kind >= int(std::size(lookups)))
        return QString();
    const Lookup &l = lookups[kind];
    const QString sql = QStringLiteral("SELECT %1 AS [lv_str_ret] FROM %2 WHERE ( %3 = ? )")
                            .arg(QString::fromUtf8(l.name), QString::fromUtf8(l.table), QString::fromUtf8(l.key));
    const ServiceDb::Rows r = ServiceDb::query(ServiceDb::resolve(ServiceDb::DbRef::broker(1)), sql, {code});
    if (ok)
        *ok = r.ok;
    return r.ok && !r.rows.isEmpty() ? lkText(r.rows.first().value(0)) : QString();
}

QString gTabloXX_RowID_To_Adi(qint32 rowId, const QString &table, const ServiceDb::DbRef &database)
{
    QX_TRACE("MdlQuxorGenel", "gTabloXX_RowID_To_Adi");
    // Bracketed whether or not the caller did, and never more than one name.
    const QString name = mdlMainLibrary::gf_str_bracketName(table, false);
    // An empty result of the bracketing ends the lookup before any SQL is built.
    if (name.isEmpty())
        return QString();
    const ServiceDb::Connection cn = ServiceDb::resolve(database);
    const QVariant v = ServiceDb::value(
        cn, QStringLiteral("SELECT [Adı] FROM [%1] WHERE [RowID] = ?").arg(name), {rowId}, 0);
    return lkText(v);
}

QString faaliyetKodFilter(const QString &firmCodes)
{
    // Each code stays inside its own quotes, so an apostrophe in one is doubled.
    QString list = firmCodes.isEmpty() ? QStringLiteral("999999") : QStringLiteral("999999,") + firmCodes;
    // Apostrophes are doubled before the commas are turned into ',' because the quotes added by
    // that second step must stay single. The codes "620100,4711" end as RowId IN (
    // '999999','620100','4711') .
    list.replace(QLatin1Char('\''), QStringLiteral("''"));
    list.replace(QLatin1Char(','), QStringLiteral("','"));
    return QStringLiteral("RowId IN ( '") + list + QStringLiteral("') ");
}

QString gf_str_naceKodlari(int moduleKind, const ServiceDb::DbRef &database)
{
    QX_TRACE("MdlQuxorGenel", "gf_str_naceKodlari");
    QString table;
    switch (moduleKind) {
    case 3: table = QStringLiteral("MUH_Firma"); break;
    case 2: table = QStringLiteral("ISL_Firma"); break;
    case 5: table = QStringLiteral("SMD_Firma"); break;
    default: return QString();
    }
    // The table is one of the three above, so it may stand in the text.
    const QString sql = APP_query(QStringLiteral("dftbyn_naceGet"), {QStringLiteral("{table}"), table});
    if (sql.isEmpty())
        return QString();
    // A stored text from the shared database: it may only read.
    const ServiceDb::Rows r = ServiceDb::queryReadOnly(ServiceDb::resolve(database), sql);
    // Exactly one firm row is expected; none or several give no code rather than an arbitrary one.
    if (!r.ok || r.rows.size() != 1)
        return QString();
    const QString list = lkText(r.rows.first().value(0)).trimmed();
    if (list.isEmpty())
        return QString();
    // Every entry goes to the check, an empty one between two commas too, and the first that is
    // not answered with "1" voids the whole list.
    for (const QString &code : list.split(QLatin1Char(','))) {
        const QString c = code.trimmed();
        if (storedQueryValue(QStringLiteral("dftbyn_naceChecked"), {QStringLiteral("{naceKod}"), c}) !=
            QLatin1String("1"))
            return QString();
    }
    return list.section(QLatin1Char(','), 0, 0).trimmed();
}

QString gsVdIlKod_str(const QString &vdKod)
{
    QX_TRACE("MdlQuxorGenel", "gsVdIlKod_str");
    const QString v = storedQueryValue(QStringLiteral("byn_muhSgk_getIlKod"), {QStringLiteral("{vdKod}"), vdKod}).trimmed();
    if (v.isEmpty())
        return QString();
    bool isNumber = false;
    const qlonglong n = v.toLongLong(&isNumber);
    // 6 becomes "006" and 34 becomes "034"; an answer that is not a number is returned as it is.
    return isNumber ? QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) : v;
}

bool gCariKartKaydet(const QString &number, const QString &surname, const QString &name, const QString &address,
                     const QString &taxOfficeCode, QString *error)
{
    QX_TRACE("MdlQuxorGenel", "gCariKartKaydet");
    QString err;
    const ServiceDb::Connection cn = ServiceDb::resolve(ServiceDb::DbRef::broker(4), nullptr, &err);
    if (!cn) {
        if (error)
            *error = err;
        return false;
    }
    // One card per number even when two downloads save the same party.
    ServiceDb::Transaction tx(cn);
    // The lock comes before the count below; otherwise two savers could both find no card and both
    // insert one.
    if (!tx.isActive() || !cn->lockForTransaction(QStringLiteral("tbl_cariCrdæ"))) {
        if (error)
            *error = QStringLiteral("Cari kart kaydedilemedi: veritabanı kilitlenemedi.");
        return false;
    }
    bool ok = false;
    const QVariant have = ServiceDb::value(
        cn, QStringLiteral("SELECT COUNT(*) FROM [tbl_cariCrdæ] WHERE ( fld_02_tcknVknæ = ? )"), {number}, 1, 0, &ok);
    // A failed count must not pass for 0, which would lead to an INSERT beside an existing card.
    if (!ok) {
        if (error)
            *error = QStringLiteral("Cari kart okunamadı.");
        return false;
    }
    // The number stands last because it is the WHERE value of the UPDATE and the last column of
    // the INSERT, so one list serves both.
    const QVariantList values{surname, name, address, taxOfficeCode, number};
    const bool written =
        have.toLongLong() > 0
            ? ServiceDb::exec(cn,
                              QStringLiteral("UPDATE [tbl_cariCrdæ] SET fld_02_soyadæ = ?, fld_02_adæ = ?, "
                                             "fld_02_adresBilgisiæ = ?, fld_02_vergiDairesiKoduæ = ? "
                                             "WHERE ( fld_02_tcknVknæ = ? )"),
                              values, &err)
            : ServiceDb::exec(cn,
                              QStringLiteral("INSERT INTO [tbl_cariCrdæ] ( fld_02_soyadæ, fld_02_adæ, "
                                             "fld_02_adresBilgisiæ, fld_02_vergiDairesiKoduæ, fld_02_tcknVknæ ) "
                                             "VALUES ( ?, ?, ?, ?, ? )"),
                              values, &err);
    if (!written || !tx.commit()) {
        if (error)
            *error = QStringLiteral("Cari kart kaydedilemedi: %1").arg(err);
        return false;
    }
    return true;
}

}  // namespace MdlQuxorGenel
