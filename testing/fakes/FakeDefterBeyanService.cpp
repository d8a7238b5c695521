#include "testing/fakes/FakeDefterBeyanService.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMutexLocker>

namespace quxor::testing {

FakeDefterBeyanService::FakeDefterBeyanService() = default;

QList<QPair<QString, QString>> FakeDefterBeyanService::paths()
{
    return {{"urlLogin", "/login"},
            {"urlSmmToken", "/smmToken"},
            {"urlUserChange", "/userChange"},
            {"urlDefterList", "/defterList"},
            {"urlDefterChange", "/defterChange"},
            {"urlLogout", "/logout"},
            {"urlGiderCreate", "/gider/create"},
            {"urlGiderUpdate", "/gider/update"},
            {"urlGiderDelete", "/gider/delete"},
            {"urlGiderFindById", "/gider/findById"},
            {"urlGiderSearch", "/gider/search"},
            {"urlGelirSearch", "/gelir/search"},
            {"urlGelirCreate", "/gelir/create"},
            {"urlGelirUpdate", "/gelir/update"},
            {"urlGelirDelete", "/gelir/delete"},
            {"urlGelirFindById", "/gelir/findById"}};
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
    for (const QByteArray &side : {QByteArray("gider"), QByteArray("gelir")}) {
        for (const QByteArray &mode : {QByteArray("/test"), QByteArray("/real")}) {
            http.route("POST", mode + '/' + side + "/search", [this, side](const FakeRequest &req) {
                FakeReply r;
                if (fault('/' + side + "/search", &r))
                    return r;
                const QJsonObject a = QJsonDocument::fromJson(req.body).object().value(QStringLiteral("attributes")).toObject();
                const QString from = a.value(QStringLiteral("baslangicTarihi")).toString().left(10);
                const QString to = a.value(QStringLiteral("bitisTarihi")).toString().left(10);
                QMutexLocker l(&mutex_);
                QJsonArray found;
                for (auto it = belgeler_.cbegin(); it != belgeler_.cend(); ++it) {
                    const QString day = it->record.value(QStringLiteral("belgeTarihi")).toString().left(10);
                    if (it->side == QString::fromLatin1(side) && day >= from && day <= to)
                        found.append(QJsonObject{{"id", it.key()}});
                }
                return FakeReply::json(QJsonDocument(QJsonObject{{"status", 200},
                                                                 {"statusMessage", QString::number(found.size()) + " kayıt bulundu."},
                                                                 {"resultContainer", QJsonObject{{"resultList", found}}}})
                                           .toJson());
            });
            for (const QByteArray &op : {QByteArray("create"), QByteArray("update"), QByteArray("delete")})
                http.route("POST", mode + '/' + side + '/' + op,
                           [this, side, op](const FakeRequest &req) { return belgeIslem(side, op, req); });
            // Ids are "B1", "B2"… in the order given; the routes of the first
            // ones stand ready, since a route cannot be added from a handler.
            for (int n = 1; n <= kIds; ++n) {
                const QString id = QStringLiteral("B") + QString::number(n);
                http.route("POST", mode + '/' + side + "/findById/" + id.toLatin1(), [this, side, id](const FakeRequest &) {
                    FakeReply r;
                    if (fault('/' + side + "/findById", &r))
                        return r;
                    return bul(id);
                });
            }
        }
    }
    // The user change and the ledger change carry the number or id in the path.
    http.setFallback(FakeReply::json("{\"errorCode\":\"404\",\"errorMessage\":\"bilinmeyen adres\"}", 404));
    if (!http.start())
        return false;
    return true;
}

QString FakeDefterBeyanService::yeniId(const QString &prefix) { return prefix + QString::number(++nextId_); }

bool FakeDefterBeyanService::fault(const QByteArray &path, FakeReply *out)
{
    QMutexLocker l(&mutex_);
    auto it = faults_.find(path);
    if (it == faults_.end() || it->isEmpty())
        return false;
    *out = it->takeFirst();
    return true;
}

FakeReply FakeDefterBeyanService::belgeIslem(const QByteArray &side, const QByteArray &op, const FakeRequest &req)
{
    FakeReply faulty;
    if (fault('/' + side + '/' + op, &faulty))
        return faulty;
    const QString collection = QString::fromLatin1(side) + QStringLiteral("Belge");
    const QString lines = collection + QStringLiteral("Detay");
    const QJsonObject body = QJsonDocument::fromJson(req.body).object();
    const QJsonArray docs = body.value(collection).toArray();
    if (docs.isEmpty())
        return FakeReply::json("{\"errorCode\":\"1001\",\"errorMessage\":\"Belge yok.\"}");
    QMutexLocker l(&mutex_);
    QJsonArray echo;
    for (const QJsonValue &v : docs) {
        QJsonObject doc = v.toObject();
        QString id = doc.value(QStringLiteral("id")).toString();
        if (op == "delete") {
            if (!belgeler_.remove(id))
                return FakeReply::json(QJsonDocument(QJsonObject{{"errorCode", "1002"}, {"errorMessage", "Belge bulunamadı: " + id}}).toJson());
            echo.append(QJsonObject{{"id", id}});
            continue;
        }
        if (op == "update" && !belgeler_.contains(id))
            return FakeReply::json(QJsonDocument(QJsonObject{{"errorCode", "1002"}, {"errorMessage", "Belge bulunamadı: " + id}}).toJson());
        if (op == "create")
            id = yeniId(QStringLiteral("B"));
        doc.insert(QStringLiteral("id"), id);
        QJsonArray kept;
        for (const QJsonValue &lv : doc.value(lines).toArray()) {
            QJsonObject line = lv.toObject();
            if (line.value(QStringLiteral("id")).toString().isEmpty())
                line.insert(QStringLiteral("id"), yeniId(QStringLiteral("S")));
            kept.append(line);
        }
        doc.insert(lines, kept);
        belgeler_.insert(id, {QString::fromLatin1(side), doc});
        echo.append(QJsonObject{{"id", id}});
    }
    return FakeReply::json(QJsonDocument(QJsonObject{{"status", 200},
                                                     {"statusMessage", "İşlem başarılı."},
                                                     {"resultContainer", QJsonObject{{collection, echo}}}})
                               .toJson());
}

FakeReply FakeDefterBeyanService::bul(const QString &id)
{
    QMutexLocker l(&mutex_);
    const auto it = belgeler_.constFind(id);
    if (it == belgeler_.constEnd())
        return FakeReply::json("{\"status\":200,\"statusMessage\":\"Kayıt bulunamadı.\",\"resultContainer\":null}");
    QJsonObject record = it->record;
    record.insert(QStringLiteral("kayitlar"), record.value(it->side + QStringLiteral("BelgeDetay")));
    return FakeReply::json(QJsonDocument(QJsonObject{{"status", 200}, {"resultContainer", record}}).toJson());
}

QHash<QString, FakeDefterBeyanService::Belge> FakeDefterBeyanService::belgeler() const
{
    QMutexLocker l(&mutex_);
    return belgeler_;
}

QString FakeDefterBeyanService::addBelge(const QString &side, const QJsonObject &record)
{
    QString id;
    {
        QMutexLocker l(&mutex_);
        id = record.value(QStringLiteral("id")).toString();
        if (id.isEmpty())
            id = yeniId(QStringLiteral("B"));
        QJsonObject doc = record;
        doc.insert(QStringLiteral("id"), id);
        const QString lines = side + QStringLiteral("BelgeDetay");
        QJsonArray kept;
        for (const QJsonValue &lv : doc.value(lines).toArray()) {
            QJsonObject line = lv.toObject();
            if (line.value(QStringLiteral("id")).toString().isEmpty())
                line.insert(QStringLiteral("id"), yeniId(QStringLiteral("S")));
            kept.append(line);
        }
        if (!kept.isEmpty())
            doc.insert(lines, kept);
        belgeler_.insert(id, {side, doc});
    }
    // An id of its own needs its find-by-id route.
    for (const QByteArray &mode : {QByteArray("/test"), QByteArray("/real")})
        http.route("POST", mode + '/' + side.toLatin1() + "/findById/" + id.toUtf8(), [this, side, id](const FakeRequest &) {
            FakeReply r;
            if (fault('/' + side.toLatin1() + "/findById", &r))
                return r;
            return bul(id);
        });
    return id;
}

void FakeDefterBeyanService::failNext(const QByteArray &path, const FakeReply &reply, int times)
{
    QMutexLocker l(&mutex_);
    for (int i = 0; i < times; ++i)
        faults_[path].append(reply);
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
