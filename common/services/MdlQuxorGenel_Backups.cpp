/*
 * Chooses, checks and remembers the backup folder, packs folders into verified zip archives and
 * reports the rows of a database's compaction error table. A backup runs in steps: bkStage copies
 * the source tree to a temporary folder, the copy is zipped under a ".part" name, verified and
 * then renamed. gYedekle joins the two halves: it takes the remembered folder, tests it again and
 * hands a dated path to backupFolderToZip. The folder and the window handler share one static
 * state, and the path comparisons rely on the slash-ended form that bkNormalize gives the outer
 * folder.
 */
#include "common/services/MdlQuxorGenel_Backups.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/DialogSeams.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/VbValue.h"
#include "common/helpers/ZipArchive.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_RunState.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

namespace MdlQuxorGenel {

namespace {

// `loaded` tells "not read yet" from "read, but none chosen"; an empty folder alone could mean
// either.
struct BackupState {
    bool loaded = false;
    QString folder;
    BackupWindowHandler window;
};

BackupState &bkState()
{
    static BackupState s;
    return s;
}

const QString &bkValueName()
{
    static const QString n = QStringLiteral("BackupTarget");
    return n;
}

// Gives an absolute path with forward slashes and one trailing slash, so "D:\x\..\Backup" becomes
// "D:/Backup/". Empty input has to return early, because QDir of an empty path means the working
// directory.
QString bkNormalize(const QString &folder)
{
    QString f = QString(folder).trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (f.isEmpty())
        return QString();
    f = QDir::cleanPath(QDir(f).absolutePath());
    return f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/');
}

// A plain prefix test, correct only while `outer` ends in a slash: "D:/data/" is no prefix of
// "D:/database/", but "D:/data" would be. Equal folders count as inside; an empty path is never
// inside anything.
bool bkInside(const QString &inner, const QString &outer)
{
    return !inner.isEmpty() && !outer.isEmpty() && inner.startsWith(outer, Qt::CaseInsensitive);
}

// The result is always false, so callers can store the reason and leave in one return statement.
bool bkFail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Copies the folder into `stage`: databases through the data layer's
// consistent export, other files as they are (the engine's own side files of
// a database are part of its copy and stay out).
bool bkStage(const QString &folder, const QString &stage, QString *error)
{
    if (!QDir().mkpath(stage))
        return bkFail(error, QStringLiteral("'%1' klasörü oluşturulamadı").arg(QDir::toNativeSeparators(stage)));
    // The databases are exported first; the names gathered in `skip` then keep the plain copy
    // below away from them.
    qx::DbStatus st;
    const QStringList databases = DbFiles::list(folder, {}, &st);
    if (!st.ok())
        return bkFail(error, st.message);
    QSet<QString> skip;
    // A listed file that has content but lacks the 16-byte SQLite header (15 characters and a zero
    // byte) is left to the plain copy. Empty files, and files that cannot be opened here, still go
    // to the export, which then reports any failure.
    for (const QString &db : databases) {
        // On SQLite every file is listed; report templates and other plain
        // files of the folder are copied as they are below.
        if (QFile f(folder + db); f.size() > 0 && f.open(QIODevice::ReadOnly) && f.read(16) != QByteArray("SQLite format 3", 16))
            continue;
        // The empty suffix stands for the database itself. Its exported copy is already in the
        // stage, and QFile::copy refuses an existing target, so without this entry the plain copy
        // would fail the whole backup.
        for (const char *side : {"", "-wal", "-shm", "-journal", ".part"})
            skip.insert(db + QLatin1String(side));
        st = DbFiles::exportSqlite(folder + db, stage + QLatin1Char('/') + db);
        if (!st.ok())
            return bkFail(error, st.message);
    }
    QDir dir(folder);
    // Hidden files are asked for explicitly because QDir leaves them out by default. Symbolic
    // links are passed over, not followed.
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (skip.contains(fi.fileName()) || fi.isSymLink())
            continue;
        if (!QFile::copy(fi.absoluteFilePath(), stage + QLatin1Char('/') + fi.fileName()))
            return bkFail(error, QStringLiteral("'%1' kopyalanamadı").arg(QDir::toNativeSeparators(fi.absoluteFilePath())));
    }
    const QStringList subs = DbFiles::folders(folder, &st);
    if (!st.ok())
        return bkFail(error, st.message);
    // Each subfolder goes through the same steps with its own `skip` set; the first failure ends
    // the whole copy.
    for (const QString &sub : subs) {
        if (!bkStage(folder + sub + QLatin1Char('/'), stage + QLatin1Char('/') + sub, error))
            return false;
    }
    return true;
}

// Counts folders as well as files, at every depth. A stage holding "_data" with two files and a
// subfolder of one file gives 1 + 2 + 1 + 1 = 5, the number handed to the archive check.
int bkCountEntries(const QString &folder)
{
    int n = 0;
    QDir dir(folder);
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        ++n;
        if (fi.isDir())
            n += bkCountEntries(fi.absoluteFilePath());
    }
    return n;
}

}  // namespace

