/*
 * Supplies the ledger's side of the shared tool window: a table that gives each mode number its
 * caption and maker, the menu rows common to the modes, and the functions that open a mode. An
 * opener goes through run(), which puts the mode number and connection into a new frame and calls
 * load(); that looks up the table, makes the mode object and hands it to ToolFrameWindow. The
 * position in kModes is the mode number, so rows must not be reordered.
 */
#include "muh/FrmMuhToolFrame.h"

#include "muh/FrmMuhToolFrame_DSM.h"
#include "muh/FrmMuhToolFrame_Servis.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "ui/forms/DialogScript.h"

namespace {

// The caption is UTF-8 and has to be read with fromUtf8(). Several rows share a maker, which can
// tell the modes apart by the FormTip() of the frame it receives.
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
const QList<ToolFrameWindow::MenuRow> kMenu = {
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
    {"SEC_Sep1", "-", "", false, true, "Seçim", "SEC_Muk", "Mükellef Seçimi", "Shift+F5"},
    {"EMH_Grup", "Sihirbaz Grupları", "", false, true},
    {"EMH_Sep", "-", "", false, true},
    {"EMH_AlanOzellik", "Alanlar ve Özellikler", "", false, true},
};

const QString kModule = QStringLiteral("Genel Muhasebe");

}  // namespace

// The base receives the module name and menu table from namespace-level objects, so a frame must
// not be created before those are initialised.
FrmMuhToolFrame::FrmMuhToolFrame(QWidget *parent) : ToolFrameWindow(parent, kModule, kMenu)
{
    setObjectName(QStringLiteral("FrmMuhToolFrame"));
    setProperty("quxorModule", 3);
}

// The mode refers back to this frame. It is dropped first, while the members it may still reach
// exist; left to the base destructor, it would outlive them.
FrmMuhToolFrame::~FrmMuhToolFrame()
{
    // What an instance held goes with it (the connection reference too).
    dropMode();
    cn_.reset();
    emhDefVal1_.clear();
    emhDefVal2_.clear();
}

QString FrmMuhToolFrame::modeCaption(int mode)
{
    return mode >= 0 && mode < 15 ? QString::fromUtf8(kModes[mode].caption) : QString();
}

// The range is tested before the table is read, so any number may be passed, including the initial
// -1 of formTip_.
bool FrmMuhToolFrame::modeBuilt(int mode) { return mode >= 0 && mode < 15 && kModes[mode].make; }

bool FrmMuhToolFrame::load()
{
    // modeBuilt() guards the table access: a number outside 0 to 14 passes an empty caption and a
    // null mode to the base. The mode is constructed before the base load begins, so its
    // constructor cannot count on anything that load sets up.
    return ToolFrameWindow::load(modeCaption(formTip_), modeBuilt(formTip_) ? kModes[formTip_].make(*this) : nullptr);
}

namespace MuhToolFrame {

// Mode and connection are set before load(), which creates the mode. The frame lives on the stack,
// so its results are gone on return; an opener that needs isOK() or the mode's values has to run a
// frame of its own.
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
// The mode number is passed on unchecked, and like mode 0 it runs without a connection.
void icerikSiralama(QWidget *parent, int mode) { run(parent, mode); }
void sihirbazGruplari(QWidget *parent) { run(parent, 4, mdlQuxorDB::puCn_ado(3)); }
void stokMuhasebeHareketleri(QWidget *parent) { run(parent, 3, mdlQuxorDB::puCn_ado(1)); }

}  // namespace MuhToolFrame

#include "moc_FrmMuhToolFrame.cpp"
