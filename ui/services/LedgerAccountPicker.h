#pragma once
// The general ledger's account picker, opened from another module on a
// linked ledger company (its folder and year file). The office and payroll
// modules call it with their own messages for a missing company or year
// file; the ledger's library itself is reached through its module entry.

#include <QtCore/QString>

#include <functional>

class CtlForm;

namespace quxor {
class ModuleEntry;
}

namespace LedgerAccountPicker {

struct Texts {
    QString missingFolder;  // the company's folder does not exist
    QString missingFile;    // the folder exists, its year file does not
    QString title;          // the message boxes' window title
};

// The chosen account code; "" when nothing was chosen, the folder or file is
// missing (said with the caller's texts) or the ledger's library cannot be
// loaded (said). The caller's chrome ignores activation meanwhile.
[[nodiscard]] QString pick(const QString &code, const QString &folder, const QString &yearFile, CtlForm *chrome,
                           const Texts &texts);

// Test seam: the ledger entry the picker uses instead of the module file
// (an empty finder puts the file back).
using EntryFinder = std::function<quxor::ModuleEntry *()>;
void setEntryFinder(EntryFinder finder);

}  // namespace LedgerAccountPicker
