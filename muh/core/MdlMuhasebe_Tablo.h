#pragma once
// The financial statements of the working year: reading the ledger into the
// values tables of the statements database (the lines of the templates with
// İşlem "Oku"), and computing their totals from the templates' formulas
// with the template formula evaluator. A failure is the reason in the
// status; nothing half-written stays (each write is one transaction).

#include "common/data/DbConnection.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

// True when an income-statement account (code beginning with "6") has a
// non-zero balance over counted vouchers up to the date.
[[nodiscard]] bool GLRTablo_KayitKontrol(const QVariant &date, qx::DbStatus *status = nullptr);

// Reads the income-statement accounts into the period's column of the
// working year's table: 0 read, 1 nothing read (no income-statement
// balance and not the tax-provision read), -1 a failure. The tax-provision
// read sums the credits of the period's last month on account 691 into its
// line alone.
int Tablo_GelirOku(int xv_lng_donem, bool xv_bln_VrgKarsilik, qx::DbStatus *status = nullptr);

// Reads the balance-sheet accounts into the working year's table: a period
// 1..4 into its column (period 4 of 2023 without the inflation-adjustment
// lines), a column name (fld_00_enflasyonæ) at the year end with them.
[[nodiscard]] bool Tablo_BilancoOku(const QVariant &xv_var_periodOrField, qx::DbStatus *status = nullptr);

// Makes the read lines of a column non-negative.
[[nodiscard]] bool Tablo_GelirOnar(const qx::DbConnectionPtr &cn, const QString &table, const QString &column,
                     qx::DbStatus *status = nullptr);

// The formula lines of the year's income statement in the period's column.
[[nodiscard]] bool Tablo_GelirHesapla(int year, int period, qx::DbStatus *status = nullptr);

// The totals of the balance sheets: the previous year's (none for 0) and the
// year's in the period's column, and the year's inflation column.
[[nodiscard]] bool Tablo_BilancoHesapla(int previousYear, int year, int period, qx::DbStatus *status = nullptr);

// The previous year's year-end balance sheet from the working year's
// opening vouchers; says "Açılış Fişinden Değerler Atandı.".
[[nodiscard]] bool prMenuReadAcilis(qx::DbStatus *status = nullptr);

// The last day of a period of the working year.
QDate tabloDonemSonu(int year, int period);

}  // namespace MdlMuhasebe
