/*
 * Builds the folder and file names of the data root from one process-wide context: root, module
 * kind, taxpayer folder, year file, month. The setters check and normalise their input, so the
 * getters can simply join strings. A change of taxpayer folder or year first updates the context
 * and then calls the close hook, which lets connections to the old files go. Names of work files
 * also carry a number, held through a file lock, that keeps running programs apart. Only that
 * claim is guarded by a mutex; the context is plain shared state.
 */
#include "common/data/broker/mdlQuxorDBPaths.h"

#include "common/data/broker/PathNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace mdlQuxorDB {

namespace {

// The defaults are the state after a reset. mukFolder is derived from mukDir, and year from mukDos
// or the other way round, so change them through the setters to keep each pair in step.
struct PathsState {
    QString dataRoot;
    QString mukDir;
    QString mukDos;
    QString mukFolder;
    int year = 0;
    int month = 0;
    int moduleKind = 0;
    QString tempRoot;
    int session = -1;  // -1: the number this running program claimed
    CloseHook closeHook = nullptr;
};

PathsState &pathsState()
{
    static PathsState s;
    return s;
}

struct ModuleRow {
    const char16_t *folder;
    const char16_t *ext;
    const char16_t *dbFile;
    const char16_t *longName;
    const char16_t *listPrefix;
};

// Kinds 2 to 6 map to rows 0 to 4, so kind 3 gives the "_muhasebe" row. Any other kind gives
// nullptr, which the callers turn into an empty name or, for some, the data root.
const ModuleRow *pathsModuleRow(int kind)
{
    static const ModuleRow rows[] = {
        {u"_isletme", u".isl", u"isl.wdb", u"İşletme Defteri", u"_isl_"},
        {u"_muhasebe", u".muh", u"muh.wdb", u"Genel Muhasebe", u"_muh_"},
        {u"_personel", u".prs", u"prs.wdb", u"Personel Takip", u"_prs_"},
        {u"_smdefter", u".smd", u"smd.wdb", u"S.M.Defteri", u"_smd_"},
        {u"_otomasyon", u".oto", u"vergioto.wdb", u"Otomasyon", u"_oto_"},
    };
    if (kind < 2 || kind > 6)
        return nullptr;
    return &rows[kind - 2];
}

void pathsClose(int what)
{
    if (pathsState().closeHook)
        pathsState().closeHook(what);
}

// The working year is the first four characters of a year file name.
int pathsYearOf(const QString &fileName)
{
    bool ok = false;
    const int y = fileName.left(4).toInt(&ok);
    // "2024muh.wdb" gives 2024. A short name such as "202" parses as a number but still gives 0,
    // the value for no year.
    return ok && fileName.size() >= 4 ? y : 0;
}

}  // namespace

QString puDataRoot_str() { return pathsState().dataRoot; }

void puDataRootSet(const QString &folder)
{
    // Only the root changes here. A taxpayer folder set earlier keeps its old path, and the close
    // hook is not called.
    pathsState().dataRoot = PathNames::withTrailingSeparator(folder);
}

QString moduleFolderName(int moduleKind)
{
    const ModuleRow *r = pathsModuleRow(moduleKind);
    return r ? QString::fromUtf16(r->folder) : QString();
}

QString puModulDir_str(int moduleKind)
{
    // Kind 3 gives <root>_data/_muhasebe/. Kinds 0 and 1 have no folder of their own and give the
    // root itself.
    const ModuleRow *r = pathsModuleRow(moduleKind);
    if (!r)
        return (moduleKind == 0 || moduleKind == 1) ? puDataRoot_str() : QString();
    return puDataRoot_str() + QStringLiteral("_data/") + QString::fromUtf16(r->folder) + u'/';
}

QString puModulExt_str(int moduleKind)
{
    const ModuleRow *r = pathsModuleRow(moduleKind);
    return r ? QString::fromUtf16(r->ext) : QString();
}

QString puModulDbFile_str(int moduleKind)
{
    const ModuleRow *r = pathsModuleRow(moduleKind);
    return r ? QString::fromUtf16(r->dbFile) : QString();
}

QString puModulAdi_str(int moduleKind, const QString &format)
{
    const ModuleRow *r = pathsModuleRow(moduleKind);
    const QString name = r ? QString::fromUtf16(r->longName) : QString();
    // A format without "{0}" is ignored and the bare name returned. With kind 3, "{0} 2024"
    // becomes "Genel Muhasebe 2024".
    if (format.isEmpty() || !format.contains(QLatin1String("{0}")))
        return name;
    QString out = format;
    return out.replace(QLatin1String("{0}"), name);
}

QString puMukListeFile_str(int moduleKind)
{
    const ModuleRow *r = pathsModuleRow(moduleKind);
    if (!r)
        return QString();
    return puModulDir_str(moduleKind) + QString::fromUtf16(r->listPrefix) + QStringLiteral("mukliste.xml");
}

