/*
 * Reads, writes, copies and deletes the rows of PRS_Departman, and passes their account codes on
 * to the employees in PRS_Isci04. A write first reduces the given values to columns the table
 * really has, then opens a transaction, tests the name, picks a code and commits last; a return
 * before the commit reports no success. Names and codes that are already taken are looked up on
 * the connection being written, so a copy into another employer is tested against the target and
 * not the source. Database failures come back as Turkish texts through an error argument or the
 * result.
 */
#include "prs/core/MdlPersonel_Departman.h"

#include "common/services/MdlQuxorGenel_Counters.h"

namespace MdlPersonel {

namespace {

const QString kTable = QStringLiteral("PRS_Departman");

// Fills the reason when the caller wants one and returns false, so a failing branch can report and
// leave in a single return statement.
bool depFail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// A column name cannot be bound like a value, and names such as "İşe Başlama Tarihi" hold spaces,
// so it is bracketed before it goes into the SQL text.
QString col(const QString &name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

// The table's columns as the database names them.
QStringList columnsOf(const ServiceDb::Connection &cn, const QString &table)
{
    QStringList out;
    // A null connection and a missing table both end in an empty list; callers take an empty list
    // to mean that the table is not there.
    const qx::DbTableInfo *info = cn && cn->tableExists(table) ? cn->tableInfo(table) : nullptr;
    if (info)
        for (const qx::DbColumnInfo &c : info->columns)
            out << c.name;
    return out;
}

// The table's own spelling of a column, "" when it has none of that name.
QString columnNamed(const QStringList &columns, const QString &name)
{
    for (const QString &c : columns)
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return QString();
}

// Counts the departments with this name. A code above 0 leaves that row out, so a department being
// updated does not collide with itself; 0 counts every row. The caller has to look at `ok` before
// `value`, since a failed count must not pass for an unused name.
Count nameCount(const ServiceDb::Connection &cn, const QString &name, qint64 exceptCode)
{
    Count c;
    bool ok = false;
    const QVariant v = exceptCode > 0
                           ? ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM PRS_Departman WHERE [Adı] = ? AND RowId <> ?"),
                                              {name, exceptCode}, 0, 0, &ok)
                           : ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM PRS_Departman WHERE [Adı] = ?"), {name},
                                              0, 0, &ok);
    c.ok = ok;
    c.value = v.toLongLong();
    if (!ok)
        c.error = QStringLiteral("Departman adları okunamadı.");
    return c;
}

// The next free code of the departments of `cn`.
bool freeCode(const ServiceDb::Connection &cn, qint64 *code, QString *error)
{
    // Both callers ask for the code inside their open transaction, shortly before the INSERT that
    // uses it.
    const MdlQuxorGenel::RowId id = MdlQuxorGenel::glYeniRowID(13, ServiceDb::DbRef(cn));
    if (!id.ok())
        return depFail(error, id.error);
    *code = id.id;
    return true;
}

}  // namespace

QString puDepGirisHata_str() { return QStringLiteral("Giriş değerlerini kontrol edin!"); }

// A missing row is not a failure: the result is true with `found` false, so callers test both.
bool prDepOku(const ServiceDb::Connection &cn, qint64 code, Record *row, bool *found, QString *error)
{
    QString why;
    if (!puIlkKayit(cn, QStringLiteral("SELECT * FROM PRS_Departman WHERE RowId = ?"), {code}, row, found, &why))
        return depFail(error, QStringLiteral("Departman okunamadı: ") + why);
    return true;
}

Text prNewName_str(const QString &oldName, const ServiceDb::Connection &cn)
{
    Text t;
    QString name = oldName;
    // Each round tests the current candidate and then builds the next one from the old name, not
    // from the last candidate. With "Depo" and "Depo-1" taken, round 1 finds "Depo" used and makes
    // "Depo-1", round 2 makes "Depo-2", and round 3 finds it free. A failed count ends the loop at
    // once with the error.
    for (int n = 1;; ++n) {
        const Count c = nameCount(cn, name, 0);
        if (!c.ok) {
            t.error = c.error;
            return t;
        }
        if (c.value == 0)
            break;
        name = oldName + QLatin1Char('-') + QString::number(n);
    }
    t.ok = true;
    t.value = name;
    return t;
}

