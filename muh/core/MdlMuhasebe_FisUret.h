#pragma once
// Lines the voucher editor writes into its work copy by itself: the net and
// VAT lines of a VAT split, the hidden cash twins of collection and payment
// vouchers (each bound to its visible line by `KasaRowID`), the stock
// movements of a new line, the lines of a balance closing and of its
// correction, and the closing and opening voucher lines. Every value is
// bound; nothing here touches the taxpayer-year database but to read it.

#include "common/data/DbConnection.h"
#include "common/data/mdlDatabaseAdo.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

namespace MdlMuhasebe {

// A line to be appended to the work copy as a new row (state 1).
struct FisUretSatir {
    QString hesapKodu;
    int ba = 0;
    double tutar = 0;
    QVariant evrakTarihi;  // a day number, or null
    int evrakTuru = 0;
    QString evrakNo, aciklama, ozelKod1, ozelKod2, ozelKod3, spclTag;
    bool stok = false;
    bool gorunur = true;
    qint32 kasaRowId = 0;  // a cash twin: the RowID of its visible line
};

// The work copy's link of a cash twin to its visible line.
inline QString kasaBagKolonu() { return QStringLiteral("KasaRowID"); }
// True when the work copy has the link (every work copy the opener makes has it).
[[nodiscard]] bool kasaBagVar(const qx::DbConnectionPtr &work);

// Appends the lines with a RowID reserved in the work copy each, inside the
// caller's transaction; `ids` gets them in order. False when a statement failed.
[[nodiscard]] bool fisSatirEkle(const qx::DbConnectionPtr &work, qint32 fisRowId, const QList<FisUretSatir> &lines,
                  QList<qint32> *ids, qx::DbStatus *status);

// --- VAT split --------------------------------------------------------------------
// islemTipi 0: the amount includes the VAT; 1: the amount is the net amount.
struct KdvAyrim {
    double net = 0, kdv = 0;
};
KdvAyrim kdvAyir(double tutar, double oran, int islemTipi);
// Writes the split of the typed line in one transaction on the work copy: the
// net line (taking the movements held under `tmpStokKey` when the line is a
// stock line, deleting them otherwise), the VAT line when there is VAT, and
// for collection and payment vouchers (kasaHesap not empty) the cash twin of
// each. False (nothing written) when a statement failed.
[[nodiscard]] bool fisKdvAyir(const qx::DbConnectionPtr &work, qint32 fisRowId, const FisUretSatir &typed, const KdvAyrim &amounts,
                const QString &kdvHesap, const QString &kasaHesap, qint32 tmpStokKey, qx::DbStatus *status = nullptr);

// --- cash twins of collection (2) and payment (3) vouchers ---------------------------
// The cash side: debit in a collection voucher, credit in a payment voucher.
int kasaTarafi(int fisTip);
// The leaf accounts under 100 of the year's chart: code and name.
QList<QPair<QString, QString>> kasaHesaplari(const qx::DbConnectionPtr &mainDB);
// The cash account of a stored voucher: the account of its one line on the
// cash side ("" with none or several).
QString fisKasaHesabi(const qx::DbConnectionPtr &mainDB, qint32 fisRowId, int fisTip);
// A stored voucher's hidden cash lines, loaded without a link, are bound
// to the first visible line of equal document fields and amount not yet bound.
[[nodiscard]] bool kasaIkizEslestir(const qx::DbConnectionPtr &work);
// After a visible line was written: a new line gets its twin on the cash
// account, a changed line's twin takes its values and row state (a stored
// line without one is left alone). False when a statement failed.
[[nodiscard]] bool kasaIkizYaz(const qx::DbConnectionPtr &work, qint32 lineRowId, const QString &kasaHesap, int kasaBA);
// Another cash account: every living twin moves to it, the stored ones marked changed.
[[nodiscard]] bool kasaHesapDegistir(const qx::DbConnectionPtr &work, const QString &kasaHesap);

// --- stock lines ----------------------------------------------------------------
// The movement kind the stock window takes for a line of the voucher type and side.
int stokHareketTipi(int fisTip, int ba);
// The stock code proposed for a line's account: what follows its last ".".
QString stokVarsayilanKod(const QString &hesapKodu);
// Movements typed under the temporary key go to the new line (kept) or are deleted.
[[nodiscard]] bool prStokNewRecordUpdate(const qx::DbConnectionPtr &work, qint32 tmpKey, qint32 newRowId, bool keep);
// The preview rows of a line: Kod, Adı, Miktar, Birim Fiyat, Toplam Tutar;
// false (with `error`, no row) when they could not be read.
[[nodiscard]] bool stokOnizleme(const qx::DbConnectionPtr &work, const qx::DbConnectionPtr &mainDB, qint32 lineRowId,
                                QList<QVariantList> *out, QString *error = nullptr);

// --- balance closing --------------------------------------------------------------
// "bakiyeKapama{<label>}"
QString bakiyeKapamaEtiketi(const QString &label);
struct BakiyeKapamaIstek {
    double sonTarih = 0;  // day number
    QString kaynak, hedef;
    bool borcBakiye = true, alacakBakiye = true;
    QVariant evrakTarihi;
    QString evrakNo, aciklama, ozelKod1, ozelKod2, ozelKod3;
    QString etiket;
};
// Picks the target leaf of a group target for a closed account ("" cancels the run).
using HedefSecici = std::function<QString(const QString &closedCode, const QString &closedName)>;
// The closing lines: one per account under the source with a balance up to
// the last date (of the kinds asked), and with a target its counter line.
// `stopped` is set when the picker was cancelled (the lines so far kept).
// False when the balances could not be read.
[[nodiscard]] bool bakiyeKapamaSatirlari(const qx::DbConnectionPtr &mainDB, const BakiyeKapamaIstek &req, const HedefSecici &pick,
                           QList<FisUretSatir> &out, bool *stopped = nullptr);
// The mirror of an earlier closing run's lines (found by its tag), with no tag.
[[nodiscard]] bool bakiyeKapamaDuzeltmeSatirlari(const qx::DbConnectionPtr &yearDb, const QString &etiket, QList<FisUretSatir> &out);
// The closing tags of a year file's lines: (tag, label) pairs.
QList<QPair<QString, QString>> bakiyeKapamaEtiketleri(const qx::DbConnectionPtr &yearDb);

// --- closing and opening vouchers -------------------------------------------------
// One line per account closing its balance of the year, closing vouchers left out.
[[nodiscard]] bool kapanisSatirlari(const qx::DbConnectionPtr &mainDB, QList<FisUretSatir> &out);
// The reopening lines of the closing voucher of `closingYear` resolved in the
// chart of `target` (missing accounts copied there): a ";" table with a
// header line "Hesap Kodu;BA;Tutar" and one row per line; only the header
// without a closing voucher. Paths are opened here and closed again. False
// when a year or its chart could not be read or an account could not be
// opened in `target` (`error` names what, in Turkish; `table` then holds no line).
[[nodiscard]] bool puAcilisSatirlari_obj(const mdlDatabaseAdo::CnArg &closingYear, const mdlDatabaseAdo::CnArg &target,
                                         QString *table, QString *error = nullptr);
// The table's rows as lines with description and special code 1 "AÇILIŞ FİŞİMİZ".
QList<FisUretSatir> acilisSatirlariOku(const QString &table);
// Replaces the voucher's lines in one transaction on the work copy: the
// lines of a stored voucher are marked deleted and hidden (the save deletes
// them), every other line goes; then the new lines are appended. A failure
// leaves the old lines live. `progress` runs after each line written.
[[nodiscard]] bool fisSatirlariDegistir(const qx::DbConnectionPtr &work, qint32 fisRowId, const QList<FisUretSatir> &lines,
                          const std::function<void(int done, int total)> &progress = {},
                          qx::DbStatus *status = nullptr);
// Appends the lines to the voucher in one transaction; existing lines stay.
[[nodiscard]] bool fisSatirlariEkle(const qx::DbConnectionPtr &work, qint32 fisRowId, const QList<FisUretSatir> &lines,
                      qx::DbStatus *status = nullptr);

}  // namespace MdlMuhasebe
