#pragma once
// The bulk operations of the ledger libraries, without their window: a new
// working year for many taxpayers, the party's title in place of chosen
// descriptions, and a new document type on chosen voucher lines. The module
// kind decides the taxpayer list, the year file and the ledger tables
// (general ledger: voucher lines with their headers; business and freelance
// ledgers: the expense and income books). Every value typed or read reaches
// SQL as a bound parameter; each edit writes in one transaction.

#include "common/data/DbConnection.h"
#include "common/services/MdlQuxorGenel_NewYear.h"
#include "common/services/MessageHistory.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>

class QObject;

namespace TopluIslem {

// --- new working year ------------------------------------------------------------------

struct YeniYilSatir {
    QString listeAdi;
    QString path;  // the taxpayer's folder name under the module folder
    bool check = false;
};

// The taxpayers of the module that are not hidden from the list and have a
// year entry for newYear - 1, in the list's order. ok is false when the list
// document cannot be read.
QList<YeniYilSatir> yeniYilListesi(int moduleKind, int newYear, bool *ok = nullptr);

struct YeniYilKayit {
    QString listeAdi;
    MdlQuxorGenel::NewYearResult sonuc = MdlQuxorGenel::NewYearResult::Failed;
};
struct YeniYilCalisma {
    QList<YeniYilKayit> islenen;  // the ticked rows run, in order
    bool iptal = false;           // stopped by a cancel before the end
};

// Runs the new year for every ticked row in the list's order: overwrite
// replaces an existing new-year file (mode 1), else such a file stays
// (mode 2, noted in the history as not done). `beforeRow` (index from 1) is
// called before each row, whether ticked or not; `cancelled` is asked after
// each, and a true answer ends the run there: the taxpayer in work is always
// finished first, and its year file is whole or absent.
YeniYilCalisma yeniYilCalistir(const QString &moduleDir, const QList<YeniYilSatir> &rows, int newYear, bool overwrite,
                               QObject *parent, quxor::MessageHistory *history,
                               const std::function<void(int index, const YeniYilSatir &row)> &beforeRow = {},
                               const std::function<bool()> &cancelled = {});
// "name(year)", the history's text of one taxpayer.
QString yeniYilNotu(const QString &listeAdi, int newYear);

// --- the filter of the edits ------------------------------------------------------------

struct Suzgec {
    int ilkTarih = 0, sonTarih = 0;  // whole day numbers, both included
    QString hesapKodu;               // "120+320-..." (general ledger)
    bool borc = true, alacak = true;
    bool acilis = true, mahsup = true, tahsil = true, tediye = true, kapanis = true;
    QString ozelKod[3];  // LIKE patterns as typed; empty: no condition
    bool gider = true, gelir = true;  // the books (business and freelance ledgers)
};

struct Kosul {
    QString sql;
    QVariantList params;
};

// The account text cut at "+" and "-"; empty parts are dropped, so "120++320"
// and "120-" never become a pattern of every account.
QStringList hesapParcalari(const QString &text);
// The voucher types ticked, in the order 1, 4, 2, 3, 5.
QList<int> fisTipleri(const Suzgec &s);
// The row filter: general ledger over lines YD joined to headers YA; the
// books without table names. Only rows of vouchers in force with a
// description, never a book's opening row.
Kosul filtre(int moduleKind, const Suzgec &s);
// The book tables a business or freelance ledger filter reads (none for the
// general ledger).
QStringList defterler(int moduleKind, const Suzgec &s);

// Whether both dates lie in the taxpayer's working period (after the
// official print date): a date the period would move is refused.
[[nodiscard]] bool tarihlerDonemde(const QDate &ilk, const QDate &son, const qx::DbConnectionPtr &cn);

// The distinct descriptions of the filtered rows, trimmed, in Turkish order.
[[nodiscard]] bool aciklamalar(const qx::DbConnectionPtr &cn, int moduleKind, const Suzgec &s, QStringList *out,
                 QString *error = nullptr);

// --- the edits --------------------------------------------------------------------------

enum class Sonuc { Tamam, Yetkisiz, Bos, Hata };
struct Duzeltme {
    Sonuc sonuc = Sonuc::Hata;
    int sayi = 0;  // rows changed
    QString hata;
};
// The write right of the ledger, asked by each edit before it writes (it
// tells the user itself when it refuses).
using YazmaYetkisi = std::function<bool()>;

// Every filtered row whose description is one of `ticked` gets `target`.
Duzeltme aciklamaDegistir(const qx::DbConnectionPtr &cn, int moduleKind, const Suzgec &s, const QStringList &ticked,
                          const QString &target, const YazmaYetkisi &yetki);

// The preview's work table in the window's work database.
inline const QString kEvrakTablo = QStringLiteral("xxEvrkTbl");
QStringList evrakTabloAlanlari();
// The filtered voucher lines of `ticked` descriptions whose voucher came from
// one of `modules`, each with `newType`, into the work table (emptied first,
// made when missing); ordered by date, account and side. The number written
// in *rows.
[[nodiscard]] bool evrakOnizleme(const qx::DbConnectionPtr &cn, const qx::DbConnectionPtr &work, const Suzgec &s,
                   const QStringList &ticked, const QList<int> &modules, int newType, int *rows,
                   QString *error = nullptr);
// Every line of the work table gets the document type shown for it there;
// a line whose type was emptied keeps its own. sayi: the previewed lines.
Duzeltme evrakTuruDegistir(const qx::DbConnectionPtr &cn, const qx::DbConnectionPtr &work, const YazmaYetkisi &yetki);

}  // namespace TopluIslem
