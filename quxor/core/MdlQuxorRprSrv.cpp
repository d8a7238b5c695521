#include "quxor/core/MdlQuxorRprSrv.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlTracing.h"
#include "reports/data/MdlQuxorOrtakRapor_Mizan.h"
#include "common/data/DbStatements.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

namespace MdlQuxorRprSrv {

namespace {

const QString kField = QStringLiteral("©");
const QString kRow = QStringLiteral("®");
const QString kTitleEnd = QStringLiteral("ø");
const QString kNoClient = QStringLiteral("Muhasebeciniz ile irtibata geçip ayarlarınızı kontrol ediniz.");

struct ModuleInfo {
    int kind;
    const char *firmTable;
};

bool moduleInfo(int module, ModuleInfo *out)
{
    switch (module) {
    case RprIsletme: *out = {2, "ISL_Firma"}; return true;
    case RprMuhasebe: *out = {3, "MUH_Firma"}; return true;
    case RprPersonel: *out = {4, "PRS_Firma"}; return true;
    default: return false;
    }
}

// Title, column record and rows joined; the last "®" dropped.
QString packTable(const QString &kind, const QString &title, const QString &width, const QStringList &columns,
                  const QList<QStringList> &rows)
{
    QString out = kind + kField + title + kField + width + kTitleEnd;
    QStringList cols{QStringLiteral("L, 00, ")};
    cols += columns;
    out += cols.join(kField) + kRow;
    for (const QStringList &r : rows)
        out += r.join(kField) + kRow;
    if (out.endsWith(kRow))
        out.chop(kRow.size());
    return out;
}

}  // namespace

QString Html_Space(int count)
{
    return count > 0 ? QStringLiteral("&nbsp;").repeated(count) : QString();
}

QString standardNumber(double value)
{
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    QString s = tr.toString(value, 'f', 2);
    if (s == QStringLiteral("-0,00"))
        s = QStringLiteral("0,00");
    return s;
}

bool gsQuxSeriNo_To_QuxorPath(const QString &clientId, int year, int module, QString &out)
{
    QX_TRACE("MdlQuxorRprSrv", "gsQuxSeriNo_To_QuxorPath");
    out = kNoClient;
    ModuleInfo mi{};
    if (!moduleInfo(module, &mi) || year <= 0)
        return false;
    const QString moduleDir = mdlQuxorDB::puModulDir_str(mi.kind);
    const QString ext = mdlQuxorDB::puModulExt_str(mi.kind);
    const QString dbName = QString::number(year) + mdlQuxorDB::puModulDbFile_str(mi.kind);
    const QStringList folders = DbFiles::folders(moduleDir);
    for (const QString &folder : folders) {
        if (!folder.endsWith(ext, Qt::CaseInsensitive))
            continue;
        const QString path = moduleDir + folder + QLatin1Char('/') + dbName;
        if (!DbFiles::exists(path)) {
            out = kNoClient;
            continue;
        }
        qx::DbStatus st;
        qx::DbConnectionPtr cn = qx::DbConnection::open(path, mdlDBVersion::engine(), &st);
        if (!cn || !cn->tableExists(QStringLiteral("Qux_Seri_No")))
            continue;
        qx::DbRows hit;
        // The id is bound, never spliced into the statement.
        if (!DbStatements::rows(cn, QStringLiteral("SELECT [RowId] FROM [Qux_Seri_No] WHERE [RowId] = ?"), {clientId}, &hit, &st)
            || hit.rows.empty())
            continue;
        qx::DbRows firm;
        if (!DbStatements::rows(cn,
                         QStringLiteral("SELECT [Qux Rapor Gönder], [Qux Rapor Mesaj] FROM [%1]")
                             .arg(QString::fromLatin1(mi.firmTable)),
                         {}, &firm, &st)
            || firm.rows.empty()) {
            out = kNoClient;
            return false;
        }
        const QVariant send = firm.rows.front().at(0);
        if (!send.isNull() && send.toInt() != 0) {
            out = path;
            return true;
        }
        out = firm.rows.front().at(1).toString();
        return false;
    }
    return false;
}

QString gsMUH_MizanHallet(const QString &yearDb, int year, const QString &fromDate, const QString &toDate)
{
    QX_TRACE("MdlQuxorRprSrv", "gsMUH_MizanHallet");
    if (yearDb.trimmed().isEmpty())
        return QString();
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(yearDb, mdlDBVersion::engine(), &st);
    if (!cn)
        return QString();
    const QString work = MdlQuxorOrtakRapor::MUHMizanHazirla(fromDate, toDate, year, cn, 7, false, true, false,
                                                             QStringLiteral("0"), QStringLiteral("9999999999"), {}, &st);
    cn.reset();
    if (work.isEmpty())
        return QString();
    QList<QStringList> rows;
    bool ok = false;
    {
        qx::DbConnectionPtr w = qx::DbConnection::open(work, mdlDBVersion::engine(), &st);
        qx::DbRows r;
        ok = w && DbStatements::rows(w,
                              QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı], [Borç], [Alacak], [Bakiye], [Muavin] "
                                             "FROM [RPR_Mizan] ORDER BY [Hesap Kodu]"),
                              {}, &r, &st);
        if (ok) {
            for (const auto &v : r.rows) {
                const double borc = v.at(2).toDouble(), alacak = v.at(3).toDouble();
                const bool muavin = !v.at(5).isNull() && v.at(5).toInt() != 0;
                if (!muavin && borc <= 0 && alacak <= 0)
                    continue;
                const QString code = v.at(0).toString();
                rows.append({code.size() == 3 ? QStringLiteral("B") : QStringLiteral("N"), code, v.at(1).toString(),
                             standardNumber(borc), standardNumber(alacak), standardNumber(v.at(4).toDouble())});
            }
        }
        if (w)
            w->close();
    }
    (void)DbFiles::remove(work);
    if (!ok)
        return QString();
    return packTable(QStringLiteral("T"),
                     QLatin1Char('\'') + fromDate + QLatin1Char(' ') + toDate + QStringLiteral("' TARİHLERİ ARASI MİZAN"),
                     QStringLiteral("90"),
                     {QStringLiteral("L, 20, Hesap Kodu"), QStringLiteral("L, 00, Hesap Adı"), QStringLiteral("R, 15, Borç"),
                      QStringLiteral("R, 15, Alacak"), QStringLiteral("R, 15, Bakiye")},
                     rows);
}

}  // namespace MdlQuxorRprSrv
