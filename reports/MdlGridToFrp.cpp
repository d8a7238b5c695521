/*
 * Turns the columns, groups and rows of a grid into a report and shows, prints or exports it. A
 * grid is first flattened into a GridPrintSource; puBuildReport makes column and group records
 * from it, fits the widths and lays out the bands in the driver's current report. The cells are
 * not copied into the bands: these name fields such as ITEM_0003, and the callbacks set by
 * puAttachRows read the matching cell as the engine walks the rows. FRP_NewReport must therefore
 * run before the build, and FRP_GetReport hands over the result after it. The display flag,
 * preview form and printer check sit in one module-wide state that the entry points share.
 */
#include "reports/MdlGridToFrp.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "reports/FrmWQOnIzle.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportOutput.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetricsF>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>

#include <cmath>

using namespace MdlFastReport;

namespace MdlGridToFrp {

namespace {

// Lower case for comparing without regard to case, Turkish dotted and
// dotless i alike; one character for one, so positions carry over.
QString folded(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        c = (u == u'I' || u == u'\u0130' || u == u'\u0131') ? QChar(u'i') : c.toLower();
    }
    return out;
}

// Screen scale of the engine's units at 96 dpi.
constexpr double kScale = 1.01;
// The same name registers the data set and prefixes the field expressions, so both must come from
// this constant.
const QString kDataSet = QStringLiteral("GRID_PREV");

// Settings that outlive a single call. The preview form is a plain pointer that is not owned here,
// and an empty printerCheck means defaultPrinterCheck is used.
struct ModuleState
{
    bool allDisplay = false;
    FrmWQOnIzle *preview = nullptr;
    std::function<int()> printerCheck;
};

// The local static is built on first use, so it is ready even for code that runs while the library
// loads.
ModuleState &ms()
{
    static ModuleState s;
    return s;
}

struct Item
{
    QString name, text;
    int left = 0, width = 0, align = 0;
    bool visible = true;
};

// One printed column with its heading, data cell and group total. The three widths are changed
// together when columns are fitted, so that the cells stay in line.
struct ColumnRecord
{
    GridPrintColumn col;
    int kind = 0;  // 0 text, 1 date, 2 number, 3 check box
    Item header, data, footer;
    bool hideZeros = false;
};

struct GroupRecord
{
    int colIndex = 0;
    QString name, condition;
    Item header;
};

// The two sides number centre and right the other way round: grid 1 (centre) becomes 2 and grid 2
// (right) becomes 1. Anything else is left.
int engineAlign(int gridAlign)
{
    return gridAlign == 1 ? 2 : gridAlign == 2 ? 1 : 0;
}

// At 96 dpi a pixel is 15 twips, so the default width of 1500 twips gives 100 pixels, and 101
// after the scale.
int twipsToPx(int twips)
{
    return int(std::lround(twips / 15.0 * kScale));
}

// The result is a bit mask, and callers add sides with OR: for gridLines 1, puBuildReport gets 3
// for data cells, 3 | 8 = 11 for headings and 3 | 4 | 8 = 15 for group totals.
int sidesCode(int gridLines)
{
    switch (gridLines) {
    case 1: return 3;
    case 2: return 10;
    case -1: return 7;
    default: return 0;
    }
}

void frame(qxr::ReportObject *o, const GridPrintSource &s, int sides)
{
    FRP_SetProp(o, 10, sides);
    FRP_SetProp(o, 13, s.gridLineStyle == 1 ? 2 : s.gridLineStyle == 2 ? 6 : 0);
    FRP_SetProp(o, 8, qlonglong(s.gridLinesColor));
}

// The order of the tests decides: the edit type wins over alignment and totals, so a calendar
// column with a count stays a date. A right-aligned column counts as a number even when it holds
// text, and so does a left-aligned one with an aggregate.
int kindOf(const GridPrintColumn &c)
{
    if (c.editType == 2)
        return 3;
    if (c.editType == 4)
        return 1;
    if (c.textAlignment == 2 || c.aggregateFunction != 0)
        return 2;
    return 0;
}

// Sets the value kind and its format string together. A date drops the column's own format, a
// number without one (or with "General Number") falls back to "##0", and text and check boxes pass
// theirs through unchanged.
void setFormat(qxr::ReportObject *memo, const ColumnRecord &r)
{
    int kind = 0;
    QString text = r.col.format;
    switch (r.kind) {
    case 1: kind = 2; text.clear(); break;
    case 2:
        kind = 1;
        if (text.compare(QLatin1String("standard"), Qt::CaseInsensitive) == 0)
            text = mdlOlmazsaOlmaz::GetNumberFormat();
        else if (text.isEmpty() || text == QLatin1String("General Number"))
            text = QStringLiteral("##0");
        break;
    case 3: kind = 3; break;
    default: break;
    }
    FRP_SetProp(memo, 23, kind);
    FRP_SetProp(memo, 6, text);
}

// Builds the total as an engine expression. For column 3 with function 2 the field goes in as
// <GRID_PREV."ITEM_0003">, the angle-bracket form used inside a larger expression. ValidFloat
// turns a cell that is not a number into 0, so such cells still take part in AVG, MIN and MAX. A
// column without an aggregate gives an empty text, and its prefix is dropped too.
QString footerText(const GridPrintColumn &c)
{
    const QString f = prDbField_str(c.index, true);
    auto agg = [&](const char *fn) {
        return QStringLiteral("[%1( IIF( ValidFloat( %2 ), %2 , 0 ) )]").arg(QLatin1String(fn), f);
    };
    switch (c.aggregateFunction) {
    case 1:
    // MD01 is the name puBuildReport gives the data band; renaming one without the other breaks
    // the count.
    case 7: return c.totalRowPrefix + QStringLiteral("[COUNT( MD01, 1 )]");
    case 2: return c.totalRowPrefix + agg("SUM");
    case 3: return c.totalRowPrefix + agg("AVG");
    case 4: return c.totalRowPrefix + agg("MIN");
    case 5: return c.totalRowPrefix + agg("MAX");
    default: return QString();
    }
}

ColumnRecord makeRecord(const GridPrintColumn &c, int left, int groups, bool first, const GridPrintSource &s)
{
    ColumnRecord r;
    r.col = c;
    r.kind = kindOf(c);
    const int w = twipsToPx(c.widthTwips);
    const QString item = prItemName_str(c.index);
    // Square brackets mark expressions in report texts, so a caption such as "Qty [kg]" is printed
    // as "Qty -kg-" instead of being evaluated.
    QString caption = c.caption;
    caption.replace(QLatin1Char('['), QLatin1Char('-')).replace(QLatin1Char(']'), QLatin1Char('-'));
    r.header = {QStringLiteral("H_") + item, caption, left, w, engineAlign(c.headerAlignment),
                s.columnHeaders && c.visible};
    // The first heading also spans the indent cells that the data rows put before their first
    // column: one more than there are groups, 15 wide each. Two groups add 2 * 15 + 15 = 45.
    if (first && groups > 0)
        r.header.width = w + groups * 15 + 15;
    r.hideZeros = c.defaultValue.toString().compare(QLatin1String("{hideZeros}"), Qt::CaseInsensitive) == 0;
    // A check box is bound to the field by its bare name and centred; the other kinds print the
    // bracketed field expression.
    r.data = {QStringLiteral("DT_") + item,
              r.kind == 3 ? item : prDbField_str(c.index, false),
              left, w, r.kind == 3 ? 2 : engineAlign(c.textAlignment), c.visible};
    r.footer = {QStringLiteral("F_") + item, footerText(c), left, w, engineAlign(c.textAlignment), true};
    return r;
}

// Looks up by the column's own index, not by its position in the list. The pointer leads into
// s.columns, so it is good only while that list is left unchanged.
const GridPrintColumn *columnOf(const GridPrintSource &s, int index)
{
    for (const GridPrintColumn &c : s.columns)
        if (c.index == index)
            return &c;
    return nullptr;
}

// The page text after its brackets are neutralised and the page-number rule.
QString pageText(const GridPrintSource &s, const QString &raw, bool rightFooter)
{
    // The order matters. Variables are filled first so that brackets inside their values are
    // neutralised too, and the page-number rule runs last because the line it inserts carries real
    // [PAGE#] and [TotalPages#] expressions that must survive.
    QString t = puFillVariables(raw, s.variables);
    for (QChar ch : {QLatin1Char('['), QLatin1Char(']'), QLatin1Char('<'), QLatin1Char('>')})
        t.replace(ch, QLatin1Char('|'));
    return puPageNumberRule(t, rightFooter);
}

QSizeF measure(const QFont &font, const QString &text)
{
    QFontMetricsF fm(font);
    const QRectF r = fm.boundingRect(QRectF(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, text + QLatin1Char('\n'));
    return r.size();
}

// Page texts of one band: left, centre, right.
void addPageTexts(const GridPrintSource &s, qxr::ReportBand *band, const QString &prefix, const QString (&texts)[3],
                  const QFont &font, bool footer)
{
    static const char *suffix[3] = {"_L", "_C", "_R"};
    int running = 0;
    for (int i = 0; i < 3; ++i) {
        QString raw = texts[i];
        const bool right = footer && i == 2;
        // An empty text is skipped before the page-number rule is reached, so an empty right
        // footer gets no page-number line.
        if (raw.isEmpty())
            continue;
        const QString t = pageText(s, raw, right);
        const QSizeF sz = measure(font, t);
        // A tenth is added to the measured size as room to spare, then the engine scale: a text
        // 100 wide gets 100 * 1.1 * 1.01 = 111.1, rounded up to 112.
        const int w = int(std::ceil(sz.width() * 1.1 * kScale)), h = int(std::ceil(sz.height() * 1.1 * kScale));
        running += w;
        // Two different codes: the object's place in the band is 1 left, 3 centre, 2 right, while
        // the text inside it uses 0 left, 2 centre, 1 right, as in engineAlign.
        const long align = i == 0 ? 1 : i == 1 ? 3 : 2;
        const int hAlign = i == 0 ? 0 : i == 1 ? 2 : 1;
        qxr::MemoView *m = FRP_AddMemo(prefix + QLatin1String(suffix[i]), band, t, align, hAlign,
                                       i == 0 ? 0 : running, 0, w, h, true);
        // Brackets of page texts are neutralised above, so they hold no tags;
        // plain text keeps their line breaks and the page count.
        FRP_SetProp(m, 25, false);
        FRP_MemoSetFont(m, font);
    }
}

// Gives the band height for the tallest of the three texts, 0 when all are empty. It must prepare
// and scale the texts just as addPageTexts does, since the page-number rule can add a line to the
// right footer.
int pageTextsHeight(const GridPrintSource &s, const QString (&texts)[3], const QFont &font, bool footer)
{
    double h = 0;
    for (int i = 0; i < 3; ++i)
        if (!texts[i].isEmpty())
            h = qMax(h, measure(font, pageText(s, texts[i], footer && i == 2)).height() * 1.1 * kScale);
    return int(std::ceil(h));
}

// Reports 0 or 1 only; other codes can come only from a check set through puSetPrinterCheck.
int defaultPrinterCheck()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty() || !QPrinterInfo::defaultPrinter().isNull())
        return 0;
    return 1;
}

}  // namespace

