// Printing the workbench's page in front: the grid of VAT 1, VAT 4 and
// MUHSGK as a report built from the grid; VAT 2 and the provisional kind
// through a template of the pane's tag filled with the period, taxpayer and
// page variables; MUHSGK's detail report of a withholding code.
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "ui/forms/WindowKit.h"
#include "qxrforms/beyan/core/BeyanYazdir.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "reports/FrmWQOnIzle.h"
#include "reports/MdlFastReport.h"
#include "reports/MdlGridToFrp.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QTabWidget>

namespace {

QString byw(const char *s) { return QString::fromUtf8(s); }

QString bywFirma(const char *alan) { return MdlQuxorGenel::firmValue(byw(alan)).toString(); }

// Hands each name and value pair to the report engine. The engine keeps one current report, so
// this has to come after FRP_Init has loaded the template.
void bywUygula(const BeyanYazdir::Degiskenler &d)
{
    for (const auto &[ad, deger] : d)
        MdlFastReport::FRP_SetVariable(ad, deger);
}

void bywMesaj(const QString &metin, const QString &baslik, int icon, int sure = 0)
{
    qx::MessageRequest m;
    m.text = metin;
    m.title = baslik;
    m.icon = icon;
    m.timeoutSeconds = sure;
    m.source = QStringLiteral("FrmQxrBeyan");
    qx::showMessage(m);
}

}  // namespace

// Prints or previews the active page in one of two ways. Kinds 0, 1 and 5 turn the page's grid
// into a report; kinds 2 and 4 load a template, fill its variables and then show or print it.
// Other kinds do nothing. The template way depends on its order: load, set variables, then output.
void FrmQxrBeyan::MNU_Yazici(bool onIzleme)
{
    QX_TRACE("FrmQxrBeyan", "MNU_Yazici");
    if (tip_ == 0 || tip_ == 1 || tip_ == 5) {
        QString grid;
        if (tip_ == 0) {
            static const char *const sayfalar[] = {"Grid_KdvOn", "Grid_KdvArka", "Grid_KdvTvk", "grid_kdv109"};
            // Pages count from 1 and the array from 0: page 3 takes entry 2, Grid_KdvTvk. Any
            // other page leaves the name empty and nothing is printed.
            if (aktif_ >= 1 && aktif_ <= 4)
                grid = byw(sayfalar[aktif_ - 1]);
        } else if (tip_ == 5) {
            grid = QStringLiteral("grid_kdv4");
        } else if (aktif_ == 1 || aktif_ == 2) {
            grid = aktif_ == 1 ? QStringLiteral("Grid_StpOn") : QStringLiteral("Grid_StpArka");
        } else if (aktif_ == 3) {
            // Page 3 holds two grids on tabs. The second tab, index 1, prints the R&D grid; the
            // first tab, or a missing tab control, prints the worker notifications.
            const QTabWidget *t = findChild<QTabWidget *>(QStringLiteral("TabControl1"));
            grid = t && t->currentIndex() == 1 ? QStringLiteral("grid_stpArge5746") : QStringLiteral("Grid_StpIsci");
        }
        // VAT 1's special-base page has no print.
        if (clsGridEX *gx = grid.isEmpty() ? nullptr : wrapper(grid))
            prGridYazdir(gx, onIzleme);
        return;
    }
    if (tip_ != 2 && tip_ != 4)
        return;
    const QString yol = pf_str_beyanFile();
    // An empty path ends the print quietly; no report has been loaded yet, so there is nothing to
    // reset.
    if (yol.isEmpty())
        return;
    WindowKit::BusyCursor kum;
    const long rc = MdlFastReport::FRP_Init(yol, 0);
    if (rc == -1) {
        // The busy cursor is released before each message, preview or print, so the user does not
        // face a waiting cursor while a window expects an answer.
        kum.release();
        bywMesaj(QLatin1Char('\'') + QFileInfo(yol).fileName() + byw("' dosyası bulunamadı!"), windowTitle(), qx::IconCritical, 2);
        return;
    }
    if (rc != 0) {
        // The error text is read before the report is reset, so the reset cannot affect it.
        const QString neden = MdlFastReport::FRP_LastError();
        MdlFastReport::FRP_NewReport();
        kum.release();
        bywMesaj(neden.isEmpty() ? byw("Rapor şablonu yüklenemedi.") : neden, windowTitle(), qx::IconCritical);
        return;
    }
    // The print database goes whatever becomes of the print.
    struct Sil {
        // From here on the guard's destructor runs on each way out. The preview form lives in an
        // inner block and is therefore destroyed first, so the database from kd2Baski is still
        // there for as long as the form exists.
        FrmQxrBeyan *w;
        ~Sil() { w->baskiDb_.reset(); }
    } sil{this};
    RPR_BynDNM();
    RPR_BynFRM();
    if (tip_ == 4) {
        // Page 2 prints the back; every other page of kind 4 prints the front. An empty result
        // means the print database was not built, and the loaded template is then dropped.
        const QString db = aktif_ == 2 ? RPR_BynKd2ARKA() : RPR_BynKd2ON();
        if (db.isEmpty()) {
            MdlFastReport::FRP_NewReport();
            kum.release();
            bywMesaj(byw("Yazdırılacak beyanname sayfası hazırlanamadı."), windowTitle(), qx::IconCritical);
            return;
        }
    } else {
        RPR_BynGecON();
    }
    kum.release();
    if (onIzleme) {
        FrmWQOnIzle form(this);
        MdlFastReport::FRP_SetPreviewForm(&form);
        MdlFastReport::FRP_ShowReport(0);
    } else if (MdlFastReport::FRP_Print(0)) {
        const QString neden = MdlFastReport::FRP_LastError();
        if (neden != QStringLiteral("Yazdırma iptal edildi"))
            bywMesaj(neden.isEmpty() ? byw("Beyanname yazdırılamadı.") : neden, windowTitle(), qx::IconCritical);
    }
}

