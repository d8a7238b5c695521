#pragma once
// The late-payment surcharge (gecikme zammı, 6183 sayılı Kanun md. 51) of an
// overdue amount: counted month step by month step from the due date, each
// step at the rate in force on the day it begins; the last step, shorter than
// a month, by the day where its rate has a daily figure. Debts of 1989–1993
// may have each year's surcharge capitalised into the next year (3505 sayılı
// Kanun). The rates are a table handed in (the common database's
// OTO_XX_GecikmeZammi, read once); a calculation keeps its own
// capitalisation table, so two may run at once.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <array>
#include <memory>

namespace MdlOto {

// One published rate, in force from `from` (inclusive) to the next row's day.
struct GecikmeOrani {
    QDate from;
    double monthly = 0;   // percent a month
    double daily = -1;    // percent a day of the last fraction; < 0: the fraction counts whole
    // Month-number rules of the old ranges: the delay's months first..last
    // (counted over the whole delay) take `rate` instead of `monthly`.
    struct AyKurali {
        int first = 0, last = 0;
        double rate = 0;
    };
    QList<AyKurali> months;
    QString source;
};

class GecikmeTablosu
{
public:
    // Rows in any order; false with `error` on a row without a day or a
    // negative rate, or two rows of one day.
    [[nodiscard]] bool setRows(QList<GecikmeOrani> rows, QString *error = nullptr);
    bool isEmpty() const { return rows_.isEmpty(); }
    // The row of the day (the last one that began on or before it); null
    // before the first row.
    const GecikmeOrani *rowOf(const QDate &day) const;
    // The index of that row, -1 before the first; from `hint` on when the
    // day is not before the hint's row (days asked in ascending order).
    int indexOf(const QDate &day, int hint = -1) const;
    const QList<GecikmeOrani> &rows() const { return rows_; }

    // A rule text "1=10,2-6=7" as month rules; false when it is malformed.
    [[nodiscard]] static bool parseMonths(const QString &text, QList<GecikmeOrani::AyKurali> *out);

private:
    QList<GecikmeOrani> rows_;  // by day
};

// The common database's rates, read once a process (`reload` reads again);
// null with `error` (Turkish) when the table is missing, empty or has a bad
// row: a surcharge never computes from no rates.
std::shared_ptr<const GecikmeTablosu> ortakGecikmeTablosu(QString *error = nullptr, bool reload = false);

class MdlOtoGecikme
{
public:
    explicit MdlOtoGecikme(std::shared_ptr<const GecikmeTablosu> rates) : rates_(std::move(rates)) {}

    // Principal plus surcharge of an amount due on `due` and paid on `paid`
    // (each a date or a "dd.MM.yyyy" text). `surcharge` gets the surcharge
    // rounded to 2 decimals; `rate` the surcharge in percent of the
    // principal only when both are above 0 (the caller's value stays
    // otherwise). Paid not after due gives 0.
    double GecZamHesapla(const QVariant &due, const QVariant &paid, double principal, bool capitalise, double &rate,
                         double &surcharge) const;
    // The same for callers that hold the days as dates.
    double GecZamHesapla(const QDate &due, const QDate &paid, double principal, bool capitalise, double &rate,
                         double &surcharge) const;
    // The surcharge from `start` to `end`, unrounded; records the years'
    // sums of this object's own capitalisation table.
    double AccountDelay(const QVariant &start, const QVariant &end, double principal);
    // Records the surcharge of `day`'s year (principal × the year's rate
    // sum / 100) for capitalisation in the next year, for days from
    // 10.12.1988 to 30.12.1993 of years up to 1992.
    void Data3505_Set(const QDate &day, double principal, double yearRateSum);

    static QDate NextMonth(const QDate &day, bool monthEnd);
    static QDate LastDayOfMonth(const QDate &day);

    struct Kapital {
        std::array<bool, 5> marked{};  // 1989 … 1993
        std::array<double, 5> amount{};
    };
    const Kapital &kapital() const { return own_; }

private:
    double delay(const QDate &start, const QDate &end, double principal, Kapital &k) const;
    static void record(const QDate &day, double principal, double yearRateSum, Kapital &k);

    std::shared_ptr<const GecikmeTablosu> rates_;
    Kapital own_;
};

// A date argument: a date, or a text in the regional form (day first).
QDate gecikmeTarihi(const QVariant &value);

}  // namespace MdlOto
