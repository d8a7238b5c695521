#include "common/data/DbUnitOfWork.h"

#include <QtCore/QFileInfo>
#include <QtSql/QSqlQuery>

namespace qx {

namespace {

// SQLite keeps ten attachments per connection and the layer one of them free.
constexpr int uowMaxOtherFiles = 9;

QString uowIdentity(const DbConnectionPtr &cn, const QString &path)
{
    if (cn && cn->engine() == DbEngine::Postgres)
        return DbConnection::databaseKey(path);
    return QFileInfo(path).absoluteFilePath();
}

// True when the file behind `alias` uses a rollback journal, after turning a
// WAL file (written by an older version) back when no one else holds it.
bool uowRollbackJournal(const DbConnectionPtr &cn, const QString &alias)
{
    auto mode = [&](const QString &set) {
        QSqlQuery q;
        DbStatus st;
        if (!cn->execEngine(QStringLiteral("PRAGMA %1.journal_mode%2").arg(alias, set), {}, &st, ErrorPolicy::Swallow, &q) ||
            !q.next())
            return QStringLiteral("?");  // busy: another program reads it
        return q.value(0).toString().toLower();
    };
    const QString now = mode(QString());
    if (now != QLatin1String("wal"))
        return now != QLatin1String("?");
    return mode(QStringLiteral("=DELETE")) == QLatin1String("delete");
}

}  // namespace

DbUnitOfWork::DbUnitOfWork(DbConnectionPtr cn, const QStringList &files) : cn_(std::move(cn))
{
    for (const QString &f : files)
        if (!f.isEmpty() && indexOf(f) < 0)
            files_ << f;
    if (cn_ && indexOf(cn_->path()) < 0)
        files_.prepend(cn_->path());
}

DbUnitOfWork::~DbUnitOfWork()
{
    if (active_)
        rollback(nullptr);
}

QString DbUnitOfWork::path(int index) const { return files_.value(index); }

int DbUnitOfWork::indexOf(const QString &path) const
{
    const QString id = uowIdentity(cn_, path);
    for (int i = 0; i < files_.size(); ++i)
        if (uowIdentity(cn_, files_[i]) == id)
            return i;
    return -1;
}

QString DbUnitOfWork::qualifier(int index) const
{
    if (index < 0 || index >= files_.size())
        return QString();
    return SqlDialect::qualifierFor(files_[index]);
}

QString DbUnitOfWork::qualifier(const QString &path) const { return qualifier(indexOf(path)); }

QString DbUnitOfWork::table(int index, const QString &name) const
{
    const QString q = qualifier(index);
    if (q.isEmpty())
        return QString();
    return q + QStringLiteral(".[") + name + QLatin1Char(']');
}

bool DbUnitOfWork::fail(DbStatus *status, int code, const QString &message)
{
    last_ = DbStatus::error(code, message);
    if (status)
        *status = last_;
    return false;
}

bool DbUnitOfWork::done(DbStatus *status, bool ok, const DbStatus &st)
{
    last_ = ok ? DbStatus() : st;
    if (!ok && last_.ok())
        last_ = DbStatus::error(DbTransaction, QStringLiteral("İşlem birimi tamamlanamadı"));
    if (status)
        *status = last_;
    return ok;
}

bool DbUnitOfWork::begin(DbStatus *status)
{
    if (begun_)
        return fail(status, DbTransaction, QStringLiteral("İşlem birimi zaten başlatılmış"));
    if (!cn_ || !cn_->isOpen())
        return fail(status, DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
    if (files_.size() - 1 > uowMaxOtherFiles)
        return fail(status, DbUnsupported,
                    QStringLiteral("Bir işlem biriminde en çok %1 veritabanı olabilir").arg(uowMaxOtherFiles + 1));
    // Every file is reached before the level opens: on SQLite the files are
    // attached outside the transaction, so that BEGIN IMMEDIATE takes the
    // write lock of each at once instead of failing half-way on a busy file.
    for (const QString &f : std::as_const(files_)) {
        const QString alias = cn_->resolveQualifier(f);
        if (alias.isEmpty()) {
            release();
            return fail(status, DbNotFound, QStringLiteral("'%1' veritabanına ulaşılamadı").arg(f));
        }
        // Only the rollback journal commits several files as one.
        if (cn_->engine() == DbEngine::Sqlite && files_.size() > 1 && !uowRollbackJournal(cn_, alias)) {
            release();
            return fail(status, DbBusy,
                        QStringLiteral("'%1' başka bir programda WAL günlüğüyle açık; işlem birimi bütün dosyalara birlikte yazılamaz").arg(f));
        }
    }
    const bool wasNested = cn_->depth() > 0;
    DbStatus st;
    if (!(shared_ ? cn_->beginUnit(&st) : cn_->begin(&st))) {
        release();
        return done(status, false, st);
    }
    begun_ = true;
    active_ = true;
    nested_ = wasNested;
    level_ = cn_->depth();
    for (auto &fn : pending_)
        cn_->deferUntilCommit(std::move(fn));
    pending_.clear();
    return done(status, true, st);
}

// Rolls back every level down to and including `depth`.
bool DbUnitOfWork::unwindTo(int depth, DbStatus *status)
{
    bool ok = true;
    DbStatus first;
    while (cn_ && cn_->isOpen() && cn_->depth() >= depth) {
        DbStatus st;
        if (!cn_->rollback(&st) && ok) {
            ok = false;
            first = st;
        }
    }
    if (status)
        *status = first;
    return ok;
}

// Left attached, the other files would be write-locked by every later
// transaction of the connection.
void DbUnitOfWork::release()
{
    if (!cn_ || !cn_->isOpen())
        return;
    for (const QString &f : std::as_const(files_))
        cn_->releaseAttachment(f);
}

bool DbUnitOfWork::commit(DbStatus *status)
{
    if (!active_)
        return fail(status, DbTransaction, QStringLiteral("Açık bir işlem birimi yok"));
    active_ = false;
    if (!cn_->isOpen())
        return fail(status, DbNotOpen, QStringLiteral("İşlem biriminin bağlantısı kapandı"));
    const int d = cn_->depth();
    if (d < level_)
        return fail(status, DbTransaction, QStringLiteral("İşlem biriminin işlemi dışarıdan kapatıldı"));
    if (d > level_) {
        // Work of a level nobody committed cannot be taken as done.
        unwindTo(level_, nullptr);
        release();
        return fail(status, DbTransaction,
                    QStringLiteral("İşlem birimi içinde kapatılmamış işlemler kaldı; bütün değişiklikler geri alındı"));
    }
    DbStatus st;
    const bool ok = cn_->commit(&st);
    release();
    return done(status, ok, st);
}

bool DbUnitOfWork::commitWith(const QString &layerSql, const QVariantList &params, DbStatus *status)
{
    if (!active_)
        return fail(status, DbTransaction, QStringLiteral("Açık bir işlem birimi yok"));
    if (!cn_->isOpen() || cn_->depth() != level_) {
        // commit() says what is wrong, and undoes what it must.
        if (!exec(layerSql, params, status)) {
            active_ = false;
            unwindTo(level_, nullptr);
            release();
            return false;
        }
        return commit(status);
    }
    active_ = false;
    DbStatus st;
    const bool ok = level_ == 1 ? cn_->execThenCommit(layerSql, params, &st)
                                : cn_->exec(layerSql, params, &st) && cn_->commit(&st);
    if (!ok && cn_->isOpen() && cn_->depth() >= level_)
        unwindTo(level_, nullptr);
    release();
    return done(status, ok, st);
}

bool DbUnitOfWork::rollback(DbStatus *status)
{
    if (!active_) {
        pending_.clear();
        return fail(status, DbTransaction, QStringLiteral("Açık bir işlem birimi yok"));
    }
    active_ = false;
    if (!cn_->isOpen())
        return fail(status, DbNotOpen, QStringLiteral("İşlem biriminin bağlantısı kapandı"));
    if (cn_->depth() < level_)
        return fail(status, DbTransaction, QStringLiteral("İşlem biriminin işlemi dışarıdan kapatıldı"));
    DbStatus st;
    const bool ok = unwindTo(level_, &st);
    release();
    return done(status, ok, st);
}

bool DbUnitOfWork::exec(const QString &layerSql, const QVariantList &params, DbStatus *status)
{
    if (!cn_)
        return fail(status, DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
    DbStatus st;
    const bool ok = cn_->exec(layerSql, params, &st);
    return done(status, ok, st);
}

void DbUnitOfWork::onCommit(std::function<void()> fn)
{
    if (!fn)
        return;
    if (active_ && cn_ && cn_->isOpen() && cn_->depth() >= level_)
        cn_->deferUntilCommit(std::move(fn));
    else if (!begun_)
        pending_.push_back(std::move(fn));
    // a unit that has ended has nothing left to wait for
}

}  // namespace qx
