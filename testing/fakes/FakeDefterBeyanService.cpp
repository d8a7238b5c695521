#include "testing/fakes/FakeDefterBeyanService.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMutexLocker>

namespace quxor::testing {

FakeDefterBeyanService::FakeDefterBeyanService() = default;

QList<QPair<QString, QString>> FakeDefterBeyanService::paths()
{
    return {{"urlLogin", "/login"},           {"urlSmmToken", "/smmToken"},     {"urlUserChange", "/userChange"},
            {"urlDefterList", "/defterList"}, {"urlDefterChange", "/defterChange"}, {"urlLogout", "/logout"}};
}

FakeReply FakeDefterBeyanService::tokenReply(const QByteArray &token) const
{
    FakeReply r = FakeReply::json("{\"status\":200}");
    r.headers.append({"Token", token});
    return r;
}

bool FakeDefterBeyanService::start()
{
    for (const QByteArray mode : {QByteArray("/test"), QByteArray("/real")}) {
        http.route("POST", mode + "/login", [this, mode](const FakeRequest &) {
            QMutexLocker l(&mutex_);
            return tokenReply(literal_ ? QByteArray("Token") : "ent" + mode);
        });
        http.route("POST", mode + "/smmToken", [this](const FakeRequest &) {
            QMutexLocker l(&mutex_);
            if (!smmCode_.isEmpty())
                return FakeReply::json(QJsonDocument(QJsonObject{{"errorCode", smmCode_}, {"errorMessage", smmMessage_}}).toJson());
            return tokenReply("smm-1");
        });
        http.route("POST", mode + "/logout", FakeReply::json("{\"status\":200}"));
        http.route("GET", mode + "/defterList", [this](const FakeRequest &) {
            QMutexLocker l(&mutex_);
            QJsonArray list;
            for (const Defter &d : defterler_)
                list.append(QJsonObject{{"id", d.id}, {"defterTipi", d.tip}, {"baslangicTarihi", d.baslangic}, {"faal", d.faal},
                                        {"varsayilan", d.varsayilan}});
            return FakeReply::json(QJsonDocument(QJsonObject{{"status", 200}, {"resultContainer", list}}).toJson());
        });
    }
    // The user change and the ledger change carry the number or id in the path.
    http.setFallback(FakeReply::json("{\"errorCode\":\"404\",\"errorMessage\":\"bilinmeyen adres\"}", 404));
    if (!http.start())
        return false;
    return true;
}

void FakeDefterBeyanService::setDefterler(const QList<Defter> &list)
{
    QMutexLocker l(&mutex_);
    defterler_ = list;
    for (const Defter &d : list)
        for (const QByteArray mode : {QByteArray("/test"), QByteArray("/real")})
            http.route("GET", mode + "/defterChange/" + d.id.toUtf8(), tokenReply("defter-" + d.id.toUtf8()));
}

void FakeDefterBeyanService::addMukellef(const QString &vergiNo)
{
    for (const QByteArray mode : {QByteArray("/test"), QByteArray("/real")})
        http.route("GET", mode + "/userChange/" + vergiNo.toUtf8(), tokenReply("muk-" + vergiNo.toUtf8()));
}

void FakeDefterBeyanService::setSmmError(const QString &code, const QString &message)
{
    QMutexLocker l(&mutex_);
    smmCode_ = code;
    smmMessage_ = message;
}

void FakeDefterBeyanService::setLiteralToken(bool on)
{
    QMutexLocker l(&mutex_);
    literal_ = on;
}

}  // namespace quxor::testing
