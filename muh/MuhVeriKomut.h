#pragma once
// Commands of the main window that work on the year's data themselves: the
// opening stock carry-over from the previous year, the deductible VAT list,
// the front-office code-map file, the change-log window and the description
// formatting of the journal.

#include <QtCore/QString>

class FrmMuh_Ana;

namespace MuhVeriKomut {

void kesinYilDevri(FrmMuh_Ana &main);
void indirilecekKdvListesi(FrmMuh_Ana &main);
void transferCariKod(FrmMuh_Ana &main);
void silinenDegistirilen(FrmMuh_Ana &main);

// The description formatting with its options given (modes 0 leave, 1 upper,
// 2 lower, 3 title case), with the main window's progress and pointer.
void prAciklamaBicimlendir(FrmMuh_Ana *main, int macAck, int dacAck, int dacEvr, bool macAckList, bool dacAckList);

}  // namespace MuhVeriKomut