// Insert and update share the column filter, the name test and the final exec; only the SQL and
// the place of the code among the parameters differ. `kind` starts as Failed, so a return that
// sets only `error` already reports a failure. `code` can be filled before the write succeeds, so
// it counts only when `kind` is Written.
DepYazSonuc prDepYaz(const ServiceDb::Connection &cn, DepIslem islem, qint64 code, const Record &values)
{
    DepYazSonuc r;
    const QStringList columns = columnsOf(cn, kTable);
    if (columns.isEmpty()) {
        r.error = QStringLiteral("Departman tablosu (PRS_Departman) bulunamadı.");
        return r;
    }
    // Only the table's own columns are written; RowId is the code.
    QStringList names;
    QVariantList params;
    QString name;
    // `names` and `params` grow together, and position i of one belongs to position i of the
    // other. The SQL is built from the first and bound from the second, so an entry must be added
    // to or removed from both.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const QString c = columnNamed(columns, it.key());
        if (c.isEmpty() || c.compare(QStringLiteral("RowId"), Qt::CaseInsensitive) == 0)
            continue;
        names << c;
        params << it.value();
        if (c == QStringLiteral("Adı"))
            name = it.value().toString();
    }
    const bool update = islem == DepIslem::Update;
    // Drops the name from the write and clears `name`, which also skips the name test below; the
    // other columns of department 1 can still be changed.
    if (update && code == kGenelDepartman && values.contains(QStringLiteral("Adı"))) {
        // The first department keeps its name.
        const int at = names.indexOf(QStringLiteral("Adı"));
        names.removeAt(at);
        params.removeAt(at);
        name.clear();
    }
    // Opened before the name test so that the test, the choice of the code and the write belong to
    // one transaction.
    ServiceDb::Transaction t(cn);
    if (!t.isActive()) {
        r.error = QStringLiteral("Departman yazılamadı: ") + t.error();
        return r;
    }
    // An update that carries no name skips the test, because the stored name stays as it is. An
    // insert is tested even without a name, so that a missing one is refused.
    if (!name.isEmpty() || !update) {
        const Count used = nameCount(cn, name, update ? code : 0);
        if (!used.ok) {
            r.error = used.error;
            return r;
        }
        // A blank name gets the same answer as a used one, so the caller shows a single refusal
        // for both.
        if (used.value > 0 || name.trimmed().isEmpty()) {
            r.kind = DepYazSonuc::NameUsed;
            return r;
        }
    }
    QString sql, why;
    if (update) {
        // With no column left, the SET list would be empty and the statement invalid. This
        // happens, for example, when only the name of department 1 was given; it counts as
        // written.
        if (names.isEmpty()) {
            r.kind = DepYazSonuc::Written;
            r.code = code;
            return r;
        }
        QStringList sets;
        for (const QString &n : names)
            sets << col(n) + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE PRS_Departman SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE RowId = ?");
        // The WHERE mark is the last one in the statement, so the code has to follow all the
        // column values.
        params << code;
        r.code = code;
    } else {
        if (!freeCode(cn, &r.code, &r.error))
            return r;
        QStringList cols{QStringLiteral("RowId")}, marks{QStringLiteral("?")};
        for (const QString &n : names) {
            cols << col(n);
            marks << QStringLiteral("?");
        }
        sql = QStringLiteral("INSERT INTO PRS_Departman ( ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" ) VALUES ( ")
              + marks.join(QStringLiteral(", ")) + QStringLiteral(" )");
        // RowId is the first column of the INSERT, so its value goes in front. With only a name
        // given, the statement is "( [RowId], [Adı] ) VALUES ( ?, ? )" and the parameters are the
        // code and the name.
        params.prepend(r.code);
    }
    // The commit is tried only when the statement succeeded. An empty `why` therefore means that
    // the commit failed, and the reason is taken from the transaction.
    if (!ServiceDb::exec(cn, sql, params, &why) || !t.commit()) {
        r.error = QStringLiteral("Departman yazılamadı: ") + (why.isEmpty() ? t.error() : why);
        return r;
    }
    r.kind = DepYazSonuc::Written;
    return r;
}

