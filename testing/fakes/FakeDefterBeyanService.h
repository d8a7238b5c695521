#pragma once
// A stand-in for the ledger-declaration service on 127.0.0.1, as far as the
// token chain goes: the integrator login, the accountant's token, the user
// change, the ledger list and change, and the logout, each token of its own
// level in the reply header "Token". Faults are set before a call: an
// errorCode (with or without a message) on the accountant's token, the
// literal "Token" as header value, an HTTP status without a body. Every
// request is recorded by the underlying service.

#include "testing/fakes/FakeHttpService.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>

namespace quxor::testing {

class FakeDefterBeyanService
{
public:
    struct Defter {
        QString id, tip, baslangic;
        bool faal = true, varsayilan = false;
    };

    FakeDefterBeyanService();
    bool start();
    // The base address ("http://127.0.0.1:<port>" plus the mode's prefix).
    QString baseTest() const { return http.baseUrl() + QStringLiteral("/test"); }
    QString baseReal() const { return http.baseUrl() + QStringLiteral("/real"); }
    // The paths the endpoint table gives the chain's keys.
    static QList<QPair<QString, QString>> paths();

    void setDefterler(const QList<Defter> &list);
    // A taxpayer the accountant may change to (its token "muk-<number>").
    void addMukellef(const QString &vergiNo);
    // The accountant's token refused with this code and message.
    void setSmmError(const QString &code, const QString &message);
    // The integrator login answers with the literal "Token" in the header.
    void setLiteralToken(bool on);

    FakeHttpService http;

private:
    FakeReply tokenReply(const QByteArray &token) const;
    mutable QMutex mutex_;
    QList<Defter> defterler_;
    QString smmCode_, smmMessage_;
    bool literal_ = false;
};

}  // namespace quxor::testing
