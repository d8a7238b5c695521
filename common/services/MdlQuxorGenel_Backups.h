#pragma once
// Backups of the data folder: the backup folder (kept machine-wide under
// "BackupTarget"), the quick backup of "_data" into a dated zip file, a
// consistent zip of any folder of the data root for the backup window, and
// the report of the errors a database compaction leaves behind.

#include "common/services/MessageHistory.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QString>

#include <functional>

namespace MdlQuxorGenel {

// The backup folder of the run (read from the settings on first use), with
// one trailing "/"; "" when none was chosen.
QString backupFolder();
void setBackupFolderForRun(const QString &folder);

// True when `folder` may not hold backups: the data root lies inside it (it
// is the root or above it), or it lies inside the "_data" folder that is
// backed up. Letter case is ignored.
[[nodiscard]] bool backupFolderRefused(const QString &folder);

// Lets the user choose the backup folder and stores it; false when nothing
// changed (cancelled or refused).
[[nodiscard]] bool gYedekDizinAl();

// Main program: true when the backup could not be made, with the reason in
// `message`. Kind "G…" makes the quick backup, "M…" opens the backup window
// (bound by the window layer); other kinds do nothing. In the module
// libraries it does nothing and returns false.
[[nodiscard]] bool gYedekle(const QString &kind, QString &message);
using BackupWindowHandler = std::function<void()>;
void setBackupWindowHandler(BackupWindowHandler handler);

// Zips `folder` (a folder under the data root) into `zipPath`, its entries
// under `entryRoot` + "/" (the folder's own name when empty). Every database
// is taken as a consistent copy through the data layer, also while others
// write to it; other files as they are. The archive is written under a
// temporary name, read back whole and only then renamed. False with the
// reason when anything failed; an existing file at `zipPath` then stays.
[[nodiscard]] bool backupFolderToZip(const QString &folder, const QString &zipPath, const QString &entryRoot, QString *error);

// The quick backup file of this moment: <backup folder>_Genel/ddMMyyyy_hhmmss.zip.
QString quickBackupFile(const QString &backupFolder);

// Compaction errors of a database (table MSysCompactError): mode 0 one
// message box, 1 and 2 one history line per row ("label-table description").
void gsCompactHataGoster(qint32 mode, const QString &label, const ServiceDb::DbRef &database,
                         quxor::MessageHistory *history);

// Kept for the backup timer; does nothing.
void YedekTimer_Process();

}  // namespace MdlQuxorGenel
