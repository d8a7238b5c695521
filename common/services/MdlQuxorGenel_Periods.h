#pragma once
// The period window of a ledger library: the days of the taxpayer year on
// which entries may be dated, optionally narrowed to one month, with the
// official print date. Typed dates are repaired into it; filters for
// controlled vouchers and the filing period of declarations live here too.

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include "common/services/ServiceDb.h"

#include <functional>

namespace MdlQuxorGenel {

struct MinMaxDateRecord {
    qint16 month = 0;         // 0 whole period, 1..12 that month of the working year
    qint32 minDate = 0;       // day numbers
    qint32 maxDate = 0;
    qint32 officialDate = 0;  // 0 when none
};

// The module-wide window (starts zeroed).
MinMaxDateRecord &MinMaxDate();

// Reads the window from the firm row of the given taxpayer-year database
// . Without `always` it runs only in normal run mode.
// A missing firm row shows the error and clears the window, so no earlier
// taxpayer's dates stay in force. A window that cannot be read (no
// connection, no year file, a failed query) is cleared too, the user is
// told what failed, and the result is false.
[[nodiscard]] bool MinMaxDateCheck(const ServiceDb::DbRef &xv_ado_cn, bool xv_bln_always);
// The same from values already read (first, last, official day numbers).
void MinMaxDateApply(const QVariant &ilkTarih, const QVariant &sonTarih, const QVariant &resmiTarih);
void MinMaxDateClear();

// Repairs a typed date into the window (official print date excluded with
// xv_bln_resmi). The window is reloaded from xv_ado_cn first (see
// MinMaxDateCheck); an empty connection uses the current taxpayer-year file.
// An invalid date when the window could not be read (the user was told).
QDate gdtTrhONAR_MinMax(const QVariant &xv_var_date, bool xv_bln_resmi,
                        const ServiceDb::DbRef &xv_ado_cn = ServiceDb::DbRef());

// Clamps a default month into the firm period of the loaded firm values.
qint16 MinMaxDateDefMonth(qint16 xv_int_month, bool xv_bln_resmiTarih);

// True when the date lies in the window and after the official print date
// (false, the user told, when the window could not be read).
[[nodiscard]] bool gf_bln_MinMaxDateIn(const QVariant &date, const ServiceDb::DbRef &cn = ServiceDb::DbRef());
// The same against the dates of the given firm values.
[[nodiscard]] bool gf_bln_DateInFirmPeriod(const QVariant &date, const std::function<QVariant(const QString &)> &firmValues);

// Date and voucher filters for controlled vouchers (Kontrol = -1) between two
// limits; an empty limit is absent.
void puMuhMacDacWhere4dates(const QVariant &fromDate, const QVariant &toDate, QString &dateFilter,
                            QString &voucherFilter);

// Filing period of a declaration kind (0 monthly, 1 quarterly).
qint32 BynDnmGet(qint32 &xv_enm_bynType);

// 1 January and the last day of quarter n of the working year.
void gDonemMinMaxTarih(qint16 xv_int_period, QDate &xr_dat_date1, QDate &xr_dat_date2);

}  // namespace MdlQuxorGenel
