#pragma once
// The one-field input box of the framework module: a text, a number, a
// date, a list text or a file or folder name.

#include <QtCore/QString>
#include <optional>

namespace MdlWQForm {

// kind: 0 text, 1 number (the format applies; "," comes back as "."),
// 2 date ("dd.mm.yyyy"), 3 text of the list kind, 4 file or folder name.
// Cancelled: the flag is set and the default comes back unchanged.
QString gInputBox(const QString &prompt, const QString &winTitle, const QString &defaultText, int kind,
                  const QString &format, bool &cancelled, std::optional<int> helpId = std::nullopt);

}  // namespace MdlWQForm
