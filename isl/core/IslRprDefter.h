#pragma once
// The business book's printout without windows: the figures the rows before
// the range carry, the print work file (a copy of the template isl_tmp)
// with the one-under-the-other table `Dokum_AltAlta` or the side-by-side
// table `Defter_YanYana`, the template's query and variables, and the
// confirmed official print date.

#include "isl/ortak/core/DefterDokum.h"

#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <vector>

namespace IslRprDefter {

using Secenek = DefterDokum::Secenek;

// What the counted rows before the first date carry: the last row numbers
// of the expense and the income book, the expense sums of Giderler, Mal
// Alış and VAT (with the group openings and the carried VAT), the income
// sums of Diğer Gelirler, Mal Satışları and VAT; amounts to 2 decimals.
struct Devir {
    int ng = 0, nl = 0;
    double s1 = 0, s2 = 0, s3 = 0;
    double t1 = 0, t2 = 0, t3 = 0;
};
// `gdrIlkSira`, `glrIlkSira`: the firm's first row numbers (0 none). False
// with the reason when a table could not be read.
[[nodiscard]] bool DevirAL(const ServiceDb::Connection &cn, const QDate &ilk, int gdrIlkSira, int glrIlkSira, Devir *d,
                           QString *error);

// The template's query "ALT_RS1" over `Dokum_AltAlta` in the order of the options.
QString altSorgu(int oncelik, bool harmanla);

// A new print work file (its path, or "" with the reason and nothing left
// behind) holding `Dokum_AltAlta`: the expense rows (Tip 0), then the income
// rows (Tip 1) of [ilk, son] with Kontrol true, AyGrup their month when
// monthly, else 1.
QString Dokum_AltAlta(const ServiceDb::Connection &cn, const QDate &ilk, const QDate &son, bool aylik, QString *error);

// The side-by-side lines of [a, b] in the column order of `yanKolonlar`:
// the n-th expense row beside the n-th income row, each book ordered by
// date, description and number; `ng` and `nl` are the row numbers so far
// and run on. False with the reason when a book could not be read.
[[nodiscard]] bool Dokum_YanYanaDoldur(const ServiceDb::Connection &cn, const QDate &a, const QDate &b, bool aylik, int *ng,
                                       int *nl, std::vector<QVariantList> *lines, QString *error);
QStringList yanKolonlar();

// A new print work file with `Defter_YanYana` filled over [ilk, son] (month
// by month when monthly), the numbers running on from the carried ones.
QString Dokum_YanYana(const ServiceDb::Connection &cn, const QDate &ilk, const QDate &son, bool aylik, const Devir &d,
                      QString *error);

struct Firma {
    QString adi, soyadi, vergiDaire, vergiNo;
};
// The template's variables for a layout and print (official or draft).
QList<QPair<QString, QVariant>> degiskenler(const Devir &d, bool alt, bool resmi, const Firma &f);

// `Resmi Döküm Tarihi` of ISL_Firma set to `tarih` in one transaction, then
// the period window's official date. False with the reason.
[[nodiscard]] bool resmiTarihYaz(const ServiceDb::Connection &cn, const QDate &tarih, QString *error);

}  // namespace IslRprDefter
