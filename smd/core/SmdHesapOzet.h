#pragma once
// The freelance ledger's account summary: the books of the taxpayer-year
// file added up from the start of the year to a date (deductible expenses,
// gross revenue, profit or loss, withholding, depreciation). The module
// routine and the summary window share this one computation; the
// declaration workbench reads the result (mode 2) of a quarter's last day.

#include "isl/ortak/core/DefterDokum.h"

#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVector>

#include <optional>

namespace SmdHesapOzet {

// The figures of a date, each rounded to 2 decimals.
struct Ozet {
    double genelGider = 0, kkeg = 0, amortisman = 0, alisIade = 0, indirilecekGider = 0;
    double smeslekGelir = 0, digerGelir = 0, hasilat = 0, kar = 0, zarar = 0, stopaj = 0;
};

// The out-values of the routine, in the callers' order.
struct Cikti {
    double indirilecekGider = 0, kar = 0, hasilat = 0, zarar = 0, stopaj = 0, amortisman = 0, eksiKkeg = 0;
};

// The summary grid's contents: 11 rows of 5 columns (labels and amounts of
// the expense side, a spacer, labels and amounts of the income side).
using Dizi = QVector<QVector<QVariant>>;
constexpr int kSatir = 11, kSutun = 5;

// The eight sums of the rows with `Kontrol` true dated on or before `gun`
// (a day number), one grouped statement per book, and what follows from
// them. False with the Turkish reason when a book could not be read.
[[nodiscard]] bool ozetHesapla(const ServiceDb::Connection &cn, qint32 gun, Ozet *ozet, QString *error);

// The grid's array of a summary (rows 6, 8, 10 and 11 empty).
Dizi ozetDizisi(const Ozet &o);

// A figure as the summary grid shows it: a negative one in brackets.
QString tutarMetni(const QVariant &v);

// The routine: `mode` 0 fills `dizi` (when given), 2 gives Hasilat less the
// deductible expenses (negative for a loss), any other mode 0. An empty
// `tarih` is 31 December of the working year. `out` (when given) takes the
// seven out-values. False with the reason when the books could not be read
// (then nothing is changed).
[[nodiscard]] bool SMDHesapOzet(int mode, const QString &tarih, Dizi *dizi, double *result, Cikti *out, QString *error,
                                const ServiceDb::Connection &cn = ServiceDb::Connection());

// The rows behind a figure of the grid (row 1..11, column 2 the expense
// amounts, 5 the income amounts) in [ilk, son]: the statement (columns
// Toplam, Tarih, Evrak No, Açıklama, Tutar) with its bound values, and the
// cell's label. None for a cell without rows behind it.
using Detay = DefterDokum::OzetDetay;
std::optional<Detay> detay(int satir, int sutun, qint32 ilk, qint32 son);

// The four quarters of a year (the shared ones).
using DefterDokum::Ceyrek;
using DefterDokum::donemler;

}  // namespace SmdHesapOzet
