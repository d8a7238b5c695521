#include "muh/MdlMuhasebe_Giris.h"

#include "muh/LedgerSeams.h"
#include "ui/dialogs/FrameworkSeams.h"

#include "common/data/broker/ServerSettings.h"

#include "muh/FrmMuhFisDetay.h"
#include "muh/FrmMuhYiufe.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MuhKulRapor.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "ui/services/ModuleLink.h"
#include "qxrforms/FrmQxrAcklm.h"
#include "qxrforms/FrmQxrFaaliyet.h"
#include "qxrforms/FrmQxrKayitGirisi.h"
#include "qxrforms/FrmQxrSecim.h"
#include "muh/transfer/frmQxrWizard_Mihsap.h"
#include "qxrforms/frmQxrWizard.h"
#include "common/formats/MdlQuxorNetwork.h"
#include <QtWidgets/QDialog>
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_FisKilit.h"
#include "muh/core/MdlMuhasebe_Hesap.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/ModuleEntry.h"
#include "common/services/ServiceDb.h"
#include "quxor/core/MdlNewWQKur.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/services/ModuleRun.h"
#include "ui/services/ModuleWindows.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>

namespace MuhGiris {
namespace {

constexpr int kKind = 3;     // general ledger
constexpr int kRightBit = 2; // its bit among the module rights

// The library keeps its own settings store: it must be the program's, where
// the start key and the installation's keys are.
void useProgramSettingsStore()
{
    if (const QByteArray dir = qgetenv("QUXOR_SETTINGS_DIR"); !dir.isEmpty())
        MdlReg::setStoreFolder(QString::fromLocal8Bit(dir));
}

void prepareLibrary(int dbKind, const QString &dataRoot, const QString &settingsRoot, int usageMode)
{
    mdlQuxorDB::setModuleKind(kKind);
    mdldftrbynconst::setModuleKind(kKind);
    mdlDBVersion::setEngine(dbKind == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    ServiceDb::setEngine(mdlDBVersion::engine());
    if (!dataRoot.isEmpty()) {
        mdlQuxorDB::puDataRootSet(dataRoot);
        qx::DbConnection::setDataRoot(dataRoot);
    }
    if (!settingsRoot.isEmpty())
        MdlReg::setSettingsRoot(settingsRoot);
    // The library's own data layer learns the office server from the
    // program's settings; a server already set (tests) is kept.
    if (dbKind == 1 && !qx::DbConnection::pgServer().valid())
        // The launcher applied and checked these settings before loading the
        // module; without a named database the first open says it is missing.
        (void)ServerSettings::apply(1);
    MdlQuxorGenel::puCalismaModuAta(usageMode);
}

}  // namespace

void bindLinkLost()
{
    MdlQuxorNetwork::setLinkLostHandler([]() {
        MdlQuxorGenel::puModulKodAta(0);
        MdlCtlForm::puQuitAta(true);
        // Every modal window of the run lets go, the main window last.
        const QWidgetList tops = QApplication::topLevelWidgets();
        for (auto it = tops.crbegin(); it != tops.crend(); ++it)
            if (auto *d = qobject_cast<QDialog *>(*it); d && d->isVisible())
                d->reject();
    });
}

namespace {

// The library's own start before the common one: its settings store, its
// copies of the seams, its data layer.
void prepareStart(const QVariantList &params)
{
    using namespace quxor::ModuleParam;
    MuhRun::reset();
    useProgramSettingsStore();
    // This library's own copies of the seams: messages, the theme, and the
    // users document (tests may have bound a reader of their own).
    FrameworkSeams::bind();
    MdlCtlForm::bindThemeReceiver();
    if (!MdlNewWQKur::hasUsersDocumentReader())
        MdlNewWQKur::bindReader();
    if (params.size() > UserName)
        prepareLibrary(params.at(DbEngine).toInt(), params.at(DataRoot).toString(), params.at(SettingsKey).toString(),
                       params.at(UsageMode).toInt());
}

// The library's own start after the common one: the user's rights and the
// bindings of its windows.
void finishStart(const QVariantList &params)
{
    using namespace quxor::ModuleParam;
    MdlQuxorGenel::APP_UserNameAta(params.at(UserName).toString());
    // Rights come from the installation's users document under the user's
    // identifier; a document that cannot be read grants nothing.
    const QString userId = params.at(UserId).toString();
    const QString doc = params.size() > UsersDocument ? params.at(UsersDocument).toString() : QString();
    int modules = 0, subs = 0;
    if (!userId.isEmpty()) {
        modules = MdlNewWQKur::GET_WQKur_User_Modules(userId, doc);
        subs = MdlNewWQKur::GET_WQKur_User_Sub_Modules(kRightBit, userId, doc);
    }
    MuhRun::setRights(modules, subs);
    bindLinkLost();
    // Voucher locks a run of this module on this computer left behind when it died.
    MuhFisKilit::recoverDead();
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
}

// What the framework's module run needs of the ledger.
class LedgerModule : public quxor::ModuleWindows
{
public:
    int moduleKind() const override { return kKind; }
    void beforeStart(const QVariantList &params) override { prepareStart(params); }
    bool afterStart(const QVariantList &params) override
    {
        finishStart(params);
        socket_ = params.value(quxor::ModuleParam::Socket).value<QObject *>();
        return true;
    }
    QDialog *createMainWindow() override
    {
        main_ = new FrmMuh_Ana();
        main_->setProperty("quxorModule", kKind);
        // Workstation: the module holds the link while it runs.
        if (MdlQuxorGenel::puCalismaModu_lng() == 0)
            link_.attach(socket_);
        return main_;
    }
    CtlForm *chromeOf(QWidget *window) const override
    {
        if (!window)
            return nullptr;
        if (auto *main = qobject_cast<FrmMuh_Ana *>(window))
            return main->CtlForm1;
        return window->findChild<CtlForm *>();
    }
    QString mukellefDegistir(bool &changed, int mode) override
    {
        return MuhMukellef::gsMukellef_Degistir(changed, mode, main_);
    }
    void afterMainWindow() override { link_.detach(); }
    void runEnded() override
    {
        link_.detach();
        APP_Close();
        MdlQuxorNetwork::setLinkLostHandler({});
        mdlQuxorDB::puRepairPopupSet(0);
    }

private:
    QPointer<FrmMuh_Ana> main_;
    QPointer<QObject> socket_;
    ModuleLink link_;
};

}  // namespace

int puDllStart_lng(const QString &key, const QVariantList &params)
{
    prepareStart(params);
    const QString expected = quxor::moduleStartKey();
    if (expected.isEmpty() || key != expected || params.size() < quxor::ModuleParam::UserName + 1)
        return -1;
    // The common start: parameters, users document path, common files, theme.
    if (MdlQuxorGenel::puDllStart_lng(key, QVariant(params)) != 0)
        return -1;
    finishStart(params);
    return 0;
}

void APP_Close()
{
    // Last opened first, so that owned windows go before their owners.
    // Deleting one window may take others with it: hold them guarded.
    QList<QPointer<QWidget>> mine;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->property("quxorModule").toInt() == kKind)
            mine.append(w);
    for (auto it = mine.crbegin(); it != mine.crend(); ++it)
        delete it->data();
    // Every voucher lock the run still holds goes with it.
    MuhFisKilit::releaseAll();
    MdlQuxorGenel::setFirmValues(nullptr);
    mdlQuxorDB::APP_DBClose(0);
}

int QUXOR_MDLMuhasebe(const QString &key, const QVariantList &params)
{
    LedgerModule module;
    return qint16(quxor::runModule(module, key, params));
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
    if (!mdlQuxorDB::puMukDirSet(mukDir) || !mdlQuxorDB::puMukDosSet(mukDos))
        return QString();
    const qx::DbEngine engine = dbKind == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite;
    if (!qx::DbConnection::exists(mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str(), engine))
        return QString();
    prepareLibrary(dbKind, dbDir, regAdr, 1);
    bool changed = false;
    MuhMukellef::gsMukellef_Degistir(changed, -1);
    const QString code = MdlMuhasebe::MUH_HesapListe(hKod, false, QString(), QString(), mdlQuxorDB::puCn_ado(1));
    APP_Close();
    return code;
}

}  // namespace MuhGiris
