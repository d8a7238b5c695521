/*
 * Answers HTTP requests from records held in memory, so that a client can sign in, list ledgers,
 * search and change documents, and fetch code lists. start() registers the routes under both
 * "/test" and "/real", and the two work on the same data. Handlers for documents, address lookups,
 * sub-kinds and code lists first ask the queue filled by failNext for a prepared reply, and only
 * then do their own work. mutex_ guards the tables, queues and settings shared by the handlers and
 * the test's own calls; fault() locks it by itself, so handlers call it before they lock.
 */
#include "testing/fakes/FakeDefterBeyanService.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMutexLocker>

namespace quxor::testing {

FakeDefterBeyanService::FakeDefterBeyanService() = default;

// Pairs each address key with a path that lacks the mode: "/gider/search" is served as
// "/test/gider/search" and "/real/gider/search". An entry added here needs a route in start(), or
// its calls end at the 404 fallback.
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
            {"urlGelirFindById", "/gelir/findById"},
            {"urlAdresFindByTckno", "/adres/findByTckno"},
            {"urlHizmetSatisCreate", "/hizmetSatis/create"},
            {"urlHizmetSatisUpdate", "/hizmetSatis/update"},
            {"urlHizmetSatisDelete", "/hizmetSatis/delete"},
            {"urlTicariMalTuruCreate", "/ticariMalTuru/create"},
            {"urlTicariMalTuruUpdate", "/ticariMalTuru/update"},
            {"urlTicariMalTuruDelete", "/ticariMalTuru/delete"},
            // Code lists: each list's key under "/kod/".
            {"gelirBelgeTuru", "/kod/gelirBelgeTuru"},
            {"giderBelgeTuru", "/kod/giderBelgeTuru"},
            {"satisTuru", "/kod/satisTuru"},
            {"alisTuru", "/kod/alisTuru"},
            {"gelirKayitTuru", "/kod/gelirKayitTuru"},
            {"giderKayitTuru", "/kod/giderKayitTuru"},
            {"gelirKayitAltTuru", "/kod/gelirKayitAltTuru"},
            {"giderKayitAltTuru", "/kod/giderKayitAltTuru"},
            {"gelirKismiTevkifat", "/kod/gelirKismiTevkifat"},
            {"giderKismiTevkifat", "/kod/giderKismiTevkifat"},
            {"kismiIstisna", "/kod/kismiIstisna"},
            {"tamIstisna", "/kod/tamIstisna"},
            {"ihracKayitliTeslim", "/kod/ihracKayitliTeslim"},
            {"digerIslemler", "/kod/digerIslemler"},
            {"odemeTuru", "/kod/odemeTuru"},
            {"ozelMatrah", "/kod/ozelMatrah"},
            {"tevkifatUygulanmayan", "/kod/tevkifatUygulanmayan"},
            {"hizmetSatisiAltTuru", "/kod/hizmetSatisiAltTuru"},
            {"ticariMalAltTuru", "/kod/ticariMalAltTuru"}};
}

// Works from its argument alone and takes no lock, so callers that already hold mutex_ can use it.
// The token travels in the "Token" header; the body carries just a status.
FakeReply FakeDefterBeyanService::tokenReply(const QByteArray &token) const
{
    FakeReply r = FakeReply::json("{\"status\":200}");
    r.headers.append({"Token", token});
    return r;
}

