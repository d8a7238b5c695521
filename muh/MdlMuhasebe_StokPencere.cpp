/*
 * Opens the stock windows for the ledger and saves stock cards. A card save may pass through the
 * dialog first and then goes to the core, whose result is turned into a message. The openers for
 * the main window's keys mostly build a window on the stack, load it and show it when loading
 * succeeds; a failed load shows no window.
 */
#include "muh/MdlMuhasebe_StokPencere.h"

#include "ui/forms/MdlCtlForm.h"
#include "muh/FrmMuhStkHareket.h"
#include "muh/FrmMuhStkKart.h"
#include "muh/FrmMuhToolFrame.h"
#include "muh/FrmMuhToolGrid.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/FrmQxrStkSair.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/WindowKit.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

namespace MdlMuhasebe {

bool STK_YeniKartAL(StokKart &card, bool codeEditable, QWidget *parent)
{
    QX_TRACE("MdlMuhasebe", "STK_YeniKartAL");
    // The dialog edits a copy, so cancelling leaves the caller's card as it was. An OK given while
    // the module is quitting counts as a cancel.
    StokKart k = card;
    if (!MuhToolGrid::stokKart(parent, k, codeEditable) || MdlCtlForm::puQuit_bln())
        return false;
    card = k;
    return true;
}

bool STK_StokKartKAYIT(const qx::DbConnectionPtr &cn, StokKart &card, bool codeEditable, bool withDialog, QWidget *parent)
{
    QX_TRACE("MdlMuhasebe", "STK_StokKartKAYIT");
    // A cancelled dialog returns the same false as a failed save, but without a message. After OK
    // the caller's card already holds the entered values, and keeps them if the save below is
    // refused.
    if (withDialog && !STK_YeniKartAL(card, codeEditable, parent))
        return false;
    const KartKayit r = STK_KartYaz(card, cn);
    if (r == KartKayit::Kaydedildi)
        return true;
    // Without the dialog nothing is shown, so the caller has to act on the false result.
    if (withDialog)
        MuhStokPencere::mesaj(r == KartKayit::KodVar ? QStringLiteral("Bu Kodda Bir Stok Var!")
                                                     : QStringLiteral("Stok kartı kaydedilemedi."),
                              qx::MsgOk, qx::IconCritical);
    return false;
}

void STK_DetayDeger(const QString &code, QWidget *parent)
{
    QList<StokDetaySatir> rows;
    QString error;
    if (code.trimmed().isEmpty())
        return;
    WindowKit::BusyCursor busy;
    const bool ok = STK_DetayDegerSatirlari(code, rows, &error);
    // Released before the message or the detail window opens; otherwise the busy cursor would stay
    // until the function ends.
    busy.release();
    if (!ok) {
        MuhStokPencere::mesaj(error.isEmpty() ? QStringLiteral("Stok detay değerleri hazırlanamadı.") : error, qx::MsgOk,
                              qx::IconCritical);
        return;
    }
    MuhToolGrid::stokDetay(parent, STK_DetayDegerMetni(rows));
}

}  // namespace MdlMuhasebe

namespace MuhStokPencere {

int mesaj(const QString &text, int buttons, int icon, int defaultButton, int seconds, const QString &title)
{
    // The seam takes the icon before the buttons, the reverse of this function's own order. Both
    // are int, so the compiler would not notice a swap.
    return qx::Messages(QStringLiteral("Stok")).sayTitled(title, text, icon, buttons, defaultButton, seconds);
}

void aracMenusu(QMenu *a, const MenuItemAdder &add, bool filter)
{
    a->addSection(QStringLiteral("Genel"));
    add(a, QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    add(a, QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    a->addSection(QStringLiteral("Özel"));
    if (filter)
        add(a, QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));
    add(a, QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));
}

void stokKartlari(FrmMuh_Ana &main)
{
    FrmMuhStkKart w(&main);
    w.setFormType(1);
    if (w.load())
        execDialog(&w);
}

void sairHareketler(FrmMuh_Ana &main)
{
    FrmQxrStkSair w(&main);
    if (w.load())
        execDialog(&w);
}

void muhasebeHareketleri(FrmMuh_Ana &main) { MuhToolFrame::stokMuhasebeHareketleri(&main); }

void donembasiStok(FrmMuh_Ana &main)
{
    // The year's opening stock, on the year file itself.
    FrmMuhStkHareket w(&main);
    // Type 0 is opening stock, as in MUH_STOKHareket. Type and connection are both set before
    // load().
    w.setStokHareketTip(0);
    w.setCN(mdlQuxorDB::puCn_ado(1));
    if (w.load())
        execDialog(&w);
}

}  // namespace MuhStokPencere
