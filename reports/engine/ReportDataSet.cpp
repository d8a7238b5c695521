/*
 * Gives a report its rows from an SQL result or from the caller's callbacks. Both sets are walked
 * alike: first() opens and stands on the first row, then value() reads and next() moves until
 * eof() is true. Each keeps the end state in a flag that is renewed on every move, so eof() itself
 * costs no query or callback.
 */
#include "reports/engine/ReportDataSet.h"

#include "common/helpers/QxCore.h"

#include <QtSql/QSqlRecord>

namespace qxr {

// Ignores case, takes the first match and gives -1 for an unknown name, which value() answers with
// an empty QVariant.
int ReportDataSet::fieldIndex(const QString &name) const
{
    const QStringList f = fieldNames();
    for (int i = 0; i < f.size(); ++i)
        if (f[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool RecordSetDataSet::first(QString *error)
{
    // Closing first lets a second call start over, with the connection asked for anew.
    close();
    QString why;
    qx::DbConnectionPtr cn = connection_ ? connection_(&why) : nullptr;
    if (!cn) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("Veri bağlantısı yok") : why;
        return false;
    }
    QString sql = qx::SqlDialect::prepare(source_);
    if (qx::SqlDialect::isTableName(sql)) {
        // Brackets come off before quoteName gets the name: [Order Lines] becomes Order Lines.
        if (sql.startsWith(QLatin1Char('[')))
            sql = sql.mid(1, sql.size() - 2);
        sql = QStringLiteral("SELECT * FROM ") + qx::SqlDialect::quoteName(sql);
    }
    // Kept local until the statement has run, so a failed open leaves the set closed and at its
    // end.
    auto q = std::make_unique<QSqlQuery>();
    qx::DbStatus st;
    if (!cn->exec(sql, {}, &st, qx::ErrorPolicy::Report, q.get())) {
        if (error)
            *error = QStringLiteral("Sorgu açılamadı: %1").arg(st.message);
        return false;
    }
    const QSqlRecord rec = q->record();
    for (int i = 0; i < rec.count(); ++i)
        fields_ << rec.fieldName(i);
    cn_ = std::move(cn);
    query_ = std::move(q);
    // A fresh QSqlQuery stands before its first row. With no rows this sets `eof_`, and first()
    // still succeeds.
    eof_ = !query_->next();
    return true;
}

void RecordSetDataSet::next()
{
    if (query_ && !eof_)
        eof_ = !query_->next();
}

bool RecordSetDataSet::eof() const
{
    return !query_ || eof_;
}

QVariant RecordSetDataSet::value(int field) const
{
    if (eof() || field < 0 || field >= fields_.size())
        return {};
    const QVariant v = query_->value(field);
    // A database NULL becomes vbNull(), unlike the empty QVariant for no row or a bad field
    // number.
    return v.isNull() ? qx::vbNull() : v;
}

void RecordSetDataSet::close()
{
    if (query_)
        query_->finish();
    // The query goes before the connection it runs on.
    query_.reset();
    cn_.reset();
    fields_.clear();
    eof_ = true;
}

// Replaces callbacks set earlier. They capture `this`, so a copy of the set would still walk the
// original's rows.
void UserDataSet::setRows(QList<QVariantList> rows)
{
    rows_ = std::move(rows);
    onFirst = [this] { row_ = 0; };
    onNext = [this] { ++row_; };
    onPrior = [this] { row_ = qMax(0, row_ - 1); };
    onCheckEof = [this] { return row_ >= rows_.size(); };
    onGetValue = [this](const QString &field) -> QVariant {
        const int i = fieldIndex(field);
        if (row_ < 0 || row_ >= rows_.size() || i < 0 || i >= rows_[row_].size())
            return {};
        return rows_[row_][i];
    };
}

bool UserDataSet::first(QString *)
{
    opened_ = true;
    if (onFirst)
        onFirst();
    // Asked after onFirst has moved; without onCheckEof the set counts as empty.
    eof_ = onCheckEof ? onCheckEof() : true;
    return true;
}

void UserDataSet::next()
{
    if (onNext)
        onNext();
    eof_ = onCheckEof ? onCheckEof() : true;
}

bool UserDataSet::eof() const
{
    return eof_;
}

QVariant UserDataSet::value(int field) const
{
    if (field < 0 || field >= fields_.size() || !onGetValue)
        return {};
    return onGetValue(fields_[field]);
}

}  // namespace qxr
