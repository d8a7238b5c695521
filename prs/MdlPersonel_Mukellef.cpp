#include "prs/MdlPersonel_Mukellef.h"

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Hizmet.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "qxrforms/FrmQxrMukListe.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"

namespace MdlPersonel {

namespace {

constexpr int kKind = 4;

MainHooks &hooks()
{
    static MainHooks h;
    return h;
}

}  // namespace

void setMainHooks(MainHooks h) { hooks() = std::move(h); }

QString puDurumYazisi_str(const QString &name)
{
    const qint16 m = MdlQuxorGenel::MinMaxDate().month;
    return name + QStringLiteral(" [") + QString::number(mdlQuxorDB::puYil_int())
           + (m >= 1 && m <= 12 ? QStringLiteral(" - ") + mdlMainLibrary::monthNameTr(m) : QString()) + u']';
}

QString gsMukellef_Degistir(bool &changed)
{
    QX_TRACE("MdlPersonel", "gsMukellef_Degistir");
    const QString before = puIsverenAnahtar_str();
    const qint16 monthBefore = MdlQuxorGenel::MinMaxDate().month;
    const quxor::TaxpayerChoice c = quxor::showTaxpayerList(kKind);
    if (c.tag == QStringLiteral("Dizin Bulunamadı"))
        return QString();
    EmployerSwitch s;
    if (!MdlCtlForm::puQuit_bln()) {
        EmployerChoice choice;
        choice.tag = c.tag;
        choice.year = qint16(c.year);
        choice.mukDir = c.mukDir;
        choice.mukDos = c.mukDos;
        choice.month = qint16(c.month);
        s = puIsverenSecimUygula(choice, before, monthBefore,
                                 [](qint16 m) { FrmQxrMukListe::setPrsRememberedMonth(m); });
        if (s.ok && c.tag == QStringLiteral("Mükellef Seçildi"))
            mdlOlmazsaOlmaz::gTrhOnarYil_Set(c.year);
        if (!s.ok)
            MdlWQForm::MsgBoxEX(s.error, QString(), QString(), QStringLiteral("Personel"), 0, 16);
        if (s.changed)
            changed = true;
    }
    if (MdlQuxorGenel::firmValues() && hooks().setDepEnable)
        hooks().setDepEnable(puDepEnable_bln(MdlQuxorGenel::firmValues().get(), mdlQuxorDB::puYil_int()));
    if (!s.ok || c.tag != QStringLiteral("Mükellef Seçildi") || !s.firmLoaded)
        return QString();
    // The main window shows the employer in its status bar and heading alike,
    // from the start's switch as from a later one.
    const QString text = puDurumYazisi_str(c.aktifMuk);
    if (hooks().setStatusCaption)
        hooks().setStatusCaption(text);
    return text;
}

bool gMukSecim()
{
    bool changed = false;
    (void)gsMukellef_Degistir(changed);
    return changed;
}

QString puTransferIsveren_str(QString &folder, QString &file)
{
    QX_TRACE("MdlPersonel", "puTransferIsveren_str");
    return quxor::pickTaxpayer(kKind, folder, file, QStringLiteral("Taşınacak İşveren Seçimi"));
}

}  // namespace MdlPersonel
