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

// The bytes of sealBytesBound() made a piece at a time, for a text too large
// to hold whole: begin() gives the head (version and IV), update() the
// ciphertext of each piece, finish() the tag; head, pieces and tag in that
// order are the sealed blob.
class SealStream
{
public:
    SealStream();
    ~SealStream();
    SealStream(const SealStream &) = delete;
    SealStream &operator=(const SealStream &) = delete;
    [[nodiscard]] bool begin(const QByteArray &key32, const QByteArray &associated, QByteArray *head);
    [[nodiscard]] bool update(const char *plain, qsizetype size, QByteArray *cipher);
    [[nodiscard]] bool finish(QByteArray *tag);

private:
    void *ctx_ = nullptr;  // EVP_CIPHER_CTX
};

// A sealed blob opened a piece at a time, for a text too large to hold
// whole: begin() takes the head (version and IV; `associated` is asked of a
// bound blob only), update() gives the plain text of each piece of
// ciphertext, finish() checks the tag. Plain text handed out before finish()
// holds is not authenticated: nothing may be kept of it unless it does.
class OpenStream
{
public:
    OpenStream();
    ~OpenStream();
    OpenStream(const OpenStream &) = delete;
    OpenStream &operator=(const OpenStream &) = delete;
    static constexpr int kHeadBytes = 13;
    static constexpr int kTagBytes = 16;
    [[nodiscard]] bool begin(const QByteArray &key32, const QByteArray &head, const QByteArray &associated);
    [[nodiscard]] bool update(const char *cipher, qsizetype size, QByteArray *plain);
    [[nodiscard]] bool finish(const QByteArray &tag);

private:
    void *ctx_ = nullptr;  // EVP_CIPHER_CTX
};

// Tests only: the IV of every seal from now on (12 bytes; empty: random
// again), so that the bytes of two writers of one text can be compared.
void setSealIvForTests(const QByteArray &iv);

QByteArray randomBytes(int n);
QByteArray md5(const QByteArray &data);
QByteArray sha256(const QByteArray &data);
// Digest of a file read in blocks; empty when it cannot be read.
QByteArray fileDigest(const QString &path, bool useSha256);

}  // namespace qx::formats
