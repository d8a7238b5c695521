#include "smd/FrmSmdRprHesapOzet.h"

#include "smd/FrmSmd_Ana.h"
#include "smd/MdlSMDefter_Giris.h"
#include "smd/SmdRun.h"

#include "isl/ortak/FrmOzetDetay.h"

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

}  // namespace

FrmSmdRprHesapOzet::FrmSmdRprHesapOzet(ModuleMainWindow *main, QWidget *parent)
    : ReportWindow(parent ? parent : main, SmdRun::raporModul(), QStringLiteral("SMD_Ozet")), main_(main)
{
    setObjectName(QStringLiteral("FrmSmdRprHesapOzet"));
    setWindowTitle(QStringLiteral("Serbest Meslek Defteri Hesap Özeti"));
    setProperty("quxorModule", 5);
    buildUi();
    DonemOku();
    (void)donemSec(1);
}

FrmSmdRprHesapOzet::~FrmSmdRprHesapOzet()
{
    for (GridControl *g : {ay_, ozet_})
        if (g)
            g->setRecordSet(nullptr);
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

    auto *row = new QHBoxLayout;
    lay->addLayout(row);
    ay_ = new GridControl(this);
    ay_->setObjectName(QStringLiteral("GridAy"));
    GridColumn *no = kolon(ay_, QStringLiteral("Ay"), QStringLiteral("Ay"), 500);
    no->setTextAlignment(GridCodes::AlignRight);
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
    kolon(ozet_, QStringLiteral("Gider1"), QStringLiteral("Giderler"), 3300);
    kolon(ozet_, QStringLiteral("Gider2"), QString(), 1800)->setTextAlignment(GridCodes::AlignRight);
    kolon(ozet_, QStringLiteral("Bos"), QString(), 300);
    kolon(ozet_, QStringLiteral("Gelir1"), QStringLiteral("Gelirler"), 3000);
    kolon(ozet_, QStringLiteral("Gelir2"), QString(), 1800)->setTextAlignment(GridCodes::AlignRight);
    ozet_->formatStyles().add(QStringLiteral("Style1")).fontBold = 1;
    ozet_->setRowStyleHook([](int pos) { return pos == 1 || pos == 7 || pos == 9 ? QStringLiteral("Style1") : QString(); });
    row->addWidget(ozet_, 1);
    gxOzet_ = new clsGridEX(this);
    gxOzet_->init(ozet_);
    (void)gxOzet_->lytLoad(QStringLiteral("SMDefter\\hesapOzet"));
    connect(gxOzet_, &clsGridEX::dblClickCell, this, [this] { (void)DetayGoster(); });
    connect(ay_, &GridControl::rowChanged, this, [this](int) {
        if (!filling_ && ay_->row() > 0 && ay_->row() != donem_)
            (void)donemSec(ay_->row());
    });
    finishChrome(QStringLiteral("Mükellef Seçimi"));
    (void)showDmxItem();
    if (main_)
        chrome_->form()->setSBarCaption(main_->statusCaption());
    resize(900, 420);
}

