/*
 * Shows a payroll sheet from a temporary work database in a grid. `data_` makes the work table and
 * knows fields, layouts and page texts; this class turns them into columns, groups and printer
 * settings. puInit comes first, because it stores the grid and its designed layout. puStart or
 * puRefresh then fills the work table, reads the layout if told to, and binds the grid through
 * `link_`, a connection of its own to the work file. Without a grid the data side still runs and
 * the grid steps are skipped.
 */
#include "prs/clsPrsBordro.h"

#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Formatters.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/GridFormatStyle.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

using MdlPersonel::BordroAlan;
using MdlPersonel::PrsBordroData;

namespace {

// Looks only at the first and last character after trimming, so an empty text does not count as a
// layout.
bool layoutIsMarkup(const QString &text)
{
    const QString t = text.trimmed();
    return t.startsWith(u'<') && t.endsWith(u'>');
}

// "*TC*No*" and "*Vergi*No*" as the captions' pattern match reads them.
bool captionLike(const QString &caption, const char *first, const char *second)
{
    // The second text must begin after the start of the first: "TC Kimlik No" has them at 0 and 10
    // and matches, "No TC" does not.
    const qsizetype a = caption.indexOf(QString::fromUtf8(first), 0, Qt::CaseInsensitive);
    return a >= 0 && caption.indexOf(QString::fromUtf8(second), a + 1, Qt::CaseInsensitive) > a;
}

}  // namespace

clsPrsBordro::clsPrsBordro() = default;

// Closing goes through the grid, which this class does not own, so the grid has to be alive still
// when this object is destroyed.
clsPrsBordro::~clsPrsBordro() { puTempDbClose(); }

bool clsPrsBordro::puInit(clsGridEX *grid, int type, bool interfaceFlag, bool alwaysCommon, QString *error)
{
    gx_ = grid;
    interface_ = interfaceFlag;
    // Taken before a stored layout is applied, so that puLayoutRead(true) can return to the
    // design.
    designed_ = gx_ ? gx_->layoutString() : QString();
    if (gx_)
        gx_->setIsSearchKey(true);
    return data_.puInit(type, alwaysCommon, error);
}

bool clsPrsBordro::bind(QString *error)
{
    if (!gx_)
        return true;
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(data_.tempPath(), data_.temp()->engine(), &st);
    if (!cn) {
        if (error)
            *error = QStringLiteral("Bordro çalışma veritabanı açılamadı: ") + st.message;
        return false;
    }
    auto link = std::make_unique<DbGridConnection>(cn);
    const QString sql = data_.prSqlRead_str();
    gx_->setTag(sql);
    if (!gx_->rebindEX(link.get(), sql, true)) {
        if (error)
            *error = QStringLiteral("Bordro listelenemedi.");
        return false;
    }
    link_ = std::move(link);
    GridControl *g = gx_->gridObject();
    // Two columns are frozen only if at least a third is left to scroll.
    if (g && g->columns().count() > 2)
        g->setFrozenColumns(2);
    return true;
}

bool clsPrsBordro::puStart(const qx::DbConnectionPtr &employer, QString *error)
{
    bool apply = false;
    if (gx_)
        gx_->connectionClose();
    link_.reset();
    if (!data_.puStart(employer, &apply, error))
        return false;
    // The layout comes before bind, so the rebind finds the columns already built.
    if (apply)
        puLayoutRead(false);
    return bind(error);
}

bool clsPrsBordro::puRefresh(const qx::DbConnectionPtr &employer, QString *error)
{
    QX_TRACE("clsPrsBordro", "puRefresh");
    bool apply = false;
    // The grid lets go of the work table before it is made again.
    if (gx_)
        gx_->connectionClose();
    link_.reset();
    const bool ok = data_.puRefresh(employer, &apply, error);
    if (ok && apply)
        puLayoutRead(false);
    // After a failed refresh the grid is bound again if there still is a work database, so the
    // user keeps a list. bind gets no error pointer then, which keeps the refresh's own message,
    // and the result stays false.
    if (!data_.temp())
        return false;
    return bind(ok ? error : nullptr) && ok;
}

void clsPrsBordro::puLayoutRead(bool designed)
{
    QX_TRACE("clsPrsBordro", "puLayoutRead");
    if (!gx_)
        return;
    QString text;
    if (designed) {
        text = designed_;
    } else {
        bool ok = false;
        text = data_.prLYTvalue_var(1, data_.layoutConnection(data_.pupLayoutLocation()), QString(), &ok).toString();
    }
    GridControl *g = gx_->gridObject();
    if (layoutIsMarkup(text))
        gx_->setLayoutString(text);
    else
        g->columns().clear();  // not a layout: the columns come again from the design rows
    // The order counts: prClmnAdd stores the field caption as the default value, and puClmnProcess
    // reads it from there.
    prClmnAdd();
    puClmnProcess();
    gx_->initColors();
    puSetFonts();
}

