/*
 * Posts request documents to the configured web service and turns whatever comes back into a
 * Reply. Both post() and puPost_lng() go through waPostText, which builds the request, sends it
 * and sorts the result: transfer failure, HTTP error, empty body, web page, unknown document or
 * real answer. Only the last sets answered and fills document, so callers must test answered
 * before using the document.
 */
#include "common/formats/mdlWebApi.h"

#include <atomic>

#include "common/formats/FormatsSettings.h"
#include "common/formats/HttpClient.h"
#include "common/formats/clsHttpEvents.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"

using namespace qx::formats;

namespace mdlWebApi {

namespace {
// Upper limit in milliseconds for each call; 0 or less means no limit. It is atomic because calls
// may read it while another thread sets it.
std::atomic<int> waTimeoutCap{0};

// Title and message of a reply document, joined by a line break.
QString waDocMessage(const clsWebApi &doc)
{
    const QString title = doc.puGetValue_var(QStringLiteral("title")).toString().trimmed();
    const QString text = doc.puGetValue_var(QStringLiteral("message")).toString().trimmed();
    return title.isEmpty() ? text : (text.isEmpty() ? title : title + QStringLiteral("\r\n") + text);
}

bool waLooksHtml(const HttpResult &res, const QString &body)
{
    if (res.header("Content-Type").toLower().contains("html"))
        return true;
    // The content type may be missing or wrong, so the start of the body is examined as well.
    const QString head = body.left(512).trimmed().toLower();
    return head.startsWith(QLatin1String("<!doctype html")) || head.startsWith(QLatin1String("<html"));
}

// The reply document, when the body is one: XML or JSON carrying the
// outcome items. A web page, a bare error text or any other document is not.
std::shared_ptr<clsWebApi> waReplyDocument(const HttpResult &res, const QString &body)
{
    if (body.trimmed().isEmpty() || waLooksHtml(res, body))
        return nullptr;
    auto doc = std::make_shared<clsWebApi>();
    if (doc->puLoad_lng(body) == clsWebApi::FormatNone || !doc->hasOutcome())
        return nullptr;
    return doc;
}

Reply waPostText(const QString &requestText, int timeoutSeconds, clsHttpEvents *events)
{
    Reply r;
    // The raw setting is kept beside the completed address, because only the raw one shows whether
    // a scheme was really written.
    const QString setting = settingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress")).trimmed();
    const QString base = baseAddress();
    if (base.isEmpty()) {
        r.message = QStringLiteral("Web servis adresi tanımlı değil.");
        return r;
    }
    HttpRequest req;
    req.method = "POST";
    req.url = base;
    req.body = requestText.toUtf8();
    req.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/xml; charset=utf-8")});
    req.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/xml, application/json")});
    // Requests carry credentials and tax data: no other host, and plain http
    // only when the address setting asks for it in so many words.
    req.sensitive = true;
    req.allowPlainHttp = setting.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
    // Zero or negative seconds count as one. With 30 seconds and a cap of 5000 the timeout is 5000
    // ms; without a cap it is 30000.
    int ms = std::max(1, timeoutSeconds) * 1000;
    if (const int cap = waTimeoutCap.load(); cap > 0)
        ms = std::min(ms, cap);
    req.timeoutMs = ms;
    // The caller's events object comes first, then the registered one; with neither, a local
    // client sends the request.
    clsHttpEvents *ev = events ? events : clsHttpEvents::registered();
    HttpClient local;
    HttpResult res = ev ? ev->httpObject()->send(req) : local.send(req);
    r.httpStatus = res.status;
    if (!res.transferred) {
        r.message = QStringLiteral("Web servis çağrısı başarısız: ") + res.error;
        return r;
    }
    r.body = QString::fromUtf8(res.body);
    if (!res.ok()) {
        // The peer's own explanation is the most useful part of an error reply.
        QString peer;
        // A readable document gives its title and message; otherwise a body of up to 300
        // characters is quoted, but never a web page.
        if (auto doc = waReplyDocument(res, r.body))
            peer = waDocMessage(*doc);
        else if (!waLooksHtml(res, r.body) && r.body.trimmed().size() <= 300)
            peer = r.body.trimmed();
        r.message = QStringLiteral("Web servis hata bildirdi (HTTP %1)").arg(res.status)
            + (peer.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + peer);
        return r;
    }
    if (r.body.trimmed().isEmpty()) {
        r.message = QStringLiteral("Web servisten boş yanıt alındı.");
        return r;
    }
    if (waLooksHtml(res, r.body)) {
        r.message = QStringLiteral("Web servis yanıt yerine bir web sayfası gönderdi; adres ayarını denetleyin (%1).")
                        .arg(base);
        return r;
    }
    auto doc = waReplyDocument(res, r.body);
    if (!doc) {
        r.message = QStringLiteral("Web servisten anlaşılmayan bir yanıt alındı.");
        return r;
    }
    // Answered means a document with an outcome arrived, not that the outcome was good; that is in
    // status.
    r.answered = true;
    r.document = doc;
    r.status = doc->replyStatus();
    r.message = waDocMessage(*doc);
    return r;
}
}  // namespace

QString baseAddress()
{
    QX_TRACE("mdlWebApi", "baseAddress");
    const QString v = settingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress")).trimmed();
    // An address without its scheme is taken as https, never as plain http.
    if (v.isEmpty() || v.contains(QLatin1String("://")))
        return v;
    return QStringLiteral("https://") + v;
}

void setTimeoutCapMs(int ms)
{
    // Applies to calls that start afterwards; a request already sent keeps its timeout.
    waTimeoutCap = ms;
}

Reply post(const clsWebApi &request, int timeoutSeconds, clsHttpEvents *events)
{
    QX_TRACE("mdlWebApi", "post");
    return waPostText(request.puToString_str(1), timeoutSeconds, events);
}

long puPost_lng(const QString &requestText, QString &message, QString &data, int timeoutSeconds,
                clsHttpEvents *events)
{
    QX_TRACE("mdlWebApi", "puPost_lng");
    data.clear();
    const Reply r = waPostText(requestText, timeoutSeconds, events);
    // The message is passed on in every case, so a failed call still explains itself.
    message = r.message;
    if (!r.answered)
        return 0;
    // The data is filled for any answered call, even when the service reports a status other than
    // 1 and the result is 0.
    data = r.document->puGetValue_var(QStringLiteral("data"), true).toString();
    return r.status == 1 ? 1 : 0;
}

}  // namespace mdlWebApi
