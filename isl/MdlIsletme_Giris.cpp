#include "isl/MdlIsletme_Giris.h"

#include "isl/FrmIsl_Ana.h"
#include "isl/FrmIslMukUpdate.h"
#include "isl/IslKulRapor.h"
#include "isl/IslRun.h"
#include "isl/MdlIsletme_Mukellef.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/ServerSettings.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/MdlQuxorNetwork.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlTracing.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlNewWQKur.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/ModuleEntry.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/FrmQxrAcklm.h"
#include "isl/ortak/frmdftbynmukupdate.h"
#include "qxrforms/FrmQxrFaaliyet.h"
#include "qxrforms/FrmQxrMukListe.h"
#include "qxrforms/FrmQxrSecim.h"
#include "quxor/core/MdlNewWQKur.h"
#include "ui/dialogs/FrameworkSeams.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/services/ModuleLink.h"
#include "ui/services/ModuleRun.h"
#include "ui/services/ModuleWindows.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

namespace IslGiris {
namespace {

constexpr int kKind = 2;      // business ledger
constexpr int kRightBit = 1;  // its bit among the module rights

void prepareLibrary(const QVariantList &params)
{
    using namespace quxor::ModuleParam;
    // The library's settings store is the program's: the start key lives there.
    if (const QByteArray dir = qgetenv("QUXOR_SETTINGS_DIR"); !dir.isEmpty())
        MdlReg::setStoreFolder(QString::fromLocal8Bit(dir));
    FrameworkSeams::bind();
    MdlCtlForm::bindThemeReceiver();
    if (!MdlNewWQKur::hasUsersDocumentReader())
        MdlNewWQKur::bindReader();
    mdlQuxorDB::setModuleKind(kKind);
    mdldftrbynconst::setModuleKind(kKind);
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

void finishStart(const QVariantList &params)
{
    using namespace quxor::ModuleParam;
    MdlQuxorGenel::APP_UserNameAta(params.value(UserName).toString());
    const QString userId = params.value(UserId).toString();
    const QString doc = params.value(UsersDocument).toString();
    int modules = 0, subs = 0;
    if (!userId.isEmpty()) {
        modules = MdlNewWQKur::GET_WQKur_User_Modules(userId, doc);
        subs = MdlNewWQKur::GET_WQKur_User_Sub_Modules(kRightBit, userId, doc);
    }
    IslRun::setRights(modules, subs);
    bindLinkLost();
    FrmQxrAcklm::bind();
    FrmQxrFaaliyet::bind();
    FrmQxrSecim::bind();
    IslKulRapor::bind();
    // The taxpayer list's firm card: the books' card up to 2018, the
    // e-ledger years' card after it.
    FrmQxrMukListe::setCardOpener([](QWidget *parent, const QString &yearFile, const QString &caption) {
        if (QFileInfo(yearFile).fileName().left(4).toInt() <= 2018)
            FrmIslMukUpdate::open(parent, yearFile, caption);
        else
            DftrBynMukKart::open(kKind, parent, yearFile, caption);
    });
}

class IslModule : public quxor::ModuleWindows
{
public:
    int moduleKind() const override { return kKind; }
    void beforeStart(const QVariantList &params) override
    {
        IslRun::reset();
        prepareLibrary(params);
        // The repair pop-up shows while the year files are repaired.
        mdlQuxorDB::puRepairPopupSet(1);
    }
    bool afterStart(const QVariantList &params) override
    {
        finishStart(params);
        socket_ = params.value(quxor::ModuleParam::Socket).value<QObject *>();
        return true;
    }
    QDialog *createMainWindow() override
    {
        main_ = new FrmIsl_Ana();
        if (MdlQuxorGenel::puCalismaModu_lng() == 0)
            link_.attach(socket_);
        return main_;
    }
    CtlForm *chromeOf(QWidget *window) const override
    {
        if (!window)
            return nullptr;
        if (auto *main = qobject_cast<FrmIsl_Ana *>(window))
            return main->CtlForm1;
        return window->findChild<CtlForm *>();
    }
    QString mukellefDegistir(bool &changed, int) override { return IslMukellef::gsMukellef_Degistir(changed, main_); }
    void afterMainWindow() override { link_.detach(); }
    void runEnded() override
    {
        link_.detach();
        APP_Close();
        MdlQuxorNetwork::setLinkLostHandler({});
        mdlQuxorDB::puRepairPopupSet(0);
    }

private:
    QPointer<FrmIsl_Ana> main_;
    QPointer<QObject> socket_;
    ModuleLink link_;
};

}  // namespace

void APP_Close()
{
    // Last opened first, so that owned windows go before their owners.
    QList<QPointer<QWidget>> mine;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->property("quxorModule").toInt() == kKind)
            mine.append(w);
    for (auto it = mine.crbegin(); it != mine.crend(); ++it)
        delete it->data();
    MdlQuxorGenel::setFirmValues(nullptr);
    mdlQuxorDB::APP_DBClose(0);
}

int QUXOR_MDLIsletme(const QString &xv_str_key, const QVariantList &xv_var_params)
{
    QX_TRACE("CLSQUXOR_Isletme", "QUXOR_MDLIsletme");
    IslModule module;
    return qint16(quxor::runModule(module, xv_str_key, xv_var_params));
}

int EntInfo(qint16 xDBTur, const QString &xMukDir, const QString &xMukDos, QString &xOtoPath, QString &xOtoMukKod)
{
    QX_TRACE("CLSQUXOR_Isletme", "EntInfo");
    mdlQuxorDB::setModuleKind(kKind);
    mdldftrbynconst::setModuleKind(kKind);
    ServiceDb::setEngine(xDBTur == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    return MdlQuxorGenel::EntInfoSub(quint8(xDBTur), xMukDir, xMukDos, xOtoPath, xOtoMukKod);
}

}  // namespace IslGiris
