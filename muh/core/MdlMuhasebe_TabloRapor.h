#pragma once
// What the statements window prints and corrects: the rows of the income
// statement and the balance sheet of a period (this year beside the year
// before, and the 2023 year end after its inflation adjustment) in a
// temporary report database, the read lines a user overwrites by hand with
// their sign rule, and the manual closing values of the period-end run (the
// detail accounts of a pattern with their totals up to a day).

#include "common/data/DbConnection.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

// --- the report -----------------------------------------------------------------

struct TabloRaporSecenek
{
    int formTip = 1;  // 1 income statement, 2 balance sheet
    int yil = 0;
    int donem = 4;
    bool ana = false;         // "Tip" "Ana": the main lines only
    bool calismayan = false;  // lines without a value too
    bool oncekiYil = true;    // the previous year's column counts for the filter
};

// Computes both years' totals of the period, then builds the report
// database: RPR_GTABLO and RPR_DIPNOT (income statement) or RPR_BILANCO,
// RPR_BILANCO_AKTIF, RPR_BILANCO_PASIF and RPR_BILANCO_YANYANA (the two
// sides row by row). Its path, or "" with the reason in *error (nothing is
// left behind then).
QString tabloRaporHazirla(const TabloRaporSecenek &s, QString *error = nullptr);

// --- manual statement values --------------------------------------------------------

struct TabloManuelSatir
{
    QString muhKod, aciklama, xmlKod, aktifPasif;
    double tutar = 0;
    int kural = 0;  // AfterColUpdate_Tutar
};

// The read lines (İşlem "Oku") of a year's statement with the period's
// value, in MUHKod order; balance-sheet lines carry "Aktif" or "Pasif".
[[nodiscard]] bool tabloManuelSatirlar(int formTip, int yil, int donem, QList<TabloManuelSatir> *out, QString *error = nullptr);
// The sign rule of a line: -1 minus the absolute value, 1 the absolute value.
double tabloManuelKural(double value, int kural);
// Writes one line's value into the period's column, in a transaction.
[[nodiscard]] bool tabloManuelYaz(int formTip, int yil, int donem, const QString &xmlKod, double value, QString *error = nullptr);

// --- manual closing values (DSM) ---------------------------------------------------

struct DsmSatir
{
    QString kodu, adi;
    QVariant borc, alacak;  // Null for an account without movement
    double deger = 0;
};
// The pattern of a template line's account: "" for no such account (the
// caller says so), the code of a detail account, a group's code + "%".
// "" with `error` set when the chart could not be read.
[[nodiscard]] QString DSM_HesapDeseni(const qx::DbConnectionPtr &cn, const QString &code, QString *error = nullptr);
// The detail accounts LIKE the pattern with their debit and credit totals
// over counted vouchers up to the day; "Değer" starts as the debit balance
// when positive. `chSorma`: only accounts with a debit or credit total.
[[nodiscard]] bool DSM_Liste(const qx::DbConnectionPtr &cn, const QString &pattern, const QDate &date, bool chSorma,
               QList<DsmSatir> *out, QString *error = nullptr);

// The debit and credit totals of an account (a group with every account
// under it) up to the day and their difference, each to 2 decimals.
struct DsmToplam
{
    double borc = 0, alacak = 0, bakiye = 0;
};
[[nodiscard]] bool DSonuManuelToplam(const qx::DbConnectionPtr &cn, const QString &code, const QDate &date, DsmToplam *out,
                       QString *error = nullptr);

}  // namespace MdlMuhasebe
