#pragma once
// The workstation link's proof of both ends: the office secret, set on the
// main machine and copied once to each workstation's owner-only keys folder
// ("OfficeSecret.key"), is never sent. On connecting, each end proves that it
// holds it by an HMAC over both ends' fresh challenges, so a peer without the
// secret is refused before any user field travels; the same challenges give
// the key under which a password change travels (AES-256-GCM, bound to its
// sender and command).
//
// The exchange, in records of the link:
//   main machine  ILK_BAGLANTI  info: its challenge
//   workstation   DOGRULAMA     info: its challenge ":" its proof (no user field)
//   main machine  DOGRULAMA     info: its proof, or RED
//   workstation   CALISMA_ISTEMI … as before.
//
// From the proof on, every record in either direction carries in its Modul3
// field "<n>:<mac>": its number, from 0 in each direction, and an HMAC under
// the session key over the sender, the number and the record's other fields.
// A record without the next number and a matching mac is dropped, so a relay
// that passed the handshake can neither inject, replay nor reorder records.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace LinkAuth {

inline constexpr QChar kMainMachine = u'A';
inline constexpr QChar kWorkstation = u'W';
inline const QString kCommand = QStringLiteral("DOGRULAMA");

// This installation's office secret; empty when none is set, with the
// reason (missing file, rights open to others) in *error.
QByteArray officeSecret(QString *error = nullptr);

// A fresh challenge: 32 upper-case hex digits.
QString newChallenge();
bool isChallenge(const QString &text);

// The proof of one end (role kMainMachine or kWorkstation) over both challenges.
QString proof(const QByteArray &secret, QChar role, const QString &mainChallenge, const QString &workstationChallenge);
// Compares in constant time.
[[nodiscard]] bool proofMatches(const QString &expected, const QString &given);

// The workstation's DOGRULAMA info, and its parts.
QString workstationInfo(const QString &challenge, const QString &proof);
[[nodiscard]] bool splitWorkstationInfo(const QString &info, QString *challenge, QString *proof);

// The tag of the record `seq` of `sender` (the record's fixed text with an
// empty Modul3), and its check in constant time.
QString recordTag(const QByteArray &key, QChar sender, quint32 seq, const QString &recordText);
bool recordTagMatches(const QByteArray &key, QChar sender, quint32 seq, const QString &recordText, const QString &tag);

// The key of one connection's sealed values.
QByteArray sessionKey(const QByteArray &secret, const QString &mainChallenge, const QString &workstationChallenge);
// A value sealed for the record's info field (base64); "" when the value is too
// long for the field. `label` names the sender and the command ("W:SIFRE_DEGIS").
inline constexpr int kMaxSealedBytes = 160;
QString seal(const QByteArray &key, const QString &label, const QString &plain);
// False for a wrong key or label, a changed or cut text.
[[nodiscard]] bool open(const QByteArray &key, const QString &label, const QString &sealed, QString *plain);

}  // namespace LinkAuth
