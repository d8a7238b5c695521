/*
 * Answers SMTP clients line by line in the server thread and collects the finished mails for the
 * test thread. Each connection gets a heap-allocated Session that buffers incoming bytes, cuts
 * them into lines and runs them through a small state machine, whose state says whether the next
 * line is a command, a login answer or message text. A finished mail goes to the owner's list,
 * which the test reads as a copy. The account and the mail list are shared between the threads and
 * guarded by mutex_.
 */
#include "testing/fakes/FakeSmtpServer.h"

#include <QtCore/QMutexLocker>
#include <QtNetwork/QTcpSocket>

namespace quxor::testing {

struct FakeSmtpServer::Session
{
    enum State { Command, AuthPlain, AuthLoginUser, AuthLoginPass, Data };
    FakeSmtpServer *owner = nullptr;
    QTcpSocket *socket = nullptr;
    QByteArray buffer;
    State state = Command;
    ReceivedMail mail;
    bool authed = false;

    void reply(const QByteArray &line) { socket->write(line + "\r\n"); }

    // With an empty user_ every login passes. The accepted pair is stored in mail, so that a test
    // can see which login a mail came under.
    bool accept(const QString &user, const QString &password)
    {
        QMutexLocker lock(&owner->mutex_);
        if (!owner->user_.isEmpty() && (user != owner->user_ || password != owner->password_))
            return false;
        mail.user = user;
        mail.password = password;
        return true;
    }

    void plain(const QByteArray &arg)
    {
        // The decoded text holds three fields parted by NUL bytes, the first of which is ignored:
        // "\0bob\0pw" gives "", "bob" and "pw". Any other number of fields is refused without
        // asking accept().
        const QList<QByteArray> parts = QByteArray::fromBase64(arg).split('\0');
        if (parts.size() == 3 && accept(QString::fromUtf8(parts[1]), QString::fromUtf8(parts[2]))) {
            authed = true;
            reply("235 2.7.0 Authentication successful");
        } else {
            reply("535 5.7.8 Authentication credentials invalid");
        }
    }

    void line(const QByteArray &raw)
    {
        // Tested before the commands, so that a message line such as "QUIT" is stored and not
        // obeyed.
        if (state == Data) {
            if (raw == ".") {
                {
                    // The mail is listed before the reply goes out, so a client that has seen the
                    // 250 finds it in mails().
                    QMutexLocker lock(&owner->mutex_);
                    owner->mails_ << mail;
                }
                // The login outlasts the mail: a second mail on this connection carries the same
                // user and password.
                const QString u = mail.user, p = mail.password;
                mail = ReceivedMail();
                mail.user = u;
                mail.password = p;
                state = Command;
                reply("250 2.0.0 Ok: queued");
                return;
            }
            // read() took the line end off, so it is put back here. Of two leading dots one goes:
            // "..a" is stored as ".a".
            mail.data += (raw.startsWith("..") ? raw.mid(1) : raw) + "\r\n";
            return;
        }
        if (state == AuthPlain) {
            state = Command;
            plain(raw);
            return;
        }
        if (state == AuthLoginUser) {
            mail.user = QString::fromUtf8(QByteArray::fromBase64(raw));
            state = AuthLoginPass;
            reply("334 UGFzc3dvcmQ6");
            return;
        }
        if (state == AuthLoginPass) {
            state = Command;
            const QString p = QString::fromUtf8(QByteArray::fromBase64(raw));
            if (accept(mail.user, p)) {
                authed = true;
                reply("235 2.7.0 Authentication successful");
            } else {
                reply("535 5.7.8 Authentication credentials invalid");
            }
            return;
        }
        // Used for matching only; arguments are cut from raw, because base64 depends on case.
        const QByteArray upper = raw.toUpper();
        if (upper.startsWith("EHLO")) {
            reply("250-fake.smtp.local");
            reply("250-AUTH PLAIN LOGIN");
            reply("250 8BITMIME");
        } else if (upper.startsWith("HELO")) {
            reply("250 fake.smtp.local");
        } else if (upper.startsWith("AUTH PLAIN")) {
            const QByteArray arg = raw.mid(10).trimmed();
            // The credentials may come with the command, or as the next line after the 334.
            if (arg.isEmpty()) {
                state = AuthPlain;
                reply("334 ");
            } else {
                plain(arg);
            }
        } else if (upper.startsWith("AUTH LOGIN")) {
            const QByteArray arg = raw.mid(10).trimmed();
            if (!arg.isEmpty()) {
                mail.user = QString::fromUtf8(QByteArray::fromBase64(arg));
                state = AuthLoginPass;
                reply("334 UGFzc3dvcmQ6");
            } else {
                state = AuthLoginUser;
                reply("334 VXNlcm5hbWU6");
            }
        } else if (upper.startsWith("MAIL FROM:")) {
            bool needAuth;
            {
                QMutexLocker lock(&owner->mutex_);
                needAuth = !owner->user_.isEmpty();
            }
            if (needAuth && !authed) {
                reply("530 5.7.0 Authentication required");
                return;
            }
            // Everything after the colon is kept, brackets and parameters too: "MAIL FROM:<a>
            // SIZE=9" gives "<a> SIZE=9".
            mail.from = QString::fromUtf8(raw.mid(10).trimmed());
            mail.recipients.clear();
            mail.data.clear();
            reply("250 2.1.0 Ok");
        } else if (upper.startsWith("RCPT TO:")) {
            mail.recipients << QString::fromUtf8(raw.mid(8).trimmed());
            reply("250 2.1.5 Ok");
        } else if (upper == "DATA") {
            state = Data;
            reply("354 End data with <CR><LF>.<CR><LF>");
        } else if (upper == "RSET" || upper == "NOOP") {
            reply("250 Ok");
        } else if (upper == "QUIT") {
            reply("221 2.0.0 Bye");
            socket->disconnectFromHost();
        } else {
            reply("502 5.5.2 Command not recognized");
        }
    }

    void read()
    {
        // One read may end inside a line or hold several: after "NOOP\r\nQU" the NOOP is answered
        // and "QU" waits for more bytes.
        buffer += socket->readAll();
        for (;;) {
            const int at = int(buffer.indexOf("\r\n"));
            if (at < 0)
                break;
            const QByteArray l = buffer.left(at);
            buffer.remove(0, at + 2);
            line(l);
        }
    }
};

FakeSmtpServer::FakeSmtpServer() : server_(QStringLiteral("FakeSmtpServer")) {}

FakeSmtpServer::~FakeSmtpServer()
{
    // Must happen before the members go: mutex_ and mails_ are destroyed ahead of server_, and a
    // live session would still use them.
    stop();
}

bool FakeSmtpServer::start()
{
    return server_.start([this](QTcpSocket *socket) {
        auto *s = new Session;
        s->owner = this;
        s->socket = socket;
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [s] { s->read(); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket] { socket->deleteLater(); });
        // The socket's end frees the session, whether the socket went after a disconnect or
        // together with the server.
        QObject::connect(socket, &QObject::destroyed, [s] { delete s; });
        s->reply("220 fake.smtp.local ESMTP");
    });
}

void FakeSmtpServer::stop()
{
    if (server_.isRunning())
        server_.stop();
}

void FakeSmtpServer::setAccount(const QString &user, const QString &password)
{
    // Counts for logins from now on; a session already logged in stays so.
    QMutexLocker lock(&mutex_);
    user_ = user;
    password_ = password;
}

QList<ReceivedMail> FakeSmtpServer::mails() const
{
    QMutexLocker lock(&mutex_);
    return mails_;
}

}  // namespace quxor::testing
