/*
 * Writes, checks, lists and extracts zip archives through libzip. zipFolder and zipFiles both
 * reduce their input to a list of ZaItem and leave the writing to zaWrite, which builds a
 * temporary archive, has verify read it back and then renames it over the target. The reading
 * methods open through zaOpenRead, and those that need contents pull them through zaReadAll into a
 * sink of their own. unzip applies the same idea to a folder: it extracts beside the target and
 * moves the results in at the end. The open counter is the one piece of state shared between
 * calls.
 */
#include "common/helpers/ZipArchive.h"

#include "common/helpers/MdlReg.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QUuid>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <zip.h>

namespace qx {

namespace {

QString zaErr(zip_t *za)
{
    return za ? QString::fromUtf8(zip_strerror(za)) : QString();
}

// When zip_open fails there is no archive handle to ask, just an error code, so the text is built
// from a temporary zip_error_t. The text is copied into s before zip_error_fini releases it.
QString zaOpenErr(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString s = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return s;
}

// Callers may pass null for texts they do not want, so results are stored through this helper
// instead of through the pointer directly.
void zaSet(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// One entry to be written. For a folder entry the name carries a trailing "/", by which list,
// unzip and readAll recognise folders.
struct ZaItem {
    QString file;   // empty for a folder entry
    QString name;
};

// Failure at any step up to the rename leaves the old archive in place, and the temporary file is
// removed once it may exist. The user's text stays the same for most failures, while detail says
// which step went wrong.
bool zaWrite(const QString &zipPath, const QList<ZaItem> &items, const QString &password, QString *error,
             QString *detail)
{
    // The user reads Turkish; the library's own words go to the detail.
    const QString failed = QStringLiteral("'%1' arşivi yazılamadı; önceki arşiv olduğu gibi duruyor.").arg(zipPath);
    const QFileInfo target(zipPath);
    if (!target.absoluteDir().exists()) {
        zaSet(error, QStringLiteral("'%1' klasörü bulunamadı.").arg(target.absolutePath()));
        return false;
    }
    // The temporary file lies beside the target, so the final rename stays within one folder. The
    // random id keeps two writers of the same archive apart, and zipFolder recognises such files
    // by the archive path followed by ".".
    const QString tmp = target.absoluteFilePath() + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128)
        + QStringLiteral(".tmp");
    int err = 0;
    zip_t *za = zip_open(QFile::encodeName(tmp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) {
        zaSet(error, failed);
        zaSet(detail, zaOpenErr(err));
        return false;
    }
    const QByteArray pass = password.toUtf8();
    int files = 0;
    for (const auto &it : items) {
        const QByteArray name = it.name.toUtf8();
        zip_int64_t idx = -1;
        if (it.file.isEmpty()) {
            idx = zip_dir_add(za, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // A source belongs to the archive once zip_file_add succeeds; before that it has to be
            // freed here. If no source could be made, idx is still -1 and the shared error exit
            // below handles it. Two items with the same name end up as one entry, so verify finds
            // fewer entries than items and the write fails.
            zip_source_t *src = zip_source_file(za, QFile::encodeName(it.file).constData(), 0, 0);
            if (src) {
                idx = zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
                if (idx < 0)
                    zip_source_free(src);
            }
            ++files;
        }
        // Folder entries hold no data and are left unencrypted. The error text must be fetched
        // before zip_discard frees the archive.
        if (idx < 0 || (!pass.isEmpty() && !it.file.isEmpty()
                        && zip_file_set_encryption(za, zip_uint64_t(idx), ZIP_EM_AES_128, pass.constData()) < 0)) {
            zaSet(error, failed);
            zaSet(detail, zaErr(za));
            zip_discard(za);
            QFile::remove(tmp);
            return false;
        }
    }
    // libzip reads the source files and writes the archive during zip_close, so an unreadable file
    // or a full disk may show up only here. After a failed close the handle is still open: it
    // supplies the error text and then needs zip_discard.
    if (zip_close(za) < 0) {
        zaSet(error, failed);
        zaSet(detail, zaErr(za));
        zip_discard(za);
        QFile::remove(tmp);
        return false;
    }
    if (items.isEmpty()) {
        // libzip writes nothing for an empty archive; keep a valid empty one.
        QFile f(tmp);
        // The end record alone is a complete empty archive: 4 signature bytes and 18 zero bytes
        // make the 22 checked here. f goes out of scope with this block, which closes it before
        // verify opens the same path.
        if (!f.open(QIODevice::WriteOnly)
            || f.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')) != 22) {
            zaSet(error, failed);
            QFile::remove(tmp);
            return false;
        }
    }
    // The count is checked along with the contents, so an archive that lacks an entry never
    // replaces the old one. verify's own user text is dropped because it would name the temporary
    // file.
    if (!ZipArchive::verify(tmp, password, int(items.size()), nullptr, detail)) {
        zaSet(error, failed);
        QFile::remove(tmp);
        return false;
    }
    // rename() replaces the old archive in one step: there is never a moment
    // without one.
    if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(zipPath).constData()) != 0) {
        zaSet(error, failed);
        zaSet(detail, QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(tmp);
        return false;
    }
    (void)files;
    return true;
}

// Counts attempts, failed ones included, and is atomic so that threads can work with archives at
// the same time. The read-back after each write counts too; opening an archive for writing does
// not.
std::atomic<qint64> zaOpens{0};

// ZIP_CHECKCONS makes libzip compare the archive's headers with each other and refuse a file where
// they disagree. A handle that is not null belongs to the caller, who ends it with zip_discard
// since there is nothing to write back.
zip_t *zaOpenRead(const QString &zipPath, QString *error)
{
    ++zaOpens;
    int err = 0;
    zip_t *za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za)
        zaSet(error, zaOpenErr(err));
    return za;
}

// Reads entry i fully, handing each block to `sink`; false on CRC,
// password or truncation errors, or when the sink refuses a block.
bool zaReadAll(zip_t *za, zip_uint64_t i, const QByteArray &pass, const std::function<bool(const char *, qint64)> &sink,
               QString *error)
{
    // Without a password an encrypted entry already fails to open here, which callers report in
    // the same way as a damaged one.
    zip_file_t *zf = pass.isEmpty() ? zip_fopen_index(za, i, 0)
                                    : zip_fopen_index_encrypted(za, i, 0, pass.constData());
    if (!zf) {
        zaSet(error, zaErr(za));
        return false;
    }
    char buf[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buf, sizeof buf);
        if (n < 0) {
            zaSet(error, QString::fromUtf8(zip_file_strerror(zf)));
            zip_fclose(zf);
            return false;
        }
        // The loop has to run to this zero: libzip checks the CRC when the end of the data is
        // reached, so stopping earlier would miss a damaged entry.
        if (n == 0)
            break;
        // An empty sink means the data is read just to check it, as verify does.
        if (sink && !sink(buf, n)) {
            zaSet(error, QStringLiteral("Arşivden çıkarılan dosya yazılamadı."));
            zip_fclose(zf);
            return false;
        }
    }
    return zip_fclose(zf) == 0;
}

// Tells whether an entry name stays below the folder it is extracted to. Backslashes count as
// separators, so "..\x" is refused like "../x". The comparison is by whole path parts: "a/../b" is
// refused while "a..b" passes. The ban on ":" covers drive names such as "C:x".
bool zaSafeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')))
        return false;
    for (const QString &part : QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

}  // namespace

// The folder is walked completely before zaWrite creates its temporary file, so that file cannot
// turn up in its own archive. Paths are then filtered and made relative to the folder.
bool ZipArchive::zipFolder(const QString &zipPath, const QString &folder, const QString &password, QString *error,
                           QString *detail)
{
    const QDir dir(folder);
    // QDir takes an empty path as the working folder, which would exist, so the empty string needs
    // its own test.
    if (folder.isEmpty() || !dir.exists()) {
        zaSet(error, QStringLiteral("'%1' klasörü bulunamadı.").arg(folder));
        return false;
    }
    const QString zipAbs = QFileInfo(zipPath).absoluteFilePath();
    QList<ZaItem> items;
    QDirIterator it(dir.absolutePath(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    // A folder walk has no fixed order; sorting gives the same entry order for the same tree and
    // puts a folder before its contents.
    paths.sort();
    const QString rootReal = QFileInfo(dir.absolutePath()).canonicalFilePath();
    for (const QString &p : paths) {
        const QFileInfo fi(p);
        if (fi.isSymLink()) {
            // A link is taken only while it stays inside the folder; one that
            // leads out (or nowhere) would carry foreign files into the archive.
            const QString real = fi.canonicalFilePath();
            // Both sides get a closing "/" so that whole folder names are compared: with the root
            // /x/data, a link to /x/database is left out, though the bare strings would match.
            // rootReal is resolved as well, since the root itself may be reached through a link.
            if (real.isEmpty() || !(real + QLatin1Char('/')).startsWith(rootReal + QLatin1Char('/')))
                continue;
        }
        // Skips the previous archive as well as temporary files of other writers, whose names
        // continue the archive's path with ".".
        if (fi.absoluteFilePath() == zipAbs || fi.absoluteFilePath().startsWith(zipAbs + QLatin1Char('.')))
            continue;  // the archive being written inside the folder itself
        const QString rel = dir.relativeFilePath(p);
        if (fi.isDir())
            items.append({QString(), rel + QLatin1Char('/')});
        else
            items.append({fi.absoluteFilePath(), rel});
    }
    return zaWrite(zipPath, items, password, error, detail);
}

bool ZipArchive::zipFiles(const QString &zipPath, const QList<ZipSource> &files, const QString &password,
                          QString *error, QString *detail)
{
    QList<ZaItem> items;
    for (const auto &f : files)
        items.append({f.file, f.name.isEmpty() ? QFileInfo(f.file).fileName() : f.name});
    return zaWrite(zipPath, items, password, error, detail);
}

// Reads each entry to its end with an empty sink and stops at the first failure, whose reason goes
// to detail. A negative expectedEntries skips the count check. zaWrite relies on this method
// before it replaces an archive.
bool ZipArchive::verify(const QString &zipPath, const QString &password, int expectedEntries, QString *error,
                        QString *detail)
{
    QString why;
    zip_t *za = zaOpenRead(zipPath, &why);
    bool ok = za != nullptr;
    const zip_int64_t n = za ? zip_get_num_entries(za, 0) : -1;
    if (ok && (n < 0 || (expectedEntries >= 0 && n != expectedEntries))) {
        ok = false;
        why = QStringLiteral("%1 entries, %2 expected").arg(n).arg(expectedEntries);
    }
    const QByteArray pass = password.toUtf8();
    for (zip_int64_t i = 0; ok && i < n; ++i)
        ok = zaReadAll(za, zip_uint64_t(i), pass, {}, &why);
    if (za)
        zip_discard(za);
    if (!ok) {
        zaSet(error, QStringLiteral("'%1' arşivi bozuk, eksik ya da şifresi yanlış.").arg(zipPath));
        zaSet(detail, why);
    }
    return ok;
}

// ok is false from the start and becomes true at the very end. An entry whose data cannot be
// queried discards the whole result, so the caller never gets a partial list.
QList<ZipEntry> ZipArchive::list(const QString &zipPath, bool *ok, QString *error)
{
    QList<ZipEntry> out;
    if (ok)
        *ok = false;
    zip_t *za = zaOpenRead(zipPath, nullptr);
    if (!za) {
        zaSet(error, QStringLiteral("'%1' arşivi açılamadı; dosya bozuk ya da bir zip arşivi değil.").arg(zipPath));
        return out;
    }
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) < 0) {
            zaSet(error, QStringLiteral("'%1' arşivi bozuk.").arg(zipPath));
            zip_discard(za);
            return {};
        }
        ZipEntry e;
        e.name = QString::fromUtf8(st.name);
        e.size = qint64(st.size);
        // libzip fills in just the fields flagged in valid, so the flag is tested before the
        // encryption method is looked at.
        e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        e.isDir = e.name.endsWith(QLatin1Char('/'));
        out.append(e);
    }
    zip_discard(za);
    if (ok)
        *ok = true;
    return out;
}

