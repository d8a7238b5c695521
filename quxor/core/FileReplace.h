#pragma once
// Puts an update's file in place so that the target is whole at every
// moment: the new file is written beside it under a fresh name (never
// through a link), flushed and checked, the old one is kept as a backup,
// and one rename puts the new file over the target. The backups stay, listed
// in the program folder, until the new program has started once.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>

namespace FileReplace {

// A file written beside its target, with the SHA-256 (lower-case hex) of
// the bytes written.
struct Staged {
    QString target;
    QString staged;
    QString sha256;
};

QString backupName(const QString &target);   // target + ".qxold"
// The list of backups kept in the program folder.
QString manifestFile(const QString &programFolder);

// The file's bytes (with its permissions, less write for others) or the
// bytes given, written beside the target. False with the reason otherwise.
bool stageFile(const QString &from, const QString &target, Staged *out, QString *why);
bool stageBytes(const QByteArray &bytes, const QString &target, Staged *out, QString *why);
void discard(const Staged &s);

// Keeps the old target as its backup (listed in the manifest when one is
// given), then renames the staged file over the target and flushes the
// folder.
bool commit(const Staged &s, const QString &manifest, QString *why);

// Removes the backups the manifest lists, then the manifest; the number
// removed.
int clearBackups(const QString &manifest);

// Steps of commit, each reported once done (tests end a process there).
enum class Step { BackedUp, Renamed };
void setStepHook(std::function<void(Step, const QString &target)> hook);

}  // namespace FileReplace
