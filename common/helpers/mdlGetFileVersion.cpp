#include "common/helpers/mdlGetFileVersion.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QStringList>

namespace mdlGetFileVersion {

namespace {
struct VersionState
{
    QMutex lock;
    std::function<QString(const QString &)> dbReader;
};
VersionState &versionState()
{
    static VersionState s;
    return s;
}

// The marks as UTF-8 ("·" is C2 B7) or as the single-byte code page (B7).
QString versionInBytes(const QByteArray &data)
{
    static const QByteArray starts[] = {QByteArray("${\xC2\xB7"), QByteArray("${\xB7")};
    static const QByteArray ends[] = {QByteArray("\xC2\xB7}"), QByteArray("\xB7}")};
    for (int k = 0; k < 2; ++k) {
        qsizetype from = 0;
        while (true) {
            const qsizetype s = data.indexOf(starts[k], from);
            if (s < 0)
                break;
            const qsizetype b = s + starts[k].size();
            const qsizetype e = data.indexOf(ends[k], b);
            if (e < 0 || e - b > 32)
                break;
            const QString v = VersionValidate(QString::fromLatin1(data.mid(b, e - b)));
            if (v != kNoVersion)
                return v;
            from = b;
        }
    }
    return QString();
}

QString versionOfFile(const QString &path, bool withDb)
{
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return kNoVersion;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        // Memory-mapped so a large database or executable costs no copy.
        const qint64 size = f.size();
        uchar *map = size > 0 ? f.map(0, size) : nullptr;
        const QByteArray data = map ? QByteArray::fromRawData(reinterpret_cast<const char *>(map), size) : f.readAll();
        const QString v = versionInBytes(data);
        if (map)
            f.unmap(map);
        if (!v.isEmpty())
            return v;
    }
    if (withDb) {
        std::function<QString(const QString &)> reader;
        {
            QMutexLocker l(&versionState().lock);
            reader = versionState().dbReader;
        }
        if (reader) {
            const QString v = VersionValidate(reader(path));
            if (v != kNoVersion)
                return v;
        }
    }
    return kNoVersion;
}
}  // namespace

QString VersionValidate(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.isEmpty() || parts.size() > 4)
        return kNoVersion;
    int n[3] = {0, 0, 0};
    for (int i = 0; i < parts.size() && i < 3; ++i) {
        const QString p = parts[i].trimmed();
        bool ok = !p.isEmpty();
        for (const QChar c : p)
            ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!ok)
            return kNoVersion;
        n[i] = p.toInt(&ok);
        if (!ok)
            return kNoVersion;
    }
    if (n[0] > 99 || n[1] > 99 || n[2] > 9999)
        return kNoVersion;
    return QStringLiteral("%1.%2.%3")
        .arg(n[0], 2, 10, QLatin1Char('0'))
        .arg(n[1], 2, 10, QLatin1Char('0'))
        .arg(n[2], 4, 10, QLatin1Char('0'));
}

QString FileVersion(const QString &filePath) { return versionOfFile(filePath, true); }
QString FileVersionNoDb(const QString &filePath) { return versionOfFile(filePath, false); }

void setDbVersionReader(std::function<QString(const QString &path)> reader)
{
    QMutexLocker l(&versionState().lock);
    versionState().dbReader = std::move(reader);
}

}  // namespace mdlGetFileVersion
