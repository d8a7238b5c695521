#pragma once
// The orders other parts of the ledger follow, kept office-wide in the
// common definitions: the voucher types' order (`Sıralama` of MUH_FisTipi,
// which journal numbering follows within a day), the line fields that sort
// each voucher's lines in the journal book ("Yevmiye İçeriği Sırala") and
// the entry fields of template entry ("Sihirbaz Giriş İçeriği Sırala").
// A content order is the keys of the chosen fields, in order, by ",".

#include "common/data/DbConnection.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

// Which content order: 6 the journal book's line order, 9 the template entry fields.
enum SiralamaTip { SiralamaYevmiye = 6, SiralamaSihirbaz = 9 };

// A field of a set: its key (stored) and the name shown.
struct SiralamaAlan {
    QString key;
    QString name;
};
// The mode's field set in its own order.
const QList<SiralamaAlan> &siralamaAlanlari(int tip);
// The parameter key of the mode and the value read when nothing is stored.
QString siralamaAnahtar(int tip);
QString siralamaVarsayilan(int tip);

// One row of the order window: ticked rows first, in the stored order.
struct SiralamaSatir {
    bool checked = false;
    QString name;    // "" for a stored key the set does not have (template entry only)
    QString key;
    bool locked = false;  // "{Manuel (SIH)}" of the template entry: stays ticked
};
// The rows for a stored value. Of the journal's order only keys of its set
// are taken: an unknown one goes to `dropped` (it would reach an ORDER BY).
QList<SiralamaSatir> siralamaSatirlari(int tip, const QString &stored, QStringList *dropped = nullptr);
// The ticked keys in row order, by ",".
QString siralamaDeger(const QList<SiralamaSatir> &rows);

// The stored value of the mode (its default when nothing is stored); false
// when the common definitions could not be read.
[[nodiscard]] bool siralamaOku(int tip, QString *value, QString *error = nullptr);
// Stores the ticked keys; with none ticked the parameter is deleted. The
// journal's order stores only keys of its set.
[[nodiscard]] bool siralamaKaydet(int tip, const QList<SiralamaSatir> &rows, QString *error = nullptr);

// The journal book's line order for its ORDER BY: only keys of the set, in
// the stored order, by ", "; "" when none is stored. Unknown stored keys are
// left out and told once through the message seam.
QString puYevmiyeIcerikSirala_str();

// The voucher types template entry posts ([Mahsup Sihirbazı] true), by
// `Sıralama`: RowID and Adı.
struct FisTipiSatir {
    qint32 rowId = 0;
    QString adi;
};
[[nodiscard]] bool fisTipleriOku(const qx::DbConnectionPtr &cn, QList<FisTipiSatir> *out, QString *error = nullptr);
// `Sıralama` = n + 1 for the n-th type (the first gets 2), in one transaction.
[[nodiscard]] bool fisTipSiralamaKaydet(const qx::DbConnectionPtr &cn, const QList<qint32> &rowIds, QString *error = nullptr);

}  // namespace MdlMuhasebe
