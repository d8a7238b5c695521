/*
 * Parses HTTP requests from loopback sockets, records them and sends back scripted or computed
 * replies. The callback given in start() wires up each new socket; onReadyRead() gathers bytes
 * until a request is whole, answer() records it and picks the reply, and writeReply() sends that
 * and closes, so a connection carries one request. Callers change routes, fallback and the request
 * log while the server thread uses them, so both sides take Impl::mutex. Per-socket state lives in
 * two dynamic properties: fakeBuf holds the bytes so far, fakeDone says that a request was taken.
 */
#include "testing/fakes/FakeHttpService.h"
#include "testing/fakes/LoopbackServer.h"

#include <QtCore/QHash>
#include <QtCore/QMutexLocker>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace quxor::testing {

QByteArray FakeRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

FakeReply FakeReply::json(const QByteArray &body, int status)
{
    FakeReply r;
    r.status = status;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    return r;
}

FakeReply FakeReply::text(const QByteArray &body, int status, const QByteArray &contentType)
{
    FakeReply r;
    r.status = status;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
    return r;
}

FakeReply FakeReply::html(const QByteArray &body, int status)
{
    return text(body, status, "text/html; charset=utf-8");
}

FakeReply FakeReply::cut(const QByteArray &body, qint64 sendBytes, const QByteArray &contentType)
{
    FakeReply r = text(body, 200, contentType);
    r.sendBytes = sendBytes;
    return r;
}

FakeReply FakeReply::chunkedCut(const QByteArray &body, int chunkSize, int chunks, const QByteArray &contentType)
{
    FakeReply r = text(body, 200, contentType);
    // A chunkSize of 0 would make writeReply() fall back to a Content-Length reply, so the least
    // piece is one byte. A negative `chunks` sends the whole body with its end marker.
    r.chunkSize = std::max(1, chunkSize);
    r.sendChunks = chunks;
    return r;
}

// Empty bytes do not count as a raw answer: writeReply() tests raw for emptiness and would then
// send an ordinary 200 with an empty body.
FakeReply FakeReply::verbatim(const QByteArray &bytes)
{
    FakeReply r;
    r.raw = bytes;
    return r;
}

FakeReply FakeReply::dropped()
{
    FakeReply r;
    r.drop = true;
    return r;
}

// One entry of the route table. A set handler takes precedence over replies; with neither, a match
// yields a default FakeReply, a 200 with an empty body, and not the fallback.
struct FakeRoute {
    QByteArray method;
    QByteArray path;
    QList<FakeReply> replies;
    // Index of the reply to give next. It stops at the last one: three replies are served as 0, 1,
    // 2, 2, and so on.
    int next = 0;
    FakeHandler handler;
    bool prefix = false;  // matches every path that starts with `path`
};

namespace {

QByteArray fakeReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

}  // namespace

struct FakeHttpService::Impl {
    mutable QMutex mutex;
    QList<FakeRoute> routes;
    FakeReply fallback = FakeReply::text("not found", 404);
    QList<FakeRequest> requests;
    LoopbackServer net{QStringLiteral("FakeHttpService")};
    // Owns every open connection in the server thread, so that stop() closes
    // and frees them all, answered or not.
    QObject *sockets = nullptr;

    // Picks the reply for a request; runs in the server thread.
    FakeReply answer(const FakeRequest &req)
    {
        FakeHandler handler;
        FakeReply reply;
        bool found = false;
        {
            QMutexLocker lock(&mutex);
            // Recorded before any matching, so requests that end in the fallback, a drop or a
            // delayed reply are counted too.
            requests.append(req);
            // The path without its query: "/a?x=1" gives "/a". Exact routes are compared with both
            // forms, so a route "/a" takes any query while a route "/a?x=1" takes just that one.
            // If both are registered, the earlier in the list wins.
            const QByteArray pathOnly = req.path.left(req.path.indexOf('?') < 0 ? req.path.size()
                                                                                  : req.path.indexOf('?'));
            // An exact route wins over a prefix route; among prefix routes the longest.
            FakeRoute *match = nullptr;
            // An exact hit ends the loop, so a match carried from one round to the next is a
            // prefix route, and comparing path sizes keeps the longest. The pointer refers into
            // the list and is valid just while the lock is held.
            for (auto &r : routes) {
                if (r.method.compare(req.method, Qt::CaseInsensitive) != 0)
                    continue;
                if (!r.prefix && (r.path == req.path || r.path == pathOnly)) {
                    match = &r;
                    break;
                }
                if (r.prefix && pathOnly.startsWith(r.path) && (!match || match->path.size() < r.path.size()))
                    match = &r;
            }
            if (match) {
                FakeRoute &r = *match;
                found = true;
                if (r.handler) {
                    // Copied out so that it can be called after the lock is released. A handler
                    // may therefore call route() or requests() itself without blocking on the
                    // non-recursive mutex, and may run although its route was replaced meanwhile.
                    handler = r.handler;
                } else if (!r.replies.isEmpty()) {
                    reply = r.replies.at(std::min<int>(r.next, int(r.replies.size()) - 1));
                    if (r.next < r.replies.size() - 1)
                        ++r.next;
                }
            }
            if (!found)
                reply = fallback;
        }
        if (handler)
            reply = handler(req);
        return reply;
    }

