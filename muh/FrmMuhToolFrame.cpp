#include "muh/FrmMuhToolFrame.h"

#include "muh/FrmMuhToolFrame_DSM.h"
#include "muh/FrmMuhToolFrame_Servis.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QTimer>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

struct ModeRow {
    const char *caption;
    std::unique_ptr<ToolFrameMode> (*make)(FrmMuhToolFrame &);
};

// Caption and maker of each mode; a mode without a maker is not in this version.
const ModeRow kModes[15] = {
    {"Fiş Sıralama Ayarları", makeToolFrameSiralama},
    {"Dönemsonu Manuel Girişleri", makeToolFrameDSM},
    {"Fiş İçeriği Birleştirme", makeToolFrameFisBirlestir},
    {"Stok Muhasebe Hareket İşlemleri", makeToolFrameStok},
    {"Sihirbaz Grupları", makeToolFrameSihirbazGrup},
    {"Evrakları Muhasebeleştir", makeToolFrameEvrakMuh},
    {"Fiş İçeriği Sıralama ( Rapor )", makeToolFrameSiralama},
    {"Evrak Türü İşlemleri", makeToolFrameEvrakTur},
    {"Evrak Türü Düzenleme İşlemleri", makeToolFrameEvrakTur},
    {"Sihirbaz Giriş Alanlarını Sırala", makeToolFrameSiralama},
    {"Fiş Başlık Açıklama İşlemleri", makeToolFrameFisAciklama},
    {"Fiş Başlık Açıklama İşlemleri", makeToolFrameFisAciklama},
    {"E-Defter Alanları", makeToolFrameEDefter},
    {"Transfer Cari Kod İşlemleri", makeToolFrameTransferCari},
    {"Açıklama Biçimlendirme", makeToolFrameAciklamaBicim},
};

// The frame's one menu, shared by every mode: key, caption, shortcut, tick
// item, enabled at load. Every item starts hidden; a mode shows its own.
struct MenuRow {
    const char *key;
    const char *caption;
    const char *shortcut;
    bool tick;
    bool enabled;
};
const MenuRow kMenu[] = {
    {"EDF_DateFormat", "Tarih biçimi", "", false, true},
    {"EDF_transfer", "Başka mükelleflere transfer et...", "", false, false},
    {"EDF_AlanAdi", "Kaynak Alan Adı", "", true, true},
    {"DSM_Sil", "Tüm Değerleri Sil", "", false, true},
    {"STK_Fiş_Güncelle", "Fiş Güncelle", "", false, true},
    {"STK_MuhHrktSil", "Tüm Stok Muhasebe Hareketlerini Sil", "Shift+Ctrl+F2", false, true},
    {"LST_Ekle", "Ekle", "Ctrl+E", false, true},
    {"LST_Guncelle", "Güncelle", "", false, false},
    {"LST_Sil", "Sil", "Shift+Ctrl+F2", false, false},
    {"TCK_Sil", "Kart Sil", "Shift+Ctrl+F2", false, true},
    {"ETL_Ekle", "Evrak Türü (Yeni)", "Ctrl+Y", false, true},
    {"ETL_Guncelle", "Evrak Türü (Güncelle)", "", false, true},
    {"ETL_Sil", "Evrak Türü (Sil)", "Shift+Ctrl+F2", false, true},
    {"FAL_Sep", "-", "", false, true},
    {"FAL_ACL", "Açılış Fişi", "", true, true},
    {"FAL_TAH", "Tahsil Fişi", "", true, true},
    {"FAL_TDY", "Tediye Fişi", "", true, true},
    {"FAL_MAH", "Mahsup Fişi", "", true, true},
    {"FAL_KPN", "Kapanış Fişi", "", true, true},
    {"FAL_Sep1", "-", "", false, true},
    {"FAL_OnIzleme", "Ön İzleme", "", false, true},
    {"FAL_AlanOzellik", "Alanlar ve Özellikler", "", false, true},
    {"SEC_Sep1", "-", "", false, true},
    {"EMH_Grup", "Sihirbaz Grupları", "", false, true},
    {"EMH_Sep", "-", "", false, true},
    {"EMH_AlanOzellik", "Alanlar ve Özellikler", "", false, true},
};

const QString kModule = QStringLiteral("Genel Muhasebe");

}  // namespace

FrmMuhToolFrame::FrmMuhToolFrame(QWidget *parent) : ModuleWindow(parent, {})
{
    setObjectName(QStringLiteral("FrmMuhToolFrame"));
    setProperty("quxorModule", 3);
}

FrmMuhToolFrame::~FrmMuhToolFrame()
{
    // What an instance held goes with it (the connection reference too).
    mode_.reset();
    cn_.reset();
    emhDefVal1_.clear();
    emhDefVal2_.clear();
}

QString FrmMuhToolFrame::modeCaption(int mode)
{
    return mode >= 0 && mode < 15 ? QString::fromUtf8(kModes[mode].caption) : QString();
}

bool FrmMuhToolFrame::modeBuilt(int mode) { return mode >= 0 && mode < 15 && kModes[mode].make; }

