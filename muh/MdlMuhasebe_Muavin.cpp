/*
 * Prints the subsidiary ledger of an account or account group. The core fills a separate work
 * database and returns its path; a report job then ties that database to the template, the sorted
 * query and the firm's name, and the database is removed after showing. A static flag lets one
 * call work at a time, so each exit after it is set has to clear it again.
 */
#include "muh/MdlMuhasebe_Muavin.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "muh/MuhRapor.h"
#include "muh/core/MdlMuhasebe_Defter.h"

namespace MdlMuhasebe {

void MUH_RprMuavin(const QString &hesapKodu, const QString &ilkTarih, const QString &sonTarih, const qx::DbConnectionPtr &cn,
                   long bits, const MdlQuxorOrtakRapor::MizanOzelKod &ozelKod, QWidget *parent)
{
    static bool busy = false;
    if (busy)
        return;
    busy = true;
    const QVariant fisAck = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("MUAVIN"), QStringLiteral("Fiş Açıklaması"),
                                                    MdlQuxorGenel::PrmTaxpayerYear, 1);
    const qx::DbConnectionPtr db = cn ? cn : mdlQuxorDB::puCn_ado(1);
    bool found = false;
    qx::DbStatus st;
    // An empty path has two meanings, told apart by found: false is an account that does not exist
    // and stays silent, true is a failure whose text is shown.
    const QString path = muavinRaporVerisi(db, hesapKodu, ilkTarih, sonTarih, mdlQuxorDB::puYil_int(), bits, ozelKod, &found, &st);
    if (path.isEmpty()) {
        if (found)
            MuhRapor::mesaj(parent, st.message);
        busy = false;
        return;
    }
    MuhRapor::Job job;
    job.templatePath = muhRaporKlasoru() + QStringLiteral("muh_yardimci.qxr");
    job.database = path;
    job.outline = 200;
    // The account leads the sort because a group code can bring several accounts into one report;
    // the columns after the date settle the order within a day.
    job.queries = {{QStringLiteral("RS2"),
                    QStringLiteral("SELECT A.* FROM RPR_Muavin AS A ORDER BY A.[Hesap Kodu], A.[YATarih], A.[Sıralama], "
                                   "A.[RowId], A.[BA], A.[Evrak No]")}};
    job.variables = {{QStringLiteral("_GNL_Line"), 0},
                     {QStringLiteral("_MVN_FisAck"), fisAck.toInt()},
                     {QStringLiteral("_MVN_YDNo"), 1},
                     {QStringLiteral("_MVN_YDTrh"), 1},
                     {QStringLiteral("_MVN_YDAck"), 0},
                     {QStringLiteral("_Firma1"), MdlQuxorGenel::firmValue(QStringLiteral("Adı")).toString()},
                     {QStringLiteral("_Firma2"), MdlQuxorGenel::firmValue(QStringLiteral("Soyadı")).toString()}};
    // The job's query reads the work database, so removal has to come after this call.
    MuhRapor::goster(job, parent);
    // the report's work database goes when shown; one left behind is replaced by the next report
    (void)qx::DbConnection::remove(path, db ? db->engine() : qx::DbEngine::Sqlite);
    busy = false;
}

}  // namespace MdlMuhasebe
