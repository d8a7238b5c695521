/*
 * Brings a year database up to the rows the program delivers with it, mostly from template tables
 * in the common database. The module kind decides which steps run. They look at what the year
 * already holds and add only what it lacks, so rows the office has changed stay as they are and a
 * repeated run adds nothing new. A step whose tables do not exist is skipped and counts as
 * success. The steps commit separately: a failure ends the run but leaves the earlier steps' rows,
 * and a later run goes on from there.
 */
#include "common/data/broker/DeliveredRows.h"
#include "common/data/broker/DeliveredRowsBeyan.h"

#include "common/helpers/QxCore.h"

#include <QtCore/QDate>

#include <algorithm>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

namespace DeliveredRows {

namespace {

// Reads rows with layer SQL: the text is first rewritten for the connection's engine, then run. It
// holds a reference to the caller's connection pointer, so it must not outlive it. *out is to be
// used only when rows() returned true.
struct Reader {
    const qx::DbConnectionPtr &cn;
    QString *error;

    bool rows(const QString &sql, qx::DbRows *out) const
    {
        QString engineSql;
        qx::DbStatus st;
        if (!cn->rewrite(sql, &engineSql, &st) || !cn->execRows(engineSql, {}, out, &st)) {
            if (error)
                *error = st.message;
            return false;
        }
        return true;
    }
};

// Returns false so that a caller can report and leave in one statement. A null error pointer just
// drops the message.
bool fail(QString *error, const qx::DbStatus &st)
{
    if (error)
        *error = st.message;
    return false;
}

// Id must stay first: fill() takes the first value as the line's key and puts the period right
// after it. The other ten columns follow in the order of the INSERT into Byn_Kdv, so a change here
// needs the same change there.
const QString kLineColumns = QStringLiteral("Id, KodNo, Level, [Sırala], [Açıklama], RowFormat, Enbl_Matrah, "
                                            "Enbl_OranKdv, Enbl_OranTevk, Enbl_Vergi, Enbl_YukVergi");
// The same list serves the SELECT and the INSERT, so values need no reordering. The INSERT has
// eleven placeholders, one for each column here.
const QString kDefColumns = QStringLiteral("RowId, [Tablo No], [Sırala], Kod, [Madde No], [Açıklama], [HKod Matrah], "
                                           "[BA Matrah], [Oran Kdv], [HKod Vergi], [BA Vergi]");

// A declaration's template lines for each of the twelve periods the year's
// table lacks, in one transaction: each new row is the template row's key,
// the period, the template's other columns, then `extra`.
bool fillPeriods(const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common, QString *error, const QString &yearTable,
                 const QString &commonTable, const QString &templateSql, const QString &haveSql, const QString &insertSql,
                 const QVariantList &extra = {})
{
    // A year or common database without the table is no error; there is nothing to fill.
    if (!year->tableExists(yearTable) || !common->tableExists(commonTable))
        return true;
    const Reader fromCommon{common, error}, fromYear{year, error};
    qx::DbRows lines, have;
    if (!fromCommon.rows(templateSql, &lines) || !fromYear.rows(haveSql, &have))
        return false;
    // The key is the line's reference and the period as text, so haveSql must select them in that
    // order. The bar keeps pairs apart: without it, "1" with period 12 and "11" with period 2
    // would both read "112".
    QSet<QString> present;
    for (const auto &r : have.rows)
        present.insert(r.at(0).toString() + QLatin1Char('|') + r.at(1).toString());
    QList<QVariantList> add;
    for (int p = 1; p <= 12; ++p)
        for (const auto &r : lines.rows)
            if (!present.contains(r.at(0).toString() + QLatin1Char('|') + QString::number(p))) {
                // The period goes in second place. For the withholding lines, a template row (No,
                // Level, SCR_Sort, Açıklama) in period 3 becomes (No, 3, Level, SCR_Sort,
                // Açıklama, "0"), six values for the six placeholders of insertSql.
                QVariantList v{r.at(0), p};
                for (int i = 1; i < r.size(); ++i)
                    v << r.at(i);
                add << v + extra;
            }
    if (add.isEmpty())
        return true;
    qx::DbStatus st;
    if (!year->begin(&st))
        return fail(error, st);
    // A failed commit is rolled back like a failed insert. The rollback is not given st, so the
    // message reported is that of the step that failed.
    if (!year->execMany(insertSql, add, &st) || !year->commit(&st)) {
        year->rollback();
        return fail(error, st);
    }
    return true;
}

// The fourth VAT declaration's lines.
bool fillKdv4(const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common, QString *error)
{
    // Four template columns and the period make up the five placeholders. The reference stands
    // first in both SELECTs, as the key is built from it.
    return fillPeriods(year, common, error, QString::fromUtf8("tbl_bynKdv4æ"), QStringLiteral("BYN_Kdv4_Sablon"),
                       QString::fromUtf8("SELECT fld_str_refæ, fld_int_sortæ, fld_str_infoæ, fld_dbl_oranæ FROM BYN_Kdv4_Sablon "
                                         "ORDER BY fld_int_sortæ"),
                       QString::fromUtf8("SELECT fld_str_refæ, fld_int_monthæ FROM tbl_bynKdv4æ"),
                       QString::fromUtf8("INSERT INTO tbl_bynKdv4æ ( fld_str_refæ, fld_int_monthæ, fld_int_sortæ, fld_str_infoæ, "
                                         "fld_dbl_oranæ ) VALUES ( ?, ?, ?, ?, ? )"));
}

// The withholding declaration's front lines (a quarterly filer uses the first
// four periods, or the quarter-end months).
bool fillStp(const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common, QString *error)
{
    // The closing "0" is for Kod, which the template does not supply; it is the same in each new
    // row.
    return fillPeriods(year, common, error, QStringLiteral("Byn_Stp_On"), QStringLiteral("BYN_Stp_Sablon"),
                       QStringLiteral("SELECT [No], Level, SCR_Sort, [Açıklama] FROM BYN_Stp_Sablon ORDER BY SCR_Sort"),
                       QStringLiteral("SELECT [No], [Dönem] FROM Byn_Stp_On"),
                       QStringLiteral("INSERT INTO Byn_Stp_On ( [No], [Dönem], Level, SCR_Sort, [Açıklama], Kod ) "
                                      "VALUES ( ?, ?, ?, ?, ?, ? )"),
                       {QStringLiteral("0")});
}

// The second VAT declaration's first-page lines.
bool fillKdv2(const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common, QString *error)
{
    // The template gives only the reference, so a new row is just (Ref, period) and its other
    // columns are left to the table's defaults.
    return fillPeriods(year, common, error, QStringLiteral("Byn_Kdv2_On"), QStringLiteral("BYN_Kdv2_Sablon"),
                       QStringLiteral("SELECT Ref FROM BYN_Kdv2_Sablon ORDER BY SCR_Sort"),
                       QStringLiteral("SELECT Ref, [Dönem] FROM Byn_Kdv2_On"),
                       QStringLiteral("INSERT INTO Byn_Kdv2_On ( Ref, [Dönem] ) VALUES ( ?, ? )"));
}

// The business-ledger year's own rows: the expense book's opening row (RowID
// 0, 1 January of the file's year, "Dönembaşı") and group 1 "Genel" of both
// books, which cannot be deleted; in one transaction.
bool fillBusinessBooks(const qx::DbConnectionPtr &year, QString *error)
{
    // Both tables are needed; when one is missing, the other is left alone too.
    if (!year->tableExists(QStringLiteral("ISL_Gider")) || !year->tableExists(QStringLiteral("ISL_Grup")))
        return true;
    bool yearOk = false;
    // The year is read from the first four characters of the file name: "2024muh.wdb" gives 2024.
    const int y = QFileInfo(year->path()).fileName().left(4).toInt(&yearOk);
    if (!yearOk || y < 1900)
        return true;  // not a year file by name: nothing is known of its year
    qx::DbStatus st;
    if (!year->begin(&st))
        return fail(error, st);
    // The chain stops at the first failure, so st holds that step's message. The NOT EXISTS tests
    // look only at the row number, so an opening row or group the office has edited is neither
    // doubled nor reset.
    const bool ok =
        year->exec(QStringLiteral("INSERT INTO ISL_Gider ( RowID, Tarih, [Açıklama] ) SELECT 0, ?, ? "
                                  "WHERE NOT EXISTS ( SELECT * FROM ISL_Gider WHERE RowID = 0 )"),
                   {qx::dayNumber(QDate(y, 1, 1)), QString::fromUtf8("Dönembaşı")}, &st) &&
        year->exec(QString::fromUtf8("INSERT INTO ISL_Grup ( RowId, [Grup Adı], Gelir, Gider, [Sütun1], [Sütun2], "
                                     "[Silinebilir] ) SELECT 1, 'Genel', True, True, True, True, False "
                                     "WHERE NOT EXISTS ( SELECT * FROM ISL_Grup WHERE RowId = 1 )"),
                   {}, &st) &&
        year->commit(&st);
    if (!ok) {
        year->rollback();
        return fail(error, st);
    }
    return true;
}

// The withholding-VAT rates of the common template a year file lacks by
// their text, numbered on after its highest; in one transaction.
bool fillTevkOran(const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common, QString *error)
{
    if (!year->tableExists(QStringLiteral("ISL_TevkOran")) || !common->tableExists(QStringLiteral("ISL_TevkOran_Sablon")))
        return true;
    const Reader fromCommon{common, error}, fromYear{year, error};
    qx::DbRows rates, have;
    if (!fromCommon.rows(QStringLiteral("SELECT Oran FROM ISL_TevkOran_Sablon ORDER BY RowID"), &rates) ||
        !fromYear.rows(QStringLiteral("SELECT RowID, Oran FROM ISL_TevkOran"), &have))
        return false;
    // Rates are compared as trimmed text, not by number, because the year file numbers them on its
    // own. If it holds only (7, "9/10") and the template has "5/10" and "9/10", the one row added
    // is (8, "5/10").
    QSet<QString> present;
    // Starting at 0 makes the first rate of an empty table number 1. Gaps below the highest number
    // are not filled.
    qint64 last = 0;
    for (const auto &r : have.rows) {
        last = std::max(last, r.at(0).toLongLong());
        present.insert(r.at(1).toString().trimmed());
    }
    QList<QVariantList> add;
    for (const auto &r : rates.rows)
        if (!present.contains(r.at(0).toString().trimmed()))
            add << QVariantList{++last, r.at(0)};
    if (add.isEmpty())
        return true;
    qx::DbStatus st;
    if (!year->begin(&st))
        return fail(error, st);
    if (!year->execMany(QStringLiteral("INSERT INTO ISL_TevkOran ( RowID, Oran ) VALUES ( ?, ? )"), add, &st) || !year->commit(&st)) {
        year->rollback();
        return fail(error, st);
    }
    return true;
}

// The employer's fifteen extra-payment and fifteen extra-deduction slots,
// not in use until the office names them; a payment enters every base, a
// deduction none, until the office says otherwise; and department 1.
bool fillPayrollSlots(const qx::DbConnectionPtr &year, QString *error)
{
    // The three base columns of a slot share one starting value, inBases.
    struct Slots {
        const char *table, *name;
        bool inBases;
    };
    for (const Slots &t : {Slots{"PRS_EkOdeme", "Ek Ödeme", true}, Slots{"PRS_EkKesinti", "Ek Kesinti", false}}) {
        // The table names are plain ASCII, but the slot names hold Turkish letters and must be
        // read as UTF-8 below.
        const QString table = QString::fromLatin1(t.table);
        if (!year->tableExists(table))
            continue;
        QList<QVariantList> rows;
        // Seven values for seven placeholders: the number comes first as RowId and again last for
        // the NOT EXISTS test. Payment slot 3 is (3, false, "Ek Ödeme 03", true, true, true, 3).
        for (int i = 1; i <= 15; ++i)
            rows << QVariantList{i, false, QStringLiteral("%1 %2").arg(QString::fromUtf8(t.name)).arg(i, 2, 10, QLatin1Char('0')),
                                 t.inBases, t.inBases, t.inBases, i};
        qx::DbStatus st;
        // Payments and deductions have a transaction each, so a failure on the deductions leaves
        // the payment slots in place.
        if (!year->begin(&st))
            return fail(error, st);
        // The table name is put in at both %1 marks, the insert and the test. A slot that exists
        // is not touched, so names and settings given by the office survive.
        if (!year->execMany(QStringLiteral("INSERT INTO %1 ( RowId, [Uygula], [Adı], [SSK Matrah], [GV Matrah], [DV Matrah] ) "
                                           "SELECT ?, ?, ?, ?, ?, ? WHERE NOT EXISTS ( SELECT * FROM %1 WHERE RowId = ? )")
                                .arg(table),
                            rows, &st)
            || !year->commit(&st)) {
            year->rollback();
            return fail(error, st);
        }
    }
    // Department 1 "(Genel)", every employee's default department.
    if (year->tableExists(QStringLiteral("PRS_Departman"))) {
        qx::DbStatus st;
        // A single statement, so no transaction is opened around it.
        if (!year->exec(QString::fromUtf8("INSERT INTO PRS_Departman ( RowId, [Adı] ) SELECT 1, ? "
                                          "WHERE NOT EXISTS ( SELECT * FROM PRS_Departman WHERE RowId = 1 )"),
                        {QStringLiteral("(Genel)")}, &st))
            return fail(error, st);
    }
    return true;
}

}  // namespace

// Returns true also when there was nothing to do, so true does not prove that rows were added.
// With a null or closed connection it does nothing and leaves *error alone.
bool fill(int moduleKind, const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common, QString *error)
{
    if (!year || !common || !year->isOpen() || !common->isOpen())
        return true;
    // Kinds 2, 3 and 5 share the declaration lines; 2 adds the business books and rates, 3 the
    // offset template, the fourth VAT declaration and the definitions. Kind 4 gets only the
    // payroll slots, and other kinds get nothing.
    const bool ledger = moduleKind == 2 || moduleKind == 3 || moduleKind == 5;
    // The general ledger's one VAT-offset template: its header, RowID -1.
    if (moduleKind == 3 && year->tableExists(QStringLiteral("MUH_SihirbazAna"))) {
        qx::DbStatus st;
        if (!year->exec(QStringLiteral("INSERT INTO MUH_SihirbazAna ( RowID, [Sihirbaz Adı], [Sihirbaz Tipi] ) SELECT -1, "
                                       "'KDV Mahsup', 3 WHERE NOT EXISTS ( SELECT * FROM MUH_SihirbazAna WHERE RowID = -1 )"),
                        {}, &st))
            return fail(error, st);
    }
    if (moduleKind == 2 && (!fillBusinessBooks(year, error) || !fillTevkOran(year, common, error)))
        return false;
    if (moduleKind == 4 && !fillPayrollSlots(year, error))
        return false;
    if (moduleKind == 3 && !fillKdv4(year, common, error))
        return false;
    if (ledger && !fillStp(year, common, error))
        return false;
    if (ledger && !fillKdv2(year, common, error))
        return false;
    if (ledger && (!fillGecici(moduleKind, year, common, error) || !fillYillik(moduleKind, year, common, error)))
        return false;
    // This return also passes over the definitions further down: they are looked at only when the
    // tables for the declaration lines exist on both sides.
    if (!ledger || !year->tableExists(QStringLiteral("Byn_Kdv")) || !common->tableExists(QStringLiteral("BYN_Kdv1_Sablon")))
        return true;
    const Reader fromCommon{common, error}, fromYear{year, error};
    // The first VAT declaration's lines: twelve periods (a quarterly filer
    // uses the first four), the pairs (Id, Dönem) the file lacks.
    qx::DbRows lines, have;
    if (!fromCommon.rows(QStringLiteral("SELECT ") + kLineColumns + QStringLiteral(" FROM BYN_Kdv1_Sablon ORDER BY Id"), &lines) ||
        !fromYear.rows(QStringLiteral("SELECT Id, [Dönem] FROM Byn_Kdv"), &have))
        return false;
    // Id and period are packed into one number, Id * 100 + period. Two digits are enough for
    // periods 1 to 12: Id 7 in period 12 is 712, Id 71 in period 2 is 7102.
    QSet<qint64> present;
    for (const auto &r : have.rows)
        present.insert(r.at(0).toLongLong() * 100 + r.at(1).toLongLong());
    QList<QVariantList> newLines;
    for (int p = 1; p <= 12; ++p)
        for (const auto &r : lines.rows)
            if (!present.contains(r.at(0).toLongLong() * 100 + p)) {
                // Same layout as in fillPeriods: the key, the period, then the remaining template
                // columns.
                QVariantList v{r.at(0), p};
                for (int i = 1; i < r.size(); ++i)
                    v << r.at(i);
                newLines << v;
            }
    // The definitions a general-ledger year starts with, only into an empty table.
    qx::DbRows defs;
    bool addDefs = false;
    if (moduleKind == 3 && year->tableExists(QStringLiteral("Byn_Kdv_Tanim")) &&
        common->tableExists(QStringLiteral("BYN_Kdv1_TanimSablon"))) {
        qx::DbRows count;
        if (!fromYear.rows(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv_Tanim"), &count))
            return false;
        // A single existing definition is enough to keep all the delivered ones out, so one the
        // office has deleted does not return while others remain.
        addDefs = !count.rows.empty() && count.rows.front().at(0).toLongLong() == 0;
        if (addDefs && !fromCommon.rows(QStringLiteral("SELECT ") + kDefColumns +
                                            QStringLiteral(" FROM BYN_Kdv1_TanimSablon ORDER BY RowId"),
                                        &defs))
            return false;
    }
    // With nothing to add, no transaction is opened on the year file.
    if (newLines.isEmpty() && (!addDefs || defs.rows.empty()))
        return true;
    qx::DbStatus st;
    if (!year->begin(&st))
        return fail(error, st);
    // Lines and definitions go in together or not at all. A partly filled definition table would
    // no longer be empty, and the next run would then not complete it.
    bool ok = true;
    if (!newLines.isEmpty())
        ok = year->execMany(QStringLiteral("INSERT INTO Byn_Kdv ( Id, [Dönem], KodNo, Level, [Sırala], [Açıklama], "
                                           "RowFormat, Enbl_Matrah, Enbl_OranKdv, Enbl_OranTevk, Enbl_Vergi, "
                                           "Enbl_YukVergi ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                            newLines, &st);
    if (ok && addDefs && !defs.rows.empty()) {
        QList<QVariantList> v;
        for (const auto &r : defs.rows)
            v << QVariantList(r.begin(), r.end());
        ok = year->execMany(QStringLiteral("INSERT INTO Byn_Kdv_Tanim ( ") + kDefColumns +
                                QStringLiteral(" ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                            v, &st);
    }
    if (!ok) {
        year->rollback();
        return fail(error, st);
    }
    if (!year->commit(&st)) {
        year->rollback();
        return fail(error, st);
    }
    return true;
}

}  // namespace DeliveredRows
