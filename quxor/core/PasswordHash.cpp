#include "quxor/core/PasswordHash.h"

#include "common/formats/CipherKit.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <atomic>

namespace PasswordHash {
namespace {

std::atomic<int> phIterations{210000};
constexpr int kHashBytes = 32;

QByteArray phDerive(const QString &password, const QByteArray &salt, int rounds)
{
    const QByteArray pw = password.toUtf8();
    QByteArray out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), rounds, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        return {};
    return out;
}

struct Parsed {
    int rounds = 0;
    QByteArray salt;
    QByteArray hash;
};

bool phParse(const QString &stored, Parsed *p)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    p->rounds = parts.at(1).toInt(&ok);
    if (!ok || p->rounds < 1000 || p->rounds > 10000000)
        return false;
    auto salt = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    auto hash = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.size() < 8 || hash.decoded.size() != kHashBytes)
        return false;
    p->salt = salt.decoded;
    p->hash = hash.decoded;
    return true;
}

}  // namespace

QString make(const QString &password)
{
    const int rounds = phIterations.load();
    const QByteArray salt = qx::formats::randomBytes(16);
    const QByteArray hash = phDerive(password, salt, rounds);
    if (salt.size() != 16 || hash.isEmpty())
        return {};
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(rounds)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool verify(const QString &password, const QString &stored)
{
    Parsed p;
    if (!phParse(stored, &p))
        return false;
    const QByteArray h = phDerive(password, p.salt, p.rounds);
    return h.size() == p.hash.size() && CRYPTO_memcmp(h.constData(), p.hash.constData(), size_t(h.size())) == 0;
}

bool isHash(const QString &stored)
{
    Parsed p;
    return phParse(stored, &p);
}

void setIterations(int n)
{
    phIterations = qMax(1000, n);
}

int iterations()
{
    return phIterations.load();
}

}  // namespace PasswordHash
