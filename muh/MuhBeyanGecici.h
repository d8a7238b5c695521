#pragma once
// The general ledger's steps of the provisional and annual declarations for the workbench.

namespace MuhBeyanGecici {

// Registers the reading and the calculation for kinds 2 and 3, and the
// statements the attachments of both take.
void kaydet();

}  // namespace MuhBeyanGecici
