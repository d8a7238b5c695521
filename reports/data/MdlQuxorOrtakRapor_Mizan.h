#pragma once
// Trial balance data: the period sums of the voucher lines per account, laid
// over the chart of accounts, rolled up to every parent, with balances, the
// count of sub-accounts with a balance, the rows the options exclude removed
// and a footer row of totals, in table RPR_Mizan of a new temporary work
// database. The report reads it with
// "SELECT * FROM [RPR_Mizan] ORDER BY [Hesap Kodu]".

#include "common/data/DbConnection.h"

#include <QtCore/QString>

namespace MdlQuxorOrtakRapor {

// Patterns for the three special codes of the chart account, the voucher
// header and the voucher line, used with the database's LIKE as given; an
// empty pattern is not applied.
struct MizanOzelKod
{
    QString hesap[3];
    QString fis[3];
    QString satir[3];
};

// Voucher-type mask bits.
enum MizanFisTip : long {
    MizanAcilis = 1,   // opening vouchers (type 1)
    MizanDonem = 2,    // collection, payment and journal vouchers (types 4, 2, 3)
    MizanKapanis = 4,  // closing vouchers (type 5)
};

// The text of the period-sums query, in the layer dialect: per account code
// of the active lines in the code and date range, of the voucher types of
// the mask (0: every type), filtered by the patterns, the debit and the
// credit total rounded to 2 decimals; without `bakiyesizHesap` only the
// accounts whose two totals differ. Empty dates are 1 January and 31
// December of `yil`; texts are trimmed and their apostrophes doubled.
// With `dislananlar` the lines are tested the other way round, for the same
// rows: every line that has a header, but none of a header outside the
// selection. On SQLite that probes a set of the few headers left out instead
// of every header of a long period (a third of the time at a year).
QString MUHMizan_SQL(const QString &ilkTarih, const QString &sonTarih, long yil, long fisTipMask, bool bakiyesizHesap,
                     const QString &ilkKod, const QString &sonKod, const MizanOzelKod &ozelKod = {},
                     bool dislananlar = false);

// Builds RPR_Mizan (and Temp1, the period sums) in a new temporary work
// database from the taxpayer-year connection `cn` and returns its path;
// "" on a database error (the status tells which), with the work database
// removed. The caller deletes the returned database when the report is done.
QString MUHMizanHazirla(const QString &ilkTarih, const QString &sonTarih, long yil, const qx::DbConnectionPtr &cn,
                        long fisTipMask, bool sadeceAnaHesap, bool bakiyesizHesap, bool calismayanHesap,
                        const QString &ilkKod, const QString &sonKod, const MizanOzelKod &ozelKod = {},
                        qx::DbStatus *status = nullptr);

// Appends the footer row "T O P L A M" to RPR_Mizan of the work database:
// the totals of the main-account rows, or of the leaf rows when there is no
// main account.
[[nodiscard]] bool MUHxxMizan_DipTplm(const qx::DbConnectionPtr &work, qx::DbStatus *status = nullptr);

}  // namespace MdlQuxorOrtakRapor
