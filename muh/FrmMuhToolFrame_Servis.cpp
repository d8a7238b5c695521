// The openers of the voucher service modes that need nothing but their connection.
#include "muh/FrmMuhToolFrame_Servis.h"

#include "common/data/broker/mdlQuxorDB.h"

namespace MdlMuhasebe {

void puFisBirlestirForm(QWidget *parent) { MuhToolFrame::run(parent, 2, mdlQuxorDB::puCn_ado(1)); }
void puYevmiyeSiralaForm(QWidget *parent) { MuhToolFrame::icerikSiralama(parent, 6); }
void puEvrakTurForm(QWidget *parent) { MuhToolFrame::run(parent, 7, mdlQuxorDB::puCn_ado(3)); }
void puFisAciklamaForm(QWidget *parent) { MuhToolFrame::run(parent, 10, mdlQuxorDB::puCn_ado(1)); }
void puTransferCariKodForm(QWidget *parent) { MuhToolFrame::run(parent, 13, mdlQuxorDB::puCn_ado(1)); }

}  // namespace MdlMuhasebe
