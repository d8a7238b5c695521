// The upload of e-ledger documents: one document per reference, the
// service's ids and the upload time written back, an accepted delete
// carried out locally.
#include "isl/ortak/core/clsDftrByn.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlLog.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdldftrbynconst.h"

#include <QtCore/QDateTime>

#include <cmath>

namespace {

// The table and column names end in the non-ASCII letter æ, so literals that hold it go through
// fromUtf8.
QString u8(const char *s) { return QString::fromUtf8(s); }

// A flat list in which names and values alternate: the token is the value of "Token", not a header
// of its own.
QStringList jsonHeaders(const QString &token)
{
    return {QStringLiteral("Token"), token, QStringLiteral("Content-Type"), QStringLiteral("application/json")};
}

// Null and blank codes both become an empty string, so a local NULL compares equal to a member
// that the service leaves blank.
QString kod(const QVariant &v) { return v.isNull() ? QString() : v.toString().trimmed(); }

}  // namespace

// The name comes back with its brackets, ready to be joined into SQL. Side 1 with lines set gives
// [tbl_smd_gelirDacæ] for the SM module and [tbl_isl_gelirDacæ] otherwise; a side other than 1
// counts as expense.
QString clsDftrByn::tabloAdi(int side, bool lines) const
{
    const QString module = modulTip_ == mdldftrbynconst::KindSMDefter ? QStringLiteral("smd") : QStringLiteral("isl");
    return QStringLiteral("[tbl_") + module + (side == 1 ? QStringLiteral("_gelir") : QStringLiteral("_gider")) +
           (lines ? u8("Dacæ]") : u8("Macæ]"));
}

// Reads one document back by the service's id. An empty result has two meanings, told apart by
// failed: true when the request or the parsing did not succeed, false when the service answered
// without a record.
std::optional<qx::formats::JsonObject> clsDftrByn::belgeBul(int side, const QString &id, bool *failed)
{
    // Set to true up front so that the early returns below count as failures; it is cleared only
    // once the reply has been parsed.
    if (failed)
        *failed = true;
    const QString at = adres(side == 1 ? QStringLiteral("urlGelirFindById") : QStringLiteral("urlGiderFindById"));
    if (at.isEmpty())
        return std::nullopt;
    // quiet_ is a member, so it is raised for this one request and lowered right after it, before
    // any return can leave it set.
    quiet_ = true;
    const Yanit r = istek(QStringLiteral("POST"), at + u'/' + id, QStringLiteral("{\"attributes\":{}}"), jsonHeaders(token()));
    quiet_ = false;
    mdlLog::gs_xxx_logAdd(QStringLiteral("[macId ") + id + u']', r.body);
    if (yanitHatasi(r) || !r.ok())
        return std::nullopt;
    qx::formats::JsonObject o;
    if (!o.load(r.body))
        return std::nullopt;
    if (failed)
        *failed = false;
    // From here on the reply is valid, so a missing resultContainer means "no such document" and
    // no longer a failure.
    const qx::formats::JsonObject record = o.at(QStringLiteral("resultContainer"));
    if (!record.isObject())
        return std::nullopt;
    return record;
}

// Sends the documents one by one; process is 1 to create, 2 to update and 3 to delete, the index
// belgeGonder uses. A bad reference, a failed build or a refused document is skipped and the next
// one is tried; only a failed local delete ends the run.
void clsDftrByn::puUpload(int side, int process, const QString &refs)
{
    // Blank entries are dropped before counting, so "12, ,15" announces a total of two.
    QStringList list;
    for (const QString &r : refs.split(u',', Qt::SkipEmptyParts))
        if (!r.trimmed().isEmpty())
            list.append(r.trimmed());
    if (onCountTotal_)
        onCountTotal_(int(list.size()));
    // Nothing to send asks for no token either.
    if (list.isEmpty() || !puAuthorize_bln(2)) {
        // The end callback is raised on this exit as well, so a progress display that was given
        // its total is also told to finish.
        if (onCountEnd_)
            onCountEnd_();
        return;
    }
    const QString mac = tabloAdi(side, false), dac = tabloAdi(side, true);
    for (int i = 0; i < list.size(); ++i) {
        const QString &ref = list.at(i);
        // The step is counted before the document is processed: of three documents the first shows
        // 33, the second 67 and the last 100 percent.
        if (onCountStep_)
            onCountStep_(i + 1, u'%' + QString::number(std::lround(100.0 * (i + 1) / list.size())));
        // The filter below is built from the parsed number and not from the text of the reference,
        // so nothing but digits and a sign reaches the SQL.
        bool number = false;
        const qint64 key = ref.toLongLong(&number);
        if (!number) {
            reportError(QStringLiteral("Geçersiz belge referansı: '") + ref + u'\'');
            continue;
        }
        QString json;
        if (!puUploadBelge(process, side, QStringLiteral("( [fld_00_refæ] = ") + QString::number(key) + QStringLiteral(" )"),
                           &json))
            continue;  // reported by the builder
        // The build can succeed without finding a document; refs_ is then empty and there is
        // nothing to send.
        if (refs_.isEmpty()) {
            reportError(QStringLiteral("'") + ref + QStringLiteral("' numaralı belge bulunamadı."));
            continue;
        }
        const bool sent = belgeGonder(side, process, ref, json);
        // The JSON is logged whether or not the service accepted it.
        mdlLog::gs_xxx_logAdd(QStringLiteral("[ref ") + ref + u']', json);
        if (!sent || process != 3)
            continue;
        // Lines and header go in one transaction, lines first. The lines point to their header
        // through fld_01_refæ, which holds the header's fld_00_refæ, hence the same key for both
        // statements.
        ServiceDb::Transaction tx(cnYil());
        QString error;
        if (!tx.isActive() ||
            !ServiceDb::exec(cnYil(), QStringLiteral("DELETE FROM ") + dac + u8(" WHERE [fld_01_refæ] = ?"), {key}, &error) ||
            !ServiceDb::exec(cnYil(), QStringLiteral("DELETE FROM ") + mac + u8(" WHERE [fld_00_refæ] = ?"), {key}, &error) ||
            !tx.commit()) {
            // The service has dropped it: the next upload's delete is refused
            // and the user removes the document by hand.
            reportError(QStringLiteral("'") + ref + QStringLiteral("' numaralı belge Defter-Beyan'dan silindi, yerelde silinemedi: ") +
                        (error.isEmpty() ? tx.error() : error));
            // Ends the whole run: the references after this one are not sent.
            break;
        }
    }
    if (onCountEnd_)
        onCountEnd_();
}

