#include "prs/FrmPrs_Ana.h"

#include "prs/MdlPersonel_Pencere.h"
#include "prs/PrsMenu.h"

#include "common/helpers/MdlReg.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "reports/data/MdlQuxorOrtakRapor_Personel.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"

#include <QtCore/QCoreApplication>

namespace {

ModuleMainWindow::Setup prsSetup()
{
    ModuleMainWindow::Setup s;
    s.objectName = QStringLiteral("FrmPrs_Ana");
    s.caption = QStringLiteral("Personel");
    s.settingsKey = FrmPrs_Ana::settingsSection();
    s.moduleKind = 4;
    s.expandedGroups = {QStringLiteral("Genel")};
    s.taxpayerKey = QStringLiteral("İşveren_Kayıt_İşlemleri");
    s.userReportGroup = QStringLiteral("group_kullanici_old");
    return s;
}

const QString kSonSecileni = QStringLiteral("SonSecileniDirektAc");
const QString kOtomasyon = QStringLiteral("OtomasyonEntegrasyonu");

}  // namespace

QString FrmPrs_Ana::settingsSection() { return QStringLiteral("Personel\\ana"); }

FrmPrs_Ana::FrmPrs_Ana(QWidget *parent) : ModuleMainWindow(PrsMenu::table(), prsSetup(), parent)
{
    // The window keeps its size: neither its chrome nor the system offers
    // to maximise it.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    CtlForm1->setButtonMaxNorm(false);
    setWhatsThis(QStringLiteral("400100"));
    setGpDepEnable_bln(false);
    QuxorForm_Load();
    MdlQuxorGenel::gKulTnmRapor_Doldur(this);
}

FrmPrs_Ana::~FrmPrs_Ana() = default;

void FrmPrs_Ana::QuxorForm_Load()
{
    // Without stored settings both come up ticked. The report option is
    // ticked as a user's click does, so that it is handed on.
    if (MdlReg::RegValue(0, settingsSection(), kSonSecileni, QStringLiteral("1")).toInt() == 1)
        CtlForm1->MenuEmulateClick(QStringLiteral("Son_Seçileni_Direkt_Aç"));
    setMenuChecked(QStringLiteral("Otomasyon_Entegrasyonu"),
                   MdlReg::RegValue(0, settingsSection(), kOtomasyon, QStringLiteral("1")).toInt() != 0);
}

void FrmPrs_Ana::setGpDepEnable_bln(bool on)
{
    depEnable_ = on;
    setKeyEnabled(QStringLiteral("Departman_İşlemleri"), on);
}

int FrmPrs_Ana::otoEntegrasyon() const { return menuChecked(QStringLiteral("Otomasyon_Entegrasyonu")) ? 1 : 0; }

void FrmPrs_Ana::ModulYonlendir()
{
    MdlPersonel::ModulYonlendir(this, [this](const QString &key, bool on) {
        if (on)
            markRunning(key);
        else
            CtlPanel1->setItemSelected(key, false);
    });
}

void FrmPrs_Ana::reject()
{
    (void)MdlReg::RegValue(1, settingsSection(), kSonSecileni,
                           MdlQuxorOrtakRapor::gSonSecileniDirektAc_bln() ? QStringLiteral("1") : QStringLiteral("0"));
    (void)MdlReg::RegValue(1, settingsSection(), kOtomasyon, otoEntegrasyon() ? QStringLiteral("1") : QStringLiteral("0"));
    ModuleMainWindow::reject();
    QCoreApplication::processEvents();
}

#include "moc_FrmPrs_Ana.cpp"
