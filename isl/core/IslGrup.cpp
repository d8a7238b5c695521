/*
 * Checks a group's name, deletes a group, and prepares the SQL and the work database for the group
 * reports. The functions share no state and work on their arguments and the connection given to
 * them. Failures pass through failed, which hands on the database's own reason or, when there is
 * none, a fallback text. Rows of a deleted group move to group 1, so that group has to stay and is
 * refused for deletion.
 */
#include "isl/core/IslGrup.h"

#include "common/data/DbStatements.h"
#include "common/data/DbUnitOfWork.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"

namespace IslGrup {
namespace {

bool failed(qx::DbStatus *status, const qx::DbStatus &st, const QString &fallback)
{
    if (status)
        *status = st.ok() ? qx::DbStatus::error(qx::DbFailed, fallback) : st;
    return false;
}

}  // namespace

// The return value tells whether the check could be made, *ok what it found: an empty name returns
// true with *ok false. The group's own row is left out of the count, so saving it under an
// unchanged name passes.
bool adUygun(const ServiceDb::Connection &cn, const QString &name, qint32 rowId, bool *ok, qx::DbStatus *status)
{
    *ok = false;
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return true;
    QVariant n;
    qx::DbStatus st;
    if (!DbStatements::scalar(cn, QStringLiteral("SELECT COUNT(*) FROM [ISL_Grup] WHERE TRIM([Grup Adı]) = ? AND [RowId] <> ?"),
                              {trimmed, rowId}, &n, &st))
        return failed(status, st, QStringLiteral("Gruplar okunamadı"));
    *ok = n.toLongLong() == 0;
    return true;
}

bool grupSil(const ServiceDb::Connection &cn, qint32 rowId, qx::DbStatus *status)
{
    QX_TRACE("FrmIslGrup", "GridEX1_BeforeDelete");
    qx::DbStatus st;
    QVariant deletable;
    if (!DbStatements::scalar(cn, QStringLiteral("SELECT [Silinebilir] FROM [ISL_Grup] WHERE [RowId] = ?"), {rowId}, &deletable, &st))
        return failed(status, st, QStringLiteral("Grup okunamadı"));
    // An invalid flag is refused like a false one. The cleared status lets a caller tell this
    // refusal from a failed read or delete, which carry a reason.
    if (rowId == 1 || !deletable.isValid() || !mdlMainLibrary::gf_bln_toBoolean(deletable)) {
        if (status)
            *status = qx::DbStatus();
        return false;
    }
    qx::DbUnitOfWork unit(cn);
    // The chain stops at the first step that fails, with its reason in st. Both books are moved
    // before the group goes, so their rows are not left pointing at a deleted number.
    if (!unit.begin(&st) ||
        !DbStatements::exec(cn, QStringLiteral("UPDATE [ISL_Gider] SET [Grup] = 1 WHERE [Grup] = ?"), {rowId}, &st) ||
        !DbStatements::exec(cn, QStringLiteral("UPDATE [ISL_Gelir] SET [Grup] = 1 WHERE [Grup] = ?"), {rowId}, &st) ||
        !DbStatements::exec(cn, QStringLiteral("DELETE FROM [ISL_Grup] WHERE [RowId] = ?"), {rowId}, &st) || !unit.commit(&st)) {
        (void)unit.rollback();  // the statement's failure is the one reported
        return failed(status, st, QStringLiteral("Grup silinemedi"));
    }
    return true;
}

QStringList donemSonuSutunlari(const QDate &sonTarih)
{
    // Integer division picks the quarter: May gives (5 - 1) / 3 + 1 = 2, December gives 4. Without
    // a valid date the fourth quarter is taken.
    const int q = sonTarih.isValid() ? (sonTarih.month() - 1) / 3 + 1 : 4;
    return {QStringLiteral("Dönem Sonu %1 Sütun1").arg(q), QStringLiteral("Dönem Sonu %1 Sütun2").arg(q)};
}

QString detaySql(qint32 group, int year, const QDate &sonTarih)
{
    // Numbers of ours written into the text: a bound value has no type for
    // the server to match the union's columns with. Each table's columns are
    // named through its alias: the groups' "RowId" and the books' "RowID"
    // would otherwise be spelt alike in one statement.
    const qint32 jan = qint32(qx::dayNumber(QDate(year, 1, 1)));
    const qint32 son = sonTarih.isValid() ? qint32(qx::dayNumber(sonTarih)) : qint32(qx::dayNumber(QDate(year, 12, 31)));
    // The order of the arg calls fixes the meaning: %1 is 1 January, %2 the group, %3 the last
    // day. One call fills all places of its number, so a repeated %2 needs no second argument.
    return QStringLiteral(
               "SELECT %1 AS [Tarih], '' AS [Evrak No], 'Dönembaşı' AS [Açıklama], [Dönem Başı Sütun1] AS [Sutun1], "
               "[Dönem Başı Sütun2] AS [Sutun2], 'Gider Kayıtları' AS [Defter] FROM [ISL_Grup] AS G WHERE G.[RowId] = %2 "
               "UNION SELECT D.[Tarih], D.[Evrak No], D.[Açıklama], D.[Giderler], D.[Mal Alış], 'Gider Kayıtları' "
               "FROM [ISL_Gider] AS D WHERE D.[Grup] = %2 AND D.[Kontrol] = -1 AND D.[RowID] > 0 AND D.[Tarih] <= %3 "
               "UNION ALL SELECT L.[Tarih], L.[Evrak No], L.[Açıklama], L.[Diğer Gelirler], L.[Mal Satışları], 'Gelir Kayıtları' "
               "FROM [ISL_Gelir] AS L WHERE L.[Grup] = %2 AND L.[Kontrol] = -1 AND L.[Tarih] <= %3")
        .arg(jan)
        .arg(group)
        .arg(son);
}

QString raporHazirla(const ServiceDb::Connection &cn, const QDate &sonTarih, qx::DbStatus *status)
{
    QX_TRACE("FrmIslGrup", "FormLoad_Incele");
    // A day number of ours, never typed text.
    const qint32 d = sonTarih.isValid() ? qint32(qx::dayNumber(sonTarih)) : 0;
    // UNION ALL keeps equal rows, so two identical expenses both count. Each group brings its
    // opening line, so the view's inner join still shows a group without bookings, while a row
    // whose Grup matches no group drops out.
    const QString detay = QStringLiteral(
        "SELECT [RowId] AS Grup, [Dönem Başı Sütun1] AS Sutun1, [Dönem Başı Sütun2] AS Sutun2, 0.0 AS Sutun3, 0.0 AS Sutun4 "
        "FROM [ISL_Grup] "
        "UNION ALL SELECT [Grup], [Giderler], [Mal Alış], 0.0, 0.0 FROM [ISL_Gider] WHERE [Kontrol] = -1 AND [Tarih] <= %1 "
        "UNION ALL SELECT [Grup], 0.0, 0.0, [Diğer Gelirler], [Mal Satışları] FROM [ISL_Gelir] WHERE [Kontrol] = -1 AND [Tarih] <= %1")
                              .arg(d);
    const QString path = mdlQuxorDB::puStkRprTmpFilename_str(
        cn, {{cn, QString(), detay, QStringLiteral("ISL_GrupDetay")},
             {cn, QString(), QStringLiteral("ISL_Grup"), QStringLiteral("ISL_Grup")}});
    if (path.isEmpty()) {
        failed(status, qx::DbStatus(), QStringLiteral("Grup raporu verisi hazırlanamadı"));
        return QString();
    }
    qx::DbStatus st;
    const qx::DbConnectionPtr tmp = qx::DbConnection::open(path, cn->engine(), &st);
    // Sutun5 is summed from the unrounded columns and rounded once: sums of 100, 50, 30 and 20
    // give 100 + 50 - 30 - 20 = 100.
    const bool ok =
        tmp && tmp->exec(QStringLiteral(
                             "CREATE VIEW ISL_GrupSum AS SELECT G.[RowId], G.[Grup Adı], ROUND( SUM( D.Sutun1 ), 2 ) AS SUMSutun1, "
                             "ROUND( SUM( D.Sutun2 ), 2 ) AS SUMSutun2, ROUND( SUM( D.Sutun3 ), 2 ) AS SUMSutun3, "
                             "ROUND( SUM( D.Sutun4 ), 2 ) AS SUMSutun4, "
                             "ROUND( SUM( D.Sutun1 ) + SUM( D.Sutun2 ) - SUM( D.Sutun3 ) - SUM( D.Sutun4 ), 2 ) AS Sutun5, "
                             "'Gruplar' AS Toplam FROM ISL_Grup AS G INNER JOIN ISL_GrupDetay AS D ON D.Grup = G.[RowId] "
                             "GROUP BY G.[RowId], G.[Grup Adı]"),
                         {}, &st);
    // Closed on both paths, before the file is removed or its path handed out. On success the file
    // stays on disk for the caller.
    if (tmp)
        tmp->close();
    if (!ok) {
        (void)qx::DbConnection::remove(path, cn->engine());  // the failure told is the view's
        failed(status, st, QStringLiteral("Grup raporu hazırlanamadı"));
        return QString();
    }
    return path;
}

}  // namespace IslGrup
