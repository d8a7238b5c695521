/*
 * Runs the office module from start to end. The entry function builds one module object on the
 * stack and gives control to the shared start routine, whose steps are filled in by the object's
 * overrides. Starting installs two hooks, the chooser for report templates and the opener of the
 * office's own card. Closing empties the chooser again and clears the cash year provider.
 */
#include "oto/MdlOto_Giris.h"

#include "oto/FrmOto_Ana.h"
#include "oto/MdlOto_Mukellef.h"
#include "oto/MdlOto_Pencere.h"
#include "oto/OtoRun.h"
#include "oto/core/MdlOto.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"
#include "qxrforms/FrmQxrMukListe.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/services/ModuleStart.h"

namespace OtoGiris {
namespace {

constexpr int kKind = 6;  // office automation

// The report templates' choice box ("Rapor Seçiniz", the list element
// "Rapor" of the names, the first preselected).
int raporSec(const QStringList &names)
{
    MdlWQInputBox::InputXInit();
    MdlWQInputBox::InputXCaption(QStringLiteral("Rapor Seçiniz"));
    // One list serves as both the values and the shown texts, so the answer comes back as the name
    // itself.
    const QVariantList values(names.cbegin(), names.cend());
    MdlWQInputBox::InputXElement(QStringLiteral("Rapor"), QStringLiteral("Rapor"), QVariantList{values, values}, 0, 1,
                                 QString(), 0, true, true, names.value(0));
    QVariantList chosen;
    if (!MdlWQInputBox::InputXResults(chosen))
        return -1;
    // The place counts from 0. A text that is not among the names gives -1, the same as a cancel.
    return int(names.indexOf(chosen.value(0).toString()));
}

class OtoModule : public quxor::ModuleStart
{
public:
    OtoModule() : ModuleStart(kKind) {}
    QString mukellefDegistir(bool &changed, int) override
    {
        return OtoMukellef::gsMukellef_Degistir(changed, static_cast<FrmOto_Ana *>(mainWindow()));
    }

protected:
    void preparing(const QVariantList &) override { OtoRun::reset(); }
    bool started(const QVariantList &, const quxor::UserRights &) override
    {
        (void)MdlOto::setRaporSecici(&raporSec);
        // The office's own record from the office list: its card.
        FrmQxrMukListe::setCardOpener([](QWidget *, const QString &, const QString &caption) {
            // The code is asked for at each opening and held in a local, because the card writes
            // its own code back into it on OK.
            QString code = MdlOto::maliMusavirKodu();
            (void)OtoPencere::KayitIslem_Mukellef(code, caption);  // the card says what it did
        });
        return true;
    }
    ModuleMainWindow *makeMainWindow() override { return new FrmOto_Ana(); }
    void closing() override
    {
        (void)MdlOto::setRaporSecici({});
        mdlQuxorDB::setCashYearProvider({});
    }
};

}  // namespace

int QUXOR_MDLOtomasyon(const QString &x_strKey, const QVariantList &x_varParams)
{
    QX_TRACE("CLSQUXOR_Oto", "QUXOR_MDLOtomasyon");
    OtoModule module;
    return module.run(x_strKey, x_varParams);
}

}  // namespace OtoGiris
