/*
 * Writes a document's header and lines to the year database in a single transaction. belgeKaydet
 * checks the required columns before it opens the transaction, then takes one of two paths: an
 * existing document with no lines left is deleted or marked, and otherwise the header is written
 * first, its lines under the header's key, and the removed lines last. Values pass through
 * kolonDegeri, which shapes them by the column's logical type, and the SQL runs through Yazici,
 * which keeps the text of the last failure for the message. A reported failure inside the
 * transaction goes through one lambda that rolls back and clears the result.
 */
#include "isl/ortak/core/DftrBynBelge.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "isl/ortak/core/mdlDftrByn.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QSet>

#include <cmath>

namespace DftrBynBelge {
namespace {

QString u8(const char *s) { return QString::fromUtf8(s); }

// Text made of spaces alone counts as empty too, so it does not satisfy a required column.
bool bos(const QVariant &v)
{
    return qx::isEmptyOrNull(v) || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// A type that is not listed here and is neither DATE nor BOOLEAN is stored as text by kolonDegeri.
bool sayisal(const QString &t)
{
    return t == QLatin1String("INT") || t == QLatin1String("LNG") || t == QLatin1String("BYTE") || t == QLatin1String("DBL") ||
           t == QLatin1String("SINGLE") || t == QLatin1String("SNG") || t == QLatin1String("CUR");
}

// A cell value as its column keeps it: numbers (empty as 0), day numbers,
// -1/0 flags, texts.
QVariant kolonDegeri(const QVariant &v, const QString &type)
{
    // Blank input depends on the type: a cell of two spaces becomes 0 in an LNG column, but null
    // in a DATE or a text column.
    if (sayisal(type)) {
        if (bos(v))
            return 0;
        // Typed text goes through the library's own conversion, while values that are already
        // numeric are taken directly.
        if (v.typeId() == QMetaType::QString)
            return mdlMainLibrary::gf_dbl_toDouble(v);
        return v.toDouble();
    }
    if (type == QLatin1String("DATE")) {
        if (bos(v))
            return QVariant();
        if (v.typeId() == QMetaType::QDate)
            return qx::dayNumber(v.toDate());
        if (v.typeId() == QMetaType::QDateTime)
            return qx::dayNumber(v.toDateTime());
        return v.toDouble();
    }
    if (type == QLatin1String("BOOLEAN"))
        return mdlMainLibrary::gf_bln_toBoolean(v) ? -1 : 0;
    // Blank text is stored as null; other text keeps its surrounding spaces.
    return bos(v) ? QVariant() : QVariant(v.toString());
}

QString caption(const Belge &b, const QString &column)
{
    const QString c = b.basliklar.value(column);
    return c.isEmpty() ? column : c;
}

// The column names that the client's mapping flags as required for one table, in mapping order.
// That order decides which empty column is reported first.
QStringList gerekenler(clsDftrByn &client, int ref)
{
    QStringList out;
    for (const clsDftrByn::Alan &a : client.alanlar(ref))
        if (a.required)
            out.append(a.adoName);
    return out;
}

// Holds the connection by reference, so it must not outlive the connection it was built on. After
// a failed call, error has the reason that the caller adds to its message.
struct Yazici {
    const ServiceDb::Connection &cn;
    QString error;

    [[nodiscard]] bool exec(const QString &sql, const QVariantList &params)
    {
        QString e;
        if (!ServiceDb::exec(cn, sql, params, &e)) {
            error = e;
            return false;
        }
        return true;
    }
    // A new row's key from the table's counter; 0 on failure.
    [[nodiscard]] qint64 yeniRef(const QString &table)
    {
        qx::DbStatus st;
        const qint64 id = cn->reserveId(table, &st);
        // Callers test for a key of 0 or below, and error is filled for the same range, so a
        // failure comes with a reason even when the status has no text.
        if (id <= 0)
            error = st.message.isEmpty() ? QStringLiteral("Yeni kayıt numarası alınamadı.") : st.message;
        return id;
    }
    // UPDATE of the given columns of the row keyed by ref.
    [[nodiscard]] bool guncelle(const QString &table, const QList<QPair<QString, QVariant>> &values, qint64 ref)
    {
        // An empty list counts as success, because an UPDATE with nothing in its SET part would be
        // invalid SQL.
        if (values.isEmpty())
            return true;
        QStringList sets;
        QVariantList params;
        // Names and values are appended in the same pass, so that the placeholders line up; the
        // key goes last because the WHERE part follows the SET part.
        for (const auto &[c, v] : values) {
            sets.append(u'[' + c + QStringLiteral("] = ?"));
            params.append(v);
        }
        params.append(ref);
        return exec(QStringLiteral("UPDATE [") + table + QStringLiteral("] SET ") + sets.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE [fld_00_refæ] = ?"),
                    params);
    }
};

}  // namespace

int versiyon(clsDftrByn &client, int macRef, double day)
{
    return mdlDftrByn::belgeVersiyonu(MdlQuxorGenel::APP_parameter(QStringLiteral("version"), QStringLiteral("defterBeyan")),
                                      client.modulTip(), client.puTableJsonName_str(macRef), day);
}

Sonuc belgeKaydet(clsDftrByn &client, const Belge &b)
{
    Sonuc out;
    const QString kRef = u8("fld_00_refæ");
    const qint64 ref = mdlMainLibrary::gf_lng_toLong(b.baslik.value(kRef));
    const QString mac = mdlMainLibrary::gf_str_bracketName(client.puTableAdoName_str(b.macRef), false);
    const QString dac = mdlMainLibrary::gf_str_bracketName(client.puTableAdoName_str(b.dacRef), false);
    if (mac.isEmpty() || dac.isEmpty()) {
        out.mesaj = QStringLiteral("E-defter belge tabloları eşleştirme tanımında bulunamadı.");
        return out;
    }
    // Only a document that is already stored may arrive without lines: there it means delete,
    // while a new one is turned away.
    if (b.satirlar.isEmpty() && ref == 0) {
        out.mesaj = QStringLiteral("detay satırsız kayıt yapılamaz.");
        return out;
    }
    const bool siliniyor = b.satirlar.isEmpty();
    if (!siliniyor) {
        // A required column is checked only when the header carries it. A column absent from the
        // hash passes, so the caller has to supply each field it wants checked.
        for (const QString &c : gerekenler(client, b.macRef))
            if (b.baslik.contains(c) && bos(b.baslik.value(c))) {
                out.mesaj = u'\'' + caption(b, c) + QStringLiteral("' alanı boş bırakılamaz.");
                out.sutun = c;
                return out;
            }
        // The same rule for the lines. The first empty cell ends the check and its column is
        // returned in sutun, without saying which line it was on.
        const QStringList lineReq = gerekenler(client, b.dacRef);
        for (const Satir &s : b.satirlar)
            for (const QString &c : lineReq)
                if (s.contains(c) && bos(s.value(c))) {
                    out.mesaj = u'\'' + caption(b, c) + QStringLiteral("' alanı boş bırakılamaz.");
                    out.sutun = c;
                    return out;
                }
    }
    const ServiceDb::Connection cn = client.cnYil();
    const qx::DbTableInfo *macInfo = cn ? cn->tableInfo(mac) : nullptr;
    const qx::DbTableInfo *dacInfo = cn ? cn->tableInfo(dac) : nullptr;
    if (!macInfo || !dacInfo) {
        out.mesaj = QStringLiteral("E-defter belge tabloları açılamadı.");
        return out;
    }
    // An unknown column yields an empty type. The loops below drop such columns before they ask,
    // so the type is looked up only for columns the table has.
    auto typeOf = [](const qx::DbTableInfo *info, const QString &c) {
        const int i = info->columnIndex(c);
        return i < 0 ? QString() : info->columns.at(i).logicalType;
    };
    // Taken once, so that the header and the lines of one save carry the same time.
    const double now = qx::dayNumber(QDateTime::currentDateTime());
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive()) {
        out.mesaj = QStringLiteral("Belge kaydedilemedi: ") + tx.error();
        return out;
    }
    Yazici w{cn, {}};
    // The result is reset because flags may have been set before the failure: silindi, for
    // example, is already true when the commit of a delete fails. The prefix is joined with the
    // reason held in w.error, so that must be set before the call.
    auto fail = [&](const QString &what) {
        tx.rollback();
        out = Sonuc();
        out.mesaj = what + w.error;
        return out;
    };
    qint64 docRef = ref;
    if (siliniyor) {
        // Every line removed: a document the service never had goes; an
        // uploaded one is marked, so that the upload deletes it there.
        const ServiceDb::Rows up =
            ServiceDb::query(cn, QStringLiteral("SELECT [fld_00_uploadDateæ] FROM [") + mac + QStringLiteral("] WHERE [fld_00_refæ] = ?"),
                             {ref});
        if (!up.ok) {
            w.error = up.error;
            return fail(QStringLiteral("Belge okunamadı: "));
        }
        // Null, blank and 0 all mean never uploaded. A header row that is not found counts the
        // same, and the two DELETE statements then run without a match for the header.
        const bool uploaded = !up.rows.isEmpty() && !bos(up.rows.first().value(0)) && up.rows.first().value(0).toDouble() != 0;
        if (!uploaded) {
            // Lines go before their header, so no line is left pointing at a missing document
            // between the two statements.
            if (!w.exec(QStringLiteral("DELETE FROM [") + dac + QStringLiteral("] WHERE [fld_01_refæ] = ?"), {ref}) ||
                !w.exec(QStringLiteral("DELETE FROM [") + mac + QStringLiteral("] WHERE [fld_00_refæ] = ?"), {ref}))
                return fail(QStringLiteral("Belge silinemedi: "));
            out.silindi = true;
        } else {
            if (!w.exec(QStringLiteral("UPDATE [") + mac + QStringLiteral("] SET [fld_02_deletedæ] = True, [fld_00_updateDateæ] = ? "
                                                                           "WHERE [fld_00_refæ] = ?"),
                        {now, ref}) ||
                !w.exec(QStringLiteral("UPDATE [") + dac + QStringLiteral("] SET [fld_02_deletedæ] = True WHERE [fld_01_refæ] = ?"), {ref}))
                return fail(QStringLiteral("Belge silinecek olarak işaretlenemedi: "));
            out.silinecek = true;
        }
        if (!tx.commit()) {
            w.error = tx.error();
            return fail(QStringLiteral("Belge kaydedilemedi: "));
        }
        // Also set after a delete or a mark; silindi and silinecek tell the caller which of the
        // two happened.
        out.kaydedildi = true;
        out.ref = ref;
        return out;
    }
    // New and existing headers are both written by the UPDATE further down, which needs a row
    // under this key.
    if (docRef == 0) {
        docRef = w.yeniRef(mac);
        if (docRef <= 0)
            return fail(QStringLiteral("Belge kaydedilemedi: "));
    }
    QList<QPair<QString, QVariant>> values;
    for (auto it = b.baslik.cbegin(); it != b.baslik.cend(); ++it) {
        const QString c = it.key();
        // The key is not rewritten, and fields the table has no column for are dropped silently,
        // so the header may carry extra values.
        if (qx::equalsTr(c, kRef) || macInfo->columnIndex(c) < 0)
            continue;
        // A version sent in the header is ignored. It is worked out again from the document date,
        // so a changed date can bring another version; an empty date is passed as day 0.
        if (c == u8("fld_02_versiyonæ")) {
            const QVariant day = kolonDegeri(b.baslik.value(u8("fld_02_belgeTarihiæ")), QStringLiteral("DATE"));
            values.append({c, versiyon(client, b.macRef, day.toDouble())});
            continue;
        }
        values.append({c, kolonDegeri(it.value(), typeOf(macInfo, c))});
    }
    if (!b.baslik.contains(u8("fld_02_versiyonæ")))
        values.append({u8("fld_02_versiyonæ"),
                       versiyon(client, b.macRef,
                                kolonDegeri(b.baslik.value(u8("fld_02_belgeTarihiæ")), QStringLiteral("DATE")).toDouble())});
    // The stamps replace what the header carried: a column named twice in one UPDATE is refused by PostgreSQL.
    const auto stamp = [&values](const QString &c, const QVariant &v) {
        values.removeIf([&c](const QPair<QString, QVariant> &p) { return qx::equalsTr(p.first, c); });
        values.append({c, v});
    };
    // The creation time and the user are set once, on the first save. An existing document gets a
    // new update time only at change level 2; at 0 or 1 its other values are still written, but
    // this stamp is not renewed.
    if (ref == 0) {
        stamp(u8("fld_00_createDateæ"), now);
        stamp(u8("fld_00_useræ"), MdlQuxorGenel::APP_UserName());
    } else if (b.degisim == 2) {
        stamp(u8("fld_00_updateDateæ"), now);
    }
    if (!w.guncelle(mac, values, docRef))
        return fail(QStringLiteral("Belge kaydedilemedi: "));

