/*
 * Gives VB-style helpers over Qt for files and folders, path texts, dates and times, rounding,
 * strings, colours and desktop services. The folder functions that list, count or copy files share
 * one scan, oloScan, which hands each matching file to a callback; they differ mainly in what that
 * callback does. Three pieces of state outlive a call: the working month and year, held in
 * atomics, and the collected file list and the object factories, each behind its own mutex. A file
 * list builds up over calls to gFileList_Add until gFileList_Result takes it, and gCreateObject
 * can only make what registerObjectFactory has entered before. Failure is reported through the
 * return value: false, an empty value or a number code.
 */
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlString.h"

#include "common/helpers/DialogSeams.h"
#include "common/helpers/FileGlob.h"
#include "common/helpers/HostSystem.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/TextCodec.h"
#include "common/helpers/VbValue.h"
#include "common/helpers/ZipArchive.h"
#include "common/helpers/mdlMainLibrary.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryFile>
#include <QtCore/QSysInfo>
#include <atomic>
#include <cmath>

namespace mdlOlmazsaOlmaz {

namespace {
// VB error numbers the callers know.
constexpr int kErrPathNotFound = 76;
constexpr int kErrPathFileAccess = 75;

// Working month and year that gdtTrhOnar uses for missing date parts; 0 means not set, and today's
// month or year is used instead. They are atomic because they are shared by the whole process and
// read without a lock.
std::atomic<int> g_trhOnarMonth{0};
std::atomic<int> g_trhOnarYear{0};

// Removes one trailing slash only, and keeps "/" itself so that the root does not turn into an
// empty path: "/a/b/" gives "/a/b", "/" stays "/". Callers test the result for empty before they
// use it.
QString oloTrimSlash(QString p)
{
    p = p.trimmed();
    if (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

}  // namespace

// --- Files and folders -----------------------------------------------------------

int FileRead(const QString &path, QString &text, int mode)
{
    // Cleared before the checks, so the caller never sees old text next to an error code. The
    // result is 0 for success, 1 when the path is empty or not a file, and 75 when the file cannot
    // be opened.
    text.clear();
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return 1;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return kErrPathFileAccess;
    const QString all = qx::decodeTextAuto(f.readAll());
    if (mode != 1) {
        text = all;
        return 0;
    }
    // The first field of the first line: a quoted text, or up to the first comma.
    QString line = all.section(QLatin1Char('\n'), 0, 0);
    line.remove(QLatin1Char('\r'));
    line = line.trimmed();
    if (line.startsWith(QLatin1Char('"'))) {
        // The search starts behind the opening quote. For "ab",c with its quotes the closing quote
        // is at index 3, so two characters from index 1 give ab. Without a closing quote the rest
        // of the line is taken.
        const int end = line.indexOf(QLatin1Char('"'), 1);
        text = end < 0 ? line.mid(1) : line.mid(1, end - 1);
    } else {
        const int comma = line.indexOf(QLatin1Char(','));
        text = (comma < 0 ? line : line.left(comma)).trimmed();
    }
    return 0;
}

// Returns 0 on success, 76 for an empty path or a missing folder, and 75 when the target is a
// folder or cannot be written. The folder is not created here. Mode 1 writes Windows-1254 with a
// line end added; other modes write the text unchanged as UTF-8.
int FileSave(const QString &path, const QString &text, int mode)
{
    if (path.trimmed().isEmpty())
        return kErrPathNotFound;
    const QFileInfo fi(path);
    if (!fi.absoluteDir().exists())
        return kErrPathNotFound;
    if (fi.isDir())
        return kErrPathFileAccess;
    // Written beside the target and renamed over it: a failed write never
    // leaves a half file in place of the old one.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return kErrPathFileAccess;
    const QByteArray bytes = mode == 1 ? qx::encodeWindows1254(text + QStringLiteral("\r\n")) : text.toUtf8();
    // A short write counts as a failure; the temporary file is dropped and the old target stays as
    // it was.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return kErrPathFileAccess;
    }
    return f.commit() ? 0 : kErrPathFileAccess;
}

// A pattern that matches nothing is a failure here, whereas FileDeleteEX counts it as success.
bool FileDelete(const QString &path)
{
    const QStringList files = qx::expandFilePattern(path, true);
    if (files.isEmpty())
        return false;
    bool ok = true;
    // The removal stands to the left of the && so that it still runs after an earlier failure: the
    // remaining files are tried, and one failure makes the result false.
    for (const QString &f : files)
        ok = QFile::remove(f) && ok;
    return ok;
}

// Makes sure no matching file is left: with no match there is nothing to do and the result is
// true. Only an empty path or a failed removal gives false.
bool FileDeleteEX(const QString &path)
{
    if (path.trimmed().isEmpty())
        return false;
    bool ok = true;
    for (const QString &f : qx::expandFilePattern(path, true))
        ok = QFile::remove(f) && ok;
    return ok;
}

bool gFileCopy(const QString &source, const QString &target, bool createFolder)
{
    if (source.trimmed().isEmpty() || target.trimmed().isEmpty() || !QFileInfo(source).isFile())
        return false;
    if (createFolder)
        (void)gFolderCreate(target, true);  // a folder that could not be made fails the copy below
    // The canonical path resolves links and "..", so two spellings of one file are recognised. A
    // target that does not exist yet has an empty canonical path and cannot equal the source,
    // which was found to be a file above.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;  // copying a file onto itself must not truncate it
    return qx::copyFileSafely(source, target);
}

// With pathIsFile the last part is cut off and only its parent is made: "/a/b.txt" makes "/a",
// "/b.txt" comes down to "/", and "b.txt" without a slash gives false.
bool gFolderCreate(const QString &path, bool pathIsFile)
{
    QString p = oloTrimSlash(path);
    if (p.isEmpty())
        return false;
    if (pathIsFile) {
        const int cut = p.lastIndexOf(QLatin1Char('/'));
        if (cut < 0)
            return false;
        p = p.left(cut);
        if (p.isEmpty())
            p = QStringLiteral("/");
    }
    // The result of mkpath is not used; what counts is whether the folder is there afterwards, so
    // an existing folder gives true and a file of that name gives false.
    QDir().mkpath(p);
    return QFileInfo(p).isDir();
}

bool gFolderCreateFSO(const QString &path, bool pathIsFile) { return gFolderCreate(path, pathIsFile); }

bool gFileFolderDelete(const QString &path, int flags) { return mdlMainLibrary::gf_bln_shDelete(path, flags); }

bool IsFileExist(const QString &path, bool requireContent)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo fi(path);
    if (!fi.isFile())
        return false;
    // Opened for real, so a file that is present but cannot be read counts as not existing. The
    // size matters only when content is required.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return !requireContent || f.size() > 0;
}

bool IsFolderExist(const QString &path)
{
    const QString p = oloTrimSlash(path);
    return !p.isEmpty() && QFileInfo::exists(p);
}

namespace {
// An empty list lets every name through, but a list holding only empty patterns matches nothing.
// For that reason callers turn an empty pattern into an empty list and not into a list with one
// empty text.
bool oloLikeAny(const QString &name, const QStringList &patterns)
{
    if (patterns.isEmpty())
        return true;
    for (const QString &p : patterns)
        if (!p.isEmpty() && qx::likeMatch(name, p, qx::LikeSyntax::Vb, true))
            return true;
    return false;
}

// Calls `hit` for the matching files of a folder in name order, then goes down into its
// subfolders. The patterns test file names only, so a subfolder is entered whatever it is called.
// It runs in the caller's thread and returns after the last file.
void oloScan(const QString &folder, bool recurse, const QStringList &patterns,
             const std::function<void(const QFileInfo &)> &hit)
{
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &f : files)
        if (oloLikeAny(f.fileName(), patterns))
            hit(f);
    if (!recurse)
        return;
    // Linked folders are not entered: a link pointing back to a parent would make the recursion
    // endless, and other links could report files twice.
    for (const QFileInfo &d : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        if (!d.isSymLink())
            oloScan(d.absoluteFilePath(), true, patterns, hit);
}

// The list shared by gFileList_Add and gFileList_Result. The entries may only be touched while the
// lock is held.
struct FileListState
{
    QMutex lock;
    QList<FileListEntry> entries;
};
FileListState &fileListState()
{
    static FileListState s;
    return s;
}
}  // namespace

// The full path is the key and the file name the value, so files with the same name in different
// subfolders get their own entries. A missing folder gives an empty dictionary.
qx::Dictionary SCR_Files(const QString &folder, bool recurse, const QStringList &patterns)
{
    qx::Dictionary out(qx::Dictionary::TextCompare);
    const QString f = oloTrimSlash(folder);
    if (f.isEmpty() || !QFileInfo(f).isDir())
        return out;
    oloScan(f, recurse, patterns, [&](const QFileInfo &fi) { out.add(fi.absoluteFilePath(), fi.fileName()); });
    return out;
}

void gFileList_Add(const QString &folder, const QString &pattern, int flags, bool recurse)
{
    const QString f = oloTrimSlash(folder);
    if (f.isEmpty() || !QFileInfo(f).isDir())
        return;
    const QStringList patterns = pattern.isEmpty() ? QStringList() : QStringList{pattern};
    // Held for the whole scan, so the entries of one call stay together when several threads add.
    // The callback must not call gFileList_Add or gFileList_Result, because this mutex cannot be
    // locked twice by one thread.
    QMutexLocker l(&fileListState().lock);
    oloScan(f, recurse, patterns, [&](const QFileInfo &fi) {
        fileListState().entries.append({fi.absolutePath(), fi.fileName()});
    });
}

// Hands over the collected entries and leaves the shared list empty in the same locked step, so an
// entry is delivered once and a second call straight after returns an empty list.
QList<FileListEntry> gFileList_Result()
{
    QMutexLocker l(&fileListState().lock);
    QList<FileListEntry> out;
    out.swap(fileListState().entries);
    return out;
}

long FSO_FileCount(const QString &folder, const QString &pattern)
{
    const QString f = oloTrimSlash(folder);
    if (f.isEmpty() || !QFileInfo(f).isDir())
        return 0;
    long n = 0;
    // Not recursive: only files directly in the folder count, hidden ones included.
    oloScan(f, false, pattern.isEmpty() ? QStringList() : QStringList{pattern}, [&](const QFileInfo &) { ++n; });
    return n;
}

// Returns the number of files met, including those skipped because the target exists, or -1 when a
// copy failed. With countOnly or an empty target folder nothing is written. Files copied before a
// failure stay in place.
long FolderProcess(bool countOnly, const QString &sourceFolder, const QString &targetFolder,
                   const std::function<void(long, const QString &)> &progress, bool overwrite, bool newerOnly)
{
    const QString src = oloTrimSlash(sourceFolder);
    if (src.isEmpty() || !QFileInfo(src).isDir())
        return 0;
    const QString dst = oloTrimSlash(targetFolder);
    long met = 0;
    bool failed = false;
    oloScan(src, true, {}, [&](const QFileInfo &fi) {
        ++met;
        // The scan cannot be stopped from the callback, so after a failure the remaining files
        // pass through here without being copied.
        if (countOnly || dst.isEmpty() || failed)
            return;
        // The path below the source is repeated below the target: with source "/a" and target
        // "/x", the file "/a/b/c.txt" goes to "/x/b/c.txt".
        const QString rel = QDir(src).relativeFilePath(fi.absoluteFilePath());
        const QString target = QDir(dst).filePath(rel);
        const QFileInfo ti(target);
        // An existing target is replaced only with overwrite, and with newerOnly only when the
        // source is strictly newer; equal times are skipped. newerOnly alone replaces nothing.
        if (ti.exists() && (!overwrite || (newerOnly && ti.lastModified() >= fi.lastModified())))
            return;
        QDir().mkpath(ti.absolutePath());
        if (!qx::copyFileSafely(fi.absoluteFilePath(), target)) {
            failed = true;
            return;
        }
        // Reported only for files really copied, but with the count of files met, so the numbers
        // can jump when files are skipped.
        if (progress)
            progress(met, fi.absoluteFilePath());
    });
    return failed ? -1 : met;
}

// Returns the first unused name from ".000" to ".999": if "a.txt.000" exists, "a.txt.001" is next.
// When all are taken it returns the ".999" name although that file exists. The name is not
// reserved, so another process can still take it.
QString gsBackupFileName(const QString &path)
{
    QString candidate;
    for (int i = 0; i <= 999; ++i) {
        // The number is put into the suffix before the path is joined on, so a "%1" inside the
        // path is left alone.
        candidate = path + QStringLiteral(".%1").arg(i, 3, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return candidate;
}

bool gZipFolder(const QString &folder, const QString &zipFile)
{
    if (zipFile.trimmed().isEmpty())
        return false;
    const QString src = oloTrimSlash(folder);
    // Looks through subfolders and hidden files too, stopping at the first one found. A tree of
    // folders without files therefore counts as empty, as does a missing folder.
    const bool hasFiles = !src.isEmpty() && QFileInfo(src).isDir() &&
                          QDirIterator(src, QDir::Files | QDir::Hidden | QDir::System,
                                       QDirIterator::Subdirectories).hasNext();
    if (hasFiles)
        return qx::ZipArchive::zipFolder(zipFile, src);
    // Nothing to pack: the empty archive is the end-of-central-directory record alone.
    QSaveFile out(zipFile);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray eocd(22, '\0');
    eocd[0] = 'P';
    eocd[1] = 'K';
    eocd[2] = 5;
    eocd[3] = 6;
    // The write result needs no check here, since commit fails after an earlier write error.
    out.write(eocd);
    return out.commit();
}

// --- Paths and system folders ------------------------------------------------------

QString gsFileName_From_Path(const QString &text, const QString &separator)
{
    if (separator.isEmpty())
        return QString();
    // The search respects case, and a text without the separator gives "" and not the whole text:
    // "a/b.txt" gives "b.txt", "b.txt" gives "".
    const int i = text.lastIndexOf(separator);
    return i < 0 ? QString() : text.mid(i + separator.size());
}

QString gsLastPathPart(const QString &text, const QString &separator) { return gsFileName_From_Path(text, separator); }

// The separator stays on the folder part, so this and gsFileName_From_Path together give the text
// back: "/a/b.txt" is "/a/" and "b.txt".
QString gsFileDir_From_Path(const QString &text, const QString &separator)
{
    if (separator.isEmpty())
        return QString();
    const int i = text.lastIndexOf(separator);
    return i < 0 ? QString() : text.left(i + separator.size());
}

// Cuts at the last separator, found without regard to case. Without one the whole text comes back,
// unlike in gsFileDir_From_Path.
QString gsGetSepLeft(const QString &text, const QString &separator, bool include)
{
    if (separator.isEmpty())
        return text;
    const int i = text.lastIndexOf(separator, -1, Qt::CaseInsensitive);
    if (i < 0)
        return text;
    return text.left(include ? i + separator.size() : i);
}

// One trailing separator is dropped first, so "/a/b/" and "/a/b" both give "/a", or "/a/" with
// addSeparator. A text with no separator left is returned as it is, and "/a" gives "" without the
// flag.
QString gsParentPath(const QString &path, const QString &separator, bool addSeparator)
{
    QString p = path.trimmed();
    if (separator.isEmpty())
        return p;
    if (p.endsWith(separator))
        p.chop(separator.size());
    const int i = p.lastIndexOf(separator);
    if (i < 0)
        return p;
    return p.left(i) + (addSeparator ? separator : QString());
}

QString API_GetTempPath() { return qx::tempFolder(); }
QString FSO_GetTempPath() { return qx::tempFolder(); }
QString FSO_GetWindowsDir() { return QStringLiteral("/usr/bin/"); }

// --- Dates and times -----------------------------------------------------------------

void gTrhOnarAy_Set(int month)
{
    // A month outside 0 to 12 is ignored and the earlier setting stays; 0 clears it.
    if (month >= 0 && month <= 12)
        g_trhOnarMonth.store(month);
}
int giTrhOnarAy() { return g_trhOnarMonth.load(); }
void gTrhOnarYil_Set(int year)
{
    // 0 clears the working year; other values outside 1900 to 9999 are ignored.
    if (year == 0 || (year >= 1900 && year <= 9999))
        g_trhOnarYear.store(year);
}
int giTrhOnarYil() { return g_trhOnarYear.load(); }

// Day first, then month, then year; " - / ," count as "."; a compact text of
// digits is ddmm[yy[yy]]; two-digit years 1–49 are 20xx, 50–99 19xx; missing
// parts come from the working month and year when set, else from today. The
// date is built like a date serial, so 31.2.2023 is 3 March 2023. Texts that
// cannot be a date (letters, day 0 or above 31, month 0 or above 12, a year
// between 100 and 1900) give Empty.
QVariant gdtTrhOnar(const QVariant &value, bool forceWorkingYear)
{
    // Read once, so the whole call works with one year even if another thread changes it
    // meanwhile.
    const int workYear = g_trhOnarYear.load();
    // Used for values that are already dates and for "*". Typed texts do not pass through here;
    // they get the forced year further down.
    auto finish = [&](QDate d) -> QVariant {
        if (!d.isValid())
            return QVariant();
        // Built like a date serial: 29 February in a common year is 1 March.
        if (forceWorkingYear && workYear > 0)
            d = QDate(workYear, d.month(), 1).addDays(d.day() - 1);
        return d;
    };
    if (!value.isValid() || value.isNull())
        return QVariant();
    if (value.metaType().id() == QMetaType::QDate)
        return finish(value.toDate());
    if (value.metaType().id() == QMetaType::QDateTime)
        return finish(value.toDateTime().date());

    QString t = qx::textOf(value).trimmed();
    if (t.isEmpty())
        return QVariant();
    if (t == QLatin1String("*"))
        return finish(QDate::currentDate());
    for (QChar &c : t)
        if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char(','))
            c = QLatin1Char('.');
    // One pass is not enough: "..." shrinks to ".." first and needs another round. So "5 - 3 /
    // 2024" becomes "5...3...2024" and then "5.3.2024".
    while (t.contains(QLatin1String("..")))
        t.replace(QLatin1String(".."), QLatin1String("."));
    while (t.startsWith(QLatin1Char('.')))
        t.remove(0, 1);
    while (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    if (t.isEmpty())
        return QVariant();

    QString dayText, monthText, yearText;
    const QStringList parts = t.split(QLatin1Char('.'));
    // Without separators the digits are cut from the left: "150324" is 15, 03 and 24, "1503" has
    // no year, and one or two digits are a day only. More than eight digits leave a year part
    // longer than four and are refused below.
    if (parts.size() == 1) {
        if (!mdlString::isAllDigits(t))
            return QVariant();
        if (t.size() <= 2) {
            dayText = t;
        } else {
            dayText = t.left(2);
            monthText = t.mid(2, 2);
            yearText = t.mid(4);
        }
    } else {
        if (parts.size() > 3)
            return QVariant();
        for (const QString &p : parts)
            if (!mdlString::isAllDigits(p))
                return QVariant();
        dayText = parts[0];
        monthText = parts[1];
        yearText = parts.value(2);
    }
    if (dayText.size() > 2 || monthText.size() > 2 || yearText.size() > 4)
        return QVariant();

    // Today only when a part is missing: asking the clock is the dearest step here.
    const int day = dayText.toInt();
    const int workMonth = g_trhOnarMonth.load();
    int month = monthText.isEmpty() ? (workMonth > 0 ? workMonth : QDate::currentDate().month()) : monthText.toInt();
    int year;
    if (yearText.isEmpty()) {
        year = workYear > 0 ? workYear : QDate::currentDate().year();
    } else {
        year = yearText.toInt();
        // 49 gives 2049, 50 gives 1950 and 00 gives 2000. The length of the text decides and not
        // its value, so "0024" is taken as the year 24 and refused.
        if (yearText.size() <= 2)
            year += year < 50 ? 2000 : 1900;
        else if (year < 1900)
            return QVariant();
    }
    if (day < 1 || day > 31 || month < 1 || month > 12)
        return QVariant();
    // Comes after the checks on the typed year, so a text with an impossible year is refused even
    // when its year would be replaced.
    if (forceWorkingYear && workYear > 0)
        year = workYear;
    // The first of the month always exists, and adding the days carries any excess into the next
    // month: 29.2 forced into 2023 becomes 1 March 2023.
    const QDate d = QDate(year, month, 1).addDays(day - 1);
    return d.isValid() ? QVariant(d) : QVariant();
}

QString gsSaatOnar(const QVariant &value, bool withHours, bool withMinutes, bool withSeconds)
{
    int h = 0, m = 0, s = 0;
    if (value.metaType().id() == QMetaType::QDateTime || value.metaType().id() == QMetaType::QTime) {
        const QTime tm = value.metaType().id() == QMetaType::QTime ? value.toTime() : value.toDateTime().time();
        h = tm.hour();
        m = tm.minute();
        s = tm.second();
    } else {
        QString t = qx::textOf(value).trimmed();
        if (t.isEmpty())
            return QString();
        if (t == QLatin1String("*")) {
            const QTime now = QTime::currentTime();
            h = now.hour();
            m = now.minute();
            s = now.second();
        } else {
            for (QChar &c : t)
                if (QStringLiteral(",/-: ").contains(c))
                    c = QLatin1Char('.');
            // Empty parts are skipped, so "9 : 5" gives 9 and 5 although three separators stand
            // between them.
            QStringList parts = t.split(QLatin1Char('.'), Qt::SkipEmptyParts);
            // Digits without separators are taken in pairs from the left: "0930" is 09 and 30,
            // "093015" also has 15 seconds.
            if (parts.size() == 1 && parts[0].size() > 2 && mdlString::isAllDigits(parts[0])) {
                const QString c = parts[0];
                parts = {c.left(2), c.mid(2, 2), c.mid(4, 2)};
            }
            // A missing or non-numeric part counts as 0, so "9" with hours and minutes gives
            // "09:00".
            auto num = [&](int i) { return parts.size() > i ? parts[i].toInt() : 0; };
            h = num(0);
            m = num(1);
            s = num(2);
        }
    }
    // Values out of range are pulled to the nearest limit and not carried over: "25:70" becomes
    // 23:59. An invalid time value reports -1 for its parts and ends as 0.
    h = std::clamp(h, 0, 23);
    m = std::clamp(m, 0, 59);
    s = std::clamp(s, 0, 59);
    QStringList out;
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (withHours)
        out << two(h);
    if (withMinutes)
        out << two(m);
    if (withSeconds)
        out << two(s);
    return out.join(QLatin1Char(':'));
}

// Hours and minutes as decimal hours, rounded to two places: "7:45" gives 7.75. A dot separates
// minutes and is no decimal point, so "1.30" is 1.5. Anything after the minutes is ignored.
double gTime_To_Double(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    QString norm = t;
    norm.replace(QLatin1Char('.'), QLatin1Char(':'));
    const QStringList parts = norm.split(QLatin1Char(':'));
    const double h = parts.value(0).trimmed().toDouble();
    const double m = parts.value(1).trimmed().toDouble();
    return qx::roundApp(h + m / 60.0, 2);
}

// Cuts towards zero, so -1.29 with one decimal gives -1.2. Negative decimals count as 0, and
// infinity or NaN gives 0.
double gDownRound(double number, int decimals)
{
    if (!std::isfinite(number))
        return 0.0;
    decimals = std::clamp(decimals, 0, 15);
    const double p = std::pow(10.0, decimals);
    double y = number * p;
    // 1.15 is 1.1499999… in binary: a product a hair below a whole number is that number.
    const double r = std::round(y);
    // 1.15 times 100 is just under 115 and would be cut to 1.14 without this step; 114.9 is too
    // far from 115 and is still cut to 114. The tolerance grows with the number because the binary
    // error does too.
    if (std::fabs(y - r) < 1e-9 * std::max(1.0, std::fabs(y)))
        y = r;
    return std::trunc(y) / p;
}

double gUpRound(double number)
{
    if (!std::isfinite(number))
        return 0.0;
    // Up means towards plus infinity for negative numbers too (-2.5 gives -2).
    return std::ceil(number);
}

QVariant gMax(const QVariant &a, const QVariant &b)
{
    // On a tie the first value is returned. The result is one of the arguments unchanged, with its
    // own type.
    return mdlMainLibrary::compareValues(a, b) >= 0 ? a : b;
}

// Gives "#,##0.00" or "0.00". Only the grouping comes from the default locale; the comma and the
// dot are pattern signs.
QString GetNumberFormat()
{
    const QLocale loc;
    const bool grouping = !(loc.numberOptions() & QLocale::OmitGroupSeparator);
    return (grouping ? QStringLiteral("#,##0") : QStringLiteral("0")) + QStringLiteral(".00");
}

// Empty against a numeric zero always counts as a change, in both directions, so that entering 0
// in an empty field is noticed. Everything else is compared as text by equalsTr.
bool gbValueChanged(const QVariant &oldValue, const QVariant &newValue)
{
    auto isZero = [](const QVariant &v) {
        double d = 0;
        return qx::isNumberType(v) && qx::isNumeric(v, &d) && d == 0.0;
    };
    if ((qx::isEmpty(oldValue) && isZero(newValue)) || (qx::isEmpty(newValue) && isZero(oldValue)))
        return true;
    return !qx::equalsTr(qx::textOf(oldValue), qx::textOf(newValue));
}

// --- Strings -------------------------------------------------------------------------

QString gsChrChange(const QString &text, const QString &find, const QString &replacement, bool continueAfter,
                    int compare)
{
    if (find.isEmpty() || text.isEmpty())
        return text;
    const Qt::CaseSensitivity cs = compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Restarting at the same place would never end when the replacement brings the find text back.
    if (!continueAfter && replacement.contains(find, cs))
        continueAfter = true;
    QString out = text;
    qsizetype pos = out.indexOf(find, 0, cs);
    while (pos >= 0) {
        out.replace(pos, find.size(), replacement);
        // Searching again at the same place also catches matches formed by the replacement: three
        // spaces, with two replaced by one, end as one space. With continueAfter the search goes
        // on behind the inserted text, and two spaces remain.
        pos = out.indexOf(find, continueAfter ? pos + replacement.size() : pos, cs);
    }
    return out;
}

// The items are applied one after the other to the result so far, so a later item can also match
// text put in by an earlier one: "a" with replacement "x1" and the list "a", "1" gives "xx1".
QString gsConvert(const QString &text, const QString &replacement, const QStringList &list)
{
    QString out = text;
    for (const QString &item : list) {
        if (item.isEmpty() || item.compare(replacement, Qt::CaseInsensitive) == 0)
            continue;
        out = gsChrChange(out, item, replacement, true, 1);
    }
    return out;
}

// Turkish capitals are mapped to small letters too, so "İZMİR" gives "iZMiR" and only the flag
// brings back one case, "IZMIR". Other characters stay unchanged without the flag.
QString gsConv_Turkish_English(const QString &text, bool upper)
{
    QString out = text;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case 0x00FC: case 0x00DC: c = QLatin1Char('u'); break;  // ü Ü
        case 0x015F: case 0x015E: c = QLatin1Char('s'); break;  // ş Ş
        case 0x011F: case 0x011E: c = QLatin1Char('g'); break;  // ğ Ğ
        case 0x00E7: case 0x00C7: c = QLatin1Char('c'); break;  // ç Ç
        case 0x00F6: case 0x00D6: c = QLatin1Char('o'); break;  // ö Ö
        case 0x0131: case 0x0130: c = QLatin1Char('i'); break;  // ı İ
        default: break;
        }
    }
    return upper ? out.toUpper() : out;
}

void gStrAyir(const QString &text, QStringList &out, const QString &separator, int trimMode)
{
    out.clear();
    QString t = text.trimmed();
    if (separator.isEmpty()) {
        out << t;
        return;
    }
    // With a separator at the end in every case, the piece after it can be dropped safely: "a;b"
    // and "a;b;" both give two parts, "a;;" gives "a" and an empty part, and an empty text gives
    // one empty part.
    if (!t.endsWith(separator, Qt::CaseInsensitive))
        t += separator;
    QStringList parts = t.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    parts.removeLast();  // after the final separator
    // Mode 1 trims the start of each part, 2 the end and 3 both. The text as a whole has already
    // been trimmed in every mode.
    for (QString &p : parts) {
        if (trimMode == 1 || trimMode == 3) {
            int i = 0;
            while (i < p.size() && p[i].isSpace())
                ++i;
            p.remove(0, i);
        }
        if (trimMode == 2 || trimMode == 3) {
            int n = int(p.size());
            while (n > 0 && p[n - 1].isSpace())
                --n;
            p.truncate(n);
        }
    }
    out = parts;
}

QStringList SplitEX(const QString &text, const QString &separator, int maxIndex, int compare)
{
    if (text.isEmpty() || separator.isEmpty())
        return {text};
    const Qt::CaseSensitivity cs = compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // One separator at the end is dropped so that it adds no empty last part. A text that is just
    // the separator gives one empty part.
    QString t = text;
    if (t.endsWith(separator, cs) && t.size() > separator.size())
        t.chop(separator.size());
    else if (t.compare(separator, cs) == 0)
        return {QString()};
    QStringList out;
    qsizetype start = 0;
    while (true) {
        // maxIndex is the highest index allowed, and the last part keeps the rest unsplit: "a;b;c"
        // with 1 gives "a" and "b;c". A negative value means no limit.
        if (maxIndex >= 0 && out.size() == maxIndex) {
            out << t.mid(start);
            break;
        }
        const qsizetype i = t.indexOf(separator, start, cs);
        if (i < 0) {
            out << t.mid(start);
            break;
        }
        out << t.mid(start, i - start);
        start = i + separator.size();
    }
    return out;
}

void gSortArray(QStringList &list, bool descending)
{
    // The sort is stable and the comparison strict in both directions, so texts that count as
    // equal keep their order, even when descending.
    std::stable_sort(list.begin(), list.end(), [descending](const QString &a, const QString &b) {
        const int c = qx::compareTr(a, b);
        return descending ? c > 0 : c < 0;
    });
}

void gSortArray(QVariantList &list, bool descending)
{
    std::stable_sort(list.begin(), list.end(), [descending](const QVariant &a, const QVariant &b) {
        const int c = mdlMainLibrary::compareValues(a, b);
        return descending ? c > 0 : c < 0;
    });
}

// --- Colours ---------------------------------------------------------------------------

qint64 gAdjustRGB(qint64 colour, int delta)
{
    if (colour < 0 || colour > 0xFFFFFF)
        return colour;  // a system colour stays as it is
    // Each channel is limited on its own, so nothing spills into its neighbour: 0x0000F0 with 32
    // added gives 0x2020FF, the lowest byte stopping at 255.
    auto ch = [&](int shift) { return std::clamp(int((colour >> shift) & 0xFF) + delta, 0, 255); };
    return qint64(ch(0)) | (qint64(ch(8)) << 8) | (qint64(ch(16)) << 16);
}

namespace {
// VB's Val on at most `max` characters: a decimal or "&H" hexadecimal number; 0 when none.
qint64 oloVal(const QString &s)
{
    // Reads up to the first character that does not fit, so whatever follows the number does no
    // harm: "255;" gives 255 and "&HFF&" also gives 255. A lone sign or a bare "&H" gives 0.
    QString t = s;
    int i = 0;
    while (i < t.size() && t[i].isSpace())
        ++i;
    if (t.mid(i, 2).compare(QLatin1String("&H"), Qt::CaseInsensitive) == 0) {
        i += 2;
        QString hex;
        while (i < t.size() && QStringLiteral("0123456789abcdefABCDEF").contains(t[i]))
            hex += t[i++];
        bool ok = false;
        const qint64 v = qint64(hex.toULongLong(&ok, 16));
        return ok ? v : 0;
    }
    QString num;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        num += t[i++];
    while (i < t.size() && t[i].isDigit())
        num += t[i++];
    return num.toLongLong();
}
}  // namespace

// Finds the section name in double quotes, then the first " key = " behind it, and reads a number
// from the next nine characters. A missing section or key gives 0, which cannot be told apart from
// a stored 0.
qint32 gGetColor(const QString &sectionName, const QString &key, const QString &colourText)
{
    const QString quoted = QLatin1Char('"') + sectionName + QLatin1Char('"');
    const int s = int(colourText.indexOf(quoted, 0, Qt::CaseInsensitive));
    if (s < 0)
        return 0;
    const QString probe = QLatin1Char(' ') + key + QStringLiteral(" = ");
    const int k = int(colourText.indexOf(probe, s + quoted.size(), Qt::CaseInsensitive));
    if (k < 0)
        return 0;
    return qint32(oloVal(colourText.mid(k + probe.size(), 9)));
}

QVariant gGetSysColor(int index, int flag)
{
    // The classic desktop defaults as #RRGGBB; the window layer themes on top of them.
    static const quint32 kSys[31] = {
        0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000,
        0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000,
        0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1, 0xB5B5B5, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF,
        0xF0F0F0};
    // Only the low byte is the index, so a system colour value such as 0x80000005 finds entry 5.
    // Indexes above 30 give black.
    const int i = index & 0xFF;
    const quint32 rgb = (i >= 0 && i <= 30) ? kSys[i] : 0;
    // Entry 2 is 0x99B4D1: with flag 1 it is "#99B4D1", otherwise red and blue change places and
    // the value is 0xD1B499.
    if (flag == 1)
        return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
    // As a colour value: red in the lowest byte.
    return qint64(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// Takes red from the lowest byte, so 0xD1B499 gives "#99B4D1". Bits above the third byte are
// ignored. The three parts are also handed back through the references.
QString Color_LongToHex(qint64 colour, int &red, int &green, int &blue)
{
    red = int(colour & 0xFF);
    green = int((colour >> 8) & 0xFF);
    blue = int((colour >> 16) & 0xFF);
    auto hx = [](int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };
    return QLatin1Char('#') + hx(red) + hx(green) + hx(blue);
}

QString Color_LongToHex(qint64 colour)
{
    int r, g, b;
    return Color_LongToHex(colour, r, g, b);
}

// --- System ------------------------------------------------------------------------------

long API_GetSessionId() { return qx::sessionId(); }

QString API_GetWTSInfo(long sessionId, int infoClass)
{
    QString s;
    switch (infoClass) {
    case 5: s = qx::userName(); break;            // user name
    case 6: s = qx::sessionStationName(); break;  // window station
    case 10: s = qx::computerName(); break;       // client name
    default: break;
    }
    s.remove(QChar(0));
    return s;
}

QString API_GetModuleFileName() { return qx::programFilePath(); }

bool API_IsWindowVisible(const QObject *window)
{
    return window && window->property("visible").toBool();
}

void API_SetFocus(QObject *window)
{
    // The desktop hook is asked first; when it reports false, the object's own setFocus is called
    // by name, which lets this work on a plain QObject pointer.
    if (window && !qx::desktopAction(QStringLiteral("focus"), {QVariant::fromValue(window)}))
        QMetaObject::invokeMethod(window, "setFocus", Qt::DirectConnection);
}

// Only http and https addresses go on; others give -1. Without an installed handler the result is
// -1 when checkOnline is set and 1 otherwise. With one, its own result is passed through.
long API_DownloadFile(const QString &address, const QString &localFile, bool checkOnline)
{
    const QString a = address.trimmed();
    if (!a.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !a.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return -1;
    const qx::DownloadHandler h = qx::downloadHandler();
    if (!h)
        return checkOnline ? -1 : 1;
    return h(a, localFile);
}

namespace {
struct FactoryRegistry
{
    QMutex lock;
    QMap<QString, std::function<QObject *()>> factories;
};
FactoryRegistry &factoryRegistry()
{
    static FactoryRegistry r;
    return r;
}
}  // namespace

void registerObjectFactory(const QString &progId, std::function<QObject *()> factory)
{
    QMutexLocker l(&factoryRegistry().lock);
    // Ids are stored in lower case, matching the lookup in gCreateObject. Registering an id again
    // replaces its factory.
    factoryRegistry().factories.insert(progId.toLower(), std::move(factory));
}

QObject *gCreateObject(const QString &progId, const QString &libraryPath)
{
    std::function<QObject *()> f;
    {
        // The factory is copied under the lock but called after it is released, so a factory may
        // itself create or register objects without blocking on this mutex.
        QMutexLocker l(&factoryRegistry().lock);
        f = factoryRegistry().factories.value(progId.toLower());
    }
    if (f)
        return f();
    // The library path is never loaded; it only decides whether the user is told that the file is
    // missing. The result is nullptr either way.
    if (!libraryPath.trimmed().isEmpty() && !QFileInfo::exists(libraryPath)) {
        qx::showMessage(QLatin1Char('\'') + libraryPath + QStringLiteral("' bulunamıyor!..."), QString(), qx::MsgOk,
                        qx::IconExclamation);
    }
    return nullptr;
}

QString gsOSInfo()
{
    return QStringLiteral("sys=[") + QSysInfo::prettyProductName() + QStringLiteral("] kernel=[")
        + QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion() + QStringLiteral("] arch=[")
        + QSysInfo::currentCpuArchitecture() + QStringLiteral("] host=[") + qx::computerName() + QLatin1Char(']');
}

void gSysTry_Start(QObject *window, const QVariant &icon, const QString &tip)
{
    (void)qx::desktopAction(QStringLiteral("trayStart"), {QVariant::fromValue(window), icon, tip.left(63)}); // best effort: a desktop that cannot shows nothing, and the program goes on
}

void gSysTry_Stop(QObject *window)
{
    (void)qx::desktopAction(QStringLiteral("trayStop"), {QVariant::fromValue(window)}); // best effort: a desktop that cannot shows nothing, and the program goes on
}

void gSet_Foreground_Window(QObject *window)
{
    if (window && !qx::desktopAction(QStringLiteral("foreground"), {QVariant::fromValue(window)}))
        QMetaObject::invokeMethod(window, "raise", Qt::DirectConnection);
}

void gWindowZOrder(QObject *window, qint64 insertAfter)
{
    if (window)
        (void)qx::desktopAction(QStringLiteral("zorder"), {QVariant::fromValue(window), insertAfter}); // best effort: a desktop that cannot shows nothing, and the program goes on
}

}  // namespace mdlOlmazsaOlmaz

namespace mdlOlmazsaOlmaz {

bool IsFolderWritable(const QString &folder)
{
    const QString f = oloTrimSlash(folder);
    if (f.isEmpty() || !QFileInfo(f).isDir())
        return false;
    // Creates a real file, because permission flags alone do not show a read-only mount. The X
    // characters are replaced by a unique name, so no existing file is touched. A folder where the
    // file cannot be removed again counts as not writable.
    QTemporaryFile probe(f + QStringLiteral("/.qxw_XXXXXX"));
    if (!probe.open())
        return false;
    probe.close();
    return probe.remove();
}

// Adds the extension and does not replace another one: "a.txt" with "pdf" gives "a.txt.pdf".
// "A.PDF" stays as it is, and "pdf" and ".pdf" mean the same.
QString FileExtensionSet(const QString &path, const QString &extension)
{
    QString ext = extension.trimmed();
    while (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (ext.isEmpty() || path.endsWith(QLatin1Char('.') + ext, Qt::CaseInsensitive))
        return path;
    return path + QLatin1Char('.') + ext;
}

// The right-hand counterpart of gsGetSepLeft: "a=b=c" gives "c", or "=c" with include. Without a
// separator the whole text comes back, where gsFileName_From_Path would give "".
QString gsGetSepRight(const QString &text, const QString &separator, bool include)
{
    if (separator.isEmpty())
        return text;
    const qsizetype i = text.lastIndexOf(separator, -1, Qt::CaseInsensitive);
    if (i < 0)
        return text;
    return text.mid(include ? i : i + separator.size());
}

}  // namespace mdlOlmazsaOlmaz
