/*
 * Adapts a cursor record set and a database connection to the interfaces the grid uses. Row
 * numbers below the record set's count are stored records, and the numbers after them are new rows
 * held in memory. Edits wait in pending_ or added_ until update() sends one row through seek() or
 * addNew() and then store(). The connection opens either such an editable source or a plain copy
 * of a query's rows, and both classes keep the message of a failed database call for lastError().
 */
#include "ui/grid/GridDataLayer.h"

int RecordSetGridSource::fieldType(int f) const
{
    // The names are matched exactly, and a type not listed here is shown as text. The record set
    // must be present and f a valid field.
    const QString t = rs_->field(f).logicalType;
    if (t == QLatin1String("LNG") || t == QLatin1String("COUNTER")) return GridDataType::Integer;
    if (t == QLatin1String("INT")) return GridDataType::SmallInt;
    if (t == QLatin1String("BYTE")) return GridDataType::Byte;
    if (t == QLatin1String("DBL")) return GridDataType::Double;
    if (t == QLatin1String("SINGLE")) return GridDataType::Single;
    if (t == QLatin1String("DATE")) return GridDataType::Date;
    if (t == QLatin1String("BOOLEAN")) return GridDataType::Boolean;
    return GridDataType::Text;
}

bool RecordSetGridSource::seek(int r) const
{
    if (!rs_ || r < 0 || r >= rs_->recordCount())
        return false;
    // Grid rows count from 0 and cursor positions from 1, so row 0 is position 1. The cursor is
    // shared by all reads and writes of this source, hence the move before each access.
    if (rs_->absolutePosition() != r + 1)
        return rs_->setAbsolutePosition(r + 1);
    return true;
}

QVariant RecordSetGridSource::value(int r, int f) const
{
    if (!rs_ || f < 0 || f >= rs_->fieldCount())
        return QVariant();
    const int real = rs_->recordCount();
    // With 10 stored records and 2 new rows, row 11 is added_[1]; row 12 is past the end and gives
    // an empty value.
    if (r >= real) {
        const int a = r - real;
        return a < added_.size() ? added_.at(a).value(f) : QVariant();
    }
    // An unsaved edit hides the stored value. contains() is asked first so that a field edited to
    // null is not taken for an unedited one.
    auto it = pending_.constFind(r);
    if (it != pending_.constEnd() && it->contains(f))
        return it->value(f);
    return seek(r) ? rs_->value(f) : QVariant();
}

bool RecordSetGridSource::setValue(int r, int f, const QVariant &v)
{
    if (!rs_ || f < 0 || f >= rs_->fieldCount() || r < 0 || r >= recordCount())
        return false;
    const int real = rs_->recordCount();
    // Nothing reaches the database here. Indexing pending_ creates the row's entry on its first
    // edit, which is what makes isDirty() true for it.
    if (r >= real)
        added_[r - real].insert(f, v);
    else
        pending_[r].insert(f, v);
    return true;
}

bool RecordSetGridSource::isDirty(int r) const
{
    return (rs_ && r >= rs_->recordCount()) || pending_.contains(r);
}

// Writes the edited fields into the record set's open edit and stores it;
// a refused value or write drops the edit and keeps the engine's message.
bool RecordSetGridSource::store(const QHash<int, QVariant> &fields)
{
    qx::DbStatus st;
    // The fields come in no fixed order, as a QHash has none. The map itself is not changed, so
    // after a refusal the row's edits are still there to be corrected and sent again.
    for (auto f = fields.constBegin(); f != fields.constEnd(); ++f)
        if (!rs_->setValue(f.key(), f.value(), &st)) {
            rs_->cancelUpdate();
            error_ = st.message;
            return false;
        }
    if (!rs_->update(&st)) {
        rs_->cancelUpdate();
        error_ = st.message;
        return false;
    }
    return true;
}

bool RecordSetGridSource::update(int r)
{
    if (!rs_)
        return false;
    qx::DbStatus st;
    const int real = rs_->recordCount();
    if (r >= real) {
        const int a = r - real;
        if (a >= added_.size())
            return false;
        // The record set opens a new record first, and store() then fills and writes it. If
        // store() fails it cancels that record, while the row stays in added_.
        if (!rs_->addNew(&st)) {
            error_ = st.message;
            return false;
        }
        if (!store(added_.at(a)))
            return false;
        added_.removeAt(a);
        return true;
    }
    auto it = pending_.find(r);
    // A row without edits counts as written, so a caller may update it without asking isDirty()
    // first.
    if (it == pending_.end())
        return true;
    if (!seek(r))
        return false;
    if (!store(*it))
        return false;
    // The edits are forgotten after the write has succeeded, not before, or a refused write would
    // lose what the user typed.
    pending_.erase(it);
    return true;
}

