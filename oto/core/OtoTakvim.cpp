/*
 * Turns the due days and period kind kept with a tax type into the dates of one month's
 * obligation, and writes the twelve monthly rows a new tax type needs for each client. CodeToDate
 * reads the tax type's row and hands it to vergiTarihleri, which is plain date arithmetic on the
 * helpers at the top. KayitIslem_VergiTurleri takes its month flags in the index order that
 * ayBayraklari gives them. Both database functions fall back to the broker's tax file when the
 * caller passes no connection.
 */
#include "oto/core/OtoTakvim.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTool.h"

#include <QtCore/QLocale>

namespace MdlOto {
namespace {

// The first day of month `m` of `y`, months below 1 counted back into the years before.
QDate monthStart(int y, int m)
{
    // Three months before January arrives here as -2 and becomes month 10 of the year before.
    while (m < 1) {
        m += 12;
        --y;
    }
    return QDate(y, m, 1);
}

QDate monthEnd(const QDate &first) { return first.addMonths(1).addDays(-1); }

// The month must be 1 to 12, which CodeToDate checks first. A day past the month's end is pulled
// back to the last day, so 29 in February 2023 gives the 28th, and text that is no number reads as
// 0 and gives the 1st.
QDate dueDay(const QVariant &day, int year, int month)
{
    const QDate first(year, month, 1);
    const int last = first.daysInMonth();
    int d = day.isNull() ? 1 : day.toInt();
    if (d == 100 || d > last)
        d = last;
    if (d < 1)
        d = 1;
    return QDate(year, month, d);
}

ServiceDb::Connection taxFileOf(const ServiceDb::Connection &cn) { return cn ? cn : mdlQuxorDB::puCn_ado(1); }

}  // namespace

VergiTarihleri vergiTarihleri(const QVariant &tahakkukGunu, const QVariant &odemeGunu, const QVariant &donemi, int month,
                              int year)
{
    VergiTarihleri t;
    // The unshifted days are kept because the default period kind below needs them as they were
    // before JobDayOfDate.
    const QDate accrual = dueDay(tahakkukGunu, year, month), payment = dueDay(odemeGunu, year, month);
    t.tahakkuk = mdlTool::JobDayOfDate(accrual);
    t.odeme = mdlTool::JobDayOfDate(payment);
    switch (donemi.isNull() ? 1 : donemi.toInt()) {
    case 1:
        t.donemBaslangic = QDate(year - 1, 1, 1);
        t.donemBitis = QDate(year - 1, 12, 31);
        break;
    case 2:
        t.donemBaslangic = QDate(year, 1, 1);
        t.donemBitis = QDate(year, 12, 31);
        break;
    case 3:
        t.donemBaslangic = monthStart(year, month - 1);
        t.donemBitis = monthEnd(t.donemBaslangic);
        break;
    case 4:
        t.donemBaslangic = monthStart(year, month);
        t.donemBitis = monthEnd(t.donemBaslangic);
        break;
    case 5:
        // In March this runs from 1 December of the year before to the last day of February.
        t.donemBaslangic = monthStart(year, month - 3);
        t.donemBitis = monthEnd(monthStart(year, month - 1));
        break;
    default:
        t.donemBaslangic = accrual;
        t.donemBitis = payment;
        break;
    }
    return t;
}

bool CodeToDate(const QString &taxCode, int month, int year, VergiTarihleri *out, const ServiceDb::Connection &cn,
                QString *error)
{
    const ServiceDb::Connection c = taxFileOf(cn);
    if (month < 1 || month > 12) {
        if (error)
            *error = QStringLiteral("Geçersiz ay: %1.").arg(month);
        return false;
    }
    const ServiceDb::Rows r =
        c ? ServiceDb::query(c, QStringLiteral("SELECT TOP 1 [Tahakkuk Son Günü], [Ödeme Son Günü], [Dönemi] FROM Vergi_Turleri "
                                               "WHERE ( Kodu = ? )"),
                             {taxCode})
          : ServiceDb::Rows{};
    // Covers a failed query and an unopened file alike; when there is no error text to pass on, a
    // fixed one is used.
    if (!r.ok) {
        if (error)
            *error = QStringLiteral("'%1' vergi türü okunamadı: %2")
                         .arg(taxCode, r.error.isEmpty() ? QStringLiteral("ofis veri tabanı açılamadı.") : r.error);
        return false;
    }
    if (r.rows.isEmpty()) {
        if (error)
            *error = QStringLiteral("'%1' vergi türü bulunamadı.").arg(taxCode);
        return false;
    }
    const QVariantList &row = r.rows.front();
    *out = vergiTarihleri(row.value(0), row.value(1), row.value(2), month, year);
    return true;
}

// An invalid date becomes an empty text, so the list has four entries whatever `t` holds.
QStringList tarihMetinleri(const VergiTarihleri &t)
{
    QStringList out;
    for (const QDate &d : {t.tahakkuk, t.odeme, t.donemBaslangic, t.donemBitis})
        out << d.toString(QStringLiteral("dd.MM.yyyy"));
    return out;
}

QList<VadeGunu> vadeGunleri()
{
    QList<VadeGunu> days;
    for (int d = 1; d <= 29; ++d)
        days.append({d, QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'))});
    days.append({100, QStringLiteral("Ayın Son Günü")});
    return days;
}

// Accepts the values vadeGunleri offers, so 30 and 31 fail; Null and text that is no number fail
// too.
bool vadeGunuGecerli(const QVariant &day)
{
    bool ok = false;
    const int d = day.toInt(&ok);
    return ok && ((d >= 1 && d <= 29) || d == 100);
}

// The position is the month less one, and the texts double as the column names ayBayraklari asks
// for, so neither order nor spelling can change on its own.
const QStringList &ayAlanlari()
{
    static const QStringList fields = {QStringLiteral("01 - Ocak"),   QStringLiteral("02 - Şubat"),  QStringLiteral("03 - Mart"),
                                       QStringLiteral("04 - Nisan"),  QStringLiteral("05 - Mayıs"),  QStringLiteral("06 - Haziran"),
                                       QStringLiteral("07 - Temmuz"), QStringLiteral("08 - Ağustos"), QStringLiteral("09 - Eylül"),
                                       QStringLiteral("10 - Ekim"),   QStringLiteral("11 - Kasım"),  QStringLiteral("12 - Aralık")};
    return fields;
}

std::array<bool, 12> ayBayraklari(const std::function<QVariant(const QString &field)> &value)
{
    std::array<bool, 12> months{};
    for (int m = 0; m < 12; ++m) {
        const QVariant v = value(ayAlanlari().at(m));
        months[size_t(m)] = !v.isNull() && v.isValid() && v.toBool();
    }
    return months;
}

// After a failure `written` holds the rows of the batches that went in before it.
bool KayitIslem_VergiTurleri(const ServiceDb::Connection &cnIn, const QString &taxCode, const std::array<bool, 12> &months,
                             const std::function<void(int done, int total)> &progress, int *written, QString *error)
{
    if (written)
        *written = 0;
    const ServiceDb::Connection cn = taxFileOf(cnIn);
    const ServiceDb::Rows clients =
        cn ? ServiceDb::query(cn, QStringLiteral("SELECT [Mükellef Kodu] FROM [Mukellef] ORDER BY [Mükellef Kodu]")) : ServiceDb::Rows{};
    if (!clients.ok) {
        if (error)
            *error = QStringLiteral("Mükellefler okunamadı: ") +
                     (clients.error.isEmpty() ? QStringLiteral("ofis veri tabanı açılamadı.") : clients.error);
        return false;
    }
    const int total = int(clients.rows.size());
    if (total == 0)
        return true;
    // A batch of clients at a time: the progress moves while memory stays small.
    constexpr int kBatch = 500;
    // The eight placeholders follow the order of the values appended per month below.
    const QString sql = QStringLiteral("INSERT INTO Vergi_Hareketleri ( [Mükellef Kodu], [Vergi Kodu], Ay, ISIslem, ISBeyan, "
                                       "ISTahakkuk, ISTahsilat, [ISÖdeme] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ? )");
    if (progress)
        progress(0, total);
    QList<QVariantList> rows;
    rows.reserve(kBatch * 12);
    for (int i = 0; i < total; ++i) {
        const QVariant client = clients.rows.at(i).value(0);
        for (int m = 1; m <= 12; ++m)
            rows.append({client, taxCode, m, months[size_t(m - 1)], false, false, false, false});
        // The last client flushes whatever is left: 1201 clients go out as 500, 500 and 201, which
        // is 6000, 6000 and 2412 rows.
        if (rows.size() >= kBatch * 12 || i == total - 1) {
            qx::DbStatus st;
            if (!cn->insertRows(sql, rows, &st)) {
                if (error)
                    *error = QStringLiteral("'%1' vergi türünün mükellef kayıtları yazılamadı: %2").arg(taxCode, st.message);
                return false;
            }
            if (written)
                *written += int(rows.size());
            rows.clear();
        }
        if (progress)
            progress(i + 1, total);
    }
    return true;
}

}  // namespace MdlOto
