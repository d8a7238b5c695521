#pragma once
// Trust in what the maker's service sends. An update list or upgrade script
// counts only with a valid detached Ed25519 signature made by the key whose
// public half this installation keeps in its own file (UpdatePublicKey.pem
// in the settings folder: PEM, or the 32 raw bytes in base64; only its owner
// may write it or its folder). Without that key no update is done at all:
// nothing of a list, a script or the upgrade folders is run, copied, moved,
// deleted or registered.
//
// A signed text carries a sequence number; the installation keeps the last
// one it took of each kind and refuses an older one, so that a validly
// signed old list cannot put old files back.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace UpdateTrust {

enum class Verdict { Valid, NoKey, BadSignature, BadKey };

// The key file and the configured public key text ("" when none, or when
// the file may be written by others; keyProblem() then says why).
QString keyFile();
QString publicKeyText();
QString keyProblem();
bool hasKey();
// Writes the key file (owner-only); an empty text removes it.
bool setPublicKeyText(const QString &text);

// Checks the signature (base64) over the bytes with the configured key.
Verdict verify(const QByteArray &data, const QString &signatureBase64);
Verdict verifyWith(const QByteArray &data, const QString &signatureBase64, const QString &publicKey);

// The bytes a text is signed as: UTF-8 with LF line ends (the reply's XML
// carries its line ends so).
QByteArray signedBytes(const QString &text);
// The bytes a download list of the web API is signed as: its sequence line,
// then the list.
QByteArray listSignedBytes(qint64 sequence, const QString &values);

// Sequences of signed texts, one counter a kind.
enum class Kind { Script, List };
qint64 lastSequence(Kind kind);
void setLastSequence(Kind kind, qint64 sequence);
// "" when the sequence is newer than the last one taken; otherwise the
// refusal the user reads (an equal one is no news and gets no text, see
// isRepeat).
QString replayRefusal(Kind kind, qint64 sequence);
bool isRepeat(Kind kind, qint64 sequence);

// What the user is told. The key notice shows once a run (tellNoKey).
QString noKeyNotice();
void tellNoKey();
void resetNoKeyNotice();
QString badSignatureNotice();

// SHA-256 of a file as lower-case hex ("" when unreadable), and whether a
// text is such a digest.
QString sha256File(const QString &path);
bool isSha256(const QString &text);

// The path with every link of its existing part resolved: the canonical
// path of the deepest existing ancestor and the rest as written. "" when a
// link leads nowhere or the rest climbs with "..".
QString resolvedPath(const QString &path);
// True when the resolved path lies inside one of the (resolved) folders.
bool pathInside(const QString &path, const QString &folder);
bool pathAllowed(const QString &path, const QString &programFolder, const QString &dataFolder);

}  // namespace UpdateTrust