    // Sends one reply and ends the connection. The cases are tried in order: drop, then raw bytes,
    // then a built response, so drop wins when several are set. The socket frees itself on each
    // path, because the disconnected handler in start() leaves sockets marked fakeDone alone.
    static void writeReply(QTcpSocket *s, const FakeReply &r)
    {
        if (r.drop) {
            s->abort();
            s->deleteLater();
            return;
        }
        if (!r.raw.isEmpty()) {
            s->write(r.raw);
            // disconnectFromHost() lets the queued bytes go out before it closes, whereas abort()
            // would discard them.
            s->disconnectFromHost();
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + fakeReasonPhrase(r.status) + "\r\n";
        for (const auto &h : r.headers)
            out += h.first + ": " + h.second + "\r\n";
        if (r.chunkSize > 0) {
            out += "Transfer-Encoding: chunked\r\n";
            out += "Connection: close\r\n\r\n";
            int sent = 0;
            // Chunk sizes are written in hex. A body of 20 bytes with chunkSize 16 gives pieces
            // headed "10" and "4", then the end marker. With sendChunks 1 the first piece goes out
            // alone; with 0 just the headers do.
            for (qsizetype at = 0; at < r.body.size(); at += r.chunkSize) {
                if (r.sendChunks >= 0 && sent >= r.sendChunks)
                    break;
                const QByteArray piece = r.body.mid(at, r.chunkSize);
                out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
                ++sent;
            }
            // Any sendChunks of 0 or more leaves out the end marker, even when every piece was
            // sent, so the client still sees a broken-off transfer.
            if (r.sendChunks < 0)
                out += "0\r\n\r\n";
        } else {
            // The announced length is independent of what follows: a body of 100 bytes with
            // sendBytes 30 announces 100 and sends 30. A sendBytes above the body's size sends the
            // whole body.
            out += "Content-Length: " + QByteArray::number(r.contentLength >= 0 ? r.contentLength : r.body.size())
                + "\r\n";
            out += "Connection: close\r\n\r\n";
            out += r.sendBytes >= 0 ? r.body.left(r.sendBytes) : r.body;
        }
        s->write(out);
        s->disconnectFromHost();
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }

    void onReadyRead(QTcpSocket *s)
    {
        // A request may arrive in several reads, so earlier bytes are put in front of the new ones
        // and parsing starts afresh each time.
        QByteArray buf = s->property("fakeBuf").toByteArray() + s->readAll();
        if (buf.startsWith('\x16')) {
            // A TLS hello: this plain server cannot answer it, so the client
            // learns at once instead of waiting for its time-out.
            s->abort();
            return;
        }
        // The blank line ends the headers. For "GET / HTTP/1.1", "Host: a" and the blank line, end
        // is 23 and the body starts at 27; with a Content-Length of 5 the request would be whole
        // at 32 bytes.
        const int end = buf.indexOf("\r\n\r\n");
        if (end < 0) {
            s->setProperty("fakeBuf", buf);
            return;
        }
        FakeRequest req;
        // Splitting at '\n' leaves a '\r' on each line, which trimmed() removes. value() gives an
        // empty string for a missing part, so a malformed request line yields an empty method or
        // path and goes on to the fallback or a matching route.
        const QList<QByteArray> lines = buf.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.method = first.value(0);
        req.path = first.value(1);
        qsizetype length = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const int colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            req.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        if (buf.size() < end + 4 + length) {
            s->setProperty("fakeBuf", buf);
            return;
        }
        req.body = buf.mid(end + 4, length);
        s->setProperty("fakeBuf", QByteArray());
        // Set before the reply is chosen, so that further bytes on this socket are ignored while a
        // delayed reply is pending and start()'s disconnected handler leaves the freeing to
        // writeReply().
        s->setProperty("fakeDone", true);
        const FakeReply reply = answer(req);
        if (reply.delayMs > 0) {
            QPointer<QTcpSocket> guard(s);
            // The socket is the timer's context object, so if stop() deletes it during the delay
            // the reply is not sent.
            QTimer::singleShot(reply.delayMs, s, [guard, reply] {
                if (guard)
                    writeReply(guard, reply);
            });
        } else {
            writeReply(s, reply);
        }
    }
};

FakeHttpService::FakeHttpService() : d(std::make_unique<Impl>()) {}

FakeHttpService::~FakeHttpService()
{
    stop();
}

bool FakeHttpService::start()
{
    Impl *impl = d.get();
    // A second start() keeps the running server and its port.
    if (d->net.isRunning())
        return true;
    return d->net.start([impl](QTcpSocket *s) {
        if (!impl->sockets)
            impl->sockets = new QObject;  // created in the server thread, freed by stop()
        // Parent and child must live in the same thread, which is why the parent object is made
        // here on the first connection and not in the constructor.
        s->setParent(impl->sockets);
        QObject::connect(s, &QTcpSocket::readyRead, s, [impl, s] {
            if (!s->property("fakeDone").toBool())
                impl->onReadyRead(s);
        });
        // Frees sockets whose client left, or that were aborted, before a whole request was read.
        QObject::connect(s, &QTcpSocket::disconnected, s, [s] {
            if (!s->property("fakeDone").toBool())
                s->deleteLater();
        });
    });
}

void FakeHttpService::stop()
{
    Impl *impl = d.get();
    d->net.stop([impl] {
        delete impl->sockets;
        // Lets a later start() create a new parent. The pointer is still null when no client ever
        // connected, and deleting that does nothing.
        impl->sockets = nullptr;
    });
}

quint16 FakeHttpService::port() const
{
    return d->net.port();
}

QString FakeHttpService::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->net.port());
}

