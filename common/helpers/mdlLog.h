#pragma once
// The web-exchange log: titled entries kept in memory while the log switch is
// on and written, UTF-8, to "<log folder>yyyymmdd-hhmm <program>.log" on flush.
// Secrets (passwords, tokens, keys) are masked before an entry is kept.

#include <QtCore/QString>

namespace mdlLog {

// Appends "---< title >---", the text and a line break when the log is on.
void gs_xxx_logAdd(const QString &title, const QString &text);
// Writes the pending entries to a new log file and empties the log.
void gs_xxx_logFlush();

// The switch is the program setting "WebLog" (1 on) under the settings root,
// the folder the setting "LogFolder" (default <user data>/QUXOR/log/). Read on
// first use; the overrides are for tests and tools.
[[nodiscard]] bool logEnabled();
void setLogEnabledOverride(int state);  // 1 on, 0 off, -1 back to the setting
QString logFolder();
void setLogFolder(const QString &folder);
int pendingEntries();
QString pendingText();
// Masks the values of secret-named members in JSON, XML and form texts.
QString maskSecrets(const QString &text);

}  // namespace mdlLog
