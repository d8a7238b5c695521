#pragma once
// The fixed-asset register as the single-entry ledgers (business and
// freelance) keep it, and what both register windows share: movements
// written by their row number with a link to the expense and to the income
// row, the movement list with the single-entry period labels, the book
// value of a sale, the credit end and the zero rates of the commercial
// credit table, and the three reports' work databases.

#include "muh/core/mdlDemirbas.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mdlDemirbas {

// A stored or typed date of the register: a date, a day number (0 or less
// none) or a date text.
QDate puDmrbsTarih_dat(const QVariant &value);

// "Alış", "Satış", "Birikmiş Amortisman" / "Yeniden Değerleme/Düzeltme" (a
// type 3 / 2 on the purchase date), "Dönem <quarter>" (types 2 and 3 on any
// other day), else "".
QString puHareketDonemDefter_str(int type, const QDate &date, const QDate &purchase);

// The movements of a card up to 31 December of the year, by date: RowID,
// DemirbaşKodu, Tarih, Tipi, Tutar, EntegRowID, EntegRowID_Glr, then "Yıl"
// and "Dönem" (the labels above, from the card's purchase date).
qx::DbRows puDmrbsHareketListeDefter(const DbasRef &reg, const QString &code, int year, const QDate &purchase,
                                     bool *ok = nullptr);

// The card list of the single-entry ledgers' window: the `fields` of the
// cards bought up to 31 December of the year, by code. False with the reason
// when the cards could not be read.
[[nodiscard]] bool puDmrbsListeDefter(const DbasRef &reg, int year, const QStringList &fields, qx::DbRows *out,
                                      QString *error = nullptr);

// The credit end kept between the purchase date and 31 December of the
// purchase year; an empty end stays empty.
QDate puDmrbsKrediSonTarih_dat(const QDate &purchase, const QDate &creditEnd);

// The movement writer by row number: the movement `rowId` rewritten, or,
// when it is 0 or gone, a new one under the next number. Nothing for an
// amount of 0 or less (true, *written 0). The movement's number in *written;
// false with the reason and nothing written when a statement failed.
[[nodiscard]] bool puDmrbsHrktYaz(const DbasRef &reg, qint32 rowId, const QString &code, const QDate &date, int type,
                                  double amount, qint32 link, qint32 linkIncome, qint32 *written = nullptr,
                                  QString *error = nullptr);

// What the asset still stands at on the day of its sale: the purchase with
// its adjustments (type 2) and revaluations (type 5) less the accumulated
// depreciation (types 3 and 6), every movement up to that day. False when
// the movements could not be read.
[[nodiscard]] bool puDmrbsDefterDegeri(const DbasRef &reg, const QString &code, double purchaseAmount, const QDate &saleDate,
                                       double *value, QString *error = nullptr);

// The commercial credit rates of the year before and of the year: twelve
// rows of rate 0 for each of the two that has none, in one transaction of
// the common definitions `cn`. The rows made (0, 12 or 24); -1 with the
// reason when the table could not be read or written.
int puDmrbsTkfoHazirla(const qx::DbConnectionPtr &cn, int year, QString *error = nullptr);

// The three reports of the register windows.
enum RaporTuru { RaporListe, RaporHareket, RaporAmrtDzltm };
// The template's file name ("DBS_Liste", "DBS_Hareket", "DBS_AmrtDzltm").
QString puDmrbsRaporSablon_str(RaporTuru kind);
// The work database of a report: the register's tables (the cards cut down
// to the selected ones where the report prints only those), the lookups of
// the common database and the report's views. Every movement of the working
// year and before counts; later ones are left out. Its path; empty with the
// reason when it could not be made whole.
QString puDmrbsRaporDb(RaporTuru kind, const qx::DbConnectionPtr &dbas, const qx::DbConnectionPtr &common,
                       const QStringList &codes, int year, QString *error);

}  // namespace mdlDemirbas