bool FakeDefterBeyanService::start()
{
    // The handlers run after this loop has ended, so they capture mode by value; a reference would
    // dangle.
    for (const QByteArray mode : {QByteArray("/test"), QByteArray("/real")}) {
        http.route("POST", mode + "/login", [this, mode](const FakeRequest &) {
            QMutexLocker l(&mutex_);
            // The token names the mode, "ent/test" or "ent/real", so a later request shows which
            // login it came from. With literal_ set, both modes give the word "Token" as the
            // value.
            return tokenReply(literal_ ? QByteArray("Token") : "ent" + mode);
        });
        http.route("POST", mode + "/smmToken", [this](const FakeRequest &) {
            QMutexLocker l(&mutex_);
            // The error stays in force for later requests until the code is set to empty, unlike a
            // queued fault, which is used up by one request.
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
            // Here resultContainer is the array itself; the document search below wraps its hits
            // in an object with a resultList.
            return FakeReply::json(QJsonDocument(QJsonObject{{"status", 200}, {"resultContainer", list}}).toJson());
        });
    }
    for (const QByteArray &side : {QByteArray("gider"), QByteArray("gelir")}) {
        for (const QByteArray &mode : {QByteArray("/test"), QByteArray("/real")}) {
            http.route("POST", mode + '/' + side + "/search", [this, side](const FakeRequest &req) {
                FakeReply r;
                // The queue is keyed without the mode, so a fault for "/gider/search" goes to
                // whichever mode asks first.
                if (fault('/' + side + "/search", &r))
                    return r;
                const QJsonObject a = QJsonDocument::fromJson(req.body).object().value(QStringLiteral("attributes")).toObject();
                // Ten characters keep the day and drop a time of day. Year-first dates then
                // compare as text in date order, both ends included: with an end of "2024-01-31",
                // a document of "2024-01-31T10:00" is found, while uncut it would sort after the
                // end and be missed.
                const QString from = a.value(QStringLiteral("baslangicTarihi")).toString().left(10);
                const QString to = a.value(QStringLiteral("bitisTarihi")).toString().left(10);
                QMutexLocker l(&mutex_);
                QJsonArray found;
                for (auto it = belgeler_.cbegin(); it != belgeler_.cend(); ++it) {
                    const QString day = it->record.value(QStringLiteral("belgeTarihi")).toString().left(10);
                    // A hit carries the id alone; the rest of the record has to be fetched through
                    // findById. Hits come in hash order, so a test must not rely on their
                    // sequence.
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
            http.routePrefix("POST", mode + '/' + side + "/findById/", [this, side, mode](const FakeRequest &req) {
                FakeReply r;
                if (fault('/' + side + "/findById", &r))
                    return r;
                const QByteArray prefix = mode + '/' + side + "/findById/";
                // What follows the prefix, up to a query string, is the id:
                // "/test/gider/findById/B5?x=1" gives "B5".
                return bul(QString::fromUtf8(req.path.mid(prefix.size()).split('?').first()));
            });
        }
    }
    for (const QByteArray &mode : {QByteArray("/test"), QByteArray("/real")}) {
        const QByteArray lookup = mode + "/adres/findByTckno/";
        http.routePrefix("POST", lookup, [this, lookup](const FakeRequest &req) {
            FakeReply r;
            if (fault("/adres/findByTckno", &r))
                return r;
            const QString number = QString::fromUtf8(req.path.mid(lookup.size()).split('?').first());
            QMutexLocker l(&mutex_);
            const auto it = kisiler_.constFind(number);
            // An unknown number is no error here: the status is still 200 and the null
            // resultContainer tells the client that nobody was found.
            if (it == kisiler_.cend())
                return FakeReply::json("{\"status\":200,\"statusMessage\":\"Kayıt bulunamadı.\",\"resultContainer\":null}");
            return FakeReply::json(QJsonDocument(QJsonObject{{"status", 200}, {"resultContainer", *it}}).toJson());
        });
        for (const QByteArray &kind : {QByteArray("hizmetSatis"), QByteArray("ticariMalTuru")}) {
            for (const QByteArray &op : {QByteArray("create"), QByteArray("update")})
                http.route("POST", mode + '/' + kind + '/' + op,
                           [this, kind, op](const FakeRequest &req) { return altTurIslem(kind, op, QString(), req); });
            // Deletion takes its id from the path, while create and update pass an empty id and
            // leave altTurIslem to read what it needs from the body.
            const QByteArray del = mode + '/' + kind + "/delete/";
            http.routePrefix("POST", del, [this, kind, del](const FakeRequest &req) {
                return altTurIslem(kind, "delete", QString::fromUtf8(req.path.mid(del.size()).split('?').first()), req);
            });
            // An empty identifier leaves the path without one.
            http.route("POST", mode + '/' + kind + "/delete",
                       [this, kind](const FakeRequest &req) { return altTurIslem(kind, "delete", QString(), req); });
        }
        http.routePrefix("POST", mode + "/kod/", [this, mode](const FakeRequest &req) {
            // The 5 is the length of "/kod/": for "/test/kod/odemeTuru" the key starts at position
            // 10 and is "odemeTuru".
            const QByteArray key = req.path.mid(mode.size() + 5).split('?').first();
            FakeReply r;
            if (fault("/kod/" + key, &r))
                return r;
            return kodListesi(QString::fromUtf8(key));
        });
    }
    // The user change and the ledger change carry the number or id in the path.
    http.setFallback(FakeReply::json("{\"errorCode\":\"404\",\"errorMessage\":\"bilinmeyen adres\"}", 404));
    // Listening starts last, once the routes above are in place, so that an early request does not
    // run into the fallback.
    if (!http.start())
        return false;
    return true;
}

// Takes no lock, so the caller must hold mutex_. One counter serves all prefixes: after number 4,
// a new document gets "B5" and its first line "S6", so numbers are not consecutive within a
// prefix.
QString FakeDefterBeyanService::yeniId(const QString &prefix) { return prefix + QString::number(++nextId_); }

// Hands out the oldest queued reply for the path and removes it; false means the caller should
// answer normally. The lock is released on return, before the handler takes it again for its own
// work.
bool FakeDefterBeyanService::fault(const QByteArray &path, FakeReply *out)
{
    QMutexLocker l(&mutex_);
    auto it = faults_.find(path);
    // A used-up queue stays in the table as an empty list, and takeFirst must not be called on
    // that.
    if (it == faults_.end() || it->isEmpty())
        return false;
    *out = it->takeFirst();
    return true;
}

// Creates, updates or deletes each document in the request's array. The side gives the key names:
// "gider" reads "giderBelge", and each document's lines are under "giderBelgeDetay". The reply
// repeats the ids in request order, which is how a client learns the ones given at creation.
FakeReply FakeDefterBeyanService::belgeIslem(const QByteArray &side, const QByteArray &op, const FakeRequest &req)
{
    FakeReply faulty;
    if (fault('/' + side + '/' + op, &faulty))
        return faulty;
    const QString collection = QString::fromLatin1(side) + QStringLiteral("Belge");
    const QString lines = collection + QStringLiteral("Detay");
    const QJsonObject body = QJsonDocument::fromJson(req.body).object();
    const QJsonArray docs = body.value(collection).toArray();
    // A body that is not valid JSON parses to an empty object and so ends here too, as does one
    // sent under the other side's key.
    if (docs.isEmpty())
        return FakeReply::json("{\"errorCode\":\"1001\",\"errorMessage\":\"Belge yok.\"}");
    QMutexLocker l(&mutex_);
    QJsonArray echo;
    for (const QJsonValue &v : docs) {
        QJsonObject doc = v.toObject();
        // An id that is missing or is a JSON number reads as empty text; no document is stored
        // under that, so update and delete report it as not found.
        QString id = doc.value(QStringLiteral("id")).toString();
        if (op == "delete") {
            // The first unknown id ends the whole request, and the documents handled before it
            // stay changed.
            if (!belgeler_.remove(id))
                return FakeReply::json(QJsonDocument(QJsonObject{{"errorCode", "1002"}, {"errorMessage", "Belge bulunamadı: " + id}}).toJson());
            echo.append(QJsonObject{{"id", id}});
            continue;
        }
        if (op == "update" && !belgeler_.contains(id))
            return FakeReply::json(QJsonDocument(QJsonObject{{"errorCode", "1002"}, {"errorMessage", "Belge bulunamadı: " + id}}).toJson());
        // A created document gets a new id even when the client sent one; an update keeps its own.
        if (op == "create")
            id = yeniId(QStringLiteral("B"));
        doc.insert(QStringLiteral("id"), id);
        QJsonArray kept;
        for (const QJsonValue &lv : doc.value(lines).toArray()) {
            QJsonObject line = lv.toObject();
            // Only lines without an id get one, so lines that come back in an update keep their
            // identity and added ones become distinguishable.
            if (line.value(QStringLiteral("id")).toString().isEmpty())
                line.insert(QStringLiteral("id"), yeniId(QStringLiteral("S")));
            kept.append(line);
        }
        doc.insert(lines, kept);
        // The sent document replaces the stored one whole; fields left out of an update are gone
        // afterwards. The side is stored with it because search filters by it and bul builds the
        // name of the lines key from it.
        belgeler_.insert(id, {QString::fromLatin1(side), doc});
        echo.append(QJsonObject{{"id", id}});
    }
    return FakeReply::json(QJsonDocument(QJsonObject{{"status", 200},
                                                     {"statusMessage", "İşlem başarılı."},
                                                     {"resultContainer", QJsonObject{{collection, echo}}}})
                               .toJson());
}

// Returns one document by id, or status 200 with a null resultContainer when there is none.
FakeReply FakeDefterBeyanService::bul(const QString &id)
{
    QMutexLocker l(&mutex_);
    const auto it = belgeler_.constFind(id);
    if (it == belgeler_.constEnd())
        return FakeReply::json("{\"status\":200,\"statusMessage\":\"Kayıt bulunamadı.\",\"resultContainer\":null}");
    QJsonObject record = it->record;
    // The lines are offered a second time under "kayitlar", the same key for both sides. This
    // changes a copy, so the stored record does not gain the key.
    record.insert(QStringLiteral("kayitlar"), record.value(it->side + QStringLiteral("BelgeDetay")));
    return FakeReply::json(QJsonDocument(QJsonObject{{"status", 200}, {"resultContainer", record}}).toJson());
}

// Returns a copy taken under the lock, so a test can go through it while requests keep changing
// the table.
QHash<QString, FakeDefterBeyanService::Belge> FakeDefterBeyanService::belgeler() const
{
    QMutexLocker l(&mutex_);
    return belgeler_;
}

// Answers with one code list. A key that was never set gets a 404 error and not an empty list, so
// a test has to supply each list its client asks for.
FakeReply FakeDefterBeyanService::kodListesi(const QString &key)
{
    QMutexLocker l(&mutex_);
    QJsonArray list;
    // These two lists are built from the sub-kinds now stored, so a created one shows up at the
    // next fetch. They come before kodListeleri_, so a list set by setKodListe under either key is
    // not used.
    const QByteArray kind = key == QLatin1String("hizmetSatisiAltTuru")  ? QByteArray("hizmetSatis")
                            : key == QLatin1String("ticariMalAltTuru") ? QByteArray("ticariMalTuru")
                                                                         : QByteArray();
    if (!kind.isEmpty()) {
        for (const QJsonObject &o : altTurler_.value(kind))
            list.append(o);
    } else if (kodListeleri_.contains(key)) {
        list = kodListeleri_.value(key);
    } else {
        return FakeReply::json("{\"errorCode\":\"404\",\"errorMessage\":\"bilinmeyen liste\"}", 404);
    }
    return FakeReply::json(QJsonDocument(QJsonObject{{"status", 200}, {"resultContainer", list}}).toJson());
}

// Keeps the sub-kinds of one kind, with id as the table key. The id argument counts for delete
// only; update takes its id from the body, and create makes one.
FakeReply FakeDefterBeyanService::altTurIslem(const QByteArray &kind, const QByteArray &op, const QString &id,
                                              const FakeRequest &req)
{
    FakeReply faulty;
    if (fault('/' + kind + '/' + op, &faulty))
        return faulty;
    QMutexLocker l(&mutex_);
    // The first use of a kind creates its empty table. The reference points into altTurler_, so it
    // is good only while the lock is held.
    QHash<QString, QJsonObject> &rows = altTurler_[kind];
    // The refusal is told in the body, through status 400 and an errorCode other than "0".
    const auto refused = [](const QString &code, const QString &message) {
        return FakeReply::json(QJsonDocument(QJsonObject{{"status", 400}, {"errorCode", code}, {"errorMessage", message}}).toJson());
    };
    // The service answers an accepted call with errorCode "0".
    const auto accepted = [](const QJsonObject &record, const char *message) {
        return FakeReply::json(QJsonDocument(QJsonObject{{"status", 200},
                                                         {"errorCode", "0"},
                                                         {"statusMessage", QString::fromUtf8(message)},
                                                         {"resultContainer", record}})
                                   .toJson());
    };
    if (op == "delete") {
        // An empty id, from the delete path without one, matches no row and is refused here as
        // well.
        if (!rows.remove(id))
            return refused(QStringLiteral("2002"), QStringLiteral("Alt tür bulunamadı: ") + id);
        return accepted(QJsonObject{{"id", id}}, "Alt tür silindi.");
    }
    QJsonObject body = QJsonDocument::fromJson(req.body).object();
    const QString name = body.value(QStringLiteral("kayitTuru")).toString();
    if (name.isEmpty())
        return refused(QStringLiteral("2001"), QStringLiteral("Alt tür adı boş."));
    if (op == "update") {
        const QString have = body.value(QStringLiteral("id")).toString();
        if (!rows.contains(have))
            return refused(QStringLiteral("2002"), QStringLiteral("Alt tür bulunamadı: ") + have);
        // The code given at creation survives an update, whatever the client sends; it has to be
        // read before the insert below replaces the row.
        body.insert(QStringLiteral("kod"), rows.value(have).value(QStringLiteral("kod")));
        rows.insert(have, body);
        return accepted(body, "Alt tür güncellendi.");
    }
    // Names are compared exactly, including case. The check comes before yeniId, so a refused
    // request uses up no number.
    for (const QJsonObject &o : std::as_const(rows))
        if (o.value(QStringLiteral("kayitTuru")).toString() == name)
            return refused(QStringLiteral("2003"), QStringLiteral("Bu alt tür zaten kayıtlı: ") + name);
    const QString newId = yeniId(kind == "hizmetSatis" ? QStringLiteral("H") : QStringLiteral("T"));
    body.insert(QStringLiteral("id"), newId);
    // The code reuses the number of the id: "H7" gives "HS7", and "T8" gives "TM8".
    body.insert(QStringLiteral("kod"), (kind == "hizmetSatis" ? QStringLiteral("HS") : QStringLiteral("TM")) + newId.mid(1));
    rows.insert(newId, body);
    return accepted(body, "Alt tür kaydedildi.");
}

// Replaces an earlier list under the same key; the elements are sent to the client as given.
void FakeDefterBeyanService::setKodListe(const QString &key, const QJsonArray &list)
{
    QMutexLocker l(&mutex_);
    kodListeleri_.insert(key, list);
}

// The person object becomes the resultContainer of the address lookup unchanged, so it must have
// the fields the client reads.
void FakeDefterBeyanService::addKisi(const QString &number, const QJsonObject &person)
{
    QMutexLocker l(&mutex_);
    kisiler_.insert(number, person);
}

// An unknown kind gives an empty table, and value() does not add an entry for it as operator[]
// would.
QHash<QString, QJsonObject> FakeDefterBeyanService::altTurler(const QByteArray &kind) const
{
    QMutexLocker l(&mutex_);
    return altTurler_.value(kind);
}

// Stores a document directly, without a request, and returns its id. The side must be "gider" or
// "gelir" for a search to find it. An id in the record is kept and replaces a document already
// stored under it; otherwise a new one is made.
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
        // A record given without lines stays without that key, whereas belgeIslem stores an empty
        // array.
        if (!kept.isEmpty())
            doc.insert(lines, kept);
        belgeler_.insert(id, {side, doc});
    }
    return id;
}

// Queues the reply for the next requests to a path written without mode or id, such as
// "/gider/create" or "/hizmetSatis/delete". With times 2, two requests get it and the third is
// handled normally; further calls add behind what is waiting. The login, token and ledger routes
// do not look at this queue.
void FakeDefterBeyanService::failNext(const QByteArray &path, const FakeReply &reply, int times)
{
    QMutexLocker l(&mutex_);
    for (int i = 0; i < times; ++i)
        faults_[path].append(reply);
}

// Sets what defterList returns and adds a change route for each ledger: id "12" is reached at
// "/test/defterChange/12" and gives the token "defter-12".
void FakeDefterBeyanService::setDefterler(const QList<Defter> &list)
{
    QMutexLocker l(&mutex_);
    defterler_ = list;
    for (const Defter &d : list)
        for (const QByteArray mode : {QByteArray("/test"), QByteArray("/real")})
            http.route("GET", mode + "/defterChange/" + d.id.toUtf8(), tokenReply("defter-" + d.id.toUtf8()));
}

// Makes a taxpayer selectable: "123" is reached at "/test/userChange/123" and gives the token
// "muk-123". A number that was not added has no route and gets the 404 fallback.
void FakeDefterBeyanService::addMukellef(const QString &vergiNo)
{
    for (const QByteArray mode : {QByteArray("/test"), QByteArray("/real")})
        http.route("GET", mode + "/userChange/" + vergiNo.toUtf8(), tokenReply("muk-" + vergiNo.toUtf8()));
}

// The code decides whether smmToken fails; an empty one brings the normal token back, and the
// message is then not used.
void FakeDefterBeyanService::setSmmError(const QString &code, const QString &message)
{
    QMutexLocker l(&mutex_);
    smmCode_ = code;
    smmMessage_ = message;
}

// Read at each login, so a change affects the next login and not tokens already given out.
void FakeDefterBeyanService::setLiteralToken(bool on)
{
    QMutexLocker l(&mutex_);
    literal_ = on;
}

}  // namespace quxor::testing
