#include "prs/MdlPersonel_Giris.h"

#include "prs/FrmPrsMukUpdate.h"
#include "prs/FrmPrs_Ana.h"
#include "prs/MdlPersonel_Ayar.h"
#include "prs/MdlPersonel_Mukellef.h"
#include "prs/MdlPersonel_Pencere.h"
#include "prs/core/MdlPersonel_Hizmet.h"
#include "prs/core/MdlPersonel_OtoEnt.h"
#include "prs/core/mdlPrsEvizite.h"

#include "common/services/MdlQuxorGenel_OfficePostings.h"

#include "common/services/MdlQuxorGenel_Periods.h"
#include "qxrforms/FrmQxrMukListe.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/services/ModuleStart.h"

#include <QtCore/QPointer>

namespace PrsGiris {

namespace {

constexpr int kKind = 4;

int g_subRights = 0;

class PayrollModule : public quxor::ModuleStart
{
public:
    PayrollModule() : ModuleStart(kKind) {}
    QString mukellefDegistir(bool &changed, int) override { return MdlPersonel::gsMukellef_Degistir(changed); }

protected:
    bool started(const QVariantList &, const quxor::UserRights &rights) override
    {
        g_subRights = rights.subModules;
        MdlPersonel::puOpenersReset();
        // Payroll employers answer the shared office link (the premium file's posting).
        MdlPersonel::puOtoEntInfoBind();
        MdlPersonel::setYonlendirKodu(0);
        // The employer list's card and new-employer card are the payroll's own.
        FrmQxrMukListe::setCardOpener(&FrmPrsMukUpdate::open);
        FrmQxrMukListe::setParameterOpener(
            [](QWidget *parent, bool addParameter) { (void)MdlPersonel::puParametreGoster_int(parent, addParameter); });
        FrmQxrMukListe::setNewTaxpayerAsker([](QWidget *parent, FrmQxrMukListe::NewTaxpayerValues &v) {
            MdlPersonel::YeniIsverenDegerleri y;
            if (!MdlPersonel::puYeniIsveren_bln(parent, y))
                return false;
            v.listName = y.listeAdi;
            v.folderName = y.kayitBolumu;
            v.parameterCode = y.parametreKodu;
            v.year = y.yil;
            return true;
        });
        MdlQuxorGenel::MinMaxDate() = MdlQuxorGenel::MinMaxDateRecord();
        return true;
    }
    ModuleMainWindow *makeMainWindow() override
    {
        auto *main = new FrmPrs_Ana();
        QPointer<FrmPrs_Ana> w = main;
        MdlPersonel::setMainHooks({[w](const QString &text) {
                                       if (w)
                                           w->setStatusCaption(text);
                                   },
                                   [w](bool on) {
                                       if (w)
                                           w->setGpDepEnable_bln(on);
                                   }});
        return main;
    }
    void closing() override
    {
        // Only the sick-leave clients this run started, by their id.
        mdlPrsEvizite::puViziteClientKapat();
        MdlQuxorGenel::setOtoEntInfoHandler({});
        FrmQxrMukListe::setNewTaxpayerAsker({});
        FrmQxrMukListe::setParameterOpener({});
        MdlPersonel::setMainHooks({});
        MdlQuxorGenel::MinMaxDate() = MdlQuxorGenel::MinMaxDateRecord();
    }
};

}  // namespace

bool writeRight() { return (g_subRights & 1) != 0; }

int QUXOR_MDLPersonel(const QString &key, const QVariantList &params)
{
    PayrollModule module;
    int start = 0;
    const int code = module.run(key, params, &start);
    // A caller without this installation's start key learns why nothing opened.
    if (start == 1)
        MdlWQForm::MsgBoxEX(QStringLiteral("Personel modülü bu kurulumun başlatma anahtarı olmadan çağrıldı; modül "
                                           "açılmadı."),
                            QString(), QString(), QStringLiteral("Personel"), 0, 16);
    return code;
}

}  // namespace PrsGiris
