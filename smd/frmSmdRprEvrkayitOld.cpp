#include "smd/frmSmdRprEvrkayitOld.h"

#include "smd/FrmSmd_Ana.h"
#include "smd/MdlSMDefter_Giris.h"
#include "smd/SmdKitapKayitlari.h"
#include "smd/SmdRun.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/ModuleMainWindow.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

using namespace MdlSMDefter;

namespace {

struct EvrakKolon {
    const char *key, *caption;
    int width;
    bool sum, hidden;
};

const EvrakKolon kEvrakGider[] = {
    {"RowID", "RowID", 800, false, true},        {"Evrak Türü", "Türü", 1300, false, false},
    {"Tarih", "Tarih", 1200, false, false},      {"Evrak No", "Evrak No", 1100, false, false},
    {"Açıklama", "Açıklama", 2800, false, false}, {"Giderler", "Giderler", 1400, true, false},
    {"Kdv Oran1", "Kdv (%)", 800, false, false}, {"Kdv Tutar1", "Gider Kdv", 1200, true, false},
    {"Evrak Tipi", "Evrak Tipi", 1800, false, false}, {"Kontrol", "Kayıt", 600, false, true},
    {"Özel Kod 1", "Özel Kod 1", 1000, false, false}, {"Özel Kod 2", "Özel Kod 2", 1000, false, false},
    {"Özel Kod 3", "Özel Kod 3", 1000, false, false}, {"Aylar", "Ait Olduğu Ay", 1200, false, false},
};
const EvrakKolon kEvrakGelir[] = {
    {"RowID", "RowID", 800, false, true},           {"Evrak Türü", "Türü", 1300, false, false},
    {"Tarih", "Tarih", 1200, false, false},         {"Evrak No", "Evrak No", 1100, false, false},
    {"Açıklama", "Açıklama", 2800, false, false},    {"Brüt Tutar", "Brüt Tutar", 1400, true, false},
    {"Kdv Oran1", "Kdv (%)", 800, false, false},    {"Kdv Tutar1", "Kdv", 1200, true, false},
    {"Stopaj Oran", "Stopaj Oran", 900, false, false}, {"Stopaj Tutar", "Stopaj Tutar", 1200, true, false},
    {"Kredi Kartı", "Kredi Kartı", 1200, true, false}, {"Evrak Tipi", "Evrak Tipi", 1800, false, false},
    {"Kontrol", "Kayıt", 600, false, true},         {"Özel Kod 1", "Özel Kod 1", 1000, false, false},
    {"Özel Kod 2", "Özel Kod 2", 1000, false, false}, {"Özel Kod 3", "Özel Kod 3", 1000, false, false},
    {"Aylar", "Ait Olduğu Ay", 1200, false, false},
};

const QString kEvrakLayout[2] = {QStringLiteral("SMDefter\\evrKayirGider"), QStringLiteral("SMDefter\\evrKayirGelir")};

}  // namespace

frmSmdRprEvrkayitOld::frmSmdRprEvrkayitOld(ModuleMainWindow *main, QWidget *parent)
    : ModuleWindow(parent ? parent : main, SmdRun::modul()), main_(main)
{
    setObjectName(QStringLiteral("frmSmdRprEvrkayitOld"));
    setWindowTitle(QStringLiteral("Evrak Kayıt Raporları"));
    setProperty("quxorModule", 5);
}

frmSmdRprEvrkayitOld::~frmSmdRprEvrkayitOld()
{
    for (GridControl *g : grids_)
        if (g)
            g->setRecordSet(nullptr);
}

bool frmSmdRprEvrkayitOld::load()
{
    auto *lay = new QVBoxLayout(this);
    makeChrome(QStringLiteral("SMDefter\\Raporlar\\Evrak"));
    QMenu *m = chrome_->addMenu(QStringLiteral("&İşlemler"));
    addItem(m, QStringLiteral("Ön İzleme"), QStringLiteral("Ön İzleme"), QKeySequence(Qt::CTRL | Qt::Key_O));
    addItem(m, QStringLiteral("Ön İzlemede Sayfaya Sığdır"), QStringLiteral("Ön İzlemede Sayfaya Sığdır"), {}, true);
    addItem(m, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    addItem(m, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));
    addItem(m, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));
    QMenu *git = chrome_->addMenu(QStringLiteral("&Git"));
    addItem(git, QStringLiteral("Mükellef Seçimi"), QStringLiteral("Mükellef Seçimi"), QKeySequence(Qt::SHIFT | Qt::Key_F5));
    SmdRun::aracVeModulMenuleri(chrome_, [this](QMenu *menu, const QString &key, const QString &caption, const QKeySequence &k) {
        addItem(menu, key, caption, k);
    });
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabControl1"));
    lay->addWidget(tabs_);
    for (int t = 0; t < 2; ++t) {
        auto *g = new GridControl(tabs_);
        g->setObjectName(t == 0 ? QStringLiteral("GridGider") : QStringLiteral("GridGelir"));
        const EvrakKolon *cols = t == 0 ? kEvrakGider : kEvrakGelir;
        const int n = t == 0 ? int(std::size(kEvrakGider)) : int(std::size(kEvrakGelir));
        for (int i = 0; i < n; ++i) {
            GridColumn *c = g->columns().add(QString::fromUtf8(cols[i].key));
            c->setCaption(QString::fromUtf8(cols[i].caption));
            c->setDataField(QString::fromUtf8(cols[i].key));
            c->setWidth(cols[i].width);
            c->setVisible(!cols[i].hidden);
            if (cols[i].sum) {
                c->setFormat(QStringLiteral("#,##0.00"));
                c->setTextAlignment(GridCodes::AlignRight);
                c->setSortType(GridCodes::SortNumeric);
                c->setAggregateFunction(2);
            }
        }
        g->columns().item(QStringLiteral("Tarih"))->setFormat(QStringLiteral("dd.mm.yyyy"));
        g->columns().item(QStringLiteral("Tarih"))->setSortType(GridCodes::SortDate);
        for (const char *k : {"Evrak Türü", "Evrak Tipi"}) {
            GridColumn *c = g->columns().item(QString::fromUtf8(k));
            c->setEditType(GridCodes::EditDropDown);
            c->setHasValueList(true);
        }
        g->setDataMode(1);
        g->setAllowEdit(false);
        g->setAllowAddNew(false);
        g->setAllowDelete(false);
        g->setGroupByBoxPrompt(QStringLiteral("Gruplamak İstediğiniz Alanın Başlığını Buraya Sürükleyin ..."));
        g->setGroupCaptionHook([](int, const QString &value, int count) {
            return value + QStringLiteral(" (%1) Adet Kayıt").arg(count);
        });
        g->setTotalRow(true);
        auto *gx = new clsGridEX(this);
        gx->init(g, nullptr, this);
        gx->setFormChrome(chrome_->form());
        gx->setGroupByBoxVisible(true);
        grids_[t] = g;
        gx_[t] = gx;
        tabs_->addTab(g, t == 0 ? QStringLiteral("Gider Kayıtları") : QStringLiteral("Gelir Kayıtları"));
    }
    finishChrome(QStringLiteral("Mükellef Seçimi"));
    if (main_)
        chrome_->form()->setSBarCaption(main_->statusCaption());
    resize(1100, 620);
    return GridleriHazirla();
}

