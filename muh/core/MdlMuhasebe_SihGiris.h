#pragma once
// Template entry: the journal templates a user can apply, the amounts a
// template asks for, and the lines it gives for a filled card. The template
// is copied into the work database's MUH_SihirbazHesap; the typed amounts and
// the formulas, in line order, fill its [Sonuç], which is set back to 0 once
// the lines are read.

#include "muh/core/MdlMuhasebe_FisUret.h"

#include "common/data/DbConnection.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

struct SihSablon {
    qint32 rowId = 0;
    QString ad;
    int evrakTipi = 0, evrakTuru = 0;
};
// The year file's journal and document templates (kind 1), by name.
QList<SihSablon> sihGirisSablonlari(const qx::DbConnectionPtr &year, qx::DbStatus *status = nullptr);

// A line of the template whose amount is typed at entry: its [Değer] is the caption.
struct SihGirdi {
    qint32 rowId = 0;
    QString etiket;
    bool stok = false;
};
QList<SihGirdi> sihGirisGirdileri(const qx::DbConnectionPtr &year, qint32 sihId, qx::DbStatus *status = nullptr);

// What the card holds for one entry.
struct SihGirisKart {
    QVariant evrakTarihi;  // a day number, or null
    int evrakTuru = 0;
    QString evrakNo, aciklama, ozelKod1, ozelKod2, ozelKod3;
    QHash<qint32, double> girdi;  // template line RowID → typed amount
    QHash<qint32, bool> stok;     // template line RowID → stock movements entered
};

// The template's lines for the card, in line order: the lines to post whose
// amount is above 0, with the card's document fields, a line's own special
// code before the card's. The working copy must hold the template
// (DSONU_SihirbazYukle). False with the error when a formula cannot be read.
// `degerler` gets each line's [Değer] (an amount's caption ties its stock
// movements to the line).
[[nodiscard]] bool sihGirisSatirlari(const qx::DbConnectionPtr &work, const SihGirisKart &kart, QList<FisUretSatir> *out,
                       QString *error = nullptr, QStringList *degerler = nullptr);

// The card's ten fixed fields, and the place of the amounts in a field order.
QStringList sihGirisSabitAlanlar();
inline QString sihGirisManuel() { return QStringLiteral("{Manuel (SIH)}"); }
// The shown fields in order for a stored order ("," between names):
// "Sihirbaz" always first (in document mode followed by "Evrak Tarihi" when
// the order lacks it), the amounts at "{Manuel (SIH)}", "Evrak Tipi" only in
// document mode; a field the order does not name is not shown.
QStringList sihGirisAlanSirasi(const QString &stored, int formType, const QStringList &inputKeys);

// The amount typed into a card field ("," the decimal separator, "." grouping).
double sihGirisTutar(const QVariant &v);

}  // namespace MdlMuhasebe
