#pragma once
// The notice at the program's end while the first stage of a version
// upgrade writes its process list for the next start.

#include "quxor/core/MdlQuxorQuxUpdate.h"

#include <QtCore/QString>

class CtlPopUp;

namespace MdlQuxorGenel {

// The markup the popup shows ("güncellemeler denetleniyor...").
QString updateNoticeMarkup();
// Nothing while a process list is pending or without an upgrade script.
// Otherwise the popup (when given) shows the notice while stage 1 runs, and
// is hidden afterwards.
void gDikkatVeGuncelleme(CtlPopUp *popup, const MdlQuxorQux::UpdateSite &site);

}  // namespace MdlQuxorGenel
