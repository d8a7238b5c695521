#pragma once
// A small stand-in for the maker's web API as far as the outside document
// service (Mihsap) goes, on 127.0.0.1: it opens the enciphered credentials
// the way the real peer does, accepts one user name and password, and keeps
// what each "mihsap[…]" command brought. Other commands get a 404. The
// document fetch answers with the documents set for its kind, in XML or in
// JSON, after an optional delay (to outwait a caller's limit).

#include "testing/fakes/FakeHttpService.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QStringList>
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

    // What a fetch of a kind ("fatura", "banka") returns: the CSV texts of
    // the documents, their lines and the service's accounts, and a notice.
    struct Documents {
        QString documents, lines, accounts, notice;
    };
    enum class Format { Xml, Json };
    void setDocuments(const QString &kind, const Documents &d);
    void setFormat(Format f);
    void setFetchDelayMs(int ms);
    // The data of the calls of a command, in order.
    QStringList dataOf(const QString &command) const;

private:
    FakeReply answer(const FakeRequest &req);
    FakeHttpService http_;
    QString user_, password_;
    mutable QMutex mutex_;
    QList<Call> calls_;
    QHash<QString, Documents> documents_;
    Format format_ = Format::Xml;
    int delayMs_ = 0;
};

}  // namespace quxor::testing
