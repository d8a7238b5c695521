#include "common/services/MdlQuxorGenel_Locks.h"

#include "common/helpers/mdlTracing.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/ServiceDb.h"

namespace MdlQuxorGenel {

namespace {

const QString &lckTable()
{
    static const QString t = QStringLiteral("MUH_YevmiyeAna");
    return t;
}

// The lock database, with the unique key on the lock identity (made once per
// connection; a table without it would let two users take one voucher).
ServiceDb::Connection lckOpen(QString *error)
{
    ServiceDb::Connection cn = ServiceDb::resolve(ServiceDb::DbRef::broker(5), nullptr, error);
    if (!cn)
        return cn;
    static const QString index = QStringLiteral(
        "CREATE UNIQUE INDEX IF NOT EXISTS \"PRM_Lock_Identity\" ON \"PRM_Lock\" "
        "( \"MukDir\", \"MukDos\", \"Table\", \"Ref\" )");
    if (!ServiceDb::execEngine(cn, index)) {
        // Rows doubled by older versions block the key: drop them, no
        // session can tell any more which of them is its own.
        ServiceDb::exec(cn, QStringLiteral("DELETE FROM PRM_Lock WHERE [Ref] IN ( SELECT [Ref] FROM PRM_Lock GROUP "
                                           "BY [MukDir], [MukDos], [Table], [Ref] HAVING COUNT(*) > 1 )"));
        if (!ServiceDb::execEngine(cn, index))
            return ServiceDb::Connection();
    }
    return cn;
}

QString lckHolder(const ServiceDb::Connection &cn, qint32 ref, bool *ok)
{
    const ServiceDb::Rows rs = ServiceDb::query(
        cn,
        QStringLiteral("SELECT [User] FROM PRM_Lock WHERE ( [MukDir] = ? ) AND ( [MukDos] = ? ) AND ( [Table] = ? ) "
                       "AND ( [Ref] = ? )"),
        {mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str(), lckTable(), ref});
    if (ok)
        *ok = rs.ok;
    if (!rs.ok || rs.rows.isEmpty())
        return QString();
    return rs.rows.first().value(0).toString();
}

}  // namespace

QString LockCheck(qint32 ref, bool *ok)
{
    QX_TRACE("MdlQuxorGenel", "LockCheck");
    if (ok)
        *ok = true;
    if (puCalismaModu_lng() != 0)
        return QString();
    const ServiceDb::Connection cn = lckOpen(nullptr);
    if (!cn) {
        if (ok)
            *ok = false;
        return QString();
    }
    return lckHolder(cn, ref, ok);
}

QString LockSave(qint32 ref, bool *ok)
{
    QX_TRACE("MdlQuxorGenel", "LockSave");
    if (ok)
        *ok = true;
    if (ref == 0 || puCalismaModu_lng() != 0)
        return QString();
    const ServiceDb::Connection cn = lckOpen(nullptr);
    if (!cn) {
        if (ok)
            *ok = false;
        return QString();
    }
    int affected = 0;
    const bool inserted = ServiceDb::exec(
        cn,
        QStringLiteral("INSERT INTO PRM_Lock ( [MukDir], [MukDos], [Table], [User], [Ref] ) SELECT ?, ?, ?, ?, ? "
                       "WHERE NOT EXISTS ( SELECT 1 FROM PRM_Lock WHERE ( [MukDir] = ? ) AND ( [MukDos] = ? ) AND "
                       "( [Table] = ? ) AND ( [Ref] = ? ) )"),
        {mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str(), lckTable(), APP_UserName(), ref,
         mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str(), lckTable(), ref},
        nullptr, &affected);
    if (inserted && affected > 0)
        return QString();
    // Someone else was first (or the unique key refused the row): name them.
    bool readOk = false;
    const QString holder = lckHolder(cn, ref, &readOk);
    if (ok)
        *ok = readOk && !holder.isEmpty();
    return holder;
}

void LockDelete(const QVariant &value)
{
    QX_TRACE("MdlQuxorGenel", "LockDelete");
    const ServiceDb::Connection cn = lckOpen(nullptr);
    if (!cn)
        return;
    if (!value.isValid()) {
        ServiceDb::exec(cn, QStringLiteral("DELETE FROM PRM_Lock"));
        return;
    }
    const int type = value.typeId();
    if (type == QMetaType::Int || type == QMetaType::Short || type == QMetaType::UShort) {
        const qint32 ref = value.toInt();
        if (ref == 0)
            return;
        ServiceDb::exec(cn,
                        QStringLiteral("DELETE FROM PRM_Lock WHERE ( [MukDir] = ? ) AND ( [MukDos] = ? ) AND "
                                       "( [Table] = ? ) AND ( [User] = ? ) AND ( [Ref] = ? )"),
                        {mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str(), lckTable(), APP_UserName(),
                         ref});
        return;
    }
    if (type == QMetaType::QString) {
        ServiceDb::exec(cn, QStringLiteral("DELETE FROM PRM_Lock WHERE ( [User] = ? )"), {value.toString()});
        return;
    }
}

}  // namespace MdlQuxorGenel
