/*
 * Keeps one local table of sub-types in step with the e-ledger client: list, add, rename, delete
 * and equalise. The kind given at construction picks both the table and the client's list, and the
 * client call takes operation 1 to create, 2 to update and 3 to delete. Local SQL and the client
 * work on the same connection. An add relies on this, since the client is handed the key of a row
 * that is not committed yet.
 */
#include "isl/ortak/core/DftrBynAltTur.h"

namespace {
QString u8a(const char *s) { return QString::fromUtf8(s); }
QString text(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }
}  // namespace

DftrBynAltTur::DftrBynAltTur(clsDftrByn &client, int kind, const ServiceDb::Connection &cn) : client_(client), kind_(kind), cn_(cn)
{
    // The client's own year and shared connections are passed back to it, so this call does not
    // move them to other databases.
    client_.puSetConnections(client_.cnYil(), client_.cnOrtak(), cn_, nullptr);
}

// Any kind other than 3 gets the service-sale table.
QString DftrBynAltTur::tablo() const
{
    return kind_ == 3 ? u8a("[tbl_ticariMalAltTuruæ]") : u8a("[tbl_hizmetSatisiAltTuruæ]");
}

bool DftrBynAltTur::liste(QList<Satir> *out, QString *error)
{
    out->clear();
    const ServiceDb::Rows r = ServiceDb::query(
        cn_, u8a("SELECT [fld_00_refæ], [fld_02_kayitTuruæ], [fld_02_kodæ], [fld_02_idæ] FROM ") + tablo() + u8a(" ORDER BY [fld_02_kayitTuruæ]"));
    if (!r.ok) {
        if (error)
            *error = r.error;
        return false;
    }
    for (const QVariantList &row : r.rows)
        out->append({row.value(0).toLongLong(), text(row.value(1)), text(row.value(2)), text(row.value(3))});
    return true;
}

DftrBynAltTur::Sonuc DftrBynAltTur::yeni(const QString &ad, qint64 *ref, QString *message)
{
    *ref = 0;
    const ServiceDb::Rows have =
        ServiceDb::query(cn_, u8a("SELECT COUNT(*) FROM ") + tablo() + u8a(" WHERE [fld_02_kayitTuruæ] = ?"), {ad});
    if (!have.ok || have.rows.isEmpty()) {
        if (message)
            *message = have.error;
        return Sonuc::Hata;
    }
    // Leaves before a transaction is opened, with ref still 0 and the message untouched.
    if (have.rows.first().value(0).toLongLong() > 0)
        return Sonuc::ZatenVar;
    ServiceDb::Transaction tx(cn_);
    QString error;
    if (!tx.isActive() ||
        !ServiceDb::exec(cn_, u8a("INSERT INTO ") + tablo() + u8a(" ( [fld_02_kayitTuruæ] ) VALUES ( ? )"), {ad}, &error)) {
        if (message)
            *message = error.isEmpty() ? tx.error() : error;
        return Sonuc::Hata;
    }
    // The new key is read back by name. The count above was 0, so the highest reference under this
    // name is taken as the row just inserted.
    const ServiceDb::Rows added =
        ServiceDb::query(cn_, u8a("SELECT MAX([fld_00_refæ]) FROM ") + tablo() + u8a(" WHERE [fld_02_kayitTuruæ] = ?"), {ad});
    if (!added.ok || added.rows.isEmpty()) {
        if (message)
            *message = added.error;
        return Sonuc::Hata;  // rolled back with the transaction
    }
    *ref = added.rows.first().value(0).toLongLong();
    if (!client_.puAltTurIslem_bln(kind_, 1, *ref, message)) {
        *ref = 0;
        return Sonuc::Reddedildi;  // rolled back with the transaction
    }
    if (!tx.commit()) {
        if (message)
            *message = tx.error();
        *ref = 0;
        return Sonuc::Hata;
    }
    return Sonuc::Eklendi;
}

bool DftrBynAltTur::guncelle(qint64 ref, const QString &ad, QString *message)
{
    QString error;
    // Not wrapped in a transaction here, which is why the new name outlives a refusal by the call
    // below.
    if (!ServiceDb::exec(cn_, u8a("UPDATE ") + tablo() + u8a(" SET [fld_02_kayitTuruæ] = ? WHERE [fld_00_refæ] = ?"), {ad, ref}, &error)) {
        if (message)
            *message = error;
        return false;
    }
    return client_.puAltTurIslem_bln(kind_, 2, ref, message);
}

bool DftrBynAltTur::sil(qint64 ref, QString *message)
{
    const ServiceDb::Rows r = ServiceDb::query(cn_, u8a("SELECT [fld_02_idæ] FROM ") + tablo() + u8a(" WHERE [fld_00_refæ] = ?"), {ref});
    if (!r.ok || r.rows.isEmpty()) {
        if (message)
            *message = r.error;
        return false;
    }
    // A null or blank id skips the client call. With an id the call comes first, and a refusal
    // returns before the local DELETE, so the row stays.
    if (!text(r.rows.first().value(0)).trimmed().isEmpty() && !client_.puAltTurIslem_bln(kind_, 3, ref, message))
        return false;
    QString error;
    if (!ServiceDb::exec(cn_, u8a("DELETE FROM ") + tablo() + u8a(" WHERE [fld_00_refæ] = ?"), {ref}, &error)) {
        if (message)
            *message = error;
        return false;
    }
    return true;
}

bool DftrBynAltTur::esitle(int *sent)
{
    *sent = 0;
    // Null and empty codes both count as missing, and reference 0 is left out.
    const ServiceDb::Rows r = ServiceDb::query(
        cn_, u8a("SELECT [fld_00_refæ] FROM ") + tablo() + u8a(" WHERE ( [fld_02_kodæ] IS NULL OR [fld_02_kodæ] = '' ) AND [fld_00_refæ] <> 0"));
    if (!r.ok) {
        client_.reportError(QStringLiteral("Alt türler okunamadı: ") + r.error);
        return false;
    }
    for (const QVariantList &row : r.rows) {
        QString message;
        // A refusal is reported by the client; the others still go.
        (void)client_.puAltTurIslem_bln(kind_, 1, row.value(0).toLongLong(), &message);
        // Counts the rows handed over, refused ones included.
        ++*sent;
    }
    return client_.puKodListeDownload(kind_);
}
