// Download and equalise of e-ledger documents: the service's documents of a
// date range written into the local tables by the date rule, and local
// documents the service says it no longer has removed.
#include "isl/ortak/core/clsDftrByn.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlLog.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Lookups.h"
#include "common/services/MdlQuxorGenel_RunState.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <cmath>

namespace {

// Decodes the literal as UTF-8 at run time, which the æ in the column names needs.
QString u8dl(const char *s) { return QString::fromUtf8(s); }

// Drops the first and last character without looking at them, so "[abc]" gives "abc" but an
// unbracketed "abc" would give "b". Pass it bracketed names only.
QString bare(const QString &bracketed) { return bracketed.mid(1, bracketed.size() - 2); }

// Local id of the row whose service id is given; 0 none.
qint64 yerelRef(const ServiceDb::Connection &cn, const QString &table, const QString &id, QVariant *uploaded, QVariant *updated,
                bool *ok, const QString &extra = QString(), const QVariantList &extraParams = {})
{
    // The id is bound first because its placeholder stands first in the statement; a condition
    // passed in extra must bring its own values in extraParams, in the same order.
    QVariantList params{id};
    params.append(extraParams);
    const ServiceDb::Rows r = ServiceDb::query(
        cn, QStringLiteral("SELECT [fld_00_refæ], [fld_00_uploadDateæ], [fld_00_updateDateæ] FROM ") + table +
                u8dl(" WHERE [fld_02_idæ] = ?") + extra,
        params);
    *ok = r.ok;
    // A failed read and a missing row both return 0 and leave the dates untouched. Callers have to
    // check ok before taking 0 as "new", or a read error would turn into an insert.
    if (!r.ok || r.rows.isEmpty())
        return 0;
    *uploaded = r.rows.first().value(1);
    *updated = r.rows.first().value(2);
    return r.rows.first().value(0).toLongLong();
}

// Not changed locally since its last exchange: no upload date, or one not
// earlier than the update date.
bool degismemis(const QVariant &uploaded, const QVariant &updated)
{
    // A null date counts as 0, so a row that was never uploaded passes the test below whatever its
    // update date is.
    const double up = uploaded.isNull() ? 0 : uploaded.toDouble();
    const double ch = updated.isNull() ? 0 : updated.toDouble();
    // Upload 45000.50 against update 45000.25 is unchanged; against 45000.75 it is a local change.
    // Equality must count as unchanged, because an insert stamps both dates with the same moment.
    return up == 0 || up >= ch;
}

// Only the first ten characters count: "2024-03-31 23:59:59" becomes the day number of 2024-03-31,
// so the time of day plays no part in the range.
double gun(const QString &text) { return qx::dayNumber(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"))); }

}  // namespace

// The search reply is used just for its status message and the ids; every record is then fetched
// by id and stored in its own transaction. A false return midway therefore leaves the earlier
// documents written. The end callback is left to the callers, which run it on success and failure
// alike.
bool clsDftrByn::indir(int side, const QString &from, const QString &to, QString *status)
{
    if (!puAuthorize_bln(2))
        return false;
    const QString at = adres(side == 1 ? QStringLiteral("urlGelirSearch") : QStringLiteral("urlGiderSearch"));
    if (at.isEmpty())
        return false;
    qx::formats::JsonObject body;
    qx::formats::JsonObject attributes = body.setObject(QStringLiteral("attributes"));
    attributes.setText(QStringLiteral("baslangicTarihi"), from);
    attributes.setText(QStringLiteral("bitisTarihi"), to);
    const Yanit r = istek(QStringLiteral("POST"), at, body.toText(true),
                          {QStringLiteral("Token"), token(), QStringLiteral("Content-Type"), QStringLiteral("application/json")});
    mdlLog::gs_xxx_logAdd(QString(), r.body);
    // The service's own error goes first because it carries a message for the user. The check
    // after it catches replies without an errorCode that are still unusable, such as a non-2xx
    // status or a body that is not JSON.
    if (yanitHatasi(r))
        return false;
    qx::formats::JsonObject o;
    if (!r.ok() || !o.load(r.body)) {
        reportError(QStringLiteral("Defter-Beyan arama yanıtı okunamadı (HTTP ") + QString::number(r.status) + QStringLiteral(")."));
        return false;
    }
    *status = o.text(QStringLiteral("statusMessage"));
    const qx::formats::JsonObject list = o.at(QStringLiteral("resultContainer")).at(QStringLiteral("resultList"));
    // A reply without a result array counts as zero hits: the loop does not run, and the call
    // succeeds with the service's status message.
    const int n = list.isArray() ? list.size() : 0;
    if (onCountTotal_)
        onCountTotal_(n);
    for (int i = 0; i < n; ++i) {
        // The step is announced before the record is fetched, so hits skipped below still move the
        // progress on. With three hits the texts are %33, %67 and %100.
        if (onCountStep_)
            onCountStep_(i + 1, u'%' + QString::number(std::lround(100.0 * (i + 1) / n)));
        const QString id = list.at(i).text(QStringLiteral("id"));
        if (id.isEmpty())
            continue;
        // The service may answer before the record is ready: asked again,
        // 11 requests at most.
        std::optional<qx::formats::JsonObject> record = belgeBul(side, id);
        // The failed flag is not asked for here, so a failed call and an answer without a record
        // are both retried.
        for (int k = 1; k < 11 && !record; ++k)
            record = belgeBul(side, id);
        // A record that never arrived is passed over and the run goes on, whereas a failed write
        // ends the run.
        if (!record)
            continue;
        if (!belgeYaz(side, *record))
            return false;
    }
    return true;
}

// The lambda values turns a JSON object into column and value pairs, and write stores such pairs;
// both serve the document and its lines. The date rule is applied to each row separately, so a
// document changed locally keeps its own row while its unchanged lines are still refreshed.
bool clsDftrByn::belgeYaz(int side, const qx::formats::JsonObject &record)
{
    const QString mac = tabloAdi(side, false), dac = tabloAdi(side, true);
    const QString id = record.text(QStringLiteral("id"));
    // One moment is taken for the whole record, so a new row gets identical upload and update
    // dates and counts as unchanged next time.
    const double now = qx::dayNumber(QDateTime::currentDateTime());
    const auto values = [](const QList<Alan> &cols, const qx::formats::JsonObject &obj) {
        QList<QPair<QString, QVariant>> out;
        for (const Alan &a : cols) {
            const QString member = a.jsonDownloadName.isEmpty() ? a.jsonName : a.jsonDownloadName;
            // The reference is local; the id is written first by the caller.
            if (member.isEmpty() || a.adoName == QString::fromUtf8("fld_00_refæ") || a.adoName == QString::fromUtf8("fld_02_idæ"))
                continue;
            std::optional<QVariant> v = jsonDegeri(obj, member, turOf(a.dataType));
            if (!v)
                continue;
            // Rounding comes before the zero test: 12.3456 is stored as 12.35, while 0.004 becomes
            // 0 and is then left out.
            if (turOf(a.dataType) == Tur::Sayi)
                v = std::round(v->toDouble() * 100.0) / 100.0;
            // 0 and "" keep the column's own value.
            if ((v->typeId() == QMetaType::Double || v->typeId() == QMetaType::LongLong) && v->toDouble() == 0)
                continue;
            if (v->typeId() == QMetaType::QString && v->toString().isEmpty())
                continue;
            out.append({a.adoName, *v});
        }
        return out;
    };
    // Reference 0 inserts, any other updates that row. The caller must put the id column first in
    // cols, since the insert branch reads the new reference back through it.
    const auto write = [&](const QString &table, qint64 ref, QList<QPair<QString, QVariant>> cols, QString *error,
                           qint64 *newRef) {
        // The upload date is stamped on both paths, the update date only on an insert. An updated
        // row keeps its older update date and so still reads as unchanged locally.
        cols.append({QString::fromUtf8("fld_00_uploadDateæ"), now});
        QStringList names;
        QVariantList params;
        if (ref == 0) {
            cols.append({QString::fromUtf8("fld_00_updateDateæ"), now});
            if (table == mac) {
                cols.append({QString::fromUtf8("fld_00_createDateæ"), now});
                cols.append({QString::fromUtf8("fld_00_useræ"), MdlQuxorGenel::APP_UserName()});
            }
            // Names and values are filled in the same pass, which keeps each placeholder matched
            // to its column.
            for (const auto &[c, v] : cols) {
                names.append(mdlMainLibrary::gf_str_bracketName(c, true));
                params.append(v);
            }
            if (!ServiceDb::exec(cnYil(), QStringLiteral("INSERT INTO ") + table + QStringLiteral(" ( ") + names.join(QStringLiteral(", ")) +
                                              QStringLiteral(" ) VALUES ( ") + QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                                              QStringLiteral(" )"),
                                 params, error))
                return false;
            bool ok = false;
            QVariant a, b;
            *newRef = yerelRef(cnYil(), table, cols.value(0).second.toString(), &a, &b, &ok);
            return ok;
        }
        for (const auto &[c, v] : cols) {
            names.append(mdlMainLibrary::gf_str_bracketName(c, true) + QStringLiteral(" = ?"));
            params.append(v);
        }
        // The reference goes last because the WHERE placeholder follows those of the SET list.
        params.append(ref);
        return ServiceDb::exec(cnYil(), QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + names.join(QStringLiteral(", ")) +
                                            u8dl(" WHERE [fld_00_refæ] = ?"),
                               params, error);
    };
    ServiceDb::Transaction tx(cnYil());
    QString error;
    bool ok = tx.isActive();
    QVariant uploaded, updated;
    bool readOk = false;
    qint64 ref = ok ? yerelRef(cnYil(), mac, id, &uploaded, &updated, &readOk) : 0;
    ok = ok && readOk;
    // Decides the document row here and the counterparty card at the end. With reference 17,
    // upload 45000.5 and update 45001.2 it is false, yet the lines below are still processed.
    const bool written = ok && (ref == 0 || degismemis(uploaded, updated));
    if (written) {
        QList<QPair<QString, QVariant>> cols = values(secilenAlanlar(bare(mac), QStringLiteral("{download}")), record);
        // The id first: a new row is found again by it.
        cols.prepend({QString::fromUtf8("fld_02_idæ"), id});
        qint64 added = 0;
        ok = write(mac, ref, cols, &error, &added);
        // The lines of a new document need its fresh reference as their parent.
        if (ref == 0)
            ref = added;
    }
    const QList<Alan> lineCols = secilenAlanlar(bare(dac), QStringLiteral("{download}"));
    // The second relation row names the line collection when the relations are loaded; otherwise
    // the side's fixed name is used.
    const QString collection = iliskiler_.size() > 1 ? iliskiler_.at(1).json
                                                     : (side == 1 ? QStringLiteral("gelirBelgeDetay") : QStringLiteral("giderBelgeDetay"));
    const qx::formats::JsonObject arr = record.at(collection);
    for (int k = 0; ok && ref != 0 && arr.isArray() && k < arr.size(); ++k) {
        const qx::formats::JsonObject line = arr.at(k);
        const QString lineId = line.text(QStringLiteral("id"));
        QVariant lu, lc;
        bool lineOk = false;
        // The search is limited to this document's lines, so a line with the same id under another
        // document is not touched.
        const qint64 lineRef = lineId.isEmpty() ? 0
                                                : yerelRef(cnYil(), dac, lineId, &lu, &lc, &lineOk, u8dl(" AND [fld_01_refæ] = ?"), {ref});
        // lineOk is also false when no lookup ran, so only a line that has an id can count as a
        // failed read.
        if (!lineId.isEmpty() && !lineOk) {
            ok = false;
            break;
        }
        if (lineRef != 0 && !degismemis(lu, lc))
            continue;
        QList<QPair<QString, QVariant>> cols = values(lineCols, line);
        cols.prepend({QString::fromUtf8("fld_02_idæ"), lineId});
        // Only a new line receives its parent reference; an update leaves the existing link alone.
        if (lineRef == 0) {
            cols.append({QString::fromUtf8("fld_01_refæ"), ref});
            cols.append({QString::fromUtf8("fld_02_kdvOraniæ"), 0});
        }
        qint64 unused = 0;
        ok = write(dac, lineRef, cols, &error, &unused);
    }
    // The commit is reached only when every step held. When no statement left an error text, the
    // transaction's own is reported.
    if (!ok || !tx.commit()) {
        reportError(QStringLiteral("Defter-Beyan belgesi '") + id + QStringLiteral("' yazılamadı: ") + (error.isEmpty() ? tx.error() : error));
        return false;
    }
    // Runs after the commit, so a card that cannot be saved is reported but neither undoes the
    // document nor changes the result.
    if (written)
        cariKart(mac, ref);
    return true;
}

// Reads the stored row rather than the service's record, because the download leaves columns alone
// for empty members and the card should carry those kept values too.
void clsDftrByn::cariKart(const QString &table, qint64 ref)
{
    // The counterparty as the document now holds it.
    const ServiceDb::Rows r = ServiceDb::query(
        cnYil(),
        QStringLiteral("SELECT [fld_02_tcknVknæ], [fld_02_soyadæ], [fld_02_adæ], [fld_02_adresBilgisiæ], [fld_02_vergiDairesiKoduæ] FROM ") +
            table + u8dl(" WHERE [fld_00_refæ] = ?"),
        {ref});
    if (!r.ok || r.rows.isEmpty()) {
        reportError(QStringLiteral("Belgenin karşı tarafı okunamadı: ") + r.error);
        return;
    }
    // The indexes follow the column order of the SELECT above; change the two together. NULL
    // becomes an empty text.
    const auto text = [&](int i) {
        const QVariant v = r.rows.first().value(i);
        return v.isNull() ? QString() : v.toString().trimmed();
    };
    // Without an identity or tax number no card is saved, and this is not reported.
    if (text(0).isEmpty())
        return;
    QString error;
    if (!MdlQuxorGenel::gCariKartKaydet(text(0), text(1), text(2), text(3), text(4), &error))
        reportError(error);
}

// Returns the number of documents removed, or -1 when the local read or a delete fails. Each
// document has its own transaction, so removals made before a -1 remain.
int clsDftrByn::silinenler(int side, const QString &from, const QString &to)
{
    const QString mac = tabloAdi(side, false), dac = tabloAdi(side, true);
    const ServiceDb::Rows docs = ServiceDb::query(
        cnYil(),
        QStringLiteral("SELECT [fld_02_idæ], [fld_00_refæ], [fld_00_uploadDateæ], [fld_00_updateDateæ] FROM ") + mac +
            u8dl(" WHERE [fld_02_belgeTarihiæ] >= ? AND [fld_02_belgeTarihiæ] <= ? AND [fld_02_idæ] IS NOT NULL AND [fld_02_idæ] <> ''"),
        {gun(from), gun(to)});
    if (!docs.ok) {
        reportError(QStringLiteral("Yerel belgeler okunamadı: ") + docs.error);
        return -1;
    }
    int removed = 0;
    for (const QVariantList &d : docs.rows) {
        const QString id = d.value(0).toString();
        // Starts as true so that a document is kept unless the lookup expressly says that the call
        // succeeded.
        bool failed = true;
        const std::optional<qx::formats::JsonObject> record = belgeBul(side, id, &failed);
        // Only an answer that names no record counts; a failed call is no answer.
        if (failed) {
            reportError(QStringLiteral("'") + id + QStringLiteral("' belgesi Defter-Beyan'da sorgulanamadı; silinmedi."));
            continue;
        }
        if (record)
            continue;
        if (!degismemis(d.value(2), d.value(3))) {
            reportError(QStringLiteral("'") + id +
                        QStringLiteral("' belgesi Defter-Beyan'da yok, ancak yerelde değiştirilmiş; silinmedi, gönderilmesi gerekiyor."));
            continue;
        }
        ServiceDb::Transaction tx(cnYil());
        QString error;
        const qint64 ref = d.value(1).toLongLong();
        // The conditions run in order and stop at the first failure, so the commit is reached only
        // after both the lines and the document were deleted.
        if (!tx.isActive() ||
            !ServiceDb::exec(cnYil(), QStringLiteral("DELETE FROM ") + dac + u8dl(" WHERE [fld_01_refæ] = ?"), {ref}, &error) ||
            !ServiceDb::exec(cnYil(), QStringLiteral("DELETE FROM ") + mac + u8dl(" WHERE [fld_00_refæ] = ?"), {ref}, &error) ||
            !tx.commit()) {
            reportError(QStringLiteral("'") + id + QStringLiteral("' belgesi silinemedi: ") + (error.isEmpty() ? tx.error() : error));
            return -1;
        }
        ++removed;
    }
    return removed;
}

QString clsDftrByn::puDownload_str(int side, const QString &from, const QString &to)
{
    QString status;
    const bool ok = indir(side, from, to, &status);
    if (onCountEnd_)
        onCountEnd_();
    return ok ? status : QString();
}

QString clsDftrByn::puEqualise_str(int side, const QString &from, const QString &to)
{
    QString status;
    bool ok = indir(side, from, to, &status);
    // Local documents are compared only after a complete download; a failed one removes nothing.
    const int removed = ok ? silinenler(side, from, to) : 0;
    if (onCountEnd_)
        onCountEnd_();
    if (!ok || removed < 0)
        return QString();
    // When something was removed, the count replaces the service's status message, which is
    // returned only for zero removals.
    if (removed > 0)
        return QStringLiteral("Sistemden silinmiş toplam '") + QString::number(removed) + QStringLiteral("' kayıt bulundu.") + u'\n' +
               QStringLiteral("Bu kayıtlar sisteminizden silindi.");
    return status;
}
