#include "prs/MdlPersonel_Giris.h"

#include "prs/FrmPrs_Ana.h"
#include "prs/MdlPersonel_Mukellef.h"
#include "prs/MdlPersonel_Pencere.h"
#include "prs/core/MdlPersonel_Hizmet.h"
#include "prs/core/mdlPrsEvizite.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/ServerSettings.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/MdlQuxorNetwork.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/ModuleEntry.h"
#include "common/services/ServiceDb.h"
#include "quxor/core/MdlNewWQKur.h"
#include "ui/dialogs/FrameworkSeams.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/services/ModuleLink.h"
#include "ui/services/ModuleRun.h"
#include "ui/services/ModuleWindows.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>

namespace PrsGiris {

namespace {

constexpr int kKind = 4;

int g_subRights = 0;

// The library's own settings store is the program's (the start key and the
// installation's keys live there).
void useProgramSettingsStore()
{
    if (const QByteArray dir = qgetenv("QUXOR_SETTINGS_DIR"); !dir.isEmpty())
        MdlReg::setStoreFolder(QString::fromLocal8Bit(dir));
}

void prepareStart(const QVariantList &params)
{
    using namespace quxor::ModuleParam;
    useProgramSettingsStore();
    FrameworkSeams::bind();
    MdlCtlForm::bindThemeReceiver();
    if (!MdlNewWQKur::hasUsersDocumentReader())
        MdlNewWQKur::bindReader();
    mdlQuxorDB::setModuleKind(kKind);
    mdldftrbynconst::setModuleKind(kKind);
    // Table repairs show their notice on the main window's pop-up.
    mdlQuxorDB::puRepairPopupSet(1);
    if (params.size() <= UserName)
        return;
    const int dbKind = params.at(DbEngine).toInt();
    mdlDBVersion::setEngine(dbKind == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    ServiceDb::setEngine(mdlDBVersion::engine());
    if (const QString root = params.at(DataRoot).toString(); !root.isEmpty()) {
        mdlQuxorDB::puDataRootSet(root);
        qx::DbConnection::setDataRoot(root);
    }
    if (const QString settings = params.at(SettingsKey).toString(); !settings.isEmpty())
        MdlReg::setSettingsRoot(settings);
    if (dbKind == 1 && !qx::DbConnection::pgServer().valid())
        // The launcher applied and checked these settings before loading the
        // module; without a named database the first open says it is missing.
        (void)ServerSettings::apply(1);
    MdlQuxorGenel::puCalismaModuAta(params.at(UsageMode).toInt());
}

void finishStart(const QVariantList &params)
{
    using namespace quxor::ModuleParam;
    MdlQuxorGenel::APP_UserNameAta(params.at(UserName).toString());
    const QString userId = params.at(UserId).toString();
    const QString doc = params.size() > UsersDocument ? params.at(UsersDocument).toString() : QString();
    g_subRights = userId.isEmpty() ? 0
                                   : MdlNewWQKur::GET_WQKur_User_Sub_Modules(mdldftrbynconst::moduleInfo(kKind).rightBit,
                                                                             userId, doc);
    MdlQuxorNetwork::setLinkLostHandler([]() {
        MdlQuxorGenel::puModulKodAta(0);
        MdlCtlForm::puQuitAta(true);
        const QWidgetList tops = QApplication::topLevelWidgets();
        for (auto it = tops.crbegin(); it != tops.crend(); ++it)
            if (auto *d = qobject_cast<QDialog *>(*it); d && d->isVisible())
                d->reject();
    });
    MdlPersonel::puOpenersReset();
    MdlPersonel::setYonlendirKodu(0);
    MdlQuxorGenel::MinMaxDate() = MdlQuxorGenel::MinMaxDateRecord();
}

class PayrollModule : public quxor::ModuleWindows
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
        main_ = new FrmPrs_Ana();
        main_->setProperty("quxorModule", kKind);
        QPointer<FrmPrs_Ana> w = main_;
        MdlPersonel::setMainHooks({[w](const QString &text) {
                                       if (w)
                                           w->setStatusCaption(text);
                                   },
                                   [w](bool on) {
                                       if (w)
                                           w->setGpDepEnable_bln(on);
                                   }});
        if (MdlQuxorGenel::puCalismaModu_lng() == 0)
            link_.attach(socket_);
        return main_;
    }
    CtlForm *chromeOf(QWidget *window) const override
    {
        if (!window)
            return nullptr;
        if (auto *main = qobject_cast<FrmPrs_Ana *>(window))
            return main->CtlForm1;
        return window->findChild<CtlForm *>();
    }
    QString mukellefDegistir(bool &changed, int) override { return MdlPersonel::gsMukellef_Degistir(changed); }
    void afterMainWindow() override { link_.detach(); }
    void runEnded() override
    {
        link_.detach();
        APP_Close();
        MdlQuxorNetwork::setLinkLostHandler({});
        mdlQuxorDB::puRepairPopupSet(0);
    }

private:
    QPointer<FrmPrs_Ana> main_;
    QPointer<QObject> socket_;
    ModuleLink link_;
};

}  // namespace

bool writeRight() { return (g_subRights & 1) != 0; }

void APP_Close()
{
    // Only the sick-leave clients this run started, by their id.
    mdlPrsEvizite::puViziteClientKapat();
    MdlPersonel::setMainHooks({});
    MdlPersonel::puListeKapat();
    QList<QPointer<QWidget>> mine;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->property("quxorModule").toInt() == kKind)
            mine.append(w);
    for (auto it = mine.crbegin(); it != mine.crend(); ++it)
        delete it->data();
    MdlQuxorGenel::setFirmValues(nullptr);
    MdlQuxorGenel::MinMaxDate() = MdlQuxorGenel::MinMaxDateRecord();
    mdlQuxorDB::APP_DBClose(0);
}

int QUXOR_MDLPersonel(const QString &key, const QVariantList &params)
{
    PayrollModule module;
    int start = 0;
    const int code = quxor::runModule(module, key, params, &start);
    // A caller without this installation's start key learns why nothing opened.
    if (start == 1)
        MdlWQForm::MsgBoxEX(QStringLiteral("Personel modülü bu kurulumun başlatma anahtarı olmadan çağrıldı; modül "
                                           "açılmadı."),
                            QString(), QString(), QStringLiteral("Personel"), 0, 16);
    return qint16(code);
}

}  // namespace PrsGiris
