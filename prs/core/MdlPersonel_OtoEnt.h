#pragma once
// The office-automation link of an employer's linked ledger company: the
// office folder and client code that company's firm record names, read for
// the monthly premium and service declaration's office posting.

#include "common/services/MessageHistory.h"

#include <QtCore/QString>

class ClsVals;

namespace MdlPersonel {

// The linked company (by `Entegrasyon` 2, 3 or 5 and `Bağlantılı Firma`) of
// the working year: its office folder and client code in `folder` and
// `code`, both empty when there is no link or the company or its year file is
// missing (said to `history`, or in a box that closes after a second).
// Always 0: the outcome is in the two texts.
long puOtoEntInfo_lng(const ClsVals &employer, QString &folder, QString &code, quxor::MessageHistory *history);

// Binds it as the shared services' office link of payroll employers.
void puOtoEntInfoBind();

}  // namespace MdlPersonel
