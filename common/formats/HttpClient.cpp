/*
 * Sends HTTP/1.1 requests over plain or TLS sockets and turns each outcome into a result with a
 * Turkish error text. HttpClient::send() checks the address, runs one HcExchange per hop and
 * decides itself whether to follow a redirect. An exchange waits in a local event loop while
 * socket signals fill a buffer and a stage machine takes the reply apart; a whole reply, a fault,
 * the time-out, the size limit or a user stop ends it. send() therefore blocks its caller, though
 * events other than user input are still handled. A body is passed on only when it arrived whole.
 */
#include "common/formats/HttpClient.h"

#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpSocket>

#include <algorithm>
#include <memory>

#include "common/formats/FormatsSettings.h"
#include "common/formats/clsHttpEvents.h"

namespace qx::formats {

// The first of several equal names wins. A missing header and an empty one look the same here;
// hasHeader() tells them apart.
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

// 30000 gives "30 saniye", 1500 gives "1,5 saniye" and 1250 gives "1,25 saniye"; a negative time
// counts as 0.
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

// Stricter than toLongLong(), which would also take a sign or surrounding blanks. Empty text
// fails.
bool hcDigitsOnly(const QByteArray &t, bool hex)
{
    if (t.isEmpty())
        return false;
    for (const char c : t)
        if (!((c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))))
            return false;
    return true;
}

}  // namespace

namespace {

// What broke a transfer, in the user's words below.
enum class HcFault {
    None,
    Refused,
    Closed,
    HostNotFound,
    Timeout,
    Tls,
    Network,
    Protocol,
    Other,
};

// The texts are fragments in lower case, because send() sets them inside its own sentences.
QString hcTransportText(HcFault e)
{
    switch (e) {
    case HcFault::Refused: return QStringLiteral("sunucu bağlantıyı reddetti");
    case HcFault::Closed: return QStringLiteral("sunucu bağlantıyı kapattı");
    case HcFault::HostNotFound: return QStringLiteral("sunucu adı bulunamadı");
    case HcFault::Timeout: return QStringLiteral("bağlantı zaman aşımına uğradı");
    case HcFault::Tls: return QStringLiteral("güvenli bağlantı (SSL) kurulamadı");
    case HcFault::Network: return QStringLiteral("ağ bağlantısı yok");
    case HcFault::Protocol: return QStringLiteral("sunucunun yanıtı HTTP kurallarına uymuyor");
    default: return QStringLiteral("iletişim hatası");
    }
}

HcFault hcFaultOf(QAbstractSocket::SocketError e)
{
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError: return HcFault::Refused;
    case QAbstractSocket::RemoteHostClosedError: return HcFault::Closed;
    case QAbstractSocket::HostNotFoundError: return HcFault::HostNotFound;
    case QAbstractSocket::SocketTimeoutError: return HcFault::Timeout;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError: return HcFault::Tls;
    case QAbstractSocket::NetworkError: return HcFault::Network;
    default: return HcFault::Other;
    }
}

