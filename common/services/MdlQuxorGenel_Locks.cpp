#include "common/services/MdlQuxorGenel_Locks.h"

#include "common/helpers/mdlTracing.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/ServiceDb.h"

#include <limits>

namespace MdlQuxorGenel {

namespace {

const QString &lckTable()
{
    static const QString t = QStringLiteral("MUH_YevmiyeAna");
    return t;
}

// The lock database; the broker makes it ready (table, unique key on the
// lock identity) once per run.
ServiceDb::Connection lckOpen(QString *error)
{
    return ServiceDb::resolve(ServiceDb::DbRef::broker(5), nullptr, error);
}

LockAnswer lckFailed(const QString &why)
{
    LockAnswer a;
    a.state = LockAnswer::Failed;
    a.error = why.isEmpty() ? lockFailureText() : why;
    return a;
}

// Held or Free by the row of the lock identity; Failed when it cannot be read.
LockAnswer lckLookup(const ServiceDb::Connection &cn, qint32 ref)
{
    const ServiceDb::Rows rs = ServiceDb::query(
        cn,
        QStringLiteral("SELECT [User] FROM PRM_Lock WHERE ( [MukDir] = ? ) AND ( [MukDos] = ? ) AND ( [Table] = ? ) "
                       "AND ( [Ref] = ? )"),
        {mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str(), lckTable(), ref});
    if (!rs.ok)
        return lckFailed(rs.error);
    LockAnswer a;
    if (rs.rows.isEmpty()) {
        a.state = LockAnswer::Free;
        return a;
    }
    a.state = LockAnswer::Held;
    a.holder = rs.rows.first().value(0).toString();
    return a;
}

// A held lock always names someone, even a row written without a user name.
QString lckHolderText(const LockAnswer &a)
{
    return a.holder.isEmpty() ? QStringLiteral("?") : a.holder;
}

}  // namespace

QString lockFailureText() { return QStringLiteral("kilit veritabanı okunamadı"); }

LockAnswer LockLookup(qint32 ref)
{
    QX_TRACE("MdlQuxorGenel", "LockLookup");
    if (puCalismaModu_lng() != 0) {
        LockAnswer a;
        a.state = LockAnswer::Free;
        return a;
    }
    QString error;
    const ServiceDb::Connection cn = lckOpen(&error);
    if (!cn)
        return lckFailed(error);
    return lckLookup(cn, ref);
}

LockAnswer LockTake(qint32 ref)
{
    QX_TRACE("MdlQuxorGenel", "LockTake");
    if (ref == 0 || puCalismaModu_lng() != 0) {
        LockAnswer a;
        a.state = LockAnswer::Taken;
        return a;
    }
    QString error;
    const ServiceDb::Connection cn = lckOpen(&error);
    if (!cn)
        return lckFailed(error);
    // The insert and the holder lookup are two statements: a holder that
    // lets go between them leaves the voucher free, so the insert is tried
    // again rather than the answer guessed.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int affected = 0;
        error.clear();
        const bool inserted = ServiceDb::exec(
            cn,
            QStringLiteral("INSERT INTO PRM_Lock ( [MukDir], [MukDos], [Table], [User], [Ref] ) SELECT ?, ?, ?, ?, ? "
                           "WHERE NOT EXISTS ( SELECT 1 FROM PRM_Lock WHERE ( [MukDir] = ? ) AND ( [MukDos] = ? ) AND "
                           "( [Table] = ? ) AND ( [Ref] = ? ) )"),
            {mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str(), lckTable(), APP_UserName(), ref,
             mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str(), lckTable(), ref},
            &error, &affected);
        if (inserted && affected > 0) {
            LockAnswer a;
            a.state = LockAnswer::Taken;
            return a;
        }
        // Someone was first (or the unique key refused the row). A lock the
        // asking user holds already is hers to use: the same voucher in a
        // second window, or one left by her own program that ended.
        LockAnswer seen = lckLookup(cn, ref);
        if (seen.state == LockAnswer::Held && seen.holder == APP_UserName()) {
            seen.state = LockAnswer::Taken;
            seen.holder.clear();
        }
        if (seen.state != LockAnswer::Free)
            return seen;
    }
    return lckFailed(error);
}

QString LockCheck(qint32 ref)
{
    QX_TRACE("MdlQuxorGenel", "LockCheck");
    const LockAnswer a = LockLookup(ref);
    switch (a.state) {
    case LockAnswer::Free:
    case LockAnswer::Taken:
        return QString();
    case LockAnswer::Held:
        return lckHolderText(a);
    case LockAnswer::Failed:
        break;
    }
    return lockFailureText();
}

QString LockSave(qint32 ref)
{
    QX_TRACE("MdlQuxorGenel", "LockSave");
    const LockAnswer a = LockTake(ref);
    switch (a.state) {
    case LockAnswer::Taken:
        return QString();
    case LockAnswer::Held:
        return lckHolderText(a);
    case LockAnswer::Free:
    case LockAnswer::Failed:
        break;
    }
    return lockFailureText();
}

void LockDelete(const QVariant &value)
{
    QX_TRACE("MdlQuxorGenel", "LockDelete");
    // Single-user mode takes no locks, so it releases none either: the rows
    // belong to the workstations of the network.
    if (puCalismaModu_lng() != 0)
        return;
    const ServiceDb::Connection cn = lckOpen(nullptr);
    if (!cn)
        return;
    if (!value.isValid()) {
        ServiceDb::exec(cn, QStringLiteral("DELETE FROM PRM_Lock"));
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        // Identifiers read back from the lock table come as 64-bit integers.
        bool fits = false;
        const qlonglong ref = value.toLongLong(&fits);
        if (!fits || ref == 0 || ref < std::numeric_limits<qint32>::min() || ref > std::numeric_limits<qint32>::max())
            return;
        ServiceDb::exec(cn,
                        QStringLiteral("DELETE FROM PRM_Lock WHERE ( [MukDir] = ? ) AND ( [MukDos] = ? ) AND "
                                       "( [Table] = ? ) AND ( [User] = ? ) AND ( [Ref] = ? )"),
                        {mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str(), lckTable(), APP_UserName(),
                         qint32(ref)});
        return;
    }
    case QMetaType::QString:
        ServiceDb::exec(cn, QStringLiteral("DELETE FROM PRM_Lock WHERE ( [User] = ? )"), {value.toString()});
        return;
    default:
        return;
    }
}

}  // namespace MdlQuxorGenel
