#include "common/services/MdlQuxorGenel_Counters.h"

#include "common/helpers/mdlTracing.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>

namespace MdlQuxorGenel {

namespace {

const char *const cntTables[] = {
    "MUH_KiraAna",       "MUH_KiraDetay",      "MUH_SihirbazAna",    "MUH_SihirbazDetay",
    "Byn_Frm",           "ISL_Grup",           "ISL_KiraAna",        "ISL_KiraDetay",
    "PRS_Personel_Aile", "PRS_Puantaj",        "PRS_ParametreDetay", "PRS_VergiDilimleri",
    "PRS_EkIndOdeme",    "PRS_Departman",      "DBS_Hareketler",     "Cari_Hareket",
    "Kasa_Hareket",      "Musavir_Gelir_Hareket", "Noter_Bilgi",
};

bool cntIsCurrentYearDb(const ServiceDb::Connection &cn)
{
    const QString dir = mdlQuxorDB::puMukDir_str();
    const QString dos = mdlQuxorDB::puMukDos_str();
    if (!cn || dir.isEmpty() || dos.isEmpty())
        return false;
    return QDir::cleanPath(cn->path()).contains(QDir::cleanPath(dir + dos), Qt::CaseInsensitive);
}

qint32 cntMaxPlusOne(const ServiceDb::Connection &cn, const QString &table, bool *ok)
{
    const QVariant v = ServiceDb::value(
        cn, QStringLiteral("SELECT MAX( RowID ) AS MaxId FROM ") + table + QStringLiteral(" WHERE ( RowId > 0 ) "),
        {}, 0, 0, ok);
    return mdlMainLibrary::gf_lng_toLong(v) + 1;
}

// PostgreSQL: one sequence per table of the year schema. Under an advisory
// lock the number is the greater of the sequence's next value and the
// table's maximum + 1 (rows written by older versions or other tools), and
// the sequence is moved up to it.
qint32 cntFromSequence(const QString &table, const ServiceDb::Connection &cn, bool *ok, qint32 count = 1)
{
    auto fail = [&]() {
        if (ok)
            *ok = false;
        return qint32(0);
    };
    const QString seq = QStringLiteral("qx_rowid_") + mdlTool::gsConvert_To_ValidVarName(table).toLower();
    const QString schema = cn->schema();
    const QString qualified = (schema.isEmpty() ? QString() : qx::SqlDialect::quoteName(schema) + QLatin1Char('.')) +
                              qx::SqlDialect::quoteName(seq);
    // The lock comes first: two sessions creating the sequence at once
    // would collide in the catalogue.
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive() ||
        !ServiceDb::execEngine(cn, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {qualified}) ||
        !ServiceDb::execEngine(cn, QStringLiteral("CREATE SEQUENCE IF NOT EXISTS ") + qualified))
        return fail();
    QSqlQuery q(cn->database());
    qx::DbStatus st;
    if (!cn->execEngine(QStringLiteral("SELECT nextval('") + qualified + QStringLiteral("')"), {}, &st,
                        qx::ErrorPolicy::Report, &q) ||
        !q.next())
        return fail();
    qint64 next = q.value(0).toLongLong();
    bool maxOk = true;
    const qint32 fromTable = cntMaxPlusOne(cn, table, &maxOk);
    if (!maxOk)
        return fail();
    if (fromTable > next)
        next = fromTable;
    // The sequence stands on the last number of the run handed out.
    if (next + count - 1 != q.value(0).toLongLong() &&
        !ServiceDb::execEngine(cn, QStringLiteral("SELECT setval('") + qualified + QStringLiteral("', ?, true)"),
                               {next + count - 1}))
        return fail();
    if (!tx.commit())
        return fail();
    return qint32(next);
}

}  // namespace

QString rowIdTableName(qint32 tableNo)
{
    if (tableNo < 0 || tableNo >= qint32(sizeof(cntTables) / sizeof(cntTables[0])))
        return QString();
    return QString::fromLatin1(cntTables[tableNo]);
}

QString counterFilePath(const QString &table)
{
    const QString dir = mdlQuxorDB::puMukDir_str();
    if (dir.isEmpty() || mdlQuxorDB::puMukDos_str().isEmpty())
        return QString();
    return dir + QString::number(mdlQuxorDB::puYil_int()) + mdlTool::gsConvert_To_ValidVarName(table) +
           QStringLiteral(".inc");
}

qint32 FileReadLngNumber(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray b = f.read(4);
    if (b.size() < 4)
        return 0;
    return qFromLittleEndian<qint32>(b.constData());
}

bool FileSaveLngNumber(const QString &path, qint32 value)
{
    if (!QFileInfo(path).absoluteDir().exists())
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    char b[4];
    qToLittleEndian<qint32>(value, b);
    return f.write(b, 4) == 4 && f.commit();
}

