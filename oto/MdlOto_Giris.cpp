#include "oto/MdlOto_Giris.h"

#include "oto/FrmOto_Ana.h"
#include "oto/MdlOto_Mukellef.h"
#include "oto/MdlOto_Pencere.h"
#include "oto/OtoRun.h"
#include "oto/core/MdlOto.h"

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
#include "qxrforms/FrmQxrMukListe.h"
#include "quxor/core/MdlNewWQKur.h"
#include "ui/dialogs/FrameworkSeams.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/services/ModuleLink.h"
#include "ui/services/ModuleRun.h"
#include "ui/services/ModuleWindows.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

namespace OtoGiris {
namespace {

constexpr int kKind = 6;       // office automation
constexpr int kRightBit = 16;  // its bit among the module rights (kinds 2.. from bit 0)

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
        (void)ServerSettings::apply(1);  // the first open says what is missing
    MdlQuxorGenel::puCalismaModuAta(params.at(UsageMode).toInt());
}

// The report templates' choice box ("Rapor Seçiniz", the list element
// "Rapor" of the names, the first preselected).
int raporSec(const QStringList &names)
{
    MdlWQInputBox::InputXInit();
    MdlWQInputBox::InputXCaption(QStringLiteral("Rapor Seçiniz"));
    const QVariantList values(names.cbegin(), names.cend());
    MdlWQInputBox::InputXElement(QStringLiteral("Rapor"), QStringLiteral("Rapor"), QVariantList{values, values}, 0, 1,
                                 QString(), 0, true, true, names.value(0));
    QVariantList chosen;
    if (!MdlWQInputBox::InputXResults(chosen))
        return -1;
    return int(names.indexOf(chosen.value(0).toString()));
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

class OtoModule : public quxor::ModuleWindows
{
public:
    int moduleKind() const override { return kKind; }
    void beforeStart(const QVariantList &params) override
    {
        OtoRun::reset();
        prepareLibrary(params);
        mdlQuxorDB::puRepairPopupSet(1);
    }
    bool afterStart(const QVariantList &params) override
    {
        using namespace quxor::ModuleParam;
        MdlQuxorGenel::APP_UserNameAta(params.value(UserName).toString());
        const QString userId = params.value(UserId).toString();
        const QString doc = params.value(UsersDocument).toString();
        if (!userId.isEmpty())
            OtoRun::setRights(MdlNewWQKur::GET_WQKur_User_Modules(userId, doc),
                              MdlNewWQKur::GET_WQKur_User_Sub_Modules(kRightBit, userId, doc));
        bindLinkLost();
        (void)MdlOto::setRaporSecici(&raporSec);
        // The office's own record from the office list: its card.
        FrmQxrMukListe::setCardOpener([](QWidget *, const QString &, const QString &caption) {
            QString code = MdlOto::maliMusavirKodu();
            (void)OtoPencere::KayitIslem_Mukellef(code, caption);
        });
        socket_ = params.value(Socket).value<QObject *>();
        return true;
    }
    QDialog *createMainWindow() override
    {
        main_ = new FrmOto_Ana();
        if (MdlQuxorGenel::puCalismaModu_lng() == 0)
            link_.attach(socket_);
        return main_;
    }
    CtlForm *chromeOf(QWidget *window) const override
    {
        if (!window)
            return nullptr;
        if (auto *main = qobject_cast<FrmOto_Ana *>(window))
            return main->CtlForm1;
        return window->findChild<CtlForm *>();
    }
    QString mukellefDegistir(bool &changed, int) override { return OtoMukellef::gsMukellef_Degistir(changed, main_); }
    void afterMainWindow() override { link_.detach(); }
    void runEnded() override
    {
        link_.detach();
        APP_Close();
        MdlQuxorNetwork::setLinkLostHandler({});
        (void)MdlOto::setRaporSecici({});
        mdlQuxorDB::setCashYearProvider({});
        mdlQuxorDB::puRepairPopupSet(0);
    }

private:
    QPointer<FrmOto_Ana> main_;
    QPointer<QObject> socket_;
    ModuleLink link_;
};

}  // namespace

void APP_Close()
{
    QList<QPointer<QWidget>> mine;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->property("quxorModule").toInt() == kKind)
            mine.append(w);
    // Last opened first, so that owned windows go before their owners.
    for (auto it = mine.crbegin(); it != mine.crend(); ++it)
        delete it->data();
    OtoMukellef::listeKapat();
    MdlQuxorGenel::setFirmValues(nullptr);
    mdlQuxorDB::APP_DBClose(0);
}

int QUXOR_MDLOtomasyon(const QString &x_strKey, const QVariantList &x_varParams)
{
    QX_TRACE("CLSQUXOR_Oto", "QUXOR_MDLOtomasyon");
    OtoModule module;
    return qint16(quxor::runModule(module, x_strKey, x_varParams));
}

}  // namespace OtoGiris
