#pragma once
// The fourth VAT declaration (revenue-based VAT, general ledger only): the
// rate of a period from the "kdv4oran" parameter, and the calculation of a
// period's lines in tbl_bynKdv4æ.

#include "qxrforms/beyan/core/BeyanDongu.h"
#include "qxrforms/beyan/core/clsBeyanExport.h"

#include <QtCore/QDate>

#include <QtCore/QString>

namespace BeyanKdv4 {

// The rate of the period key "mm.yyyy" (two-digit period, four-digit year)
// from the ranges of `oranlarXml` (child elements with "baslangic", "bitis"
// "mm.yyyy" and "oran"): the first range that holds the period by (year,
// month), both ends inclusive; 0 when none does or the key is no such text.
double prKdv4oran_dbl(const QString &oranlarXml, const QString &donemAnahtari);
// "mm.yyyy" of a period and year.
QString donemAnahtari(int donem, int yil);

// Calculates period `donem` with the rate `oran`: the VAT of the taxed
// lines, their revenue, the totals, the net revenue (never below 0), the
// revenue of periods 1 .. `donem`, and the amounts to pay; every amount to
// the kuruş, every write limited to the period. The caller holds the
// transaction.
BeyanDongu::Sonuc prKdv4calc(const ServiceDb::Connection &cn, int donem, double oran);

// The parameters the templates of the fourth VAT declaration take.
clsBeyanExport::Parametreler kdv4Parametreleri(int donem, const QDate &ilk, const QDate &son, bool beyanYok, bool duzeltme);

}  // namespace BeyanKdv4
