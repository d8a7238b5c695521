#pragma once
// An employer's settings as the settings windows edit them: the weekly rest
// days, the month locks, the extra payment and deduction definitions and
// their use by the timesheets, the incentive-law conversion of the
// employees, the e-government options, the new-employer card's rules and the
// employer card's ledger-link rules.

#include "prs/core/MdlPersonel_Puantaj.h"

#include <array>

namespace MdlPersonel {

// ---- weekly rest days: digits 1 (Sunday) .. 7 (Saturday) ----------------
// The long weekday names of the digits in their stored order, joined; a
// digit outside 1..7 names nothing.
[[nodiscard]] QString prWeekDays_str(const QString &digits, const QString &separator);
// The long name of day number 1..7 (Sunday first) in Turkish.
[[nodiscard]] QString prWeekDayName_str(int day);
// The seven ticks of a day text (Sunday first) and back (ascending digits).
[[nodiscard]] std::array<bool, 7> tatilGunIsaretleri(const QString &digits);
[[nodiscard]] QString tatilGunMetni(const std::array<bool, 7> &ticks);

// ---- month locks ----------------------------------------------------------
using KilitAylari = std::array<bool, 12>;
// A place that reads as the number 1 is locked; anything else is open.
[[nodiscard]] KilitAylari kilitAylari(const QString &lock);
// "1" for a locked month, "0" otherwise, January first.
[[nodiscard]] QString kilitMetni(const KilitAylari &months);
// A tick change on month 1..12: months 1..m locked, the later ones open.
void kilitKademe(KilitAylari &months, int month);

// ---- extra payment (odeme) and deduction definitions ------------------------
// The largest amount of each definition's timesheet column (1..15) over
// every PRS_Puantaj row of the employer-year database, an empty value 0.
struct EkKullanim {
    bool ok = false;
    QString error;
    std::array<double, 15> enBuyuk{};
    [[nodiscard]] bool kullanilir(int n) const { return n >= 1 && n <= 15 && enBuyuk[size_t(n - 1)] != 0; }
};
[[nodiscard]] EkKullanim puEkKullanim(const ServiceDb::Connection &cn, bool odeme);
// One definition's usage (the same reading for one column).
[[nodiscard]] Amount puEkKullanim_dbl(const ServiceDb::Connection &cn, bool odeme, int n);

struct EkTanim {
    bool uygula = false;
    QString adi;
    bool ssk = false, gv = false, dv = false;
};
// Unticking `Uygula` of a definition with its usage: an unused one is
// switched off and cleared (true); a used one is ticked again (false).
bool ekUygulaKapat(EkTanim &def, double usage);
// What the editing permission opens: the name (both kinds) and, for the
// payments only, the three base ticks.
struct EkIzin {
    bool adi = false;
    bool matrah = false;
};
[[nodiscard]] EkIzin ekDuzenlemeIzni(bool odeme, bool uygula, bool allow);

// ---- incentive-law conversion ----------------------------------------------
struct KanunSatiri {
    qint64 rowId = 0;
    QString aciklama;
    double oranSgk = 0, oranGv = 0;
};
struct KanunListesi {
    bool ok = false;
    QString error;
    QList<KanunSatiri> rows;
};
// The laws the employer's employees use (with the stored "(YOK)" query's
// rows when some employee has no law).
[[nodiscard]] KanunListesi puKullanilanKanunlar(const ServiceDb::Connection &yearCn);
// The laws valid in the period "yyyy.mm".
[[nodiscard]] KanunListesi puHedefKanunlar(const QString &period);
// Every employee on one of `from` moves to law `to`, in one unit of work;
// `changed` the number of cards changed.
[[nodiscard]] bool puKanunDonustur(const ServiceDb::Connection &yearCn, const QList<qint64> &from, qint64 to,
                                   QString *error, int *changed = nullptr);

// ---- e-government options ----------------------------------------------------
struct EDevletSecenekleri {
    int sgk01 = 1, sgk02 = 1, iskur01 = 1, iskur02 = 1, iskur03 = 0;
};
// The stored whole number of a card value: a list value 0..2 as it is, a
// tick 1 or 0, anything else 0.
[[nodiscard]] int eDevletDegeri(const QVariant &value, bool tick);
// The five rows of PRM_Values "Personel" (four in the common definitions
// database, ISKUR03 in the employer-year database `yearDb`).
[[nodiscard]] bool puEDevletOku(EDevletSecenekleri &out, const ServiceDb::DbRef &yearDb, QString *error);
[[nodiscard]] bool puEDevletYaz(const EDevletSecenekleri &in, const ServiceDb::DbRef &yearDb, QString *error);

// ---- the new-employer card ---------------------------------------------------
struct YeniIsveren {
    QString listeAdi, kayitBolumu, parametreKodu;
    int yil = 0;
    QString tag;  // "Kendi Yazdıklarını Silme" once a folder name was typed
};
// The change rule after `column` changed; true when the confirm may be pressed.
bool yeniFirmaDegisti(YeniIsveren &card, const QString &column);
[[nodiscard]] bool yeniFirmaTamam(const YeniIsveren &card);
// The 20 years of the year list: ten before `currentYear` on.
[[nodiscard]] QList<int> yeniIsverenYillari(int currentYear);
// The employer's folder of a folder name ("" for a name that is no plain
// folder name) and whether it (or a file of that name) exists already.
[[nodiscard]] QString puIsverenKlasor_str(const QString &kayitBolumu);
[[nodiscard]] bool puIsverenKlasorKullanilmis(const QString &kayitBolumu);

// ---- the employer card's ledger link ----------------------------------------
struct EntegrasyonKurali {
    QString aciklamaBaslik;   // the caption of `Bağlantılı Firma Açıklama 1` ("" keeps it)
    bool baglantiSecilir = false;  // the linked company, type, description and special codes
    bool hesapSecilir = false;     // the two "Beyan DV" account codes
    bool ilkTipSunulur = false;    // the first entry of the posting types
};
[[nodiscard]] EntegrasyonKurali entegrasyonKurali(int moduleKind);
// The fields a new choice of the linked module clears (to null) and the
// posting type it sets.
[[nodiscard]] QStringList entegrasyonTemizlenenler();
constexpr int kEntegrasyonYeniTip = 2;

}  // namespace MdlPersonel