// A setting that is absent, not a whole number, zero or negative falls back to its default, so "0"
// does not switch a limit off.
ZipArchive::UnzipCaps ZipArchive::unzipCaps()
{
    const auto read = [](const char *key, qint64 def) {
        bool ok = false;
        const qint64 v = MdlReg::RegValue(MdlReg::RegRead, QStringLiteral("Limits"), QString::fromLatin1(key), QString(),
                                          MdlReg::HKEY_LOCAL_MACHINE)
                             .toString()
                             .trimmed()
                             .toLongLong(&ok);
        return ok && v > 0 ? v : def;
    };
    // The values are matched to the fields of UnzipCaps by position, so the order here must follow
    // the struct.
    return {read("MaxUnzipBytes", kDefaultUnzipBytes), read("MaxUnzipEntryBytes", kDefaultUnzipEntryBytes),
            read("MaxUnzipRatio", kDefaultUnzipRatio)};
}

// Works in four passes: check the names, weigh the declared sizes, extract into a stage folder,
// move into the target. The first two write nothing. Up to the last pass a failure leaves the
// target's files unchanged; during the moves some files may already be replaced.
bool ZipArchive::unzip(const QString &zipPath, const QString &folder, const QString &password, QString *error,
                       QString *detail)
{
    // An empty target would be the working folder: nobody means that.
    if (folder.trimmed().isEmpty()) {
        zaSet(error, QStringLiteral("'%1' arşivinin açılacağı klasör belirtilmedi.").arg(zipPath));
        return false;
    }
    QString why;
    zip_t *za = zaOpenRead(zipPath, &why);
    if (!za) {
        zaSet(error, QStringLiteral("'%1' arşivi açılamadı; dosya bozuk ya da bir zip arşivi değil.").arg(zipPath));
        zaSet(detail, why);
        return false;
    }
    const QByteArray pass = password.toUtf8();
    const zip_int64_t n = zip_get_num_entries(za, 0);
    QStringList names;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char *raw = zip_get_name(za, zip_uint64_t(i), 0);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        // One refused name rejects the whole archive. An entry whose name cannot be read becomes
        // an empty string and is refused as well.
        if (!zaSafeName(name)) {
            zip_discard(za);
            zaSet(error, QStringLiteral("Arşivde geçersiz dosya adı: %1").arg(name));
            zaSet(detail, QString());
            return false;
        }
        // From here on "/" is the one separator, so a folder entry stored with a closing backslash
        // is recognised too. names keeps the index of the archive entry, which the later passes
        // rely on.
        names << QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    // What the entries declare is weighed before anything is written.
    const UnzipCaps caps = unzipCaps();
    QList<qint64> sizes;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t zs;
        zip_stat_init(&zs);
        if (zip_stat_index(za, zip_uint64_t(i), 0, &zs) != 0 || !(zs.valid & ZIP_STAT_SIZE)) {
            zip_discard(za);
            zaSet(error, QStringLiteral("'%1' arşivi bozuk; hedefteki dosyalar değiştirilmedi.").arg(zipPath));
            return false;
        }
        // The clamp keeps a huge declared size from turning negative as a qint64 and slipping
        // under the limits.
        const qint64 size = qint64(qMin<zip_uint64_t>(zs.size, zip_uint64_t(std::numeric_limits<qint64>::max() / 2)));
        const qint64 packed = (zs.valid & ZIP_STAT_COMP_SIZE) ? qint64(zs.comp_size) : size;
        total += size;
        QString why;
        // With the default ratio of 250, an entry packed into 10,000 bytes may declare up to
        // 2,500,000. One of 900,000 bytes packed into 1,000 still passes, because the ratio
        // applies only above 1 MiB. A packed size of 0 is counted as 1.
        if (size > caps.entryBytes)
            why = QStringLiteral("'%1' açıldığında %2 bayt tutuyor; bir dosya için sınır %3 bayt.")
                      .arg(names[int(i)]).arg(size).arg(caps.entryBytes);
        else if (size > kRatioFloorBytes && size > qMax<qint64>(packed, 1) * caps.ratio)
            why = QStringLiteral("'%1' sıkıştırılmış boyutunun %2 katından fazlasına açılıyor.").arg(names[int(i)]).arg(caps.ratio);
        else if (total > caps.totalBytes)
            why = QStringLiteral("Arşivdeki dosyalar açıldığında %1 bayttan fazla yer tutuyor.").arg(caps.totalBytes);
        if (!why.isEmpty()) {
            zip_discard(za);
            zaSet(error, QStringLiteral("'%1' arşivi açılmadı: %2 Hiçbir dosya yazılmadı.").arg(zipPath, why));
            zaSet(detail, why);
            return false;
        }
        sizes << size;
    }
    // Everything comes out into a folder beside the target first (same file
    // system, so the moves below are renames); the target changes only once
    // every entry came out whole.
    const QFileInfo target(QDir(folder).absolutePath());
    if (!QDir().mkpath(target.absolutePath())) {
        zip_discard(za);
        zaSet(error, QStringLiteral("'%1' klasörü oluşturulamadı.").arg(folder));
        return false;
    }
    // For the folder "/data/out/" the stage is "/data/.out.<id>.unzip". absolutePath has dropped
    // the closing slash, without which fileName would be empty.
    const QString stage = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
        + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".unzip");
    const QDir st(stage);
    bool ok = QDir().mkpath(stage);
    if (!ok)
        why = QStringLiteral("'%1' klasörü oluşturulamadı.").arg(stage);
    // Remembers whether the disk or the archive caused a failure, which selects the user's text
    // below.
    bool writeFailed = !ok;
    for (zip_int64_t i = 0; ok && i < n; ++i) {
        const QString &name = names[int(i)];
        const QString out = st.absoluteFilePath(name);
        if (name.endsWith(QLatin1Char('/'))) {
            ok = QDir().mkpath(out);
            writeFailed = !ok;
            continue;
        }
        // An archive need not have entries for its folders, so the parents are created per file.
        // If that fails, opening the file fails next.
        QDir().mkpath(QFileInfo(out).absolutePath());
        QFile f(out);
        if (!f.open(QIODevice::WriteOnly)) {
            why = QStringLiteral("'%1' yazılamadı.").arg(out);
            ok = false;
            writeFailed = true;
            break;
        }
        bool sinkFailed = false;
        // An entry that holds more than it declared stops here.
        qint64 room = sizes[int(i)];
        ok = zaReadAll(za, zip_uint64_t(i), pass,
                       [&f, &sinkFailed, &room](const char *b, qint64 len) {
                           // room starts at the declared size: if 100 bytes were declared and a
                           // block brings 160, room drops to -60 and reading stops before the
                           // block is written. sinkFailed stays false, so this is reported as a
                           // bad archive and not as a write error.
                           room -= len;
                           if (room < 0)
                               return false;
                           sinkFailed = f.write(b, len) != len;
                           return !sinkFailed;
                       },
                       &why);
        f.close();
        // QFile buffers its writes, so the last bytes may fail only in close. The error is
        // therefore checked after it.
        if (ok && f.error() != QFileDevice::NoError) {
            ok = false;
            sinkFailed = true;
        }
        writeFailed = sinkFailed;
    }
    zip_discard(za);
    // The target folder is created only now, so a failed extraction does not leave a new empty one
    // behind.
    if (ok && !QDir().mkpath(target.absoluteFilePath())) {
        ok = false;
        writeFailed = true;
        why = QStringLiteral("'%1' klasörü oluşturulamadı.").arg(folder);
    }
    if (!ok) {
        QDir(stage).removeRecursively();
        zaSet(error, writeFailed
                         ? QStringLiteral("'%1' arşivi '%2' klasörüne açılamadı: dosyalar yazılamadı; hedefteki "
                                          "dosyalar değiştirilmedi.").arg(zipPath, folder)
                         : QStringLiteral("'%1' arşivi bozuk, eksik ya da şifresi yanlış; hedefteki dosyalar "
                                          "değiştirilmedi.").arg(zipPath));
        zaSet(detail, why);
        return false;
    }
    const QDir dest(target.absoluteFilePath());
    // Files of the same name are replaced, and others already in the target stay. A failed move
    // does not stop the loop: the remaining files are still moved, and ok stays false.
    for (const QString &name : names) {
        const QString out = dest.absoluteFilePath(name);
        if (name.endsWith(QLatin1Char('/'))) {
            // mkpath stands before "&& ok" so that the folder is created even after an earlier
            // move has failed.
            ok = QDir().mkpath(out) && ok;
            continue;
        }
        QDir().mkpath(QFileInfo(out).absolutePath());
        // rename() replaces a file in one step, so none is ever half written.
        if (::rename(QFile::encodeName(st.absoluteFilePath(name)).constData(), QFile::encodeName(out).constData()) != 0) {
            ok = false;
            why = QStringLiteral("'%1' yerine konamadı.").arg(out);
        }
    }
    QDir(stage).removeRecursively();
    if (!ok) {
        zaSet(error, QStringLiteral("'%1' arşivindeki dosyaların bir bölümü '%2' klasörüne konamadı.").arg(zipPath, folder));
        zaSet(detail, why);
    }
    return ok;
}

