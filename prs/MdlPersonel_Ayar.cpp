#include "prs/MdlPersonel_Ayar.h"

#include "prs/FrmPrsForms.h"
#include "prs/FrmPrsToolGrid.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/grid/clsGridEX.h"

namespace MdlPersonel {

namespace {

// The tool grid of a settings mode over the chosen employer's year file.
void ayarAc(QWidget *owner, int mode)
{
    const ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(1);
    if (!cn || !cn->isOpen()) {
        (void)qx::showMessage(QStringLiteral("İşveren yıl dosyası açılamadı; önce bir işveren seçiniz."), QStringLiteral("Personel"),
                              qx::MsgOk, qx::IconCritical);
        return;
    }
    FrmPrsToolGrid w(owner);
    w.FormTip = mode;
    w.CNMuk = cn;
    if (w.load())
        (void)w.runModal();
}

}  // namespace

void puPuantajKilitGoster(QWidget *owner)
{
    QX_TRACE("MdlPersonel", "puPuantajKilitGoster");
    ayarAc(owner, 2);
}

void puEkTanimGoster(QWidget *owner, bool odeme)
{
    QX_TRACE("MdlPersonel", odeme ? "puEkOdemeTanim" : "puEkKesintiTanim");
    ayarAc(owner, odeme ? 5 : 6);
}

void puKanunDuzenle(QWidget *owner)
{
    QX_TRACE("MdlPersonel", "puKanunDuzenle");
    ayarAc(owner, 4);
}

void puEDevletSecenekGoster(QWidget *owner)
{
    QX_TRACE("MdlPersonel", "puEDevletSecenekGoster");
    ayarAc(owner, 7);
}

bool puYeniIsveren_bln(QWidget *owner, YeniIsverenDegerleri &out)
{
    QX_TRACE("MdlPersonel", "puYeniIsveren_bln");
    FrmPrsToolGrid w(owner);
    w.FormTip = 0;
    if (!w.load())
        return false;
    (void)w.runModal();
    if (MdlCtlForm::puQuit_bln() || w.tag() != QStringLiteral("1"))
        return false;
    out.listeAdi = w.cGridPBL()->valueC(QStringLiteral("Liste Adı")).toString().trimmed();
    out.kayitBolumu = w.cGridPBL()->valueC(QStringLiteral("Kayıt Bölümü")).toString().trimmed();
    out.parametreKodu = w.cGridPBL()->valueC(QStringLiteral("Parametre Kodu")).toString();
    out.yil = w.cGridPBL()->valueC(QStringLiteral("Yıl")).toInt();
    return true;
}

bool prTatilGunSec_bln(QWidget *owner, QString &days)
{
    FrmPrsForms w(owner);
    w.FormsType = 1;
    w.FormsValue = days;
    if (!w.load())
        return false;
    (void)w.runModal();
    if (!w.FormsPressOk())
        return false;
    days = w.FormsValue.toString();
    return true;
}

}  // namespace MdlPersonel
