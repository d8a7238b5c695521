#include "common/formats/HttpClient.h"

#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QSslConfiguration>

#include "common/formats/FormatsSettings.h"
#include "common/formats/clsHttpEvents.h"

namespace qx::formats {

QByteArray HttpResult::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

bool HttpResult::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString HttpResult::secondsText(int ms)
{
    ms = std::max(0, ms);
    if (ms % 1000 == 0)
        return QStringLiteral("%1 saniye").arg(ms / 1000);
    // Turkish writes the decimal comma; tenths are enough for a time-out.
    QString t = QString::number(ms / 1000.0, 'f', ms % 100 == 0 ? 1 : 2);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t + QStringLiteral(" saniye");
}

namespace {

// Errors that stand for the HTTP status itself (4xx, 5xx): the reply arrived.
bool hcIsStatusError(QNetworkReply::NetworkError e)
{
    return (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError)
        || (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
}

QString hcTransportText(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("sunucu bağlantıyı reddetti");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("sunucu bağlantıyı kapattı");
    case QNetworkReply::HostNotFoundError: return QStringLiteral("sunucu adı bulunamadı");
    case QNetworkReply::TimeoutError: return QStringLiteral("bağlantı zaman aşımına uğradı");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("güvenli bağlantı (SSL) kurulamadı");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return QStringLiteral("ağ bağlantısı yok");
    case QNetworkReply::TooManyRedirectsError: return QStringLiteral("sunucu çok fazla yönlendirme yaptı");
    case QNetworkReply::InsecureRedirectError: return QStringLiteral("sunucu güvenli olmayan bir adrese yönlendirdi");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError: return QStringLiteral("vekil sunucuya (proxy) ulaşılamadı");
    case QNetworkReply::ProtocolFailure: return QStringLiteral("sunucunun yanıtı HTTP kurallarına uymuyor");
    default: return QStringLiteral("iletişim hatası");
    }
}

QString hcMegabytes(qint64 bytes)
{
    QString t = QString::number(double(bytes) / (1024.0 * 1024.0), 'f', bytes % (1 << 20) == 0 ? 0 : 1);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

}  // namespace

HttpResult HttpClient::send(const HttpRequest &request)
{
    HttpResult res;
    const QUrl url(request.url);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        res.error = QStringLiteral("Geçersiz internet adresi: %1").arg(request.url);
        return res;
    }
    if (request.sensitive && url.scheme() == QLatin1String("http") && !request.allowPlainHttp) {
        res.error = QStringLiteral("Kimlik ya da vergi bilgisi şifresiz (http) bağlantıyla gönderilmez: %1")
                        .arg(url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        return res;
    }
    const qint64 cap = request.maxReplyBytes > 0 ? request.maxReplyBytes : maxReplyBytes();
    QNetworkAccessManager nam;
    QNetworkRequest req(url);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    req.setSslConfiguration(ssl);
    // Each redirect is looked at below; https never falls back to http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    for (const auto &h : request.headers)
        req.setRawHeader(h.first, h.second);
    const QByteArray method = request.method.toUpper();
    QNetworkReply *reply = nullptr;
    if (method == "GET")
        reply = nam.get(req);
    else if (method == "POST")
        reply = nam.post(req, request.body);
    else if (method == "PUT")
        reply = nam.put(req, request.body);
    else if (method == "DELETE" && request.body.isEmpty())
        reply = nam.deleteResource(req);
    else
        reply = nam.sendCustomRequest(req, method, request.body);

    clsHttpEvents *ev = events_;
    if (ev)
        ev->raiseBegin();
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QString refusedRedirect;
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        res.timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl &to) {
        const QUrl from = reply->url();
        const bool downgrade = from.scheme() == QLatin1String("https") && to.scheme() != QLatin1String("https");
        const bool otherHost = to.host().compare(url.host(), Qt::CaseInsensitive) != 0;
        if (downgrade || (request.sensitive && otherHost)) {
            refusedRedirect = to.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
            reply->abort();
            return;
        }
        emit reply->redirectAllowed();
    });
    // The body is taken as it arrives, so that the cap holds without Qt
    // buffering the whole of an oversized reply first.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant len = reply->header(QNetworkRequest::ContentLengthHeader);
        if (len.isValid() && len.toLongLong() > cap && !res.tooLarge) {
            res.tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (res.tooLarge)
            return;
        const qint64 avail = reply->bytesAvailable();
        if (res.body.size() + avail > cap) {
            res.tooLarge = true;
            reply->abort();
            return;
        }
        res.body += reply->read(avail);
    });
    int lastPercent = -1;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 got, qint64 total) {
        if (!ev || total <= 0)
            return;
        const int percent = int(got * 100 / total);
        if (percent == lastPercent)
            return;
        lastPercent = percent;
        if (ev->raisePercent(percent)) {
            res.aborted = true;
            reply->abort();
        }
    });
    timer.start(std::max(1, request.timeoutMs));
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError netError = reply->error();
    res.status = status.isValid() ? status.toInt() : 0;
    // A status line alone is no answer: the body must have come whole too.
    res.incomplete = status.isValid() && netError != QNetworkReply::NoError && !hcIsStatusError(netError)
        && !res.timedOut && !res.aborted && !res.tooLarge && refusedRedirect.isEmpty();
    res.transferred = status.isValid() && !res.timedOut && !res.aborted && !res.tooLarge && !res.incomplete
        && refusedRedirect.isEmpty();
    if (res.transferred && !res.tooLarge)
        res.body += reply->readAll();
    else
        res.body.clear();
    for (const auto &p : reply->rawHeaderPairs())
        res.headers.append(p);
    if (netError != QNetworkReply::NoError)
        res.detail = reply->errorString();
    if (res.timedOut)
        res.error = QStringLiteral("Sunucu %1 içinde yanıt vermedi.").arg(HttpResult::secondsText(request.timeoutMs));
    else if (res.aborted)
        res.error = QStringLiteral("İşlem kullanıcı tarafından durduruldu.");
    else if (!refusedRedirect.isEmpty())
        res.error = QStringLiteral("Sunucu başka bir adrese yönlendirdi (%1); güvenlik için izlenmedi.").arg(refusedRedirect);
    else if (res.tooLarge)
        res.error = QStringLiteral("Sunucunun yanıtı %1 MB sınırını aşıyor; yanıt alınmadı.").arg(hcMegabytes(cap));
    else if (res.incomplete)
        res.error = QStringLiteral("Sunucunun yanıtı eksik geldi (%1); yanıt kullanılmadı.").arg(hcTransportText(netError));
    else if (!res.transferred)
        res.error = QStringLiteral("Sunucuya ulaşılamadı: %1.").arg(hcTransportText(netError));
    else if (!res.ok())
        res.error = QStringLiteral("Sunucu hata bildirdi (HTTP %1).").arg(res.status);
    if (ev) {
        ev->raiseInfo(QStringLiteral("HttpStatus"), QString::number(res.status));
        ev->raiseEnd(res.ok());
    }
    delete reply;
    return res;
}

}  // namespace qx::formats
