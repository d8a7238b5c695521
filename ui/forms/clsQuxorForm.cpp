/*
 * Ties one CtlForm window to the user's settings, rights and saved layout. init stores the names,
 * connects the window's signals, pushes the look settings, then reads back the window position and
 * the report switch. From then on the signals drive the work: the rights are applied at Init and
 * again before the menu is shown, and an uncancelled Unload saves position, switch and docking
 * layout and lets go of the window. Menu_SetProp is the one route by which rights and switch
 * states reach the menu and the task panel. Panel and docking pane are optional and are handed in
 * separately through Init_TPanel and Init_DPane.
 */
#include "ui/forms/clsQuxorForm.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlNewWQKur.h"
#include "common/services/MdlQuxorForm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlQuxorForm_Dpane.h"
#include "ui/forms/MdlQuxorGenel_FormPos.h"
#include "ui/menus/cPopupMenu.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace {
// Holds the single chooser shared by every clsQuxorForm. The function-local static is built on
// first use, so a caller may set it during start-up without depending on the initialisation order
// of other files. It is returned by reference because setReportFileChooser assigns through it;
// until then it is empty, and ReportName tests for that before calling it.
std::function<QString(const QString &, const QString &)> &reportChooser()
{
    static std::function<QString(const QString &, const QString &)> f;
    return f;
}
}  // namespace

clsQuxorForm::clsQuxorForm(QObject *parent) : QObject(parent) {}
clsQuxorForm::~clsQuxorForm() = default;

void clsQuxorForm::setReportFileChooser(std::function<QString(const QString &, const QString &)> chooser)
{
    reportChooser() = std::move(chooser);
}

// Meant to run once per object: the connections are not unique, so a second call with the same
// chrome would run each handler twice. With a null chrome the names are still stored, but nothing
// is connected or read.
void clsQuxorForm::init(CtlForm *chrome, const QString &section, const QString &reportName)
{
    QX_TRACE("clsQuxorForm", "init");
    chrome_ = chrome;
    // An empty section leaves positionFlag_ at 0. FormPOSRead and FormPOSSave then get false as
    // their last argument, and xxDMXRead does not restore the tick of the report switch.
    if (!section.isEmpty()) {
        regDizin_ = section;
        positionFlag_ = 1;
    }
    reportName_ = reportName;
    if (!chrome)
        return;
    connect(chrome, &CtlForm::Load, this, &clsQuxorForm::onLoad);
    connect(chrome, &CtlForm::Init, this, &clsQuxorForm::onInit);
    connect(chrome, &CtlForm::BeforeMenuShow, this, &clsQuxorForm::Menu_MDLEnable);
    connect(chrome, &CtlForm::Resize, this, &clsQuxorForm::ReSize);
    // Passing this as the context object ends the connection when either side is destroyed.
    // chrome_ is tested as well because onUnload clears it while the window object can still emit
    // Activate.
    connect(chrome, &CtlForm::Activate, this, [this] {
        if (MdlQuxorForm::puSockActive_bln() && chrome_)
            MdlQuxorForm::gFormActivate(chrome_->OwnerForm());
    });
    connect(chrome, &CtlForm::Unload, this, &clsQuxorForm::onUnload);
    // xxClassInit
    CodeJockSet();
    chrome->initFromTheme();
    // Position and report switch are read last, with chrome_, regDizin_, positionFlag_ and
    // reportName_ already stored, since both steps work from these fields.
    MdlQuxorGenel::FormPOSRead(chrome, regDizin_, positionFlag_ == 1);
    xxDMXRead();
}

