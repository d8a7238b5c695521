#pragma once
// The minimum-wage income-tax exemption table of a parameter period that
// starts in January or July: for every count of exemption months used in the
// first and second half-year, the cumulative base and this month's income-tax
// exemption, the stamp-tax base and this month's stamp-tax exemption. It is
// computed from plain values (the parameters window hands in its grids' values;
// the tests and the shipped rows hand in theirs), so one engine serves all.

#include "common/formats/CsvTable.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QString>

namespace MdlPersonel {

// One income-tax bracket: lower bound, upper bound (0 on the open top one),
// rate in percent.
struct VergiDilim {
    double taban = 0;
    double tavan = 0;
    double oran = 0;
};

// The income tax of a cumulative base through the brackets: 0 for x <= 0;
// bounds and rates are taken to 2 decimals; the result is not rounded.
double prGvIstVergi_dbl(double x, const QList<VergiDilim> &dilimler);

// The first and last year for which the table is offered, read from the
// common parameter "prsParam"/"gvIstisna"; missing or 0: 2022 and 2025.
struct GvIstisnaYillar {
    int ilk = 2022;
    int son = 2025;
};
// The year range of a "gvIstisna" text: attributes "baslangic"/"bitis" of the
// root element (or child elements of those names, as the shipped row has them).
GvIstisnaYillar puGvIstisnaYillar(const QString &xmlText);

// Creates the empty table with its six columns and reads the year range of
// the common parameter; the range is kept for the two readers below.
qx::formats::CsvTable puGvIstisnaBasla();
// The empty table alone, without reading the range.
qx::formats::CsvTable puGvIstisnaBosTablo();
int puGvIstisnaIlkYil_int();
int puGvIstisnaSonYil_int();

// The values of the current parameter period.
struct GvIstisnaGirdi {
    QDate ilkTarih;               // the period's "İlk Tarih"
    double asgariUcret = 0;       // its monthly gross minimum wage
    double oncekiAsgariUcret = 0; // the row before's (0 when there is none)
    double sonrakiAsgariUcret = 0;// the row after's (0 when there is none)
    double iscOranToplam = 0;     // the employee rates of branch 1, percent
    double damgaOran = 0;         // the stamp-tax rate, percent
    QList<VergiDilim> dilimler;
    GvIstisnaYillar yillar;
};

// "Gelir vergisi istisnası hesaplama hatası!"
QString puGvIstisnaHataMesaj_str();

// Rebuilds `table`'s rows for the period (12 for January, 48 for July).
// Outside the year range or for a period starting in another month: false
// with the message and the table unchanged.
[[nodiscard]] bool puGvIstisnaHesapla_obj(const GvIstisnaGirdi &in, qx::formats::CsvTable &table, QString *error);

// One row's four values.
struct GvIstisnaDeger {
    double gvMatrah = 0;
    double gv = 0;
    double dvMatrah = 0;
    double dv = 0;
};
using GvIstisnaSatirlar = QMap<QPair<int, int>, GvIstisnaDeger>;  // (period1, period2)

// The stored form of `fld_00_gvIstisnaæ`: root "gvIstisna", one element
// "period:<p1>_<p2>" per row with "gvMatrah", "gv", "dvMatrah", "dv" ("."
// decimals).
QString puGvIstisnaYaz_str(const qx::formats::CsvTable &table);
// Reads a stored form. A text that is not one gives false with a Turkish
// message and no rows; an empty text gives true and no rows.
[[nodiscard]] bool puGvIstisnaOku(const QString &xmlText, GvIstisnaSatirlar *rows, QString *error);

}  // namespace MdlPersonel
