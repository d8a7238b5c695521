/*
 * Opens updatable record sets over a year's statement values, inner-joined by XMLKod with the line
 * templates of the common database. Both openers take the same path: pick the connection, check
 * that the year's table exists, build the SELECT and pass it to openJoined. The balance sheet does
 * this for two tables and hands both results over together. Errors travel through the optional
 * status, while the returned pointer or bool tells whether there is a result.
 */
#include "reports/data/MdlQuxorOrtakRapor_Tablo.h"

#include "common/data/SqlDialect.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlTracing.h"

namespace MdlQuxorOrtakRapor {

namespace {

const QString kDonemler = QStringLiteral("[Dönem 1], [Dönem 2], [Dönem 3], [Dönem 4]");

void fail(qx::DbStatus *status, const qx::DbStatus &st)
{
    if (status)
        *status = st;
}

qx::DbConnectionPtr statements(const qx::DbConnectionPtr &cn, qx::DbStatus *status)
{
    qx::DbConnectionPtr c = cn ? cn : mdlQuxorDB::puCn_ado(6);
    if (!c || !c->isOpen())
        fail(status, qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Mali tablolar veritabanı açılamadı.")));
    return c;
}

// The statements repair makes the tables of the working year and the one
// before; another year may simply not be there.
bool tableThere(const qx::DbConnectionPtr &cn, const QString &table, int yil, const QString &what,
                qx::DbStatus *status)
{
    if (cn->tableExists(table))
        return true;
    // The first arg fills %1 with the year, then the pair fills %2 and %3, so a missing 2023
    // balance sheet names "2023_Bilanco" in the message.
    fail(status, qx::DbStatus::error(qx::DbNotFound,
                                     QStringLiteral("%1 yılına ait %2 değerleri bulunamadı (%3 tablosu yok).")
                                         .arg(yil)
                                         .arg(what, table)));
    return false;
}

// The result starts with its own space because it is appended straight after the join condition;
// an empty condition adds nothing, so every joined row is read.
QString where(const QString &kosul) { return kosul.isEmpty() ? QString() : QStringLiteral(" WHERE ( %1 )").arg(kosul); }

qx::RecordSetPtr openJoined(const qx::DbConnectionPtr &cn, const QString &sql, const QString &alias,
                            const QString &table, qx::DbStatus *status)
{
    // The error is caught locally, so the caller may pass no status, and a successful open leaves
    // the caller's status as it was.
    qx::DbStatus st;
    qx::RecordSetPtr rs = qx::RecordSet::open(cn, sql, qx::RecordSet::Mode::Updatable,
                                              {qx::UpdateTarget{alias, table, {QStringLiteral("XMLKod")}}}, &st);
    if (!rs)
        fail(status, st);
    return rs;
}

QString balanceSql(const QString &table, const QString &alias, const QString &filter)
{
    QString cols;
    for (int d = 1; d <= 4; ++d)
        cols += QStringLiteral("%1.[Dönem %2], ").arg(alias).arg(d);
    // The multi-argument arg replaces all markers in one pass, so a "%1" inside the filter stays
    // as it is; chained calls would substitute into it. `cols` already ends with a comma and a
    // space.
    return QStringLiteral("SELECT %1%2.fld_00_enflasyonæ, %2.XMLKod, BLS.MUHKod, BLS.[Açıklama], BLS.[Formül], "
                          "BLS.[İşlem], BLS.RowStyle, BLS.AfterColUpdate_Tutar, BLS.AP FROM %3 AS %2 INNER JOIN %4.%5 "
                          "AS BLS ON %2.XMLKod = BLS.XMLKod%6 ORDER BY BLS.MUHKod")
        .arg(cols, alias, qx::SqlDialect::quoteName(table), mdlQuxorDB::puDbnameOrtakROinQuery_str(),
             QStringLiteral("MUH_Bilanco_Sablon"), filter);
}

}  // namespace

// The name starts with a digit, so SQL text needs it through quoteName, while tableExists and the
// update target get it plain.
QString gelirTablosuAdi(int yil) { return QString::number(yil) + QStringLiteral("_GelirTablosu"); }
QString bilancoAdi(int yil) { return QString::number(yil) + QStringLiteral("_Bilanco"); }

qx::RecordSetPtr MUH_Tablo_GelirRS(int yil, const QString &kosul, qx::DbStatus *status, const qx::DbConnectionPtr &cn)
{
    QX_TRACE_ARGS("MdlQuxorOrtakRapor", "MUH_Tablo_GelirRS", gf_str_traceParam("yil", yil),
                  gf_str_traceParam("kosul", kosul));
    const qx::DbConnectionPtr c = statements(cn, status);
    if (!c)
        return nullptr;
    const QString table = gelirTablosuAdi(yil);
    if (!tableThere(c, table, yil, QStringLiteral("gelir tablosu"), status))
        return nullptr;
    QString cols;
    for (int d = 1; d <= 4; ++d)
        cols += QStringLiteral("GTV.[Dönem %1], ").arg(d);
    // The condition is trimmed first, so one of blanks only counts as empty and gives no WHERE.
    const QString sql = QStringLiteral("SELECT %1GTV.XMLKod, GTS.MUHKod, GTS.[Açıklama], GTS.[Formül], GTS.[İşlem], "
                                       "GTS.RowStyle, GTS.AfterColUpdate_Tutar FROM %2 AS GTV INNER JOIN %3.%4 AS GTS "
                                       "ON GTV.XMLKod = GTS.XMLKod%5 ORDER BY GTS.MUHKod")
                            .arg(cols, qx::SqlDialect::quoteName(table), mdlQuxorDB::puDbnameOrtakROinQuery_str(),
                                 QStringLiteral("MUH_GlrTablo_Sablon"), where(kosul.trimmed()));
    return openJoined(c, sql, QStringLiteral("GTV"), table, status);
}

bool MUH_Tablo_BilancoRS(qx::RecordSetPtr &onceki, qx::RecordSetPtr &cari, int oncekiYil, int yil,
                         const QString &kosul, qx::DbStatus *status, const qx::DbConnectionPtr &cn)
{
    QX_TRACE_ARGS("MdlQuxorOrtakRapor", "MUH_Tablo_BilancoRS", gf_str_traceParam("oncekiYil", oncekiYil),
                  gf_str_traceParam("yil", yil), gf_str_traceParam("kosul", kosul));
    // Cleared before anything can fail, so an early return never leaves the caller with sets from
    // a previous call.
    onceki.reset();
    cari.reset();
    const qx::DbConnectionPtr c = statements(cn, status);
    if (!c)
        return false;
    // With a previous year given, this one condition goes into both queries, so it can name BLS
    // columns but not BLV1 or BLV2, each of which exists in one query only.
    const QString k = kosul.trimmed();
    const bool bos = oncekiYil == 0;
    // For `oncekiYil` 0 and `yil` 2024 this is 2023, and "2024_Bilanco" stands in below if
    // "2023_Bilanco" does not exist.
    const int py = bos ? yil - 1 : oncekiYil;
    QString prevTable = bilancoAdi(py);
    const QString table = bilancoAdi(yil);
    // Checked before the previous year, because the fallback below relies on this table being
    // there.
    if (!tableThere(c, table, yil, QStringLiteral("bilanço"), status))
        return false;
    // Without a previous year only the columns matter: the year's own table
    // gives them when the year before was never made.
    if (bos && !c->tableExists(prevTable))
        prevTable = table;
    else if (!tableThere(c, prevTable, py, QStringLiteral("bilanço"), status))
        return false;
    qx::RecordSetPtr p = openJoined(
        c, balanceSql(prevTable, QStringLiteral("BLV1"), bos ? QStringLiteral(" WHERE ( 1 = 0 )") : where(k)),
        QStringLiteral("BLV1"), prevTable, status);
    if (!p)
        return false;
    qx::RecordSetPtr y = openJoined(c, balanceSql(table, QStringLiteral("BLV2"), where(k)), QStringLiteral("BLV2"),
                                    table, status);
    if (!y)
        return false;
    // Assigned only once both queries have opened, so a failure of the second does not hand out
    // the first alone.
    onceki = p;
    cari = y;
    return true;
}

}  // namespace MdlQuxorOrtakRapor
