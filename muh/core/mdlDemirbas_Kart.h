#pragma once
// The cards of the fixed-asset register as the general-ledger window keeps
// them: a purchase (card, voucher, purchase movement and the opening amounts
// of an asset bought in an earlier year), a sale, the deletes of cards and
// movements, and the rules the entry forms apply while a card is typed.

#include "muh/core/mdlDemirbas.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace mdlDemirbas {

// The fields of DBS_Demirbas a card may set, in the table's order.
const QStringList &puKartAlanlari();

// "yyyymmdd-0001": today's date and the number of cards whose code begins
// with it, plus one; false (with `error`) when the cards could not be counted.
[[nodiscard]] bool puDmrbsKodOner_str(const DbasRef &reg, const QDate &today, QString *code, QString *error = nullptr);
// Whether a card has the code, into `exists`; false (with `error`) when the
// cards could not be read: never "no such card".
[[nodiscard]] bool puDmrbsKodVar_bln(const DbasRef &reg, const QString &code, bool *exists, QString *error = nullptr);
// 100 / the life as a whole number, to 2 decimals; 0 for no life.
double puDmrbsOranOmur_dbl(double life);
// amount × rate / 100 to 2 decimals.
double puDmrbsKdv_dbl(double amount, double rate);
// The quarter ends from the purchase date up to 31 December of the year
// before the working year, ascending; empty for a purchase in the working year.
QList<QDate> puDmrbsHareketTarihleri(const QDate &purchase, int workingYear);

struct AlisKaydi
{
    QVariantMap card;      // fields of DBS_Demirbas (puKartAlanlari) that hold a value
    bool post = false;     // "Entegrasyon"
    QDate openingDate;     // "Hareket Tarihi"
    double openingDepreciation = 0;  // "Birikmiş Amortisman (-)"
    double openingAssetAdjustment = 0;        // "Düzeltme [Demirbaş] (+)"
    double openingDepreciationAdjustment = 0;  // "Düzeltme [Amortisman] (+)"
};
// Saves a new card: the card, its voucher when posted, its purchase movement
// and its opening amounts, the movements in one unit with the card. The
// voucher's RowID (0 none) in *voucher. False (with the reason) when the card
// could not be written; a refused voucher leaves the card with link 0.
[[nodiscard]] bool puDmrbsAlisKaydet(const DbasRef &reg, const AlisKaydi &r, qint32 *voucher = nullptr, QString *error = nullptr);

struct SatisKaydi
{
    QString code;
    QVariantMap sale;  // the sale fields of DBS_Demirbas that hold a value
    bool post = false;
};
// Saves the sale of a card (Satıldı set) with its voucher and movement.
[[nodiscard]] bool puDmrbsSatisKaydet(const DbasRef &reg, const SatisKaydi &r, qint32 *voucher = nullptr, QString *error = nullptr);

// Changed fields of a card, written in one update.
[[nodiscard]] bool puDmrbsKartGuncelle(const DbasRef &reg, const QString &code, const QVariantMap &changed, QString *error = nullptr);

// Deletes a card with all its movements; *linked tells whether any of them
// had a voucher (the vouchers stay).
[[nodiscard]] bool puDmrbsSil(const DbasRef &reg, const QString &code, bool *linked = nullptr, QString *error = nullptr);
enum class HareketSilSonuc { Silindi, AlisSilinmez, Yok, Hata };
// Deletes a movement by its RowID; a purchase movement stays, a sale
// movement clears the card's sale fields first.
HareketSilSonuc puDmrbsHareketSil(const DbasRef &reg, qint32 rowId, int *type = nullptr);
// Deletes the movements of every asset dated on the day: kind 2 types 2 and
// 6, kind 3 type 3. The number deleted, -1 on failure.
int puDmrbsDonemHareketSil(const DbasRef &reg, const QDate &date, int kind);

// The cards bought up to 31 December of the year, by code.
qx::DbRows puDmrbsListe(const DbasRef &reg, int year, bool *ok = nullptr);
// The movements of a card dated up to 31 December of the year, by date and
// type, with "Yıl" and "Dönem" ("1. Dönem", " Alış", " Satış").
qx::DbRows puDmrbsHareketListe(const DbasRef &reg, const QString &code, int year, bool *ok = nullptr);
QString puHareketDonem_str(int type, const QDate &date);

}  // namespace mdlDemirbas
