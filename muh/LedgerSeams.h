#pragma once
// Binds the ledger core's window seams and the taxpayer list's openers to the
// windows of this library; where a window is not in this version the seam
// says so instead of doing nothing. The module's start calls it.

namespace LedgerSeams {

void bind();

}  // namespace LedgerSeams
