#pragma once
// Record locks of journal vouchers in the shared lock database (PRM_Lock),
// so that a voucher one workstation has open is not changed by another.
// Locks apply only in workstation usage mode.

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlQuxorGenel {

// The display name of the user holding a lock on the voucher of the current
// taxpayer and year, "" when free (always "" in single-user mode). `ok` is
// false when the lock database could not be read.
QString LockCheck(qint32 ref, bool *ok = nullptr);
// Takes the lock for the current user in one step: "" when taken (or nothing
// to take: identifier 0, single-user mode), otherwise the holder's name. The
// lock row is unique, so two users can never both hold the voucher.
QString LockSave(qint32 ref, bool *ok = nullptr);
// Releases locks by the kind of the value: Empty every lock; a 16/32-bit
// integer the current user's lock on that voucher (0 none); a text every lock
// of that user; anything else none. Errors are swallowed.
void LockDelete(const QVariant &value = QVariant());

}  // namespace MdlQuxorGenel
