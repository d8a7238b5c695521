#include "reports/engine/ReportDataSet.h"

namespace qxr {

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
    close();
    QString why;
    qx::DbConnectionPtr cn = connection_ ? connection_(&why) : nullptr;
    if (!cn) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("Veri bağlantısı yok") : why;
        return false;
    }
    qx::DbStatus st;
    rs_ = qx::RecordSet::open(cn, source_, qx::RecordSet::Mode::ReadOnly, &st);
    if (!rs_ || !rs_->isOpen()) {
        if (error)
            *error = QStringLiteral("Sorgu açılamadı: %1").arg(st.message);
        rs_.reset();
        return false;
    }
    for (int i = 0; i < rs_->fieldCount(); ++i)
        fields_ << rs_->field(i).name;
    if (rs_->recordCount() > 0)
        rs_->moveFirst();
    return true;
}

void RecordSetDataSet::next()
{
    if (rs_ && !rs_->eof())
        rs_->moveNext();
}

bool RecordSetDataSet::eof() const
{
    return !rs_ || rs_->recordCount() == 0 || rs_->eof();
}

QVariant RecordSetDataSet::value(int field) const
{
    if (!rs_ || field < 0 || field >= rs_->fieldCount() || eof())
        return {};
    return rs_->value(field);
}

void RecordSetDataSet::close()
{
    if (rs_)
        rs_->close();
    rs_.reset();
    fields_.clear();
}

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
