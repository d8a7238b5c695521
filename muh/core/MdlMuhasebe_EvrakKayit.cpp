/*
 * Builds the query of the document listing and answers two questions around it: where the party
 * register is found, and whether a row's voucher may be changed. evrakKayitCariRef gives the
 * qualifier that evrakKayitSql puts before the register's table, so both must refer to the same
 * year connection. The functions run no statement themselves.
 */
#include "muh/core/MdlMuhasebe_EvrakKayit.h"

#include "common/data/SqlDialect.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"

namespace MdlMuhasebe {

QString evrakKayitSql(const QString &partyRegister)
{
    const QString ga = partyRegister.isEmpty() ? QStringLiteral("GNL_Aciklama")
                                               : partyRegister + QStringLiteral(".GNL_Aciklama");
    // BA = 0 puts the amount under [Borç] and BA = 1 under [Alacak]. The LEFT JOIN keeps lines
    // whose description matches no party; a title held by two parties lists the line twice. The
    // mark stands between WHERE and ORDER BY, so conditions put there must begin with AND.
    return QStringLiteral(
               "SELECT YA.RowID AS RowId, YA.[Fiş Tipi] AS [Fiş Tipi], YA.[Referans No] AS [R.No], YA.Tarih AS [Fiş Tarihi], "
               "YA.[Açıklama] AS [Fiş Açıklaması], YA.[Özel Kod 1] AS [Fiş Özel Kod 1], YA.[Özel Kod 2] AS [Fiş Özel Kod 2], "
               "YA.[Özel Kod 3] AS [Fiş Özel Kod 3], YA.[Kayıt Sahibi] AS [Kayıt Sahibi], YD.[Hesap Kodu] AS [Hesap Kodu], "
               "HP.[Hesap Adı] AS [Hesap Adı], YD.[Evrak Türü] AS [Evrak Türü], YD.[Evrak Tarihi] AS [Evrak Tarihi], "
               "YD.[Evrak No] AS [Evrak No], YD.[Açıklama] AS [Evrak Açıklaması], GA.Telefon AS Telefon, GA.Faks AS Faks, "
               "GA.[E-Posta] AS [E-Posta], GA.[Vergi Dairesi] AS [Vergi Dairesi], GA.[Vergi Sicil No] AS [Vergi Sicil No], "
               "GA.[TC Kimlik No] AS [TC Kimlik No], GA.Adres AS Adres, IIF( YD.BA = 0, YD.Tutar, 0 ) AS [Borç], "
               "IIF( YD.BA = 1, YD.Tutar, 0 ) AS [Alacak], YD.[Özel Kod 1] AS [Evrak Özel Kod 1], "
               "YD.[Özel Kod 2] AS [Evrak Özel Kod 2], YD.[Özel Kod 3] AS [Evrak Özel Kod 3] "
               "FROM ( ( MUH_YevmiyeAna AS YA INNER JOIN MUH_YevmiyeDetay AS YD ON YA.RowID = YD.YevmiyeRowID ) "
               "INNER JOIN MUH_HesapPlani AS HP ON HP.[Hesap Kodu] = YD.[Hesap Kodu] ) "
               "LEFT JOIN %1 AS GA ON GA.[Ünvanı] = YD.[Açıklama] "
               "WHERE ( YA.Kontrol = True ) ")
               .arg(ga) +
           QChar(0x00B7) + QStringLiteral(" ORDER BY YA.Tarih, YA.[Referans No], YD.RowID");
}

QString evrakKayitCariRef(const qx::DbConnectionPtr &cn)
{
    const QString dir = mdlQuxorDB::puMukDir_str();
    if (dir.isEmpty())
        return QString();
    const QString path = dir + mdlQuxorDB::puDemirbasFile_str();
    // Paths are compared by their database key rather than as plain text. For the same file the
    // table needs no qualifier.
    if (cn && qx::DbConnection::databaseKey(cn->path()) == qx::DbConnection::databaseKey(path))
        return QString();
    return qx::SqlDialect::qualifierFor(path);
}

bool evrakFisGuncellenebilir(bool subModuleRight, const QVariant &fisTarihi)
{
    if (!subModuleRight)
        return false;
    // A row without a voucher date has nothing to hold against the window, so the right alone
    // decides.
    if (!fisTarihi.isValid() || fisTarihi.isNull())
        return true;
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    const qint32 day = qint32(fisTarihi.toDouble());
    // A limit of 0 leaves that side open, and both limit days belong to the window. The cast above
    // drops a time of day, so a voucher late on the last day still counts.
    return (w.minDate == 0 || day >= w.minDate) && (w.maxDate == 0 || day <= w.maxDate);
}

}  // namespace MdlMuhasebe
