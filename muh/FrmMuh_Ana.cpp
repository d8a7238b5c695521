/*
 * Runs the ledger's main window: it sets the window up, chooses the captions that depend on the
 * tax kind and the working year, and routes between the chart of accounts and the voucher list.
 * The routing works through one shared code in MuhRun: a menu action sets it and calls
 * ModulYonlendir, which opens windows until the code is 0 or the program is quitting. The other
 * MuhAction functions are thin entries that hand the click on to the module doing the work.
 */
#include "muh/FrmMuh_Ana.h"

#include "muh/MdlMuhasebe_Islem.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhMenu.h"
#include "qxrforms/core/MdlAcklm.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "ui/forms/MdlCtlForm.h"

namespace {

FrmMuh_Ana::GoToOpener &goToOverride(int code)
{
    // The slots are static, so an override holds for every main window of the process until it is
    // replaced. Code 1 takes the first slot and any other code the second.
    static FrmMuh_Ana::GoToOpener openers[2] = {nullptr, nullptr};
    return openers[code == 1 ? 0 : 1];
}

ModuleMainWindow::Setup setup()
{
    ModuleMainWindow::Setup s;
    s.objectName = QStringLiteral("FrmMuh_Ana");
    s.caption = QStringLiteral("Genel Muhasebe");
    s.settingsKey = QStringLiteral("Muhasebe\\FrmMuh_Ana");
    s.moduleKind = 3;
    s.writeRight = &MuhRun::writeRight;
    s.dataGroups = {QStringLiteral("Genel"),    QStringLiteral("Ay_Sonu"),   QStringLiteral("Transfer"),
                    QStringLiteral("Demirbaş"), QStringLiteral("Dönembaşı"), QStringLiteral("Dönemsonu")};
    s.expandedGroups = {QStringLiteral("Genel"), QStringLiteral("Raporlar")};
    return s;
}

}  // namespace

FrmMuh_Ana::FrmMuh_Ana(QWidget *parent) : ModuleMainWindow(MuhMenu::table(), setup(), parent) {}

FrmMuh_Ana::~FrmMuh_Ana() = default;

void FrmMuh_Ana::gs_xxx_design()
{
    const QVariant kind = MdlQuxorGenel::firmValue(QStringLiteral("Vergi Türü"));
    // A firm without the setting counts as an income-tax payer.
    const int vt = kind.isValid() && !kind.isNull() ? kind.toInt() : 0;
    // Text that is not a number also ends up as 0 here. The value 1 selects the corporate tax
    // caption, and anything else, 2 for example, gets the neutral caption naming both taxes.
    if (vt == 0)
        setKeyCaption(QStringLiteral("Kurumlar_Gelir_Vergisi_Beyannamesi"), QStringLiteral("Gelir Vergisi Beyannamesi"),
            QStringLiteral("Yıllık (Gelir Vergisi) beyannamesi değerler/döküm/XML işlemleri"));
    else if (vt == 1)
        setKeyCaption(QStringLiteral("Kurumlar_Gelir_Vergisi_Beyannamesi"), QStringLiteral("Kurumlar Vergisi Beyannamesi"),
            QStringLiteral("Yıllık (Kurumlar Vergisi) beyannamesi değerler/döküm/XML işlemleri"));
    else
        setKeyCaption(QStringLiteral("Kurumlar_Gelir_Vergisi_Beyannamesi"), QStringLiteral("Kurumlar / Gelir Vergisi Beyannamesi"),
            QStringLiteral("Kurumlar / Gelir Vergisi Beyannamesi"));
    // The working year decides, not today's date: 2019 keeps the older caption and 2020 is the
    // first year with the new one.
    if (mdlQuxorDB::puYil_int() >= 2020)
        setKeyCaption(QStringLiteral("Gelir_Stopaj_Beyannamesi"), QStringLiteral("Muhtasar ve Prim Hizmet Beyannamesi"),
            QStringLiteral("Muhtasar ve Prim Hizmet (MuhSgk) beyannamesi değerler/döküm/XML işlemleri işlemleri "));
    else
        setKeyCaption(QStringLiteral("Gelir_Stopaj_Beyannamesi"), QStringLiteral("Gelir Stopaj Beyannamesi"),
            QStringLiteral("Gelir stopaj (muhtasar) beyannamesi değerler/döküm/XML işlemleri işlemleri"));
    setMenuChecked(QStringLiteral("YevnumHspbakim"), MdlMuhasebe::puYevNumHspBakim_bln());
}

void FrmMuh_Ana::setGoToOpener(int code, GoToOpener open) { goToOverride(code) = open; }

void FrmMuh_Ana::ModulYonlendir()
{
    while (MuhRun::goTo() != 0 && !MdlCtlForm::puQuit_bln()) {
        const int code = MuhRun::goTo();
        const QString key = code == 1 ? QStringLiteral("Hesap_Planı") : QStringLiteral("Fiş_İşlemleri");
        markRunning(key);
        // The code is copied and cleared before the window opens, so a code set while it is open
        // survives for the next round. Clearing it afterwards would lose that request.
        MuhRun::setGoTo(0);
        GoToOpener open = goToOverride(code);
        if (!open)
            open = MuhMenu::goToWindow(code);
        if (open)
            open(*this);  // the window leaves the next code behind
        else
            ModuleMenu::sayNotInThisVersion(QString::fromUtf8(table().find(key)->caption), caption());
    }
}

namespace MuhAction {

void hesapPlani(FrmMuh_Ana &w)
{
    MuhRun::setGoTo(1);
    w.ModulYonlendir();
}

void fisIslemleri(FrmMuh_Ana &w)
{
    MuhRun::setGoTo(2);
    w.ModulYonlendir();
}

void mukellefKayit(FrmMuh_Ana &w) { MuhMukellef::gMukSecim(&w); }

// The party register's maintenance list; what it gives back is not used.
void aciklamaKayit(FrmMuh_Ana &) { (void)MdlAcklm::AcklmListe(0, QString()); }

void yevmiyeNumaralama(FrmMuh_Ana &) { MuhIslem::numarala(0); }
void referansNumaralama(FrmMuh_Ana &) { MuhIslem::numarala(1); }

void yevnumHspBakim(FrmMuh_Ana &w)
{
    // The chrome ticked or unticked the item before the click came here.
    const bool on = w.menuChecked(QStringLiteral("YevnumHspbakim"));
    // When the setting is not taken over, the tick goes back to its former state, so the menu does
    // not show a change that failed.
    if (!MuhIslem::hesapBakimiAyarla(on))
        w.setMenuChecked(QStringLiteral("YevnumHspbakim"), !on);
}

void fisToplamDegerleri(FrmMuh_Ana &) { MuhIslem::fisToplamlariYenile(); }

}  // namespace MuhAction

#include "moc_FrmMuh_Ana.cpp"
