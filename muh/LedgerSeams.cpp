/*
 * Connects the ledger's core and the shared windows to the ledger's own windows by registering
 * handlers, so the calling side needs no knowledge of the window it opens. bind() only stores
 * these functions; each runs later, when its side asks for it, and so it has to be called before
 * the first such request.
 */
#include "muh/LedgerSeams.h"

#include "muh/FrmMuhHesap.h"
#include "muh/FrmMuhOrnekHesap.h"
#include "muh/FrmMuhSihGiris.h"
#include "muh/FrmMuhSihHazir.h"
#include "muh/FrmMuhToolFrame_DSM.h"
#include "muh/FrmMuhToolGrid.h"
#include "muh/frmMuhMukUpdate.h"

#include "muh/core/MdlMuhasebe_DonemSonu.h"
#include "muh/core/MdlMuhasebe_EDefter.h"
#include "muh/core/MdlMuhasebe_Seams.h"
#include "muh/MdlMuhasebe_Run.h"
#include "qxrforms/FrmQxrMukListe.h"
#include "qxrforms/FrmQxrTopluIslem.h"
#include "qxrforms/FrmQxrYeniMukellef.h"
#include "ui/dialogs/ClsMssgHstry.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "ui/forms/MdlWQForm.h"

#include <QtWidgets/QApplication>

namespace LedgerSeams {

void bind()
{
    MdlMuhasebe::setAccountPickHandler(&MuhHesapPencere::pickAccount);
    // The active window is looked up at the moment of the call, not at binding, so the dialog
    // belongs to whatever window the user is in.
    MdlMuhasebe::setAccountCardHandler([](MdlMuhasebe::AccountCardRequest &r) {
        return MuhToolGrid::hesapYeni(QApplication::activeWindow(), r);
    });
    MdlMuhasebe::setAccountDetailHandler([](const MdlMuhasebe::AccountDetailRequest &r) {
        MuhToolGrid::hesapDetay(QApplication::activeWindow(), r);
    });
    MdlMuhasebe::setChartRepairHandler([](const qx::DbConnectionPtr &cn) {
        return MuhHesapPencere::hesapBakimi(cn, QApplication::activeWindow());
    });
    FrmQxrMukListe::setCardOpener([](QWidget *parent, const QString &yearFile, const QString &caption) {
        MuhMukKart::open(parent, yearFile, caption);
    });
    MdlMuhasebe::setDsonuManuelHandler([](const QString &pattern, const QDate &end, bool chSorma) {
        QList<MdlMuhasebe::DsonuManuelDeger> out;
        const QString csv = MuhToolFrame::donemSonuManuel(QApplication::activeWindow(), pattern, end, QString(), chSorma);
        // The window returns its values as CSV text; they are parsed and copied field by field
        // into the core's own type, so the core does not depend on the window's.
        for (const MuhToolFrame::DsmDeger &d : MuhToolFrame::DSM_csvOku(csv))
            out.append({d.kodu, d.deger});
        return out;
    });
    FrmQxrYeniMukellef::setModelFirmsOpener([](QWidget *parent) { MuhOrnekHesap::open(parent, false); });
    // Template entry without templates prepares them in its kind's window (the month-end window opens it itself).
    FrmMuhSihGiris::setHazirlaOpener([](QWidget *parent, int kind) { MdlMuhasebe::puSihirbazHazirForm(kind, parent); });
    // The vouchers the e-ledger document check lists.
    MdlMuhasebe::setEDefterListeHandler([](const QString &caption, const QString &title, const qx::formats::CsvTable &t) {
        ClsMssgHstry h;
        h.setMssgCaption(caption);
        h.mssgShowCsv(title, t);
    });
    // The bulk edits ask the ledger's write right and pick accounts from its chart.
    FrmQxrTopluIslem::setWriteCheck([] { return MuhRun::puYazmaYetkisi_bln(); });
    FrmQxrTopluIslem::setAccountPicker([](const QString &current, QWidget *) {
        // The handler is looked up at each pick, so one registered later is used too. Without one
        // the result is an empty code.
        const auto pick = MdlMuhasebe::accountPickHandler();
        if (!pick)
            return QString();
        MdlMuhasebe::AccountPickRequest r;
        r.listSql = QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı] FROM MUH_HesapPlani ORDER BY [Hesap Kodu]");
        // Fetched per pick as well, so the list comes from the ledger that is open at that time.
        r.cn = mdlQuxorDB::puCn_ado(1);
        r.findCode = current;
        return pick(r);
    });
}

}  // namespace LedgerSeams

