#pragma once
// Keeping the voucher tables in order: journal and reference numbering with
// the removal of orphan rows, the numbering check before official books, the
// repair of header totals, the count of unbalanced vouchers, identifier
// reservation, the side reversal and the chart-repair switch.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

namespace MdlMuhasebe {

// Progress of a long run: (value, maximum); a maximum of 0 hides the bar.
using Progress = std::function<void(int value, int maximum)>;

// Numbers the active vouchers: kind 0 journal numbers from the start (1 when
// 0), kind 1 reference numbers from start + 1. Headers without lines and
// lines without header (with their stock movements) go first; all of it in
// one transaction. 0 on success, -1 when it failed (nothing changed).
qint32 puYAnumarala_lng(qint32 start, qint32 kind, bool showMessage, const Progress &progress = {},
                        const ServiceDb::DbRef &cn = ServiceDb::DbRef());
// True when every active voucher is numbered (after numbering on request).
[[nodiscard]] bool MUH_YevNo_Kontrol(const QString &caption, const Progress &progress = {});
// The smallest journal number of the active vouchers; -1 when there is
// none, -2 when it could not be read.
qint32 MinYevNoAl(const ServiceDb::DbRef &cn = ServiceDb::DbRef());

enum class TotalsRepair { Failed = -1, Unchanged = 0, Corrected = 1 };
// Rounds the line amounts and restores header totals from the lines between
// two dates (empty: the working year), in one transaction.
TotalsRepair puYevAnaToplamYenile_bln(const ServiceDb::DbRef &cn = ServiceDb::DbRef(), const Progress &progress = {},
                                      const QVariant &firstDate = QVariant(), const QVariant &lastDate = QVariant());
// Active vouchers whose debit and credit totals differ (at cents); only
// between the dates when both are given. -1 when it could not be read.
qint32 puBakiyeKontrol_lng(const ServiceDb::DbRef &cn = ServiceDb::DbRef(), const QVariant &firstDate = QVariant(),
                           const QVariant &lastDate = QVariant());
// Totals repair, then the count; with the flag a count above 0 is shown.
qint32 puFisKontrol_lng(bool showMessage, const ServiceDb::DbRef &cn = ServiceDb::DbRef(),
                        const QVariant &firstDate = QVariant(), const QVariant &lastDate = QVariant());

// The reservation table of a kind (0..7), "" for another kind.
QString reservationTable(qint32 kind);
// A new identifier from the kind's reservation table; 0 when none could be reserved.
qint32 puYeniRowId_lng(qint32 kind, const ServiceDb::DbRef &cn = ServiceDb::DbRef());
// 1 for side 0, 0 for any other.
qint32 puBaTers_int(qint32 side);

// Run the chart repair before journal numbering (parameter
// "YevNumaralama"/"HesapBakimi" of the year file, default on).
[[nodiscard]] bool puYevNumHspBakim_bln();
void setPuYevNumHspBakim_bln(qint32 value);

}  // namespace MdlMuhasebe
