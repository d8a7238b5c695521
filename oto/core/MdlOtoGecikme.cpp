/*
 * Works out the surcharge on late payments from a table of dated rates. ortakGecikmeTablosu loads
 * and checks the table once and shares it; the calculation then walks from due date to payment
 * date in monthly steps and adds up the rate of each. For delays that cross certain year ends, the
 * year's surcharge is also recorded as a new principal, and GecZamHesapla charges delay on that as
 * well when asked to capitalise. Dates that cannot be read give no surcharge rather than an error.
 */
#include "oto/core/MdlOtoGecikme.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>

#include <algorithm>

namespace MdlOto {

// Rules are separated by commas, so decimals need a point: "1=7,2-12=3.5" gives 7 for month 1 and
// 3.5 for months 2 to 12. Empty text means no rules and succeeds. On false, `out` may hold the
// rules read before the bad one. A month number too large for int converts to 0 and is refused by
// the range check.
bool GecikmeTablosu::parseMonths(const QString &text, QList<GecikmeOrani::AyKurali> *out)
{
    out->clear();
    static const QRegularExpression rule(QStringLiteral("^\\s*(\\d+)\\s*(?:-\\s*(\\d+))?\\s*=\\s*(\\d+(?:\\.\\d+)?)\\s*$"));
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = rule.match(part);
        if (!m.hasMatch())
            return false;
        GecikmeOrani::AyKurali r;
        r.first = m.captured(1).toInt();
        r.last = m.captured(2).isEmpty() ? r.first : m.captured(2).toInt();
        r.rate = QString(m.captured(3)).toDouble();
        if (r.first < 1 || r.last < r.first)
            return false;
        out->append(r);
    }
    return true;
}

// Sorting comes first because the lookups search by halves and because it puts equal dates side by
// side for the duplicate check. On failure the rows held before stay as they were.
bool GecikmeTablosu::setRows(QList<GecikmeOrani> rows, QString *error)
{
    std::sort(rows.begin(), rows.end(), [](const GecikmeOrani &a, const GecikmeOrani &b) { return a.from < b.from; });
    for (int i = 0; i < rows.size(); ++i) {
        const GecikmeOrani &r = rows.at(i);
        QString why;
        if (!r.from.isValid())
            why = QStringLiteral("başlangıç tarihi yok");
        else if (r.monthly < 0)
            why = QStringLiteral("aylık oran eksi");
        else if (i > 0 && rows.at(i - 1).from == r.from)
            why = QStringLiteral("aynı tarihte iki oran");
        if (!why.isEmpty()) {
            if (error)
                *error = QStringLiteral("Gecikme zammı oranları okunamadı: %1 (%2).")
                             .arg(why, r.from.isValid() ? r.from.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("?"));
            return false;
        }
    }
    rows_ = std::move(rows);
    return true;
}

const GecikmeOrani *GecikmeTablosu::rowOf(const QDate &day) const
{
    // Finds the first row starting after the day; the one before it is in force. With rows from
    // 01.01 and 01.07, 30.06 gets the first and 01.07 the second. A day before all rows has none.
    auto it = std::upper_bound(rows_.cbegin(), rows_.cend(), day, [](const QDate &d, const GecikmeOrani &r) { return d < r.from; });
    if (it == rows_.cbegin())
        return nullptr;
    return &*(it - 1);
}

