/*
 * Produces three stock reports along two paths. The inventory is calculated into a work database,
 * which a template file then reads through runReport. The movement detail and the stock list are
 * queried into a GridPrintSource, made of columns, headings and cell callbacks, and handed to the
 * grid preview. For these two, one function fills the source and passes back the error text, and a
 * second one tells the error or opens the preview, so a source can be built without any window.
 */
#include "reports/StokRapor.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_StockReports.h"
#include "reports/ReportJob.h"
#include "reports/engine/ReportObjects.h"
#include "ui/forms/WindowKit.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <memory>

namespace StokRapor {

namespace {

using MdlGridToFrp::GridPrintColumn;
using MdlGridToFrp::GridPrintSource;
using MdlQuxorGenel::firmValue;

const QString kAmount = QStringLiteral("#,##0.00");
// 1440 twips make an inch of 25.4 mm, so 360 twips are 0.25 inch or 6.35 mm.
constexpr double kMargin360Twips = 360.0 / 1440.0 * 25.4;

// The field names hold Turkish letters as UTF-8 bytes, so they are decoded as UTF-8; read as
// Latin-1, "Adı" would not match.
QString firm(const char *field) { return firmValue(QString::fromUtf8(field)).toString(); }
// Day numbers of 0 or below mean no date and give an empty text.
QString dayText(qint32 day) { return day > 0 ? qx::dateOfDayNumber(day).toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

QString amountText(const QVariant &v, bool hideZeros)
{
    const double d = mdlMainLibrary::gf_dbl_toDouble(v);
    // Only an exact zero is blanked: 0.001 still shows as "0,00". 1234.5 becomes "1.234,50".
    if (hideZeros && d == 0)
        return QString();
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(d, 'f', 2);
}

// `index` is the column's place in the query row, counted from 1, and the cell callbacks read by
// it. It can differ from the place in the source's column list when a query column is left out.
GridPrintColumn column(int index, const QString &caption, int width, bool amount = false)
{
    GridPrintColumn c;
    c.index = index;
    c.caption = caption;
    c.widthTwips = width;
    if (amount) {
        c.format = kAmount;
        c.textAlignment = 2;
        c.headerAlignment = 2;
    }
    return c;
}

// Rows of a query with how they are shown: dates as dates, amount columns
// with the amount format (zeros blank where the column says so).
void feed(GridPrintSource &s, const ServiceDb::Rows &rows, const QList<int> &dateCols)
{
    // The callbacks are called after this function has returned, so they share ownership of one
    // copy of the rows.
    auto data = std::make_shared<QList<QVariantList>>(rows.rows);
    // A copy of the columns as they are now: formats and hide-zero marks have to be set before
    // feed is called, since later changes do not reach displayText.
    const QVector<GridPrintColumn> cols = s.columns;
    s.rows.count = [data] { return int(data->size()); };
    s.rows.type = [](int) { return 0; };
    // Rows and columns count from 1 here and from 0 in the lists. value() gives an empty QVariant
    // for a place outside the data, so a short row shows blanks.
    s.rows.value = [data](int r, int col) { return data->value(r - 1).value(col - 1); };
    s.rows.displayText = [data, cols, dateCols](int r, int col) -> QString {
        const QVariant v = data->value(r - 1).value(col - 1);
        // The date test comes first, so a column listed in dateCols is shown as a date whatever
        // its format.
        if (dateCols.contains(col))
            return dayText(qint32(mdlMainLibrary::gf_dbl_toDouble(v)));
        for (const GridPrintColumn &c : cols)
            if (c.index == col && c.format == kAmount)
                return amountText(v, c.defaultValue.toString() == QLatin1String("{hideZeros}"));
        return v.isNull() ? QString() : v.toString();
    };
}

void firmHeaders(GridPrintSource &s, const QString &title)
{
    s.headerTexts[0] = title;
    s.headerTexts[1] = firm("Adı") + u'\n' + firm("Soyadı");
    s.headerTexts[2] = firm("Vergi Daire") + u'\n' + firm("Vergi Sicil No");
    s.footerTexts[0] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

bool preview(const GridPrintSource &s)
{
    // The grid printer answers 0 for success, which becomes true here.
    return MdlGridToFrp::puGridFastReport_lng(s, 1, true) == 0;
}

}  // namespace

QString envanterSablonu() { return mdlQuxorDB::puDataDir_str() + QStringLiteral("_rapor/_stok/StokEnvDrm.qxr"); }

bool STK_RprEnvanter(const QVariant &date, qint16 kind, QWidget *parent, const MdlQuxorGenel::StockBuilder &builder)
{
    QX_TRACE("MdlQuxorGenel", "STK_RprEnvanter");
    qint32 day = MdlQuxorGenel::stockDay(date);
    // A date that gives no usable day number falls back to the default inventory day, and `_Tarih`
    // below prints the day really used.
    if (day <= 0)
        day = MdlQuxorGenel::stockInventoryDefaultDay();
    const int method = firmValue(QStringLiteral("Stok Maliyet Yöntemi")).toInt();
    QString error;
    MdlQuxorGenel::StockWorkDb work;
    {
        WindowKit::BusyCursor busy;
        work = MdlQuxorGenel::stockInventory(day, kind, method, &error, ServiceDb::DbRef(), builder);
        busy.release();
    }
    if (!work) {
        reportMessage(error.isEmpty() ? QStringLiteral("Stok durumu hazırlanamadı.") : error);
        return false;
    }
    // The connection is closed before the report opens the same database by its path. `work`
    // itself has to live until runReport returns, because the database goes with it.
    work.close();
    ReportJob job;
    job.templatePath = envanterSablonu();
    job.database = work.path();
    job.missingText = QStringLiteral("'%1' Dosyası Bulunamadı.");
    job.variables = {{QStringLiteral("_Tip"), int(kind)},
                     {QStringLiteral("_Firma1"), firm("Adı")},
                     {QStringLiteral("_Firma2"), firm("Soyadı")},
                     {QStringLiteral("_Vergi1"), firm("Vergi Daire")},
                     {QStringLiteral("_Vergi2"), firm("Vergi Sicil No")},
                     {QStringLiteral("_Tarih"), dayText(day)},
                     {QStringLiteral("_Title"), MdlQuxorGenel::stockMethodTitle(method)}};
    // The layer page belongs to kind 3 only.
    job.adjust = [kind](qxr::Report &r) {
        const auto pages = r.pages();
        // Starts at 1, so the first page stays as the template has it. Kind 3 turns the later
        // pages on, any other kind turns them off.
        for (size_t i = 1; i < pages.size(); ++i)
            pages[i]->visible = kind == 3;
    };
    // Tells whether the template was loaded, not whether it was printed: closing the preview
    // without printing still gives true.
    bool shown = false;
    (void)runReport(job, parent, ReportOutput::Preview, {}, &shown);  // it tells every failure
    return shown;  // the work database goes with `work`, shown or not
}

// Fills `s` only on success; when the work database or the query fails, `s` keeps what it held. A
// given builder takes the place of the standard one that makes the work database.
bool hareketDetayKaynak(const QString &code, qint32 date1, qint32 date2, qint16 types, GridPrintSource &s,
                        QString *error, const MdlQuxorGenel::StockBuilder &builder)
{
    // Has to come first, as the work database, the query and the heading all use the dates that
    // stand after this call.
    MdlQuxorGenel::stockDetailDates(date1, date2);
    QString path;
    ServiceDb::Connection cn = builder ? builder(path, ServiceDb::DbRef(), double(date2), error)
                                       : MdlQuxorGenel::gf_ado_stokCN(path, ServiceDb::DbRef(), double(date2), error);
    if (!cn)
        return false;
    // Holds the work database until the function returns. The rows are already in memory by then
    // and feed copies them, so the finished source does not need the database.
    MdlQuxorGenel::StockWorkDb work(cn, path);
    QVariantList params;
    const ServiceDb::Rows rows = ServiceDb::query(cn, MdlQuxorGenel::stockDetailSql(date1, types, code, params), params);
    if (!rows.ok) {
        if (error)
            *error = rows.error;
        return false;
    }
    s = GridPrintSource();
    s.columns = {column(1, QStringLiteral("Stok"), 2000),
                 column(2, QStringLiteral("Tarih"), 1200),
                 column(3, QStringLiteral("Evrak No"), 1200),
                 column(4, QStringLiteral("Açıklama"), 2000),
                 column(5, QStringLiteral("Giren"), 1500, true),
                 column(6, QStringLiteral("Çıkan"), 1500, true),
                 column(7, QStringLiteral("Birim"), 800),
                 column(8, QStringLiteral("Giren Toplam"), 1500, true),
                 column(9, QStringLiteral("Çıkan Toplam"), 1500, true),
                 column(10, QStringLiteral("Kaynak"), 1200)};
    // The card is the group's caption, not a column of its own.
    s.columns[0].leftOutOfReports = true;
    // Places in the list count from 0, so these are columns 5, 6, 8 and 9: the four amounts. feed
    // looks for this mark and shows their zeros as blanks.
    for (int i : {4, 5, 7, 8})
        s.columns[i].defaultValue = QStringLiteral("{hideZeros}");
    s.groups = {MdlGridToFrp::GridPrintGroup{1}};
    s.orientation = 2;
    s.marginLeftMm = s.marginRightMm = kMargin360Twips;
    firmHeaders(s, QStringLiteral("STOK HAREKETLERİ\n") + dayText(date1) + QStringLiteral(" - ") + dayText(date2));
    // Grouped by card, each card's rows by date.
    ServiceDb::Rows sorted = rows;
    // Only the card is compared, and the sort is stable, so rows of one card keep the order the
    // query gave them; the date order comes from there. Grouping needs the rows of a card to stand
    // together.
    std::stable_sort(sorted.rows.begin(), sorted.rows.end(), [](const QVariantList &a, const QVariantList &b) {
        return a.value(0).toString() < b.value(0).toString();
    });
    // Column 2, "Tarih", holds day numbers, which are turned into dates for display.
    feed(s, sorted, {2});
    return true;
}

bool STK_RprHareketDetay(const QString &code, qint32 date1, qint32 date2, qint16 types,
                         const MdlQuxorGenel::StockBuilder &builder)
{
    QX_TRACE("MdlQuxorGenel", "STK_RprHareketDetay");
    GridPrintSource s;
    QString error;
    // The source's own error text is preferred; the general message serves when it left none.
    if (!hareketDetayKaynak(code, date1, date2, types, s, &error, builder)) {
        reportMessage(error.isEmpty() ? QStringLiteral("Stok hareketleri okunamadı.") : error);
        return false;
    }
    return preview(s);
}

bool stokListeKaynak(GridPrintSource &s, QString *error)
{
    const ServiceDb::Rows rows = ServiceDb::query(ServiceDb::resolve(ServiceDb::DbRef()), MdlQuxorGenel::stockListSql());
    if (!rows.ok) {
        if (error)
            *error = rows.error;
        return false;
    }
    // Reset only after the query has succeeded, so a failure leaves the caller's source as it was.
    s = GridPrintSource();
    const QHash<QString, int> widths{{QStringLiteral("Adı"), 3500}, {QStringLiteral("Birim"), 800},
                                     {QStringLiteral("Alış Fiyatı"), 1500}, {QStringLiteral("Satış Fiyatı"), 1500},
                                     {QStringLiteral("Kdv Oranı (%)"), 1500}};
    // Matched by column name, as are the widths: a column renamed in the query would fall back to
    // width 1500 and lose its amount format.
    const QStringList amounts{QStringLiteral("Alış Fiyatı"), QStringLiteral("Satış Fiyatı"), QStringLiteral("Kdv Oranı (%)")};
    for (int i = 0; i < rows.columns.size(); ++i) {
        const QString &name = rows.columns.at(i);
        // RowID is skipped, but `i + 1` still counts it. If it comes first, the next column gets
        // index 2 and so reads its own cell, though it is the first one in the list.
        if (name.compare(QLatin1String("RowID"), Qt::CaseInsensitive) == 0)
            continue;
        s.columns << column(i + 1, name, widths.value(name, 1500), amounts.contains(name));
    }
    firmHeaders(s, QStringLiteral("STOK LİSTESİ ( ") + QString::number(mdlQuxorDB::puYil_int()) + QStringLiteral(" )"));
    // No date columns here, and no column was marked to hide its zeros. The call comes after the
    // loop because feed copies the finished columns.
    feed(s, rows, {});
    return true;
}

bool Rapor_StokListe()
{
    QX_TRACE("MdlQuxorGenel", "Rapor_StokListe");
    GridPrintSource s;
    QString error;
    if (!stokListeKaynak(s, &error)) {
        reportMessage(error.isEmpty() ? QStringLiteral("Stok kartları okunamadı.") : error);
        return false;
    }
    return preview(s);
}

}  // namespace StokRapor
