#include "prs/MdlPersonel_Pencere.h"

#include "prs/FrmPrsForms.h"
#include "prs/FrmPrsParametre.h"
#include "prs/FrmPrsPuantaj.h"
#include "prs/FrmPrsRaporTool.h"
#include "prs/FrmPrsSicilKart.h"
#include "prs/FrmPrsSicilKart1.h"
#include "prs/FrmPrsToolGrid.h"
#include "prs/MdlPersonel_Ayar.h"
#include "prs/MdlPersonel_Mukellef.h"
#include "prs/core/MdlPersonel_Hizmet.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDate>

namespace MdlPersonel {

namespace {

const QString kModule = QStringLiteral("Personel");

PrsOpeners notInThisVersion()
{
    PrsOpeners o;
    // The go-to windows hand back code 0 when they close: the loop ends.
    o.sicilKart = [](QWidget *owner) { FrmPrsSicilKart::ac(owner); };
    o.puantaj = [](QWidget *owner) { FrmPrsPuantaj::ac(owner); };
    o.prsSelect = [](QWidget *owner, PrsSelection &ask) { return FrmPrsRaporTool::personelSec(owner, ask); };
    o.prsCard = &FrmPrsSicilKart1::open;
    o.departman = &FrmPrsRaporTool::departmanIslem;
    o.pdksTanim = [](QWidget *owner) {
        FrmPrsForms w(owner);
        w.FormsType = 0;
        if (w.load())
            (void)w.runModal();
    };
    o.ekOdeme = [](QWidget *owner) { puEkTanimGoster(owner, true); };
    o.ekKesinti = [](QWidget *owner) { puEkTanimGoster(owner, false); };
    o.parametre = &FrmPrsParametre::ac;
    return o;
}

}  // namespace

PrsOpeners &puOpeners()
{
    static PrsOpeners o = notInThisVersion();
    return o;
}

void puOpenersReset()
{
    puOpeners() = notInThisVersion();
    // The preparation's manual card is the tool grid's card mode.
    (void)setPuantajKarti(&FrmPrsToolGrid::puantajKarti);
}

bool puPrsSelect_bln(QWidget *owner, PrsSelection &selection)
{
    QX_TRACE("MdlPersonel", "puPrsSelect_bln");
    PrsSelection work = selection;
    const bool ok = puOpeners().prsSelect(owner, work);
    if (MdlCtlForm::puQuit_bln())
        return false;
    selection.codes = work.codes;
    if (selection.withDate)
        selection.date = work.date;
    return ok;
}

bool puPrsRecord_bln(int mode, CtlForm *caller, QString &code, QWidget *owner)
{
    QX_TRACE("MdlPersonel", "puPrsRecord_bln");
    PrsCard card;
    card.mode = mode;
    card.code = code;
    card.caller = caller;
    if (mode == 3) {
        QString folder, file;
        if (puTransferIsveren_str(folder, file).isEmpty())
            return false;
        card.targetYearFile = folder + file;
        card.copyTotals = MdlWQForm::MsgBoxEX(QStringLiteral("Kümülatif toplamlar aktarılsın mı?"), QString(), QString(),
                                              kModule, 4, 32, 6)
                          == 6;
    }
    card.eGirisCikisCheck = puEGirisCikisCheck_int();
    const bool ok = puOpeners().prsCard(owner, card);
    code = card.code;
    return ok;
}

void puDepartmanIslem(QWidget *owner) { puOpeners().departman(owner); }

void puPdksTanim(QWidget *owner) { puOpeners().pdksTanim(owner); }
void puEkOdemeTanim(QWidget *owner) { puOpeners().ekOdeme(owner); }
void puEkKesintiTanim(QWidget *owner) { puOpeners().ekKesinti(owner); }

int puParametreGoster_int(QWidget *owner, bool addParameter)
{
    QX_TRACE("MdlPersonel", "puParametreGoster_int");
    if (mdlQuxorDB::puYil_int() <= 0)
        mdlQuxorDB::puYilSet(QDate::currentDate().year());
    const int check = puOpeners().parametre(owner, addParameter);
    return MdlCtlForm::puQuit_bln() ? 0 : check;
}

void ModulYonlendir(QWidget *owner, const std::function<void(const QString &key, bool selected)> &select)
{
    QX_TRACE("MdlPersonel", "ModulYonlendir");
    QString last;
    while (YonlendirKodu() != 0) {
        if (select && !last.isEmpty())
            select(last, false);
        const qint16 code = YonlendirKodu();
        if (code == 1)
            last = QStringLiteral("Personel_Kayıtları");
        else if (code == 2)
            last = QStringLiteral("Puantaj_İşlemleri");
        else
            break;
        if (select)
            select(last, true);
        // The window sets the next code when it closes; one that does not is done.
        setYonlendirKodu(0);
        if (code == 1)
            puOpeners().sicilKart(owner);
        else
            puOpeners().puantaj(owner);
        if (MdlCtlForm::puQuit_bln())
            break;
    }
    if (select && !last.isEmpty())
        select(last, false);
    setYonlendirKodu(0);
}

}  // namespace MdlPersonel
