#pragma once
// What the chart-of-accounts window does to a chart, without the window:
// the per-account sums of its balance page, the movements of an account,
// updating an account, the next free code of a wizard picker, moving
// postings between two accounts, the idle accounts that may be cleaned,
// and the case conversion of the names.
//
// A group account covers itself and the codes below it by level (120.1
// covers 120.1.x, never 120.10). Values always reach SQL bound. None of these
// checks the user's write right: the window's commands do before they call.

#include "common/services/ServiceDb.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <vector>

namespace MdlMuhasebe {

using ServiceDb::DbRef;

// --- balances -----------------------------------------------------------------------
struct HesapToplam
{
    double borc = 0, alacak = 0, bakiye = 0;
};
// Debit, credit and balance of every account over the vouchers that count
// (Kontrol True), each rounded to 2 decimals, in one grouped read. False
// when the lines could not be read.
[[nodiscard]] bool HesapToplamlari(const DbRef &cn, QHash<QString, HesapToplam> &out);
// The sums of the code and every code below it by level.
HesapToplam HesapToplamAltlar(const QHash<QString, HesapToplam> &sums, const QString &code);

// --- movements ----------------------------------------------------------------------
struct HesapHareket
{
    double tarih = 0;  // day number
    QString evrakNo, aciklama;
    QVariant borc, alacak;  // the side's amount, Null on the other side
    QString ay;             // "01-Ocak ayı hareketleri"
    qint64 fisRowId = 0, satirRowId = 0;
    QString hesapKodu;
    int fisTipi = 0;
};
// The lines of counting vouchers on the account or below it, by date and code.
[[nodiscard]] bool HesapHareketleri(const DbRef &cn, const QString &code, std::vector<HesapHareket> &out);

// --- editing ------------------------------------------------------------------------
// Writes name, special codes and stock flag of an account in one statement
// inside a transaction; false when nothing was written.
[[nodiscard]] bool HesapGuncelle(const DbRef &cn, const QString &code, const QString &name, const QString &ozelKod1,
                   const QString &ozelKod2, const QString &ozelKod3, bool stock);
// The next free code below the parent of `current` for a wizard picker: the
// largest detail code under the parent plus one in its last level's width
// (009 gives 010); the parent and "." alone when none.
QString HesapSonrakiKod(const DbRef &cn, const QString &current);
// Turkish case of every name: 0 upper, 1 lower, 2 title case. The number of
// rows written, -1 on failure (nothing changed).
int HesapAdBicimlendir(const DbRef &cn, int mode);

// --- moving postings ----------------------------------------------------------------
// Whether postings may move from `source` to `target` by their stock flags:
// equal flags, or a source without stock tracking into one with it.
[[nodiscard]] bool HesapTasi_Kontrol(const DbRef &cn, const QString &source, const QString &target);
enum class TasimaSonuc { Tamam, GecersizHesap, StokUyumsuz, Hata };
// Moves every line of the source account whose voucher is dated between the
// two day numbers (both included, whatever its Kontrol) to the target, in
// one transaction. Both must be distinct detail accounts and the stock rule
// must hold, or nothing changes. `count` gets the lines moved.
TasimaSonuc HesapTasi(const DbRef &cn, const QString &source, const QString &target, double firstDay, double lastDay,
                      int *count);

// --- cleaning -----------------------------------------------------------------------
struct TemizHesap
{
    QString kod, ad;
};
// Detail accounts below a main code that no voucher line uses.
[[nodiscard]] bool HesapTemizle_Oku(const DbRef &cn, std::vector<TemizHesap> &out);
// Deletes one idle account in its own transaction; false (nothing deleted)
// when it is not a detail account or a line uses it meanwhile.
[[nodiscard]] bool HesapTemizle_Sil(const DbRef &cn, const QString &code);

}  // namespace MdlMuhasebe
