/*
 * Counts the distinct employees in the year's timesheets and lays the counts out as message
 * markup. `puOrtalamaIsciSayilari` fills an `EmployeeCounts`; the average is not stored but worked
 * out from the total and the number of months whenever it is asked for. `puOrtalamaIcerik_str`
 * does not look at `ok`, so the caller checks it before showing the content.
 */
#include "prs/core/MdlPersonel_Ortalama.h"

#include "common/helpers/mdlMainLibrary.h"

#include <algorithm>

namespace MdlPersonel {

int EmployeeCounts::average() const { return puOrtalama_int(total, int(months.size())); }

// Works in whole numbers, comparing twice the remainder with the divisor, so no floating-point
// error can shift a half. 5 / 2 leaves 1, an exact half, and the even 2 stays; 7 / 2 is a half
// above the odd 3 and becomes 4.
int puOrtalama_int(int total, int months)
{
    if (months <= 0)
        return 0;
    const int whole = total / months, rest = total % months;
    if (2 * rest < months)
        return whole;
    if (2 * rest > months)
        return whole + 1;
    return whole % 2 == 0 ? whole : whole + 1;
}

// An employee with timesheets in several months counts once in each of those months but once in
// the total, so the total is not the sum of the months.
EmployeeCounts puOrtalamaIsciSayilari(const ServiceDb::DbRef &yearDb)
{
    EmployeeCounts out;
    QString error;
    const ServiceDb::Connection cn = ServiceDb::resolve(yearDb, nullptr, &error);
    if (!cn) {
        out.error = QStringLiteral("Çalışma yılının puantaj dosyası açılamadı. ") + error;
        return out;
    }
    // The year's total comes as the row without a month, so that one reading
    // gives both.
    const ServiceDb::Rows r = ServiceDb::query(
        cn, QStringLiteral("SELECT [Ait Olduğu Ay] AS Ay, COUNT(DISTINCT [Personel Kodu]) AS Sayi FROM PRS_Puantaj "
                           "GROUP BY [Ait Olduğu Ay] "
                           "UNION ALL SELECT NULL AS Ay, COUNT(DISTINCT [Personel Kodu]) AS Sayi FROM PRS_Puantaj"));
    if (!r.ok) {
        out.error = QStringLiteral("Puantajlar okunamadı. ") + r.error;
        return out;
    }
    for (const QVariantList &row : r.rows) {
        if (row.value(0).isNull())
            out.total = row.value(1).toInt();
        else
            out.months.append({row.value(0).toInt(), row.value(1).toInt()});
    }
    // The grouped statement has no ORDER BY, so the ascending order promised for `months` is made
    // here.
    std::sort(out.months.begin(), out.months.end(),
              [](const EmployeeCounts::Month &a, const EmployeeCounts::Month &b) { return a.month < b.month; });
    out.ok = true;
    return out;
}

namespace {

// All four values go into one `arg` call, which replaces every place in one pass. A percent sign
// inside a label or value is therefore not taken for a place to fill.
QString entry(int row, const QString &label, const QString &value, bool bold)
{
    const QString font = bold ? QStringLiteral("bold") : QStringLiteral("normal");
    return QStringLiteral("<TextBlock Grid.Row='%1' Grid.Column='0' Padding='2' TextAlignment='Right' FontWeight='%2' "
                          "Text='%3 :'/>"
                          "<TextBlock Grid.Row='%1' Grid.Column='1' Padding='2' TextAlignment='Right' FontWeight='%2' "
                          "Text='%4'/>")
        .arg(QString::number(row), font, label, value);
}

QString emptyRow(int row) { return QStringLiteral("<TextBlock Grid.Row='%1' Grid.Column='0' Padding='2'/>").arg(row); }

}  // namespace

QString puOrtalamaIcerik_str(const EmployeeCounts &counts)
{
    QString s = QStringLiteral("<Border Padding='4' BorderThickness='1' BorderBrush='#767676' Background='#e4ecf7'>");
    s += QStringLiteral("<StackPanel TextBlock.FontFamily='Verdana' TextBlock.FontSize='15'  HorizontalAlignment='Center' >");
    s += QStringLiteral("<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='auto'/><ColumnDefinition Width='auto'/>"
                        "</Grid.ColumnDefinitions><Grid.RowDefinitions>");
    // Twelve months, two blank rows and three summary rows make 17. The `row` counter below must
    // advance in step with the lines added, or texts would land on each other.
    for (int i = 0; i < 17; ++i)
        s += QStringLiteral("<RowDefinition/>");
    s += QStringLiteral("</Grid.RowDefinitions>");
    int row = 0;
    for (const EmployeeCounts::Month &m : counts.months)
        // Month 0 is the December before the year, as a date of month 0 is.
        s += entry(row++, mdlMainLibrary::monthNameTr(m.month == 0 ? 12 : m.month), QString::number(m.employees), false);
    s += emptyRow(row++);
    s += entry(row++, QStringLiteral("Toplam Personel"), QString::number(counts.total), false);
    s += entry(row++, QStringLiteral("Toplam Ay"), QString::number(counts.months.size()), false);
    s += emptyRow(row++);
    s += entry(row, QStringLiteral("Ortalama Personel"), QString::number(counts.average()), true);
    s += QStringLiteral("</Grid></StackPanel></Border>");
    return s;
}

QString puOrtalamaBaslik_str(int year) { return QStringLiteral("Personel sayısı (") + QString::number(year) + u')'; }

QString puOrtalamaAltBilgi_str() { return QStringLiteral("4447 sayılı kanunun geçici 19. ve 20. maddeleri gereğince"); }

}  // namespace MdlPersonel
