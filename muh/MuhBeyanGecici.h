#pragma once
// The general ledger's steps of the provisional declaration for the workbench.

namespace MuhBeyanGecici {

// Registers the reading and the calculation for kind 2.
void kaydet();

}  // namespace MuhBeyanGecici
