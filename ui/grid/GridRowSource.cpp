#include "ui/grid/GridRowSource.h"

#include "ui/grid/GridColumn.h"

int GridRecordSet::fieldIndex(const QString &name) const
{
    const int n = fieldCount();
    for (int i = 0; i < n; ++i)
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int RecordSetRowSource::fieldOf(const GridColumn &col) const
{
    auto it = fieldOf_.constFind(&col);
    if (it != fieldOf_.constEnd())
        return it.value();
    const int f = (rs_ && !col.dataField().isEmpty()) ? rs_->fieldIndex(col.dataField()) : -1;
    fieldOf_.insert(&col, f);
    return f;
}

QVariant RecordSetRowSource::value(int row, const GridColumn &col) const
{
    const int f = fieldOf(col);
    if (f < 0 || row < 0 || row >= rs_->recordCount())
        return QVariant();
    return rs_->value(row, f);
}

bool RecordSetRowSource::setValue(int row, const GridColumn &col, const QVariant &value)
{
    const int f = fieldOf(col);
    if (f < 0 || row < 0 || row >= rs_->recordCount())
        return false;
    return rs_->setValue(row, f, value);
}
