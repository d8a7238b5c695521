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

GridColumn *kolon(GridControl *g, const QString &key, const QString &caption, int width, bool visible = true)
{
    GridColumn *c = g->columns().add(key);
    c->setCaption(caption);
    c->setDataField(key);
    c->setWidth(width);
    c->setVisible(visible);
    c->setSelectable(visible);
    return c;
}

QString tutarMetni(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v.toDouble(), 'f', 2);
}

}  // namespace

FrmIslRprHesapOzet::FrmIslRprHesapOzet(ModuleMainWindow *main, QWidget *parent)
    : ReportWindow(parent ? parent : main, IslRun::raporModul(), QStringLiteral("ISL_Ozet")), main_(main)
{
    setObjectName(QStringLiteral("FrmIslRprHesapOzet"));
    setWindowTitle(QStringLiteral("İşletme Defteri Hesap Özeti"));
    setProperty("quxorModule", 2);
    setProperty("helpTopic", 204200);
    dizi_ = IslRprOzet::etiketler();
    buildUi();
    DonemOku();
    (void)donemSec(1);
}

FrmIslRprHesapOzet::~FrmIslRprHesapOzet()
{
    for (GridControl *g : {ay_, ozet_})
        if (g)
            g->setRecordSet(nullptr);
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

    auto *row = new QHBoxLayout;
    lay->addLayout(row);
    ay_ = new GridControl(this);
    ay_->setObjectName(QStringLiteral("GridAy"));
    kolon(ay_, QStringLiteral("Ay"), QStringLiteral("Ay"), 500)->setTextAlignment(GridCodes::AlignRight);
    kolon(ay_, QStringLiteral("Adı"), QStringLiteral("Dönem"), 1200);
    kolon(ay_, QStringLiteral("İlk Tarih"), QStringLiteral("İlk Tarih"), 1200, false);
    kolon(ay_, QStringLiteral("Son Tarih"), QStringLiteral("Son Tarih"), 1200, false);
    kolon(ay_, QStringLiteral("InfoCol"), QStringLiteral("InfoCol"), 2400, false);
    ay_->setFixedWidth(GridControl::twipsToPx(2400));
    row->addWidget(ay_);
    gxAy_ = new clsGridEX(this);
    gxAy_->init(ay_);

    ozet_ = new GridControl(this);
    ozet_->setObjectName(QStringLiteral("GridOzet"));
    kolon(ozet_, QStringLiteral("Gider1"), QStringLiteral("Giderler"), 3000);
    kolon(ozet_, QStringLiteral("Gider2"), QString(), 1800)->setTextAlignment(GridCodes::AlignRight);
    kolon(ozet_, QStringLiteral("Bos"), QString(), 300);
    kolon(ozet_, QStringLiteral("Gelir1"), QStringLiteral("Gelirler"), 3000);
    kolon(ozet_, QStringLiteral("Gelir2"), QString(), 1800)->setTextAlignment(GridCodes::AlignRight);
    ozet_->formatStyles().add(QStringLiteral("Style1")).fontBold = 1;
    // Rows 1, 5, 9 and 11 whole, row 2's left and row 4's right side emphasised.
    ozet_->setCellStyleHook([](int pos, const GridColumn *c) {
        const bool left = c && c->key().startsWith(QLatin1String("Gider"));
        const bool right = c && c->key().startsWith(QLatin1String("Gelir"));
        const bool on = pos == 1 || pos == 5 || pos == 9 || pos == 11 || (pos == 2 && left) || (pos == 4 && right);
        return on && (left || right) ? QStringLiteral("Style1") : QString();
    });
    row->addWidget(ozet_, 1);
    gxOzet_ = new clsGridEX(this);
    gxOzet_->init(ozet_);
    (void)gxOzet_->lytLoad(QStringLiteral("İşletme\\hesapOzetOld"));
    connect(gxOzet_, &clsGridEX::dblClickCell, this, [this] {
        if (seciliDetay())
            (void)DetayGoster();
    });
    connect(ozet_, &GridControl::currentCellChanged, this, [this](int, int) { detayDurumu(); });
    connect(ay_, &GridControl::rowChanged, this, [this](int) {
        if (!filling_ && ay_->row() > 0 && ay_->row() != donem_)
            (void)donemSec(ay_->row());
    });
    finishChrome(QString());
    (void)showDmxItem();
    if (main_)
        chrome_->form()->setSBarCaption(main_->statusCaption());
    resize(900, 420);
}

void FrmIslRprHesapOzet::DonemOku()
{
    donemler_ = DefterDokum::donemler(mdlQuxorDB::puYil_int());
    QVector<QVector<QVariant>> rows;
    for (const auto &q : donemler_)
        rows.append({q.ay, QStringLiteral(". Dönem"), q.ilk, q.son, q.metin});
    ayRs_ = std::make_shared<GridRowsRecordSet>(
        QStringList{QStringLiteral("Ay"), QStringLiteral("Adı"), QStringLiteral("İlk Tarih"), QStringLiteral("Son Tarih"),
                    QStringLiteral("InfoCol")},
        QVector<int>{GridDataType::Integer, GridDataType::Text, GridDataType::Date, GridDataType::Date, GridDataType::Text},
        rows, QStringLiteral("GridAy"));
    filling_ = true;
    ay_->setRecordSet(ayRs_);
    filling_ = false;
    donem_ = 0;
}

void FrmIslRprHesapOzet::hata(const QString &text)
{
    qx::MessageRequest m;
    m.text = text;
    m.title = windowTitle();
    m.icon = qx::IconCritical;
    m.source = objectName();
    qx::showMessage(m);
}

