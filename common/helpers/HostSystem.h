#pragma once
// What the helpers ask of the operating system, in one place: the program and
// temporary folders, the computer and user names, the logon session number.
// Each has an override so that tests (and a portable install) can point the
// system elsewhere. Folders always end with a separator.

#include <QtCore/QString>

namespace qx {

// Folder of the running executable (trailing "/"), unless overridden.
QString programFolder();
// Overrides the program folder; an empty text restores the real one.
void setProgramFolder(const QString &folder);

// Full path of the running executable.
QString programFilePath();
// Base name of the running executable without extension ("quxor").
QString programName();

// Temporary folder with a trailing separator; <temp>/quxor is never assumed.
QString tempFolder();
void setTempFolder(const QString &folder);

// Host name, at most 255 characters, trimmed; "LOCALHOST" when unknown.
QString computerName();
// Login name of the current user; "user" when unknown.
QString userName();
// Logon session number: the process session id on Linux; 0 on failure.
long sessionId();
// Name of the graphical session (the window-station counterpart): the
// display name, or "console" without one.
QString sessionStationName();

// Adds a trailing "/" to a non-empty folder that lacks one.
QString withTrailingSlash(const QString &folder);

}  // namespace qx