void FrmMuhToolFrame::buildMenu()
{
    modeMenu_ = chrome_->addMenu(QStringLiteral("&İşlem"));
    modeMenu_->menuAction()->setObjectName(QStringLiteral("ToolFrame_Islem"));
    QMenu *selection = nullptr;
    for (const MenuRow &m : kMenu) {
        const QString key = QString::fromUtf8(m.key);
        QAction *a = nullptr;
        if (QByteArrayView(m.caption) == "-") {
            a = modeMenu_->addSeparator();
            a->setObjectName(key);
        } else {
            a = addItem(modeMenu_, key, QString::fromUtf8(m.caption), QKeySequence(QString::fromUtf8(m.shortcut)), m.tick);
        }
        a->setEnabled(m.enabled);
        a->setVisible(false);
        if (key == QLatin1String("SEC_Sep1")) {
            selection = modeMenu_->addMenu(QStringLiteral("Seçim"));
            selection->menuAction()->setObjectName(QStringLiteral("SEC_Seçim"));
            selection->menuAction()->setVisible(false);
            addItem(selection, QStringLiteral("SEC_Muk"), QStringLiteral("Mükellef Seçimi"),
                    QKeySequence(Qt::SHIFT | Qt::Key_F5));
        }
    }
    modeMenu_->menuAction()->setVisible(false);
    QMenu *tools = chrome_->addMenu(QStringLiteral("&Araç"));
    tools->addSection(QStringLiteral("Genel"))->setObjectName(QStringLiteral("-_Genel"));
    addItem(tools, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
}

void FrmMuhToolFrame::prMenuGoster(const QString &prefix)
{
    const auto show = [&prefix](QMenu *menu, const auto &self) -> bool {
        bool any = false;
        for (QAction *a : menu->actions()) {
            if (QMenu *sub = a->menu()) {
                if (self(sub, self) || a->objectName().startsWith(prefix)) {
                    a->setVisible(true);
                    any = true;
                }
            } else if (a->objectName().startsWith(prefix)) {
                a->setVisible(true);
                any = any || !a->isSeparator();
            }
        }
        return any;
    };
    if (modeMenu_ && show(modeMenu_, show))
        modeMenu_->menuAction()->setVisible(true);
}

QWidget *FrmMuhToolFrame::makeContainer(const QString &name, bool inset)
{
    container_ = new QWidget(this);
    container_->setObjectName(name);
    auto *lay = new QVBoxLayout(container_);
    const int m = inset ? 3 : 0;  // 45 twips
    lay->setContentsMargins(m, m, m, m);
    layout()->addWidget(container_);
    return container_;
}

GridControl *FrmMuhToolFrame::makeGrid(int which, const QString &name)
{
    auto *g = new GridControl(container_);
    g->setObjectName(name);
    auto *gx = new clsGridEX(this);
    gx->init(g, nullptr, this);
    gx->setFormChrome(chrome_->form());
    (which == 2 ? grid2_ : grid1_) = g;
    (which == 2 ? gx2_ : gx1_) = gx;
    return g;
}

QPushButton *FrmMuhToolFrame::button(const QString &name) const
{
    return container_ ? container_->findChild<QPushButton *>(name) : nullptr;
}

bool FrmMuhToolFrame::press(QPushButton *b)
{
    if (!b || !b->isVisible() || !b->isEnabled())
        return false;
    b->click();
    return true;
}

bool FrmMuhToolFrame::load()
{
    QX_TRACE("FrmMuhToolFrame", "Form_Load");
    if (!modeBuilt(formTip_)) {
        const QString caption = modeCaption(formTip_);
        MdlWQForm::gNotInThisVersion(caption.isEmpty() ? QStringLiteral("Servis Aracı") : caption, kModule);
        return false;
    }
    new QVBoxLayout(this);
    setWindowTitle(modeCaption(formTip_));
    mode_ = kModes[formTip_].make(*this);
    makeChrome(mode_->settingsPath());
    buildMenu();
    mode_->load();
    // Ctrl+T presses FAC_CmdOK wherever a mode has it visible and enabled. It
    // is the chrome's ShortKeys text: the chrome's load reads its table from it.
    chrome_->form()->setShortKeys(QStringLiteral("2©T©True©FAC_CmdOK®"));
    // The chrome reports the shortcut by its key text; the item carries the tag.
    connect(chrome_->form(), &CtlForm::ShortKeyClick, this, [this](const QString &, ClsShortKey *item) {
        if (item && item->Tag() == QLatin1String("FAC_CmdOK"))
            press(button(QStringLiteral("FAC_CmdOK")));
    });
    chrome_->finish();
    return quxorForm_Load();
}

bool FrmMuhToolFrame::quxorForm_Load()
{
    if (!mode_->dataLoad())
        return false;
    adjustSize();
    return true;
}

void FrmMuhToolFrame::showEvent(QShowEvent *e)
{
    ModuleWindow::showEvent(e);
    if (initDone_ || !mode_)
        return;
    initDone_ = true;
    // The chrome's first focus: the first grid, then the mode's own step.
    QTimer::singleShot(0, this, [this] {
        if (grid1_)
            grid1_->setFocus();
        if (mode_)
            mode_->init();
    });
}

void FrmMuhToolFrame::menuClick(const QString &key)
{
    if (key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(QStringLiteral("Hesap Makinası"));
        return;
    }
    if (mode_)
        mode_->menuClick(key);  // a key the mode does not use does nothing
}

void FrmMuhToolFrame::closeStep()
{
    if (mode_)
        mode_->closeStep();
    FormClosed(0);
}

namespace MuhToolFrame {

void run(QWidget *parent, int mode, const qx::DbConnectionPtr &cn)
{
    FrmMuhToolFrame w(parent);
    w.setFormTip(mode);
    w.setCN(cn);
    if (!w.load())
        return;
    execDialog(&w);
}

void fisSiralama(QWidget *parent) { run(parent, 0); }
void icerikSiralama(QWidget *parent, int mode) { run(parent, mode); }
void sihirbazGruplari(QWidget *parent) { run(parent, 4, mdlQuxorDB::puCn_ado(3)); }
void stokMuhasebeHareketleri(QWidget *parent) { run(parent, 3, mdlQuxorDB::puCn_ado(1)); }

}  // namespace MuhToolFrame

#include "moc_FrmMuhToolFrame.cpp"
