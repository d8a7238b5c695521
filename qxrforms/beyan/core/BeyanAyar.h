#pragma once
// What the workbench keeps: the stamp-duty amounts of the office (common
// definitions database, one section per declaration) and the per-user
// checks kept from one opening of the window to the next.

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace BeyanAyar {

// One stamp-duty field of a kind: its parameter section and its caption.
struct Damga {
    QString bolum;
    QString baslik;
};
// Kinds 1, 2 and 3 (six fields); none for the others.
QList<Damga> damgaBolumleri(int tip);
// The stored amount ("." as the decimal point); a missing value reads as 0,
// a database failure as nullopt.
std::optional<double> damgaOku(const QString &bolum);
// Writes every amount of the list, in order, in one transaction; false
// (nothing written) on any failure.
bool damgaYaz(const QList<std::pair<QString, double>> &tutarlar);

// The settings folder of the window: the module name and "\Beyanname".
QString ayarYolu(const QString &modulAdi);
// The key under which the kind keeps its office-automation check. Each kind
// keeps its own, so that VAT 4 (which starts cleared) cannot switch posting
// off for the others; the older shared key is still read as their default.
QString otoEntegrasyonAnahtari(int tip);
// The check at load: kind 5 always starts cleared.
bool otoEntegrasyonOku(int tip, const QString &modulAdi);
void otoEntegrasyonYaz(int tip, const QString &modulAdi, bool acik);

}  // namespace BeyanAyar
