#pragma once
// The freelance book's printout without windows: the carries of the rows
// before the range, the two work tables of a temporary database (the
// stacked book, and the side-by-side book pairing the n-th expense with the
// n-th income row, numbers running on across months) and the template's
// variables; the options and the official date are the shared DefterDokum's.

#include "isl/ortak/core/DefterDokum.h"

#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <vector>

namespace SmdRprDefter {

// The options of the book: `tipi` 0 side by side ("Yan Yana"), 1 stacked
// ("Alt Alta"), the others as the business book's.
using Secenek = DefterDokum::Secenek;

// What the rows counted before a date carry into the book.
struct Devir {
    int gdrSiraNo = 0, glrSiraNo = 0;
    double gdrStn1 = 0, gdrStn2 = 0, gdrStn3 = 0;  // 0, Giderler, Kdv Tutar1 with the opening VAT
    double glrStn1 = 0, glrStn2 = 0, glrStn3 = 0;  // Brüt Tutar, Stopaj Tutar, Kdv Tutar1
};
// The carries of the rows with `Kontrol` true dated before `ilk`, with the
// first sequence numbers of the firm ("Gider İlk Sıra No", "Gelir İlk Sıra
// No"; 0 none). False with the reason when a book could not be read.
[[nodiscard]] bool prDeactivatedValues(const ServiceDb::Connection &cn, const QDate &ilk, int gdrIlkSira, int glrIlkSira,
                                       Devir *d, QString *error);

// The stacked book's order for the report query.
QString siralama(int oncelik, bool harmanla);
// The report query over the stacked work table.
QString altSorgu(const Secenek &s);

// A new temporary database (its path, or "" with the reason and nothing
// left behind) with the stacked work table `prReport1page_bln`: the income
// rows, then the expense rows, of [ilk, son] with `Kontrol` true.
QString prReport1page_bln(const ServiceDb::Connection &cn, const QDate &ilk, const QDate &son, bool aylik, QString *error);

// The lines of the side-by-side book for [ilk, son] in the column order of
// `Defter_YanYana`; the two counters are the sequence numbers so far and
// run on. False with the reason when a book could not be read.
[[nodiscard]] bool prReport2pageFill(const ServiceDb::Connection &cn, const QDate &ilk, const QDate &son, bool aylik,
                                     int *gdrSayac, int *glrSayac, std::vector<QVariantList> *lines, QString *error);

// A new temporary database with the side-by-side work table
// `Defter_YanYana` filled month by month from the carries' sequence
// numbers; its path, or "" with the reason and nothing left behind.
QString prReport2page_bln(const ServiceDb::Connection &cn, const QDate &ilk, const QDate &son, bool aylik, const Devir &d,
                          QString *error);
// The work table's columns in order.
QStringList yanKolonlar();

// The template's variables of a layout (stacked or side by side) and book
// (official or provisional), the firm's names and numbers as given.
struct Firma {
    QString adi, soyadi, vergiDaire, vergiNo;
};
QList<QPair<QString, QVariant>> degiskenler(const Devir &d, bool alt, bool resmi, const Firma &f);

}  // namespace SmdRprDefter
