#pragma once
// Turns a grid into a report at run time: page texts, column headers, the
// grid's groups with their indents and totals, one data row per grid record,
// fed through the user data set "GRID_PREV" (fields "ITEM_" + the column
// index in four digits). The builder reads a small description of the grid
// (GridPrintSource), so any grid or list can be printed through it.

#include "reports/MdlFastReport.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVector>
#include <QtGui/QFont>

#include <functional>
#include <memory>
#include <optional>

class GridControl;
class clsGridEX;
class FrmWQOnIzle;
class QObject;
class QWidget;

namespace qxr {
class PageList;
}

namespace MdlGridToFrp {

struct GridPrintColumn
{
    int index = 0;              // the grid column's index (from 1)
    QString caption;
    int widthTwips = 1500;
    bool visible = true;
    int columnType = 0;         // 1: no column of its own (left out)
    int editType = 1;           // 2 check box, 4 calendar
    int sortType = 1;           // 2 numeric
    bool hasValueList = false;
    int textAlignment = 0;      // 0 left, 1 centre, 2 right
    int headerAlignment = 0;
    int aggregateFunction = 0;  // 1/7 count, 2 sum, 3 avg, 4 min, 5 max
    QString totalRowPrefix;
    QVariant defaultValue;      // "{hideZeros}" prints zeros empty
    QString format;
    bool allowSizing = true;
    bool leftOutOfReports = false;
};

struct GridPrintGroup
{
    int colIndex = 0;
};

// Row access of the printed grid; rows from 1 in the shown order.
struct GridPrintRows
{
    std::function<int()> count;
    // 0 record, 1 group header, 2 new record, 3 group footer.
    std::function<int(int row)> type;
    std::function<QVariant(int row, int colIndex)> value;
    std::function<QString(int row, int colIndex)> displayText;
};

struct GridPrintSource
{
    QVector<GridPrintColumn> columns;
    QVector<GridPrintGroup> groups;
    QFont font{QStringLiteral("DejaVu Sans"), 9};
    QFont columnHeaderFont{QStringLiteral("DejaVu Sans"), 9, QFont::Bold};
    QFont headerFont{QStringLiteral("DejaVu Sans"), 10};   // print header texts
    QFont footerFont{QStringLiteral("DejaVu Sans"), 8};    // print footer texts
    int gridLines = 1;          // 1 both, 2 horizontal, -1 vertical... (sides code below)
    int gridLineStyle = 1;
    long long gridLinesColor = 0;  // 0xBBGGRR
    int groupFooterStyle = 1;   // 0 no group footers
    bool columnHeaders = true;
    int rowHeightTwips = 270;
    int orientation = 1;        // 1 portrait, 2 landscape
    double paperWidthMm = 210, paperHeightMm = 297;
    double marginLeftMm = 10, marginRightMm = 10;
    bool fitColumns = false;
    // Print texts by position: [0] left, [1] centre, [2] right. Variables are
    // written between two "¥" and filled from `variables`.
    QString headerTexts[3];
    QString footerTexts[3];
    QMap<QString, QString> variables;
    int dataMode = 1;           // 1 bound
    bool hasRecordSource = true;
    GridPrintRows rows;
};

// The source of a grid as it stands: visible columns, fonts, lines, printer
// settings and rows (group rows are skipped when the rows are fed).
GridPrintSource puGridSource(GridControl *grid, const clsGridEX *wrapper = nullptr);

// --- building blocks ----------------------------------------------------------------
QString prItemName_str(int colIndex);                  // "ITEM_0003"
QString prDbField_str(int colIndex, bool aggregate);   // [GRID_PREV."ITEM_0003"] / <GRID_PREV."ITEM_0003">
// Fills "¥Name¥" variables (names compared without regard to case); an
// unknown variable stays as written.
QString puFillVariables(const QString &text, const QMap<QString, QString> &values);
// The page-number rule: a "Sayfa Sayısı : " line becomes the page-number
// line; the right footer text gets one appended when it has none.
QString puPageNumberRule(const QString &text, bool rightFooter);

// Builds the report in the driver's current report (FRP_NewReport first) and
// returns its user data set, already fed by the source's rows.
MdlFastReport::UserDataPtr puBuildReport(const GridPrintSource &source, bool allDisplayValues);
// The user data set's walk over the rows (record rows only) and its values.
void puAttachRows(qxr::UserDataSet &set, std::shared_ptr<const GridPrintSource> source, bool allDisplayValues);

// Output 1 preview, 2 print to the remembered printer, 3 PDF into `exportFile`.
// 0 done; 1 no printer installed / no record source; 2 another printer error
// or no visible column.
long puGridFastReport_lng(const GridPrintSource &source, int output, std::optional<bool> allDisplayValues = {},
                          const QString &exportFile = QString(), int fixedButtons = 0);
long puGridFastReport_lng(clsGridEX &grid, int output, std::optional<bool> allDisplayValues = {},
                          const QString &exportFile = QString(), int fixedButtons = 0);

// The source the preview prints: the grid's, with the page texts and fit of
// its printer properties and its groups.
GridPrintSource puGridPreviewSource(GridControl *grid, const clsGridEX *wrapper = nullptr);
// The preview of a grid as its window prints it: the page texts and the fit
// of its printer properties, its groups with their totals, every cell as
// shown (`allDisplayValues`). "Ön İzleme Hatası" over `window` when the
// report fails; true when the preview was shown.
bool puGridPrintPreview(QWidget *window, GridControl *grid, const clsGridEX *wrapper,
                        std::optional<bool> allDisplayValues = {});

// The grid's pages for the grid preview (type 1 of the preview window).
[[nodiscard]] bool puGridPages_bln(GridControl *grid, qxr::PageList &out, QString *error);

void puAllDsplyValSet(bool value);
[[nodiscard]] bool puAllDsplyVal_bln();
void puSetPreviewForm(FrmWQOnIzle *form);
FrmWQOnIzle *puGetPreviewForm();
// The printer check (0 a printer exists, 1 none installed, 2 another error);
// replaceable for tests.
void puSetPrinterCheck(std::function<int()> check);
// The tools launcher's "Ön İzleme" for a grid or its wrapper: the user's
// preview kind (1 the grid as pages, else the grid's report), "Ön İzleme
// Hatası" when the report fails, and a notice instead of an empty page.
void puGridPreview(QObject *grid);

}  // namespace MdlGridToFrp
