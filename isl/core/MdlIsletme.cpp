#include "isl/core/MdlIsletme.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"
#include "isl/ortak/core/DftrBynDefter.h"

#include <algorithm>

#include <limits>

namespace MdlIsletme {

QString reservationTable(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("(R)ISL_Gelir");
    case 1: return QStringLiteral("(R)ISL_Gider");
    case 2: return QStringLiteral("(R)LOG_GELIR");
    case 3: return QStringLiteral("(R)LOG_GIDER");
    case 4: return QStringLiteral("(R)STK_Hareket");
    case 5: return QStringLiteral("(R)STK_SairHareket_Ana");
    case 6: return QStringLiteral("(R)STK_SairHareket_Detay");
    default: return QString();
    }
}

qint32 puYeniRowId_lng(int kind, const ServiceDb::DbRef &ref, qx::DbStatus *status)
{
    QX_TRACE("MdlIsletme", "puYeniRowId_lng");
    qx::DbStatus local;
    qx::DbStatus &st = status ? *status : local;
    st = qx::DbStatus();
    const QString table = reservationTable(kind);
    if (table.isEmpty()) {
        st = qx::DbStatus::error(qx::DbFailed, QStringLiteral("Bilinmeyen kayıt numarası türü: %1").arg(kind));
        return 0;
    }
    QString error;
    const ServiceDb::Connection cn = ServiceDb::resolve(ref, nullptr, &error);
    if (!cn || !cn->isOpen()) {
        st = qx::DbStatus::error(qx::DbNotOpen, error.isEmpty() ? QStringLiteral("Veritabanı bağlantısı açılamadı") : error);
        return 0;
    }
    if (!cn->tableExists(table)) {
        st = qx::DbStatus::error(qx::DbFailed, QStringLiteral("'%1' tablosu bulunamadı").arg(table));
        return 0;
    }
    const qint64 id = cn->reserveId(table, &st);
    if (id <= 0 || id > std::numeric_limits<qint32>::max()) {
        if (st.ok())
            st = qx::DbStatus::error(qx::DbFailed, QStringLiteral("'%1' için kayıt numarası alınamadı").arg(table));
        return 0;
    }
    return qint32(id);
}

bool puYeniRowIds(int kind, const qx::DbConnectionPtr &cn, int count, QList<qint32> *ids, qx::DbStatus *status)
{
    qx::DbStatus local;
    qx::DbStatus &st = status ? *status : local;
    st = qx::DbStatus();
    ids->clear();
    const QString table = reservationTable(kind);
    if (table.isEmpty()) {
        st = qx::DbStatus::error(qx::DbFailed, QStringLiteral("Bilinmeyen kayıt numarası türü: %1").arg(kind));
        return false;
    }
    if (!cn || !cn->isOpen()) {
        st = qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı açılamadı"));
        return false;
    }
    if (!cn->tableExists(table)) {
        st = qx::DbStatus::error(qx::DbFailed, QStringLiteral("'%1' tablosu bulunamadı").arg(table));
        return false;
    }
    QList<qint64> got;
    if (!cn->reserveIds(table, count, &got, &st))
        return false;
    for (const qint64 id : std::as_const(got)) {
        if (id <= 0 || id > std::numeric_limits<qint32>::max()) {
            ids->clear();
            st = qx::DbStatus::error(qx::DbFailed, QStringLiteral("'%1' için kayıt numarası alınamadı").arg(table));
            return false;
        }
        ids->append(qint32(id));
    }
    return true;
}

bool lastWriteAndCommit(qx::DbUnitOfWork &unit, const QString &layerSql, const QVariantList &params, qx::DbStatus *status)
{
    const qx::DbConnectionPtr cn = unit.connection();
    if (cn && cn->engine() == qx::DbEngine::Postgres && !unit.nested())
        return unit.commitWith(layerSql, params, status);
    // SQLite and a level inside a caller's unit: the statement cache's own
    // path is the fast one there.
    if (DbStatements::exec(cn, layerSql, params, status) && unit.commit(status))
        return true;
    (void)unit.rollback();  // the failure reported is the statement's or the commit's
    return false;
}

bool ISL_KayitSil(const QString &tableIn, qint32 rowId, const ServiceDb::DbRef &ref, QString *error)
{
    QX_TRACE("MdlIsletme", "ISL_KayitSil");
    QString table = tableIn.trimmed();
    if (table.startsWith(QLatin1Char('[')) && table.endsWith(QLatin1Char(']')))
        table = table.mid(1, table.size() - 2);
    if (table.isEmpty() || table.contains(QLatin1Char('[')) || table.contains(QLatin1Char(']'))) {
        if (error)
            *error = QStringLiteral("Geçersiz tablo adı: ") + tableIn;
        return false;
    }
    QString why;
    const ServiceDb::Connection cn = ServiceDb::resolve(ref, nullptr, &why);
    if (!cn || !cn->isOpen()) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("Veritabanı bağlantısı açılamadı") : why;
        return false;
    }
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive()) {
        if (error)
            *error = tx.error();
        return false;
    }
    if (!ServiceDb::exec(cn, QStringLiteral("DELETE FROM [%1] WHERE ( [RowID] = ? )").arg(table), {rowId}, error))
        return false;
    if (!tx.commit()) {
        if (error)
            *error = tx.error();
        return false;
    }
    return true;
}