// Posts one document and judges the answer. For create and update the result also covers the local
// marking, so false can mean that the service accepted the document but its ids were not stored.
bool clsDftrByn::belgeGonder(int side, int process, const QString &ref, const QString &json)
{
    // Indexed by process without a check, so the caller must pass 0 to 3. Side 1 with process 2
    // looks up "urlGelirUpdate".
    static const char *const ops[] = {"", "Create", "Update", "Delete"};
    const QString at =
        adres((side == 1 ? QStringLiteral("urlGelir") : QStringLiteral("urlGider")) + QString::fromLatin1(ops[process]));
    if (at.isEmpty())
        return false;
    const Yanit r = istek(QStringLiteral("POST"), at, json, jsonHeaders(token()));
    const QString name = QStringLiteral("'") + ref + QStringLiteral("' numaralı belge gönderilemedi: ");
    qx::formats::JsonObject o;
    const bool parsedOk = !r.body.trimmed().isEmpty() && o.load(r.body) && o.isObject();
    // The error code is looked at before the HTTP status, so the service's own message is shown
    // even when it comes with a 4xx or 5xx answer.
    if (parsedOk && !o.text(QStringLiteral("errorCode")).isEmpty()) {
        const QString message = o.text(QStringLiteral("errorMessage"));
        reportError(name + (message.isEmpty() ? o.text(QStringLiteral("errorCode")) : message));
        return false;
    }
    // Only a 2xx with a parsed reply (status 200 where it names one) is an
    // acceptance: a dropped or empty answer must not remove local rows.
    if (!r.sent || r.status < 200 || r.status > 299 || !parsedOk || (o.has(QStringLiteral("status")) &&
                                                                     o.integer(QStringLiteral("status")) != 200)) {
        reportError(name + (r.status == 0 ? QStringLiteral("Defter-Beyan sistemi yanıt vermedi.")
                                          : QStringLiteral("Defter-Beyan sistemi geçerli yanıt vermedi (HTTP ") +
                                                QString::number(r.status) + QStringLiteral(").")));
        return false;
    }
    // A deleted document has no ids to store; puUpload removes its rows once this returns true.
    if (process == 3)
        return true;
    return isaretle(side, o);
}

