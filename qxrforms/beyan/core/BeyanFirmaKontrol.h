#pragma once
// The firm check that guards the declaration file and the shortcut keys:
// the firm's and the accountant's tax and identity numbers, the tax office
// and the lengths of the name, address and contact fields. It never stops by
// itself: every problem becomes one Turkish message, in the order checked.

#include "common/services/MdlQuxorGenel_Firm.h"

#include <QtCore/QStringList>

namespace BeyanFirmaKontrol {

// The messages for the loaded firm values (empty when all pass).
QStringList mesajlar(const MdlQuxorGenel::FirmValues &firma);

// The message of one length rule, "" when the length is allowed.
QString uzunlukMesaji(const QString &etiket, qsizetype uzunluk, int enAz, int enCok);

}  // namespace BeyanFirmaKontrol