// Returns file contents under the names as stored in the archive, without folder entries. If a
// name occurs twice, the later entry wins.
QHash<QString, QByteArray> ZipArchive::readAll(const QString &zipPath, const QString &password, bool *ok,
                                               QString *error, qint64 maxTotal)
{
    if (ok)
        *ok = false;
    QHash<QString, QByteArray> out;
    zip_t *za = zaOpenRead(zipPath, nullptr);
    if (!za) {
        zaSet(error, QStringLiteral("'%1' arşivi açılamadı; dosya bozuk ya da bir zip arşivi değil.").arg(zipPath));
        return out;
    }
    const QByteArray pass = password.toUtf8();
    const zip_int64_t n = zip_get_num_entries(za, 0);
    bool good = n >= 0;
    qint64 total = 0;
    for (zip_int64_t i = 0; good && i < n; ++i) {
        const char *raw = zip_get_name(za, zip_uint64_t(i), 0);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (name.endsWith(QLatin1Char('/')))
            continue;
        QByteArray bytes;
        good = zaReadAll(za, zip_uint64_t(i), pass,
                         [&](const char *b, qint64 len) {
                             // Entries may expand far beyond the archive's size.
                             total += len;
                             // Measures the bytes really unpacked, before they are appended, so
                             // out never holds more than maxTotal. With a limit of 100, entries of
                             // 60 and 50 bytes fail at the second one, at 110.
                             if (maxTotal >= 0 && total > maxTotal)
                                 return false;
                             bytes.append(b, qsizetype(len));
                             return true;
                         },
                         nullptr);
        out.insert(name, bytes);
    }
    zip_discard(za);
    if (!good) {
        // total passes maxTotal only when the sink refused a block, which tells the size limit
        // apart from an unreadable entry.
        zaSet(error, maxTotal >= 0 && total > maxTotal
                         ? QStringLiteral("'%1' arşivinin içeriği izin verilen boyutu aşıyor.").arg(zipPath)
                         : QStringLiteral("'%1' arşivi bozuk, eksik ya da şifresi yanlış.").arg(zipPath));
        return {};
    }
    if (ok)
        *ok = true;
    return out;
}

qint64 ZipArchive::opensSoFar()
{
    return zaOpens.load();
}

// An empty entry and a missing one both return an empty array; ok is what tells them apart.
QByteArray ZipArchive::readEntry(const QString &zipPath, const QString &name, const QString &password, bool *ok)
{
    if (ok)
        *ok = false;
    zip_t *za = zaOpenRead(zipPath, nullptr);
    if (!za)
        return {};
    const zip_int64_t idx = zip_name_locate(za, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    QByteArray bytes;
    // zip_name_locate gives -1 for an unknown name, and the test on idx keeps that from being used
    // as an entry number.
    bool good = idx >= 0 && zaReadAll(za, zip_uint64_t(idx), password.toUtf8(),
                                      [&bytes](const char *b, qint64 n) {
                                          bytes.append(b, qsizetype(n));
                                          return true;
                                      },
                                      nullptr);
    zip_discard(za);
    if (ok)
        *ok = good;
    return good ? bytes : QByteArray();
}

}  // namespace qx
