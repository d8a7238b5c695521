#pragma once
// The payroll module's service commands with a window of their own: the
// average employee count of the year and the sick-leave service client.

class QWidget;

namespace MdlPersonel {

// "Yıl içinde çalışan sayısı": the counts of the working year in a message box.
void puOrtalamaIsciSayisi();
// "SGK E-Vizite İşlemleri": starts the client and says whether it did.
void puViziteIslem();

}  // namespace MdlPersonel
