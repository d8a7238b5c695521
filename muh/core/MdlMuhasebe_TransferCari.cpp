/*
 * Supplies the query for the transfer code list, assigns a ledger account to one side of a row,
 * and deletes rows. An assignment passes the column check, then the account check, and only then
 * reaches the update, so a refused account leaves the row untouched.
 */
#include "muh/core/MdlMuhasebe_TransferCari.h"

#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/ServiceDb.h"

namespace MdlMuhasebe {

QString trfCariKodSql()
{
    return QStringLiteral("SELECT * FROM [TRF_Cari_Kod] ORDER BY [Qux Program Seri No],[Kod]");
}

bool trfCariHesapKolonu(const QString &column)
{
    return column == QLatin1String("Hesap Kod (B)") || column == QLatin1String("Hesap Kod (A)");
}

bool trfCariHesapAta(const qx::DbConnectionPtr &cn, qint64 rowId, const QString &column, const QString &code,
                     QString *error)
{
    QX_TRACE("MdlMuhasebe", "trfCariHesapAta");
    if (!trfCariHesapKolonu(column))
        return false;
    QString why;
    // Kind 2 is the only accepted result. When the chart could not be read, the caller gets that
    // reason and not the message about the account level.
    const qint8 kind = MdlQuxorGenel::MUH_HesapKontrol(code, cn, &why);
    if (kind != 2) {
        if (error)
            *error = kind == MdlQuxorGenel::kHesapOkunamadi ? why : QStringLiteral("muavin düzeyinde seçilmelidir!.");
        return false;
    }
    int n = 0;
    // The column is one of the two fixed names above, never the caller's text.
    const QString sql = column == QLatin1String("Hesap Kod (B)")
                            ? QStringLiteral("UPDATE TRF_Cari_Kod SET [Hesap Kod (B)] = ? WHERE ( RowID = ? )")
                            : QStringLiteral("UPDATE TRF_Cari_Kod SET [Hesap Kod (A)] = ? WHERE ( RowID = ? )");
    if (!ServiceDb::exec(cn, sql, {code, rowId}, error, &n))
        return false;
    // An update that matches no row is no SQL error, so the row count is what reveals a card that
    // is gone.
    if (n == 0 && error)
        *error = QStringLiteral("Cari kod kartı bulunamadı; başka bir kullanıcı silmiş olabilir.");
    return n > 0;
}

bool trfCariSil(const qx::DbConnectionPtr &cn, const QList<qint64> &rowIds, QString *error)
{
    QX_TRACE("MdlMuhasebe", "trfCariSil");
    ServiceDb::Transaction t(cn);
    if (!t.isActive())
        return false;
    // The first failing delete leaves before the commit, so the commit is reached only when every
    // id went through.
    for (qint64 id : rowIds)
        if (!ServiceDb::exec(cn, QStringLiteral("DELETE FROM TRF_Cari_Kod WHERE ( RowID = ? )"), {id}, error))
            return false;
    return t.commit();
}

}  // namespace MdlMuhasebe
