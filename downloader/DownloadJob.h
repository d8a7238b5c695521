#pragma once
// The download loop of the updater without its window: each row of the
// download list is fetched and written beside its target, its MD5 compared
// (as hex, any letter case) with the list's and its SHA-256 with the
// list's "fld_str_sha256æ". A row whose MD5 fails is tried five times before
// it is skipped; a SHA-256 that is missing or differs while the MD5 holds
// stops the whole job, and no file goes in. The files that arrived go in
// place together at the end (atomically, the old ones kept as backups);
// their rows leave the table, the rest are written back. Without the
// installation's key nothing is downloaded, and targets stay inside the
// program and data folders (links resolved).
#include "quxor/core/FileReplace.h"


#include "common/formats/CsvTable.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class DownloadJob
{
public:
    static constexpr int kAttempts = 5;
    // The marker text of a list that was never started.
    static QString notStarted() { return QStringLiteral("·tamamlanmadı·"); }

    // The list as CSV text (";", header row).
    bool load(const QString &csvText);
    qx::formats::CsvTable &table() { return table_; }
    QString text() const;

    // The folders files may go into, and whether the key is configured.
    void setAllowedFolders(const QString &programFolder, const QString &dataFolder, bool trusted);

    // One attempt at the row: true when the file arrived intact and waits
    // beside its target (`staged`). A SHA-256 refusal also sets refusal().
    bool attempt(int row, QString *why = nullptr, FileReplace::Staged *staged = nullptr);
    // The whole loop; `status` hears "   'name'" / "   'name(n)'" before each
    // attempt, `stop` is asked between attempts. Returns the rows left.
    int run(const std::function<void(const QString &)> &status = {}, const std::function<bool()> &stop = {});
    // Why the job stopped before any file went in ("" when it did not).
    QString refusal() const { return refusal_; }

    int attemptsMade() const { return attempts_; }
    // The files put in place, in order.
    QStringList arrived() const { return arrived_; }
    // Percent of the file in transfer (for the window's second bar).
    std::function<void(int)> onPercent;

private:
    qx::formats::CsvTable table_;
    QString programFolder_, dataFolder_;
    bool trusted_ = false;
    QString refusal_;
    int attempts_ = 0;
    QStringList arrived_;
};

namespace DownloadQueue {
// The wait the queue answer asks for: minutes >= 0, or -1 when the answer is
// impossible (negative or beyond a day), which ends the job with an error.
int waitMinutes(int answer);
inline constexpr int kMaxWaitMinutes = 24 * 60;
}  // namespace DownloadQueue
