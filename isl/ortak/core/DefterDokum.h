#pragma once
// What the printouts of the business and the freelance book share without
// windows: the four print options kept in the year file, the first date a
// new book proposes, the months of a monthly book and the confirmed
// official print date.

#include "common/data/DbConnection.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <vector>

namespace DefterDokum {

// `tipi` 0 side by side, 1 one under the other; `oncelik` 0 expenses first,
// 1 income first; `aylik` rows carry their month; `harmanla` months before
// the book (one under the other and monthly only).
struct Secenek {
    int tipi = 1;
    int oncelik = 0;
    bool aylik = false;
    bool harmanla = false;
};

// The options kept in PRM_Values "Defter" of the year file `cn`; a missing
// value or one other than 0 or 1 reads as the default.
Secenek PRMGet(const ServiceDb::Connection &cn);
// Writes the four options as 1 or 0; false when one was not stored.
[[nodiscard]] bool secenekYaz(const ServiceDb::Connection &cn, const Secenek &s);

// The first date of a new book: the later of the period's first day and the
// day after the official print date (`resmi` 0 when none), day numbers.
QDate ilkTarih(qint32 donemIlk, qint32 resmi);

// The VAT carried into the year (PRM_Values "DONEMBASI", "KDV", "." the
// decimal sign; 0 when missing). False with the reason when unreadable.
[[nodiscard]] bool devirKdv(const ServiceDb::Connection &cn, double *kdv, QString *error);

// The months of [ilk, son] each as its own range (the first from `ilk`, the
// last to `son`), or the whole range when not monthly.
QList<QPair<QDate, QDate>> aralar(const QDate &ilk, const QDate &son, bool aylik);

// The expense and the income rows of a print, each read by its statement
// with `params`; false with the Turkish reason naming the book.
[[nodiscard]] bool defterleriOku(const ServiceDb::Connection &cn, const QString &giderSql, const QString &gelirSql,
                                 const QVariantList &params, qx::DbRows *gider, qx::DbRows *gelir, QString *error);

// The one-under-the-other book's work table `table` made on `work` with
// the columns Tarih, Evrak No, Açıklama, Sutun1, Sutun2, Kdv, Tip (0
// expense, 1 income) and AyGrup, and `rows` in that order written into it.
[[nodiscard]] bool altTabloYaz(const qx::DbConnectionPtr &work, const QString &table, const std::vector<QVariantList> &rows,
                               qx::DbStatus *status);
// The month of a day number (0 for none).
int ayOf(const QVariant &tarih);

// The rows behind a figure of an account summary: the statement (columns
// Toplam, Tarih, Evrak No, Açıklama, Tutar and, when `kaynak2` is named,
// Tutar2) with its bound values, the cell's label and the amounts' columns.
struct OzetDetay {
    QString etiket, kaynak, kaynak2, sql;
    QVariantList degerler;
};

// The four cumulative periods of a year's summary: 1 January to each
// quarter's last day, and their text "01.01.2017 - 31.03.2017".
struct Ceyrek {
    int ay = 0;
    QDate ilk, son;
    QString metin;
};
QList<Ceyrek> donemler(int yil);

// `Resmi Döküm Tarihi` of the firm table `firmaTablo` set to `tarih` in one
// transaction, then the in-memory period window's official date. False with
// the reason, nothing changed.
[[nodiscard]] bool resmiTarihYaz(const ServiceDb::Connection &cn, const QString &firmaTablo, const QDate &tarih, QString *error);

}  // namespace DefterDokum
