#pragma once
// Synchronous HTTP for the caller (a local event loop), with a time-out,
// TLS verification on, ordered request headers and the status in the result.
// A call succeeds only with a 2xx status; parsing the body is the caller's.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

class clsHttpEvents;

namespace qx::formats {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method = "GET";
    QString url;
    HttpHeaders headers;      // sent in this order
    QByteArray body;
    int timeoutMs = 30000;
};

struct HttpResult {
    bool transferred = false; // an HTTP answer arrived
    int status = 0;           // HTTP status, 0 when none
    QByteArray body;
    HttpHeaders headers;
    bool timedOut = false;
    bool aborted = false;     // stopped from the progress event
    QString error;            // Turkish text for the user when not ok()
    bool ok() const { return transferred && status >= 200 && status < 300; }
    // First reply header of that name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};

class HttpClient
{
public:
    HttpClient() = default;
    // Progress goes to these events while a transfer runs.
    void setEvents(clsHttpEvents *events) { events_ = events; }
    clsHttpEvents *events() const { return events_; }

    HttpResult send(const HttpRequest &request);

private:
    clsHttpEvents *events_ = nullptr;
};

}  // namespace qx::formats
