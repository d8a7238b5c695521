#pragma once
// The office switch: the office list shown modally, the choice taken over
// (year, folder, file), the office's own record reloaded as the firm values,
// "kasa.oto" read and the "*.inc" counters dropped only when the office or
// year changed, and the main window's enabling run again on every choice.

#include <QtCore/QString>

#include <functional>

class FrmOto_Ana;

namespace OtoMukellef {

// What the office list left: its tag and, for "Mükellef Seçildi", the choice.
struct ListChoice {
    QString tag;
    QString mukDir, mukDos, aktifMuk;
    int year = 0;
};
// The list the switch shows; tests answer for it. Returns the one before.
using ListHandler = std::function<ListChoice()>;
ListHandler setListHandler(ListHandler handler);
// The list window of the run goes (the run's end).
void listeKapat();

// The status-bar text of the chosen office ("" when none was chosen);
// `changed` when the folder or year file differs from before.
QString gsMukellef_Degistir(bool &changed, FrmOto_Ana *main);
// The switch from the main window: a chosen office's text into its status
// bar. True when the office or year changed.
bool gMukSecim(FrmOto_Ana *main);

}  // namespace OtoMukellef
