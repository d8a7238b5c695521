/*
 * Runs the main window's commands that read or write the year's data directly. Each command
 * gathers its input first, by a question, a date dialog or a picker, and ends quietly when the
 * user declines. The data work then runs under a busy cursor held in its own block, so the normal
 * cursor is back before a result message appears. Database access goes through the shared
 * connections of mdlQuxorDB.
 */
#include "muh/MuhVeriKomut.h"

#include "muh/FrmMuhLog.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_RaporTarih.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhPencere.h"
#include "muh/MuhRapor.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/DialogSeams.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/MdlMuhasebe_CariKod.h"
#include "muh/core/MdlMuhasebe_Defter.h"
#include "muh/core/MdlMuhasebe_Stok.h"
#include "ui/dialogs/FrmWQSelect.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridDataLayer.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>

namespace MuhVeriKomut {
namespace {

int ileti(const QString &text, int icon, int buttons = qx::MsgOk, int seconds = 0, int defaultButton = 0)
{
    return MuhPencere::mesaj(QStringLiteral("FrmMuh_Ana"), QString(), text, icon, buttons, seconds, defaultButton);
}

}  // namespace

void kesinYilDevri(FrmMuh_Ana &)
{
    QX_TRACE("MdlMuhasebe", "MNU_Kesin_Yil_Devri");
    if (!MuhRun::puYazmaYetkisi_bln())
        return;
    // The previous year's file is found by name: with 2024 open, it is "2023muh.wdb" in the
    // taxpayer's folder.
    const int previous = mdlQuxorDB::puYil_int() - 1;
    const QString file = mdlQuxorDB::puMukDir_str() + QString::number(previous) + QStringLiteral("muh.wdb");
    const qx::DbConnectionPtr year = mdlQuxorDB::puCn_ado(1);
    // The file is looked up with the engine of the open year, or as SQLite when there is no open
    // connection.
    if (!qx::DbConnection::exists(file, year ? year->engine() : qx::DbEngine::Sqlite)) {
        ileti(QString::number(previous) + QStringLiteral(" Yılına Ait Dosya Bulunamadı !.."), qx::IconCritical);
        return;
    }
    // Both questions need a Yes, and the second is asked only after the first got one. Nothing has
    // been changed up to this point.
    if (ileti(QStringLiteral("Otomatik Dönembaşı İşlemleri Yapılacak, Emin misiniz?"), qx::IconQuestion, qx::MsgYesNo) != qx::ResYes ||
        ileti(QStringLiteral("Daha Önce (Eğer Yapıldı İse) Stok Dönembaşı Değerleri Silinecek\rEmin misiniz?"), qx::IconExclamation,
            qx::MsgYesNo) != qx::ResYes)
        return;
    QString error;
    int written = 0;
    {
        WindowKit::BusyCursor c;
        // The old opening stock goes and the new one comes in one transaction.
        written = MdlMuhasebe::STK_DevirYaz(file, year, &error);
    }
    // Only a negative count is a failure. A count of 0, a previous year with nothing to carry
    // over, still ends with the completion message.
    if (written < 0) {
        ileti(error.isEmpty() ? QStringLiteral("Dönembaşı stok değerleri yazılamadı.") : error, qx::IconCritical);
        return;
    }
    ileti(QStringLiteral("Otomatik Dönembaşı İşlemleri Tamamlandı..."), qx::IconInformation);
}

void indirilecekKdvListesi(FrmMuh_Ana &main)
{
    QX_TRACE("MdlMuhasebe", "MNU_IndKdvListesi");
    const int year = mdlQuxorDB::puYil_int();
    const QDate today = QDate::currentDate();
    // The suggested range is the current month placed in the open year: in March with 2023 open,
    // 01.03.2023 to 31.03.2023. Going a month on and a day back finds the last day for months of
    // any length. RaporTarih gets both dates to change.
    const QDate first(year, today.month(), 1);
    QVariant d1 = first, d2 = first.addMonths(1).addDays(-1);
    if (!MdlMuhasebe::RaporTarih(d1, d2, QStringLiteral("İndirilecek Kdv Listesi"), &main))
        return;
    QString headFilter, lineFilter;
    // One date range becomes two conditions, one for the voucher headers and one for their lines.
    MdlQuxorGenel::puMuhMacDacWhere4dates(d1, d2, headFilter, lineFilter);
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    const qx::DbConnectionPtr fa = mdlQuxorDB::puCn_ado(4);
    QString path;
    {
        WindowKit::BusyCursor c;
        // Collects the report's tables into one work database, so the template needs a single
        // connection. Headers and lines are cut to the period, while the stock tables and the
        // descriptions are named without a filter. The descriptions come from connection 4, not
        // from the year file.
        path = mdlQuxorDB::puStkRprTmpFilename_str(
            cn, {{cn, QString(), QStringLiteral("SELECT * FROM [MUH_YevmiyeAna] WHERE ") + headFilter, QStringLiteral("MUH_YevmiyeAna")},
                 {cn, QString(), QStringLiteral("SELECT * FROM [MUH_YevmiyeDetay] WHERE ") + lineFilter, QStringLiteral("MUH_YevmiyeDetay")},
                 {cn, QString(), QStringLiteral("STK_Hareket"), QStringLiteral("STK_Hareket")},
                 {cn, QString(), QStringLiteral("STK_Stok"), QStringLiteral("STK_Stok")},
                 {fa, QString(), QStringLiteral("GNL_Aciklama"), QStringLiteral("GNL_Aciklama")}});
    }
    if (path.isEmpty()) {
        ileti(QStringLiteral("Rapor verisi hazırlanamadı."), qx::IconCritical);
        return;
    }
    MuhRapor::Job job;
    // The rest of the job depends on the work database, so it is filled only after the path is
    // known to be there.
    job.templatePath = MdlMuhasebe::muhRaporKlasoru() + QStringLiteral("MUH_IndKdvListe.qxr");
    job.connection = QStringLiteral("CN01");
    job.database = path;
    job.missingText = QStringLiteral("'%1' Dosyası Bulunamadı.");
    job.variables = {{QStringLiteral("_Firma1"), MdlQuxorGenel::firmValue(QStringLiteral("Adı")).toString()},
                     {QStringLiteral("_Firma2"), MdlQuxorGenel::firmValue(QStringLiteral("Soyadı")).toString()},
                     {QStringLiteral("_Date1"), d1.toDate()},
                     {QStringLiteral("_Date2"), d2.toDate()}};
    MuhRapor::goster(job, &main);
    // the report's work database goes when shown; one left behind is replaced by the next report
    (void)qx::DbConnection::remove(path, cn->engine());
}

void transferCariKod(FrmMuh_Ana &main)
{
    QX_TRACE("MdlMuhasebe", "MNU_Transfer_CariKod");
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    const QStringList serials = MdlMuhasebe::transferCariSeriler(cn);
    const auto done = [](const QString &text) { ileti(text, qx::IconInformation, qx::MsgOk, 1); };
    QString serial;
    // A single serial is taken without asking. The picker opens only when there is a real choice.
    if (serials.size() == 1) {
        serial = serials.front();
    } else if (serials.size() > 1) {
        // TransferCariKodSelector
        FrmWQSelect sel(&main);
        DbGridConnection gcn(cn);
        sel.setDBCn(&gcn);
        sel.setDBSql(QStringLiteral("SELECT DISTINCT [Qux Program Seri No] FROM TRF_Cari_Kod ORDER BY [Qux Program Seri No]"));
        sel.setSelColKey(QStringLiteral("Qux Program Seri No"));
        sel.exec();
        serial = sel.SelValue().toString();
    }
    // Reached with no serial in the table and also when the picker gives back an empty value.
    if (serial.isEmpty()) {
        done(QStringLiteral("Cari kod bulunamadı!."));
        return;
    }
    qx::FileRequest req;
    req.owner = &main;
    req.mode = 1;
    req.filter = QStringLiteral("Quxor Cari Dosyası (*.QCK)|*.qck");
    // A cancelled file dialog ends the command without a message.
    if (!qx::askFile(req) || req.fileName.isEmpty())
        return;
    QString path = req.fileName;
    bool ok = false;
    {
        WindowKit::BusyCursor c;
        // The writer asks for firm fields by name through this callback and gets them as trimmed
        // text.
        ok = MdlMuhasebe::cariKodDosyasiYaz(
            cn, serial, [](const QString &f) { return MdlQuxorGenel::firmValue(f).toString().trimmed(); }, path);
    }
    done(ok ? QStringLiteral("Dosya başarıyla oluşturuldu.") : QStringLiteral("Dosya kayıt edilemedi."));
}

void silinenDegistirilen(FrmMuh_Ana &main) { MuhLogPencere::openLog(main); }

}  // namespace MuhVeriKomut
