#pragma once
// The payroll month: the active period (the module's period-window record),
// the month locks kept office-wide and per employer year, the employer's
// activity months, the law-5510 cut-over and the parameter row of a date.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>

namespace MdlPersonel {

// 1 October 2008, the social-security reform; a day after 39721 is "after".
constexpr qint32 kReform5510Day = 39722;

// Sets AktifDonem (MdlQuxorGenel::MinMaxDate()) for a month of the working
// year (0: the employer's whole activity range), narrowed to the employer's
// activity dates of the loaded firm values.
void puAktifAyAyarla(qint16 month);

// Clamps the taxpayer list's month into the employer's activity months; when
// it moved, says so and hands the new month to `writeBack` (the list's
// AktifAY); then sets it with puAktifAyAyarla. Returns the month set.
qint16 puAktifAyDegistir(qint16 month, const std::function<void(qint16)> &writeBack = {});

// A lock string read or a month answer; ok false when the database could not
// be read (error names it): a lock that cannot be read is never "open".
struct LockText {
    bool ok = false;
    QString value;
    QString error;
};
struct MonthAnswer {
    bool ok = false;
    bool allowed = false;
    QString error;
};

// Scope 1 the employer's year database, 2 the common definitions database.
// `yearDb` stands for scope 1's database (empty: the current employer's).
[[nodiscard]] LockText puPuanKilit_str(int scope, int year, const ServiceDb::DbRef &yearDb = ServiceDb::DbRef());
// Writes the 12-character string; false (with the message shown) on a fault
// or a string that is not 12 characters.
[[nodiscard]] bool puPuanKilit(int scope, int year, const QString &value,
                               const ServiceDb::DbRef &yearDb = ServiceDb::DbRef());
// Whether the month lies within the employer's activity months, read from
// PRS_Firma on `cn`.
[[nodiscard]] MonthAnswer puAyFaaliyetIcinde_bln(int year, int month, const ServiceDb::DbRef &cn);
// Office lock, activity months, employer lock; a month outside 1..12 never.
[[nodiscard]] MonthAnswer puPuanIzinMonth_bln(int year, int month, const ServiceDb::DbRef &yearDb = ServiceDb::DbRef());

// True when the day is after the reform; without a date the first day of the
// active month of the working year (month 0: 1 December of the year before).
bool pu5510after_bln(const QVariant &date = QVariant());

// The parameter row that applies to a day. Found: `columns`/`values` hold the
// row of PRS_ParametreDetay; None: no range holds the day (never a row of
// zeros); Failed: a database or the employer's record could not be read.
struct ParamRow {
    enum Status { Found, None, Failed };
    Status status = Failed;
    QStringList columns;
    QVariantList values;
    QString code;       // the parameter code used
    double dailyHours = 0;
    QString error;
    QVariant value(const QString &column) const;
};
// `code` empty: the employer's [Parametre Kodu] from PRS_Firma on `yearDb`.
// `extraCondition` is SQL of the calling code (never user text), added with AND.
[[nodiscard]] ParamRow puParamRsOpen_ado(double day, const QString &code, const ServiceDb::DbRef &yearDb = ServiceDb::DbRef(),
                                         int puanNo = 1, const QString &extraCondition = QString());
// The message of a month without a parameter row, naming the employer, year and month.
QString puParamYokMesaj_str(const QString &employer, int year, int month);

// The before-edit rule of the parameter-period card: the value to store for
// a typed first date, last date or daily hours (dates as day numbers, 0 when
// empty). A range over 1 October 2008 is refused with the 5510 message and
// gives the old value back.
struct ParamDateCheck {
    QVariant value;
    bool refused = false;
};
ParamDateCheck puParamDateCheck(const QString &column, const QVariant &newValue, const QVariant &oldValue,
                                double rowFirstDay, double rowLastDay);

}  // namespace MdlPersonel
