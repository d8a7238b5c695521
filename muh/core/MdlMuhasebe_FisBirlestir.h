#pragma once
// Merging the repeated lines of vouchers: within one voucher, lines that
// agree in account, document type, number and date, description, side, the
// three special codes and SpclTag (texts compared as the database compares
// them) become one line with the sum of their amounts. Stock movements of
// merged stock lines move onto the new line. A run is one transaction: the
// new lines, the moved movements, the deleted lines and the touched headers'
// totals all go, or none of them.

#include "common/data/DbConnection.h"
#include "muh/core/MdlMuhasebe_Fis.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

// What the merge card asks: the date range, voucher types (journal,
// collection, payment), sources (ledger 1, document wizard 8, transfer 200,
// transfer-file import 201) and header special-code patterns ("" none).
struct FisBirlestirKriter {
    QDate ilkTarih, sonTarih;
    bool ftMah = true, ftTah = false, ftTdy = false;
    bool kyMuh = false, kyEvrk = false, kyTrnsfr = false, kyXml = true;
    QString oKod1, oKod2, oKod3;
    // At least one type and one source are ticked.
    [[nodiscard]] bool calistirilabilir() const;
};

struct FisBirlestirSonuc {
    bool ok = false;
    qint64 gruplar = 0;  // groups merged
    qint64 silinen = 0;  // lines deleted
    QString error;
};

// Merge kinds: 0 every line (a year without stock movements), 1 lines of
// accounts without stock, 2 lines of stock accounts. Lines of accounts not
// in the chart merge only in kind 0.
enum FisBirlestirTur { FsbTumu = 0, FsbStoksuz = 1, FsbStoklu = 2 };

// A card date repaired into the working period, never before the day after
// the official print date.
QDate fisBirlestirTarih(const QVariant &date, const qx::DbConnectionPtr &cn);

// One merge pass of a kind, inside a transaction of its own (or the caller's).
// Progress goes over the vouchers the criteria take.
FisBirlestirSonuc FSB_Birlestir(const qx::DbConnectionPtr &cn, const FisBirlestirKriter &k, int kind,
                                const Progress &progress = {});
// The whole merge: kinds 1 and 2 when the year has stock movements, else kind
// 0, in one transaction.
FisBirlestirSonuc fisBirlestir(const qx::DbConnectionPtr &cn, const FisBirlestirKriter &k,
                               const Progress &progress = {});
// The report of a run: "Toplam n Satır, m satırda birleştirildi." or
// "Birleştirilecek kayıt bulunamadı.".
QString fisBirlestirRapor(const FisBirlestirSonuc &r);

}  // namespace MdlMuhasebe
