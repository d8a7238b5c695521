#include "common/formats/HttpClient.h"

#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QSslConfiguration>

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

HttpResult HttpClient::send(const HttpRequest &request)
{
    HttpResult res;
    const QUrl url(request.url);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        res.error = QStringLiteral("Geçersiz internet adresi: %1").arg(request.url);
        return res;
    }
    QNetworkAccessManager nam;
    QNetworkRequest req(url);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    req.setSslConfiguration(ssl);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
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
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        res.timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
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
    res.status = status.isValid() ? status.toInt() : 0;
    res.transferred = status.isValid() && !res.timedOut && !res.aborted;
    if (res.transferred)
        res.body = reply->readAll();
    for (const auto &p : reply->rawHeaderPairs())
        res.headers.append(p);
    if (res.timedOut)
        res.error = QStringLiteral("Sunucu %1 saniye içinde yanıt vermedi.").arg((request.timeoutMs + 999) / 1000);
    else if (res.aborted)
        res.error = QStringLiteral("İşlem kullanıcı tarafından durduruldu.");
    else if (!res.transferred)
        res.error = QStringLiteral("Sunucuya ulaşılamadı: %1").arg(reply->errorString());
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
