#include "isl/FrmIslRprHesapOzet.h"

#include "isl/FrmIslDefter.h"
#include "isl/FrmIslGrup.h"
#include "isl/IslRun.h"
#include "isl/IslStok.h"
#include "isl/ortak/FrmOzetDetay.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "reports/data/MdlQuxorOrtakRapor_Isletme.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/GridConnection.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/ModuleMainWindow.h"
#include "ui/services/ModuleMenu.h"

#include <QtCore/QLocale>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

QString tutarMetni(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v.toDouble(), 'f', 2);
}

}  // namespace

FrmIslRprHesapOzet::FrmIslRprHesapOzet(ModuleMainWindow *main, QWidget *parent)
    : HesapOzetWindow(parent ? parent : main, IslRun::raporModul(), QStringLiteral("ISL_Ozet"),
                      {QStringLiteral("İşletme\\hesapOzetOld"), QStringLiteral("FrmIslOzetDetay"),
                       QStringLiteral("İşletme\\Raporlar\\Hesap Özeti\\Detay"), 2, 3000, 3000}),
      main_(main)
{
    setObjectName(QStringLiteral("FrmIslRprHesapOzet"));
    setWindowTitle(QStringLiteral("İşletme Defteri Hesap Özeti"));
    setProperty("helpTopic", 204200);
    dizi_ = IslRprOzet::etiketler();
    buildUi();
    DonemOku();
    (void)donemSec(1);
    detayDurumu();
}

