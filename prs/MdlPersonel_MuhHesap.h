#pragma once
// The account picker of an employer's linked general-ledger company, used by
// the employee card, the employer card and the department card.

#include <QtCore/QString>

class CtlForm;

namespace MdlPersonel {

// The linked general-ledger company's folder from the employer's
// `Bağlantılı Firma` (the list's folder name, extension included; "" for a
// name that is not a plain folder name) and its year file.
[[nodiscard]] QString puMuhBagliKlasor_str(const QString &linkedCompany);
[[nodiscard]] QString puMuhYilDosya_str(int year);

// The chosen account code of that company's chart ("" when none was chosen
// or the company or its year file is missing, each said).
[[nodiscard]] QString puMuhHesapKod_str(const QString &code, const QString &folder, const QString &yearFile,
                                        CtlForm *chrome);

}  // namespace MdlPersonel
