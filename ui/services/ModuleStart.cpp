#include "ui/services/ModuleStart.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/ServerSettings.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/MdlQuxorNetwork.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/ModuleEntry.h"
#include "common/services/ServiceDb.h"
#include "quxor/core/MdlNewWQKur.h"
#include "ui/dialogs/FrameworkSeams.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/services/ModuleMainWindow.h"
#include "ui/services/ModuleRun.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

namespace quxor {

void prepareLibrary(int kind, int dbKind, const QString &dataRoot, const QString &settingsRoot, int usageMode)
{
    mdlQuxorDB::setModuleKind(kind);
    mdldftrbynconst::setModuleKind(kind);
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
    // The constants module answers from the running module's taxpayer year:
    // without these it took the calendar year and "no accountant user".
    mdldftrbynconst::setWorkingYearProvider([] { return mdlQuxorDB::puYil_int(); });
    mdldftrbynconst::setSmUserExistsProvider([] {
        for (const char *field : {"SM Kullanıcı Kodu", "SM Şifre"})
            if (!MdlQuxorGenel::firmValue(QString::fromUtf8(field)).toString().trimmed().isEmpty())
                return 1;
        return 0;
    });
}

void bindLinkLost()
{
    MdlQuxorNetwork::setLinkLostHandler([]() {
        MdlQuxorGenel::puModulKodAta(0);
        MdlCtlForm::puQuitAta(true);
        const QWidgetList tops = QApplication::topLevelWidgets();
        for (auto it = tops.crbegin(); it != tops.crend(); ++it)
            if (auto *d = qobject_cast<QDialog *>(*it); d && d->isVisible())
                d->reject();
    });
}

namespace {
UserRights &currentRights()
{
    static UserRights r;
    return r;
}
}  // namespace

const UserRights &runRights() { return currentRights(); }
void setRunRights(const UserRights &rights) { currentRights() = rights; }

UserRights readUserRights(const QVariantList &params, int kind)
{
    using namespace ModuleParam;
    UserRights r;
    const QString userId = params.value(UserId).toString();
    if (userId.isEmpty())
        return r;
    const QString doc = params.value(UsersDocument).toString();
    r.modules = MdlNewWQKur::GET_WQKur_User_Modules(userId, doc);
    r.subModules = MdlNewWQKur::GET_WQKur_User_Sub_Modules(mdldftrbynconst::moduleInfo(kind).rightBit, userId, doc);
    return r;
}

void closeModule(int kind, const std::function<void()> &beforeConnections)
{
    // Deleting one window may take others with it: hold them guarded.
    QList<QPointer<QWidget>> mine;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->property("quxorModule").toInt() == kind)
            mine.append(w);
    for (auto it = mine.crbegin(); it != mine.crend(); ++it)
        delete it->data();
    if (beforeConnections)
        beforeConnections();
    MdlQuxorGenel::setFirmValues(nullptr);
    mdlQuxorDB::APP_DBClose(0);
}

// --- the module run -------------------------------------------------------

ModuleStart::ModuleStart(int kind) : kind_(kind) {}

ModuleStart::~ModuleStart() = default;

int ModuleStart::run(const QString &key, const QVariantList &params, int *startResult)
{
    return qint16(runModule(*this, key, params, startResult));
}

void ModuleStart::beforeStart(const QVariantList &params)
{
    using namespace ModuleParam;
    setRunRights({});
    preparing(params);
    // The library keeps its own settings store: it must be the program's,
    // where the start key and the installation's keys are.
    if (const QByteArray dir = qgetenv("QUXOR_SETTINGS_DIR"); !dir.isEmpty())
        MdlReg::setStoreFolder(QString::fromLocal8Bit(dir));
    // This library's own copies of the seams: messages, the theme, and the
    // users document (tests may have bound a reader of their own).
    FrameworkSeams::bind();
    MdlCtlForm::bindThemeReceiver();
    if (!MdlNewWQKur::hasUsersDocumentReader())
        MdlNewWQKur::bindReader();
    mdlQuxorDB::setModuleKind(kind_);
    mdldftrbynconst::setModuleKind(kind_);
    if (params.size() > UserName)
        prepareLibrary(kind_, params.at(DbEngine).toInt(), params.at(DataRoot).toString(),
                       params.at(SettingsKey).toString(), params.at(UsageMode).toInt());
}

bool ModuleStart::afterStart(const QVariantList &params)
{
    using namespace ModuleParam;
    MdlQuxorGenel::APP_UserNameAta(params.value(UserName).toString());
    const UserRights rights = readUserRights(params, kind_);
    setRunRights(rights);
    bindLinkLost();
    socket_ = params.value(Socket).value<QObject *>();
    return started(params, rights);
}

QDialog *ModuleStart::createMainWindow()
{
    main_ = makeMainWindow();
    main_->setProperty("quxorModule", kind_);
    // Workstation: the module holds the link while it runs.
    if (MdlQuxorGenel::puCalismaModu_lng() == 0)
        (void)link_.attach(socket_);  // a module started without the program's socket (alone) has no link to hold
    return main_;
}

CtlForm *ModuleStart::chromeOf(QWidget *window) const
{
    if (!window)
        return nullptr;
    if (auto *main = qobject_cast<ModuleMainWindow *>(window))
        return main->CtlForm1;
    return window->findChild<CtlForm *>();
}

void ModuleStart::afterMainWindow() { link_.detach(); }

void ModuleStart::runEnded()
{
    link_.detach();
    closeModule(kind_, [this] { closing(); });
    MdlQuxorNetwork::setLinkLostHandler({});
    mdlQuxorDB::puRepairPopupSet(0);
}

ModuleMainWindow *ModuleStart::mainWindow() const { return main_; }

}  // namespace quxor
