/*
 * Makes a throwaway Ed25519 key pair with OpenSSL, so tests can sign without a stored key. Both
 * outputs are Base64 text, and a signature verifies only against the public half of the same
 * object. The key is owned by the object and freed with it.
 */
#pragma once
// An Ed25519 key made for a test: signs like the maker's service, and gives
// its public half in the form the installation setting keeps.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <openssl/evp.h>

class SigningKey
{
public:
    SigningKey()
    {
        EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &key_);
        EVP_PKEY_CTX_free(ctx);
    }
    ~SigningKey() { EVP_PKEY_free(key_); }
    // A copy would free the same key twice.
    SigningKey(const SigningKey &) = delete;
    SigningKey &operator=(const SigningKey &) = delete;

    QString publicKeyBase64() const
    {
        unsigned char raw[32];
        size_t n = sizeof raw;
        EVP_PKEY_get_raw_public_key(key_, raw, &n);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(raw), int(n)).toBase64());
    }
    QString sign(const QByteArray &data) const
    {
        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        // The digest is null because Ed25519 hashes the message itself.
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_);
        unsigned char sig[64];
        size_t n = sizeof sig;
        EVP_DigestSign(ctx, sig, &n, reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()));
        EVP_MD_CTX_free(ctx);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(sig), int(n)).toBase64());
    }

private:
    EVP_PKEY *key_ = nullptr;
};
