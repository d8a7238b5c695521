#include "quxor/core/UpdateTrust.h"

#include "common/formats/FormatsSettings.h"

#include <QtCore/QDir>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace UpdateTrust {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct CtxFree {
    void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};
struct BioFree {
    void operator()(BIO *b) const { BIO_free(b); }
};

std::unique_ptr<EVP_PKEY, KeyFree> loadKey(const QString &text)
{
    const QByteArray t = text.trimmed().toLatin1();
    if (t.startsWith("-----BEGIN")) {
        std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(t.constData(), int(t.size())));
        std::unique_ptr<EVP_PKEY, KeyFree> k(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
        if (k && EVP_PKEY_id(k.get()) != EVP_PKEY_ED25519)
            return nullptr;
        return k;
    }
    const QByteArray raw = QByteArray::fromBase64(t, QByteArray::AbortOnBase64DecodingErrors);
    if (raw.size() != 32)
        return nullptr;
    return std::unique_ptr<EVP_PKEY, KeyFree>(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(raw.constData()), size_t(raw.size())));
}

QString cleanPath(const QString &p)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(p.trimmed()));
}

}  // namespace

QString publicKeyText()
{
    return qx::formats::settingValue(QStringLiteral("Update"), QStringLiteral("PublicKey")).trimmed();
}

void setPublicKeyText(const QString &text)
{
    qx::formats::setSettingValue(QStringLiteral("Update"), QStringLiteral("PublicKey"), text);
}

Verdict verifyWith(const QByteArray &data, const QString &signatureBase64, const QString &publicKey)
{
    if (publicKey.trimmed().isEmpty())
        return Verdict::NoKey;
    auto key = loadKey(publicKey);
    if (!key)
        return Verdict::BadKey;
    const QByteArray sig =
        QByteArray::fromBase64(signatureBase64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (sig.size() != 64)
        return Verdict::BadSignature;
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return Verdict::BadKey;
    const int rc = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(sig.constData()), size_t(sig.size()),
                                    reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()));
    return rc == 1 ? Verdict::Valid : Verdict::BadSignature;
}

Verdict verify(const QByteArray &data, const QString &signatureBase64)
{
    return verifyWith(data, signatureBase64, publicKeyText());
}

QByteArray signedBytes(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.toUtf8();
}

QString noKeyNotice()
{
    return QStringLiteral("Güncelleme listesini doğrulayacak imza anahtarı tanımlı değil. Dosyalar indirildi ve denetlendi; "
                          "program çalıştıran, kütüphane kaydeden ya da program ve veri klasörleri dışına dokunan "
                          "adımlar uygulanmadı.");
}

QString badSignatureNotice()
{
    return QStringLiteral("Güncelleme listesinin imzası doğrulanamadı; liste kullanılmadı.");
}

bool pathInside(const QString &path, const QString &folder)
{
    const QString p = cleanPath(path), f = cleanPath(folder);
    if (p.isEmpty() || f.isEmpty() || !QDir::isAbsolutePath(p))
        return false;
    return p == f || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

bool pathAllowed(const QString &path, const QString &programFolder, const QString &dataFolder)
{
    return pathInside(path, programFolder) || pathInside(path, dataFolder);
}

}  // namespace UpdateTrust
