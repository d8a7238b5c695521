#pragma once
// The business ledger's book rules that its two book windows (and the
// record-entry pop-up) apply, over a plain row (column key → value): cell
// and row editability, the income and expense VAT with the withheld share,
// the withholdings, the VAT buttons, the computed columns, the group
// application, the duplicate check and the next row's document number;
// and the book's writes: a row stored with its log and its
// stock lines in one unit of work, a row deleted with its stock lines and
// its log, the change log itself, and the restore of logged rows.

#include "isl/ortak/core/DftrBynDefter.h"

#include "common/data/DbConnection.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <optional>

namespace IslDefter {

using Satir = DftrBynDefter::Satir;
using DftrBynDefter::StopajOranlari;

// The side of a book, as the log and the stock lines keep it.
enum Defter { Gider = 0, Gelir = 1 };
QString defterTablosu(int defter);  // "ISL_Gelir", "ISL_Gider"
QString logTablosu(int defter);     // "LOG_Gelir", "LOG_Gider"
// Amount column 1 ("Diğer Gelirler", "Giderler") and 2 ("Mal Satışları", "Mal Alış").
QString tutar1(int defter);
QString tutar2(int defter);
// The book's stored columns, RowID first.
const QStringList &sutunlar(int defter);

// The grid rules of a row; the computed columns and `Stok` are never typed into.
DftrBynDefter::GridKurallari gridKontrol(int rowType, const Satir &row, qint32 resmiDokumTarihi, qint32 donemSonTarihi);

// What a row's computation needs from the tables: the withheld share of an
// income row's VAT (its kind's `Oran`, 0 when none applies) and the rates of
// an expense row's withholding kind (nullopt when the kind has no row).
struct Baglam {
    double tevkifatPayi = 0;
    std::optional<StopajOranlari> stopaj;
};

// After an edit of `key`: the VAT of the edited amount column and, in the
// expense book, the withholdings. Income: an amount above 0 gets
// R2(v − v × f) with v = R2(amount × rate / 100); 0 or less keeps its VAT.
// Expense: an amount other than 0 gets R2(rate × amount / 100).
void sonrakiHesap(int defter, Satir &row, const QString &key, const Baglam &b);
// The withholdings of an expense row: kind 0 clears them; otherwise the
// base is `Giderler`, or `Mal Alış` when that is 0; an unknown kind keeps them.
void StpHesapla(Satir &row, const std::optional<StopajOranlari> &oranlar);
// The VAT button of amount column 1 or 2: the amount taken as including VAT.
void kdvDugmesi(int defter, Satir &row, int sutun);
// The computed columns `TopKDV`, `TopMATRAH`, `Aylar`, `Satır Toplamı`; Null counts as 0.
QVariant hesaplanan(int defter, const QString &key, const Satir &row);

// A group as the group application reads it; nullopt when the row's group is missing.
struct Grup {
    bool sutun1 = true, sutun2 = true, kdvKontrol = false;
    double oran1 = 0, oran2 = 0;
};
// The group application on the row being stored. True when the row then
// carries no amount nor VAT: the book refuses to store it.
bool gGelirGider_GrupIslem(int defter, Satir &row, const std::optional<Grup> &grup, const Baglam &b);

// The duplicate check's criteria, in menu order: `CHK_Tarih`, `CHK_Evrak_No`,
// `CHK_Açıklama`, `CHK_Tutar1`, `CHK_Kdv1`, `CHK_Tutar2`, `CHK_Kdv2`.
QStringList ciftKayitAnahtarlari();
// Ticked by default: the first three.
QList<bool> ciftKayitVarsayilan();
// The statement and values of the check: the rows of the book equal to the
// row in every ticked criterion, the row's own number left out. Empty when
// nothing is ticked.
struct Sorgu {
    QString sql;
    QVariantList params;
};
Sorgu ciftKayitSorgusu(int defter, const QList<bool> &ticks, const Satir &row);
// The ticks of both books and every taxpayer (common definitions, section
// "İşletme"); written back by ciftKayitYaz.
QList<bool> ciftKayitOku();
void ciftKayitYaz(const QList<bool> &ticks);

// The next new row's document number: income the number plus 1 ("A-5" 1),
// expense the same number.
QString yeniEvrakNo(int defter, const QVariant &evrakNo);

// --- reads --------------------------------------------------------------------
// The withheld share of a row's VAT and the rates of its withholding kind
// from the common databases; a missing row counts as none.
// False with the reason when a read failed.
[[nodiscard]] bool baglamOku(int defter, const Satir &row, Baglam *out, qx::DbStatus *status);
[[nodiscard]] bool grupOku(const ServiceDb::Connection &cn, qint32 grupId, std::optional<Grup> *out, qx::DbStatus *status);

// --- writes -------------------------------------------------------------------
// Copies the book row numbered `rowId` into the book's log with today and
// the action (0 changed, 1 deleted, 2 moved): 1 written, 0 no such row (or
// a number of 0 or less), -1 failed (the reason in *status). Nests in a
// caller's unit of work.
[[nodiscard]] int LOGSave(const ServiceDb::Connection &cn, int defter, qint32 rowId, int action, qx::DbStatus *status);
// The same for book rows already read (`columns` their names): every row or
// none logged; the count written, -1 failed.
[[nodiscard]] int LOGSaveRows(const ServiceDb::Connection &cn, int defter, const QStringList &columns,
                              const QList<QVariantList> &rows, int action, qx::DbStatus *status);

enum class Sonuc { Kaydedildi, Reddedildi, Vazgecildi, Hata };
// The checks before a typed row is stored: the group application on the
// row, a refusal without a date or an amount (no message), the duplicate
// question (`soru` answers it; No gives Vazgecildi). Kaydedildi: it may go.
[[nodiscard]] Sonuc kayitOncesi(const ServiceDb::Connection &cn, int defter, Satir &row, const QList<bool> &ticks,
                                const std::function<bool()> &soru, qx::DbStatus *status);
// Inside the caller's unit of work, before the row itself is written: a
// new row's number (written into the row) with the stock lines marked -1
// given it, or the log of an existing row's stored state.
[[nodiscard]] bool RowSave(const ServiceDb::Connection &cn, int defter, Satir &row, qx::DbStatus *status);
// Stores a typed row as the book window does: the group application, a
// refusal without a date or an amount (no message), the duplicate question
// (`soru` answers it; No stops), then in one unit of work the row number of
// a new row (and the stock lines marked -1 given it) or the log of the
// stored state of an existing one, and the row. The row gets its number.
[[nodiscard]] Sonuc satirKaydet(const ServiceDb::Connection &cn, int defter, Satir &row, const QList<bool> &ticks,
                                const std::function<bool()> &soru, qx::DbStatus *status);
// Deletes a row with its stock lines of the book's side and logs it
// (action 1), in one unit of work. False with the reason when it failed.
[[nodiscard]] bool satirSil(const ServiceDb::Connection &cn, int defter, qint32 rowId, qx::DbStatus *status);

// The stock lines of a book row on its side (kind 0 and 1: BA 0, kind 2:
// BA 1): their number, with their amount in *total (0 without any); -1 when
// they could not be read (the reason in *status).
[[nodiscard]] int stokSatirlari(const ServiceDb::Connection &cn, int kind, qint32 rowId, double *total, qx::DbStatus *status);
// The statement of the stock preview of a book row: code, card name,
// quantity, unit price and amount of its lines of the book's side.
QString stokOnizlemeSql(int defter, qint32 rowId);

// Restores logged rows as new rows in one unit of work. A row whose date
// the period repair moves (outside the window, not after the official print
// date) is skipped and its index given back in *skipped. False with the
// reason when a write failed (nothing restored then).
[[nodiscard]] bool geriAl(const ServiceDb::Connection &cn, int defter, const QList<Satir> &rows, QList<int> *skipped,
                          qx::DbStatus *status);

}  // namespace IslDefter