// `ok` tells a department without employees from a count that could not be read; the value alone
// does not.
Count puDepPersonelSayisi(const ServiceDb::Connection &cn, qint64 code)
{
    Count c;
    bool ok = false;
    c.value = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM PRS_Isci04 WHERE [Departman] = ?"), {code}, 0, 0, &ok)
                  .toLongLong();
    c.ok = ok;
    if (!ok)
        c.error = QStringLiteral("Departmanın personeli okunamadı.");
    return c;
}

bool prDepDelete(const ServiceDb::Connection &cn, qint64 code, int *moved, QString *error)
{
    if (code == kGenelDepartman)
        return depFail(error, QStringLiteral("'(Genel)' departmanı silinemez."));
    ServiceDb::Transaction t(cn);
    if (!t.isActive())
        return depFail(error, QStringLiteral("Departman silinemedi: ") + t.error());
    QString why;
    int n = 0;
    // The delete, the move and the commit run in this order, and the first failure stops the rest.
    // `n` receives the row count of the UPDATE alone, which is the number of employees moved.
    if (!ServiceDb::exec(cn, QStringLiteral("DELETE FROM PRS_Departman WHERE RowId = ?"), {code}, &why)
        || !ServiceDb::exec(cn, QStringLiteral("UPDATE PRS_Isci04 SET [Departman] = ? WHERE [Departman] = ?"),
                            {kGenelDepartman, code}, &why, &n)
        || !t.commit())
        return depFail(error, QStringLiteral("Departman silinemedi: ") + (why.isEmpty() ? t.error() : why));
    if (moved)
        *moved = n;
    return true;
}

bool prDepIsvCopy(const ServiceDb::Connection &source, qint64 code, const ServiceDb::Connection &target,
                  const QString &targetName, qint64 *newCode, QString *error)
{
    Record row;
    bool found = false;
    if (!prDepOku(source, code, &row, &found, error))
        return false;
    if (!found)
        return depFail(error, QStringLiteral("Kopyalanacak departman bulunamadı."));
    const QStringList columns = columnsOf(target, kTable);
    if (columns.isEmpty())
        return depFail(error, QStringLiteral("'%1' işvereninde departman tablosu bulunamadı; hiçbir şey kopyalanmadı.")
                                  .arg(targetName));
    // Only the target is written, so only it gets a transaction; the source row has been read
    // completely by now.
    ServiceDb::Transaction t(target);
    if (!t.isActive())
        return depFail(error, QStringLiteral("Departman kopyalanamadı: ") + t.error());
    QStringList names;
    QVariantList params;
    // The two employers' tables may differ: a source column the target lacks is dropped, and the
    // others take the target's spelling. The source's RowId is never carried over.
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        const QString c = columnNamed(columns, it.key());
        if (c.isEmpty() || c.compare(QStringLiteral("RowId"), Qt::CaseInsensitive) == 0)
            continue;
        names << c;
        params << it.value();
    }
    QString sql, why;
    // Stays 1 when department 1 is overwritten; the other branch replaces it with the new code.
    // `newCode` is filled from it only after the commit.
    qint64 to = kGenelDepartman;
    if (code == kGenelDepartman) {
        bool there = false;
        Record have;
        // An UPDATE that matches no row is not an SQL error, so without this check a target
        // lacking department 1 would be reported as copied.
        if (!prDepOku(target, kGenelDepartman, &have, &there, error))
            return false;
        if (!there)
            return depFail(error, QStringLiteral("'%1' işvereninde '(Genel)' departmanı bulunamadı; hiçbir şey kopyalanmadı.")
                                      .arg(targetName));
        QStringList sets;
        for (const QString &n : names)
            sets << col(n) + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE PRS_Departman SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE RowId = ?");
        params << kGenelDepartman;
    } else {
        const Text name = prNewName_str(row.value(QStringLiteral("Adı")).toString(), target);
        if (!name.ok)
            return depFail(error, name.error);
        if (!freeCode(target, &to, error))
            return false;
        // The free name replaces the source's name by position. This must come before the code is
        // prepended, which shifts every parameter by one.
        const int at = names.indexOf(QStringLiteral("Adı"));
        if (at >= 0)
            params[at] = name.value;
        QStringList cols{QStringLiteral("RowId")}, marks{QStringLiteral("?")};
        for (const QString &n : names) {
            cols << col(n);
            marks << QStringLiteral("?");
        }
        sql = QStringLiteral("INSERT INTO PRS_Departman ( ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" ) VALUES ( ")
              + marks.join(QStringLiteral(", ")) + QStringLiteral(" )");
        params.prepend(to);
    }
    if (!ServiceDb::exec(target, sql, params, &why) || !t.commit())
        return depFail(error, QStringLiteral("Departman kopyalanamadı: ") + (why.isEmpty() ? t.error() : why));
    if (newCode)
        *newCode = to;
    return true;
}

