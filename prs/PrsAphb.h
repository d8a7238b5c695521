#pragma once
// The payroll main window's "XML Oluşturma (E-Bildirge)": the current
// employer's declaration of the active month written into the data root's
// e-declaration folder, the user asked before an existing file is
// replaced, told the outcome, and shown the check messages. With
// `integration` (the menu's "Otomasyon Entegrasyonu" tick) a saved file is
// also marked in the office automation.

class QWidget;

namespace MdlPersonel {

void puAphbXmlOlustur(QWidget *owner, int integration = 0);

}  // namespace MdlPersonel
