/*
 * Reads the database engine choice and its options from the machine-wide registry settings and
 * hands them to the connection layer. Options are set before the engine is chosen, and incomplete
 * PostgreSQL settings leave the current engine in place.
 */
#include "common/data/broker/ServerSettings.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/helpers/MdlReg.h"

namespace ServerSettings {
namespace {

QString ssValue(const char *key, const QString &def = QString())
{
    const QVariant v = MdlReg::RegValue(MdlReg::RegRead, QString(), QLatin1String(key), def, MdlReg::HKEY_LOCAL_MACHINE);
    const QString s = v.toString().trimmed();
    // The reader reports a missing value with a marker text, which is turned into the default here
    // so that it never reaches a caller as a setting.
    return s == MdlReg::kRegNotFound ? def : s;
}

}  // namespace

int engineKind()
{
    // Anything other than "1", including a missing value, means the file engine.
    return ssValue("DBTur", QStringLiteral("0")) == QLatin1String("1") ? 1 : 0;
}

bool apply(int kind, QString *error)
{
    if (kind != 1) {
        // Page cache and memory map of the files, in megabytes; the layer's
        // defaults hold where they are not set or not numbers.
        bool ok = false;
        // A missing setting comes back empty and fails the conversion, so the setter is not
        // called. 64 megabytes are passed on as 65536 kilobytes.
        const int cacheMb = ssValue("SqliteCacheMB").toInt(&ok);
        if (ok && cacheMb >= 0)
            qx::DbConnection::setSqliteCacheKb(cacheMb * 1024);
        const qint64 mmapMb = ssValue("SqliteMmapMB").toLongLong(&ok);
        if (ok && mmapMb >= 0)
            qx::DbConnection::setSqliteMmapBytes(mmapMb << 20);
        // Shifting by 20 bits turned megabytes into bytes above: 256 became 268435456.
        mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
        return true;
    }
    qx::PgServerInfo info;
    info.host = ssValue("PgHost", info.host);
    bool ok = false;
    const int port = ssValue("PgPort").toInt(&ok);
    // A port outside 1 to 65535, or one that is no number, leaves the port info started with.
    if (ok && port > 0 && port < 65536)
        info.port = port;
    info.user = ssValue("PgUser");
    info.database = ssValue("PgDatabase");
    if (!info.valid()) {
        if (error)
            *error = QStringLiteral("PostgreSQL sunucusunun veritabanı adı ayarlanmamış!");
        return false;
    }
    qx::DbConnection::setPgServer(info);
    mdlDBVersion::setEngine(qx::DbEngine::Postgres);
    return true;
}

}  // namespace ServerSettings