// Copies the current look settings into the chrome under their "CJ_" names. It reads every setting
// afresh, so it can be called again after the settings change; after Unload it does nothing
// because chrome_ is null.
void clsQuxorForm::CodeJockSet()
{
    using namespace MdlQuxorGenel;
    if (!chrome_)
        return;
    CtlForm *c = chrome_;
    c->setCJ(QStringLiteral("CJ_DPane_VisualTheme"), gAyarOku_DPaneVisualTheme());
    c->setCJ(QStringLiteral("CJ_DPane_SplitterStyle"), gAyarOku_DPaneSplitterStyle());
    c->setCJ(QStringLiteral("CJ_PButton_Appearance"), gAyarOku_PButtonAppearance());
    c->setCJ(QStringLiteral("CJ_PButton_FlatStyle"), gAyarOku_PButtonFlatStyle());
    c->setCJ(QStringLiteral("CJ_TControl_Appearance"), gAyarOku_TControlAppearance());
    c->setCJ(QStringLiteral("CJ_TControl_Color"), gAyarOku_TControlColor());
    c->setCJ(QStringLiteral("CJ_TControl_Layout"), gAyarOku_TControlLayout());
    c->setCJ(QStringLiteral("CJ_TControl_Position"), gAyarOku_TControlPosition());
    c->setCJ(QStringLiteral("CJ_TControl_BoldSelected"), gAyarOku_TControlBoldSelected());
    c->setCJ(QStringLiteral("CJ_TPanel_HotTrackStyle"), gAyarOku_TPanelHotTrackStyle());
    c->setCJ(QStringLiteral("CJ_TPanel_ItemLayout"), gAyarOku_TPanelItemLayout());
    c->setCJ(QStringLiteral("CJ_TPanel_VisualTheme"), gAyarOku_TPanelVisualTheme());
    c->setCJ(QStringLiteral("CJ_CBar_VisualTheme"), gAyarOku_CBarVisualTheme());
    c->setCJ(QStringLiteral("CJ_CBar_FontName"), gAyarOku_CBarFontName());
    c->setCJ(QStringLiteral("CJ_CBar_FontSize"), gAyarOku_CBarFontSize());
    c->setCJ(QStringLiteral("CJ_CBar_FontBold"), gAyarOku_CBarFontBold());
    c->setCJ(QStringLiteral("CJ_TPanel_ShortKeys"), gAyarOku_TPanelShortKeys());
    c->setCJ(QStringLiteral("CJ_TPanel_ISShortKeyCaption"), gAyarOku_TPanelISShortKeyCaption());
    c->setCJ(QStringLiteral("CJ_TPanel_FontName"), gAyarOku_TPanelFontName());
    c->setCJ(QStringLiteral("CJ_TPanel_FontSize"), gAyarOku_TPanelFontSize());
    c->setCJ(QStringLiteral("CJ_TPanel_ShortKeyAlign"), int(gAyarOku_TPanelShortKeyAlign()));
    c->setCJ(QStringLiteral("CJ_PopUp_AllowMove"), gAyarOku_PopUpAllowMove());
    c->setCJ(QStringLiteral("CJ_PopUp_AnimateDelay"), gAyarOku_PopUpAnimateDelay());
    c->setCJ(QStringLiteral("CJ_PopUp_Animation"), gAyarOku_PopUpAnimation());
    c->setCJ(QStringLiteral("CJ_PopUp_ShowDelay"), gAyarOku_PopUpShowDelay());
    c->setCJ(QStringLiteral("CJ_PopUp_Transparency"), gAyarOku_PopUpTransparency());
    c->setCJ(QStringLiteral("CJ_PopUp_VisualTheme"), gAyarOku_PopUpVisualTheme());
    c->setFormTransparency(gAyarOku_FormTransparency());
}

// Uses the same section and the same "LayoutFile" name as the save in onUnload; the two must stay
// equal or a saved layout is not found again. Init_DPane has to come first, otherwise section and
// pane are still empty.
QString clsQuxorForm::DPaneRead() const
{
    return MdlQuxorForm::gf_str_dpaneRead(layoutSection_, QStringLiteral("LayoutFile"), dpane_);
}

void clsQuxorForm::Menu_SetProp(int property, const QString &key, bool value)
{
    cPopupMenu *menu = chrome_ ? chrome_->menu() : nullptr;
    // An index of 0 or less means that the menu has no such key. Callers rely on this and pass
    // keys without checking that this window's menu contains them.
    if (menu && menu->IndexForKey(key) > 0) {
        if (property == 0)
            menu->setVisible(key, value);
        else if (property == 1)
            menu->setEnabled(key, value);
        else if (property == 2)
            menu->setChecked(key, value);
    }
    // A key may name a group or a single item of the panel, and the caller does not say which, so
    // both are tried.
    if (panel_) {
        panel_->setGroupEnabled(key, value);
        panel_->setItemEnabled(key, value);
    }
}

