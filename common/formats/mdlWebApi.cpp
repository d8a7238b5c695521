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
std::atomic<int> waTimeoutCap{0};

Reply waPostText(const QString &requestText, int timeoutSeconds, clsHttpEvents *events)
{
    Reply r;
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
    int ms = std::max(1, timeoutSeconds) * 1000;
    if (const int cap = waTimeoutCap.load(); cap > 0)
        ms = std::min(ms, cap);
    req.timeoutMs = ms;
    clsHttpEvents *ev = events ? events : clsHttpEvents::registered();
    HttpClient local;
    HttpResult res = ev ? ev->httpObject()->send(req) : local.send(req);
    r.httpStatus = res.status;
    if (!res.ok()) {
        r.message = res.error;
        return r;
    }
    r.body = QString::fromUtf8(res.body);
    if (r.body.trimmed().isEmpty()) {
        r.message = QStringLiteral("Sunucudan boş yanıt alındı.");
        return r;
    }
    auto doc = std::make_shared<clsWebApi>();
    if (doc->puLoad_lng(r.body) == clsWebApi::FormatNone) {
        r.message = QStringLiteral("Sunucudan anlaşılmayan bir yanıt alındı.");
        return r;
    }
    r.answered = true;
    r.document = doc;
    r.status = doc->replyStatus();
    const QString title = doc->puGetValue_var(QStringLiteral("title")).toString().trimmed();
    const QString text = doc->puGetValue_var(QStringLiteral("message")).toString().trimmed();
    r.message = title.isEmpty() ? text : (text.isEmpty() ? title : title + QStringLiteral("\r\n") + text);
    return r;
}
}  // namespace

QString baseAddress()
{
    QX_TRACE("mdlWebApi", "baseAddress");
    return settingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress")).trimmed();
}

void setTimeoutCapMs(int ms)
{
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
    message = r.message;
    if (!r.answered)
        return 0;
    data = r.document->puGetValue_var(QStringLiteral("data"), true).toString();
    return r.status == 1 ? 1 : 0;
}

}  // namespace mdlWebApi