QString backupFolder()
{
    BackupState &s = bkState();
    if (!s.loaded) {
        // Set before the read, so the settings are asked once per run even when they hold no
        // folder.
        s.loaded = true;
        s.folder = bkNormalize(MdlReg::RegApiValue(MdlReg::HKEY_LOCAL_MACHINE, MdlReg::settingsRoot(), bkValueName(),
                                                   MdlReg::REG_SZ, QVariant(), MdlReg::RegRead));
    }
    return s.folder;
}

void setBackupFolderForRun(const QString &folder)
{
    // Marking the state as loaded keeps a later backupFolder() from replacing this folder with the
    // stored one.
    bkState().loaded = true;
    bkState().folder = bkNormalize(folder);
}

// Example with root "D:/Q/" and data folder "D:/Q/_data/": "D:/", "D:/Q/" and "D:/Q/_data/x/" are
// refused, "D:/Q/Backup/" and "D:/Q2/" are accepted. An empty folder is refused, while an empty
// root leaves nothing to compare and refuses no other folder.
bool backupFolderRefused(const QString &folder)
{
    const QString f = bkNormalize(folder);
    const QString root = bkNormalize(mdlQuxorDB::puDataRoot_str());
    if (f.isEmpty())
        return true;
    if (root.isEmpty())
        return false;
    return bkInside(root, f) || bkInside(f, bkNormalize(mdlQuxorDB::puDataDir_str()));
}

bool gYedekDizinAl()
{
    QX_TRACE("MdlQuxorGenel", "gYedekDizinAl");
    qx::FolderRequest r;
    r.title = QStringLiteral("Yedeklenecek Klasörü Seçin:");
    r.initialFolder = backupFolder();
    const QString chosen = bkNormalize(qx::askFolder(r));
    if (chosen.isEmpty())
        return false;
    if (backupFolderRefused(chosen)) {
        qx::showMessage(QStringLiteral("Yedekleme Dizini Veri Kaynağını İçermemelidir!"), QString(), qx::MsgOk,
                        qx::IconExclamation);
        return false;
    }
    // The run's state changes together with the stored value, since backupFolder() does not read
    // the settings again.
    setBackupFolderForRun(chosen);
    MdlReg::RegApiValue(MdlReg::HKEY_LOCAL_MACHINE, MdlReg::settingsRoot(), bkValueName(), MdlReg::REG_SZ, chosen,
                        MdlReg::RegWrite);
    qx::MessageRequest done;
    done.text = QStringLiteral("Yedekleme Dizini Başarıyla Değiştirildi.");
    done.timeoutSeconds = 1;
    qx::showMessage(done);
    return true;
}

void setBackupWindowHandler(BackupWindowHandler handler) { bkState().window = std::move(handler); }

// Expects a chosen folder: an empty one would give a path relative to the working directory, which
// gYedekle rules out beforehand. The name starts with the day, so sorting by name is not sorting
// by time.
QString quickBackupFile(const QString &folder)
{
    return bkNormalize(folder) + QStringLiteral("_Genel/") +
           QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyy_hhmmss")) + QStringLiteral(".zip");
}

