#pragma once
// The office windows every office window opens: the list windows in record
// and pick mode, the client card, and the general ledger's account picker
// of a client's linked company. The list windows and the client card come
// with their own work; until then their openers say so.

#include <QtCore/QString>

class CtlForm;

namespace OtoPencere {

// The office list window of a kind in record mode, modally.
void OTO_Kayitlar(int kind, int helpContext);
// The same in pick mode: the chosen code ("" when cancelled; `month` left
// as it was then).
QString OTO_Listeler(int kind, bool monthChoice, int helpContext, const QString &defaultCode, int &month,
                     const QString &where = QString());
// The client card of a code with its caption; true when confirmed (`code`
// then holds the card's code).
bool KayitIslem_Mukellef(QString &code, const QString &caption);

// The general ledger's account picker on a client's linked company (its
// folder and year file): the chosen code, "" when nothing was chosen, the
// folder or file is missing ("İlgili mükellef bulunamıyor!", "İlgili
// Mükellefin yıl dosyası bulunamadı!") or the ledger's library offers no
// picker. The caller's chrome is inactive meanwhile.
QString gsHesapPlani(const QString &code, const QString &mukDir, const QString &mukDos, CtlForm *chrome);

}  // namespace OtoPencere
