#pragma once
// Zip archives over libzip. Archives are written under a temporary name,
// read back completely (with the password when one is set), and only then
// renamed into place, so a result of success means a complete archive.
// error is always the user's Turkish text; detail, where asked, the
// library's own words for the log.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace qx {

struct ZipEntry {
    QString name;       // path inside the archive, "/" separated
    qint64 size = 0;
    bool encrypted = false;
    bool isDir = false;
};

struct ZipSource {
    QString file;       // file on disk
    QString name;       // name inside the archive
};

class ZipArchive
{
public:
    // Every file under folder (recursive, empty folders kept; links leading
    // out of the folder are left out); with a
    // password the entries are AES-128 encrypted. False on any failure,
    // leaving an existing target unchanged.
    [[nodiscard]] static bool zipFolder(const QString &zipPath, const QString &folder, const QString &password = QString(),
                          QString *error = nullptr, QString *detail = nullptr);
    // The given files under their names; creates or replaces the archive.
    [[nodiscard]] static bool zipFiles(const QString &zipPath, const QList<ZipSource> &files, const QString &password = QString(),
                         QString *error = nullptr, QString *detail = nullptr);
    // Extracts everything into folder. Names leading out of the folder are
    // refused. False for a broken, truncated or wrongly protected archive;
    // the folder is then left as it was (entries come out beside it first and
    // move in only when all are whole). error is the user's Turkish text,
    // detail the library's own for the log.
    // An archive that would expand past the caps below is refused before
    // anything is written, and extraction stops at them should an entry
    // hold more than it declares.
    [[nodiscard]] static bool unzip(const QString &zipPath, const QString &folder, const QString &password = QString(),
                      QString *error = nullptr, QString *detail = nullptr);
    // Caps of unzip, machine-wide settings of section "Limits":
    // "MaxUnzipBytes" all entries together (default 2 GiB),
    // "MaxUnzipEntryBytes" one entry (default 1 GiB), "MaxUnzipRatio" how
    // many times its packed size an entry above 1 MiB may expand (default 250).
    struct UnzipCaps {
        qint64 totalBytes;
        qint64 entryBytes;
        qint64 ratio;
    };
    static UnzipCaps unzipCaps();
    static inline constexpr qint64 kDefaultUnzipBytes = qint64(2) << 30;
    static inline constexpr qint64 kDefaultUnzipEntryBytes = qint64(1) << 30;
    static inline constexpr qint64 kDefaultUnzipRatio = 250;
    static inline constexpr qint64 kRatioFloorBytes = qint64(1) << 20;
    // Entries of the archive; ok false for an unreadable one.
    static QList<ZipEntry> list(const QString &zipPath, bool *ok = nullptr, QString *error = nullptr);
    // Reads every entry fully (CRC and, with a password, authentication).
    [[nodiscard]] static bool verify(const QString &zipPath, const QString &password = QString(), int expectedEntries = -1,
                       QString *error = nullptr, QString *detail = nullptr);
    // Every file entry by name, read in one pass; empty with ok false when
    // any entry is unreadable or, with maxTotal >= 0, when the entries
    // together expand to more bytes than that.
    static QHash<QString, QByteArray> readAll(const QString &zipPath, const QString &password = QString(),
                                              bool *ok = nullptr, QString *error = nullptr, qint64 maxTotal = -1);
    // How many times an archive was opened in this process (diagnostics).
    static qint64 opensSoFar();
    // One entry's bytes; ok false when missing or unreadable.
    static QByteArray readEntry(const QString &zipPath, const QString &name, const QString &password = QString(),
                                bool *ok = nullptr);
};

}  // namespace qx
