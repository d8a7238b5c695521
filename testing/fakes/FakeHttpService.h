#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of every outside web peer.
// It runs in its own thread, so synchronous clients that spin a local event
// loop in the test thread never deadlock against it. Routes are matched by
// method (case-insensitive) and path (query ignored unless the route names
// one) or by a path prefix; each route answers from a queue of scripted replies, the last one
// repeating, or from a handler function.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <functional>
#include <memory>

class QThread;

namespace quxor::testing {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct FakeRequest {
    QByteArray method;
    QByteArray path;     // as sent, with the query
    HeaderList headers;  // in the order received
    QByteArray body;
    // First header value by name (case-insensitive), empty when absent.
    QByteArray header(const QByteArray &name) const;
};

struct FakeReply {
    int status = 200;
    HeaderList headers;   // Content-Length (or Transfer-Encoding) and Connection are added
    QByteArray body;
    int delayMs = 0;      // wait before answering
    bool drop = false;    // close the connection without an answer
    // Faults of a peer that breaks off: the Content-Length announced (-1: the
    // body's size) and the body bytes sent before the connection closes (-1: all).
    qint64 contentLength = -1;
    qint64 sendBytes = -1;
    // Chunked transfer in pieces of chunkSize (0: not chunked); sendChunks
    // chunks go out before the connection closes without the last chunk
    // (-1: every chunk and the end marker).
    int chunkSize = 0;
    int sendChunks = -1;
    // When set, these bytes are the whole answer (status line and all), sent
    // as they stand before the connection closes: replies no server should send.
    QByteArray raw;

    static FakeReply json(const QByteArray &body, int status = 200);
    static FakeReply text(const QByteArray &body, int status = 200,
                          const QByteArray &contentType = "text/plain; charset=utf-8");
    static FakeReply html(const QByteArray &body, int status = 200);
    static FakeReply dropped();
    static FakeReply verbatim(const QByteArray &bytes);
    // Announces the whole body but sends only its first sendBytes bytes.
    static FakeReply cut(const QByteArray &body, qint64 sendBytes, const QByteArray &contentType = "application/xml");
    // Sends the body chunked and closes after `chunks` chunks.
    static FakeReply chunkedCut(const QByteArray &body, int chunkSize, int chunks,
                                const QByteArray &contentType = "application/xml");
};

using FakeHandler = std::function<FakeReply(const FakeRequest &)>;

class FakeHttpService
{
public:
    FakeHttpService();
    ~FakeHttpService();
    FakeHttpService(const FakeHttpService &) = delete;
    FakeHttpService &operator=(const FakeHttpService &) = delete;

    // Listens on 127.0.0.1 and a free port. False when it cannot listen.
    bool start();
    void stop();
    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;

    // Scripted replies for method + path: answered in order, the last repeats.
    void route(const QByteArray &method, const QByteArray &path, const QList<FakeReply> &replies);
    void route(const QByteArray &method, const QByteArray &path, const FakeReply &reply);
    void route(const QByteArray &method, const QByteArray &path, FakeHandler handler);
    // A handler for every path under a prefix (query ignored): found only when
    // no exact route matches, the longest prefix first.
    void routePrefix(const QByteArray &method, const QByteArray &prefix, FakeHandler handler);
    // Answer for requests no route matches (404 by default).
    void setFallback(const FakeReply &reply);
    void clearRoutes();

    QList<FakeRequest> requests() const;
    int requestCount() const;
    FakeRequest lastRequest() const;
    void clearRequests();

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

}  // namespace quxor::testing
