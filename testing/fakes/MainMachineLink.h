#pragma once
// The main machine's side of the workstation link, for fakes of the main
// machine: the proof of the office secret in both directions, then the
// handshake that hands out the data root, and the password change. One
// object per workstation connection; the transport is the caller's.

#include "common/formats/NetDataStruct.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

namespace quxor::testing {

// The office secret the tests' offices use: 64 hex digits, as the README's
// command makes one (worked out, so that no binary holds key-like text).
QByteArray testOfficeSecret();

// Sets the office secret of an installation as the README tells an office to:
// the file keys/OfficeSecret.key in its settings folder, readable by its owner only.
bool writeOfficeSecret(const QString &settingsFolder, const QByteArray &secret = testOfficeSecret());

class MainMachineLink
{
public:
    struct Record {
        QString command;
        QString info;
    };

    QByteArray secret = testOfficeSecret(); // what it holds; a wrong or empty one cannot prove itself
    QString dataRoot;                       // the VERI_KAYNAGI info
    QString refuseWith;                     // not null: RED with this info instead of KABUL
    bool finish = true;                     // answer PROG_KULLANICI_ADI
    bool confirmPasswordChange = true;      // answer SIFRE_DEGIS with the new password
    bool impostor = false;                  // pretends to prove itself when it cannot check the workstation

    // The greeting of a new connection, with a fresh challenge.
    Record greeting();
    // The answers to one record of the workstation.
    QList<Record> answer(const NetDataStruct &received);

    bool workstationProven() const { return workstationProven_; }
    bool ready() const { return ready_; }
    // The last password change as it opened ("" when none or it did not open).
    QString passwordChange() const { return passwordChange_; }
    // A value sealed as this end sends it (for tests that forge answers).
    QString sealForWorkstation(const QString &label, const QString &plain) const;

    // The record as the main machine sends it on the wire: after the proof
    // numbered and signed under the session key (LinkAuth::recordTag).
    QByteArray wire(const Record &r);
    // The record as it is, never signed (what a relay without the key sends).
    static QByteArray plainWire(const Record &r);
    // Records of the workstation after the proof whose number or mac was wrong.
    int refusedRecords() const { return refused_; }

private:
    QString challenge_, workstationChallenge_;
    QByteArray sessionKey_;
    bool workstationProven_ = false;
    quint32 sentSeq_ = 0, receivedSeq_ = 0;
    int refused_ = 0;
    bool ready_ = false;
    QString passwordChange_;
};

}  // namespace quxor::testing
