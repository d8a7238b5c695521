/*
 * Brings the definitions of the provisional and the annual declaration from the template tables of
 * the common database into a year file, and gives every definition its amount lines. Both fill
 * functions read the template and the year's present rows first, work out in memory what is
 * missing, and then write definitions and lines in one transaction on the year connection. They
 * return true without writing when the module kind is not 3, a needed table is absent or nothing
 * is missing. Because present rows are left out, a second run on a filled file writes nothing.
 */
#include "common/data/broker/DeliveredRowsBeyan.h"

#include <QtCore/QSet>

#include <algorithm>

namespace DeliveredRows {

namespace {

// This one list serves both the SELECT on the template and the INSERT into the year, so values
// travel by position. Adding a column here means adding a question mark to the INSERT in
// fillGecici, which has fifteen, and keeping Ref first and [Açıklama] third, since the code reads
// them as r.at(0) and r.at(2).
const QString kGecColumns = QString::fromUtf8(
    "Ref, [Tablo_No], [Açıklama], [Faaliyet Kodu], HKod, TanimType, BA_Vergi, [İşlem], [Kurum_Gelir], AfterColUpdate_Tutar, "
    "ISVisible, [fld00_sortScreenæ], RowFormat, EditType, fld00_yurticiAsgariæ");

// Runs a query in two steps, first through the connection's own rewrite and then as the text that
// gave. If either fails, the status message goes to `error`, which may be null.
bool drbRows(const qx::DbConnectionPtr &cn, const QString &sql, qx::DbRows *out, QString *error)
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

// Leaves in `defs` (template rows, Ref first) those whose Ref the year's
// definitions (`have`, Ref first) do not hold.
void drbEksikTanimlar(const qx::DbRows &have, qx::DbRows *defs)
{
    QSet<qint64> refs;
    for (const auto &r : have.rows)
        refs.insert(r.at(0).toLongLong());
    auto &rows = defs->rows;
    // The set starts with the year's Refs and grows with each template row kept, so a Ref that
    // stands twice in the template goes in once. With 5 in the year and 5, 7, 7 in the template, a
    // single 7 is left.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const auto &r) {
                                  const qint64 ref = r.at(0).toLongLong();
                                  if (refs.contains(ref))
                                      return true;
                                  refs.insert(ref);
                                  return false;
                              }),
               rows.end());
}

}  // namespace