namespace {

qint32 cntAutoIncFile(const QString &table, const ServiceDb::Connection &cn, bool *ok, qint32 count = 1)
{
    if (ok)
        *ok = true;
    if (!cn) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (!cntIsCurrentYearDb(cn))
        return cntMaxPlusOne(cn, table, ok);
    if (cn->engine() == qx::DbEngine::Postgres)
        return cntFromSequence(table, cn, ok, count);

    const QString path = counterFilePath(table);
    // One taker at a time, across processes: the read and the rewrite of the
    // counter happen under the lock.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(10000)) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (QFileInfo::exists(path)) {
        const qint32 n = FileReadLngNumber(path);
        if (n > 0 && FileSaveLngNumber(path, n + count))
            return n;
    }
    bool maxOk = true;
    const qint32 result = cntMaxPlusOne(cn, table, &maxOk);
    if (!maxOk) {
        if (ok)
            *ok = false;
        return 0;
    }
    // A counter that cannot be written would hand the same number out again.
    if (!FileSaveLngNumber(path, result + count)) {
        if (ok)
            *ok = false;
        return 0;
    }
    return result;
}

qint32 cntNewRowId(qint32 tableNo, const ServiceDb::DbRef &database, qint32 wizardRow, bool *ok)
{
    bool good = true;
    // A failure is never a plausible id: 0 is handed out to no row.
    auto answer = [&](qint32 id) {
        if (!good || id <= 0) {
            good = false;
            id = 0;
        }
        if (ok)
            *ok = good;
        return id;
    };
    const ServiceDb::Connection cn = ServiceDb::resolve(database);
    if (!cn)
        return answer(0);
    const QString table = rowIdTableName(tableNo);
    if (table.isEmpty())
        return answer(0);
    if (tableNo <= 2) {
        // On the server workstations take numbers at the same time: the
        // number is reserved under an advisory lock (greater of the table's
        // maximum + 1 and the last number handed out), never read twice.
        if (cn->engine() == qx::DbEngine::Postgres)
            return answer(cntFromSequence(table, cn, &good));
        const QVariant v = ServiceDb::value(cn, QStringLiteral("SELECT MAX( [RowID] ) FROM ") + table + QLatin1Char(' '),
                                            {}, 1, 0, &good);
        // At least 1: a year file whose only template is the VAT one (-1).
        return answer(qMax<qint32>(1, mdlMainLibrary::gf_lng_toLong(v) + 1));
    }
    if (tableNo == 3) {
        const QVariant v = ServiceDb::value(cn,
                                            QStringLiteral("SELECT MAX( [RowID] ) AS [MaxRowId] FROM ") + table +
                                                QStringLiteral(" WHERE ( [SihirbazRowID] = ? ) "),
                                            {wizardRow}, 1, 0, &good);
        return answer(mdlMainLibrary::gf_lng_toLong(v) + 1);
    }
    const qint32 id = cntAutoIncFile(table, cn, &good);
    return answer(id);
}

RowId cntResult(qint32 id, bool ok, const QString &table)
{
    RowId r;
    if (ok && id > 0)
        r.id = id;
    else
        r.error = QStringLiteral("'%1' tablosu için satır numarası alınamadı").arg(table);
    return r;
}

}  // namespace

RowId gGetID_From_AutoIncFile(const QString &table, const ServiceDb::Connection &cn)
{
    QX_TRACE("MdlQuxorGenel", "gGetID_From_AutoIncFile");
    bool ok = false;
    const qint32 id = cntAutoIncFile(table, cn, &ok);
    return cntResult(id, ok, table);
}

RowId glYeniRowIDs(qint32 tableNo, qint32 count, const ServiceDb::DbRef &database)
{
    QX_TRACE("MdlQuxorGenel", "glYeniRowIDs");
    const QString table = rowIdTableName(tableNo);
    if (tableNo <= 3 || table.isEmpty() || count < 1)
        return cntResult(0, false, table.isEmpty() ? QString::number(tableNo) : table);
    bool ok = false;
    const qint32 id = cntAutoIncFile(table, ServiceDb::resolve(database), &ok, count);
    return cntResult(id, ok, table);
}

RowId glYeniRowID(qint32 tableNo, const ServiceDb::DbRef &database, qint32 wizardRow)
{
    QX_TRACE("MdlQuxorGenel", "glYeniRowID");
    bool ok = false;
    const qint32 id = cntNewRowId(tableNo, database, wizardRow, &ok);
    const QString table = rowIdTableName(tableNo);
    return cntResult(id, ok, table.isEmpty() ? QString::number(tableNo) : table);
}

}  // namespace MdlQuxorGenel
