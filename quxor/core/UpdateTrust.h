#pragma once
// Trust in what the maker's service sends: an update list or upgrade script
// counts only with a valid detached Ed25519 signature made by the key whose
// public half is a setting of this installation (section "Update", key
// "PublicKey": PEM, or the 32 raw bytes in base64). Without that key, files
// may still be downloaded and checked, but nothing that runs a program,
// registers a library or touches a path outside the program and data
// folders is carried out.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace UpdateTrust {

enum class Verdict { Valid, NoKey, BadSignature, BadKey };

// The configured public key text ("" when none).
QString publicKeyText();
void setPublicKeyText(const QString &text);

// Checks the signature (base64) over the bytes with the configured key.
Verdict verify(const QByteArray &data, const QString &signatureBase64);
Verdict verifyWith(const QByteArray &data, const QString &signatureBase64, const QString &publicKey);

// The bytes a list text is signed as: UTF-8 with LF line ends (the reply's
// XML carries its line ends so).
QByteArray signedBytes(const QString &text);

// What the user is told when rows were held back.
QString noKeyNotice();
QString badSignatureNotice();

// True when the path lies inside one of the folders (after "." and ".."
// are resolved; letter case counts as the file system does).
bool pathInside(const QString &path, const QString &folder);
bool pathAllowed(const QString &path, const QString &programFolder, const QString &dataFolder);

}  // namespace UpdateTrust