    // Collects the keys of the lines that really belong to this document. A line whose key is not
    // among them is added as a new one, so a stale or foreign key cannot overwrite another
    // document's line.
    const ServiceDb::Rows stored =
        ServiceDb::query(cn, QStringLiteral("SELECT [fld_00_refæ] FROM [") + dac + QStringLiteral("] WHERE [fld_01_refæ] = ?"), {docRef});
    if (!stored.ok) {
        w.error = stored.error;
        return fail(QStringLiteral("Belge satırları okunamadı: "));
    }
    QSet<qint64> have;
    for (const QVariantList &r : stored.rows)
        have.insert(r.value(0).toLongLong());
    for (const Satir &s : b.satirlar) {
        qint64 lineRef = mdlMainLibrary::gf_lng_toLong(s.value(kRef));
        if (!have.contains(lineRef)) {
            lineRef = w.yeniRef(dac);
            if (lineRef <= 0)
                return fail(QStringLiteral("Belge satırı kaydedilemedi: "));
        }
        // The parent key and the update time come from here and are skipped in the loop, which
        // keeps each from being named twice. Unlike the header, lines are stamped at every change
        // level.
        QList<QPair<QString, QVariant>> lv{{u8("fld_01_refæ"), docRef}, {u8("fld_00_updateDateæ"), now}};
        for (auto it = s.cbegin(); it != s.cend(); ++it) {
            const QString c = it.key();
            if (qx::equalsTr(c, kRef) || c == u8("fld_01_refæ") || c == u8("fld_00_updateDateæ") || dacInfo->columnIndex(c) < 0)
                continue;
            lv.append({c, kolonDegeri(it.value(), typeOf(dacInfo, c))});
        }
        if (!w.guncelle(dac, lv, lineRef))
            return fail(QStringLiteral("Belge satırı kaydedilemedi: "));
    }
    for (const qint64 removed : b.silinenler) {
        // Both keys must match, so a line that is already gone, or that belongs to another
        // document, is passed over without an error.
        const ServiceDb::Rows r = ServiceDb::query(
            cn, QStringLiteral("SELECT [fld_00_uploadDateæ] FROM [") + dac + QStringLiteral("] WHERE [fld_00_refæ] = ? AND [fld_01_refæ] = ?"),
            {removed, docRef});
        if (!r.ok) {
            w.error = r.error;
            return fail(QStringLiteral("Silinen satır okunamadı: "));
        }
        if (r.rows.isEmpty())
            continue;
        const QVariant up = r.rows.first().value(0);
        // An uploaded line stays in the table with its deleted mark, since the service still has
        // to be told; one never uploaded is removed at once.
        const bool uploaded = !bos(up) && up.toDouble() != 0;
        if (!(uploaded ? w.exec(QStringLiteral("UPDATE [") + dac + QStringLiteral("] SET [fld_02_deletedæ] = True WHERE [fld_00_refæ] = ?"),
                                {removed})
                       : w.exec(QStringLiteral("DELETE FROM [") + dac + QStringLiteral("] WHERE [fld_00_refæ] = ?"), {removed})))
            return fail(QStringLiteral("Silinen satır yazılamadı: "));
    }
    if (!tx.commit()) {
        w.error = tx.error();
        return fail(QStringLiteral("Belge kaydedilemedi: "));
    }
    out.kaydedildi = true;
    out.ref = docRef;
    return out;
}

}  // namespace DftrBynBelge
