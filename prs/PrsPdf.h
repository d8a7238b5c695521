#pragma once
// The payroll module's PDF document browser: the employer's social-security
// PDFs (service lists and accrual vouchers) in list mode.

class QWidget;

namespace MdlPersonel {

// "SGK Onaylı Hizmet Listesi ve Tahakkuk İncele": the current employer's PDF
// folder, the working year's files first; the employer switch and the
// employer's mail settings go with it. Modal over `owner`.
void puPdfOnIzle(QWidget *owner);

}  // namespace MdlPersonel
