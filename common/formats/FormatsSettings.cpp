/*
 * Reads and writes installation settings, keeps three size limits cached in atomics, loads whole
 * input files within such a limit, and reads or creates the secret key files under the settings
 * folder. One mutex guards the folder override and the text of the last secret error. Both secret
 * functions clear that text when they start, so it describes the latest call from whichever thread
 * made it. A limit is looked up on first use and again after a "Limits" value is set through
 * setSettingValue().
 */
#include "common/formats/FormatsSettings.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QStandardPaths>
#include <QtCore/QUuid>
#include <atomic>
#include <sys/stat.h>
#include <openssl/rand.h>
#include <unistd.h>

#include "common/helpers/MdlReg.h"

namespace qx::formats {

namespace {
QMutex fsMutex;
QString fsFolderOverride;
QString fsSecretError;
// -1 means not read yet; fsLimit() takes only a positive value as cached.
std::atomic<qint64> fsMaxReply{-1};
std::atomic<qint64> fsMaxUnpack{-1};
std::atomic<qint64> fsMaxInput{-1};

// Text that is missing, not a number, zero or negative gives the default, and that default is
// cached too, so the store is not asked again on each call.
qint64 fsLimit(std::atomic<qint64> &cache, const char *key, qint64 def)
{
    qint64 v = cache.load();
    if (v > 0)
        return v;
    bool ok = false;
    v = settingValue(QStringLiteral("Limits"), QString::fromLatin1(key)).trimmed().toLongLong(&ok);
    if (!ok || v <= 0)
        v = def;
    cache = v;
    return v;
}
}  // namespace

qint64 maxReplyBytes()
{
    return fsLimit(fsMaxReply, "MaxReplyBytes", kDefaultMaxReplyBytes);
}

qint64 maxUnpackBytes()
{
    return fsLimit(fsMaxUnpack, "MaxUnpackBytes", kDefaultMaxUnpackBytes);
}

qint64 maxInputFileBytes()
{
    return fsLimit(fsMaxInput, "MaxInputFileBytes", kDefaultMaxInputFileBytes);
}

bool readInputFile(const QString &path, QByteArray &out, QString *why)
{
    out.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (why)
            *why = QStringLiteral("'%1' dosyası açılamadı: %2").arg(QFileInfo(path).fileName(), f.errorString());
        return false;
    }
    const qint64 size = f.size(), cap = maxInputFileBytes();
    // A file of exactly the limit is still read.
    if (size > cap) {
        if (why)
            *why = QStringLiteral("'%1' dosyası çok büyük (%2 MB); en çok %3 MB okunur. Sınır ayarı: Limits/MaxInputFileBytes")
                       .arg(QFileInfo(path).fileName())
                       .arg(double(size) / (1 << 20), 0, 'f', 1)
                       .arg(double(cap) / (1 << 20), 0, 'f', 0);
        return false;
    }
    out = f.readAll();
    // A read error, or a file that grew or shrank after its size was taken, shows up as a
    // different length. The caller then gets an empty buffer and never part of a file.
    if (out.size() != size) {
        out.clear();
        if (why)
            *why = QStringLiteral("'%1' dosyası okunamadı: %2").arg(QFileInfo(path).fileName(), f.errorString());
        return false;
    }
    return true;
}

QString installSecretError()
{
    QMutexLocker lock(&fsMutex);
    return fsSecretError;
}

// Installation-wide values live in the machine hive of the settings store.
QString settingValue(const QString &section, const QString &key, const QString &def)
{
    return MdlReg::RegValue(MdlReg::RegRead, section, key, def, MdlReg::HKEY_LOCAL_MACHINE).toString();
}

void setSettingValue(const QString &section, const QString &key, const QString &value)
{
    // All three limits are dropped whichever key of the section is written; each is read anew at
    // its next use.
    if (section.compare(QLatin1String("Limits"), Qt::CaseInsensitive) == 0) {
        fsMaxReply = -1;
        fsMaxUnpack = -1;
        fsMaxInput = -1;
    }
    // An empty value deletes the entry, so later reads fall back to the caller's default.
    if (value.isEmpty())
        MdlReg::RegValue(MdlReg::RegDelete, section, key, QVariant(), MdlReg::HKEY_LOCAL_MACHINE);
    else
        MdlReg::RegValue(MdlReg::RegWrite, section, key, value, MdlReg::HKEY_LOCAL_MACHINE);
}

void setSettingsFolder(const QString &path)
{
    QMutexLocker lock(&fsMutex);
    fsFolderOverride = path;
}

