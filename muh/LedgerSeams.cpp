#include "muh/LedgerSeams.h"

#include "muh/FrmMuhToolGrid.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/MdlMuhasebe_Seams.h"
#include "qxrforms/FrmQxrMukListe.h"
#include "qxrforms/FrmQxrYeniMukellef.h"
#include "ui/dialogs/FrmWQSelect.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QApplication>

namespace LedgerSeams {

namespace {

const QString kModule = QStringLiteral("Genel Muhasebe");

// The chart as a selection list: the code and name of each account, the
// typed code's account (or the first below it) current.
QString pickAccount(const MdlMuhasebe::AccountPickRequest &r)
{
    QX_TRACE("LedgerSeams", "pickAccount");
    qx::DbConnectionPtr cn = r.cn ? r.cn : mdlQuxorDB::puCn_ado(1);
    if (!cn)
        return QString();
    DbGridConnection link(cn);
    FrmWQSelect w(QApplication::activeWindow());
    w.setObjectName(QStringLiteral("FrmMuhHesap"));
    const QString caption = r.formType == 2 && !r.description.isEmpty() ? r.description : QStringLiteral("Hesap Planı");
    w.CtlForm1->setCaption(caption);
    w.setWindowTitle(caption);
    w.setDBCn(&link);
    w.setDBSql(r.listSql);
    w.setSelColKey(QStringLiteral("Hesap Kodu"));
    if (!w.loadRows()) {
        MdlWQForm::MsgBoxEX(w.loadError(), QString(), QString(), kModule, 0, 16);
        return QString();
    }
    for (int i = w.GridEX1->columns().count(); i >= 1; --i) {
        const QString key = w.GridEX1->columns().item(i)->key();
        w.gridEX->setColVisible(key, key == QStringLiteral("Hesap Kodu") || key == QStringLiteral("Hesap Adı"));
    }
    if (!r.findCode.trimmed().isEmpty())
        w.gridEX->findQuick_bln(QStringLiteral("Hesap Kodu"), 1, r.findCode.trimmed());
    execDialog(&w);
    if (MuhRun::quitFlag())
        return QString();
    return w.SelValue().toString();
}

}  // namespace

void bind()
{
    MdlMuhasebe::setAccountPickHandler(&pickAccount);
    MdlMuhasebe::setAccountCardHandler([](MdlMuhasebe::AccountCardRequest &r) {
        return MuhToolGrid::hesapYeni(QApplication::activeWindow(), r);
    });
    MdlMuhasebe::setAccountDetailHandler([](const MdlMuhasebe::AccountDetailRequest &) {
        MdlWQForm::gNotInThisVersion(QStringLiteral("Hesap Detay Değerleri"), kModule);
    });
    // The numbering goes on without the check, after saying so briefly.
    MdlMuhasebe::setChartRepairHandler([](const qx::DbConnectionPtr &) {
        MdlWQForm::MsgBoxEX(MdlWQForm::notInThisVersionText(QStringLiteral("Hesap Planı Bakımı")), QString(), QString(),
                            kModule, 0, 64, 7, std::nullopt, 2, true);
        return true;
    });
    FrmQxrMukListe::setCardOpener([](QWidget *, const QString &, const QString &) {
        MdlWQForm::gNotInThisVersion(QStringLiteral("Mükellef Kartı"), kModule);
    });
    FrmQxrYeniMukellef::setModelFirmsOpener([](QWidget *) {
        MdlWQForm::gNotInThisVersion(QStringLiteral("Model Firma İşlemleri"), kModule);
    });
}

}  // namespace LedgerSeams

