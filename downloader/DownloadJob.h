#pragma once
// The download loop of the updater without its window: each row of the
// download list is fetched into a temporary file, its MD5 compared (as hex,
// any letter case) with the digest of the list, and only then moved into
// its folder. A row is tried five times before it is skipped; rows that
// arrive leave the table, the rest are written back.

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

    // The folders a file may go into when no signature key is configured.
    void setAllowedFolders(const QString &programFolder, const QString &dataFolder, bool trusted);

    // One attempt at the row: true when the file arrived intact and was moved.
    bool attempt(int row, QString *why = nullptr);
    // The whole loop; `status` hears "   'name'" / "   'name(n)'" before each
    // attempt, `stop` is asked between attempts. Returns the rows left.
    int run(const std::function<void(const QString &)> &status = {}, const std::function<bool()> &stop = {});

    int attemptsMade() const { return attempts_; }
    // The files put in place, in order.
    QStringList arrived() const { return arrived_; }
    // Percent of the file in transfer (for the window's second bar).
    std::function<void(int)> onPercent;

private:
    qx::formats::CsvTable table_;
    QString programFolder_, dataFolder_;
    bool trusted_ = true;
    int attempts_ = 0;
    QStringList arrived_;
};

namespace DownloadQueue {
// The wait the queue answer asks for: minutes >= 0, or -1 when the answer is
// impossible (negative or beyond a day), which ends the job with an error.
int waitMinutes(int answer);
inline constexpr int kMaxWaitMinutes = 24 * 60;
}  // namespace DownloadQueue
