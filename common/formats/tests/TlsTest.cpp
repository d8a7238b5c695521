#include <gtest/gtest.h>

#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpServer>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "common/formats/HttpClient.h"

namespace {

// A throwaway self-signed certificate with the common name 127.0.0.1, made at
// run time; with `ipAltName` it names the address as an alternative name too.
bool tlsMakeSelfSigned(QByteArray *certPem, QByteArray *keyPem, bool ipAltName = false)
{
    EVP_PKEY *key = EVP_EC_gen("P-256");
    X509 *x = X509_new();
    if (!key || !x)
        return false;
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -60);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600);
    X509_set_pubkey(x, key);
    X509_NAME *name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(x, name);
    bool ok = true;
    if (ipAltName) {
        X509_set_version(x, 2);
        X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, const_cast<char *>("IP:127.0.0.1"));
        ok = ext && X509_add_ext(x, ext, -1);
        X509_EXTENSION_free(ext);
    }
    ok = ok && X509_sign(x, key, EVP_sha256()) > 0;
    BIO *cb = BIO_new(BIO_s_mem());
    BIO *kb = BIO_new(BIO_s_mem());
    ok = ok && PEM_write_bio_X509(cb, x) && PEM_write_bio_PrivateKey(kb, key, nullptr, nullptr, 0, nullptr, nullptr);
    char *p = nullptr;
    long n = BIO_get_mem_data(cb, &p);
    *certPem = QByteArray(p, int(n));
    n = BIO_get_mem_data(kb, &p);
    *keyPem = QByteArray(p, int(n));
    BIO_free(cb);
    BIO_free(kb);
    X509_free(x);
    EVP_PKEY_free(key);
    return ok;
}

class TlsTestServer : public QTcpServer
{
public:
    QSslCertificate cert;
    QSslKey key;
    int handshakes = 0;
    int answered = 0;

protected:
    void incomingConnection(qintptr fd) override
    {
        auto *s = new QSslSocket(this);
        if (!s->setSocketDescriptor(fd)) {
            delete s;
            return;
        }
        ++handshakes;
        s->setLocalCertificate(cert);
        s->setPrivateKey(key);
        QObject::connect(s, &QSslSocket::readyRead, s, [this, s] {
            s->readAll();
            ++answered;
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
            s->disconnectFromHost();
        });
        s->startServerEncryption();
    }
};

}  // namespace

TEST(Tls, UntrustedCertificateIsRefused)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    QByteArray certPem, keyPem;
    ASSERT_TRUE(tlsMakeSelfSigned(&certPem, &keyPem));
    TlsTestServer server;
    server.cert = QSslCertificate(certPem, QSsl::Pem);
    server.key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
    ASSERT_FALSE(server.cert.isNull());
    ASSERT_FALSE(server.key.isNull());
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));

    qx::formats::HttpClient http;
    qx::formats::HttpRequest req;
    req.url = QStringLiteral("https://127.0.0.1:%1/").arg(server.serverPort());
    req.timeoutMs = 5000;
    const qx::formats::HttpResult r = http.send(req);
    EXPECT_GE(server.handshakes, 1);
    EXPECT_EQ(server.answered, 0);  // no request goes over an unverified link
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.transferred);
    EXPECT_FALSE(r.timedOut);
    EXPECT_FALSE(r.error.isEmpty());
}

// With the certificate trusted, an address in its common name alone is no
// proof of the server; the address among its alternative names is.
TEST(Tls, AnAddressOnlyInTheCommonNameIsRefused)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    for (const bool altName : {false, true}) {
        QByteArray certPem, keyPem;
        ASSERT_TRUE(tlsMakeSelfSigned(&certPem, &keyPem, altName));
        TlsTestServer server;
        server.cert = QSslCertificate(certPem, QSsl::Pem);
        server.key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
        ASSERT_FALSE(server.cert.isNull());
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QSslConfiguration trusting = saved;
        trusting.addCaCertificate(server.cert);
        QSslConfiguration::setDefaultConfiguration(trusting);

        qx::formats::HttpClient http;
        qx::formats::HttpRequest req;
        req.url = QStringLiteral("https://127.0.0.1:%1/").arg(server.serverPort());
        req.timeoutMs = 5000;
        const qx::formats::HttpResult r = http.send(req);
        QSslConfiguration::setDefaultConfiguration(saved);
        EXPECT_EQ(r.ok(), altName) << altName << " " << r.error.toStdString() << " " << r.detail.toStdString();
        EXPECT_EQ(server.answered, altName ? 1 : 0) << "no request goes to an unproven server";
        EXPECT_FALSE(r.timedOut);
    }
}