int moduleKind() { return pathsState().moduleKind; }
void setModuleKind(int kind) { pathsState().moduleKind = kind; }

QString puMukDir_str() { return pathsState().mukDir; }

bool puMukDirSet(const QString &folder)
{
    PathsState &s = pathsState();
    const QString dir = PathNames::withTrailingSeparator(folder);
    if (!dir.isEmpty()) {
        // The separators are unified in a copy used for the check only, so "..\x" is caught as
        // well as "../x". The folder itself is stored as given, apart from its trailing separator.
        QString rel = dir;
        rel.replace(u'\\', u'/');
        const QStringList parts = rel.split(u'/', Qt::SkipEmptyParts);
        for (const QString &p : parts) {
            if (p == QLatin1String(".."))
                return false;
        }
        if (!PathNames::isSafeName(PathNames::lastComponent(dir)))
            return false;
    }
    // Setting the same folder again must not reach the hook, or connections still in use would be
    // closed.
    if (dir == s.mukDir)
        return true;
    // Folder and name are stored before the hook runs, so the hook already sees the new taxpayer.
    // The year file name and the year stay as they were.
    s.mukDir = dir;
    s.mukFolder = PathNames::lastComponent(dir);
    pathsClose(2);
    return true;
}

QString puMukDos_str() { return pathsState().mukDos; }

bool puMukDosSet(const QString &fileName)
{
    PathsState &s = pathsState();
    if (!fileName.isEmpty() && !PathNames::isSafeName(fileName))
        return false;
    if (fileName == s.mukDos)
        return true;
    // An empty name is accepted and clears the choice, which makes the year 0.
    s.mukDos = fileName;
    s.year = pathsYearOf(fileName);
    pathsClose(1);
    return true;
}

short puYil_int() { return static_cast<short>(pathsState().year); }

// Builds the year file name from the number: 2025 with module kind 3 gives "2025muh.wdb", and 0 or
// less clears it. The module kind must be set first, because repeating the same year returns early
// and does not rebuild the name.
void puYilSet(int year)
{
    PathsState &s = pathsState();
    if (year == s.year)
        return;
    s.year = year;
    const QString suffix = puModulDbFile_str(s.moduleKind);
    s.mukDos = year > 0 ? QString::number(year).rightJustified(4, u'0') + suffix : QString();
    pathsClose(1);
}

int puAy_int() { return pathsState().month; }
void puAySet(int month) { pathsState().month = month; }

QString puMukFolder_str() { return pathsState().mukFolder; }

QString puMukPdfDir_str()
{
    const QString d = puMukDir_str();
    // The result has no trailing '/', so a file name cannot be appended to it directly.
    return d.isEmpty() ? QString() : d + QStringLiteral("_pdf");
}

QString puMukDirOf_str(int moduleKind, const QString &kayitBolumu)
{
    // "ABC" with kind 3 gives <root>_data/_muhasebe/ABC.muh/. The bare name is checked as well as
    // the joined one, because the extension makes even an empty name non-empty.
    const QString name = kayitBolumu + puModulExt_str(moduleKind);
    if (pathsModuleRow(moduleKind) == nullptr || !PathNames::isSafeName(kayitBolumu)
        || !PathNames::isSafeName(name))
        return QString();
    return puModulDir_str(moduleKind) + name + u'/';
}

void puMukIncFilesDelete()
{
    const QString d = puMukDir_str();
    // QDir takes an empty path as the current directory, so without this return the "*.inc" files
    // there would be deleted.
    if (d.isEmpty())
        return;
    QDir dir(d);
    const QStringList files = dir.entryList({QStringLiteral("*.inc")}, QDir::Files | QDir::Hidden);
    for (const QString &f : files)
        QFile::remove(dir.filePath(f));
}

QString puDataDir_str() { return puDataRoot_str() + QStringLiteral("_data/"); }
QString puOrtakFile_str() { return puDataDir_str() + QStringLiteral("ortak.wdb"); }
QString puOrtakTanimFile_str() { return puDataDir_str() + QStringLiteral("ortaktnm.wdb"); }
QString puLockFile_str() { return puDataDir_str() + QStringLiteral("lockchck.wdb"); }
QString puDemirbasTemplate_str() { return puDataDir_str() + puDemirbasFile_str(); }
QString puDemirbasFile_str() { return QStringLiteral("demirbas.wdb"); }
// The kind numbers written out here and below fix the module folder, whatever setModuleKind has
// chosen.
QString puPrsOrtakFile_str() { return puModulDir_str(4) + QStringLiteral("prsortak.wdb"); }
QString puMuhTmpTemplate_str()
{
    return puModulDir_str(3) + QStringLiteral("_muhkaynak/muh_tmp.wdb");
}
QString puIslTmpTemplate_str()
{
    return puModulDir_str(2) + QStringLiteral("_islkaynak/isl_tmp.wdb");
}
QString puCariOtoTemplate_str()
{
    return puModulDir_str(6) + QStringLiteral("_otokaynak/xxxxcarioto.wdb");
}
QString puLogOtoTemplate_str()
{
    return puModulDir_str(6) + QStringLiteral("_otokaynak/XXXXlogoto.wdb");
}
QString puTablolarFile_str()
{
    const QString d = puMukDir_str();
    return d.isEmpty() ? QString() : d + QStringLiteral("tablolar.wdb");
}

