#pragma once
// The cipher and hash primitives over OpenSSL. Enciphered data is
// AES-256-GCM with a random 96-bit IV and a 128-bit tag; the key comes from
// the pass phrase through PBKDF2-HMAC-SHA256. Sealed blobs begin with a
// version byte so that the format can change later.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace qx::formats {

// 32-byte key of a pass phrase (PBKDF2-HMAC-SHA256, cached per phrase).
QByteArray deriveKey(const QString &passPhrase, const QByteArray &purpose);

// version(1) | iv(12) | ciphertext | tag(16). Empty on failure.
QByteArray sealBytes(const QByteArray &plain, const QByteArray &key32);
// The same with associated data bound into the tag (version 2): bytes kept
// in clear beside the blob, such as a file's header, that may not change.
QByteArray sealBytesBound(const QByteArray &plain, const QByteArray &key32, const QByteArray &associated);
// False for a wrong key, a changed byte or a short blob, and for a bound blob
// whose associated data differ. `associated` is not asked of an unbound blob.
[[nodiscard]] bool openBytes(const QByteArray &sealed, const QByteArray &key32, QByteArray *plain,
               const QByteArray &associated = QByteArray());

QByteArray randomBytes(int n);
QByteArray md5(const QByteArray &data);
QByteArray sha256(const QByteArray &data);
// Digest of a file read in blocks; empty when it cannot be read.
QByteArray fileDigest(const QString &path, bool useSha256);

}  // namespace qx::formats
