#pragma once
// File versions in the "00.00.0000" form. Our executables and libraries carry
// their version as text between "${·" and "·}" (QX_FILE_VERSION); database
// files carry it in their header, which the data layer reads for us.

#include <QtCore/QString>
#include <functional>

namespace mdlGetFileVersion {

inline const QString kNoVersion = QStringLiteral("00.00.0000");

// The version written inside the file, else the database header's; "00.00.0000" without one.
QString FileVersion(const QString &filePath);
// The same without the database header (the updater's variant).
QString FileVersionNoDb(const QString &filePath);
// "1.2.3" → "01.02.0003"; "00.00.0000" when not numeric.
QString VersionValidate(const QString &text);

// The data layer installs the database-header reader ("" when it has none).
void setDbVersionReader(std::function<QString(const QString &path)> reader);

}  // namespace mdlGetFileVersion

// Puts the version text into the binary so FileVersion finds it, e.g. at file
// scope of a deliverable's main source: QX_FILE_VERSION("01.00.0000");
#define QX_FILE_VERSION(v) \
    extern "C" __attribute__((used)) const char qx_embedded_file_version[] = "${\xC2\xB7" v "\xC2\xB7}"