// Brings the grid's columns in line with the field list. A column that came with a layout keeps
// its alignment and visibility, while caption, type, format and data field are set again from the
// list. A new column takes everything from the list.
void clsPrsBordro::prClmnAdd()
{
    GridControl *g = gx_->gridObject();
    GridColumns &cols = g->columns();
    const bool hadColumns = cols.count() > 0;
    QStringList named;
    for (const BordroAlan &a : data_.fields()) {
        named << a.ref.toLower();
        GridColumn *c = cols.item(a.ref);
        const bool added = c == nullptr;
        if (added) {
            c = cols.add(a.ref);
            c->setCaption(a.caption);
            c->setColumnType(a.clmnType);
        }
        c->setAggregateFunction(a.aggFunction);
        c->setTotalRowPrefix(a.aggFunction == 1 || a.aggFunction == 7 ? QStringLiteral("Adet : ") : QString());
        c->setDataField(a.ref);
        c->setSortType(a.sortType);
        c->setFormat(a.format);
        c->setTag(a.tag);
        c->setDefaultValue(a.caption);  // the caption the extra-payment names start from
        if (added) {
            c->setTextAlignment(a.textAlign);
            c->setVisible(a.visible);
        } else {
            c->setColumnType(a.clmnType);
            c->setCaption(a.caption);
        }
        c->setEditType(0);
    }
    // Runs from the last column down, because a removal shifts the later ones: when 3 of 5 goes, 4
    // and 5 move up but were already checked.
    for (int i = cols.count(); i >= 1; --i)
        if (!named.contains(cols.item(i)->key().toLower()))
            cols.remove(i);
    // Groups come from the field list only when the grid started without columns; otherwise the
    // layout's own groups stay. The stable sort keeps fields with the same group number in list
    // order, and at most four are used.
    if (!hadColumns) {
        QList<BordroAlan> grouped;
        for (const BordroAlan &a : data_.fields())
            if (a.group > 0)
                grouped << a;
        std::stable_sort(grouped.begin(), grouped.end(), [](const BordroAlan &x, const BordroAlan &y) { return x.group < y.group; });
        gx_->groupsClear();
        for (int i = 0; i < grouped.size() && i < 4; ++i)
            (void)gx_->groupAdd(grouped.at(i).ref);  // a column the grid refuses to group stays ungrouped
        gx_->refreshGroups(false);
    }
}

// Works from the stored field caption and not from the shown one, which it overwrites below. A
// second run therefore gives the same names and does not add the suffix twice.
void clsPrsBordro::puClmnProcess()
{
    if (!gx_)
        return;
    GridColumns &cols = gx_->gridObject()->columns();
    const bool common = data_.pupLayoutLocation() != 1;
    for (int i = 1; i <= cols.count(); ++i) {
        GridColumn *c = cols.item(i);
        const QString caption = c->defaultValue().toString();
        c->setGroupEmptyStringCaption(QStringLiteral("boş"));
        if (captionLike(caption, "TC", "No"))
            c->setFormat(MdlQuxorGenel::gNoFormat_str(1));
        else if (captionLike(caption, "Vergi", "No"))
            c->setFormat(MdlQuxorGenel::gNoFormat_str(0));
        int nn = 0;
        const int kind = MdlPersonel::bordroEkKolon(caption, &nn);
        if (kind == 0)
            continue;
        bool applied = false;
        const QString name = data_.ekName(kind, nn, &applied);
        c->setCaption(name + (kind == 1 ? QStringLiteral(" (Ek Ödeme)") : QStringLiteral(" (Ek Kesinti)")));
        // In the common layout an extra column shows only if it is applied. In the special layout
        // (location 1) the visibility already set is left alone.
        if (common)
            c->setVisible(applied);
    }
}

void clsPrsBordro::puSetFonts()
{
    if (!gx_)
        return;
    // Group rows bold on screen; the printed page texts get their font at print.
    gx_->gridObject()->formatStyles().add(QStringLiteral("RowGroup")).fontBold = 1;
}

void clsPrsBordro::puPreviewHFValueSet()
{
    puPreviewHFClear();
    if (!gx_)
        return;
    GridPrinterProperties *p = gx_->printerProperties();
    p->headerFontName = QStringLiteral("Courier New");
    p->footerFontName = QStringLiteral("Courier New");
    p->orientation = 2;
    // The first three positions are the header texts and the next three the footer texts, so the
    // list must have at least six entries.
    const QStringList &pos = MdlPersonel::bordroHfPositions();
    QStringList heads, foots;
    for (int i = 0; i < 3; ++i) {
        p->headerTexts[i] = data_.hfText(pos.at(i));
        p->footerTexts[i] = data_.hfText(pos.at(i + 3));
        heads << p->headerTexts[i];
        foots << p->footerTexts[i];
    }
    headerTwips_ = PrsBordroData::headerTwips(heads);
    footerTwips_ = PrsBordroData::footerTwips(foots);
}

void clsPrsBordro::puPreviewHFClear()
{
    if (!gx_)
        return;
    GridPrinterProperties *p = gx_->printerProperties();
    for (int i = 0; i < 3; ++i) {
        p->headerTexts[i].clear();
        p->footerTexts[i].clear();
    }
    headerTwips_ = footerTwips_ = 0;
}

// Writes to the layout location in use, common or special. Without a grid there is nothing to save
// and that counts as success.
bool clsPrsBordro::puLayoutSave()
{
    if (!gx_)
        return true;
    bool ok = false;
    (void)data_.prLYTvalue_var(2, data_.layoutConnection(data_.pupLayoutLocation()), gx_->layoutString(), &ok);
    return ok;
}

// Always deletes at location 1, the special layout, whichever location is in use; the common
// layout is not touched.
bool clsPrsBordro::puLayoutDelete()
{
    bool ok = false;
    (void)data_.prLYTvalue_var(0, data_.layoutConnection(1), QVariant(), &ok);
    return ok;
}

void clsPrsBordro::puLayoutLocationRead(bool *special, bool *common) const
{
    const int l = data_.pupLayoutLocation();
    if (special)
        *special = l == 1;
    if (common)
        *common = l != 1;
}

// The grid lets go first, then the connection it read through, and last the work database under
// both.
void clsPrsBordro::puTempDbClose()
{
    if (gx_)
        gx_->connectionClose();
    link_.reset();
    data_.puTempDbClose();
}
