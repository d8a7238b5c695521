/*
 * Works out what a leaving employee is owed. Severance and notice pay are plain arithmetic on day
 * numbers and the daily wage, the notice weeks following from a service count in 30-day months.
 * The daily add-on alone reads databases: SQL totals the benefits by month over one or two yearly
 * files, and the months of the window are picked afterwards in C++. A failed read ends in the
 * result's error text.
 */
#include "prs/core/MdlPersonel_Tazminat.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"

#include <QtCore/QDate>

#include <algorithm>

namespace MdlPersonel {

namespace {

// Day 0 is 30 December 1899, so 45658 gives 1 January 2025; a fraction of a day is dropped.
QDate tzDate(double day) { return QDate(1899, 12, 30).addDays(qint64(day)); }

// The benefit fields of a month's rows, summed as one total.
QString tzBenefitSum()
{
    QStringList f{QStringLiteral("[Kasa Tazminatı]"), QStringLiteral("[Eğitim Öğretim Tazminatı]"),
                  QStringLiteral("[Aile (Eş) Yardımı]"), QStringLiteral("[Çocuk Yardımı]"),
                  QStringLiteral("[Aylık Yemek Bedeli]")};
    for (int i = 1; i <= 15; ++i)
        f << QStringLiteral("[EkOdeme_%1]").arg(i, 2, 10, QLatin1Char('0'));
    // One NULL field would turn the row's whole sum NULL, so each field falls back to 0 on its
    // own.
    for (QString &s : f)
        s = QStringLiteral("COALESCE( ") + s + QStringLiteral(", 0 )");
    return QStringLiteral("SUM( ") + f.join(QStringLiteral(" + ")) + QStringLiteral(" )");
}

}  // namespace

double puTzmntKidem_dbl(double start, double end, double dailyWage, double ceiling)
{
    const double n = end - start + 1;
    if (n < 365)
        return 0;
    // A wage of 1500 makes 45000; a ceiling of 36500 cuts it to 100 a day, and 730 days give
    // 73000.
    const double yearly = std::min(ceiling, dailyWage * 30);
    return puYuvarla2(puYuvarla2(yearly / 365) * n);
}

int prTzmntIhbarGun_int(double start, double end)
{
    const QDate s = tzDate(start), e = tzDate(end);
    const int first = std::min(s.daysInMonth() - s.day() + 1, 30);
    const int last = std::min(e.day(), 30);
    // Two dates in one month give -1, which takes back the 30 days counted twice: 5 to 20 April is
    // 26 + 20 - 30 = 16. From 15 January to 10 March 2024 it is 17 + 10 + 30 = 57.
    const int whole = 12 * (e.year() - s.year()) + e.month() - s.month() - 1;
    return whole * 30 + first + last;
}

double puTzmntIhbar_dbl(double start, double end, double dailyWage)
{
    const int d = prTzmntIhbarGun_int(start, end);
    const int weeks = d < 180 ? 2 : d < 540 ? 4 : d < 1080 ? 6 : 8;
    return puYuvarla2(dailyWage * 7 * weeks);
}

Amount puTzmntEkGunluk_dbl(const QString &employeeCode, double start, double end, double currentMonth,
                           const QString &previousYearPath, const QString &currentYearPath, int year)
{
    Amount out;
    if (year <= 0)
        year = mdlQuxorDB::puYil_int();
    const QDate e = tzDate(end);
    // An end of 15 March 2025 gives 15 March 2024 to 15 February 2025, so the months April to
    // February count; the leaving month comes in through `currentMonth`.
    const QDate from = std::max(tzDate(start), e.addMonths(-12));
    const QDate to = e.addMonths(-1);

    QString why;
    const ServiceDb::Connection cn = ServiceDb::resolve(ServiceDb::DbRef(currentYearPath), nullptr, &why);
    if (!cn) {
        out.error = QStringLiteral("'%1' yılı dosyası açılamadı: %2").arg(year).arg(why);
        return out;
    }
    const QString month = QStringLiteral("SELECT ? AS yil, [Ait Olduğu Ay] AS ay, ") + tzBenefitSum()
                          + QStringLiteral(" AS toplam FROM %1PRS_Puantaj WHERE ( [Personel Kodu] = ? ) GROUP BY [Ait Olduğu Ay]");
    QString sql = month.arg(QString());
    QVariantList params{year, employeeCode};
    if (from.year() < year) {
        qx::DbStatus st;
        const bool there = DbFiles::exists(previousYearPath, &st);
        // A message with "not there" means the lookup itself failed; without one the file is
        // simply absent and the calculation goes on.
        if (!there && !st.message.isEmpty()) {
            out.error = QStringLiteral("'%1' yılı dosyası aranamadı: %2").arg(year - 1).arg(st.message);
            return out;
        }
        if (there) {
            // The previous year's table through the layer's cross-file reference.
            sql += QStringLiteral(" UNION ALL ")
                   + month.arg(mdlQuxorDB::puDbnameInQuery_str(previousYearPath) + QLatin1Char('.'));
            // These must follow the first pair, as the placeholders of the second SELECT do.
            params << year - 1 << employeeCode;
        } else {
            qx::MessageRequest m;
            m.text = QStringLiteral("'%1' yılı dosyası YOK!...").arg(year - 1);
            m.icon = qx::IconCritical;
            m.timeoutSeconds = 2;
            (void)qx::showMessage(m);
        }
    }
    const ServiceDb::Rows r = ServiceDb::query(cn, sql, params);
    if (!r.ok) {
        out.error = QStringLiteral("%1 kodlu personelin aylık yan ödemeleri okunamadı: %2").arg(employeeCode, r.error);
        return out;
    }
    double s = 0;
    for (const QVariantList &v : r.rows) {
        // A month below 1 is raised only to build a valid date; the next test still leaves that
        // row out.
        const QDate first(v.at(0).toInt(), std::max(1, v.at(1).toInt()), 1);
        if (v.at(1).toInt() >= 1 && first >= from && first <= to)
            s += puYuvarla2(v.at(2).toDouble());
    }
    const double t = s + currentMonth;
    out.ok = true;
    out.value = t > 0 ? puYuvarla2(t / 365) : puYuvarla2(t);
    return out;
}

}  // namespace MdlPersonel