bool backupFolderToZip(const QString &folder, const QString &zipPath, const QString &entryRoot, QString *error)
{
    QX_TRACE("MdlQuxorGenel", "backupFolderToZip");
    const QString from = bkNormalize(folder);
    if (from.isEmpty() || !QFileInfo(from).isDir())
        return bkFail(error, QStringLiteral("'%1' bulunamıyor!").arg(QDir::toNativeSeparators(folder)));
    const QString zipAbs = QFileInfo(zipPath).absoluteFilePath();
    // An archive inside the source folder would itself be packed by the next backup of that
    // folder.
    if (bkInside(zipAbs, from))
        return bkFail(error, QStringLiteral("Yedekleme dizini veri kaynağını içermemelidir!"));
    const QString name = entryRoot.isEmpty() ? QDir(from).dirName() : entryRoot;
    const QString tempRoot = mdlQuxorDB::tempRoot().isEmpty() ? QDir::tempPath() : mdlQuxorDB::tempRoot();
    QDir().mkpath(tempRoot);
    // QTemporaryDir deletes the folder with its contents when it goes out of scope, so the returns
    // below need no clean-up of the stage.
    QTemporaryDir work(QDir(tempRoot).filePath(QStringLiteral("qxbackup-XXXXXX")));
    if (!work.isValid())
        return bkFail(error, QStringLiteral("Geçici klasör oluşturulamadı"));
    const QString stage = work.filePath(QStringLiteral("stage"));
    // The extra level named `name` becomes the top folder of the entries, because the archive is
    // made from `stage` itself.
    if (!bkStage(from, stage + QLatin1Char('/') + name, error))
        return false;
    // The temporary name lies beside the target, so the final rename stays within one folder. A
    // leftover of an earlier run is removed first.
    const QString part = zipAbs + QStringLiteral(".part");
    QFile::remove(part);
    QString detail;
    QString zipError;
    if (!qx::ZipArchive::zipFolder(part, stage, QString(), &zipError, &detail)) {
        QFile::remove(part);
        return bkFail(error, zipError);
    }
    // The count is taken from the stage, not from the source, which others may be changing
    // meanwhile.
    if (!qx::ZipArchive::verify(part, QString(), bkCountEntries(stage), &zipError, &detail)) {
        QFile::remove(part);
        return bkFail(error, zipError.isEmpty() ? QStringLiteral("Yedek dosyası doğrulanamadı") : zipError);
    }
    // QFile::rename does not overwrite, so an older archive of that name has to go first; this
    // waits until the new one is verified.
    if (QFileInfo::exists(zipAbs) && !QFile::remove(zipAbs)) {
        QFile::remove(part);
        return bkFail(error, QStringLiteral("'%1' dosyası yazılamadı").arg(QDir::toNativeSeparators(zipAbs)));
    }
    if (!QFile::rename(part, zipAbs)) {
        QFile::remove(part);
        return bkFail(error, QStringLiteral("'%1' dosyası yazılamadı").arg(QDir::toNativeSeparators(zipAbs)));
    }
    return true;
}

// The result runs opposite to backupFolderToZip: true means trouble here, success there, which is
// why that call is negated below.
bool gYedekle(const QString &kind, QString &message)
{
    QX_TRACE("MdlQuxorGenel", "gYedekle");
    const int module = runningModuleKind();
    if (module >= 2 && module <= 6)
        return false;
    const QString folder = backupFolder();
    if (folder.isEmpty()) {
        message = QStringLiteral("Yedekleme Dizini Belirtilmemiş!");
        return true;
    }
    // Tested again although the chooser refuses such folders, because a stored folder or one set
    // for the run has not passed that test.
    if (backupFolderRefused(folder)) {
        message = QStringLiteral("Yedekleme dizini veri kaynağını içermemelidir!");
        return true;
    }
    // Only the first letter counts, in either case.
    const QString letter = kind.left(1).toUpper();
    if (letter == QLatin1String("G")) {
        const QString general = folder + QStringLiteral("_Genel/");
        if (!QFileInfo(general).isDir()) {
            message = QLatin1Char('\'') + QDir::toNativeSeparators(general) + QStringLiteral("' bulunamıyor!");
            return false;
        }
        QString error;
        // A backup that was not written is a failure, never a quiet success.
        if (!backupFolderToZip(mdlQuxorDB::puDataDir_str(), quickBackupFile(folder), QStringLiteral("_data"), &error)) {
            message = QStringLiteral("Yedekleme yapılamadı!\n") + error;
            return true;
        }
    } else if (letter == QLatin1String("M")) {
        if (bkState().window)
            bkState().window();
    }
    return false;
}

void gsCompactHataGoster(qint32 mode, const QString &label, const ServiceDb::DbRef &database,
                         quxor::MessageHistory *history)
{
    QX_TRACE("MdlQuxorGenel", "gsCompactHataGoster");
    if (mode < 0 || mode > 2)
        return;
    bool opened = false;
    const ServiceDb::Connection cn = ServiceDb::resolve(database, &opened);
    // A database without this table has nothing to report, and asking first avoids a query that
    // must fail.
    if (!cn || !cn->tableExists(QStringLiteral("MSysCompactError")))
        return;
    const ServiceDb::Rows rows = ServiceDb::query(
        cn, QStringLiteral("SELECT [ErrorTable], [ErrorDescription] ") + QStringLiteral(" FROM [MSysCompactError] "));
    if (!rows.ok || rows.rows.isEmpty())
        return;
    // Mode 0 puts all rows into one message box, table and description parted by a tab, and needs
    // no `history`. The other modes return quietly without one.
    if (mode == 0) {
        QStringList lines;
        for (const QVariantList &r : rows.rows)
            lines << qx::textOf(r.value(0)) + QLatin1Char('\t') + qx::textOf(r.value(1));
        qx::showMessage(lines.join(QLatin1Char('\n')), label, qx::MsgOk, qx::IconExclamation);
        return;
    }
    if (!history)
        return;
    // With label "X", table "T" and description "bad" the line reads "X-T bad".
    for (const QVariantList &r : rows.rows)
        history->add(label + QLatin1Char('-') + qx::textOf(r.value(0)) + QLatin1Char(' ') + qx::textOf(r.value(1)));
}

void YedekTimer_Process() {}

}  // namespace MdlQuxorGenel