// Builds a report from the grid as it stands. The title line joins the window and pane titles,
// with the period on a second line; the third header holds the taxpayer's name, and the second is
// left as the grid has it.
void FrmQxrBeyan::prGridYazdir(clsGridEX *gx, bool onIzleme)
{
    QX_TRACE("FrmQxrBeyan", "prGridYazdir");
    GridControl *g = gx ? gx->gridObject() : nullptr;
    if (!g)
        return;
    const QDockWidget *p = panes_.value(aktif_);
    GridPrinterProperties &pp = g->printerProperties();
    pp.headerTexts[0] = windowTitle() + QStringLiteral(" ( ") + (p ? p->windowTitle() : QString()) + QStringLiteral(" ) ") +
                        QStringLiteral("\r\n") + DonemBilgi();
    pp.headerTexts[2] = bywFirma("Adı") + bywFirma("Soyadı");
    MdlGridToFrp::GridPrintSource src = MdlGridToFrp::puGridSource(g, gx);
    // The printed page always carries the column headers, whatever the grid shows.
    src.columnHeaders = true;
    for (int i = 0; i < 3; ++i) {
        src.headerTexts[i] = pp.headerTexts[i];
        src.footerTexts[i] = pp.footerTexts[i];
    }
    // Mode 1 opens the preview, mode 2 prints.
    MdlGridToFrp::puGridFastReport_lng(src, onIzleme ? 1 : 2, true);
}

// Finds the template through the tag of a pane. Kind 2 always uses the tag of pane 1, whichever
// page is active; the other kinds use the active pane. A missing pane or tag gives an empty path,
// which stops the print.
QString FrmQxrBeyan::pf_str_beyanFile()
{
    const int sayfa = tip_ == 2 ? 1 : aktif_;
    const QDockWidget *p = panes_.value(sayfa);
    const QString etiket = p ? p->property("paneTag").toString() : QString();
    if (etiket.isEmpty())
        return QString();
    return BynFileSelect(BeyanYazdir::sablonDeseni(etiket), BeyanYazdir::secimBasligi(tip_, vergiTur_));
}

QString FrmQxrBeyan::BynFileSelect(const QString &desen, const QString &baslik)
{
    // The file selection function is passed in as a callback, so the choice among templates stays
    // in the core code while the dialog comes from outside.
    return BeyanYazdir::sablonSec(BeyanYazdir::sablonKlasoru(), desen, baslik, &MdlQuxorGenel::gf_str_SelectFile);
}

void FrmQxrBeyan::RPR_BynDNM()
{
    // The provisional declaration is always quarterly.
    BeyanYazdir::Degiskenler d =
        BeyanYazdir::donemDegiskenleri(mdlQuxorDB::puYil_int(), tip_ == 2 ? 1 : donemAyari_, DonemNo());
    bywUygula(d);
}

void FrmQxrBeyan::RPR_BynFRM()
{
    // The core code asks for each firm field by name through this function and needs no access to
    // the firm record itself.
    bywUygula(BeyanYazdir::firmaDegiskenleri([](const QString &alan) { return MdlQuxorGenel::firmValue(alan); }, vergiTur_));
}

void FrmQxrBeyan::RPR_BynGecON()
{
    BeyanYazdir::Degiskenler d;
    QString hata;
    if (!BeyanYazdir::geciciDegiskenleri(mdlQuxorDB::puCn_ado(1), DonemNo(), vergiTur_, &d, &hata))
        bywMesaj(byw("Beyanname tutarları okunamadı.\n") + hata, windowTitle(), qx::IconCritical);
    bywUygula(d);
}

QString FrmQxrBeyan::RPR_BynKd2ON() { return kd2Baski(1); }

QString FrmQxrBeyan::RPR_BynKd2ARKA() { return kd2Baski(2); }