// Stores the ids the service gave to the documents just sent. The reply supplies the document ids;
// the line ids come from reading each document back with belgeBul and matching its lines to the
// local ones by content.
bool clsDftrByn::isaretle(int side, const qx::formats::JsonObject &reply)
{
    if (iliskiler_.isEmpty())
        return true;
    const qx::formats::JsonObject echo = reply.at(QStringLiteral("resultContainer")).at(iliskiler_.first().json);
    if (!echo.isArray())
        return true;  // nothing to mark
    const QString mac = tabloAdi(side, false), dac = tabloAdi(side, true);
    const QString kind = side == 1 ? QStringLiteral("satisTuruKodu") : QStringLiteral("alisTuruKodu");
    const QString tur = side == 1 ? QStringLiteral("gelirKayitTuruKodu") : QStringLiteral("giderKayitTuruKodu");
    const QString alt = side == 1 ? QStringLiteral("gelirKayitAltTuruKodu") : QStringLiteral("giderKayitAltTuruKodu");
    const auto col = [](const QString &member) { return QStringLiteral("[fld_02_") + member + u8("æ]"); };
    bool all = true;
    // Entries are paired by position: the i-th one echoed belongs to refs_[i]. The double bound
    // guards against a reply longer or shorter than what was sent.
    for (int i = 0; i < echo.size() && i < refs_.size(); ++i) {
        const QString id = echo.at(i).text(QStringLiteral("id"));
        if (id.isEmpty())
            continue;
        refs_[i].id = id;
        const qint64 ref = refs_.at(i).ref;
        // Without a record, kayitlar below stays a non-array and the line loop is skipped; the
        // header still gets its id and upload time.
        const std::optional<qx::formats::JsonObject> record = belgeBul(side, id);
        // Local lines of the document, each matched to one service line at
        // most, in order: identical lines must not share one id.
        struct Yerel {
            qint64 ref;
            QString aciklama, kind, tur, alt;
            double tutar;
            bool used = false;
        };
        QList<Yerel> yerel;
        const ServiceDb::Rows rows = ServiceDb::query(
            cnYil(),
            QStringLiteral("SELECT [fld_00_refæ], [fld_02_aciklamaæ], [fld_02_tutaræ], ") + col(kind) + QStringLiteral(", ") + col(tur) +
                QStringLiteral(", ") + col(alt) + QStringLiteral(" FROM ") + dac + u8(" WHERE [fld_01_refæ] = ? ORDER BY [fld_00_refæ]"),
            {ref});
        if (!rows.ok) {
            reportError(QStringLiteral("Belge satırları okunamadı: ") + rows.error);
            return false;
        }
        // The order here follows the members of Yerel, not the SELECT: the amount, column 2, comes
        // last.
        for (const QVariantList &r : rows.rows)
            yerel.append({r.value(0).toLongLong(), kod(r.value(1)), kod(r.value(3)), kod(r.value(4)), kod(r.value(5)),
                          r.value(2).toDouble()});
        QList<QPair<qint64, QString>> lineIds;
        const qx::formats::JsonObject kayitlar = record ? record->at(QStringLiteral("kayitlar")) : qx::formats::JsonObject();
        for (int k = 0; kayitlar.isArray() && k < kayitlar.size(); ++k) {
            const qx::formats::JsonObject line = kayitlar.at(k);
            const QString lineId = line.text(QStringLiteral("id"));
            if (lineId.isEmpty())
                continue;
            // Amounts are doubles, so they match within 0.005: 100.00 and 100.004 are equal,
            // 100.00 and 100.01 are not.
            const double amount = line.value(QStringLiteral("tutar")).toDouble();  // absent: 0
            Yerel *match = nullptr;
            for (Yerel &y : yerel) {
                if (!y.used && y.aciklama == line.text(QStringLiteral("aciklama")).trimmed() &&
                    std::fabs(y.tutar - amount) < 0.005 && y.kind == line.text(kind).trimmed() &&
                    y.tur == line.text(tur).trimmed() && y.alt == line.text(alt).trimmed()) {
                    match = &y;
                    break;
                }
            }
            // An unmatched service line is reported and passed over; the remaining lines and the
            // header are still written.
            if (!match) {
                reportError(QStringLiteral("Defter-Beyan satırı '") + lineId + QStringLiteral("' (") + line.text(QStringLiteral("aciklama")) +
                            QStringLiteral(") yerel satırlarla eşleşmedi."));
                continue;
            }
            match->used = true;
            lineIds.append({match->ref, lineId});
        }
        // Taken once per document, so the header and its lines carry the same upload time.
        const double now = qx::dayNumber(QDateTime::currentDateTime());
        ServiceDb::Transaction tx(cnYil());
        QString error;
        bool ok = tx.isActive() && ServiceDb::exec(cnYil(),
                                                   QStringLiteral("UPDATE ") + mac +
                                                       u8(" SET [fld_02_idæ] = ?, [fld_00_uploadDateæ] = ? WHERE [fld_00_refæ] = ?"),
                                                   {id, now, ref}, &error);
        // Stops at the first failed update. The condition on fld_01_refæ keeps the write within
        // this document's lines.
        for (int k = 0; ok && k < lineIds.size(); ++k)
            ok = ServiceDb::exec(cnYil(),
                                 QStringLiteral("UPDATE ") + dac +
                                     u8(" SET [fld_02_idæ] = ?, [fld_00_uploadDateæ] = ? WHERE [fld_00_refæ] = ? AND [fld_01_refæ] = ?"),
                                 {lineIds.at(k).second, now, lineIds.at(k).first, ref}, &error);
        // A failed write is remembered in the result but the next document is still marked,
        // whereas unreadable local lines end the method at once.
        if (!ok || !tx.commit()) {
            reportError(QStringLiteral("'") + QString::number(ref) + QStringLiteral("' numaralı belgenin Defter-Beyan kimliği yazılamadı: ") +
                        (error.isEmpty() ? tx.error() : error));
            all = false;
        }
    }
    return all;
}