// A folder set in code wins over the environment variable, and that wins over the store's own
// folder; an empty value at either step counts as not set. Takes fsMutex, so it must not be called
// with the lock held.
QString settingsFolder()
{
    QMutexLocker lock(&fsMutex);
    if (!fsFolderOverride.isEmpty())
        return fsFolderOverride;
    if (const QByteArray env = qgetenv("QUXOR_SETTINGS_DIR"); !env.isEmpty())
        return QString::fromLocal8Bit(env);
    return MdlReg::storeFolder();
}

namespace {
// The key file's text; "" when missing. A file others can reach, or one that
// is there but cannot be read, is refused with its reason (caller holds fsMutex).
QString fsReadKeyFile(const QString &path, bool *refused)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // A file that is simply absent leaves refused unset, which is what allows installSecret()
        // to create one.
        if (QFileInfo::exists(path)) {
            fsSecretError = QStringLiteral("'%1' anahtar dosyası okunamıyor; dosyanın izinlerini ve sahibini "
                                           "denetleyin.")
                                .arg(path);
            *refused = true;
        }
        return {};
    }
    // A key others can read or replace is no secret any more: refuse it
    // rather than go on with it.
    struct stat st {};
    // Checks the opened handle and not the path, so the file examined is the one that is read.
    // Mode 0600 passes; 0640 leaves a group bit in the mask and is refused, as is a file of
    // another owner.
    if (::fstat(f.handle(), &st) != 0 || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0 || st.st_uid != ::getuid()) {
        fsSecretError = QStringLiteral("'%1' anahtar dosyasına başka kullanıcılar da erişebiliyor; dosya "
                                       "kullanılmadı. Dosyanın izinlerini yalnız sahibi okuyup yazacak "
                                       "biçimde (0600) düzeltin.")
                            .arg(path);
        *refused = true;
        return {};
    }
    const QString t = QString::fromLatin1(f.readAll()).trimmed();
    // Fewer than 32 characters after trimming counts as no key, without setting refused.
    return t.size() >= 32 ? t : QString();
}

// Reaches fsMutex through settingsFolder(). QMutex is not recursive by default, so callers build
// the path before they lock.
QString fsKeyPath(const char *name)
{
    const QString dir = QDir(settingsFolder()).filePath(QStringLiteral("keys"));
    return QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".key"));
}
}  // namespace

QString existingInstallSecret(const char *name)
{
    const QString path = fsKeyPath(name);
    QMutexLocker lock(&fsMutex);
    fsSecretError.clear();
    bool refused = false;
    const QString t = fsReadKeyFile(path, &refused);
    // A refused file already has its own reason, which this general text must not overwrite.
    if (t.isEmpty() && !refused)
        fsSecretError = QStringLiteral("'%1' anahtar dosyası yok ya da geçersiz.").arg(path);
    return t;
}

QString installSecret(const char *name)
{
    const QString path = fsKeyPath(name);
    const QString dir = QFileInfo(path).absolutePath();
    QMutexLocker lock(&fsMutex);
    fsSecretError.clear();
    bool refused = false;
    auto readBack = [&path, &refused]() { return fsReadKeyFile(path, &refused); };
    // A refused file ends the call here, so no new key is made in place of one that exists but may
    // not be used.
    if (QString t = readBack(); !t.isEmpty() || refused)
        return t;
    if (!QDir().mkpath(dir)) {
        fsSecretError = QStringLiteral("'%1' klasörü oluşturulamadı.").arg(dir);
        return {};
    }
    // Narrows the folder to its owner, also when it existed before with wider rights.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    unsigned char raw[32];
    if (RAND_bytes(raw, sizeof raw) != 1)
        return {};
    // 32 random bytes give 64 hex digits, well above the minimum that fsReadKeyFile() accepts.
    const QByteArray text = QByteArray(reinterpret_cast<const char *>(raw), sizeof raw).toHex();
    // Written under a temporary name with owner-only rights and then linked
    // into place: link() never replaces a key another process made first.
    const QString tmp = path + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QFile f(tmp);
        // NewOnly fails if the name is taken, and the rights are passed at creation, so the file
        // never exists with wider ones.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return {};
        // flush() hands Qt's buffer to the system; without it the fsync() below could miss bytes.
        if (f.write(text) != text.size() || !f.flush()) {
            f.close();
            QFile::remove(tmp);
            return {};
        }
        ::fsync(f.handle());
    }
    const int rc = ::link(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData());
    QFile::remove(tmp);
    (void)rc;
    // The result of link() is not needed: whichever process linked first, reading the file back
    // gives both the same key.
    const QString t = readBack();
    // Also reached when a too short file already holds the name, since link() does not replace it.
    if (t.isEmpty() && fsSecretError.isEmpty())
        fsSecretError = QStringLiteral("'%1' anahtar dosyası oluşturulamadı.").arg(path);
    return t;
}

}  // namespace qx::formats
