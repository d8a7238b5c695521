#pragma once
// Commands of the main window that work on the year's data themselves: the
// opening stock carry-over from the previous year, the deductible VAT list,
// the front-office code-map file and the change-log window.

#include <QtCore/QString>

class FrmMuh_Ana;

namespace MuhVeriKomut {

void kesinYilDevri(FrmMuh_Ana &main);
void indirilecekKdvListesi(FrmMuh_Ana &main);
void transferCariKod(FrmMuh_Ana &main);
void silinenDegistirilen(FrmMuh_Ana &main);

}  // namespace MuhVeriKomut