bool FrmIslRprHesapOzet::donemSec(int donem)
{
    if (donem < 1 || donem > donemler_.size())
        return false;
    donem_ = donem;
    if (ay_->row() != donem) {
        filling_ = true;
        gxAy_->setRow(donem);
        filling_ = false;
    }
    const WindowKit::BusyCursor wait;
    IslRprOzet::Dizi d = IslRprOzet::etiketler();
    const auto r = MdlQuxorOrtakRapor::ISLHesapOzet(0, donemler_.at(donem - 1).son.toString(QStringLiteral("dd.MM.yyyy")),
                                                    mdlQuxorDB::puCn_ado(1), &d);
    if (!r.ok()) {
        hata(QStringLiteral("Hesap özeti hesaplanamadı: ") + r.status.message);
        return false;
    }
    dizi_ = d;
    GridOzetDoldur();
    return true;
}

void FrmIslRprHesapOzet::GridOzetDoldur()
{
    QVector<QVector<QVariant>> rows;
    for (int i = 1; i <= IslRprOzet::kSatir; ++i) {
        const QVector<QVariant> &s = dizi_.value(i);
        rows.append({s.value(1), tutarMetni(s.value(2)), QVariant(), s.value(4), tutarMetni(s.value(5))});
    }
    const QStringList names{QStringLiteral("Gider1"), QStringLiteral("Gider2"), QStringLiteral("Bos"), QStringLiteral("Gelir1"),
                            QStringLiteral("Gelir2")};
    ozetRs_ = std::make_shared<GridRowsRecordSet>(names, QVector<int>(5, GridDataType::Text), rows, QStringLiteral("GridOzet"));
    const int r = ozet_->row(), c = ozet_->col();
    ozet_->setRecordSet(ozetRs_);
    if (r > 0) {
        gxOzet_->setRow(r);
        gxOzet_->setCol(c);
    }
    detayDurumu();
}

std::optional<DefterDokum::OzetDetay> FrmIslRprHesapOzet::seciliDetay() const
{
    if (donem_ < 1 || !ozet_->currentColumn())
        return std::nullopt;
    const QString key = ozet_->currentColumn()->key();
    const int col = key == QLatin1String("Gider2") ? 2 : (key == QLatin1String("Gelir2") ? 5 : 0);
    const int row = ozet_->row();
    const DefterDokum::Ceyrek &q = donemler_.at(donem_ - 1);
    return IslRprOzet::detay(row, col, dizi_.value(row).value(col - 1).toString(), qint32(qx::dayNumber(q.ilk)),
                             qint32(qx::dayNumber(q.son)));
}

void FrmIslRprHesapOzet::detayDurumu()
{
    if (QAction *a = action(QStringLiteral("Detay Değerleri")))
        a->setEnabled(seciliDetay().has_value());
}

bool FrmIslRprHesapOzet::DetayGoster()
{
    const auto d = seciliDetay();
    if (!d)
        return false;
    OzetDetayWindow w(*d, donemler_.at(donem_ - 1).metin, IslRun::modul(), QStringLiteral("FrmIslOzetDetay"),
                      QStringLiteral("İşletme\\Raporlar\\Hesap Özeti\\Detay"), this);
    w.setProperty("quxorModule", 2);
    if (!w.load())
        return false;
    // The list goes straight into its print preview.
    (void)w.onIzle();  // a failure was said
    return true;
}

bool FrmIslRprHesapOzet::OzetYazdir()
{
    if (donem_ < 1)
        return false;
    const QString templ = chooseTemplate();
    if (templ.isEmpty())
        return false;
    const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)).toString(); };
    ReportJob job;
    job.templatePath = templ;
    job.variables = IslRprOzet::degiskenler(dizi_, donemler_.at(donem_ - 1).metin,
                                            {firm("Adı"), firm("Soyadı"), firm("Vergi Daire"), firm("Vergi Sicil No")});
    return runReport(job);
}

bool FrmIslRprHesapOzet::GeciciVergiAta()
{
    if (donem_ < 1)
        return false;
    const auto r = MdlQuxorOrtakRapor::ISLHesapOzet(2, donemler_.at(donem_ - 1).son.toString(QStringLiteral("dd.MM.yyyy")),
                                                    mdlQuxorDB::puCn_ado(1), nullptr, true);
    if (!r.ok()) {
        hata(QStringLiteral("Geçici vergi tutarı kaydedilemedi: ") + r.status.message);
        return false;
    }
    GridOzetDoldur();
    return true;
}

void FrmIslRprHesapOzet::grupPenceresi(int mode)
{
    const QDate son = donemler_.at(std::max(donem_, 1) - 1).son;
    {
        FrmIslGrup w(mode, son, this);
        if (w.load())
            w.runModal();
    }
    if ((mode == 2 || mode == 3) && !MdlCtlForm::puQuit_bln())
        (void)donemSec(std::max(donem_, 1));
}

void FrmIslRprHesapOzet::menuClick(const QString &key)
{
    if (key == QStringLiteral("Yazdır")) {
        (void)OzetYazdir();  // a missing template or a cancelled preview was said by the driver
    } else if (key == QStringLiteral("Geçici Vergi Beyannamesine Ata")) {
        (void)GeciciVergiAta();
    } else if (key == QStringLiteral("Detay Değerleri")) {
        (void)DetayGoster();
    } else if (key == QStringLiteral("Dönembaşı_Grup_Girişleri")) {
        grupPenceresi(2);
    } else if (key == QStringLiteral("Dönemsonu_Grup_Girişleri")) {
        grupPenceresi(3);
    } else if (key == QStringLiteral("Grup Raporları")) {
        grupPenceresi(4);
    } else if (key == QStringLiteral("Stok_Envanter_Listesi")) {
        (void)IslStok::STK_RprEnvanter(donemler_.at(std::max(donem_, 1) - 1).son, 2, this);  // it tells what failed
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
