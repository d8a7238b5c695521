#include "common/data/broker/DeliveredRowsBeyan.h"

#include <QtCore/QSet>

namespace DeliveredRows {

namespace {

const QString kGecColumns = QString::fromUtf8(
    "Ref, [Tablo_No], [Açıklama], [Faaliyet Kodu], HKod, TanimType, BA_Vergi, [İşlem], [Kurum_Gelir], AfterColUpdate_Tutar, "
    "ISVisible, [fld00_sortScreenæ], RowFormat, EditType, fld00_yurticiAsgariæ");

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

}  // namespace

bool fillGecici(int moduleKind, const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common, QString *error)
{
    const QString sablon = QStringLiteral("BYN_Gec_TanimSablon"), tanim = QStringLiteral("Byn_Gec_Tanim_20");
    if (!common->tableExists(sablon) || !year->tableExists(QStringLiteral("Byn_Gec_On_20")))
        return true;
    const bool gl = moduleKind == 3 && year->tableExists(tanim);
    qx::DbRows defs;
    bool addDefs = false;
    if (gl) {
        qx::DbRows count;
        if (!drbRows(year, QStringLiteral("SELECT COUNT(*) FROM ") + tanim, &count, error))
            return false;
        addDefs = !count.rows.empty() && count.rows.front().at(0).toLongLong() == 0;
    }
    if (addDefs && !drbRows(common, QStringLiteral("SELECT ") + kGecColumns + QStringLiteral(" FROM ") + sablon +
                                        QStringLiteral(" ORDER BY Ref"),
                            &defs, error))
        return false;
    // The lines: of the year's definitions (with those about to go in), or
    // of the template's income lines where a ledger keeps no definitions.
    qx::DbRows refs, have;
    if (!addDefs &&
        !drbRows(gl ? year : common,
                 gl ? QString::fromUtf8("SELECT Ref, [Açıklama] FROM Byn_Gec_Tanim_20")
                    : QString::fromUtf8("SELECT Ref, [Açıklama] FROM BYN_Gec_TanimSablon WHERE ( [Kurum_Gelir] LIKE '%Gelir%' )"),
                 &refs, error))
        return false;
    if (!drbRows(year, QString::fromUtf8("SELECT Ref, [Dönem] FROM Byn_Gec_On_20"), &have, error))
        return false;
    QSet<qint64> present;
    for (const auto &r : have.rows)
        present.insert(r.at(0).toLongLong() * 10 + r.at(1).toLongLong());
    QList<QVariantList> lines;
    QSet<qint64> seen;
    const auto &source = addDefs ? defs.rows : refs.rows;
    for (const auto &r : source) {
        const qint64 ref = r.at(0).toLongLong();
        if (seen.contains(ref))
            continue;
        seen.insert(ref);
        for (int q = 1; q <= 4; ++q)
            if (!present.contains(ref * 10 + q))
                lines << QVariantList{r.at(0), addDefs ? r.at(2) : r.at(1), q};
    }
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
    if (ok && !lines.isEmpty())
        ok = year->execMany(QString::fromUtf8("INSERT INTO Byn_Gec_On_20 ( Ref, [Açıklama], [Dönem] ) VALUES ( ?, ?, ? )"), lines,
                            &st);
    if (!ok || !year->commit(&st)) {
        year->rollback();
        if (error)
            *error = st.message;
        return false;
    }
    return true;
}

}  // namespace DeliveredRows
