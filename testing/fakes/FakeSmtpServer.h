#pragma once
// A small SMTP peer on 127.0.0.1 for tests of mail senders: it speaks
// EHLO, AUTH PLAIN and LOGIN, MAIL, RCPT, DATA, RSET, NOOP and QUIT in plain
// text, and keeps each received mail. It can refuse the login.

#include "testing/fakes/LoopbackServer.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QStringList>

namespace quxor::testing {

struct ReceivedMail
{
    QString user;
    QString password;
    QString from;
    QStringList recipients;
    QByteArray data;  // the message as sent, dot-stuffing undone
};

class FakeSmtpServer
{
public:
    FakeSmtpServer();
    ~FakeSmtpServer();
    bool start();
    void stop();
    quint16 port() const { return server_.port(); }
    // Only this user and password log in; empty: any login is taken.
    void setAccount(const QString &user, const QString &password);
    QList<ReceivedMail> mails() const;

private:
    struct Session;
    LoopbackServer server_;
    mutable QMutex mutex_;
    QList<ReceivedMail> mails_;
    QString user_, password_;
};

}  // namespace quxor::testing
