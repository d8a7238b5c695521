// Quick find and type-ahead search of the wrapper (declared in clsGridEX.h).

#include "ui/grid/clsGridEX.h"

#include "ui/forms/WindowKit.h"
#include "common/helpers/QxCore.h"
#include "ui/grid/GridFilter.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <cmath>

namespace {

QString gexSearchText(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// op: 0 equal, 1 begins with, 2 contains; both sides already lower-cased.
bool gexMatches(const QString &value, const QString &text, int op)
{
    switch (op) {
    case 0: return value == text;
    case 1: return value.startsWith(text);
    case 2: return value.contains(text);
    default: return false;
    }
}

// A number typed the Turkish way, or the plain form with "." (from a value handed over).
QVariant gexNumberOf(const QString &text)
{
    QVariant n = gridParseNumber(text.trimmed());
    if (!n.isValid()) {
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        if (ok)
            n = d;
    }
    return n;
}

}  // namespace

void clsGridEX::setIsSearchKey(bool on)
{
    isSearchKey_ = on;
    if (on)
        searchTimer_->start();
    else
        searchTimer_->stop();
}

void clsGridEX::setSearchColumn(const GridColRef &col)
{
    GridColumn *c = col.resolve(grid_);
    searchColumn_ = c ? c->key() : QString();
}

void clsGridEX::searchAutoOrder(const GridColRef &numericCol, const GridColRef &alphaCol)
{
    GridColumn *n = numericCol.resolve(grid_), *a = alphaCol.resolve(grid_);
    autoOrder_ = true;
    isSearchKey_ = true;
    autoOrderNum_ = n ? n->key() : QString();
    autoOrderAlpha_ = a ? a->key() : QString();
}

void clsGridEX::searchTimer(const GridColRef &col, const QVariant &value)
{
    pendingQuick_ = true;
    setSearchColumn(col);
    // A number handed over is searched as the user would type it.
    searchBuffer_ = (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
                        ? gexSearchText(value).replace(QLatin1Char('.'), QLatin1Char(','))
                        : gexSearchText(value);
    searchTimer_->start();
}

bool clsGridEX::noEditableColumnNow() const
{
    if (!grid_ || !grid_->allowEdit())
        return true;
    for (int i = 1; i <= grid_->columns().count(); ++i) {
        const GridColumn *c = grid_->columns().item(i);
        if (c->visible() && c->selectable() && c->editType() != GridCodes::EditNone)
            return false;
    }
    return true;
}

bool clsGridEX::searchKeyTyped(int ch)
{
    if (!grid_)
        return false;
    if (autoOrder_ && noEditableColumn_ && !searchTimer_->isActive() && ch >= 32) {
        const QChar c(ch);
        GridColumn *order = grid_->columns().item(c.isDigit() ? autoOrderNum_ : autoOrderAlpha_);
        if (order) {
            if (!searchBuffer_.isEmpty())
                grid_->setRedraw(false);
            if (grid_->sortColumn() != order->index())
                grid_->sortByColumn(order->index(), true);
            if (!searchBuffer_.isEmpty())
                grid_->setRedraw(true);
        }
    }
    if (isSearchKey_ && noEditableColumnNow()) {
        if (ch >= 32)
            searchBuffer_ += QChar(ch);
        searchTimer_->start();  // the tick comes one full period after the last key
        return true;
    }
    return false;
}

void clsGridEX::onSearchTick()
{
    if (!searchBuffer_.isEmpty() && searchBuffer_ == searchSnapshot_) {
        searchTimer_->stop();
        grid_->setRedraw(false);
        if (pendingQuick_) {
            pendingQuick_ = false;
            findQuick_bln(GridColRef(searchColumn_), 0, searchBuffer_);
        } else {
            search(searchBuffer_);
        }
        ensureActiveColVisible();
        searchBuffer_.clear();
        searchSnapshot_.clear();
        grid_->setRedraw(true);
        return;
    }
    searchSnapshot_ = searchBuffer_;
}

void clsGridEX::search(const QString &text)
{
    if (!grid_)
        return;
    if (searchBuffer_.isEmpty())
        searchBuffer_ = text;
    GridColumn *c = searchColumn_.isEmpty() ? grid_->columns().item(grid_->sortColumn())
                                            : grid_->columns().item(searchColumn_);
    if (!c)
        return;
    findQuick_bln(c, 1, searchBuffer_);
    searchBuffer_.clear();
}

bool clsGridEX::find(const GridColRef &col, int op, const QVariant &value1, const QVariant &, int startRow,
                     int direction)
{
    GridColumn *c = col.resolve(grid_);
    if (!grid_ || !c)
        return false;
    WindowKit::BusyCursor busy;
    const int n = grid_->rowCount();
    if (n <= 0)
        return false;
    const bool numeric = getColDataType(c) != 4 && op == 0;
    const bool given = value1.typeId() == QMetaType::Double || value1.typeId() == QMetaType::Int
                       || value1.typeId() == QMetaType::LongLong || value1.typeId() == QMetaType::Float;
    const QVariant number = !numeric ? QVariant() : (given ? QVariant(value1.toDouble()) : gexNumberOf(gexSearchText(value1)));
    const QString text = qx::lowerTr(gexSearchText(value1));
    const int step = direction < 0 ? -1 : 1;
    int pos = startRow <= 0 ? (step > 0 ? 1 : n) : startRow;
    for (; pos >= 1 && pos <= n; pos += step) {
        const QVariant v = grid_->value(pos, c);
        bool hit = false;
        if (numeric && number.isValid()) {
            hit = !qx::isEmptyOrNull(v) && v.toDouble() == number.toDouble();
        } else {
            const QString s = qx::lowerTr(gexSearchText(v));
            hit = op == 4 ? s.startsWith(text) : (op == 8 ? s.contains(text) : s == text);
        }
        if (hit) {
            grid_->setRow(pos);
            return true;
        }
    }
    return false;
}

bool clsGridEX::findQuick_bln(const GridColRef &col, int op, const QString &text)
{
    GridColumn *c = col.resolve(grid_);
    if (!grid_ || !c)
        return false;
    WindowKit::BusyCursor busy;
    if (grid_->dataMode() != 1) {
        QString t = text;
        bool found = findUnbound(c, op, t);
        while (!found && t.size() > 1) {
            t.chop(1);
            found = find(c, 4, t, QVariant(), -1, 1);
        }
        return found;
    }
    // Bound: the first record of the source in its own order, on a copy of the
    // values (the grid's record set is never filtered). A numeric column
    // compares numbers; a text column begins-with or contains, without case.
    const auto rs = grid_->recordSet();
    const int f = rs ? rs->fieldIndex(c->dataField()) : -1;
    if (f < 0)
        return false;
    const bool isText = getColDataType(c) == 4;
    QVariant match;
    bool any = false;
    int matchRecord = -1;
    QString t = text;
    while (!any) {
        if (isText) {
            const QString low = qx::lowerTr(t);
            const int mode = op == 2 ? 2 : 1;
            for (int r = 0; r < rs->recordCount(); ++r) {
                const QVariant v = rs->value(r, f);
                if (gexMatches(qx::lowerTr(gexSearchText(v)), low, mode)) {
                    match = qx::isEmptyOrNull(v) ? QVariant(QString()) : v;
                    matchRecord = r;
                    any = true;
                    break;
                }
            }
        } else if (const QVariant n = gexNumberOf(t); n.isValid()) {
            for (int r = 0; r < rs->recordCount(); ++r) {
                const QVariant v = rs->value(r, f);
                if (!qx::isEmptyOrNull(v) && std::fabs(v.toDouble() - n.toDouble()) < 1e-9) {
                    match = v;
                    any = true;
                    break;
                }
            }
        }
        if (any || t.size() <= 1)
            break;
        t.chop(1);
    }
    // Rows in the source's own order: no row before the match begins with its
    // value, so the grid's find would stop right there.
    if (any && matchRecord >= 0 && op == 1 && isText && grid_->sortKeys().isEmpty() && grid_->groups().isEmpty()
        && grid_->sourceRowAt(matchRecord + 1) == matchRecord) {
        grid_->setRow(matchRecord + 1);
        return true;
    }
    if (op == 1 || op == 2)
        return find(c, isText ? 4 : 0, match, QVariant(), -1, 1);
    if (op == 0)
        return find(c, 0, match, QVariant(), -1, 1);
    return any;
}

bool clsGridEX::findUnbound(GridColumn *c, int op, const QString &text)
{
    const int n = grid_->itemCount();
    if (n <= 0)
        return false;
    // The binary search needs the rows in this column's order.
    if (grid_->sortColumn() != c->index())
        grid_->sortByColumn(c->index(), true);
    const int pos = binarySearch(c, 1, n, text, op);
    if (pos < 1 || pos > n)
        return false;
    grid_->setRow(pos);
    return gexMatches(qx::lowerTr(gexSearchText(grid_->value(pos, c))), qx::lowerTr(text), op);
}

int clsGridEX::binarySearch(GridColumn *c, int low, int high, const QString &text, int op)
{
    const QString t = qx::lowerTr(text);
    while (low <= high) {
        if (low == high)
            return high;
        const int mid = int(std::nearbyint(low + (high - low) / 2.0));
        const QString v = qx::lowerTr(gexSearchText(grid_->value(mid, c)));
        if (gexMatches(v, t, op)) {
            // The first of the rows that match: the user wants the top one.
            int first = mid;
            while (first > low && gexMatches(qx::lowerTr(gexSearchText(grid_->value(first - 1, c))), t, op))
                --first;
            return first;
        }
        if (qx::compareTr(v, t) > 0)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return 0;
}

bool clsGridEX::rebindFindRow(const QVariant &value, const GridColRef &col)
{
    if (!grid_)
        return false;
    grid_->setRedraw(false);
    rebind(true);
    bool found = false;
    for (int attempt = 0; attempt < 5 && !found; ++attempt) {
        found = find(col, 0, value, QVariant(), -1, 1);
        if (!found)
            QApplication::processEvents();
    }
    grid_->setRedraw(true);
    return found;
}

void clsGridEX::searchNewRecords()
{
    refetch(true);
}

bool clsGridEX::rebindEX(GridConnection *conn, const QString &sql, const QVariantList &params, bool holdSort)
{
    if (!grid_)
        return false;
    if (params.isEmpty())
        return rebindEX(conn, sql, holdSort);
    GridConnection *c = conn ? conn : connection_;
    if (!c || !c->isOpen() || grid_->dataMode() != 1)
        return false;
    if (!rebindBefore())
        return false;  // the refused pending row stays to be mended, named by the grid
    auto rs = c->openRecordSet(sql, params);
    if (!rs) {
        listUnreadable(c);
        return false;
    }
    connection_ = c;
    grid_->setRecordSource(sql);
    sourceParams_ = params;
    grid_->setRecordSet(rs, holdSort);
    xmlColumnsClear();
    afterBinding();
    return true;
}

bool clsGridEX::filterApply(const QList<GridFilter::Row> &rows)
{
    if (!grid_)
        return false;
    const GridFilter::Sql s = GridFilter::apply(grid_->tag(), rows);
    if (s.params.isEmpty())
        return rebindEX(nullptr, s.text, true);
    return rebindEX(nullptr, s.text, s.params, true);
}

bool clsGridEX::filterCancel()
{
    return grid_ && rebindEX(nullptr, GridFilter::apply(grid_->tag(), {}).text, true);
}

// ================================================================ sorting and groups

void clsGridEX::headerClickSort(GridColumn *col, int shift)
{
    if (!grid_ || !col)
        return;
    if (autoSort_ && colIsSortPreview(col)) {
        QList<GridControl::SortKey> keys = grid_->sortKeys();
        int at = -1;
        for (int i = 0; i < keys.size(); ++i)
            if (keys.at(i).colIndex == col->index())
                at = i;
        if (shift == 1) {
            if (at >= 0) {
                keys[at].order = -keys[at].order;
            } else {
                if (keys.size() >= 4)
                    keys.removeAt(3);
                keys.append({col->index(), 1});
            }
        } else if (shift == 2) {
            if (at >= 0)
                keys.removeAt(at);
        } else {
            const int order = at >= 0 ? -keys.at(at).order : 1;
            keys = {{col->index(), order}};
        }
        grid_->setSortKeys(keys);
    } else if (!ownSortOff_) {
        // The grid's own automatic sort: by the clicked column alone, the
        // other way round when it is clicked again.
        const QList<GridControl::SortKey> keys = grid_->sortKeys();
        const bool again = keys.size() == 1 && keys.first().colIndex == col->index();
        grid_->setSortKeys({{col->index(), again ? -keys.first().order : 1}});
    } else {
        // Nothing sorts: the header's arrow goes back to the order shown.
        grid_->setSortKeys(grid_->sortKeys());
    }
    emit columnHeaderClick(col);
}

bool clsGridEX::groupAdd(const GridColRef &col, int order)
{
    GridColumn *c = col.resolve(grid_);
    if (!c || colIsNotGrouped(c))
        return false;
    QList<GridControl::SortKey> g = grid_->groups();
    for (const auto &k : g)
        if (k.colIndex == c->index())
            return true;
    g.append({c->index(), order >= 0 ? 1 : -1});
    grid_->setGroups(g);
    return true;
}

void clsGridEX::groupsClear()
{
    if (grid_)
        grid_->setGroups({});
}

bool clsGridEX::groupByBoxVisible() const
{
    return grid_ && grid_->groupByBoxVisible();
}

void clsGridEX::setGroupByBoxVisible(bool visible)
{
    if (!grid_)
        return;
    grid_->setGroupByBoxVisible(visible);
    emit groupboxVisible(visible);
}

void clsGridEX::groupToggleOrder(const GridColRef &col)
{
    GridColumn *c = col.resolve(grid_);
    if (!c)
        return;
    QList<GridControl::SortKey> g = grid_->groups();
    for (auto &k : g)
        if (k.colIndex == c->index())
            k.order = -k.order;
    grid_->setGroups(g);
}

void clsGridEX::refreshGroups(bool allCollapsed)
{
    if (grid_)
        grid_->refreshGroups(allCollapsed);
}

int clsGridEX::groupRowLevel(int line) const
{
    const int h = grid_ ? grid_->groupHeaderAt(line - 1) : -1;
    return h < 0 ? 0 : grid_->groupHeaders().at(h).level + 1;
}

bool clsGridEX::isGroupItem(int line) const
{
    return grid_ && grid_->groupHeaderAt(line - 1) >= 0;
}

bool clsGridEX::rowExpanded(int line) const
{
    return !grid_ || grid_->groupExpanded(grid_->groupHeaderAt(line - 1));
}

void clsGridEX::setRowExpanded(int line, bool expanded)
{
    if (grid_)
        grid_->setGroupExpanded(grid_->groupHeaderAt(line - 1), expanded);
}

int clsGridEX::lineOfRow(int row) const
{
    return grid_ ? grid_->modelRowOf(row) + 1 : 0;
}

// ================================================================ printed page count

void clsGridEX::printPageTexts(int page, int count)
{
    if (!grid_)
        return;
    static const QString phrase = QStringLiteral("Sayfa Sayısı : ");
    const QString now = phrase + QString::number(page) + QStringLiteral(" / ") + QString::number(count);
    GridPrinterProperties &pp = grid_->printerProperties();
    // Header 2, 1, 3, then footer 2, 1, 3.
    for (QString *t : {&pp.headerTexts[1], &pp.headerTexts[0], &pp.headerTexts[2], &pp.footerTexts[1],
                       &pp.footerTexts[0], &pp.footerTexts[2]}) {
        const int at = t->indexOf(phrase);
        if (at >= 0)
            *t = t->left(at) + now;
    }
    QString &third = pp.footerTexts[2];
    if (!third.contains(phrase))
        third += (third.isEmpty() ? QString() : QStringLiteral("\r\n")) + now;
}
