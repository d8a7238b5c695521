#pragma once
// One client row of the office's tax file (Mukellef) held for reading and
// writing by field name. The first code's row is read whole; later codes read
// the fields asked for so far (a statement kept prepared on the connection),
// and a field not among them reads the rest of that row once. A change is
// written back before another code is loaded and at release. A write that fails keeps the change pending and
// is reported (lastError(), and the failure handler at a code change or at
// release), so no edit is dropped without a word.

#include "common/data/mdlDatabaseAdo.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVector>

#include <functional>
#include <set>
#include <vector>

class clsOtoMukellef
{
public:
    clsOtoMukellef() = default;
    ~clsOtoMukellef();
    clsOtoMukellef(const clsOtoMukellef &) = delete;
    clsOtoMukellef &operator=(const clsOtoMukellef &) = delete;

    // A connection, or a connection text / path the object opens and owns.
    // False when it cannot be resolved.
    [[nodiscard]] bool setCN(const mdlDatabaseAdo::CnArg &cn);
    qx::DbConnectionPtr CN() const { return cn_; }

    QString MukKod() const { return code_; }
    // Another code: the pending change is saved first, then the row of the
    // code is read. 1 on success (the same code again does nothing); the
    // error number of a failed save (the object stays on its code with the
    // change pending) or -1 when the row cannot be read.
    [[nodiscard]] long setMukKod(const QString &code);

    // A field by name (brackets removed, case ignored): Null gives "" for a
    // text field and Empty otherwise; "" when no row is loaded or the code
    // was not found, and for an unknown field.
    QVariant Deger(const QString &field) const;
    // Writes the field of the loaded row and marks it changed; false (and
    // nothing written) when no row is loaded or the field is unknown.
    bool setDeger(const QString &field, const QVariant &value);

    bool changed() const { return !dirty_.empty(); }
    bool found() const { return found_; }
    // 1 when nothing was pending or the write succeeded; else the error
    // number (negative: the data layer's status code), the change kept pending and lastError() saying what failed.
    [[nodiscard]] long puKaydet_lng();
    const QString &lastError() const { return lastError_; }

    // Told of a failed save at a code change or at release (a Turkish text).
    void setSaveFailureHandler(std::function<void(const QString &)> handler) { onSaveFailed_ = std::move(handler); }

private:
    int columnOf(const QString &field) const;
    bool prepareStatements();
    // One row of a statement by code (Null values invalid); empty for none.
    bool fetch(const QString &sql, const QString &code, QVector<QVariant> *row, QStringList *names) const;
    // The fields of the row not read yet.
    bool readWhole(const QString &code) const;
    void noteUsed(int column) const;
    bool load();
    void release();

    qx::DbConnectionPtr cn_;
    bool ownsCn_ = false;
    QString code_;
    bool found_ = false;
    QString key_;  // the stored code of the loaded row
    QStringList columns_;
    QHash<QString, int> columnIndex_;  // case-folded name → column
    mutable QHash<QString, int> spelling_;  // a name as a caller wrote it → column
    QVector<bool> textColumn_;
    int keyAt_ = -1;
    mutable std::vector<int> resultMap_;  // where each column of the whole row goes
    mutable QVector<QVariant> values_;
    mutable QVector<bool> loaded_;  // read for the loaded code
    mutable bool rowFound_ = false;
    // The fields asked for (the key always) and the statement reading them.
    mutable QVector<bool> used_;
    mutable QVector<int> narrowCols_;
    mutable QString narrowSql_;
    std::set<int> dirty_;
    QString selectSql_;
    mutable QString lastError_;
    std::function<void(const QString &)> onSaveFailed_;
};