// ------------------------------------------------------------------ names

QString prItemName_str(int colIndex)
{
    // Four digits are part of the contract: puAttachRows reads the index back from the last four
    // characters of the field name, which holds for indexes 1 to 9999.
    return QStringLiteral("ITEM_") + QStringLiteral("%1").arg(colIndex, 4, 10, QLatin1Char('0'));
}

// The square-bracket form stands alone in a text or group condition; the angle-bracket form is for
// use inside an expression, as in footerText.
QString prDbField_str(int colIndex, bool aggregate)
{
    const QString f = kDataSet + QStringLiteral(".\"") + prItemName_str(colIndex) + QLatin1Char('"');
    return aggregate ? QLatin1Char('<') + f + QLatin1Char('>') : QLatin1Char('[') + f + QLatin1Char(']');
}

// Copies the text piece by piece: the stretch before each match, then the value, then the rest
// after the last match. Inserted values are not searched again, so a value holding a variable mark
// stays as it is. If two keys differ only in case, the first in map order wins.
QString puFillVariables(const QString &text, const QMap<QString, QString> &values)
{
    static const QRegularExpression re(QStringLiteral("\u00A5([^\u00A5]*)\u00A5"));
    QString out;
    qsizetype at = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        bool found = false;
        for (auto v = values.cbegin(); v != values.cend(); ++v) {
            if (folded(v.key()) == folded(m.captured(1))) {
                out += v.value();
                found = true;
                break;
            }
        }
        if (!found)
            out += m.captured(0);
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

QString puPageNumberRule(const QString &text, bool rightFooter)
{
    static const QString phrase = QStringLiteral("Sayfa Sayısı : ");
    static const QString line = QStringLiteral("Sayfa Sayısı : [PAGE#] / [TotalPages#]");
    // The position is found in the folded text but used to cut the original, which works because
    // folding keeps the length.
    const qsizetype at = folded(text).indexOf(folded(phrase));
    if (at >= 0) {
        // The old line is replaced up to and including the next carriage return. In a text with
        // "\r\n" breaks the "\n" stays and still separates the lines; without a carriage return
        // everything from the phrase onwards is replaced.
        qsizetype end = text.indexOf(QLatin1Char('\r'), at);
        end = end < 0 ? text.size() : end + 1;
        return text.left(at) + line + text.mid(end);
    }
    if (rightFooter)
        return text + QLatin1Char('\n') + line;
    return text;
}

// ------------------------------------------------------------------ rows

void puAttachRows(qxr::UserDataSet &set, std::shared_ptr<const GridPrintSource> src, bool allDisplayValues)
{
    // Position shared by the callbacks below, which keep it alive together. row is the current
    // grid row, 0 for an empty grid, and lastEnd is the row seen by the previous end check.
    struct Walk
    {
        int row = 0, lastEnd = 0;
    };
    auto w = std::make_shared<Walk>();
    auto count = [src] { return src->rows.count ? src->rows.count() : 0; };
    // Without a type callback each row counts as a record; with one, group headers, new-record
    // rows and group footers are passed over.
    auto isRecord = [src](int r) { return !src->rows.type || src->rows.type(r) == 0; };
    set.onFirst = [=] {
        const int n = count();
        if (n == 0) {
            w->row = 0;
            return;
        }
        for (int r = 1; r <= n; ++r)
            if (isRecord(r)) {
                w->row = r;
                return;
            }
    };
    // When no further record exists the row stays where it is; the end check relies on that.
    set.onNext = [=] {
        for (int r = w->row + 1; r <= count(); ++r)
            if (isRecord(r)) {
                w->row = r;
                return;
            }
    };
    set.onPrior = [=] {
        for (int r = w->row - 1; r >= 1; --r)
            if (isRecord(r)) {
                w->row = r;
                return;
            }
    };
    // The end is recognised by the position not having moved since the last check. With records 1
    // and 2: row 1 is new, row 2 is new, the next step stays on 2, so the end is reported and
    // lastEnd returns to 0 for the next pass. The check must therefore be called once per step, as
    // a second call without a move also reports the end. An empty grid has row 0 and ends at once.
    set.onCheckEof = [=] {
        if (w->row == w->lastEnd) {
            w->lastEnd = 0;
            return true;
        }
        w->lastEnd = w->row;
        return false;
    };
    set.onGetValue = [=](const QString &field) -> QVariant {
        if (w->row == 0)
            return QString();
        bool ok = false;
        // Only the last four characters are read, so "ITEM_0003" gives column 3. A name that does
        // not end in a number above 0 yields an empty string.
        const int index = field.right(4).toInt(&ok);
        if (!ok || index == 0 || field.size() < 4)
            return QString();
        const GridPrintColumn *c = columnOf(*src, index);
        QVariant v = src->rows.value ? src->rows.value(w->row, index) : QVariant();
        if (c) {
            // Chooses between the stored value and the text shown in the grid. A calendar column
            // (4) always passes its value. Otherwise, unless all display values are asked for,
            // numeric columns of edit type 0 without a value list and edit types other than 0, 3
            // and 5 pass the value too. A default column (edit type 1) thus feeds its value, and
            // its display text once allDisplayValues is set.
            const int et = c->editType;
            const bool rawPassed = !allDisplayValues &&
                                   ((et == 0 && c->sortType == 2 && !c->hasValueList) ||
                                    (et != 0 && et != 3 && et != 5));
            if (et != 4 && !rawPassed && src->rows.displayText)
                v = src->rows.displayText(w->row, index);
        }
        if (v.isNull() || !v.isValid())
            return QStringLiteral(" ");
        return v;
    };
}

// ------------------------------------------------------------------ build

UserDataPtr puBuildReport(const GridPrintSource &s, bool allDisplayValues)
{
    const int G = int(s.groups.size());
    // Column and group records.
    QVector<ColumnRecord> records;
    QVector<GroupRecord> groups;
    QString fields;
    // Leaves room for the indent cells of the groups: with two groups the first column starts at
    // 60, and the last of the data row's three cells runs from 46 to 61.
    int left = G >= 1 ? G * 15 + 30 : 0;
    for (const GridPrintColumn &c : s.columns) {
        if (!c.visible || c.columnType == 1)
            continue;
        // The field is listed before the leftOutOfReports test, so such a column is not laid out
        // here but its value can still be read from the data set.
        fields += prItemName_str(c.index) + QLatin1Char('|');
        if (c.leftOutOfReports)
            continue;
        records << makeRecord(c, left, G, records.isEmpty(), s);
        left += records.last().data.width + 5;
    }
    for (int n = 0; n < G; ++n) {
        // A group whose column is not in the source is dropped, so from here on the size of
        // groups, not G, gives the number of levels.
        const GridPrintColumn *c = columnOf(s, s.groups[n].colIndex);
        if (!c)
            continue;
        GroupRecord g;
        g.colIndex = c->index;
        g.name = QStringLiteral("GR%1").arg(n, 2, 10, QLatin1Char('0'));
        g.condition = prDbField_str(c->index, false);
        const QString expr = prDbField_str(c->index, false);
        g.header.name = g.name + QLatin1Char('_') + prItemName_str(c->index);
        // The heading font is bold by default, so the text opens with a closing bold tag to print
        // the caption in normal weight and leaves only the value bold. The tags need property 25,
        // which is switched on for this object further down.
        g.header.text = c->caption.isEmpty() ? expr : QStringLiteral("</b>") + c->caption + QStringLiteral(" : <b>") +
                                                          expr + QStringLiteral("</b>");
        g.header.left = left;
        left += 15;
        groups << g;
        bool have = false;
        for (const ColumnRecord &r : records)
            have = have || r.col.index == c->index;
        if (!have) {
            // A group on a hidden column still reads its value from the data set.
            if (!fields.contains(prItemName_str(c->index) + QLatin1Char('|')))
                fields += prItemName_str(c->index) + QLatin1Char('|');
            GridPrintColumn hidden = *c;
            records << makeRecord(hidden, left, G, records.isEmpty(), s);
        }
    }

    // Report objects.
    UserDataPtr ds = FRP_AddUserData(kDataSet, fields);
    // The row callbacks run after this method has returned, so they hold a shared copy of the
    // source rather than a reference to the caller's.
    auto src = std::make_shared<const GridPrintSource>(s);
    puAttachRows(*ds, src, allDisplayValues);
    const int headerH = pageTextsHeight(s, s.headerTexts, s.headerFont, false);
    const int footerH = pageTextsHeight(s, s.footerTexts, s.footerFont, true);
    // 270 twips make 18 pixels; the lower bound of 1 keeps a row height of zero from giving a band
    // without height.
    const int R = qMax(1, int(std::lround(s.rowHeightTwips / 15.0)));
    qxr::ReportPage *page = FRP_AddPage(QStringLiteral("PG01"));
    FRP_SetProp(page, 22, s.orientation - 1);
    page->paperWidth = s.paperWidthMm;
    page->paperHeight = s.paperHeightMm;
    page->marginLeft = s.marginLeftMm;
    page->marginRight = s.marginRightMm;

    // Fitting: shrink columns by a pixel a round until the sheet holds them,
    // the sizable ones first, none below 35 pixels.
    if (s.fitColumns) {
        // The paper size is always given upright, so a landscape sheet is as wide as its height:
        // A4 with margins of 10 leaves 297 - 20 = 277 mm.
        const double sheetW = s.orientation == 2 ? s.paperHeightMm : s.paperWidthMm;
        const double U = (sheetW - s.marginLeftMm - s.marginRightMm) * qxr::kUnitsPerMm;
        auto total = [&] {
            double t = 0;
            for (const ColumnRecord &r : records)
                t += r.data.width;
            return t * kScale;
        };
        // Each round either narrows a column or moves on to the next stage, so the loop ends even
        // if the columns cannot fit. With 120 units available, a sizable column of 40 and a fixed
        // one of 100: the first goes down to 35, then the fixed one to 83, as (35 + 83) * 1.01 =
        // 119.18. Once all columns are at 35 or less the table is left wider than the sheet.
        bool sizableOnly = true;
        while (U < total()) {
            bool shrunk = false;
            for (ColumnRecord &r : records) {
                if (r.data.width > 35 && (!sizableOnly || r.col.allowSizing)) {
                    r.data.width -= 1;
                    r.header.width -= 1;
                    r.footer.width -= 1;
                    shrunk = true;
                }
            }
            if (!shrunk) {
                if (!sizableOnly)
                    break;
                sizableOnly = false;
            }
        }
    }
    // Summed after the fitting, because the group headings below must span the final widths.
    double T = 0;
    for (const ColumnRecord &r : records)
        T += r.data.width;

    const int D = sidesCode(s.gridLines);
    const int Dtop = D | 4;
    qxr::ReportBand *ph = FRP_AddPageHeader(QStringLiteral("PG01_H"), page, headerH);
    qxr::ReportBand *hd = FRP_AddHeader(QStringLiteral("HD01"), page, 1, 36);
    addPageTexts(s, ph, QStringLiteral("PG01_H"), s.headerTexts, s.headerFont, false);

    QVector<qxr::ReportBand *> groupFooters;
    for (int n = 0; n < groups.size(); ++n) {
        const GroupRecord &g = groups[n];
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        // The position numbers nest the bands around the data band at 15: group 0 has its header
        // at 10 and its footer at 20, group 1 at 11 and 19, with the column headings at 1 and the
        // closing band at 21. This leaves room for five levels on each side.
        qxr::ReportBand *gh = FRP_AddGrpHeader(QStringLiteral("GR") + nn + QStringLiteral("_H_") +
                                                   QStringLiteral("%1").arg(n + 10, 2, 10, QLatin1Char('0')),
                                               page, g.condition, n + 10, 18, true);
        for (int i = 0; i <= n; ++i) {
            qxr::MemoView *m = FRP_AddMemo(QStringLiteral("GRP_E_") + g.header.name +
                                               QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')),
                                           gh, QString(), 1, 2, i * 15 + 16, 0, 15, 18, true);
            frame(m, s, 3);
        }
        // Level n has n + 1 indent cells of its own, so the heading takes over the remaining ones
        // to end level with the data rows: with two groups, level 0 adds 30 and level 1 adds 15.
        qxr::MemoView *hm = FRP_AddMemo(g.header.name, gh, g.header.text, 1, 0, g.header.left, 0,
                                        int(T) + (int(groups.size()) - n) * 15, 18, false);
        FRP_SetProp(hm, 25, true);
        FRP_MemoSetFont(hm, s.columnHeaderFont);
        frame(hm, s, 3);
        qxr::ReportBand *gf = FRP_AddGrpFooter(QStringLiteral("GR") + nn + QStringLiteral("_F_") +
                                                   QStringLiteral("%1").arg(20 - n, 2, 10, QLatin1Char('0')),
                                               page, 20 - n, 18);
        // With style 0 the band is still created but switched off, and the loop over the columns
        // puts no totals in it.
        FRP_SetProp(gf, 21, s.groupFooterStyle != 0);
        for (int i = 0; i <= n; ++i) {
            // Built from g.name, not g.header.name, so these cells do not share names with the
            // indent cells of the group header.
            qxr::MemoView *m = FRP_AddMemo(QStringLiteral("GRP_E_") + g.name +
                                               QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')),
                                           gf, QString(), 1, 2, i * 15 + 16, 0, 15, 18, true);
            frame(m, s, 3);
        }
        groupFooters << gf;
    }
    qxr::ReportBand *md = FRP_AddMasterData(QStringLiteral("MD01"), page, DataSetArg(ds), 15, R);
    qxr::ReportBand *ft = FRP_AddFooter(QStringLiteral("FT01"), page, 21, 6);
    qxr::ReportBand *pf = FRP_AddPageFooter(QStringLiteral("PG01_F"), page, footerH);
    addPageTexts(s, pf, QStringLiteral("PG01_F"), s.footerTexts, s.footerFont, true);
    if (!groups.isEmpty()) {
        // Data rows have one indent cell more than there are groups, one step deeper than the
        // innermost group header.
        for (int i = 0; i <= groups.size(); ++i) {
            qxr::MemoView *m = FRP_AddMemo(QStringLiteral("GRP_E_%1").arg(i, 2, 10, QLatin1Char('0')), md, QString(),
                                           1, 2, i * 15 + 16, 0, 15, R, true);
            frame(m, s, 3);
        }
    }
    bool firstCol = true;
    for (const ColumnRecord &r : records) {
        if (r.header.visible) {
            qxr::MemoView *h = FRP_AddMemo(r.header.name, hd, r.header.text, 1, r.header.align, r.header.left, 0,
                                           r.header.width, 36, true);
            FRP_MemoSetFont(h, s.columnHeaderFont);
            frame(h, s, D | 8);
            // Light grey, the same 230 in all three colour bytes.
            FRP_SetProp(h, 24, qlonglong(230 | (230 << 8) | (230 << 16)));
            qxr::MemoView *f = FRP_AddMemo(QStringLiteral("FT01_") + r.footer.name, ft, QString(), 1, r.footer.align,
                                           r.header.left, 0, r.header.width, 6, true);
            FRP_MemoSetFont(f, s.columnHeaderFont);
            setFormat(f, r);
        }
        if (r.data.visible) {
            if (r.kind == 3) {
                qxr::CheckBoxView *c = FRP_AddCheckBox(QStringLiteral("CHK_") + r.data.name, md, DataSetArg(ds),
                                                       prItemName_str(r.col.index), r.data.left, 0, r.data.width, R);
                frame(c, s, D);
                FRP_SetAlign(c, 1);
            } else {
                qxr::MemoView *m = FRP_AddMemo(r.data.name, md, r.data.text, 1, r.data.align, r.data.left, 0,
                                               r.data.width, R, false);
                FRP_SetProp(m, 7, r.hideZeros);
                FRP_MemoSetFont(m, s.font);
                frame(m, s, D);
                setFormat(m, r);
            }
        }
        if (!groups.isEmpty() && s.groupFooterStyle != 0) {
            for (int j = 0; j < groupFooters.size(); ++j) {
                // The first total is extended to the left over the indent cells its footer lacks.
                // With two groups, level 0 has one cell of its own and gets 30, level 1 has two
                // and gets 15, so the following totals stay under their columns.
                const int V = firstCol ? (int(groups.size()) - j) * 15 : 0;
                // A column without an aggregate still gets its cell, with empty text, so that the
                // frame runs across the whole footer.
                qxr::MemoView *m = FRP_AddMemo(r.footer.name + QStringLiteral("_%1").arg(j, 2, 10, QLatin1Char('0')),
                                               groupFooters[j], r.footer.text, 1, r.footer.align, r.footer.left - V,
                                               0, r.footer.width + V, 18, false);
                FRP_MemoSetFont(m, s.columnHeaderFont);
                frame(m, s, Dtop | 8);
                setFormat(m, r);
            }
        }
        firstCol = false;
    }
    return ds;
}

// ------------------------------------------------------------------ entry

long puGridFastReport_lng(const GridPrintSource &source, int output, std::optional<bool> allDisplayValues,
                          const QString &exportFile, int fixedButtons)
{
    // An explicit argument wins over the remembered flag, even when it is false.
    const bool all = allDisplayValues.value_or(ms().allDisplay);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Takes back the wait cursor on each way out. Qt stacks override cursors, so wherever the code
    // below restores the cursor for a message or a window it must set it again before returning,
    // or this would remove one too many.
    struct Restore
    {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // Only the printer needs a printer; a preview or PDF goes ahead without one.
    if (output == 2) {
        const int check = ms().printerCheck ? ms().printerCheck() : defaultPrinterCheck();
        if (check != 0) {
            QApplication::restoreOverrideCursor();
            FrmWQOnIzle::message(QApplication::activeWindow(),
                                 check == 1 ? QStringLiteral("Sisteminizde tanımlı yazıcı yok!")
                                            : QStringLiteral("Yazıcıya ulaşılamadı."));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return check;
        }
    }
    // The refusals come before FRP_NewReport, so they leave the driver's current report untouched.
    // They apply to bound grids only; with another data mode the report is built regardless.
    if (source.dataMode == 1 && !source.hasRecordSource)
        return 1;
    bool anyVisible = false;
    for (const GridPrintColumn &c : source.columns)
        anyVisible = anyVisible || c.visible;
    if (source.dataMode == 1 && !anyVisible)
        return 2;

    FRP_NewReport();
    UserDataPtr ds = puBuildReport(source, all);
    if (fixedButtons)
        FRP_SetPreviewOptions(19888);
    ReportPtr report = FRP_GetReport();
    if (fixedButtons)
        report->previewButtons = 19888;
    // A form set through puSetPreviewForm is reused and left alive; otherwise a temporary one is
    // owned here and destroyed on return.
    std::unique_ptr<FrmWQOnIzle> own;
    FrmWQOnIzle *form = ms().preview;
    if (!form) {
        own = std::make_unique<FrmWQOnIzle>();
        form = own.get();
    }
    if (output == 1)
        form->FRP_outLine = 0;
    else
        form->FRP_exportFile = exportFile;
    QApplication::restoreOverrideCursor();
    // Runs for all outputs, while the window itself is opened only for the preview.
    form->init(2, report, ds, all, output);
    if (output == 1)
        form->showModal();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    form->unload();
    // Clears the driver's current report, so a caller that still needs an earlier one must save it
    // first, as puGridPages_bln does around its own build.
    FRP_SetReport(nullptr);
    return 0;
}

// Uses the plain grid source, so page texts, column fitting and groups are not included;
// puGridPreviewSource adds those. A wrapper without a grid gives 1.
long puGridFastReport_lng(clsGridEX &grid, int output, std::optional<bool> allDisplayValues,
                          const QString &exportFile, int fixedButtons)
{
    if (!grid.gridObject())
        return 1;
    return puGridFastReport_lng(puGridSource(grid.gridObject(), &grid), output, allDisplayValues, exportFile,
                                fixedButtons);
}

// Columns, fonts and lines are copied as they stand now, while the rows are read from the grid
// later, as the report runs. Paper size and margins keep the source's defaults; only the
// orientation is taken from the printer properties. A null grid gives a default source without row
// callbacks.
GridPrintSource puGridSource(GridControl *grid, const clsGridEX *)
{
    GridPrintSource s;
    if (!grid)
        return s;
    const GridColumns &cols = grid->columns();
    for (int i = 1; i <= cols.count(); ++i) {
        const GridColumn *c = cols.item(i);
        if (!c)
            continue;
        GridPrintColumn p;
        p.index = c->index();
        p.caption = c->caption();
        p.widthTwips = c->width();
        p.visible = c->visible();
        p.columnType = c->columnType();
        p.editType = c->editType();
        p.sortType = c->sortType();
        p.hasValueList = c->hasValueList();
        p.textAlignment = c->textAlignment();
        p.headerAlignment = c->headerAlignment();
        p.aggregateFunction = c->aggregateFunction();
        p.totalRowPrefix = c->totalRowPrefix();
        p.defaultValue = c->defaultValue();
        p.format = c->format();
        p.allowSizing = c->allowSizing();
        s.columns << p;
    }
    s.font = grid->font();
    s.columnHeaderFont = grid->font();
    s.columnHeaderFont.setBold(true);
    s.gridLines = grid->gridLines();
    s.gridLineStyle = grid->gridLineStyle();
    s.gridLinesColor = grid->color(GridControl::GridLinesColor);
    s.rowHeightTwips = GridControl::pxToTwips(grid->rowHeightPx());
    s.orientation = grid->printerProperties().orientation;
    s.dataMode = grid->dataMode();
    s.hasRecordSource = grid->dataMode() != 1 || grid->hasDataSource() || grid->recordSet() != nullptr;
    // The guarded pointer turns null when the grid is destroyed, so a late read gets no rows and
    // empty values instead of reaching a dead object.
    QPointer<GridControl> g(grid);
    s.rows.count = [g] { return g ? g->rowCount() : 0; };
    s.rows.type = [g](int r) { return g ? g->rowTypeAt(r) : 0; };
    s.rows.value = [g](int r, int col) -> QVariant {
        return g ? g->value(r, g->columns().item(col)) : QVariant();
    };
    s.rows.displayText = [g](int r, int col) -> QString {
        return g ? g->displayText(r, g->columns().item(col)) : QString();
    };
    return s;
}

GridPrintSource puGridPreviewSource(GridControl *grid, const clsGridEX *wrapper)
{
    GridPrintSource src = puGridSource(grid, wrapper);
    if (!grid)
        return src;
    const GridPrinterProperties &pp = grid->printerProperties();
    for (int i = 0; i < 3; ++i) {
        src.headerTexts[i] = pp.headerTexts[i];
        src.footerTexts[i] = pp.footerTexts[i];
    }
    src.fitColumns = pp.fitColumns;
    // A window that names the page texts' font (a register padding its
    // captions needs a fixed-width one) gets it; the others keep the report's.
    const GridPrinterProperties defaults;
    // Only a family that differs from the default is taken over, and the font size stays as the
    // source has it.
    if (pp.headerFontName != defaults.headerFontName)
        src.headerFont.setFamily(pp.headerFontName);
    if (pp.footerFontName != defaults.footerFontName)
        src.footerFont.setFamily(pp.footerFontName);
    for (const GridControl::SortKey &k : grid->groups())
        src.groups << GridPrintGroup{k.colIndex};
    return src;
}

// All failure codes lead to the same message. A null grid returns false without one.
bool puGridPrintPreview(QWidget *window, GridControl *grid, const clsGridEX *wrapper, std::optional<bool> allDisplayValues)
{
    if (!grid)
        return false;
    if (puGridFastReport_lng(puGridPreviewSource(grid, wrapper), 1, allDisplayValues) == 0)
        return true;
    qx::MessageRequest m;
    m.text = QStringLiteral("Ön İzleme Hatası");
    m.title = window ? window->windowTitle() : QString();
    m.icon = qx::IconCritical;
    m.source = window ? window->objectName() : QString();
    qx::showMessage(m);
    return false;
}

// Prepares the pages without opening a window, using the remembered display flag. The output list
// is emptied first, so a null grid leaves it empty and the error text unwritten.
bool puGridPages_bln(GridControl *grid, qxr::PageList &out, QString *error)
{
    out.clear();
    if (!grid)
        return false;
    // The preview window's pages carry the grid's page texts, as its print does.
    const GridPrintSource s = puGridPreviewSource(grid);
    // The build replaces the driver's current report, so the one in use is kept and put back at
    // the end, whether or not the preparation succeeded.
    ReportPtr saved = FRP_GetReport();
    FRP_NewReport();
    UserDataPtr ds = puBuildReport(s, ms().allDisplay);
    ReportPtr report = FRP_GetReport();
    const bool ok = qxr::ReportEngine::prepare(*report, out, error);
    // The data set belongs to this call, so it is taken off the report before both are released.
    report->detachDataSet(ds->name);
    FRP_SetReport(saved);
    return ok;
}

void puAllDsplyValSet(bool value) { ms().allDisplay = value; }
bool puAllDsplyVal_bln() { return ms().allDisplay; }
// The form is not owned: the caller must keep it alive while it is set and pass null before
// destroying it.
void puSetPreviewForm(FrmWQOnIzle *form) { ms().preview = form; }
FrmWQOnIzle *puGetPreviewForm() { return ms().preview; }
// An empty function brings back the check against the installed printers.
void puSetPrinterCheck(std::function<int()> check) { ms().printerCheck = std::move(check); }

// Accepts either the wrapper or the grid itself. A wrapper without a grid, or an object of another
// kind, does nothing.
void puGridPreview(QObject *grid)
{
    auto *gx = qobject_cast<clsGridEX *>(grid);
    GridControl *g = gx ? gx->gridObject() : qobject_cast<GridControl *>(grid);
    if (!g)
        return;
    // An empty list has nothing to show on a page: it says so instead of a blank preview.
    if (g->itemCount() == 0) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Ön izlemede gösterilecek kayıt yok."), QString(), QString(),
                            QStringLiteral("Ön İzleme"), 0, 64);
        return;
    }
    if (MdlQuxorGenel::gAyarOku_OnIzlemeTip() == 1) {
        // This kind of preview needs a printer and stops without one, unlike the report preview
        // below, where puGridFastReport_lng checks only when output is 2.
        const int check = ms().printerCheck ? ms().printerCheck() : defaultPrinterCheck();
        if (check != 0) {
            MdlWQForm::MsgBoxEX(check == 1 ? QStringLiteral("Sisteminizde tanımlı yazıcı yok!")
                                           : QStringLiteral("Yazıcıya ulaşılamadı."),
                                QString(), QString(), QString(), 0, 0, 7, std::nullopt, 2, true);
            return;
        }
        std::unique_ptr<FrmWQOnIzle> own;
        FrmWQOnIzle *form = ms().preview;
        if (!form) {
            own = std::make_unique<FrmWQOnIzle>();
            form = own.get();
        }
        form->initGrid(g);
        form->showModal();
        form->unload();
        return;
    }
    if (puGridFastReport_lng(puGridPreviewSource(g, gx), 1) != 0)
        MdlWQForm::MsgBoxEX(QStringLiteral("Ön İzleme Hatası"), QString(), QString(), QString(), 0, 0, 7, std::nullopt, 1,
                            true);
}

namespace {
// The tools launcher's "Ön İzleme" in every library that can preview (each
// carries its own launcher): registered as this library loads.
[[maybe_unused]] const bool kPreviewToolRegistered = [] {
    MdlWQForm::registerTool(QStringLiteral("Ön İzleme"), [](const MdlWQForm::ToolRequest &r) { puGridPreview(r.grid); });
    return true;
}();
}  // namespace

}  // namespace MdlGridToFrp