// Whole megabytes are written without decimals: 33554432 bytes give "32" and 1572864 give "1,5".
QString hcMegabytes(qint64 bytes)
{
    QString t = QString::number(double(bytes) / (1024.0 * 1024.0), 'f', bytes % (1 << 20) == 0 ? 0 : 1);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

// A server reached by its IP address must name that address among the
// certificate's alternative names; a common name that reads like the address
// proves nothing. Host names are checked by the TLS layer itself.
bool hcCertificateNamesAddress(const QSslCertificate &cert, const QString &host)
{
    const QHostAddress address(host);
    // A host name does not parse as an address and passes here, left to the TLS check.
    if (address.isNull())
        return true;
    const auto names = cert.subjectAlternativeNames();
    // StrictConversion keeps an IPv4 address from matching its IPv6-mapped form.
    for (auto it = names.constBegin(); it != names.constEnd(); ++it)
        if (it.key() == QSsl::AlternativeNameEntryType::IpAddressEntry
            && QHostAddress(it.value()).isEqual(address, QHostAddress::StrictConversion))
            return true;
    return false;
}

// Ten redirects are followed, so one send() makes at most eleven exchanges.
constexpr int kMaxRedirects = 10;
// A status line or header longer than this is no HTTP peer.
constexpr qsizetype kMaxHeadLine = 64 * 1024;
constexpr int kMaxHeaderCount = 200;

bool hcHeaderIs(const QByteArray &a, const char *b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// One request and its reply on a connection of its own. The reply is read
// by its own framing (length, chunks or the close), so that a connection
// that breaks before the announced length or the last chunk is a failure
// and never a shorter body.
class HcExchange
{
public:
    HcExchange(const QUrl &url, const QByteArray &method, const HttpHeaders &headers, const QByteArray &body,
               qint64 cap, int timeoutMs, clsHttpEvents *ev, HttpResult &res)
        : url_(url), method_(method), headers_(headers), body_(body), cap_(cap), timeoutMs_(timeoutMs), ev_(ev),
          res_(res)
    {}

    HcFault fault = HcFault::None;
    bool done = false;       // the reply came whole
    bool gotStatus = false;  // a final status line arrived
    QString detail;

    // Meant to be called once per object, as the parser state is not reset. The handlers are bound
    // to the local loop object, so none of them can run after this method returns.
    void run()
    {
        const bool tls = url_.scheme() == QLatin1String("https");
        const quint16 port = quint16(url_.port(tls ? 443 : 80));
        std::unique_ptr<QTcpSocket> sock;
        if (tls) {
            auto *ssl = new QSslSocket;
            QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
            // A certificate that fails the check raises sslErrors, and the handler below ends the
            // exchange; nothing here tells the socket to ignore such errors.
            conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
            ssl->setSslConfiguration(conf);
            ssl->setPeerVerifyName(url_.host());
            sock.reset(ssl);
        } else {
            sock = std::make_unique<QTcpSocket>();
        }
        sock_ = sock.get();
        QEventLoop loop;
        loop_ = &loop;
        // One timer covers connecting, the handshake and the whole reply, and arriving data does
        // not restart it. Each redirect starts a new exchange with a new timer, so three hops at
        // 10 seconds may take up to 30.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            res_.timedOut = true;
            finish();
        });
        const auto start = [this] { sock_->write(requestBytes()); };
        if (tls) {
            auto *ssl = static_cast<QSslSocket *>(sock_);
            // The request is written only after the handshake and the address check, so no
            // credential or body leaves before the server has proved its name.
            QObject::connect(ssl, &QSslSocket::encrypted, &loop, [this, ssl, start] {
                if (!hcCertificateNamesAddress(ssl->peerCertificate(), url_.host())) {
                    detail = QStringLiteral("The certificate does not name the address %1").arg(url_.host());
                    fail(HcFault::Tls);
                    return;
                }
                start();
            });
            QObject::connect(ssl, &QSslSocket::sslErrors, &loop, [this](const QList<QSslError> &errs) {
                if (!errs.isEmpty())
                    detail = errs.first().errorString();
                fail(HcFault::Tls);
            });
        } else {
            QObject::connect(sock_, &QTcpSocket::connected, &loop, start);
        }
        QObject::connect(sock_, &QTcpSocket::readyRead, &loop, [this] { readSome(); });
        QObject::connect(sock_, &QTcpSocket::disconnected, &loop, [this] { atClose(); });
        QObject::connect(sock_, &QTcpSocket::errorOccurred, &loop, [this](QAbstractSocket::SocketError e) {
            // A close by the server is not a fault in itself; atClose() judges it by the stage the
            // reply has reached.
            if (e == QAbstractSocket::RemoteHostClosedError) {
                atClose();
                return;
            }
            if (detail.isEmpty())
                detail = sock_->errorString();
            fail(hcFaultOf(e));
        });
        // Zero or a negative time-out becomes one millisecond, not an endless wait.
        timer.start(std::max(1, timeoutMs_));
        if (tls)
            static_cast<QSslSocket *>(sock_)->connectToHostEncrypted(url_.host(), port);
        else
            sock_->connectToHost(url_.host(), port);
        // A quit() before exec() has no effect, so an exchange that ended while connecting must
        // not enter the loop. User input is held back, so that clicks and keys cannot start other
        // work during the wait.
        if (!finished_)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        timer.stop();
        // This cuts the signal connections, not the network. It comes before abort(), which could
        // otherwise emit disconnected and run atClose() on an exchange already over.
        sock_->disconnect();
        sock_->abort();
        loop_ = nullptr;
        sock_ = nullptr;
    }

private:
    // Status leads to Headers, and a 1xx reply leads back. The body then follows one of three
    // paths: Length, the cycle ChunkSize, ChunkData, ChunkEnd closed by Trailers, or UntilClose.
    enum class Stage { Status, Headers, Length, ChunkSize, ChunkData, ChunkEnd, Trailers, UntilClose, Done };

    QByteArray requestBytes() const
    {
        QByteArray target = url_.path(QUrl::FullyEncoded).toLatin1();
        if (target.isEmpty())
            target = "/";
        if (url_.hasQuery())
            target += '?' + url_.query(QUrl::FullyEncoded).toLatin1();
        QByteArray out = method_ + ' ' + target + " HTTP/1.1\r\n";
        bool hasHost = false, hasType = false, hasAgent = false;
        for (const auto &h : headers_) {
            hasHost |= hcHeaderIs(h.first, "Host");
            hasType |= hcHeaderIs(h.first, "Content-Type");
            hasAgent |= hcHeaderIs(h.first, "User-Agent");
        }
        if (!hasHost) {
            QByteArray host = url_.host(QUrl::FullyEncoded).toLatin1();
            // host() gives an IPv6 address without its brackets. They are put back so that its
            // colons cannot be mistaken for the port: ::1 with port 8080 becomes [::1]:8080.
            if (host.contains(':'))
                host = '[' + host + ']';
            if (url_.port() != -1)
                host += ':' + QByteArray::number(url_.port());
            out += "Host: " + host + "\r\n";
        }
        if (!hasAgent)
            out += "User-Agent: QUXOR\r\n";
        for (const auto &h : headers_) {
            if (hcHeaderIs(h.first, "Content-Length") || hcHeaderIs(h.first, "Connection")
                || hcHeaderIs(h.first, "Transfer-Encoding"))
                continue;  // the framing is ours
            out += h.first + ": " + h.second + "\r\n";
        }
        // A POST or PUT with an empty body still announces length 0, so the server does not have
        // to guess whether a body follows.
        const bool sendsBody = !body_.isEmpty() || method_ == "POST" || method_ == "PUT";
        if (sendsBody) {
            if (!hasType && !body_.isEmpty())
                out += "Content-Type: application/x-www-form-urlencoded\r\n";
            out += "Content-Length: " + QByteArray::number(body_.size()) + "\r\n";
        }
        // Each exchange has its own connection, so the server is told not to keep it open for
        // another request.
        out += "Connection: close\r\n\r\n";
        if (sendsBody)
            out += body_;
        return out;
    }

    // Every way to end an exchange passes through here. The flag matters as much as quit(): it
    // stops parse() and turns later socket signals into no-ops.
    void finish()
    {
        finished_ = true;
        if (loop_)
            loop_->quit();
    }

    // The first cause stands; errors that follow from it are ignored.
    void fail(HcFault f)
    {
        if (finished_)
            return;
        if (fault == HcFault::None)
            fault = f;
        finish();
    }

    void complete()
    {
        stage_ = Stage::Done;
        done = true;
        finish();
    }

    // A connection that ends where the reply may end (no length given) is
    // the end of the body; anywhere else the reply is cut.
    void atClose()
    {
        if (finished_)
            return;
        // Bytes may still wait in the socket when it closes, and they can complete the reply, so
        // they are parsed before the stage is judged.
        readSome();
        if (finished_)
            return;
        if (stage_ == Stage::UntilClose) {
            complete();
            return;
        }
        if (detail.isEmpty())
            detail = QStringLiteral("The remote host closed the connection");
        fail(HcFault::Closed);
    }

    // False means either that the line end has not arrived or that fail() was called; parse()
    // returns in both cases. pos_ moves only past a full line, so a partial one is looked at again
    // with more data. A bare LF is accepted as a line end.
    bool takeLine(QByteArray &line)
    {
        const qsizetype nl = buf_.indexOf('\n', pos_);
        if (nl < 0) {
            if (buf_.size() - pos_ > kMaxHeadLine) {
                detail = QStringLiteral("Header line too long");
                fail(HcFault::Protocol);
            }
            return false;
        }
        line = buf_.mid(pos_, nl - pos_);
        if (line.endsWith('\r'))
            line.chop(1);
        pos_ = nl + 1;
        return true;
    }

    void readSome()
    {
        if (finished_ || !sock_)
            return;
        buf_ += sock_->readAll();
        parse();
        // Keep the buffer small on long bodies.
        if (pos_ > 0 && (pos_ > (1 << 16) || pos_ == buf_.size())) {
            // remove() shifts the unread rest to the front, so it waits until more than 65536
            // bytes are used or nothing is left to shift.
            buf_.remove(0, pos_);
            pos_ = 0;
        }
    }

    // May end the exchange, so callers must look at finished_ before they treat the body as
    // complete.
    void addBody(const QByteArray &piece)
    {
        // Tested before appending, so the body never grows past the cap; a body of exactly the cap
        // fits. This also covers chunked and unannounced lengths, which cannot be refused in
        // advance.
        if (res_.body.size() + piece.size() > cap_) {
            res_.tooLarge = true;
            finish();
            return;
        }
        res_.body += piece;
        // Progress needs an announced length; otherwise length_ stays -1 and no percentage is
        // raised.
        if (ev_ && length_ > 0) {
            const int percent = int(res_.body.size() * 100 / length_);
            // Raised only when the whole number changes: 50 of 200 bytes give 25, and 51 give 25
            // again. A true answer from the handler stops the transfer.
            if (percent != lastPercent_) {
                lastPercent_ = percent;
                if (ev_->raisePercent(percent)) {
                    res_.aborted = true;
                    finish();
                }
            }
        }
    }

    // Chooses how the end of the body is found. The order matters: replies without a body come
    // first, then the transfer coding, which overrides a length, then the length, and last the
    // close of the connection.
    void headersDone()
    {
        // These replies carry no body even when their headers announce one; waiting for it would
        // end in a time-out or a false report of a cut reply.
        const bool noBody = method_ == "HEAD" || res_.status == 204 || res_.status == 304;
        QByteArray te, cl;
        for (const auto &h : res_.headers) {
            if (hcHeaderIs(h.first, "Transfer-Encoding"))
                te = h.second.trimmed().toLower();
            else if (hcHeaderIs(h.first, "Content-Length"))
                cl = h.second.trimmed();
        }
        if (noBody) {
            complete();
            return;
        }
        if (!te.isEmpty() && te != "identity") {
            if (!te.endsWith("chunked")) {
                detail = QStringLiteral("Unsupported transfer coding");
                fail(HcFault::Protocol);
                return;
            }
            stage_ = Stage::ChunkSize;
            return;
        }
        if (!cl.isEmpty()) {
            // Eighteen digits always fit into a signed 64-bit number, so the conversion cannot
            // overflow.
            bool ok = hcDigitsOnly(cl, false) && cl.size() <= 18;
            const qlonglong n = ok ? cl.toLongLong(&ok) : -1;
            if (!ok || n < 0) {
                detail = QStringLiteral("Bad Content-Length");
                fail(HcFault::Protocol);
                return;
            }
            // An announced size above the cap is refused before any of the body is stored.
            if (n > cap_) {
                res_.tooLarge = true;
                finish();
                return;
            }
            length_ = n;
            // The Length stage waits for bytes, and for an empty body none would come.
            if (n == 0)
                complete();
            else
                stage_ = Stage::Length;
            return;
        }
        stage_ = Stage::UntilClose;
    }

    // Goes as far as the buffered bytes allow. A return means waiting for more data, with stage_
    // and pos_ marking where to resume; a break goes on with the next stage at once.
    void parse()
    {
        QByteArray line;
        while (!finished_) {
            switch (stage_) {
            case Stage::Status: {
                if (!takeLine(line))
                    return;
                // "HTTP/1.1 200 OK"
                const QList<QByteArray> parts = line.split(' ');
                bool ok = false;
                const int code = parts.size() >= 2 ? parts[1].toInt(&ok) : 0;
                if (!line.startsWith("HTTP/1.") || !ok || code < 100 || code > 999) {
                    detail = QStringLiteral("Bad status line");
                    fail(HcFault::Protocol);
                    return;
                }
                res_.status = code;
                // Drops the headers of an interim reply, so they do not mix with those of the
                // final one.
                res_.headers.clear();
                stage_ = Stage::Headers;
                break;
            }
            case Stage::Headers: {
                if (!takeLine(line))
                    return;
                if (line.isEmpty()) {
                    if (res_.status < 200) {  // interim reply (100 Continue)
                        stage_ = Stage::Status;
                        break;
                    }
                    // Set only when the final header block is closed. A connection cut inside the
                    // headers leaves it false, and send() then reports an unreachable server, not
                    // an incomplete reply.
                    gotStatus = true;
                    headersDone();
                    break;
                }
                const qsizetype colon = line.indexOf(':');
                // A colon in first place would mean an empty name. The count limit refuses the
                // 201st header.
                if (colon <= 0 || res_.headers.size() >= kMaxHeaderCount) {
                    detail = QStringLiteral("Bad header line");
                    fail(HcFault::Protocol);
                    return;
                }
                res_.headers.append(qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
                break;
            }
            case Stage::Length: {
                const qsizetype avail = buf_.size() - pos_;
                if (avail <= 0)
                    return;
                // Takes no more than the announced length: with 10 announced, 4 received and 8 in
                // the buffer, 6 are used and 2 stay unread.
                const qsizetype take = qsizetype(std::min<qint64>(avail, length_ - got_));
                addBody(buf_.mid(pos_, take));
                pos_ += take;
                got_ += take;
                // addBody() may have stopped the exchange on its last piece, and that must not be
                // turned into a completed reply.
                if (!finished_ && got_ == length_)
                    complete();
                break;
            }
            case Stage::ChunkSize: {
                if (!takeLine(line))
                    return;
                // Text after a semicolon is a chunk extension and is dropped: "1a;x=1" gives 26
                // bytes.
                const qsizetype semi = line.indexOf(';');
                const QByteArray hex = (semi >= 0 ? line.left(semi) : line).trimmed();
                // Hex digits only: a sign or "0x" that a lenient number reader
                // lets through is where two parsers start to disagree.
                bool ok = hcDigitsOnly(hex, true);
                const qlonglong n = ok ? hex.toLongLong(&ok, 16) : -1;
                // Fifteen hex digits stay below 2 to the power of 60, clear of the sign bit.
                if (hex.isEmpty() || !ok || n < 0 || hex.size() > 15) {
                    detail = QStringLiteral("Bad chunk size");
                    fail(HcFault::Protocol);
                    return;
                }
                chunkLeft_ = n;
                // A chunk of size 0 closes the body, but the reply counts as whole only after the
                // trailer lines and their empty line.
                stage_ = n == 0 ? Stage::Trailers : Stage::ChunkData;
                break;
            }
            case Stage::ChunkData: {
                const qsizetype avail = buf_.size() - pos_;
                if (avail <= 0)
                    return;
                const qsizetype take = qsizetype(std::min<qint64>(avail, chunkLeft_));
                addBody(buf_.mid(pos_, take));
                pos_ += take;
                chunkLeft_ -= take;
                if (chunkLeft_ == 0)
                    stage_ = Stage::ChunkEnd;
                break;
            }
            case Stage::ChunkEnd:
                if (!takeLine(line))
                    return;
                // The data must be followed at once by a line end; anything else means the
                // announced size and the bytes sent do not agree.
                if (!line.isEmpty()) {
                    detail = QStringLiteral("Chunk without its line end");
                    fail(HcFault::Protocol);
                    return;
                }
                stage_ = Stage::ChunkSize;
                break;
            case Stage::Trailers:
                if (!takeLine(line))
                    return;
                // Trailer lines are read and dropped; they do not join the headers.
                if (line.isEmpty())
                    complete();
                break;
            case Stage::UntilClose: {
                const qsizetype avail = buf_.size() - pos_;
                if (avail <= 0)
                    return;
                // All that arrives is body here, and only atClose() can complete the reply.
                addBody(buf_.mid(pos_, avail));
                pos_ += avail;
                break;
            }
            case Stage::Done:
                return;
            }
        }
    }

    QUrl url_;
    QByteArray method_;
    // A reference to the list in send(), which must outlive the exchange; the same holds for res_,
    // which is filled while the reply is read.
    const HttpHeaders &headers_;
    QByteArray body_;
    qint64 cap_;
    int timeoutMs_;
    clsHttpEvents *ev_;
    HttpResult &res_;

    // Points into run()'s local objects and is set to null before they go, as is loop_.
    QTcpSocket *sock_ = nullptr;
    QEventLoop *loop_ = nullptr;
    bool finished_ = false;
    Stage stage_ = Stage::Status;
    QByteArray buf_;
    // The first unread byte of buf_; whatever lies before it is used up and waits for removal.
    qsizetype pos_ = 0;
    qint64 length_ = -1;
    qint64 got_ = 0;
    qint64 chunkLeft_ = 0;
    // Starts below 0 so that a first value of 0 percent is raised too.
    int lastPercent_ = -1;
};

bool hcIsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool hcSameOrigin(const QUrl &a, const QUrl &b)
{
    const auto port = [](const QUrl &u) { return u.port(u.scheme() == QLatin1String("https") ? 443 : 80); };
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

// What proves who the caller is stays with the origin it was meant for.
void hcDropCredentials(HttpHeaders &headers)
{
    headers.erase(std::remove_if(headers.begin(), headers.end(),
                                 [](const auto &h) {
                                     return hcHeaderIs(h.first, "Authorization") || hcHeaderIs(h.first, "Cookie")
                                            || hcHeaderIs(h.first, "Proxy-Authorization");
                                 }),
                  headers.end());
}

}  // namespace

// A request refused before the first exchange raises no events. After raiseBegin() each path runs
// to the end of the method, so begin and end come in pairs.
HttpResult HttpClient::send(const HttpRequest &request)
{
    HttpResult res;
    QUrl url(request.url);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        res.error = QStringLiteral("Geçersiz internet adresi: %1").arg(request.url);
        return res;
    }
    // The message leaves out user info and the query, as they may hold the very data being
    // protected.
    if (request.sensitive && url.scheme() == QLatin1String("http") && !request.allowPlainHttp) {
        res.error = QStringLiteral("Kimlik ya da vergi bilgisi şifresiz (http) bağlantıyla gönderilmez: %1")
                        .arg(url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        return res;
    }
    const qint64 cap = request.maxReplyBytes > 0 ? request.maxReplyBytes : maxReplyBytes();
    clsHttpEvents *ev = events_;
    if (ev)
        ev->raiseBegin();

    // Working copies, because a redirect may change method, body and headers while the caller's
    // request stays as it is.
    QByteArray method = request.method.toUpper();
    QByteArray body = request.body;
    HttpHeaders headers = request.headers;
    // Each hop is compared with the first address, not with the one before it. Dropped credentials
    // are not put back, even if a later hop returns here.
    const QUrl origin = url;
    QString refusedRedirect;
    bool tooManyRedirects = false;
    HcFault fault = HcFault::None;
    bool whole = false;
    bool gotStatus = false;
    for (int hop = 0;; ++hop) {
        // A fresh result per hop keeps headers and body of a redirect reply out of the final
        // answer.
        res = HttpResult();
        HcExchange ex(url, method, headers, body, cap, request.timeoutMs, ev, res);
        ex.run();
        fault = ex.fault;
        whole = ex.done;
        gotStatus = ex.gotStatus;
        res.detail = ex.detail;
        // A redirect status without a Location header is taken as the final answer.
        if (!whole || !hcIsRedirect(res.status) || !res.hasHeader("Location"))
            break;
        // Each redirect is looked at: https never falls back to http, and
        // credentials never follow to another origin (scheme, host and port).
        const QUrl to = url.resolved(QUrl::fromEncoded(res.header("Location")));
        const bool badScheme = to.scheme() != QLatin1String("http") && to.scheme() != QLatin1String("https");
        const bool downgrade = url.scheme() == QLatin1String("https") && to.scheme() != QLatin1String("https");
        const bool otherOrigin = !hcSameOrigin(to, origin);
        if (otherOrigin)
            hcDropCredentials(headers);
        // For a sensitive request, dropping headers is not enough, since a 307 or 308 would carry
        // the body along; a change of origin ends the chain.
        if (badScheme || downgrade || (request.sensitive && otherOrigin)) {
            refusedRedirect = to.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
            break;
        }
        if (hop >= kMaxRedirects) {
            tooManyRedirects = true;
            break;
        }
        // 303 turns any method into GET, while 301 and 302 do so only for POST. 307 and 308 repeat
        // the method and body unchanged.
        if (res.status == 303 || ((res.status == 301 || res.status == 302) && method == "POST")) {
            method = "GET";
            body.clear();
        }
        url = to;
    }

    // A status line alone is no answer: the body must have come whole too.
    res.incomplete = gotStatus && !whole && !res.timedOut && !res.aborted && !res.tooLarge;
    res.transferred = whole && !res.timedOut && !res.aborted && !res.tooLarge && refusedRedirect.isEmpty()
        && !tooManyRedirects;
    // Part of a body, or the page of a refused redirect, must not be mistaken for an answer.
    if (!res.transferred)
        res.body.clear();
    // An interim 100 or a reply cut inside its headers may have left a number here; 0 stands for
    // no final status.
    if (!gotStatus)
        res.status = 0;
    // The order matters: a time-out or a user stop also leaves the reply unfinished, but sets no
    // fault, and would otherwise end in the general text for an unreachable server.
    if (res.timedOut)
        res.error = QStringLiteral("Sunucu %1 içinde yanıt vermedi.").arg(HttpResult::secondsText(request.timeoutMs));
    else if (res.aborted)
        res.error = QStringLiteral("İşlem kullanıcı tarafından durduruldu.");
    else if (!refusedRedirect.isEmpty())
        res.error = QStringLiteral("Sunucu başka bir adrese yönlendirdi (%1); güvenlik için izlenmedi.").arg(refusedRedirect);
    else if (tooManyRedirects)
        res.error = QStringLiteral("Sunucuya ulaşılamadı: sunucu çok fazla yönlendirme yaptı.");
    else if (res.tooLarge)
        res.error = QStringLiteral("Sunucunun yanıtı %1 MB sınırını aşıyor; yanıt alınmadı.").arg(hcMegabytes(cap));
    else if (res.incomplete)
        res.error = QStringLiteral("Sunucunun yanıtı eksik geldi (%1); yanıt kullanılmadı.").arg(hcTransportText(fault));
    else if (!res.transferred)
        res.error = QStringLiteral("Sunucuya ulaşılamadı: %1.").arg(hcTransportText(fault));
    else if (!res.ok())
        res.error = QStringLiteral("Sunucu hata bildirdi (HTTP %1).").arg(res.status);
    if (ev) {
        ev->raiseInfo(QStringLiteral("HttpStatus"), QString::number(res.status));
        ev->raiseEnd(res.ok());
    }
    return res;
}

}  // namespace qx::formats