// Builds the print database of one VAT 2 page, connects it to the loaded report and returns its
// path, or an empty text on failure.
QString FrmQxrBeyan::kd2Baski(int sayfa)
{
    // The deleter removes the database along with the object, so its lifetime follows the last
    // reference. If the build failed, the local pointer is the only one and the cleanup happens on
    // return.
    auto db = std::shared_ptr<BeyanYazdir::BaskiDb>(
        new BeyanYazdir::BaskiDb(BeyanYazdir::kdv2BaskiDb(mdlQuxorDB::puCn_ado(1), mdlQuxorDB::puCn_ado(2), DonemNo(), sayfa)),
        [](BeyanYazdir::BaskiDb *b) {
            BeyanYazdir::kdv2BaskiDbSil(*b);
            delete b;
        });
    sonBaskiDb_ = db->yol;
    if (!db->ok)
        return QString();
    // The member holds the database beyond this function. Without it the deleter would run on
    // return, before the report reads through CN01. MNU_Yazici drops the reference when the print
    // is over.
    baskiDb_ = db;
    MdlFastReport::FRP_SetVariable(QStringLiteral("_Firma1"), bywFirma("Adı"));
    MdlFastReport::FRP_SetVariable(QStringLiteral("_Firma2"), bywFirma("Soyadı"));
    MdlFastReport::FRP_SetVariable(QStringLiteral("_Donem"), DonemNo());
    if (sayfa == 1)
        MdlFastReport::FRP_SetVariable(QStringLiteral("_IlaveKdv"), db->ilaveKdv);
    MdlFastReport::FRP_SetVariable(QStringLiteral("_Title"), DonemBilgi());
    MdlFastReport::FRP_SetADO(QStringLiteral("CN01"), db->cn);
    return db->yol;
}

void FrmQxrBeyan::RPR_BynStpON()
{
    const QAction *sonraki = action(QStringLiteral("menu_beyanyokSonrakiChecked"));
    BeyanYazdir::Degiskenler d;
    QString hata;
    if (!BeyanYazdir::stopajOnDegiskenleri(mdlQuxorDB::puCn_ado(1), DonemNo(), sonraki && sonraki->isChecked(), &d, &hata))
        bywMesaj(byw("Beyanname tutarları okunamadı.\n") + hata, windowTitle(), qx::IconCritical);
    bywUygula(d);
}

// Previews the detail report of one withholding code over the period's range. The description
// comes from the current row of the front grid, so kod has to be that row's code, as MNU_DtyGstr
// passes it.
void FrmQxrBeyan::RPR_BynStpDetay(int kod)
{
    QX_TRACE("FrmQxrBeyan", "RPR_BynStpDetay");
    const QString yol = BeyanYazdir::sablonKlasoru() + QStringLiteral("stp_detay.qxr");
    WindowKit::BusyCursor kum;
    const long rc = MdlFastReport::FRP_Init(yol, 0);
    if (rc != 0) {
        const QString neden = MdlFastReport::FRP_LastError();
        MdlFastReport::FRP_NewReport();
        kum.release();
        bywMesaj(rc == -1 ? QLatin1Char('\'') + QFileInfo(yol).fileName() + byw("' dosyası bulunamadı.") : neden, windowTitle(),
                 qx::IconCritical);
        return;
    }
    qint32 ilk = 0, son = 0;
    prDonemAralik(ilk, son, 1);
    clsGridEX *on = wrapper(QStringLiteral("Grid_StpOn"));
    MdlFastReport::FRP_SetADO(QStringLiteral("CN01"), mdlQuxorDB::puCn_ado(1));
    MdlFastReport::FRP_SetADOQuery(QStringLiteral("RS1"), BeyanYazdir::stopajDetaySql(kod, ilk, son));
    // The code is shown with at least three digits: 21 becomes "021".
    MdlFastReport::FRP_SetVariable(QStringLiteral("_StpTur"), QStringLiteral("%1").arg(kod, 3, 10, QLatin1Char('0')));
    MdlFastReport::FRP_SetVariable(QStringLiteral("_Firma1"), bywFirma("Adı"));
    MdlFastReport::FRP_SetVariable(QStringLiteral("_Firma2"), bywFirma("Soyadı"));
    MdlFastReport::FRP_SetVariable(QStringLiteral("_Sicil1"), bywFirma("Vergi Daire"));
    MdlFastReport::FRP_SetVariable(QStringLiteral("_Sicil2"), bywFirma("Vergi Sicil No"));
    MdlFastReport::FRP_SetVariable(QStringLiteral("_Donem"), donemAdi(donemSatiri()));
    MdlFastReport::FRP_SetVariable(QStringLiteral("_StpAcklm"), on ? on->valueC(byw("Açıklama")).toString() : QString());
    MdlFastReport::FRP_SetVariable(QStringLiteral("_Date1"), DonemIlkTarih(1));
    MdlFastReport::FRP_SetVariable(QStringLiteral("_Date2"), DonemSonTarih(1));
    kum.release();
    FrmWQOnIzle form(this);
    MdlFastReport::FRP_SetPreviewForm(&form);
    MdlFastReport::FRP_ShowReport(0);
}

void FrmQxrBeyan::MNU_DtyGstr()
{
    if (tip_ != 1 || aktif_ != 1)
        return;
    clsGridEX *on = wrapper(QStringLiteral("Grid_StpOn"));
    // An empty grid gives 0 just like a free slot, and 0 has no detail to show.
    const int kod = on && on->rowCount() > 0 ? on->valueC(QStringLiteral("Kod")).toInt() : 0;
    if (kod != 0)
        RPR_BynStpDetay(kod);
}
