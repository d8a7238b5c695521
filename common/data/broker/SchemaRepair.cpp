/*
 * Compares a database snapshot with the master schema and applies the difference. Planning only
 * builds a list of steps and touches no database; the run takes the snapshot, plans from it, and
 * carries out the steps through the target inside one transaction. The order of the list matters:
 * each table is completed first, then come the row copies, then the views. Lookups in the snapshot
 * use folded names, while steps carry the master's own spelling so that the run can find the
 * definitions again.
 */
#include "common/data/broker/SchemaRepair.h"

#include "common/helpers/QxCore.h"

#include <QtCore/QCryptographicHash>

bool SchemaSnapshot::hasTable(const QString &table) const
{
    return columns.contains(qx::foldTr(table));
}

// An unknown table counts as having no columns, so the answer is false and not an error.
bool SchemaSnapshot::hasColumn(const QString &table, const QString &column) const
{
    const auto it = columns.constFind(qx::foldTr(table));
    return it != columns.cend() && it->contains(qx::foldTr(column));
}

// Hashes only the SQL, so renaming a view or changing its tags or order leaves the digest as it
// is.
QString SchemaRepair::viewDigest(const MasterView &view)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(view.sql.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QList<RepairStep> SchemaRepair::plan(const MasterSchema &master, int moduleKind, int dbKind,
                                     const SchemaSnapshot &now, bool copyMode)
{
    QList<RepairStep> steps;
    // A file without any table of its schema is new: its rows come from the master rows.
    bool existing = false;
    // One table already present is enough. With tables A and B in the schema and only A in the
    // file, B counts as added later and gets its fill step; with neither present, no fill is
    // planned.
    for (const MasterTable *t : master.tablesFor(moduleKind, dbKind))
        existing = existing || now.hasTable(t->name);
    for (const MasterTable *t : master.tablesFor(moduleKind, dbKind)) {
        if (!now.hasTable(t->name)) {
            steps.append({RepairStep::CreateTable, t->name, QString()});
            // A missing table needs all its indexes. The dropped ones are passed over, since a
            // table just created cannot hold them.
            for (const MasterIndex &ix : t->indexes)
                steps.append({RepairStep::CreateIndex, t->name, ix.name});
            if (existing && !t->fillSql.isEmpty())
                steps.append({RepairStep::FillRows, t->name, QString()});
            continue;
        }
        bool added = false;
        for (const MasterField &f : t->fields) {
            if (!now.hasColumn(t->name, f.name)) {
                steps.append({RepairStep::AddField, t->name, f.name});
                added = true;
            }
        }
        // One fill step serves the whole table, however many fields were added, and it follows
        // them because its statement may name the new fields.
        if (added && !t->fillSql.isEmpty())
            steps.append({RepairStep::FillRows, t->name, QString()});
        for (const MasterIndex &ix : t->indexes) {
            if (!now.indexes.contains(qx::foldTr(ix.name)))
                steps.append({RepairStep::CreateIndex, t->name, ix.name});
        }
        for (const QString &ix : t->droppedIndexes) {
            if (now.indexes.contains(qx::foldTr(ix)))
                steps.append({RepairStep::DropIndex, t->name, ix});
        }
    }
    // Copies run once every table is complete, in the master's order.
    if (copyMode) {
        // The copy steps do not depend on what is missing, so in copy mode a table with a copy
        // statement is copied even when its structure is up to date.
        for (const MasterTable *t : master.tablesFor(moduleKind, dbKind)) {
            if (!t->copySql.isEmpty())
                steps.append({RepairStep::CopyRows, t->name, QString()});
        }
    }
    for (const MasterView *v : master.viewsFor(moduleKind, dbKind)) {
        const auto it = now.views.constFind(qx::foldTr(v->name));
        // An unknown digest is stored as "", which never equals a computed one, so such a view is
        // created again.
        if (it == now.views.cend() || *it != viewDigest(*v))
            steps.append({RepairStep::CreateView, v->name, QString()});
    }
    return steps;
}

int SchemaRepair::run(const MasterSchema &master, int moduleKind, int dbKind, SchemaTarget &target,
                      const QString &mode, const QString &version, QString *error,
                      QList<RepairStep> *done, const std::function<void(const RepairStep &)> &progress)
{
    const bool copyMode = mode.compare(QLatin1String("Copy"), Qt::CaseInsensitive) == 0;
    // This return and the next leave *error untouched, so the status code is all the caller gets.
    if (!copyMode && mode.compare(QLatin1String("Repair"), Qt::CaseInsensitive) != 0)
        return BadMode;
    if (master.tables.isEmpty())
        return NoMaster;
    SchemaSnapshot now;
    QString why;
    if (!target.snapshot(&now, &why)) {
        if (error)
            *error = why;
        return TargetUnreadable;
    }
    const QList<RepairStep> steps = plan(master, moduleKind, dbKind, now, copyMode);
    // An empty version means no stamping. With no steps and no stamp due, the run ends without
    // opening a transaction.
    const bool stamp = !version.isEmpty() && target.version() != version;
    if (steps.isEmpty() && !stamp)
        return Ok;
    if (!target.begin()) {
        if (error)
            *error = QStringLiteral("transaction could not begin");
        return TargetUnreadable;
    }
    for (const RepairStep &s : steps) {
        if (progress)
            progress(s);
        // For a view step this looks up a view name, so t may be null; only the table steps use
        // it.
        const MasterTable *t = master.table(s.table);
        bool ok = false;
        switch (s.kind) {
        case RepairStep::CreateTable:
            ok = target.createTable(*t, &why);
            break;
        case RepairStep::AddField:
            ok = target.addField(t->name, *t->field(s.detail), &why);
            break;
        case RepairStep::CreateIndex: {
            const MasterIndex *ix = nullptr;
            for (const MasterIndex &i : t->indexes)
                ix = (i.name == s.detail) ? &i : ix;
            // ix stays null when no index has that name, and the step then fails without calling
            // the target.
            ok = ix && target.createIndex(t->name, *ix, &why);
            break;
        }
        case RepairStep::CopyRows:
            ok = target.copyRows(*t, &why);
            break;
        case RepairStep::FillRows:
            ok = target.fillRows(*t, &why);
            break;
        case RepairStep::DropIndex:
            ok = target.dropIndex(t->name, s.detail, &why);
            break;
        case RepairStep::CreateView:
            for (const MasterView &v : master.views) {
                if (v.name == s.table)
                    ok = target.createView(v, viewDigest(v), &why);
            }
            break;
        }
        if (!ok) {
            target.rollback();
            // Gives "Table.Detail: reason", or "Table: reason" for a step without a detail.
            if (error)
                *error = s.table + (s.detail.isEmpty() ? QString() : u'.' + s.detail) + QStringLiteral(": ")
                    + why;
            return StepFailed;
        }
        // progress is called before a step and done grows after it, so a failed step is announced
        // but not listed. Steps listed before a failure stay in the list although they are rolled
        // back.
        if (done)
            done->append(s);
    }
    // The version is written inside the same transaction, so it cannot be kept without the steps
    // it stands for.
    if (stamp && !target.setVersion(version)) {
        target.rollback();
        if (error)
            *error = QStringLiteral("version could not be written");
        return StepFailed;
    }
    if (!target.commit()) {
        target.rollback();
        if (error)
            *error = QStringLiteral("commit failed");
        return StepFailed;
    }
    return Ok;
}