// Runs at Init and before each showing of the menu, so a change in the user's rights takes effect
// the next time the menu opens. Without a menu it returns before the sub-module step too, so the
// task panel is then left as it is.
void clsQuxorForm::Menu_MDLEnable()
{
    if (!chrome_ || !chrome_->menu())
        return;
    const qint32 rights = MdlNewWQKur::GET_WQKur_User_Modules(MdlQuxorGenel::APP_UserId());
    // Each entry pairs a menu key with one bit of the rights number. With rights 5 (1 + 4),
    // MDL_İşletme and MDL_Personel are enabled and the other three disabled.
    const std::pair<const char *, int> entries[] = {{"MDL_İşletme", 1}, {"MDL_Muhasebe", 2}, {"MDL_SMDefter", 8},
                                                    {"MDL_Personel", 4}, {"MDL_Otomasyon", 16}};
    // The keys are narrow literals with Turkish letters, so they must be decoded as UTF-8; a
    // Latin-1 conversion would give strings that match no menu key.
    for (const auto &[key, bit] : entries)
        Menu_SetProp(1, QString::fromUtf8(key), (rights & bit) != 0);
    Menu_SubMdlEnable();
}

// The strings are lookup keys, not captions, and must match the menu and panel keys letter for
// letter, including the Turkish characters. An unknown kind gives an empty list, which
// Menu_SubMdlEnable takes as nothing to do.
QStringList clsQuxorForm::subMenuKeys(int moduleKind)
{
    switch (moduleKind) {
    case 3:
        return {QStringLiteral("Genel"), QStringLiteral("Ay_Sonu"), QStringLiteral("Transfer"), QStringLiteral("Demirbaş"),
                QStringLiteral("Dönembaşı"), QStringLiteral("Dönemsonu"), QStringLiteral("Açıklama_Kayıt_İşlemleri"),
                QStringLiteral("Açıklama_Düzenleme_İşlemleri"), QStringLiteral("Hesap_Planı"),
                QStringLiteral("Fiş_İşlemleri"), QStringLiteral("Evrak_Sihirbazı"), QStringLiteral("Model_Firma_İşlemleri"),
                QStringLiteral("Stok_Sair_Hareket_İşlemleri"), QStringLiteral("Stok_Kartı_İşlemleri"),
                QStringLiteral("ModulYonlendir1"), QStringLiteral("ModulYonlendir2")};
    case 2:
        return {QStringLiteral("group_genel"), QStringLiteral("group_aySonu"), QStringLiteral("group_transfer_old"),
                QStringLiteral("group_demirbas_old"), QStringLiteral("Dönembaşı"), QStringLiteral("group_donemsonu"),
                QStringLiteral("menu_srvAckkayit_old"), QStringLiteral("menu_srvAckduzenle_old"),
                QStringLiteral("menu_gider_old"), QStringLiteral("menu_gelir_old"), QStringLiteral("menu_srvGrupkayit_old"),
                QStringLiteral("menu_dbasiGrup"), QStringLiteral("menu_dsonuGrup_old"), QStringLiteral("menu_srvStpOran_old"),
                QStringLiteral("menu_stokHareket"), QStringLiteral("menu_stokKart"), QStringLiteral("ModulYonlendir1"),
                QStringLiteral("ModulYonlendir2")};
    case 5:
        return {QStringLiteral("group_genel"), QStringLiteral("group_aySonu"), QStringLiteral("group_demirbas"),
                QStringLiteral("Dönembaşı"), QStringLiteral("group_donemsonu"), QStringLiteral("Açıklama_Kayıt_İşlemleri"),
                QStringLiteral("Açıklama_Düzenleme_İşlemleri"), QStringLiteral("menu_gider_old"),
                QStringLiteral("menu_gelir_old"), QStringLiteral("Stopaj_Oranları"), QStringLiteral("ModulYonlendir1"),
                QStringLiteral("ModulYonlendir2")};
    case 4:
        return {QStringLiteral("Genel"), QStringLiteral("Personel_Kayıtları"), QStringLiteral("Puantaj_İşlemleri"),
                QStringLiteral("Toplu_Puantajlama"), QStringLiteral("Toplu_İşlemler"),
                QStringLiteral("Toplu_E-Bildirge_İşlemleri"), QStringLiteral("E-APHB"), QStringLiteral("E-Devlet"),
                QStringLiteral("Dönemsonu"), QStringLiteral("Genel_Parametreler"), QStringLiteral("Puantaj_Kilit_İşlemleri"),
                QStringLiteral("Asgari_Geçim_İndirim_Hesapla"), QStringLiteral("Diğer_Ek_Ödeme_Tanımları"),
                QStringLiteral("Departman_İşlemleri"), QStringLiteral("ModulYonlendir1"), QStringLiteral("ModulYonlendir2")};
    case 6:
        return {QStringLiteral("Genel"), QStringLiteral("Kayıt"), QStringLiteral("Dönembaşı"), QStringLiteral("Dönemsonu"),
                QStringLiteral("Toplu_Muhasebe_Ücret_Girişi"), QStringLiteral("Cari_Hareketler"),
                QStringLiteral("Kasa_İşlemleri")};
    default:
        return {};
    }
}