void FrmSmdRprHesapOzet::DonemOku()
{
    donemler_ = SmdHesapOzet::donemler(mdlQuxorDB::puYil_int());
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

bool FrmSmdRprHesapOzet::pf_dbl_hesapOzet(int mode, const QString &tarih, double *result, QString *error)
{
    const WindowKit::BusyCursor wait;
    SmdHesapOzet::Dizi d = dizi_;
    if (!SmdHesapOzet::SMDHesapOzet(mode, tarih, &d, result, nullptr, error))
        return false;
    if (mode == 0) {
        dizi_ = d;
        GridOzetDoldur();
    }
    return true;
}

bool FrmSmdRprHesapOzet::donemSec(int donem)
{
    if (donem < 1 || donem > donemler_.size())
        return false;
    donem_ = donem;
    if (ay_->row() != donem) {
        filling_ = true;
        gxAy_->setRow(donem);
        filling_ = false;
    }
    double r = 0;
    QString error;
    if (!pf_dbl_hesapOzet(0, donemler_.at(donem - 1).son.toString(QStringLiteral("dd.MM.yyyy")), &r, &error)) {
        qx::MessageRequest m;
        m.text = error;
        m.title = windowTitle();
        m.icon = qx::IconCritical;
        m.source = objectName();
        qx::showMessage(m);
        return false;
    }
    return true;
}

void FrmSmdRprHesapOzet::GridOzetDoldur()
{
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < SmdHesapOzet::kSatir; ++i) {
        const QVector<QVariant> &s = dizi_.value(i, QVector<QVariant>(SmdHesapOzet::kSutun));
        rows.append({s.value(0), SmdHesapOzet::tutarMetni(s.value(1)), QVariant(), s.value(3), SmdHesapOzet::tutarMetni(s.value(4))});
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
}

bool FrmSmdRprHesapOzet::DetayGoster()
{
    if (donem_ < 1 || !ozet_->currentColumn())
        return false;
    const QString key = ozet_->currentColumn()->key();
    const int col = key == QLatin1String("Gider2") ? 2 : (key == QLatin1String("Gelir2") ? 5 : 0);
    const SmdHesapOzet::Ceyrek &q = donemler_.at(donem_ - 1);
    const auto d = SmdHesapOzet::detay(ozet_->row(), col, qint32(qx::dayNumber(q.ilk)), qint32(qx::dayNumber(q.son)));
    if (!d)
        return false;
    OzetDetayWindow w(*d, q.metin, SmdRun::modul(), QStringLiteral("FrmSmdDetay"),
                      QStringLiteral("SMDefter\\Raporlar\\Hesap Özeti\\Detay"), this);
    w.setProperty("quxorModule", 5);
    if (!w.load())
        return false;
    w.runModal();
    return true;
}

bool FrmSmdRprHesapOzet::OzetYazdir()
{
    if (donem_ < 1)
        return false;
    const QString templ = chooseTemplate();
    if (templ.isEmpty())
        return false;
    const auto cell = [this](int row, int col) { return dizi_.value(row - 1).value(col - 1); };
    const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)).toString(); };
    ReportJob job;
    job.templatePath = templ;
    job.database = QString();
    job.variables = {{QStringLiteral("_Firma1"), firm("Adı")},
                     {QStringLiteral("_Firma2"), firm("Soyadı")},
                     {QStringLiteral("_Vergi1"), firm("Vergi Daire")},
                     {QStringLiteral("_Vergi2"), firm("Vergi Sicil No")},
                     {QStringLiteral("_Donem"), donemler_.at(donem_ - 1).metin},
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
    const int year = mdlQuxorDB::puYil_int();
    auto *main = qobject_cast<FrmSmd_Ana *>(main_);
    if (!main || !SmdGiris::gMukSecim(main))
        return;
    chrome_->form()->setSBarCaption(main->statusCaption());
    const int keep = std::max(1, donem_);
    if (year != mdlQuxorDB::puYil_int())
        DonemOku();
    (void)donemSec(keep);
}

void FrmSmdRprHesapOzet::menuClick(const QString &key)
{
    if (key == QStringLiteral("Yazdır")) {
        (void)OzetYazdir();  // a missing template or a cancelled preview was said by the driver
    } else if (key == QStringLiteral("Detay Değerleri")) {
        if (!DetayGoster()) {
            qx::MessageRequest m;
            m.text = QStringLiteral("Detay değerleri yalnızca gider ve gelir tutarlarında gösterilir.");
            m.title = windowTitle();
            m.icon = qx::IconInformation;
            m.source = objectName();
            qx::showMessage(m);
        }
    } else if (key == QStringLiteral("Gider_Kayıtları") || key == QStringLiteral("Gelir_Kayıtları")) {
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
