#pragma once
// The voucher list's commands that write vouchers without the editor:
// duplicate, merge, correction, split by document, closing to journal, and
// the restore of a deleted voucher from the change log. Each writes through
// the posting class; merge and split run wholly inside one transaction of
// the year connection, so a failure anywhere leaves every source voucher as
// it was.

#include "common/data/DbConnection.h"
#include "muh/core/MdlMuhasebe_FisIs.h"

#include <QtCore/QList>
#include <QtCore/QString>


namespace MdlMuhasebe {

// The RowId of the first voucher of a kind in the year into `rowId`, 0 when
// none; false (with `error`) when the vouchers could not be read.
[[nodiscard]] bool prFisAclKpnRef_lng(const qx::DbConnectionPtr &cn, int kind, qint32 *rowId, QString *error = nullptr);

// The holder of another workstation's lock on one of the vouchers ("" when
// none is held by anyone else; this process's own locks do not count).
// A lock database that cannot be read answers its failure text.
QString fisKilitBaskasinda(const QList<qint32> &ids);

// Duplicate: a new voucher with the source's kind, active flag, lines and
// their stock movements, under the header given. Its RowId, 0 when nothing
// was written (`error` then says why, when known).
qint32 fisCogalt(const qx::DbConnectionPtr &cn, qint32 source, const FisBaslik &header, QString *error = nullptr);

// Merge: the headers of the vouchers go, their lines (with their stock
// movements) move under one new journal voucher with the header given. The
// new RowId; 0 when refused (a voucher locked elsewhere, fewer than two,
// an opening or closing voucher among them) or failed, and then every
// source voucher is as it was.
[[nodiscard]] qint32 fisBirlestir(const qx::DbConnectionPtr &cn, const QList<qint32> &ids, const FisBaslik &header,
                    QString *error = nullptr);

// The header of a correction voucher proposed from its source's header:
// the description and special code 1 marked " (düzeltme)".
FisBaslik fisDuzeltBaslik(const qx::DbConnectionPtr &cn, qint32 source);
// Correction: a new journal voucher reversing every line of the source
// (the other side, descriptions marked " (düzeltme)", special code 2 marked
// " {DUZELTME}"), no stock movements. Its RowId, 0 when nothing was written.
qint32 fisDuzelt(const qx::DbConnectionPtr &cn, qint32 source, const FisBaslik &header, QString *error = nullptr);

// Split one journal voucher by its documents (Evrak No and Açıklama): every
// balanced document dated inside the working period becomes a journal
// voucher of its own; the source keeps what is left, with its totals
// recomputed, or goes when nothing is left. The RowId of the last voucher
// split off, 0 when none (or refused, or failed: the source is unchanged).
qint32 prFisEvrakAyristir_lng(const qx::DbConnectionPtr &cn, qint32 rowId, QString *error = nullptr);

// A header edited in the voucher list: active flag, date (a day number),
// description and special codes. Refused when another workstation holds the
// voucher or the date lies outside the working period or on or before the
// official print date (`error` says which; `repaired` then gets the date
// repaired into the period). A changed date sets the journal number to 0.
// With `log` the stored header goes to the change log first. Both in one
// transaction.
struct FisBaslikSatir {
    bool kontrol = true;
    double tarih = 0;
    QString aciklama, ozelKod1, ozelKod2, ozelKod3;
};
[[nodiscard]] bool fisBaslikGuncelle(const qx::DbConnectionPtr &cn, qint32 rowId, const FisBaslikSatir &row, bool log,
                       QString *error = nullptr, double *repaired = nullptr);

// A closing voucher becomes a journal voucher.
[[nodiscard]] bool fisKapanis2Mahsup(const qx::DbConnectionPtr &cn, qint32 rowId);

// Restores a deleted voucher from its change-log entry as a new voucher.
// The new RowId, 0 when refused (`refusal` holds the message) or when
// nothing could be stored (the entry stays in the log). A restored entry
// leaves the log.
qint32 logGeriAl(const qx::DbConnectionPtr &cn, qint32 logId, QString *refusal = nullptr);

}  // namespace MdlMuhasebe