void FrmIslRprHesapOzet::buildUi()
{
    auto *lay = new QVBoxLayout(this);
    makeChrome(QStringLiteral("İşletme\\Raporlar\\Hesap Özeti"));
    QMenu *m = chrome_->addMenu(QStringLiteral("&İşlemler"));
    addItem(m, QStringLiteral("Yazdır"), QStringLiteral("Yazdır"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    addDmxItem(m);
    addItem(m, QStringLiteral("Geçici Vergi Beyannamesine Ata"), QStringLiteral("Geçici Vergi Beyannamesine Ata"),
            QKeySequence(Qt::CTRL | Qt::Key_G));
    addItem(m, QStringLiteral("Detay Değerleri"), QStringLiteral("Detay Değerleri"), QKeySequence(Qt::Key_F8));
    QMenu *g = chrome_->addMenu(QStringLiteral("&Gruplar"));
    addItem(g, QStringLiteral("Dönembaşı_Grup_Girişleri"), QStringLiteral("Dönembaşı Grup Girişleri"), QKeySequence());
    addItem(g, QStringLiteral("Dönemsonu_Grup_Girişleri"), QStringLiteral("Dönemsonu Grup Girişleri"), QKeySequence());
    addItem(g, QStringLiteral("Grup Raporları"), QStringLiteral("Grup Raporları"), QKeySequence());
    addItem(g, QStringLiteral("Stok_Envanter_Listesi"), QStringLiteral("Stok Envanter Listesi"), QKeySequence());
    QMenu *git = chrome_->addMenu(QStringLiteral("D&efterler"));
    addItem(git, QStringLiteral("Gider_Kayıtları"), QStringLiteral("Gider Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    addItem(git, QStringLiteral("Gelir_Kayıtları"), QStringLiteral("Gelir Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    ModuleMenu::toolAndModuleMenus(chrome_, QStringLiteral("MDL_İşletme"),
                                   [this](QMenu *menu, const QString &key, const QString &caption, const QKeySequence &k) {
                                       return addItem(menu, key, caption, k);
                                   });

    gridleriKur(lay);
    GridControl *ozet = gridOzet();
    // Rows 1, 5, 9 and 11 whole, row 2's left and row 4's right side emphasised.
    ozet->setCellStyleHook([](int pos, const GridColumn *c) {
        const bool left = c && c->key().startsWith(QLatin1String("Gider"));
        const bool right = c && c->key().startsWith(QLatin1String("Gelir"));
        const bool on = pos == 1 || pos == 5 || pos == 9 || pos == 11 || (pos == 2 && left) || (pos == 4 && right);
        return on && (left || right) ? QStringLiteral("Style1") : QString();
    });
    connect(gxOzet_, &clsGridEX::dblClickCell, this, [this] {
        if (seciliDetay())
            (void)DetayGoster(true);
    });
    connect(ozet, &GridControl::currentCellChanged, this, [this](int, int) { detayDurumu(); });
    finishChrome(QString());
    (void)showDmxItem();
    if (main_)
        chrome_->form()->setSBarCaption(main_->statusCaption());
    resize(900, 420);
}

bool FrmIslRprHesapOzet::hesapla(const DefterDokum::Ceyrek &donem, QString *error)
{
    IslRprOzet::Dizi d = IslRprOzet::etiketler();
    const auto r = MdlQuxorOrtakRapor::ISLHesapOzet(0, donem.son.toString(QStringLiteral("dd.MM.yyyy")), mdlQuxorDB::puCn_ado(1), &d);
    if (!r.ok()) {
        *error = QStringLiteral("Hesap özeti hesaplanamadı: ") + r.status.message;
        return false;
    }
    dizi_ = d;
    return true;
}

QVector<QVector<QVariant>> FrmIslRprHesapOzet::ozetSatirlari() const
{
    QVector<QVector<QVariant>> rows;
    for (int i = 1; i <= IslRprOzet::kSatir; ++i) {
        const QVector<QVariant> &s = dizi_.value(i);
        rows.append({s.value(1), tutarMetni(s.value(2)), QVariant(), s.value(4), tutarMetni(s.value(5))});
    }
    return rows;
}

std::optional<DefterDokum::OzetDetay> FrmIslRprHesapOzet::detayOf(int satir, int sutun, const DefterDokum::Ceyrek &donem) const
{
    return IslRprOzet::detay(satir, sutun, dizi_.value(satir).value(sutun - 1).toString(), qint32(qx::dayNumber(donem.ilk)),
                             qint32(qx::dayNumber(donem.son)));
}

void FrmIslRprHesapOzet::detayDurumu()
{
    if (QAction *a = action(QStringLiteral("Detay Değerleri")))
        a->setEnabled(seciliDetay().has_value());
}

bool FrmIslRprHesapOzet::OzetYazdir()
{
    if (donem() < 1)
        return false;
    const QString templ = chooseTemplate();
    if (templ.isEmpty())
        return false;
    const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)).toString(); };
    ReportJob job;
    job.templatePath = templ;
    job.variables = IslRprOzet::degiskenler(dizi_, seciliDonem().metin,
                                            {firm("Adı"), firm("Soyadı"), firm("Vergi Daire"), firm("Vergi Sicil No")});
    return runReport(job);
}

bool FrmIslRprHesapOzet::GeciciVergiAta()
{
    if (donem() < 1)
        return false;
    const auto r = MdlQuxorOrtakRapor::ISLHesapOzet(2, seciliDonem().son.toString(QStringLiteral("dd.MM.yyyy")),
                                                    mdlQuxorDB::puCn_ado(1), nullptr, true);
    if (!r.ok()) {
        hata(QStringLiteral("Geçici vergi tutarı kaydedilemedi: ") + r.status.message);
        return false;
    }
    GridOzetDoldur();
    detayDurumu();
    return true;
}

void FrmIslRprHesapOzet::grupPenceresi(int mode)
{
    const QDate son = seciliDonem().son;
    {
        FrmIslGrup w(mode, son, this);
        if (w.load())
            w.runModal();
    }
    if ((mode == 2 || mode == 3) && !MdlCtlForm::puQuit_bln())
        (void)donemSec(std::max(donem(), 1));
}

void FrmIslRprHesapOzet::menuClick(const QString &key)
{
    if (key == QStringLiteral("Yazdır")) {
        (void)OzetYazdir();  // a missing template or a cancelled preview was said by the driver
    } else if (key == QStringLiteral("Geçici Vergi Beyannamesine Ata")) {
        (void)GeciciVergiAta();
    } else if (key == QStringLiteral("Detay Değerleri")) {
        (void)DetayGoster(true);
    } else if (key == QStringLiteral("Dönembaşı_Grup_Girişleri")) {
        grupPenceresi(2);
    } else if (key == QStringLiteral("Dönemsonu_Grup_Girişleri")) {
        grupPenceresi(3);
    } else if (key == QStringLiteral("Grup Raporları")) {
        grupPenceresi(4);
    } else if (key == QStringLiteral("Stok_Envanter_Listesi")) {
        (void)IslStok::STK_RprEnvanter(seciliDonem().son, 2, this);  // it tells what failed
    } else if (key == QStringLiteral("Gider_Kayıtları") || key == QStringLiteral("Gelir_Kayıtları")) {
        FormClosed(key == QStringLiteral("Gider_Kayıtları") ? 1 : 2);
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key);
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    } else {
        ReportWindow::menuClick(key);
    }
}

void FrmIslRprHesapOzet::ac(ModuleMainWindow *main)
{
    {
        FrmIslRprHesapOzet w(main);
        w.runModal();
    }
    FrmIslDefter::ModulYonlendir(main);
}

#include "moc_FrmIslRprHesapOzet.cpp"
