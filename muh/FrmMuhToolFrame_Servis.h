#pragma once
// The voucher service modes of the tool frame and their openers: 2 the line
// merge, 7/8 the document types and their card, 10/11 the voucher-header
// descriptions and their card, 12 the e-ledger field definition, 13 the
// transfer current-account codes, 14 the description formatting options.

#include "muh/FrmMuhToolFrame.h"

#include <QtCore/QString>

#include <memory>

class FrmMuh_Ana;
class QWidget;

std::unique_ptr<ToolFrameMode> makeToolFrameFisBirlestir(FrmMuhToolFrame &frame);
std::unique_ptr<ToolFrameMode> makeToolFrameEvrakTur(FrmMuhToolFrame &frame);
std::unique_ptr<ToolFrameMode> makeToolFrameFisAciklama(FrmMuhToolFrame &frame);
std::unique_ptr<ToolFrameMode> makeToolFrameTransferCari(FrmMuhToolFrame &frame);
std::unique_ptr<ToolFrameMode> makeToolFrameAciklamaBicim(FrmMuhToolFrame &frame);
std::unique_ptr<ToolFrameMode> makeToolFrameEDefter(FrmMuhToolFrame &frame);

namespace MdlMuhasebe {

// Mode 2 on the taxpayer year: the line merge.
void puFisBirlestirForm(QWidget *parent);
// Mode 6: the order in which the journal prints a voucher's lines.
void puYevmiyeSiralaForm(QWidget *parent);
// Mode 7 on the common definitions: the document types.
void puEvrakTurForm(QWidget *parent);
// Mode 10 kept on the taxpayer year: the voucher-header descriptions.
void puFisAciklamaForm(QWidget *parent);
// Mode 12 on the taxpayer year: the e-ledger field definition.
void puEDefterAlanForm(QWidget *parent);
// Mode 13 on the taxpayer year: the transfer current-account codes.
void puTransferCariKodForm(QWidget *parent);
// Mode 10 to choose a description for a voucher of the type: on a choice the
// description and the three special codes take the chosen row's; the result
// is whether one was chosen.
[[nodiscard]] bool puFisAciklamaSec_bln(QWidget *parent, int fisTipi, QString &aciklama, QString &ozelKod1, QString &ozelKod2,
                          QString &ozelKod3);
// The main window's description formatting: mode 14's options, then the
// rewrite of the year with the main window's progress.
void MNU_Servis_AckBicimlendir(FrmMuh_Ana &main);

}  // namespace MdlMuhasebe