// The lock is held through the database read, so threads arriving together wait for one load
// instead of each doing their own. A failed reload returns null but leaves the kept table in
// place, and holders of an older table keep it alive through their own pointer.
std::shared_ptr<const GecikmeTablosu> ortakGecikmeTablosu(QString *error, bool reload)
{
    static QMutex lock;
    static std::shared_ptr<const GecikmeTablosu> kept;
    QMutexLocker hold(&lock);
    if (kept && !reload)
        return kept;
    qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    qx::DbRows rows;
    qx::DbStatus st;
    QString sql;
    if (!common || !common->rewrite(QStringLiteral("SELECT [İlk Tarih], Oran, [Günlük Oran], [Ay Kuralı], Kaynak "
                                                   "FROM OTO_XX_GecikmeZammi ORDER BY [İlk Tarih]"),
                                    &sql, &st) ||
        !common->execRows(sql, {}, &rows, &st)) {
        if (error)
            *error = QStringLiteral("Gecikme zammı oranları okunamadı: ") +
                     (st.message.isEmpty() ? QStringLiteral("ortak veri tabanı açılamadı.") : st.message);
        return nullptr;
    }
    QList<GecikmeOrani> list;
    for (const QVector<QVariant> &r : rows.rows) {
        GecikmeOrani g;
        g.from = qx::dateOfDayNumber(r.at(0).toDouble());
        // Null would convert to day 0, a valid date, so it is made invalid for setRows to refuse.
        if (r.at(0).isNull())
            g.from = QDate();
        g.monthly = r.at(1).toDouble();
        // -1 marks a row without a daily rate, as 0 is a usable rate; delay then charges the whole
        // month for a last partial one.
        g.daily = r.at(2).isNull() ? -1 : r.at(2).toDouble();
        if (!GecikmeTablosu::parseMonths(r.at(3).toString(), &g.months)) {
            if (error)
                *error = QStringLiteral("Gecikme zammı oranları okunamadı: '%1' ay kuralı anlaşılmadı.").arg(r.at(3).toString());
            return nullptr;
        }
        g.source = r.at(4).toString();
        list.append(g);
    }
    auto table = std::make_shared<GecikmeTablosu>();
    if (list.isEmpty()) {
        if (error)
            *error = QStringLiteral("Gecikme zammı oranları okunamadı: oran tablosu boş.");
        return nullptr;
    }
    if (!table->setRows(list, error))
        return nullptr;
    kept = table;
    return kept;
}

// Same rule as rowOf, but as an index, -1 for none. The hint is the previous answer: as long as
// the day is not before that row, only a short walk forward is needed. Any other hint, -1
// included, falls back to the search.
int GecikmeTablosu::indexOf(const QDate &day, int hint) const
{
    if (hint >= 0 && hint < rows_.size() && !(day < rows_.at(hint).from)) {
        while (hint + 1 < rows_.size() && !(day < rows_.at(hint + 1).from))
            ++hint;
        return hint;
    }
    auto it = std::upper_bound(rows_.cbegin(), rows_.cend(), day, [](const QDate &d, const GecikmeOrani &r) { return d < r.from; });
    return int(it - rows_.cbegin()) - 1;
}

