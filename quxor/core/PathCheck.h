#pragma once
// The one check every folder text from outside (settings, the main machine,
// the command line, a user's typing) passes before a path is built from it.

#include <QtCore/QString>

namespace PathCheck {

// A folder name typed by a user: one plain component.
bool isFolderName(const QString &name);

// What the data root is taken for: an existing office's folder must hold the
// "_data" folder; a folder chosen for a new installation may also be empty.
enum class RootUse { Existing, NewInstallation };

// A data root: an absolute path whose parts are plain names (no "..", no
// control characters) naming an existing folder that is no system folder
// (nor a link to one) and holds the data layout. Returns the cleaned folder
// with a trailing "/", or "" with the Turkish reason in *error.
QString checkDataRoot(const QString &path, QString *error, RootUse use = RootUse::Existing);

}  // namespace PathCheck