bool frmSmdRprEvrkayitOld::GridleriHazirla()
{
    const WindowKit::BusyCursor wait;
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    for (int t = 0; t < 2; ++t) {
        const int defter = t == 0 ? Gider : Gelir;
        (void)gx_[t]->lytLoad(kEvrakLayout[t]);
        rs_[t] = std::make_shared<SmdKitapKayitlari>(defter, cn, SmdKitapKayitlari::AyNo);
        QString error;
        if (!rs_[t]->loadSayilanlar(&error)) {
            qx::MessageRequest m;
            m.text = (t == 0 ? QStringLiteral("Gider kayıtları okunamadı:\r\n") : QStringLiteral("Gelir kayıtları okunamadı:\r\n")) + error;
            m.title = windowTitle();
            m.icon = qx::IconCritical;
            m.source = objectName();
            qx::showMessage(m);
            return false;
        }
        grids_[t]->setRecordSet(rs_[t]);
        mdlQuxorDB::VListRead(gx_[t], QStringLiteral("Evrak Tipi"), SmdDefter::VListSql_ETip(t == 0 ? 0 : 1), mdlQuxorDB::puCn_ado(2));
        mdlQuxorDB::VListRead_ETur(gx_[t], QStringLiteral("Evrak Türü"), true, 0);
    }
    return true;
}

void frmSmdRprEvrkayitOld::EvrakRapor()
{
    const int t = tabs_->currentIndex() == 0 ? 0 : 1;
    const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)).toString(); };
    GridPrinterProperties &pp = grids_[t]->printerProperties();
    pp.headerTexts[0] = t == 0 ? QStringLiteral("G İ D E R     K A Y I T L A R I") : QStringLiteral("G E L İ R     K A Y I T L A R I");
    pp.headerTexts[1] = QStringLiteral("Adı : ") + firm("Adı") + QStringLiteral("\nSoyadı : ") + firm("Soyadı");
    pp.headerTexts[2] =
        QStringLiteral("Vergi Daire : ") + firm("Vergi Daire") + QStringLiteral("\nSicil No : ") + firm("Vergi Sicil No");
    pp.footerTexts[1] = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    const QAction *fit = action(QStringLiteral("Ön İzlemede Sayfaya Sığdır"));
    pp.fitColumns = fit && fit->isChecked();
    (void)SmdRun::gridOnIzleme(this, grids_[t], gx_[t]);  // a failure was said
}

void frmSmdRprEvrkayitOld::MukSecim()
{
    auto *main = qobject_cast<FrmSmd_Ana *>(main_);
    if (!main || !SmdGiris::gMukSecim(main))
        return;
    chrome_->form()->setSBarCaption(main->statusCaption());
    (void)GridleriHazirla();  // a book that could not be read was said
}

void frmSmdRprEvrkayitOld::saveOptions()
{
    for (clsGridEX *gx : gx_)
        if (gx)
            gx->lytSave();
}

void frmSmdRprEvrkayitOld::menuClick(const QString &key)
{
    clsGridEX *gx = gx_[tabs_->currentIndex() == 0 ? 0 : 1];
    if (key == QStringLiteral("Ön İzleme")) {
        EvrakRapor();
    } else if (key == QStringLiteral("Alanlar ve Özellikler") || key == QStringLiteral("Filtre") ||
               key == QStringLiteral("Arama")) {
        MdlWQForm::gAracAl(key, gx);
    } else if (key == QStringLiteral("Mükellef Seçimi")) {
        MukSecim();
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key);
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    }
}

#include "moc_frmSmdRprEvrkayitOld.cpp"