QString VListSql_Grp(int kind)
{
    QString sql = QStringLiteral("SELECT RowId, [Grup Adı], 0 FROM ISL_Grup ");
    if (kind == 0)
        sql += QStringLiteral("WHERE ( Gider = True ) ");
    else if (kind == 1)
        sql += QStringLiteral("WHERE ( Gelir = True ) ");
    return sql;
}

QString VListSql_ETip(int side)
{
    return QStringLiteral("SELECT RowId, [Adı], 0 FROM ISL_XX_EvrakTip WHERE ( Gider_Gelir = %1 ) ORDER BY RowId ")
        .arg(side == 1 ? 1 : 0);
}

QString VListSql_Istsn() { return QStringLiteral("SELECT RowId, [Adı], [Madde No] FROM ISL_XX_Istisna ORDER BY RowId"); }

void VListRead_Grp(QObject *grid, int kind, const QString &columnKey, const ServiceDb::DbRef &cn)
{
    QX_TRACE("MdlIsletme", "VListRead_Grp");
    mdlQuxorDB::VListRead(grid, columnKey, VListSql_Grp(kind), ServiceDb::resolve(cn));
}

void VListRead_ETip(QObject *grid, int side, const QString &columnKey)
{
    QX_TRACE("MdlIsletme", "VListRead_ETip");
    mdlQuxorDB::VListRead(grid, columnKey, VListSql_ETip(side), mdlQuxorDB::puCn_ado(2));
}

void VListRead_Istsn(QObject *grid, const QString &columnKey)
{
    QX_TRACE("MdlIsletme", "VListRead_Istsn");
    const ServiceDb::Rows rows = ServiceDb::query(mdlQuxorDB::puCn_ado(2), VListSql_Istsn());
    QList<mdlQuxorDB::ValueListItem> items;
    for (const QVariantList &r : rows.rows) {
        mdlQuxorDB::ValueListItem it;
        it.value = r.value(0);
        it.text = istisnaText(r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString());
        items << it;
    }
    mdlQuxorDB::VListSet(grid, columnKey, items);
}

void VListRead_Stopaj(QObject *grid, const QString &columnKey)
{
    QX_TRACE("MdlIsletme", "VListRead_Stopaj");
    const ServiceDb::Rows rows =
        ServiceDb::query(mdlQuxorDB::puCn_ado(2), QString::fromUtf8("SELECT fld_02_kodæ, fld_02_aciklamaæ FROM tbl_muhtasaræ"));
    QList<std::pair<int, QString>> codes;
    for (const QVariantList &r : rows.rows)
        if (const int code = r.value(0).toString().trimmed().toInt(); code > 0)
            codes.append({code, r.value(1).toString()});
    std::sort(codes.begin(), codes.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<mdlQuxorDB::ValueListItem> items;
    items.append({0, QStringLiteral("Yok")});
    for (const auto &[code, text] : codes)
        items.append({code, DftrBynDefter::stopajMetni(code, text)});
    mdlQuxorDB::VListSet(grid, columnKey, items);
}

void VListRead_Tevkifat(QObject *grid, const QString &columnKey, bool all)
{
    QX_TRACE("MdlIsletme", "VListRead_Tevkifat");
    const ServiceDb::Rows rows =
        ServiceDb::query(mdlQuxorDB::puCn_ado(2), all ? DftrBynDefter::kdv2ListeSql() : DftrBynDefter::tevkifatListeSql());
    QList<mdlQuxorDB::ValueListItem> items;
    for (const QVariantList &r : rows.rows)
        items.append({r.value(0).toInt(), DftrBynDefter::tevkifatMetni(r.value(0).toInt(), r.value(1).toString(),
                                                                      r.value(2).toString(),
                                                                      all ? r.value(3).toString() : QString())});
    mdlQuxorDB::VListSet(grid, columnKey, items);
}

QString istisnaText(qint64 rowId, const QString &name, const QString &article)
{
    if (article.trimmed().isEmpty())
        return QString::number(rowId) + QStringLiteral(" - ") + name;
    return QString::number(rowId) + QStringLiteral(" (") + article + QStringLiteral(") - ") + name;
}

}  // namespace MdlIsletme