bool prFieldExists_bln(const ServiceDb::Connection &cn, const QString &table, const QString &field)
{
    return !columnNamed(columnsOf(cn, table), field).isEmpty();
}

bool prDepHesapAlanlari(const ServiceDb::Connection &cn, QStringList *fields, QString *error)
{
    const QStringList dep = columnsOf(cn, kTable);
    // The empty test comes first for a reason: a null connection gives no columns, so `cn` is not
    // dereferenced on the right-hand side.
    if (dep.isEmpty() || !cn->tableExists(QStringLiteral("PRS_Isci04")))
        return depFail(error, QStringLiteral("Departman veya personel tablosu bulunamadı."));
    fields->clear();
    for (const QString &c : dep)
        if (c.startsWith(QStringLiteral("HKod"), Qt::CaseInsensitive) && prFieldExists_bln(cn, QStringLiteral("PRS_Isci04"), c))
            *fields << c;
    return true;
}

bool puDepHesapKodAta(const ServiceDb::Connection &cn, int *employees, QString *error)
{
    QStringList fields;
    if (!prDepHesapAlanlari(cn, &fields, error))
        return false;
    const ServiceDb::Rows deps = ServiceDb::query(cn, QStringLiteral("SELECT * FROM PRS_Departman ORDER BY RowId"));
    if (!deps.ok)
        return depFail(error, QStringLiteral("Departmanlar okunamadı: ") + deps.error);
    int total = 0;
    // No shared account column means there is nothing to assign, which is a success with 0
    // employees.
    if (fields.isEmpty()) {
        if (employees)
            *employees = 0;
        return true;
    }
    QStringList sets;
    for (const QString &f : fields)
        sets << col(f) + QStringLiteral(" = ?");
    // One statement serves all departments. With two fields it has three marks: the two codes in
    // the order of `fields`, then the department. Employees whose department has no row in
    // PRS_Departman are not touched.
    const QString sql = QStringLiteral("UPDATE PRS_Isci04 SET ") + sets.join(QStringLiteral(", "))
                        + QStringLiteral(" WHERE [Departman] = ?");
    const int idCol = int(deps.columns.indexOf(columnNamed(deps.columns, QStringLiteral("RowId"))));
    // The result positions are looked up once, in the order of `fields`, so the parameters built
    // from them line up with the SET list.
    QList<int> at;
    for (const QString &f : fields)
        at << int(deps.columns.indexOf(columnNamed(deps.columns, f)));
    ServiceDb::Transaction t(cn);
    if (!t.isActive())
        return depFail(error, QStringLiteral("Hesap kodları atanamadı: ") + t.error());
    for (const QVariantList &r : deps.rows) {
        QVariantList params;
        for (const int i : at) {
            const QVariant v = r.value(i);
            params << (v.isNull() ? QString() : v.toString());
        }
        params << r.value(idCol);
        QString why;
        int n = 0;
        // A failure at any department returns before the commit, and `employees` is left unset.
        if (!ServiceDb::exec(cn, sql, params, &why, &n))
            return depFail(error, QStringLiteral("Hesap kodları atanamadı: ") + why);
        total += n;
    }
    if (!t.commit())
        return depFail(error, QStringLiteral("Hesap kodları atanamadı: ") + t.error());
    if (employees)
        *employees = total;
    return true;
}

}  // namespace MdlPersonel
