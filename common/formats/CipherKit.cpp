/*
 * Derives keys from pass phrases and seals or opens bytes with AES-256-GCM, whole or in pieces,
 * with a few hash helpers beside. Sealing feeds OpenSSL the version byte, then any associated
 * data, then the plain text; opening has to feed the same bytes in the same order or the tag check
 * fails. The stream classes hold one OpenSSL context from begin() through the update() calls to
 * finish(), which frees it. The key cache and the test IV are shared by the whole process. Failure
 * comes back as false or an empty array.
 */
#include "common/formats/CipherKit.h"

#include <cstring>

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace qx::formats {

namespace {
constexpr char kCkVersion = 1;
constexpr char kCkVersionBound = 2;  // with associated data
constexpr int kCkIv = 12;
constexpr int kCkTag = 16;
// The count is not stored in the blob: changing it changes every derived key, and blobs sealed
// under the old keys stop opening.
constexpr int kCkIterations = 60000;
}  // namespace

// An empty result means OpenSSL failed; such a result is not cached, and the seal and open calls
// refuse it because they demand 32 bytes.
QByteArray deriveKey(const QString &passPhrase, const QByteArray &purpose)
{
    static QMutex mutex;
    static QHash<QByteArray, QByteArray> cache;
    const QByteArray phrase = passPhrase.toUtf8();
    // The zero byte parts the two fields: without it purpose "ab" with phrase "c" would share an
    // entry with "a" and "bc". Hashing also keeps the phrase itself out of the cache's keys.
    const QByteArray cacheKey = sha256(purpose + '\0' + phrase);
    {
        QMutexLocker lock(&mutex);
        if (auto it = cache.constFind(cacheKey); it != cache.constEnd())
            return *it;
    }
    QByteArray key(32, '\0');
    // The purpose goes into the salt, so one phrase yields a different key for each purpose.
    const QByteArray salt = QByteArrayLiteral("quxor/") + purpose;
    if (PKCS5_PBKDF2_HMAC(phrase.constData(), int(phrase.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                          kCkIterations, EVP_sha256(), 32, reinterpret_cast<unsigned char *>(key.data())) != 1)
        return {};
    // The lock is not held during the slow derivation. Two threads may therefore derive the same
    // key at once, which is harmless: both get equal bytes and the second insert replaces the
    // first.
    QMutexLocker lock(&mutex);
    // The cache is emptied whole instead of by age. It can reach 65 entries; the next insert then
    // clears it and leaves one.
    if (cache.size() > 64)
        cache.clear();
    cache.insert(cacheKey, key);
    return key;
}

// Empty when the generator fails, so callers compare the size with what they asked for before
// using the bytes.
QByteArray randomBytes(int n)
{
    QByteArray b(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(b.data()), n) != 1)
        return {};
    return b;
}

namespace {
QByteArray ckSeal(const QByteArray &plain, const QByteArray &key32, char version, const QByteArray &aad);

// Function-local storage for the IV that setSealIvForTests() sets; while it is empty, ckIv() draws
// a random one.
QByteArray &ckFixedIv()
{
    static QByteArray iv;
    return iv;
}

// A fixed IV of any length but 12 is ignored. In GCM an IV must not repeat under one key, since a
// repeat exposes relations between the texts and lets tags be forged.
QByteArray ckIv() { return ckFixedIv().size() == kCkIv ? ckFixedIv() : randomBytes(kCkIv); }

// The cipher set up for a seal of `version` under `iv`, the version byte and
// the associated data taken into the tag.
bool ckBegin(EVP_CIPHER_CTX *ctx, const QByteArray &key32, const QByteArray &iv, const char *version,
             const QByteArray &aad)
{
    int len = 0;
    // The cipher is chosen first, then the IV length, and only then are key and IV handed over,
    // because OpenSSL reads as many IV bytes as were set before. A null output pointer marks the
    // version byte as associated data: it enters the tag but yields no ciphertext.
    bool ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kCkIv, nullptr) == 1
        && EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key32.constData()),
                              reinterpret_cast<const unsigned char *>(iv.constData())) == 1
        && EVP_EncryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char *>(version), 1) == 1;
    if (ok && !aad.isEmpty())
        ok = EVP_EncryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char *>(aad.constData()),
                               int(aad.size())) == 1;
    return ok;
}
}  // namespace

void setSealIvForTests(const QByteArray &iv) { ckFixedIv() = iv; }

SealStream::SealStream() = default;

SealStream::~SealStream()
{
    if (ctx_)
        EVP_CIPHER_CTX_free(static_cast<EVP_CIPHER_CTX *>(ctx_));
}