void FakeHttpService::route(const QByteArray &method, const QByteArray &path, const QList<FakeReply> &replies)
{
    QMutexLocker lock(&d->mutex);
    // Replaces an exact route of the same method and path, which also restarts its script at the
    // first reply. A prefix route with the same text stays. Paths compare case-sensitively,
    // methods do not.
    d->routes.removeIf([&](const FakeRoute &r) {
        return !r.prefix && r.method.compare(method, Qt::CaseInsensitive) == 0 && r.path == path;
    });
    FakeRoute r;
    r.method = method;
    r.path = path;
    r.replies = replies;
    d->routes.append(r);
}

void FakeHttpService::route(const QByteArray &method, const QByteArray &path, const FakeReply &reply)
{
    route(method, path, QList<FakeReply>{reply});
}

void FakeHttpService::route(const QByteArray &method, const QByteArray &path, FakeHandler handler)
{
    QMutexLocker lock(&d->mutex);
    d->routes.removeIf([&](const FakeRoute &r) {
        return !r.prefix && r.method.compare(method, Qt::CaseInsensitive) == 0 && r.path == path;
    });
    FakeRoute r;
    r.method = method;
    r.path = path;
    r.handler = std::move(handler);
    d->routes.append(r);
}

// The prefix is compared as plain bytes, not by path segment: "/api" also matches "/apix".
// Registering the same method and prefix again replaces the handler.
void FakeHttpService::routePrefix(const QByteArray &method, const QByteArray &prefix, FakeHandler handler)
{
    QMutexLocker lock(&d->mutex);
    d->routes.removeIf([&](const FakeRoute &r) {
        return r.prefix && r.method.compare(method, Qt::CaseInsensitive) == 0 && r.path == prefix;
    });
    FakeRoute r;
    r.method = method;
    r.path = prefix;
    r.handler = std::move(handler);
    r.prefix = true;
    d->routes.append(r);
}

void FakeHttpService::setFallback(const FakeReply &reply)
{
    QMutexLocker lock(&d->mutex);
    d->fallback = reply;
}

// The fallback stays as set, so after this each request is answered with it.
void FakeHttpService::clearRoutes()
{
    QMutexLocker lock(&d->mutex);
    d->routes.clear();
}

// Returns a snapshot; requests that arrive later do not change the list the caller holds.
QList<FakeRequest> FakeHttpService::requests() const
{
    QMutexLocker lock(&d->mutex);
    return d->requests;
}

int FakeHttpService::requestCount() const
{
    QMutexLocker lock(&d->mutex);
    return int(d->requests.size());
}

FakeRequest FakeHttpService::lastRequest() const
{
    QMutexLocker lock(&d->mutex);
    return d->requests.isEmpty() ? FakeRequest() : d->requests.last();
}

// Empties the log alone: routes keep their place in their scripts.
void FakeHttpService::clearRequests()
{
    QMutexLocker lock(&d->mutex);
    d->requests.clear();
}

}  // namespace quxor::testing