void RecordSetGridSource::cancelUpdate(int r)
{
    const int real = rs_ ? rs_->recordCount() : 0;
    // Dropping a new row moves the new rows behind it up by one. For a stored record the edits go
    // and value() shows the stored fields again.
    if (r >= real && r - real < added_.size())
        added_.removeAt(r - real);
    else
        pending_.remove(r);
}

int RecordSetGridSource::addNew()
{
    if (!rs_ || !rs_->updatable())
        return -1;
    // The row starts without fields and is dirty at once. With 10 stored records and one new row
    // already waiting, the result is row 11; -1 means the record set takes no changes.
    added_.append(QHash<int, QVariant>());
    return recordCount() - 1;
}

bool RecordSetGridSource::remove(int r)
{
    if (!rs_)
        return false;
    const int real = rs_->recordCount();
    if (r >= real) {
        // A new row was never written, so dropping it from memory is enough.
        cancelUpdate(r);
        return true;
    }
    qx::DbStatus st;
    // A stored record is deleted at once, without waiting for update().
    if (!seek(r) || !rs_->deleteCurrent(&st)) {
        error_ = st.message;
        return false;
    }
    // Pending edits of later records move up by one.
    QHash<int, QHash<int, QVariant>> moved;
    // With record 3 deleted, edits under 5 go to 4, those under 2 stay, and those of 3 are
    // dropped. Without the shift they would be written to the wrong record.
    for (auto it = pending_.constBegin(); it != pending_.constEnd(); ++it)
        if (it.key() != r)
            moved.insert(it.key() > r ? it.key() - 1 : it.key(), it.value());
    pending_ = moved;
    return true;
}

bool DbGridConnection::take(const qx::DbStatus &st)
{
    // A good status leaves the earlier message in place, so lastError() tells something just after
    // a failed call.
    if (!st.ok())
        error_ = st.message;
    return st.ok();
}

void DbGridConnection::close()
{
    if (!cn_)
        return;
    while (cn_->depth() > 0) {
        qx::DbStatus st;
        // A failed rollback ends the loop, since the depth might then never reach 0.
        if (!cn_->rollback(&st))
            break;
    }
    cn_->close();
}

bool DbGridConnection::beginTrans()
{
    qx::DbStatus st;
    return cn_ && cn_->begin(&st) ? true : take(st);
}

bool DbGridConnection::commitTrans()
{
    qx::DbStatus st;
    return cn_ && cn_->commit(&st) ? true : take(st);
}

bool DbGridConnection::rollbackTrans()
{
    qx::DbStatus st;
    return cn_ && cn_->rollback(&st) ? true : take(st);
}

int DbGridConnection::execute(const QString &sql)
{
    if (!cn_)
        return -1;
    qx::DbStatus st;
    QSqlQuery q;
    if (!cn_->exec(sql, {}, &st, qx::ErrorPolicy::Report, &q)) {
        take(st);
        return -1;
    }
    // Qt also gives -1 when the number of rows can't be determined, so -1 alone does not prove
    // that the statement failed.
    return q.numRowsAffected();
}

std::shared_ptr<GridRecordSet> DbGridConnection::openRecordSet(const QString &sql, bool updatable)
{
    if (!cn_)
        return nullptr;
    qx::DbStatus st;
    auto rs = qx::RecordSet::open(cn_, sql, updatable ? qx::RecordSet::Mode::Updatable : qx::RecordSet::Mode::ReadOnly,
                                  &st);
    // A record set that was handed back but is not open counts as a failure too.
    if (!rs || !rs->isOpen()) {
        take(st);
        return nullptr;
    }
    return std::make_shared<RecordSetGridSource>(rs);
}

std::shared_ptr<GridRecordSet> DbGridConnection::openRecordSet(const QString &sql, const QVariantList &params)
{
    if (!cn_)
        return nullptr;
    qx::DbStatus st;
    QSqlQuery q;
    if (!cn_->exec(sql, params, &st, qx::ErrorPolicy::Report, &q)) {
        take(st);
        return nullptr;
    }
    // The columns are taken from the query before any row is read, so an empty result still has
    // its names and types.
    const QSqlRecord rec = q.record();
    QStringList names;
    QVector<int> types;
    for (int i = 0; i < rec.count(); ++i) {
        names << rec.fieldName(i);
        const int id = rec.field(i).metaType().id();
        // Types other than these four, dates among them, are declared as text; the values
        // themselves are copied as the query gives them.
        types << (id == QMetaType::Double || id == QMetaType::Float ? GridDataType::Double
                  : (id == QMetaType::Int || id == QMetaType::LongLong) ? GridDataType::Integer
                                                                          : GridDataType::Text);
    }
    QVector<QVector<QVariant>> rows;
    // All rows are copied into memory, so the result no longer depends on the query or a cursor.
    while (q.next()) {
        QVector<QVariant> r(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            r[i] = q.value(i);
        rows.append(std::move(r));
    }
    return std::make_shared<GridRowsRecordSet>(names, types, std::move(rows), sql);
}
