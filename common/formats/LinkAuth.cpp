/*
 * Derives the link's proofs, keys and record tags with HMAC-SHA256 and seals short values under a
 * derived key. Each end makes a challenge with newChallenge; proof and sessionKey then work over
 * the pair, main machine's challenge first, so both ends must pass them in that order. The 32 byte
 * session key goes into recordTag, seal and open, which refuse a key of another length. Nothing is
 * kept between calls, so the caller holds the key and counts the records. Failure shows as an
 * empty result or false.
 */
#include "common/formats/LinkAuth.h"

#include "common/formats/CipherKit.h"
#include "common/formats/FormatsSettings.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace LinkAuth {

namespace {

// Gives 32 raw bytes, or an empty array when HMAC fails.
QByteArray laHmac(const QByteArray &key, const QByteArray &data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!HMAC(EVP_sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char *>(data.constData()),
              size_t(data.size()), out, &n))
        return {};
    return QByteArray(reinterpret_cast<const char *>(out), int(n));
}

// Separate keys for the proofs and the sealed values, so neither helps with the other.
QByteArray laKey(const QByteArray &secret, const char *purpose)
{
    // The text and the purpose are hashed into the key, so both ends need them byte for byte the
    // same; changing either one breaks the match with peers that still use the old text.
    return laHmac(secret, QByteArray("QUXOR baglanti ") + purpose);
}

// Letters a to f in lower case are refused, which fits the toUpper() applied wherever hex is made
// here.
bool laHex(const QString &text, int digits)
{
    if (text.size() != digits)
        return false;
    for (QChar c : text)
        if (!c.isDigit() && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            return false;
    return true;
}

}  // namespace

QByteArray officeSecret(QString *error)
{
    const QString t = qx::formats::existingInstallSecret(qx::formats::kOfficeSecret);
    if (t.isEmpty() && error)
        *error = qx::formats::installSecretError();
    return t.toUtf8();
}

QString newChallenge()
{
    const QByteArray r = qx::formats::randomBytes(16);
    // 16 bytes give 32 digits. Too few random bytes give an empty text, which isChallenge refuses,
    // so no proof or key can be built from it.
    return r.size() == 16 ? QString::fromLatin1(r.toHex().toUpper()) : QString();
}

bool isChallenge(const QString &text)
{
    return laHex(text, 32);
}

QString proof(const QByteArray &secret, QChar role, const QString &mainChallenge, const QString &workstationChallenge)
{
    if (secret.isEmpty() || !isChallenge(mainChallenge) || !isChallenge(workstationChallenge))
        return {};
    // The role is part of the hashed text, so the two ends' proofs over the same challenges differ
    // and one end's proof cannot be sent back as the other's.
    const QByteArray mac = laHmac(laKey(secret, "kanit"), QString(role).toLatin1() + '|' + mainChallenge.toLatin1() + '|'
                                                              + workstationChallenge.toLatin1());
    return QString::fromLatin1(mac.toHex().toUpper());
}

bool proofMatches(const QString &expected, const QString &given)
{
    // An empty expected proof, as proof() returns for a missing secret, fails here instead of
    // matching an empty answer. The equal lengths also keep the comparison below inside both
    // buffers.
    if (!laHex(expected, 64) || !laHex(given, 64))
        return false;
    const QByteArray a = expected.toLatin1(), b = given.toLatin1();
    return CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

QString workstationInfo(const QString &challenge, const QString &proof)
{
    return challenge + QLatin1Char(':') + proof;
}

bool splitWorkstationInfo(const QString &info, QString *challenge, QString *proof)
{
    const qsizetype colon = info.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    *challenge = info.left(colon);
    *proof = info.mid(colon + 1);
    // A full info is 32 + 1 + 64 = 97 characters. Both outputs are already written when this check
    // fails, so they may be used only after true.
    return isChallenge(*challenge) && laHex(*proof, 64);
}

QByteArray sessionKey(const QByteArray &secret, const QString &mainChallenge, const QString &workstationChallenge)
{
    if (secret.isEmpty() || !isChallenge(mainChallenge) || !isChallenge(workstationChallenge))
        return {};
    // No role goes in here, unlike in proof(), because both ends must arrive at the same key.
    return laHmac(laKey(secret, "oturum"), mainChallenge.toLatin1() + '|' + workstationChallenge.toLatin1());
}

QString recordTag(const QByteArray &key, QChar sender, quint32 seq, const QString &recordText)
{
    if (key.size() != 32)
        return {};
    const QByteArray mac = laHmac(laKey(key, "kayit"), QString(sender).toLatin1() + '|' + QByteArray::number(seq) + '|'
                                                           + recordText.toUtf8());
    // Half of the mac is kept: record 7 gives "7:" and 32 digits, 34 characters in all. The number
    // stands in front in clear and is also covered by the mac.
    return QString::number(seq) + QLatin1Char(':') + QString::fromLatin1(mac.left(16).toHex().toUpper());
}

bool recordTagMatches(const QByteArray &key, QChar sender, quint32 seq, const QString &recordText, const QString &tag)
{
    const QString expected = recordTag(key, sender, seq, recordText);
    // The comparison reads as many bytes from the tag as the expected text has, so the sizes must
    // agree first.
    if (expected.isEmpty() || expected.size() != tag.size())
        return false;
    const QByteArray a = expected.toLatin1(), b = tag.toLatin1();
    return CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

QString seal(const QByteArray &key, const QString &label, const QString &plain)
{
    const QByteArray bytes = plain.toUtf8();
    // The limit counts UTF-8 bytes, not characters: 160 bytes hold 160 ASCII letters but only 80
    // letters that take two bytes each.
    if (key.size() != 32 || bytes.size() > kMaxSealedBytes)
        return {};
    const QByteArray sealed = qx::formats::sealBytesBound(bytes, key, label.toUtf8());
    return sealed.isEmpty() ? QString() : QString::fromLatin1(sealed.toBase64());
}

bool open(const QByteArray &key, const QString &label, const QString &sealed, QString *plain)
{
    if (key.size() != 32 || sealed.isEmpty())
        return false;
    // Strict decoding fails on a stray character, where the default would skip it.
    auto decoded = QByteArray::fromBase64Encoding(sealed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QByteArray bytes;
    // *plain is written only after this succeeds, so the caller's text is untouched on false.
    if (!decoded || !qx::formats::openBytes(decoded.decoded, key, &bytes, label.toUtf8()))
        return false;
    *plain = QString::fromUtf8(bytes);
    return true;
}

}  // namespace LinkAuth
