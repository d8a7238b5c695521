#pragma once
// A timesheet row and the small operations of the payroll calculation: the
// row held in memory (field name → value; loaded from and saved to
// PRS_Puantaj, scratch copies never written), wage units and day counts, the
// sums over the employee's other timesheets, and the fifteen extra-payment
// and extra-deduction slots. Codes, months and numbers are bound values.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <functional>

namespace MdlPersonel {

struct ParamRow;

// A row of a table or view held in memory: the timesheet row, the employee
// (QUERY_Isci), the employer (PRS_Firma).
using Record = QVariantMap;
// The application rounding to 2 decimals (halves away from zero).
double puYuvarla2(double v);
double dbl(const Record &r, const QString &field);   // null or missing: 0
qint64 num(const Record &r, const QString &field);   // null or missing: 0

// A whole number read from the database, or why it could not be read.
struct Count {
    bool ok = false;
    qint64 value = 0;
    QString error;
};
// An amount read from the database, or why it could not be read.
struct Amount {
    bool ok = false;
    double value = 0;
    QString error;
};

// The timesheet row of `rowId`; false with the reason when it cannot be read
// or is not there.
[[nodiscard]] bool puPuantajOku(const ServiceDb::Connection &cn, qint64 rowId, Record *row, QString *error);
// Writes the row's fields that are columns of PRS_Puantaj (by RowID; a new
// RowID is inserted). One statement: all or nothing.
[[nodiscard]] bool puPuantajKaydet(const ServiceDb::Connection &cn, const Record &row, QString *error);
// The first row of a bound read as a record; `found` false (and true
// returned) when there is none; false with the reason when it cannot be read.
[[nodiscard]] bool puIlkKayit(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params,
                              Record *row, bool *found, QString *error);
// The row's timesheet number: `Puantaj No`, 1 when missing.
int puPuanNo(const Record &row);

// Deletes the employee: PRS_Isci01 to 04 by Kodu, the family by PrsKodu,
// the timesheets by Personel Kodu, the defaults by Kodu, in this order and in
// one transaction; nothing is deleted when one statement fails.
[[nodiscard]] bool puPersonelSil(const ServiceDb::Connection &cn, const QString &code, QString *error);

// --- Wage units and day counts ---------------------------------------------
// Units: 1 hourly, 2 daily, 3 weekly, 4 monthly; 0 none. No rounding.
double puUcretTipCevirTutar_dbl(double amount, int fromUnit, int toUnit, double dailyHours);
// Kind 0 normal, 1 paid leave, 2 weekly rest, 3 public holiday, 4 annual leave:
// the employee's multiplier, else the parameter row's.
double prMesaiCarpan_dbl(int kind, const Record &employee, const ParamRow &param);
// The weekly rest days from first to last (both included) by the employer's
// "Haftasonu Tatil Günleri" on `cn`.
[[nodiscard]] Count puHftTatilGunCount_int(double firstDay, double lastDay, const ServiceDb::Connection &cn);
// The sum of `column` over the employee's other timesheets of the month
// (branch 0 and law -1: no filter); one grouped statement on the row index.
[[nodiscard]] Count puPuanGunTplm_int(const ServiceDb::Connection &cn, const QString &column, const QString &code,
                                      int month, int puanNo, int branch = 0, int law = -1);
// "date1": the window's first day or the later entry date; "date2": its last
// day or the earlier exit date; anything else 0.
qint32 prIsciTarih_lng(const Record &employee, const QString &word);
int prAktifPencere_bln(double start, double end);
int prPencereGunSay_int(double start, double end, int method);
int prNormalGun_int(const Record &row, const Record &employee, double start, double end);
double prUcretliGunTplm_dbl(const Record &row);
int puCalisGun2sskGun_int(double days, double earnings, double monthlyFloor);
// What the earnings for rounding the days are made of.
struct KazancGirdi {
    double unitWage = 0;
    int unit = 2;
    double hours[5] = {0, 0, 0, 0, 0};  // normal, paid leave, weekly rest, public holiday, annual leave
    double monthlyMeal = 0, education = 0, paidDays = 0, sskExtras = 0, family = 0, child = 0;
};
[[nodiscard]] Amount puMtrhEtklynKzncSsk_dbl(const KazancGirdi &in, const ParamRow &param,
                                             const ServiceDb::Connection &cn, const QString &employeeCode);
// The year later than 2021: the argument's (a year, a day number or a date),
// else the working year.
bool puYil2022Sonrasi_bln(const QVariant &yearOrDate = QVariant());
// Rows of PRS_XXMeslekKodu with that RowId in the common database.
[[nodiscard]] Count prPuanMeslekKodCheck_int(qint64 code);

// The employee's children that count for the child allowance, at most two.
[[nodiscard]] Count puCocukSayisi(const ServiceDb::Connection &cn, const QString &employeeCode);

// --- Extra payments and deductions -------------------------------------------
enum EkTur { EkSsk = 1, EkGv = 2, EkDv = 4, EkHicbiri = 8 };
// The kind list of the employer's in-use payment slots, e.g.
// "<SSK>01|03</SSK><GV>01</GV><DV></DV><HICBIRI>04</HICBIRI>".
struct Text {
    bool ok = false;
    QString value;
    QString error;
};
[[nodiscard]] Text prEkOdemeListe_str(const ServiceDb::Connection &cn);
// The slot columns of the chosen kinds ("EkOdeme_NN"), a slot in two kinds once.
QStringList puEkOdemeKolonlari(int kinds, const QString &kindList);
// The sum of those columns of one row (the record, or a grid row handed in
// as a field reader), rounded to 2 decimals.
double puEkOdemeTplm_dbl(int kinds, const QString &kindList, const std::function<QVariant(const QString &)> &field);
double puEkOdemeTplm_dbl(int kinds, const QString &kindList, const Record &row);
// The row's deductions that enter the base of kind 1, 2 or 4 (any other: 0).
[[nodiscard]] Amount prEkKesintiTplm_dbl(int kind, const Record &row, const ServiceDb::Connection &cn);
// The in-use deductions against `Net Ücret`, slot by slot in RowId order; the
// net never goes below 0 and what does not fit is cut.
[[nodiscard]] bool prEkKesintiTanim(Record &row, const ServiceDb::Connection &cn, QString *error);

// The slot columns of a grid, as the windows offer them.
class EkKolonlar
{
public:
    virtual ~EkKolonlar() = default;
    virtual QStringList keys() const = 0;
    virtual void setVisible(const QString &key, bool on) = 0;
    virtual void setCaption(const QString &key, const QString &caption) = 0;
};
// Shows, hides and names the slot columns: kind text "o…" payments, "k…"
// deductions; the group columns "<group>-Tag1"/"-Tag2" follow.
[[nodiscard]] bool puEklerOkProcess(EkKolonlar &grid, const ServiceDb::Connection &cn, const QString &kind,
                                    QString *error);

}  // namespace MdlPersonel
