/*
 * Computes and shows the income and expense summary for a chosen quarter. Choosing a quarter
 * through the base class leads to hesapla, which fills the array dizi_; the grid rows and the
 * printout are both read from that array, so they show the same computation. A figure can be
 * traced back to its records through detayOf. A change of taxpayer runs the selection again so
 * that the array follows.
 */
#include "smd/FrmSmdRprHesapOzet.h"

#include "smd/FrmSmd_Ana.h"
#include "smd/MdlSMDefter_Giris.h"
#include "smd/SmdRun.h"


#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/GridConnection.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/ModuleMainWindow.h"
#include "ui/services/ModuleMenu.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

FrmSmdRprHesapOzet::FrmSmdRprHesapOzet(ModuleMainWindow *main, QWidget *parent)
    : HesapOzetWindow(parent ? parent : main, SmdRun::raporModul(), QStringLiteral("SMD_Ozet"),
                      {QStringLiteral("SMDefter\\hesapOzet"), QStringLiteral("FrmSmdDetay"),
                       QStringLiteral("SMDefter\\Raporlar\\Hesap Özeti\\Detay"), 5, 3300, 3000}),
      main_(main)
{
    setObjectName(QStringLiteral("FrmSmdRprHesapOzet"));
    setWindowTitle(QStringLiteral("Serbest Meslek Defteri Hesap Özeti"));
    buildUi();
    // The quarters have to be read before the first can be chosen. Both calls stand here rather
    // than in the base constructor because virtual calls reach this class's overrides, and dizi_
    // exists, only once the base part is complete.
    DonemOku();
    (void)donemSec(1);
}

void FrmSmdRprHesapOzet::buildUi()
{
    auto *lay = new QVBoxLayout(this);
    makeChrome(QStringLiteral("SMDefter\\Raporlar\\Hesap Özeti"));
    QMenu *m = chrome_->addMenu(QStringLiteral("&İşlemler"));
    addItem(m, QStringLiteral("Yazdır"), QStringLiteral("Yazdır"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    addDmxItem(m);
    addItem(m, QStringLiteral("Detay Değerleri"), QStringLiteral("Detay Değerleri"), QKeySequence(Qt::Key_F8));
    QMenu *git = chrome_->addMenu(QStringLiteral("&Git"));
    addItem(git, QStringLiteral("Gider_Kayıtları"), QStringLiteral("Gider Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    addItem(git, QStringLiteral("Gelir_Kayıtları"), QStringLiteral("Gelir Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    addItem(git, QStringLiteral("Mükellef Seçimi"), QStringLiteral("Mükellef Seçimi"), QKeySequence(Qt::SHIFT | Qt::Key_F5));
    SmdRun::aracVeModulMenuleri(chrome_, [this](QMenu *menu, const QString &key, const QString &caption, const QKeySequence &k) {
        return addItem(menu, key, caption, k);
    });

    // Creates the grids and their helpers, so the style hook and the double-click connection below
    // have to follow it.
    gridleriKur(lay);
    // The highlighted rows are picked by fixed position, not by content; a change in the summary's
    // row order has to be carried over here.
    gridOzet()->setRowStyleHook([](int pos) { return pos == 1 || pos == 7 || pos == 9 ? QStringLiteral("Style1") : QString(); });
    // The result is dropped on purpose of use: a double click on a cell without detail stays
    // silent, whereas the menu command in menuClick explains it.
    connect(gxOzet_, &clsGridEX::dblClickCell, this, [this] { (void)DetayGoster(false); });
    finishChrome(QStringLiteral("Mükellef Seçimi"));
    (void)showDmxItem();
    if (main_)
        chrome_->form()->setSBarCaption(main_->statusCaption());
    resize(900, 420);
}

bool FrmSmdRprHesapOzet::pf_dbl_hesapOzet(int mode, const QString &tarih, double *result, QString *error)
{
    // The routine works on a copy. A failed run, or a mode other than 0, leaves dizi_ as it was,
    // so the grid and the printout never see a partly filled array.
    SmdHesapOzet::Dizi d = dizi_;
    if (!SmdHesapOzet::SMDHesapOzet(mode, tarih, &d, result, nullptr, error))
        return false;
    if (mode == 0)
        dizi_ = d;
    return true;
}

bool FrmSmdRprHesapOzet::hesapla(const DefterDokum::Ceyrek &donem, QString *error)
{
    // Mode 0 is wanted for its array alone, so the single result is thrown away. Only the
    // quarter's last day is passed, as text: for the second quarter it starts with 30.06.
    double r = 0;
    return pf_dbl_hesapOzet(0, donem.son.toString(QStringLiteral("dd.MM.yyyy")), &r, error);
}

QVector<QVector<QVariant>> FrmSmdRprHesapOzet::ozetSatirlari() const
{
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < SmdHesapOzet::kSatir; ++i) {
        // Before the first successful computation dizi_ is empty; the default row then supplies
        // blanks, so the grid still gets its full kSatir rows. The third column is always left
        // blank as a gap between the expense and income halves.
        const QVector<QVariant> &s = dizi_.value(i, QVector<QVariant>(SmdHesapOzet::kSutun));
        rows.append({s.value(0), SmdHesapOzet::tutarMetni(s.value(1)), QVariant(), s.value(3), SmdHesapOzet::tutarMetni(s.value(4))});
    }
    return rows;
}

std::optional<DefterDokum::OzetDetay> FrmSmdRprHesapOzet::detayOf(int satir, int sutun, const DefterDokum::Ceyrek &donem) const
{
    return SmdHesapOzet::detay(satir, sutun, qint32(qx::dayNumber(donem.ilk)), qint32(qx::dayNumber(donem.son)));
}

bool FrmSmdRprHesapOzet::OzetYazdir()
{
    // Without a chosen quarter there is neither a period text nor a computed summary to print.
    if (donem() < 1)
        return false;
    const QString templ = chooseTemplate();
    if (templ.isEmpty())
        return false;
    // Rows and columns count from 1 here: cell(7, 2) reads dizi_ at row 6, column 1. Column 2 is
    // thus the expense amount and column 5 the income amount, the same ones ozetSatirlari formats.
    // A position outside the array gives an empty value instead of an invalid access.
    const auto cell = [this](int row, int col) { return dizi_.value(row - 1).value(col - 1); };
    const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)).toString(); };
    ReportJob job;
    job.templatePath = templ;
    job.database = QString();
    job.variables = {{QStringLiteral("_Firma1"), firm("Adı")},
                     {QStringLiteral("_Firma2"), firm("Soyadı")},
                     {QStringLiteral("_Vergi1"), firm("Vergi Daire")},
                     {QStringLiteral("_Vergi2"), firm("Vergi Sicil No")},
                     {QStringLiteral("_Donem"), seciliDonem().metin},
                     {QStringLiteral("_Gider30"), cell(1, 2)},
                     {QStringLiteral("_Gider31"), cell(2, 2)},
                     {QStringLiteral("_Gider32"), cell(3, 2)},
                     {QStringLiteral("_Gider33"), cell(4, 2)},
                     {QStringLiteral("_Gider34"), cell(5, 2)},
                     {QStringLiteral("_Kar"), cell(7, 2)},
                     {QStringLiteral("_Gelir10"), cell(1, 5)},
                     {QStringLiteral("_Gelir11"), cell(2, 5)},
                     {QStringLiteral("_Gelir12"), cell(3, 5)},
                     {QStringLiteral("_Zarar"), cell(7, 5)}};
    return runReport(job);
}