bool SealStream::begin(const QByteArray &key32, const QByteArray &associated, QByteArray *head)
{
    // A context still held means a stream is under way; finish() must end it before the object can
    // begin another.
    if (ctx_ || key32.size() != 32)
        return false;
    const QByteArray iv = ckIv();
    if (iv.size() != kCkIv)
        return false;
    auto *ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return false;
    // Stored before the setup is tried, so that the destructor frees the context if ckBegin()
    // fails.
    ctx_ = ctx;
    const char version = kCkVersionBound;
    if (!ckBegin(ctx, key32, iv, &version, associated))
        return false;
    *head = QByteArray(1, version) + iv;
    return true;
}

bool SealStream::update(const char *plain, qsizetype size, QByteArray *cipher)
{
    cipher->clear();
    // OpenSSL takes the length as an int, so a piece is capped at 1 GiB; longer texts go through
    // several calls.
    if (!ctx_ || size < 0 || size > (1 << 30))
        return false;
    if (size == 0)
        return true;
    cipher->resize(size);
    int len = 0;
    // GCM works as a stream cipher, so each piece gives exactly as many bytes as it takes and no
    // block is held back between calls.
    if (EVP_EncryptUpdate(static_cast<EVP_CIPHER_CTX *>(ctx_), reinterpret_cast<unsigned char *>(cipher->data()), &len,
                          reinterpret_cast<const unsigned char *>(plain), int(size)) != 1 || len != size) {
        cipher->clear();
        return false;
    }
    return true;
}

bool SealStream::finish(QByteArray *tag)
{
    if (!ctx_)
        return false;
    auto *ctx = static_cast<EVP_CIPHER_CTX *>(ctx_);
    unsigned char rest[16];
    int len = 0;
    tag->resize(kCkTag);
    // Finishing must come before the tag is read, as it completes the tag. It gives no ciphertext
    // in GCM, so `rest` stays unused and len must be 0.
    const bool ok = EVP_EncryptFinal_ex(ctx, rest, &len) == 1 && len == 0
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kCkTag, tag->data()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    // Cleared on success and failure alike, so the destructor does not free the context twice and
    // a later update() or finish() returns false.
    ctx_ = nullptr;
    if (!ok)
        tag->clear();
    return ok;
}

QByteArray sealBytes(const QByteArray &plain, const QByteArray &key32)
{
    return ckSeal(plain, key32, kCkVersion, QByteArray());
}

QByteArray sealBytesBound(const QByteArray &plain, const QByteArray &key32, const QByteArray &associated)
{
    return ckSeal(plain, key32, kCkVersionBound, associated);
}

namespace {
// Builds the blob in one buffer of its final size. For 5 plain bytes that is 1 + 12 + 5 + 16 = 34:
// version at 0, IV at 1, ciphertext at 13, tag at 18.
QByteArray ckSeal(const QByteArray &plain, const QByteArray &key32, char version, const QByteArray &aad)
{
    if (key32.size() != 32)
        return {};
    const QByteArray iv = ckIv();
    if (iv.size() != kCkIv)
        return {};
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return {};
    QByteArray out;
    out.resize(1 + kCkIv + plain.size() + kCkTag);
    out[0] = version;
    std::memcpy(out.data() + 1, iv.constData(), kCkIv);
    // Points into `out`, which must not be resized from here on.
    auto *dst = reinterpret_cast<unsigned char *>(out.data() + 1 + kCkIv);
    int len = 0, total = 0;
    bool ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kCkIv, nullptr) == 1
        && EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key32.constData()),
                              reinterpret_cast<const unsigned char *>(iv.constData())) == 1
        && EVP_EncryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char *>(out.constData()), 1) == 1;
    if (ok && !aad.isEmpty())
        ok = EVP_EncryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char *>(aad.constData()),
                               int(aad.size())) == 1;
    // An empty text skips this call and leaves total at 0, so the blob is just version, IV and
    // tag, 29 bytes.
    if (ok && !plain.isEmpty()) {
        ok = EVP_EncryptUpdate(ctx, dst, &len, reinterpret_cast<const unsigned char *>(plain.constData()),
                               int(plain.size())) == 1;
        total = len;
    }
    if (ok) {
        ok = EVP_EncryptFinal_ex(ctx, dst + total, &len) == 1;
        total += len;
    }
    if (ok)
        ok = EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kCkTag, dst + total) == 1;
    EVP_CIPHER_CTX_free(ctx);
    // The ciphertext must be as long as the plain text, or the tag would not sit where openBytes()
    // looks for it.
    if (!ok || total != plain.size())
        return {};
    return out;
}
}  // namespace

OpenStream::OpenStream() = default;

OpenStream::~OpenStream()
{
    if (ctx_)
        EVP_CIPHER_CTX_free(static_cast<EVP_CIPHER_CTX *>(ctx_));
}

