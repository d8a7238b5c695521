#pragma once
// Data sets a report reads row by row: queries and tables over a database
// component of the data layer, and user data sets whose rows the caller
// feeds through callbacks (the grid print feeds its rows this way).

#include "common/data/DbConnection.h"
#include "common/data/RecordSet.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

namespace qxr {

class ReportDataSet
{
public:
    virtual ~ReportDataSet() = default;
    // Opens (or reopens) and stands on the first row; false when the source
    // could not be read, with the reason in `error`.
    [[nodiscard]] virtual bool first(QString *error) = 0;
    virtual void next() = 0;
    [[nodiscard]] virtual bool eof() const = 0;
    virtual QStringList fieldNames() const = 0;
    // Value of a field of the current row; an unknown field gives Null.
    virtual QVariant value(int field) const = 0;
    virtual void close() {}
    // True once first() has run (and until close()).
    [[nodiscard]] virtual bool isOpened() const = 0;

    int fieldIndex(const QString &name) const;

    QString name;  // the name a report knows the set by (user data sets)
};

// Rows of a statement (query) or of a whole table, through the data layer,
// read forward as the layout walks them: only the current row is held (on
// SQLite; a server's result is held by its client library).
class RecordSetDataSet : public ReportDataSet
{
public:
    using ConnectionFn = std::function<qx::DbConnectionPtr(QString *error)>;
    RecordSetDataSet(ConnectionFn connection, QString sqlOrTable)
        : connection_(std::move(connection)), source_(std::move(sqlOrTable)) {}
    [[nodiscard]] bool first(QString *error) override;
    void next() override;
    [[nodiscard]] bool eof() const override;
    QStringList fieldNames() const override { return fields_; }
    QVariant value(int field) const override;
    void close() override;
    [[nodiscard]] bool isOpened() const override { return query_ != nullptr; }

private:
    ConnectionFn connection_;
    QString source_;
    qx::DbConnectionPtr cn_;
    std::unique_ptr<QSqlQuery> query_;
    QStringList fields_;
    bool eof_ = true;
};

// The caller's rows. Each callback follows the engine's user data set
// events: first / next move, checkEof asks whether the set is at its end,
// getValue gives the value of a named field of the current row.
class UserDataSet : public ReportDataSet
{
public:
    explicit UserDataSet(QStringList fields) : fields_(std::move(fields)) {}
    std::function<void()> onFirst;
    std::function<void()> onNext;
    std::function<void()> onPrior;
    std::function<bool()> onCheckEof;
    std::function<QVariant(const QString &field)> onGetValue;
    // Convenience for callers with the rows at hand: the callbacks are set
    // to walk these rows (one value a field, in field order).
    void setRows(QList<QVariantList> rows);

    [[nodiscard]] bool first(QString *error) override;
    void next() override;
    [[nodiscard]] bool eof() const override;
    QStringList fieldNames() const override { return fields_; }
    void setFieldNames(QStringList fields) { fields_ = std::move(fields); }
    QVariant value(int field) const override;
    [[nodiscard]] bool isOpened() const override { return opened_; }
    void close() override { opened_ = false; }

private:
    bool opened_ = false;
    QStringList fields_;
    QList<QVariantList> rows_;
    int row_ = 0;
    bool eof_ = true;
};

}  // namespace qxr
