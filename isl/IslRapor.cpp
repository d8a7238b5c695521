/*
 * Previews a grid on paper and the deductible-VAT list, both as modal steps run for a window. The
 * grid preview writes its headers and footer into the grid's own printer properties and hands the
 * grid to the shared preview. The list asks for a range, copies the rows it needs into a work
 * file, runs a report template over that file and then removes it. The range question goes through
 * one replaceable function, and both paths take the firm's name from the firm record.
 */
#include "isl/IslRapor.h"

#include "isl/core/IslRules.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "reports/MdlGridToFrp.h"
#include "reports/ReportJob.h"
#include "ui/grid/GridControl.h"
#include "ui/forms/WindowKit.h"
#include "ui/forms/clsQuxorForm.h"
#include "ui/services/MdlQuxorGenel_DateDialogs.h"

namespace IslRapor {
namespace {

// Holds the replacement range box for the whole run. It is empty until setTarihSorusu() fills it,
// and setting an empty function brings the normal date dialog back.
TarihSorusu &sorusu()
{
    static TarihSorusu ask;
    return ask;
}

}  // namespace

void setTarihSorusu(TarihSorusu ask) { sorusu() = std::move(ask); }

bool gIslOnIzle(QWidget *window, GridControl *grid, clsGridEX *wrapper, const QString &title, bool fit)
{
    QX_TRACE("MdlIsletme", "gIslOnIzle");
    static bool open = false;
    if (open || !grid)
        return false;
    // The flag goes up only after the check above, and the local object below takes it down on
    // every way out. A plain reset at the end could be skipped by an early return and would block
    // later previews.
    open = true;
    struct Closed
    {
        ~Closed() { open = false; }
    } closed;
    const auto firm = MdlQuxorGenel::firmValues();
    // Without a firm record the value is an empty text, so the headers still print with their
    // labels.
    const auto fv = [&](const char *k) { return firm ? firm->value(QString::fromUtf8(k)).toString() : QString(); };
    GridPrinterProperties &pp = grid->printerProperties();
    pp.headerTexts[0] = title.isEmpty() && window ? window->windowTitle() : title;
    pp.headerTexts[1] = QStringLiteral("Adı : ") + fv("Adı") + QStringLiteral("\nSoyadı : ") + fv("Soyadı");
    pp.headerTexts[2] = QStringLiteral("Vergi Daire : ") + fv("Vergi Daire") + QStringLiteral("\nSicil No : ") + fv("Vergi Sicil No");
    pp.footerTexts[1] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    pp.fitColumns = fit;
    return MdlGridToFrp::puGridPrintPreview(window, grid, wrapper, true);  // printed as shown
}

QString raporKlasoru() { return mdlQuxorDB::puDataRoot_str() + clsQuxorForm::reportFolder(2); }

bool indirilecekKdvListesi(QWidget *parent)
{
    QX_TRACE("MdlIsletme", "menu_rprKdvliste_old");
    const QString title = QStringLiteral("İndirilecek Kdv Listesi");
    QDate from, to;
    // The working year goes in beside today's date, so the proposal can lie in a year other than
    // the current one.
    IslRules::indKdvListeAraligi(QDate::currentDate(), mdlQuxorDB::puYil_int(), &from, &to);
    const bool confirmed =
        sorusu() ? sorusu()(from, to, title) : MdlQuxorGenel::gf_bln_getDates(from, to, title);
    // Both ends are checked even after a confirmed box, since they become day numbers in the SQL
    // below.
    if (!confirmed || !from.isValid() || !to.isValid())
        return false;
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    const qx::DbConnectionPtr fa = mdlQuxorDB::puCn_ado(4);
    if (!cn || !fa) {
        reportMessage(QStringLiteral("Mükellef dosyası açılamadı."));
        return false;
    }
    // Day numbers, not text: nothing typed reaches the statement.
    const QString range = QStringLiteral(" WHERE Tarih BETWEEN %1 AND %2")
                              .arg(qx::dayNumber(from))
                              .arg(qx::dayNumber(to));
    QString path;
    {
        // The inner block ends the busy cursor before a message or the preview appears. Only
        // ISL_Gider is cut to the range; the other three tables are named whole.
        WindowKit::BusyCursor c;
        path = mdlQuxorDB::puStkRprTmpFilename_str(
            cn, {{cn, QString(), QStringLiteral("SELECT * FROM [ISL_Gider]") + range, QStringLiteral("ISL_Gider")},
                 {cn, QString(), QStringLiteral("STK_Hareket"), QStringLiteral("STK_Hareket")},
                 {cn, QString(), QStringLiteral("STK_Stok"), QStringLiteral("STK_Stok")},
                 {fa, QString(), QStringLiteral("GNL_Aciklama"), QStringLiteral("GNL_Aciklama")}});
    }
    if (path.isEmpty()) {
        reportMessage(QStringLiteral("Rapor verisi hazırlanamadı."));
        return false;
    }
    ReportJob job;
    job.templatePath = raporKlasoru() + QStringLiteral("ISL_IndKdvListe.qxr");
    job.connection = QStringLiteral("CN01");
    job.database = path;
    job.missingText = QStringLiteral("'%1' Dosyası Bulunamadı.");
    job.variables = {{QStringLiteral("_Firma1"), MdlQuxorGenel::firmValue(QStringLiteral("Adı")).toString()},
                     {QStringLiteral("_Firma2"), MdlQuxorGenel::firmValue(QStringLiteral("Soyadı")).toString()},
                     {QStringLiteral("_Date1"), from},
                     {QStringLiteral("_Date2"), to}};
    // The result comes from this flag and not from runReport()'s return value, so a list that was
    // previewed and closed unprinted still gives true.
    bool shown = false;
    (void)runReport(job, parent, ReportOutput::Preview, ReportTarget(), &shown);  // a preview not printed is no failure
    (void)qx::DbConnection::remove(path, cn->engine());  // a work file left behind is only space
    return shown;
}

}  // namespace IslRapor
