#pragma once
// Synchronous HTTP for the caller (a local event loop), with a time-out,
// TLS verification on, ordered request headers and the status in the result.
// A call succeeds only with a 2xx status and a reply that came whole (a
// connection closed before the announced length or the last chunk is a
// failure); parsing the body is the caller's. Replies are capped in size.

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
    // Largest reply body accepted; 0 takes the installation's setting.
    qint64 maxReplyBytes = 0;
    // Credentials or tax data: redirects to another host are refused, and so
    // is plain http unless allowPlainHttp says the address was given so.
    bool sensitive = false;
    bool allowPlainHttp = false;
};

struct HttpResult {
    bool transferred = false; // an HTTP answer arrived
    int status = 0;           // HTTP status, 0 when none
    QByteArray body;
    HttpHeaders headers;
    bool timedOut = false;
    bool aborted = false;     // stopped from the progress event
    bool incomplete = false;  // the connection broke before the reply was whole
    bool tooLarge = false;    // the reply passed the size cap
    QString error;            // Turkish text for the user when not ok()
    QString detail;           // the transport's own text, for the log
    bool ok() const { return transferred && status >= 200 && status < 300; }
    // The time-out as the user reads it ("2 saniye", "1,5 saniye").
    static QString secondsText(int ms);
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