void FrmSmdRprHesapOzet::MukSecim()
{
    // Remembered before the selection, which may change the working year; the comparison below
    // needs the old value.
    const int year = mdlQuxorDB::puYil_int();
    auto *main = qobject_cast<FrmSmd_Ana *>(main_);
    if (!main || !SmdGiris::gMukSecim(main))
        return;
    chrome_->form()->setSBarCaption(main->statusCaption());
    // Taken before DonemOku rereads the quarters. With quarter 3 shown, 3 is chosen again
    // afterwards; with none chosen (below 1) it becomes 1. The choice is repeated even in an
    // unchanged year, because the figures now belong to another selection.
    const int keep = std::max(1, donem());
    if (year != mdlQuxorDB::puYil_int())
        DonemOku();
    (void)donemSec(keep);
}

void FrmSmdRprHesapOzet::menuClick(const QString &key)
{
    if (key == QStringLiteral("Yazdır")) {
        (void)OzetYazdir();  // a missing template or a cancelled preview was said by the driver
    } else if (key == QStringLiteral("Detay Değerleri")) {
        if (!DetayGoster(false)) {
            qx::MessageRequest m;
            m.text = QStringLiteral("Detay değerleri yalnızca gider ve gelir tutarlarında gösterilir.");
            m.title = windowTitle();
            m.icon = qx::IconInformation;
            m.source = objectName();
            qx::showMessage(m);
        }
    } else if (key == QStringLiteral("Gider_Kayıtları") || key == QStringLiteral("Gelir_Kayıtları")) {
        // This branch only closes the summary; it does not open the book itself.
        FormClosed(0);
    } else if (key == QStringLiteral("Mükellef Seçimi")) {
        MukSecim();
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key);
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    }
}

#include "moc_FrmSmdRprHesapOzet.cpp"
