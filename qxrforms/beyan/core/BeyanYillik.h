#pragma once
// The annual declaration's arithmetic without windows: the income-tax scale
// of a year from the "gvOran" parameter, the income and corporate tax of an
// amount, and the formula of an annual line with its scale and rate calls.

#include "common/services/MdlQuxorGenel_Formula.h"
#include "qxrforms/beyan/core/BeyanGecici.h"

#include <QtCore/QString>
#include <QtCore/QVector>

#include <functional>
#include <optional>

namespace BeyanYillik {

struct GvDilim
{
    double limit = 0;  // cumulative upper bound; the last bracket has none
    double oran = 0;   // percent
};

// The brackets of `yil` from the "gvOran" document, path "years|year:<yyyy>"
// (the year element of "years" whose attribute "kod" is the year), in
// document order, each child with the whole numbers "limit" and "ratio".
// nullopt when the document is empty or broken, or holds no bracket for the year.
std::optional<QVector<GvDilim>> gvDilimleri(const QString &gvOranXml, int yil);

// The tax of an income by the brackets, rounded once at the end. The last
// bracket has no upper end: what lies above the last limit is taxed at the
// last rate. A bracket whose limit is not above the previous one adds nothing.
double gelirVergisi(double gelir, const QVector<GvDilim> &dilimler);

struct GvSonuc
{
    double vergi = 0;
    bool ok = false;
    QString mesaj;   // "<yyyy> yılına ait G.V. oranı bulunamadı!.."
    QString altBilgi;  // "ortak.wdb dosyası yenilenmeli!."
};

// Income tax on an income by the year's scale; without a scale 0 and the message.
GvSonuc prYilGelirVergi_dbl(double gelir, const QString &gvOranXml, int yil);
// The same by the "gvOran" parameter of section "beyanname" of the common database.
GvSonuc prYilGelirVergi_dbl(double gelir, int yil);

// Base × rate / 100, rounded to 2 decimals.
double prYilKurumVergi_dbl(double matrah, double oran);

// Value of an annual line's formula rounded to 2 decimals: "[n]" from the
// value store, "GV!Hesapla( … )" the income tax and "KV!Hesapla( … )" the
// corporate tax of the (rounded) inner value; the calls may nest and hold
// brackets. An empty formula is 0; an unreadable one a failure with its reason.
[[nodiscard]] MdlQuxorGenel::FormulSonuc prYilFormul_dbl(const QString &formul, const BeyanGecici::SatirDeger &satir,
                                                         const std::function<double(double)> &gelirVergi,
                                                         const std::function<double(double)> &kurumVergi);

}  // namespace BeyanYillik
