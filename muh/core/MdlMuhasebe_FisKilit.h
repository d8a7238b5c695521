#pragma once
// The record locks the voucher windows of this module take. Taking is one
// insert-or-fail step of the lock service; every lock taken is remembered,
// so that the module's end removes what it still holds. A marker file per
// process (under the voucher work folder) lists the held locks: a module
// that died leaves its marker behind, and the next start on this computer
// removes the locks of every marker whose process is gone.

#include "common/services/MdlQuxorGenel_Locks.h"

#include <QtCore/QString>

namespace MuhFisKilit {

// Takes the lock on a voucher of the current taxpayer and year for the
// current user (Taken also in single-user mode and for identifier 0).
MdlQuxorGenel::LockAnswer take(qint32 ref);
// Releases one take of a voucher's lock; the lock row goes with the last
// take of that voucher (the same voucher may be open in two windows).
void release(qint32 ref);
// Releases every lock this module still holds (module end).
void releaseAll();
// The locks this process holds now; with a voucher, its takes.
int heldCount();
int heldCount(qint32 ref);
// Removes the locks of processes that died while holding them (module start);
// the number of locks removed.
int recoverDead();
// The folder of the marker files.
QString markerFolder();

}  // namespace MuhFisKilit
