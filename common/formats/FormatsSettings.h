#pragma once
// Settings of the formats layer: plain values (web-API address, time-outs)
// through one accessor, and the installation secrets (cipher keys and pass
// phrases) that are never compiled in. A secret is created at random on first
// use in a file readable by the owner only, under the settings folder.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace qx::formats {

// A plain setting of the installation; `def` when absent.
QString settingValue(const QString &section, const QString &key, const QString &def = QString());
void setSettingValue(const QString &section, const QString &key, const QString &value);

// Size limits, section "Limits": "MaxReplyBytes" caps a reply body read from a
// peer (default 32 MiB), "MaxUnpackBytes" what a packed text may expand to
// (default 64 MiB). Read once and kept; setSettingValue on "Limits" renews them.
qint64 maxReplyBytes();
qint64 maxUnpackBytes();
inline constexpr qint64 kDefaultMaxReplyBytes = qint64(32) << 20;
inline constexpr qint64 kDefaultMaxUnpackBytes = qint64(64) << 20;
// "MaxInputFileBytes": the largest file from outside (a transfer or journal
// file) a reader takes whole into memory (default 64 MiB); readers that
// stream (the journal file's validation and import) take any size.
qint64 maxInputFileBytes();
inline constexpr qint64 kDefaultMaxInputFileBytes = qint64(64) << 20;
// Reads a file from outside whole, once: one larger than maxInputFileBytes()
// is refused by its size before a byte is read. False with a Turkish reason
// (the file, its size, the limit and the setting that raises it).
[[nodiscard]] bool readInputFile(const QString &path, QByteArray &out, QString *why = nullptr);

// Folder that holds the secrets ("<settings folder>/keys"). Tests point it
// at a temporary folder; an empty path restores the default.
void setSettingsFolder(const QString &path);
QString settingsFolder();

// Names of the installation secrets.
inline constexpr const char *kFieldPassPhrase = "FieldPassPhrase";      // field cipher default phrase
inline constexpr const char *kFileCipherKey = "FileCipherKey";          // file cipher common key = default database password
inline constexpr const char *kXmlContentPassword = "XmlContentPassword";  // "_crypto" XML nodes and web-API credentials
inline constexpr const char *kOfficeSecret = "OfficeSecret";            // the workstation link's shared office secret

// The secret as text (64 hex digits), created on first use. Empty when the
// folder cannot be written or the key file is open to other users (group or
// others may read or write it); callers then fail instead of going on, and
// installSecretError() says why.
QString installSecret(const char *name);
QString installSecretError();
// A secret that the office sets and copies, never made here: "" when its
// file is missing, too short or open to others (installSecretError() says which).
QString existingInstallSecret(const char *name);

}  // namespace qx::formats
