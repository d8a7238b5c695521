#pragma once
// The user-defined report designer of the general ledger: the library's
// hook that opens it (design from the service menu, view from a saved
// report's entry) and the main window's list of saved reports.

class FrmMuh_Ana;

namespace MuhKulRapor {
// Binds the designer to the common services' user-report hook.
void bind();
// "Kullanıcı Tanımlı Rapor Oluştur": the designer, empty.
void olustur(FrmMuh_Ana &main);
}  // namespace MuhKulRapor