bool OpenStream::begin(const QByteArray &key32, const QByteArray &head, const QByteArray &associated)
{
    // Ties the sizes published in the header to the constants used here, so that changing one
    // alone does not compile.
    static_assert(kHeadBytes == 1 + kCkIv && kTagBytes == kCkTag);
    // The size is tested before head[0] is read, so an empty head is refused without touching its
    // bytes.
    if (ctx_ || key32.size() != 32 || head.size() != kHeadBytes || (head[0] != kCkVersion && head[0] != kCkVersionBound))
        return false;
    auto *ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return false;
    ctx_ = ctx;
    // The version byte is authenticated too, as openBytes() takes it.
    const QByteArray aad = head[0] == kCkVersionBound ? associated : QByteArray();
    int len = 0;
    bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kCkIv, nullptr) == 1
        && EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key32.constData()),
                              reinterpret_cast<const unsigned char *>(head.constData()) + 1) == 1
        && EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char *>(head.constData()), 1) == 1;
    if (ok && !aad.isEmpty())
        ok = EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char *>(aad.constData()), int(aad.size())) == 1;
    return ok;
}

bool OpenStream::update(const char *cipher, qsizetype size, QByteArray *plain)
{
    plain->clear();
    if (!ctx_ || size < 0 || size > (1 << 30))
        return false;
    if (size == 0)
        return true;
    plain->resize(size);
    int len = 0;
    if (EVP_DecryptUpdate(static_cast<EVP_CIPHER_CTX *>(ctx_), reinterpret_cast<unsigned char *>(plain->data()), &len,
                          reinterpret_cast<const unsigned char *>(cipher), int(size)) != 1) {
        plain->clear();
        return false;
    }
    // These bytes are still unverified; only finish() tells whether they may be kept.
    plain->resize(len);
    return true;
}

bool OpenStream::finish(const QByteArray &tag)
{
    // A tag of the wrong size is refused before the context is touched, so the stream stays open
    // and finish() can be called again.
    if (!ctx_ || tag.size() != kCkTag)
        return false;
    auto *ctx = static_cast<EVP_CIPHER_CTX *>(ctx_);
    // OpenSSL's control call takes a non-const pointer, hence the copy.
    QByteArray t = tag;
    unsigned char rest[16];
    int len = 0;
    // The expected tag has to be set before the final call, which is where it is compared.
    const bool ok = EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kCkTag, t.data()) == 1
        && EVP_DecryptFinal_ex(ctx, rest, &len) == 1 && len == 0;
    EVP_CIPHER_CTX_free(ctx);
    ctx_ = nullptr;
    return ok;
}

bool openBytes(const QByteArray &sealed, const QByteArray &key32, QByteArray *plain, const QByteArray &associated)
{
    // The shortest blob is 29 bytes, an empty text. Checking this first keeps ctLen from going
    // negative and makes the read of sealed[0] valid.
    if (key32.size() != 32 || sealed.size() < 1 + kCkIv + kCkTag
        || (sealed[0] != kCkVersion && sealed[0] != kCkVersionBound))
        return false;
    // The version byte is authenticated too, so a bound blob cannot pass
    // for an unbound one.
    const QByteArray aad = sealed[0] == kCkVersionBound ? associated : QByteArray();
    // What is left after version, IV and tag: a blob of 34 bytes gives 34 - 1 - 12 - 16 = 5.
    const int ctLen = int(sealed.size()) - 1 - kCkIv - kCkTag;
    const auto *iv = reinterpret_cast<const unsigned char *>(sealed.constData() + 1);
    const auto *ct = iv + kCkIv;
    QByteArray tag = sealed.right(kCkTag);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return false;
    QByteArray out(ctLen, '\0');
    int len = 0, total = 0;
    bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kCkIv, nullptr) == 1
        && EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key32.constData()), iv) == 1
        && EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char *>(sealed.constData()), 1) == 1;
    if (ok && !aad.isEmpty())
        ok = EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char *>(aad.constData()),
                               int(aad.size())) == 1;
    if (ok && ctLen > 0) {
        ok = EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &len, ct, ctLen) == 1;
        total = len;
    }
    if (ok)
        ok = EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kCkTag, tag.data()) == 1;
    if (ok) {
        ok = EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + total, &len) == 1;
        total += len;
    }
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return false;
    // Reached only once the tag has matched; on every failure the caller's `plain` is left as it
    // was.
    out.resize(total);
    *plain = out;
    return true;
}

// The raw 16 bytes, not hex text.
QByteArray md5(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}

QByteArray sha256(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

// An empty file still gives a full digest, 16 or 32 raw bytes, so an empty result means only that
// opening or reading failed.
QByteArray fileDigest(const QString &path, bool useSha256)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(useSha256 ? QCryptographicHash::Sha256 : QCryptographicHash::Md5);
    if (!h.addData(&f))
        return {};
    return h.result();
}

}  // namespace qx::formats