void clsQuxorForm::Menu_SubMdlEnable()
{
    const int kind = MdlQuxorGenel::runningModuleKind();
    const QStringList keys = subMenuKeys(kind);
    // This exit also protects the table lookup below: only kinds 2 to 6 have keys, so the index
    // stays inside the seven entries. A new kind in subMenuKeys needs an entry in moduleIds as
    // well.
    if (keys.isEmpty())
        return;
    // Sub-module rights of the running library's module.
    static const int moduleIds[] = {0, 0, 1, 2, 4, 8, 16};
    // The table turns the kind into the module's bit as used in Menu_MDLEnable: 2 gives 1, 4 gives
    // 4, 5 gives 8 and 6 gives 16. Kind 3 does not use the table and takes its rights from
    // APP_UserSubModules_lng.
    const qint32 sub = kind == 3 ? MdlQuxorGenel::APP_UserSubModules_lng()
                                 : MdlNewWQKur::GET_WQKur_User_Sub_Modules(moduleIds[kind], MdlQuxorGenel::APP_UserId());
    for (const QString &key : keys) {
        // Bit 1 governs every key except two of kind 6. With sub equal to 5 there, Kasa_İşlemleri
        // (4) and the ordinary keys (1) are on, while Cari_Hareketler (2) is off.
        int bit = 1;
        if (kind == 6 && key == QLatin1String("Cari_Hareketler"))
            bit = 2;
        else if (kind == 6 && key == QStringLiteral("Kasa_İşlemleri"))
            bit = 4;
        bool on = (sub & bit) != 0;
        // This key ignores the sub-module bits and follows a property of the main window. No main
        // window, or one without the property, turns it off, since an invalid QVariant converts to
        // false.
        if (kind == 4 && key == QStringLiteral("Departman_İşlemleri")) {
            QObject *main = MdlQuxorGenel::puAnaForm_obj();
            on = main && main->property("gpDepEnable_bln").toBool();
        }
        Menu_SetProp(1, key, on);
    }
}

// Null is ignored and keeps an earlier panel. The panel is held by a QPointer, so it may be
// destroyed before this object.
void clsQuxorForm::Init_TPanel(CtlTPanel *panel)
{
    if (!panel)
        return;
    panel->setPictureType(1);
    panel_ = panel;
}

// An empty section drops the pane as well, so section and pane are always stored as a pair.
void clsQuxorForm::Init_DPane(DockingPane *pane, const QString &section)
{
    if (section.isEmpty())
        return;
    layoutSection_ = section;
    dpane_ = pane;
}

// Compares object names without regard to case, not pointers, so any window that bears the main
// window's name counts as the main window.
bool clsQuxorForm::isMainWindow() const
{
    QObject *main = MdlQuxorGenel::puAnaForm_obj();
    return main && chrome_ && chrome_->OwnerForm()
        && main->objectName().compare(chrome_->OwnerForm()->objectName(), Qt::CaseInsensitive) == 0;
}

void clsQuxorForm::onLoad()
{
    emit Load();
    // ps_xxx_FormLoad: the web page of the main window lives in the web
    // library; without it the window shows no page.
    if (isMainWindow())
        webFlag_ = 0;
}

