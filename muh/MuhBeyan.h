#pragma once
// The general ledger's six declaration keys: each opens the declaration
// workbench for its kind over the main window, modally, and then runs the
// main window's go-to loop for the code the workbench left.

class FrmMuh_Ana;

namespace MuhBeyan {

// The general ledger's readers and calculations of the kinds it has.
void kaydet();
// The withholding and social-security declaration's reader and calculation.
void muhsgkKaydet();
// The second VAT declaration's reader and calculation.
void kdv2Kaydet();

// `tip`: 0 VAT 1, 1 MUHSGK, 2 provisional, 3 annual, 4 VAT 2, 5 VAT 4.
void ac(FrmMuh_Ana &main, int tip);

template <int Tip>
void acTip(FrmMuh_Ana &main)
{
    ac(main, Tip);
}

}  // namespace MuhBeyan