// Text is tried in the listed day-first formats and the first that fits wins. Anything else, a
// plain day number included, gives an invalid date, for which delay returns 0.
QDate gecikmeTarihi(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    for (const char *f : {"dd.MM.yyyy", "d.M.yyyy", "dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(text, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return QDate();
}

QDate MdlOtoGecikme::LastDayOfMonth(const QDate &day) { return QDate(day.year(), day.month(), 1).addMonths(1).addDays(-1); }

// Without `monthEnd`, 29.02.2024 goes to 29.03.2024; with it, to 31.03.2024.
QDate MdlOtoGecikme::NextMonth(const QDate &day, bool monthEnd)
{
    const QDate next = day.addMonths(1);  // the day kept, or the new month's last
    return monthEnd ? LastDayOfMonth(next) : next;
}

// Slot 0 stands for 1989 and slot 4 for 1992 + 1, so a step in 1990 lands in slot 2, the year
// 1991. Days before 10.12.1988 or after 1992 are ignored. Amounts are added, since one year can
// receive shares from several runs: 1000 at a rate sum of 48 adds 480.
void MdlOtoGecikme::record(const QDate &day, double principal, double yearRateSum, Kapital &k)
{
    if (day < QDate(1988, 12, 10) || day > QDate(1993, 12, 30) || day.year() > 1992)
        return;
    const int next = day.year() + 1 - 1989;
    if (next < 0 || next > 4)
        return;
    k.marked[size_t(next)] = true;
    k.amount[size_t(next)] += principal * yearRateSum / 100.0;
}

void MdlOtoGecikme::Data3505_Set(const QDate &day, double principal, double yearRateSum)
{
    record(day, principal, yearRateSum, own_);
}

// Rates are added, not compounded. 1000 due on 01.03 and paid on 11.05, at 2.5 a month and 0.05 a
// day, makes two full months and 10 days: 2.5 + 2.5 + 0.5 = 5.5, so 55. A payment on or before the
// due date gives 0. Year-end amounts go into `k`, not into the result.
double MdlOtoGecikme::delay(const QDate &start, const QDate &end, double principal, Kapital &k) const
{
    if (!start.isValid() || !end.isValid() || !rates_)
        return 0;
    // Calendar parts are worked out once a step: they are most of the cost.
    const bool monthEnd = start.day() == start.daysInMonth();
    QDate step = start;
    int stepYear = start.year();
    int month = 0, at = -1;
    double sum = 0, yearSum = 0;
    const QList<GecikmeOrani> &rows = rates_->rows();
    while (step < end) {
        QDate next = step.addMonths(1);  // the day kept, or the new month's last
        int y = 0, m = 0, d = 0;
        next.getDate(&y, &m, &d);
        if (monthEnd)
            next = QDate(y, m, QDate(y, m, 1).daysInMonth());
        // The year's last step: the sum of its earlier steps is capitalised.
        if (y > stepYear) {
            // Runs before the current step's rate is added, so that rate counts for the new year.
            // From 15.10.1990, the step starting 15.12 records the two earlier months for 1991 and
            // then opens the new sum.
            record(step, principal, yearSum, k);
            yearSum = 0;
        }
        ++month;
        // The row in force on the step's first day sets the rate for the whole step, even if a new
        // rate starts within it.
        at = rates_->indexOf(step, at);
        const GecikmeOrani *r = at >= 0 ? &rows.at(at) : nullptr;
        double rate = 0;
        if (r) {
            rate = r->monthly;
            // `month` counts from the start of the delay, not by the calendar. The first matching
            // rule wins, so their order in the text matters when ranges overlap.
            for (const GecikmeOrani::AyKurali &rule : r->months)
                if (month >= rule.first && month <= rule.last) {
                    rate = rule.rate;
                    break;
                }
            // The last part of the delay, shorter than a month, by the day
            // (a fraction of 30 days is a whole month).
            if (next > end && r->daily >= 0) {
                const qint64 days = step.daysTo(end);
                if (days < 30)
                    rate = double(days) * r->daily;
            }
        }
        sum += rate;
        yearSum += rate;
        step = next;
        stepYear = y;
    }
    return principal * sum / 100.0;
}

// Adds its year-end amounts to the object's own record, so repeated calls accumulate there. The
// result is not rounded.
double MdlOtoGecikme::AccountDelay(const QVariant &start, const QVariant &end, double principal)
{
    return delay(gecikmeTarihi(start), gecikmeTarihi(end), principal, own_);
}

double MdlOtoGecikme::GecZamHesapla(const QVariant &dueIn, const QVariant &paidIn, double principal, bool capitalise,
                                    double &rate, double &surcharge) const
{
    return GecZamHesapla(gecikmeTarihi(dueIn), gecikmeTarihi(paidIn), principal, capitalise, rate, surcharge);
}

double MdlOtoGecikme::GecZamHesapla(const QDate &due, const QDate &paid, double principal, bool capitalise, double &rate,
                                    double &surcharge) const
{
    // Being local, it keeps calculations apart and leaves own_ untouched, which is what lets this
    // method be const.
    Kapital k;  // this calculation's own
    surcharge = mdlMainLibrary::gf_dbl_round(delay(due, paid, principal, k), 2);
    if (capitalise) {
        // Read when each year is reached: a year's capitalised amount also
        // carries what the earlier years' added to it.
        for (int j = 0; j < 5; ++j)
            if (k.marked[size_t(j)])
                surcharge += mdlMainLibrary::gf_dbl_round(delay(QDate(1989 + j, 1, 1), paid, k.amount[size_t(j)], k), 2);
        // The parts are already rounded, but adding them as doubles can leave a tiny remainder.
        surcharge = mdlMainLibrary::gf_dbl_round(surcharge, 2);
    }
    // A surcharge of 55 on 1000 gives 5.5 percent. Without a surcharge or a positive principal,
    // `rate` keeps the caller's value, so the caller should set it beforehand.
    if (surcharge > 0 && principal > 0)
        rate = surcharge / principal * 100.0;
    return principal + surcharge;
}

}  // namespace MdlOto
