#pragma once
// What the workbench keeps: the stamp-duty amounts of the office (common
// definitions database, one section per declaration) and the per-user
// checks kept from one opening of the window to the next.

#include <QtCore/QDate>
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
// The day a declaration of a period ending on `donemSonu` is dated by: the
// first day it can be filed on, whose amount it pays.
QDate beyanTarihi(const QDate &donemSonu);

// A section's amounts are dated ("DAMGA_VERGI/yyyy-MM-dd", "." as the decimal
// point): one is in force from its day to the day before the next one of the
// same year, or to the end of its year. A section without dated amounts
// reads its single "DAMGA_VERGI" (an office's amount of older files) until
// an amount is typed, which is kept dated.
struct DamgaTutari {
    bool ok = false;
    double tutar = 0;
    QString anahtar;   // the key of the amount in force, or of the one to add
    QString hata;      // Turkish, naming the declaration and the date
};
// The amount in force for a declaration dated `tarih`; none defined (or a
// database failure) is a failure, never 0.
[[nodiscard]] DamgaTutari damgaTutari(const QString &bolum, const QDate &tarih);
// Writes every amount of the list, in order, in one transaction, as the one
// in force at `tarih` (the key in force, else from the first day of that
// year); false (nothing written) on any failure.
[[nodiscard]] bool damgaYaz(const QList<std::pair<QString, double>> &tutarlar, const QDate &tarih);

// The settings folder of the window: the module name and "\Beyanname".
QString ayarYolu(const QString &modulAdi);
// The key under which the kind keeps its office-automation check. Each kind
// keeps its own, so that VAT 4 (which starts cleared) cannot switch posting
// off for the others; the older shared key is still read as their default.
QString otoEntegrasyonAnahtari(int tip);
// The check at load: kind 5 always starts cleared.
[[nodiscard]] bool otoEntegrasyonOku(int tip, const QString &modulAdi);
void otoEntegrasyonYaz(int tip, const QString &modulAdi, bool acik);

}  // namespace BeyanAyar
