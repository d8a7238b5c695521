#pragma once
// The user-defined reports of the business ledger: the report window over
// the main window, for a saved report or a new design.

namespace IslKulRapor {

// Makes the report window the one the framework's user-report requests open.
void bind();

}  // namespace IslKulRapor
