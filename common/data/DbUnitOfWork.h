#pragma once
// Work that writes several databases and must land in all of them or in none.
// The unit runs on one connection: the other databases are reached through
// it by their qualifier (attached files on SQLite, schemas of the same
// session on PostgreSQL), so one begin/commit covers every file. A failed
// statement, a rollback or the end of the object without commit() undoes
// the work in every file. Calls given to onCommit() run only once the work
// is durable; a unit begun inside an open transaction of its connection is
// a savepoint of it, and its calls then wait for the outermost commit.
//
// On SQLite the files use the rollback journal, so the final COMMIT goes
// through a super-journal and a crash inside it leaves every file committed
// or none (PostgreSQL commits the unit as one transaction); a file another
// program holds in WAL mode is refused at begin(). Inside a unit, write these files only
// through the unit's connection: another connection on one of them would
// wait for the unit's write lock.

#include "common/data/DbConnection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <vector>

namespace qx {

class DbUnitOfWork
{
public:
    // `files` are every database of the unit, in the caller's order; the
    // connection's own database is put first when it is not among them.
    explicit DbUnitOfWork(DbConnectionPtr cn, const QStringList &files = {});
    ~DbUnitOfWork();  // rolls back an uncommitted unit
    DbUnitOfWork(const DbUnitOfWork &) = delete;
    DbUnitOfWork &operator=(const DbUnitOfWork &) = delete;

    // Makes every file reachable, then opens the unit's level. Once only.
    [[nodiscard]] bool begin(DbStatus *status = nullptr);
    // Before begin(): the unit's statements share its one savepoint instead
    // of one each (DbConnection::beginUnit), for a unit that gives up at its
    // first failed statement.
    void shareSavepoint() { shared_ = true; }
    // Commits the unit's level; a failed statement inside it, or levels left
    // open inside it, roll everything back instead and report it.
    [[nodiscard]] bool commit(DbStatus *status = nullptr);
    // The unit's last write, then its commit: on PostgreSQL in one round trip
    // when the unit is the transaction itself. A failed statement rolls the
    // unit back and reports the statement's failure.
    [[nodiscard]] bool commitWith(const QString &layerSql, const QVariantList &params, DbStatus *status = nullptr);
    bool rollback(DbStatus *status = nullptr);
    [[nodiscard]] bool active() const { return active_; }
    // True when begin() found a transaction already open on the connection.
    [[nodiscard]] bool nested() const { return nested_; }

    DbConnectionPtr connection() const { return cn_; }
    int fileCount() const { return int(files_.size()); }
    QString path(int index) const;
    int indexOf(const QString &path) const;  // -1 when the file is not in the unit
    // The qualifier of a file of the unit in the layer dialect, to be put
    // before ".[Table]"; "" for a file outside the unit.
    QString qualifier(int index) const;
    QString qualifier(const QString &path) const;
    // "<qualifier>.[table]"
    QString table(int index, const QString &name) const;

    // Runs a statement of the layer dialect on the unit's connection.
    [[nodiscard]] bool exec(const QString &layerSql, const QVariantList &params = {}, DbStatus *status = nullptr);
    // Deferred to the durable commit (refreshes, balance recomputation);
    // dropped when the unit or a level around it rolls back.
    void onCommit(std::function<void()> fn);

    DbStatus lastStatus() const { return last_; }

private:
    bool fail(DbStatus *status, int code, const QString &message);
    [[nodiscard]] bool done(DbStatus *status, bool ok, const DbStatus &st);
    bool unwindTo(int depth, DbStatus *status);
    void release();

    DbConnectionPtr cn_;
    QStringList files_;
    bool begun_ = false;
    bool active_ = false;
    bool nested_ = false;
    bool shared_ = false;
    int level_ = 0;  // the connection's depth of the unit's level
    std::vector<std::function<void()>> pending_;  // given before begin()
    DbStatus last_;
};

}  // namespace qx