void clsQuxorForm::onInit()
{
    // Takes one cursor off the application's stack of override cursors; Qt does nothing when the
    // stack is empty.
    QApplication::restoreOverrideCursor();
    Menu_MDLEnable();
}

void clsQuxorForm::onUnload(int &cancel)
{
    // A non-zero cancel means the window stays open, so nothing is saved and chrome_ is kept. Qt
    // calls slots in the order of connection, so only a refusal made before this slot runs is seen
    // here.
    if (cancel)
        return;
    MdlQuxorGenel::FormPOSSave(chrome_, regDizin_, positionFlag_ == 1);
    xxDMXSave();
    MdlQuxorForm::gs_xxx_dpaneSave(layoutSection_, QStringLiteral("LayoutFile"), dpane_);
    // Must come last, because the position save and xxDMXSave still need the window. Afterwards
    // the chrome_ tests in the other methods turn late calls into no-ops.
    chrome_ = nullptr;
}

// The paths are relative and end in a slash because xxDMXRead joins data root, folder and file
// name without adding separators.
QString clsQuxorForm::reportFolder(int moduleKind)
{
    switch (moduleKind) {
    case 3: return QStringLiteral("_data/_rapor/_muhasebe/_normal/");
    case 2: return QStringLiteral("_data/_rapor/_isletme/_normal/");
    case 5: return QStringLiteral("_data/_rapor/_smdefter/_normal/");
    case 4: return QStringLiteral("_data/_rapor/_personel/_normal/");
    case 6: return QStringLiteral("_data/_rapor/_otomasyon/_normal/");
    default: return QString();
    }
}

void clsQuxorForm::xxDMXRead()
{
    if (reportName_.isEmpty() || !chrome_ || !chrome_->menu())
        return;
    const QString folder = reportFolder(MdlQuxorGenel::runningModuleKind());
    // For kind 4 and a report named "X" the file looked for is the data root followed by
    // "_data/_rapor/_personel/_normal/X.DMX.fr3". An unknown kind has no folder and counts as not
    // existing, which hides the menu item and its separator.
    const bool exists = !folder.isEmpty()
                     && QFileInfo::exists(mdlQuxorDB::puDataRoot_str() + folder + reportName_ + QStringLiteral(".DMX.fr3"));
    Menu_SetProp(0, QStringLiteral("DMX_Me"), exists);
    Menu_SetProp(0, QStringLiteral("DMX_Sep"), exists);
    if (positionFlag_ == 1) {
        const int v = MdlReg::RegValue(MdlReg::RegRead, regDizin_, QStringLiteral("DMX"), 0, 0).toInt();
        Menu_SetProp(2, QStringLiteral("DMX_Me"), v != 0);
    }
}

void clsQuxorForm::xxDMXSave()
{
    cPopupMenu *menu = chrome_ ? chrome_->menu() : nullptr;
    // A hidden item means there was no alternative template this time. Skipping the write then
    // keeps the stored choice for the day the file is back.
    if (reportName_.isEmpty() || !menu || menu->IndexForKey(QStringLiteral("DMX_Me")) <= 0
        || !menu->Visible(QStringLiteral("DMX_Me")))
        return;
    MdlReg::RegValue(MdlReg::RegWrite, regDizin_, QStringLiteral("DMX"),
                     menu->checked(QStringLiteral("DMX_Me")) ? 1 : 0, 0);
}

// Also returns "" while no chooser is set. The tick decides the pattern: for a report "X" it is
// "*X.DMX.fr3" when ticked and "*X.fr3" when not.
QString clsQuxorForm::ReportName()
{
    cPopupMenu *menu = chrome_ ? chrome_->menu() : nullptr;
    if (reportName_.isEmpty() || !menu || menu->IndexForKey(QStringLiteral("DMX_Me")) <= 0 || !reportChooser())
        return QString();
    const bool dmx = menu->checked(QStringLiteral("DMX_Me"));
    return reportChooser()(QStringLiteral("*") + reportName_ + (dmx ? QStringLiteral(".DMX.fr3") : QStringLiteral(".fr3")),
                           QStringLiteral("Rapor seçimi"));
}

#include "moc_clsQuxorForm.cpp"