QString tempRoot()
{
    const QString t = pathsState().tempRoot;
    return t.isEmpty() ? PathNames::withTrailingSeparator(QDir::tempPath()) : t;
}

void setTempRoot(const QString &folder)
{
    pathsState().tempRoot = PathNames::withTrailingSeparator(folder);
}

namespace {

// Every running program of this computer needs a number of its own in its
// work-file names, or two of them write one work copy: each holds an
// exclusive lock on a numbered marker in the work folder while it runs and
// takes the lowest number nobody holds. The system drops the lock of a
// program that dies, so the next program started takes its number and
// finds its half voucher.
struct InstanceClaim {
    QMutex mutex;
    QString folder;
    // The open descriptor is what holds the lock; -1 means nothing is claimed.
    int fd = -1;
    int number = 0;
    // A module unloaded from the program gives its number back.
    ~InstanceClaim()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

InstanceClaim &instanceClaim()
{
    static InstanceClaim c;
    return c;
}

// Keeps the claimed number for as long as the work folder stays the same, so file names made
// earlier in the run remain valid.
int claimedNumber(const QString &folder)
{
    InstanceClaim &c = instanceClaim();
    QMutexLocker l(&c.mutex);
    if (c.fd >= 0 && c.folder == folder)
        return c.number;
    if (c.fd >= 0) {
        ::close(c.fd);  // a new work folder: the old claim goes
        c.fd = -1;
    }
    c.folder = folder;
    c.number = 0;
    QDir().mkpath(folder);
    for (int n = 0; n < 100; ++n) {
        const QByteArray marker =
            QFile::encodeName(folder + QStringLiteral(".instance_%1").arg(n, 2, 10, QLatin1Char('0')));
        // O_CLOEXEC keeps the descriptor out of programs started from this one, which would
        // otherwise hold the lock after this one ends. A marker that cannot be opened is passed
        // over.
        const int fd = ::open(marker.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        // LOCK_NB makes a held marker fail at once instead of waiting for its owner, and the
        // search goes on to the next number.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            c.fd = fd;
            c.number = n;
            return n;
        }
        ::close(fd);
    }
    return 0;
}

QString workFolder() { return tempRoot() + QStringLiteral("quxor/muh/"); }

}  // namespace

int sessionNumber()
{
    // A set number wins and touches no lock. Otherwise the first call creates the work folder and
    // a marker in it.
    const int set = pathsState().session;
    return set >= 0 ? set : claimedNumber(workFolder());
}
void setSessionNumber(int n) { pathsState().session = n; }

QString puMuhFisTmpfilePrefix_str()
{
    // The folder name becomes part of a file name: keep letters and digits.
    QString safe;
    for (const QChar c : puMukFolder_str())
        safe += (c.isLetterOrNumber() || c == u'-' || c == u'_') ? c : QChar(u'_');
    // Folder "ABC.muh", number 0 and year 2024 give "ABC_muh_00_2024".
    return safe + u'_' + QString::number(sessionNumber()).rightJustified(2, u'0') + u'_'
        + QString::number(puYil_int());
}

QString prMuhFisTmpFilename_str(int fisKind)
{
    static const char16_t *suffixes[] = {u"_xxx", u"_Acl", u"_Tah", u"_Tdy", u"_Mah", u"_Kpn"};
    // A kind outside 0 to 5 shares the suffix of kind 0.
    const QString suffix = (fisKind >= 0 && fisKind <= 5) ? QString::fromUtf16(suffixes[fisKind])
                                                          : QString::fromUtf16(suffixes[0]);
    const QString dir = workFolder();
    QDir().mkpath(dir);
    return dir + puMuhFisTmpfilePrefix_str() + suffix;
}

void resetContext()
{
    // The hook is saved because the assignment below wipes the whole state. It is not called, so a
    // reset closes no connection, and the claimed number is kept too.
    CloseHook hook = pathsState().closeHook;
    pathsState() = PathsState();
    pathsState().closeHook = hook;
}

void setCloseHook(CloseHook hook) { pathsState().closeHook = hook; }

}  // namespace mdlQuxorDB
