#pragma once
// Record locks of journal vouchers in the shared lock database (PRM_Lock),
// so that a voucher one workstation has open is not changed by another.
// Locks apply only in workstation usage mode.

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlQuxorGenel {

// What a lock operation found. A failure is its own state, so that no caller
// can take it for a free voucher or for a lock it holds.
struct LockAnswer {
    enum State { Free, Taken, Held, Failed };
    State state = Failed;
    QString holder;       // Held: the display name of the user holding the lock
    QString workstation;  // Held: the holder's workstation ("" for a row of an older version)
    QString error;        // Failed: why
};

// A lock is held by a user on one workstation in one program (process). The
// workstation is the computer's name unless set (tests, several programs
// standing for several computers).
QString lockWorkstation();
void setLockWorkstation(const QString &name);
// This program's mark in the lock row: its process id and start time, so
// that a later process with the same id is not taken for it.
QString lockProgram();
// Whether a program of this workstation, by its mark, still runs.
[[nodiscard]] bool lockProgramAlive(const QString &program);
// The holder as the refusal names it: the user and, when known, the workstation.
QString lockHolderText(const LockAnswer &a);

// Free, Held (by anyone, the asking user too) or Failed; always Free in
// single-user mode.
[[nodiscard]] LockAnswer LockLookup(qint32 ref);
// Taken (also when there is nothing to take: identifier 0, single-user mode,
// or when this program holds the lock already: a second window), Held by
// anyone else (the same user on another workstation or in another running
// program too), or Failed. A lock of a program of this workstation that has
// ended is removed and taken. The lock row is unique, so two holders can
// never both hold the voucher.
[[nodiscard]] LockAnswer LockTake(qint32 ref);

// The text LockCheck and LockSave give when the lock database cannot be read:
// not empty, so a caller that only tests for "" never goes on.
QString lockFailureText();

// The display name of the user holding a lock on the voucher of the current
// taxpayer and year, "" when free (always "" in single-user mode), and
// lockFailureText() when the lock database cannot be read: never "" then.
// LockLookup tells the three apart.
QString LockCheck(qint32 ref);
// Takes the lock for the current user in one step: "" when taken (or nothing
// to take), the holder's name when someone holds it, lockFailureText() when
// it failed. LockTake tells them apart.
QString LockSave(qint32 ref);
// Releases locks by the kind of the value: Empty every lock; an integer the
// current user's lock on that voucher (0 none); a text every lock of that
// user; anything else none. Nothing in single-user mode. Errors are swallowed.
void LockDelete(const QVariant &value = QVariant());

}  // namespace MdlQuxorGenel
