/*
 * Starts the general ledger as a module and serves two smaller requests that need no main window.
 * The module entry hands control to the framework's run, and LedgerModule's overrides supply the
 * ledger's share: state reset, seam binding, main window and lock release. The link query picks
 * the database engine and delegates. The account picker prepares the library, opens the
 * taxpayer-year and closes the module itself, in that order.
 */
#include "muh/MdlMuhasebe_Giris.h"

#include "muh/LedgerSeams.h"

#include "muh/FrmMuhFisDetay.h"
#include "muh/FrmMuhYiufe.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MuhKulRapor.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "qxrforms/FrmQxrAcklm.h"
#include "qxrforms/FrmQxrFaaliyet.h"
#include "qxrforms/FrmQxrKayitGirisi.h"
#include "qxrforms/FrmQxrSecim.h"
#include "muh/transfer/frmQxrWizard_Mihsap.h"
#include "qxrforms/frmQxrWizard.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_FisKilit.h"
#include "muh/core/MdlMuhasebe_Hesap.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/services/ModuleStart.h"

namespace MuhGiris {
namespace {

constexpr int kKind = 3;  // general ledger

// What the framework's module run needs of the ledger beside the shared start.
class LedgerModule : public quxor::ModuleStart
{
public:
    LedgerModule() : ModuleStart(kKind) {}
    QString mukellefDegistir(bool &changed, int mode) override
    {
        // makeMainWindow() creates a FrmMuh_Ana, which is what makes this downcast valid. A null
        // window stays null through the cast, and the switch accepts that.
        return MuhMukellef::gsMukellef_Degistir(changed, mode, static_cast<FrmMuh_Ana *>(mainWindow()));
    }

protected:
    void preparing(const QVariantList &) override { MuhRun::reset(); }
    bool started(const QVariantList &, const quxor::UserRights &) override
    {
        // Voucher locks a run of this module on this computer left behind when it died.
        MuhFisKilit::recoverDead();
        // The core receives a function, not a value, so it reads the quit flag as it stands at the
        // moment of asking.
        MdlMuhasebe::setQuitCheck([] { return MdlCtlForm::puQuit_bln(); });
        MdlMuhasebe::fisBaslikHafizaSifirla();
        MuhFisPencere::bind();
        LedgerSeams::bind();
        FrmQxrAcklm::bind();
        FrmQxrFaaliyet::bind();
        FrmQxrSecim::bind();
        MuhKulRapor::bind();
        FrmQxrKayitGirisi::bind();
        frmQxrWizard::bind();
        frmQxrWizardMihsap::bind();
        FrmMuhYiufe::bind();
        return true;
    }
    ModuleMainWindow *makeMainWindow() override { return new FrmMuh_Ana(); }
    // Every voucher lock the run still holds goes with it.
    void closing() override { MuhFisKilit::releaseAll(); }
};

}  // namespace

int QUXOR_MDLMuhasebe(const QString &key, const QVariantList &params)
{
    LedgerModule module;
    return module.run(key, params);
}

int EntInfoSub(qint16 dbKind, const QString &mukDir, const QString &mukDos, QString &otoPath, QString &otoMukKod)
{
    // The services read the link from the running library's own firm table;
    // this module's queries then follow the same engine.
    ServiceDb::setEngine(dbKind == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    return MdlQuxorGenel::EntInfoSub(quint8(dbKind), mukDir, mukDos, otoPath, otoMukKod);
}

QString gsHesapPlani(const QString &regAdr, qint16 dbKind, const QString &dbDir, const QString &mukDir,
                     const QString &mukDos, const QString &hKod)
{
    mdlQuxorDB::setModuleKind(kKind);
    // A refused folder ends the test before the file is tried. Both this exit and the next come
    // before prepareLibrary, so they have nothing to close.
    if (!mdlQuxorDB::puMukDirSet(mukDir) || !mdlQuxorDB::puMukDosSet(mukDos))
        return QString();
    // Kind 1 means Postgres and any other number, 0 or 2 alike, falls to Sqlite, the same rule
    // EntInfoSub uses.
    const qx::DbEngine engine = dbKind == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite;
    if (!qx::DbConnection::exists(mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str(), engine))
        return QString();
    quxor::prepareLibrary(kKind, dbKind, dbDir, regAdr, 1);
    bool changed = false;
    // Mode -1 loads the period window without showing the list. The changed flag is there for the
    // signature and is not read afterwards.
    MuhMukellef::gsMukellef_Degistir(changed, -1);
    // The code is kept in a local because the module must be closed, and its voucher locks
    // released, before returning.
    const QString code = MdlMuhasebe::MUH_HesapListe(hKod, false, QString(), QString(), mdlQuxorDB::puCn_ado(1));
    quxor::closeModule(kKind, [] { MuhFisKilit::releaseAll(); });
    return code;
}

}  // namespace MuhGiris
