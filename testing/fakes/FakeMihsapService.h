#pragma once
// A small stand-in for the maker's web API as far as the outside document
// service (Mihsap) goes, on 127.0.0.1: it opens the enciphered credentials
// the way the real peer does, accepts one user name and password, and keeps
// what each "mihsap[…]" command brought. Other commands get a 404.

#include "testing/fakes/FakeHttpService.h"

#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>

namespace quxor::testing {

class FakeMihsapService
{
public:
    struct Call {
        QString command, module;
        QString userName, password, vkTckNo, title, data;
        bool credentialsEnciphered = false;  // both carried "_crypto" = 1
        bool accepted = false;
        QByteArray body;                     // the request as it came over the wire
    };

    FakeMihsapService(const QString &userName, const QString &password);
    bool start();
    // The base address to set as the web API's (".../api").
    QString address() const;
    QList<Call> calls() const;
    // The reply's message for an accepted chart upload.
    static QString acceptedText(int accounts);
    static QString refusedText();

private:
    FakeReply answer(const FakeRequest &req);
    FakeHttpService http_;
    QString user_, password_;
    mutable QMutex mutex_;
    QList<Call> calls_;
};

}  // namespace quxor::testing
