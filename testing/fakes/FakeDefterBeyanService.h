#pragma once
// A stand-in for the ledger-declaration service on 127.0.0.1: the token
// chain (integrator login, accountant's token, user change, ledger list and
// change, logout, each token of its own level in the reply header "Token")
// and the documents of both sides, kept by id: create and update echo the
// collection with one id per element in request order, find-by-id gives the
// record with its lines and "kayitlar", delete removes it. Faults are set
// before a call: an errorCode (with or without a message) on the
// accountant's token, the literal "Token" as header value, and a scripted
// reply for the next calls of a document path. Every request is recorded
// by the underlying service. Besides: the identity lookup, the taxpayer's
// sub-types and the code lists.

#include "testing/fakes/FakeHttpService.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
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

    // A document as the service keeps it: its members and its lines, each
    // line with its "id".
    struct Belge {
        QString side;  // "gider" or "gelir"
        QJsonObject record;
    };
    // Documents by id.
    QHash<QString, Belge> belgeler() const;
    // Adds a document as if entered on the service's site (under its own
    // "id" when it has one); returns its id.
    QString addBelge(const QString &side, const QJsonObject &record);
    // The next `times` calls of a document path ("/gider/delete", …) get this
    // reply instead of the service's own.
    void failNext(const QByteArray &path, const FakeReply &reply, int times = 1);

    // A code list served under "/kod/<key>" ("resultContainer" the array).
    void setKodListe(const QString &key, const QJsonArray &list);
    // A person the identity lookup knows ("ad", "soyad", "adresBilgisi", "vergiDairesiKodu").
    void addKisi(const QString &number, const QJsonObject &person);
    // The sub-types of a kind ("hizmetSatis", "ticariMalTuru") by id; create
    // gives "kod" and "id" back, every accepted call answers errorCode "0",
    // and the lists "hizmetSatisiAltTuru"/"ticariMalAltTuru" serve them.
    QHash<QString, QJsonObject> altTurler(const QByteArray &kind) const;

    FakeHttpService http;

private:
    FakeReply kodListesi(const QString &key);
    FakeReply altTurIslem(const QByteArray &kind, const QByteArray &op, const QString &id, const FakeRequest &req);
    FakeReply tokenReply(const QByteArray &token) const;
    FakeReply belgeIslem(const QByteArray &side, const QByteArray &op, const FakeRequest &req);
    FakeReply bul(const QString &id);
    bool fault(const QByteArray &path, FakeReply *out);
    QString yeniId(const QString &prefix);
    mutable QMutex mutex_;
    QList<Defter> defterler_;
    QString smmCode_, smmMessage_;
    bool literal_ = false;
    QHash<QString, Belge> belgeler_;
    QHash<QByteArray, QList<FakeReply>> faults_;
    QHash<QString, QJsonArray> kodListeleri_;
    QHash<QString, QJsonObject> kisiler_;
    QHash<QByteArray, QHash<QString, QJsonObject>> altTurler_;
    int nextId_ = 0;
};

}  // namespace quxor::testing
