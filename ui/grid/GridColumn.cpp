/*
 * Holds the grid's columns and the value lists that map cell values to shown texts. GridColumns
 * owns its GridColumn objects and keeps two numbers on each: the 1-based place in the collection
 * and the display position. Changes reach the grid through columnChanged(), which gets the column
 * concerned, or nullptr once columns have been deleted. The owner may be null, in which case
 * nothing is notified.
 */
#include "ui/grid/GridColumn.h"

#include "common/helpers/QxCore.h"
#include "ui/grid/GridControl.h"

namespace {
// Bool counts as a number, so a true cell finds a list item whose value is 1.
bool gcolIsNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::UChar: case QMetaType::SChar: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}
}  // namespace

bool GridValueList::sameValue(const QVariant &a, const QVariant &b)
{
    // An empty value equals only another empty value; the number and text rules below never see
    // one.
    if (qx::isEmptyOrNull(a) || qx::isEmptyOrNull(b))
        return qx::isEmptyOrNull(a) && qx::isEmptyOrNull(b);
    if (gcolIsNumber(a) && gcolIsNumber(b))
        return a.toDouble() == b.toDouble();
    if (gcolIsNumber(a) || gcolIsNumber(b)) {
        // A numeric text finds a numeric item ("3" finds 3) as the control's list does.
        bool ok = false;
        // The text is read in the C locale whatever the user's settings: "3.5" equals 3.5, while
        // "3,5" is no number here and matches nothing numeric.
        const double d = (gcolIsNumber(a) ? b : a).toString().toDouble(&ok);
        return ok && d == (gcolIsNumber(a) ? a : b).toDouble();
    }
    // Two texts are compared exactly, so "3" and "3.0" differ here, although each of them equals
    // the number 3.
    return a.toString() == b.toString();
}

// The returned reference lets the caller set the image or default flag in place. It points into
// the list's storage, so use it before the next add() or clear().
GridValueListItem &GridValueList::add(const QVariant &value, const QString &text)
{
    GridValueListItem it;
    it.value = value;
    it.text = text;
    items_.append(it);
    return items_.last();
}

int GridValueList::find(const QVariant &value) const
{
    // With duplicate values the first item added wins.
    for (int i = 0; i < items_.size(); ++i)
        if (sameValue(items_.at(i).value, value))
            return i;
    return -1;
}

GridColumn::GridColumn(GridControl *owner, const QString &key) : owner_(owner)
{
    // Written directly, because setKey() would notify the owner about a column that is still being
    // built.
    m_key = key;
}

void GridColumn::touch()
{
    if (owner_)
        owner_->columnChanged(this);
}

void GridColumn::copyDesignFrom(const GridColumn &s)
{
    // Direct assignment instead of the setters gives one notification at the end, not one for each
    // property.
    m_caption = s.m_caption; m_dataField = s.m_dataField; m_visible = s.m_visible;
    m_selectable = s.m_selectable; m_width = s.m_width; m_format = s.m_format;
    m_groupFormat = s.m_groupFormat; m_totalRowFormat = s.m_totalRowFormat;
    m_totalRowPrefix = s.m_totalRowPrefix; m_groupPrefix = s.m_groupPrefix;
    m_groupEmptyStringCaption = s.m_groupEmptyStringCaption; m_textAlignment = s.m_textAlignment;
    m_headerAlignment = s.m_headerAlignment; m_sortType = s.m_sortType; m_columnType = s.m_columnType;
    m_editType = s.m_editType; m_hasValueList = s.m_hasValueList; m_defaultValue = s.m_defaultValue;
    m_maxLength = s.m_maxLength; m_nullBehavior = s.m_nullBehavior; m_cardCaption = s.m_cardCaption;
    m_tag = s.m_tag; m_fetchData = s.m_fetchData; m_fetchIcon = s.m_fetchIcon;
    m_aggregateFunction = s.m_aggregateFunction; m_allowSizing = s.m_allowSizing;
    m_buttonStyle = s.m_buttonStyle; m_cellStyle = s.m_cellStyle; m_defaultIcon = s.m_defaultIcon;
    m_headerIcon = s.m_headerIcon; m_headerStyle = s.m_headerStyle; m_headerToolTip = s.m_headerToolTip;
    m_replaceValues = s.m_replaceValues; m_wordWrap = s.m_wordWrap; changed_ = s.changed_;
    m_frozen = s.m_frozen;
    touch();
}

GridColumns::~GridColumns()
{
    qDeleteAll(cols_);
}

GridColumn *GridColumns::item(int index) const
{
    if (index < 1 || index > cols_.size())
        return nullptr;
    return cols_.at(index - 1);
}

GridColumn *GridColumns::item(const QString &key) const
{
    for (GridColumn *c : cols_)
        if (c->key().compare(key, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

GridColumn *GridColumns::add(const QString &key, int position)
{
    auto *c = new GridColumn(owner_, key);
    cols_.append(c);
    c->index_ = int(cols_.size());
    // Without a positive position the column goes last: the third column added gets 3.
    c->m_colPosition = position > 0 ? position : int(cols_.size());
    if (owner_)
        owner_->columnChanged(c);
    return c;
}

void GridColumns::remove(int index)
{
    if (index < 1 || index > cols_.size())
        return;
    GridColumn *c = cols_.takeAt(index - 1);
    const int pos = c->m_colPosition;
    delete c;
    // Closes the gap in the display order: with positions 1, 2 and 3, removing the column at 2
    // moves the one at 3 to 2.
    for (GridColumn *o : cols_)
        if (o->m_colPosition > pos)
            --o->m_colPosition;
    renumber();
    if (owner_)
        owner_->columnChanged(nullptr);
}

void GridColumns::clear()
{
    qDeleteAll(cols_);
    cols_.clear();
    if (owner_)
        owner_->columnChanged(nullptr);
}

void GridColumns::renumber()
{
    for (int i = 0; i < cols_.size(); ++i)
        cols_[i]->index_ = i + 1;
}