bool fillGecici(int moduleKind, const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common, QString *error)
{
    const QString sablon = QStringLiteral("BYN_Gec_TanimSablon"), tanim = QStringLiteral("Byn_Gec_Tanim_20");
    // Only the general ledger keeps definitions; the other ledgers' lines come with their own readers.
    if (moduleKind != 3 || !common->tableExists(sablon) || !year->tableExists(QStringLiteral("Byn_Gec_On_20")) ||
        !year->tableExists(tanim))
        return true;
    // The delivered lines the year's definitions lack (all of them for a new
    // file, those delivered since for an older one); a line the year has is
    // the user's and stays as it is.
    qx::DbRows defs, refs, have;
    if (!drbRows(year, QString::fromUtf8("SELECT Ref, [Açıklama] FROM Byn_Gec_Tanim_20"), &refs, error) ||
        !drbRows(common, QStringLiteral("SELECT ") + kGecColumns + QStringLiteral(" FROM ") + sablon + QStringLiteral(" ORDER BY Ref"),
                 &defs, error))
        return false;
    // From here on `defs` holds just what will be inserted, while `refs` still holds the
    // definitions the year already had; together they are all the definitions the year will have.
    drbEksikTanimlar(refs, &defs);
    if (!drbRows(year, QString::fromUtf8("SELECT Ref, [Dönem] FROM Byn_Gec_On_20"), &have, error))
        return false;
    QSet<qint64> present;
    // Ref and quarter are packed into one number: Ref 12 in quarter 3 becomes 123. The last digit
    // is the quarter, so two pairs cannot meet as long as the quarter stays below ten.
    for (const auto &r : have.rows)
        present.insert(r.at(0).toLongLong() * 10 + r.at(1).toLongLong());
    QList<QVariantList> lines;
    QSet<qint64> seen;
    // Adds the absent quarters of one definition. If quarters 1 and 2 of a Ref are present, lines
    // for 3 and 4 are added; a Ref met before is passed over, or its lines would go in twice.
    const auto quarters = [&](const QVariant &ref, const QVariant &aciklama) {
        if (seen.contains(ref.toLongLong()))
            return;
        seen.insert(ref.toLongLong());
        for (int q = 1; q <= 4; ++q)
            if (!present.contains(ref.toLongLong() * 10 + q))
                lines << QVariantList{ref, aciklama, q};
    };
    // The year's own definitions come first, so a definition whose text was changed there gives
    // that text to its new lines.
    for (const auto &r : refs.rows)
        quarters(r.at(0), r.at(1));
    for (const auto &r : defs.rows)
        quarters(r.at(0), r.at(2));
    // Tested before begin, so that a complete file is opened and closed without a transaction.
    if (lines.isEmpty() && defs.rows.empty())
        return true;
    qx::DbStatus st;
    if (!year->begin(&st)) {
        if (error)
            *error = st.message;
        return false;
    }
    bool ok = true;
    if (!defs.rows.empty()) {
        QList<QVariantList> v;
        for (const auto &r : defs.rows)
            v << QVariantList(r.begin(), r.end());
        ok = year->execMany(QStringLiteral("INSERT INTO ") + tanim + QStringLiteral(" ( ") + kGecColumns +
                                QStringLiteral(" ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                            v, &st);
    }
    // Lines are written even when no definition was missing, as an older file may have a
    // definition but lack some of its quarters.
    if (ok && !lines.isEmpty())
        ok = year->execMany(QString::fromUtf8("INSERT INTO Byn_Gec_On_20 ( Ref, [Açıklama], [Dönem] ) VALUES ( ?, ?, ? )"), lines,
                            &st);
    // A failed commit is handled like a failed insert: the rollback takes back definitions and
    // lines together, so neither is left without the other.
    if (!ok || !year->commit(&st)) {
        year->rollback();
        if (error)
            *error = st.message;
        return false;
    }
    return true;
}

bool fillYillik(int moduleKind, const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common, QString *error)
{
    const QString sablon = QStringLiteral("BYN_Yil_TanimSablon"), tanim = QStringLiteral("Byn_Yil_Tanim_20");
    if (moduleKind != 3 || !common->tableExists(sablon) || !year->tableExists(QStringLiteral("Byn_Yillik_20")) ||
        !year->tableExists(tanim))
        return true;
    // Here [Açıklama] is the second column, and the INSERT below has twelve question marks to
    // match the twelve names.
    const QString kolonlar = QString::fromUtf8("Ref, [Açıklama], HKod, BA_Vergi, [İşlem], Kurum_Gelir, AfterColUpdate_Tutar, "
                                               "Sort_Row, [Sayfa], ISVisible, RowFormat, EditType");
    qx::DbRows defs, refs, have;
    if (!drbRows(year, QString::fromUtf8("SELECT Ref, [Açıklama] FROM Byn_Yil_Tanim_20"), &refs, error) ||
        !drbRows(common, QStringLiteral("SELECT ") + kolonlar + QStringLiteral(" FROM ") + sablon + QStringLiteral(" ORDER BY Ref"),
                 &defs, error))
        return false;
    drbEksikTanimlar(refs, &defs);
    if (!drbRows(year, QStringLiteral("SELECT Ref FROM Byn_Yillik_20"), &have, error))
        return false;
    QSet<qint64> present;
    for (const auto &r : have.rows)
        present.insert(r.at(0).toLongLong());
    QList<QVariantList> lines;
    // Year definitions are walked before the missing template ones. Each Ref taken is put into
    // `present` at once, so that set guards against existing lines and against repeated Refs
    // alike, and no separate `seen` is needed.
    for (const auto *source : {&refs.rows, &defs.rows})
        for (const auto &r : *source) {
            const qint64 ref = r.at(0).toLongLong();
            if (!present.contains(ref)) {
                present.insert(ref);
                lines << QVariantList{r.at(0), r.at(1)};
            }
        }
    if (lines.isEmpty() && defs.rows.empty())
        return true;
    qx::DbStatus st;
    bool ok = year->begin(&st);
    if (ok && !defs.rows.empty()) {
        QList<QVariantList> v;
        for (const auto &r : defs.rows)
            v << QVariantList(r.begin(), r.end());
        ok = year->execMany(QStringLiteral("INSERT INTO ") + tanim + QStringLiteral(" ( ") + kolonlar +
                                QStringLiteral(" ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                            v, &st);
    }
    if (ok && !lines.isEmpty())
        ok = year->execMany(QString::fromUtf8("INSERT INTO Byn_Yillik_20 ( Ref, [Açıklama] ) VALUES ( ?, ? )"), lines, &st);
    if (!ok || !year->commit(&st)) {
        year->rollback();
        if (error)
            *error = st.message;
        return false;
    }
    return true;
}

}  // namespace DeliveredRows
