#pragma once
// The employee card without its window: the card's five parts held as plain
// records, their reading from an employer's year database by mode, their
// saving into the target in one transaction, and the rules the card runs
// while a field is edited. Codes, dates and amounts are bound values.

#include "prs/core/MdlPersonel_Puantaj.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <array>

class QObject;

namespace MdlPersonel {

// What the card edits: mode 0 new, 1 update, 2 duplicate, 3 copy to another
// employer. Dates are day numbers; an empty date is a null value.
struct SicilKart {
    int mode = 0;
    QString code;                  // the employee's code (modes 1-3); the saved one afterwards
    Record isci01, isci02, isci04;  // one row each, field name -> value
    QByteArray resim;              // the photograph as JPEG; empty: none
    QList<Record> aile;            // family rows; RowID 0 is a new row
    QList<qint64> aileSilinen;     // RowIDs of family rows deleted on the card
    std::array<std::array<Record, 12>, 3> puanDef;  // timesheet number 1-3, month 1-12
    // What changed (mode 1 saves only the changed parts; the others save
    // everything once the general part changed).
    bool changed01 = false, changed02 = false, changed04 = false, changedAile = false, changedPuanDef = false;
};

// The first and last day an entry or exit date may take (the target
// employer's activity; an employer without a last day runs to 31 December 3000).
struct IsverenPencere {
    bool ok = false;
    double first = 0;
    double last = 0;
    QString error;
};
[[nodiscard]] IsverenPencere prSetDate(const ServiceDb::Connection &target);
double prPencereIci(double day, const IsverenPencere &w);

// The card's defaults of a new employee (the column defaults of the four
// tables and the first timesheet's insured months), read from `target`.
[[nodiscard]] bool prKartVarsayilan(SicilKart &card, const ServiceDb::Connection &target, QString *error);
// Loads the card: the defaults, then in modes 1-3 the employee `card.code`
// of `source`, then the mode's changes (an emptied code, entry and exit
// dates, the service purchase still to deduct, the values a copy to another
// employer carries with `carryTotals`). `autoDate` gives a new or duplicated
// card today's date clamped into the employer window. `today` is a day number.
struct KartAcma {
    int mode = 0;
    QString code;
    bool autoDate = true;
    bool carryTotals = false;
    double today = 0;
};
[[nodiscard]] bool prKartOku(SicilKart &card, const KartAcma &how, const ServiceDb::Connection &source,
                             const ServiceDb::Connection &target, QString *error);

// The service-purchase amount not yet deducted in the working year's
// timesheets: the amount less what was used, to 2 decimals, never below 0.
[[nodiscard]] Amount prHizmetKalan_dbl(double amount, const QString &code, const ServiceDb::Connection &source);

// --- Saving ------------------------------------------------------------------
// Saves the card into `target` in one transaction: PRS_Isci01 (and a new
// employee's PRS_Isci03), PRS_Isci02, PRS_Isci04, the family and the 36
// monthly defaults, each only when the earlier ones succeeded; the family rows
// deleted on the card go within the same transaction. 0 on success (the card
// then holds the saved code, its family row numbers and raised wages, and no
// change flags); otherwise everything is rolled back, "Kayıt sırasında hata
// !.." is shown, the card keeps what was typed and `error` says what failed.
// A new card whose general part is unchanged writes nothing and succeeds.
[[nodiscard]] int prSave_int(SicilKart &card, const ServiceDb::Connection &target, QString *error = nullptr);
// The savers of the five parts inside the caller's transaction; 0 success.
[[nodiscard]] int prSaveIsci01_int(SicilKart &card, const ServiceDb::Connection &target, QString *error);
[[nodiscard]] int prSaveIsci02_int(SicilKart &card, const ServiceDb::Connection &target, QString *error);
[[nodiscard]] int prSaveIsci04_int(SicilKart &card, const ServiceDb::Connection &target, QString *error);
[[nodiscard]] int prSaveIsciAile_int(SicilKart &card, const ServiceDb::Connection &target, QString *error);
[[nodiscard]] int prSavePuandef_int(SicilKart &card, const ServiceDb::Connection &target, QString *error);
// Deletes the family rows removed on the card (by their RowID, of this
// employee only), inside the caller's unit; false with the reason.
[[nodiscard]] bool prGrid4RowDeleted(const SicilKart &card, const ServiceDb::Connection &target, QString *error);
// Puts the general part's code into the other parts and the family rows.
void prCodeProcess(SicilKart &card);
// Whether someone born on `birth` is under 18 on `day` (day numbers).
bool prYas18Alti(double birth, double day);
// The last day of the active month of the working year (December for the whole year).
double prAktifAySonGun();

// --- Editing rules -----------------------------------------------------------
// The exit-reason rule: with an exit date a reason 0 becomes 22 and the
// reason may be edited; without one the reason is 0 and locked. Returns
// whether the reason may be edited.
bool prCikisNeden(Record &isci01);
// A typed entry date: an exit date before it gives the exit date, then into
// the employer window (an empty one gives the first day).
double prGirisTarihi(const QVariant &typed, const QVariant &exit, const IsverenPencere &w);
// A typed exit date: empty stays empty; before the later of the entry date
// and the first day gives that day, after the last day gives the last day.
QVariant prCikisTarihi(const QVariant &typed, const QVariant &entry, const IsverenPencere &w);
// The end notice's flag of an exit date: 1 with a date, 0 without.
int prECikisBayrak(const QVariant &exit);
// The next automatic code of a day: "yyyymmdd-" and four digits, one above
// the highest number of the day's codes in PRS_Isci01.
[[nodiscard]] Text prPrsAutoCode_str(const ServiceDb::Connection &target, double today);
// The first-half exemption counts the list offers: 0-6, or 0 up to the
// entry month when the entry lies in the working year.
QList<int> prAsgUcrIstisnaListe(const QVariant &entry, int workingYear);
// The family row check before `row` (index, -1 a new row) is committed:
// a second spouse or parent is refused with its message (false); kinds 2-4
// never carry the child allowance.
bool prAileSatirKontrol(const QList<Record> &rows, Record &row, int index);
// The gender a chosen family kind gives.
int prAileCinsiyet(int kind);
// Copies the value of `column` in `month` (1-12) to the following months of
// one timesheet's defaults, in the column's kind.
void prPuantajDongu(std::array<Record, 12> &months, int month, const QString &column, const QVariant &value);
// The number an occupation code's text starts with (0 without one).
qint64 prMeslekKod(const QVariant &text);

// --- The notices after a saved card closed ------------------------------------
// What a notice step did, for its caller (and tests).
enum Bildirim {
    BildirimYok = 0,        // not offered (setting, branch, flag or date)
    BildirimVazgecildi,     // the question answered No
    PuantajVazgecildi,      // the missing month's timesheet declined: no end notice
    PuantajYapilamadi,      // the month's timesheet could not be made (said)
    IskoluGecersiz,         // the employer's ministry branch of activity is not valid (said)
    BildirimCalisti         // the browser task ran; the card's flag is 0
};
// Whether the start notice is due: timesheet 1 of the entry month insured,
// E-Giriş 1 and the entry today or later (day numbers).
bool prEGirisVar(const SicilKart &card, double today);
// Whether the end notice is due: timesheet 1 of the exit month insured,
// E-Çıkış 1 and the exit from ten days before today to today.
bool prECikisVar(const SicilKart &card, double today);
// 0 when the employer's CSGBIskolu is a row of PRS_CSGBIskolu of the common
// database; otherwise "İşveren 'Çal.sos.güv.bak.işkolu' bilgisi geçerli değil!..." is said.
[[nodiscard]] int prCsgbIskoluCheck_int(const ServiceDb::Connection &target);
// Month `month`'s timesheet 1 of the employee in `target`, prepared and
// computed in one transaction, with the module's employer, year file and
// active month switched to the target's and put back afterwards.
[[nodiscard]] bool prPuantaj(const QString &code, int month, const ServiceDb::Connection &target, QString *error);
// The start notice (with the date check after closing, without it from the
// card's menu) and the end notice, each only with the notice setting 1;
// `chrome` is the opener's, handed to the browser automation.
Bildirim prEGiris(SicilKart &card, bool dateCheck, int noticeCheck, const ServiceDb::Connection &target, QObject *chrome,
                  double today);
Bildirim prECikis(SicilKart &card, int noticeCheck, const ServiceDb::Connection &target, QObject *chrome, double today);

}  // namespace MdlPersonel
