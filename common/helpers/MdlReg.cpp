#include "common/helpers/MdlReg.h"
#include "common/helpers/VbValue.h"

#include "common/helpers/HostSystem.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/TextCodec.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QSaveFile>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>
#include <cmath>
#include <memory>
#include <utility>

namespace MdlReg {

namespace {

// The registry ignores letter case in key and value names; the INI files keep
// the spelling of the first write and every lookup folds it.
struct LayoutEntry
{
    QString key;
    QString value;
};
struct LayoutSection
{
    QString name;
    QMap<QString, LayoutEntry> values;  // folded key → entry
};

struct RegState
{
    QMutex lock;
    QString storeFolder;
    QString settingsRoot = QStringLiteral("QUXOR");
    bool layoutLoaded = false;
    QString layoutPath;  // the file the loaded layout came from
    bool layoutDirty = false;
    bool saveAtExit = false;
    QMap<QString, LayoutSection> layout;  // folded section → section
};

RegState &regState()
{
    static RegState s;
    return s;
}

QString regStoreFolderLocked()
{
    QString base = regState().storeFolder;
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return qx::withTrailingSlash(base) + QStringLiteral("QUXOR/");
}

// Names compare like registry names: case-insensitive with the dotted and
// dotless i treated as one letter, so "BILANCOEK" finds "bilancoEk".
QString regFold(const QString &s)
{
    QString t(s);
    for (QChar &c : t)
        if (c == QChar(0x0130) || c == QChar(0x0131))
            c = QLatin1Char('i');
    return t.toCaseFolded();
}

QString regGroupPath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (QString &p : parts)
        p = p.trimmed();
    parts.removeAll(QString());
    return parts.join(QLatin1Char('/'));
}

QString regValueName(const QString &key)
{
    // The unnamed value of a registry key.
    return key.isEmpty() ? QStringLiteral("(Default)") : key;
}

// A registry value name may hold "/" and "\\", which QSettings would take as
// groups: in the INI files both are escaped, and so is the escape character.
QString regIniName(const QString &key)
{
    QString n = regValueName(key);
    n.replace(QLatin1Char('%'), QLatin1String("%25"));
    n.replace(QLatin1Char('/'), QLatin1String("%2F"));
    n.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return n;
}

// A line QSettings cannot parse (no "=", an unclosed "[") makes every later
// sync of the file fail. Such a line is kept out of what QSettings sees and
// put back, as it was, at the end of its section when the file is written.
bool regIniLineDamaged(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';'))
        return false;
    if (t.startsWith('['))
        return !t.contains(']');
    return !t.contains('=');
}

// The "[name]" header a line starts, or an empty array.
QByteArray regIniHeader(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    return t.startsWith('[') && t.contains(']') ? t : QByteArray();
}

// QSettings reads INI files as UTF-8. A file that is not UTF-8 throughout
// (an older windows-1254 file, or a UTF-8 file with a bad byte) is read
// through a private copy in which each line that is not UTF-8 is taken as
// windows-1254, so that no letter turns into U+FFFD; so is a file with a
// damaged line, without that line. A read leaves the file as it is; only a
// write replaces it, with the copy as written and the damaged lines kept.
class RegIniFile
{
public:
    explicit RegIniFile(const QString &path) : file_(path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = f.readAll();
        f.close();
        bool utf8 = true;
        qx::decodeText(bytes, QStringLiteral("UTF-8"), &utf8);
        const QList<QByteArray> lines = bytes.split('\n');
        bool damaged = false;
        for (const QByteArray &l : lines)
            damaged = damaged || regIniLineDamaged(l);
        if (utf8 && !damaged)
            return;
        QByteArray fixed;
        fixed.reserve(bytes.size() + bytes.size() / 8);
        QByteArray header;
        bool first = true;
        for (const QByteArray &raw : lines) {
            bool ok = true;
            qx::decodeText(raw, QStringLiteral("UTF-8"), &ok);
            const QByteArray line = ok ? raw : qx::decodeWindows1254(raw).toUtf8();
            if (regIniLineDamaged(line)) {
                kept_.append({header, raw});
                continue;
            }
            if (!regIniHeader(line).isEmpty())
                header = regIniHeader(line);
            if (!first)
                fixed += '\n';
            first = false;
            fixed += line;
        }
        dir_ = std::make_unique<QTemporaryDir>();
        if (!dir_->isValid())
            return;
        const QString copy = dir_->filePath(QStringLiteral("copy.ini"));
        QFile out(copy);
        if (out.open(QIODevice::WriteOnly) && out.write(fixed) == fixed.size() && out.flush()) {
            copy_ = copy;
            read_ = fixed;
        }
    }

    // What QSettings opens.
    QString path() const { return copy_.isEmpty() ? file_ : copy_; }

    // After a write: the copy, as QSettings wrote it, replaces the file.
    bool commit(QSettings &s)
    {
        s.sync();
        if (s.status() != QSettings::NoError)
            return false;
        if (copy_.isEmpty())
            return true;
        QFile in(copy_);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        const QByteArray written = in.readAll();
        if (written == read_)
            return true;  // nothing changed: the file keeps its bytes
        const QByteArray whole = withKeptLines(written);
        QSaveFile out(file_);
        return out.open(QIODevice::WriteOnly) && out.write(whole) == whole.size() && out.commit();
    }

private:
    // The damaged lines back in, each at the end of the section it stood in
    // (before the first section when it stood there); a section that has gone
    // comes back at the end with its lines.
    QByteArray withKeptLines(const QByteArray &written) const
    {
        if (kept_.isEmpty())
            return written;
        QList<QByteArray> lines = written.split('\n');
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        for (const auto &[header, raw] : kept_) {
            qsizetype at = -1;
            if (header.isEmpty()) {
                at = 0;
                while (at < lines.size() && regIniHeader(lines[at]).isEmpty())
                    ++at;
            } else {
                for (qsizetype i = 0; i < lines.size() && at < 0; ++i)
                    if (regIniHeader(lines[i]) == header) {
                        at = i + 1;
                        while (at < lines.size() && regIniHeader(lines[at]).isEmpty())
                            ++at;
                    }
                if (at < 0) {
                    lines << QByteArray() << header;
                    at = lines.size();
                }
            }
            // Before the blank line that ends the section, when there is one.
            while (at > 0 && at <= lines.size() && lines[at - 1].trimmed().isEmpty() && !header.isEmpty())
                --at;
            lines.insert(at, raw);
        }
        return lines.join('\n') + '\n';
    }

    QString file_;
    std::unique_ptr<QTemporaryDir> dir_;
    QString copy_;
    QByteArray read_;  // the copy as made
    QList<std::pair<QByteArray, QByteArray>> kept_;  // damaged lines with the header above them
};

QString regHiveFileLocked(qint32 hive)
{
    const QString folder = regStoreFolderLocked();
    if (hive == HKEY_CURRENT_USER)
        return folder + QStringLiteral("QUXOR-user.ini");
    return folder + QStringLiteral("QUXOR.ini");
}

QString regLayoutFileLocked()
{
    return regStoreFolderLocked() + QStringLiteral("layout-") + qx::userName() + QStringLiteral(".xml");
}

// Finds the stored spelling of `name` among `names`, ignoring case.
QString regMatchName(const QStringList &names, const QString &name)
{
    if (names.contains(name))
        return name;
    const QString f = regFold(name);
    for (const QString &n : names)
        if (regFold(n) == f)
            return n;
    return QString();
}

// Resolves a group path against the existing groups one level at a time, so a
// section written as "Muhasebe\Beyanname" is found as "muhasebe\beyanname".
QString regResolveGroup(QSettings &s, const QString &path)
{
    if (path.isEmpty())
        return QString();
    QStringList resolved;
    int opened = 0;
    bool exists = true;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        QString match;
        if (exists)
            match = regMatchName(s.childGroups(), part);
        if (match.isEmpty()) {
            exists = false;
            match = part;
        }
        resolved << match;
        if (exists) {
            s.beginGroup(match);
            ++opened;
        }
    }
    while (opened-- > 0)
        s.endGroup();
    return resolved.join(QLatin1Char('/'));
}

bool regGroupExists(QSettings &s, const QString &path)
{
    if (path.isEmpty())
        return !s.allKeys().isEmpty() || !s.childGroups().isEmpty();
    QString g = regResolveGroup(s, path);
    s.beginGroup(g);
    const bool found = !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
    s.endGroup();
    return found;
}

// --- Layout document ---------------------------------------------------------
void regLoadLayoutLocked()
{
    // The store's place follows the environment when no folder is set: a
    // layout loaded from another place is not this one's.
    const QString path = regLayoutFileLocked();
    if (regState().layoutLoaded && regState().layoutPath == path)
        return;
    regState().layoutLoaded = true;
    regState().layoutPath = path;
    regState().layoutDirty = false;
    regState().layout.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader xr(&f);
    LayoutSection *current = nullptr;
    while (!xr.atEnd()) {
        xr.readNext();
        if (xr.isStartElement()) {
            if (xr.name() == QLatin1String("section")) {
                const QString name = xr.attributes().value(QLatin1String("name")).toString();
                LayoutSection &sec = regState().layout[regFold(name)];
                if (sec.name.isEmpty())
                    sec.name = name;
                current = &sec;
            } else if (xr.name() == QLatin1String("value") && current) {
                const QString key = xr.attributes().value(QLatin1String("key")).toString();
                const QString text = xr.readElementText();
                current->values[regFold(key)] = LayoutEntry{key, text};
            }
        } else if (xr.isEndElement() && xr.name() == QLatin1String("section")) {
            current = nullptr;
        }
    }
    // A broken document keeps what was read before the fault; the next save
    // rewrites it whole.
}

bool regSaveLayoutLocked()
{
    const QString path = regLayoutFileLocked();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xw(&f);
    xw.setAutoFormatting(true);
    xw.writeStartDocument();
    xw.writeStartElement(QStringLiteral("layout"));
    for (const LayoutSection &sec : std::as_const(regState().layout)) {
        if (sec.values.isEmpty())
            continue;
        xw.writeStartElement(QStringLiteral("section"));
        xw.writeAttribute(QStringLiteral("name"), sec.name);
        for (const LayoutEntry &e : sec.values) {
            xw.writeStartElement(QStringLiteral("value"));
            xw.writeAttribute(QStringLiteral("key"), e.key);
            // A reader turns a raw CR into LF: CR goes out as a reference.
            const QStringList parts = e.value.split(QLatin1Char('\r'));
            for (qsizetype i = 0; i < parts.size(); ++i) {
                if (i > 0)
                    xw.writeEntityReference(QStringLiteral("#13"));
                xw.writeCharacters(parts[i]);
            }
            xw.writeEndElement();
        }
        xw.writeEndElement();
    }
    xw.writeEndElement();
    xw.writeEndDocument();
    return f.commit();
}

// Layout changes not yet saved by RegXmlSave are written when the program ends.
void regSaveAtExitLocked()
{
    if (regState().saveAtExit || !QCoreApplication::instance())
        return;
    regState().saveAtExit = true;
    qAddPostRoutine(&RegXmlSave);
}

QString regLayoutSectionName(const QString &section)
{
    QString s = section.trimmed();
    s.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return s;
}

QVariant regLayoutValueLocked(int op, const QString &section, const QString &key, const QVariant &value)
{
    regLoadLayoutLocked();
    const QString secName = regLayoutSectionName(section);
    const QString fs = regFold(secName);
    const QString fk = regFold(regValueName(key));
    switch (op) {
    case RegRead: {
        auto sit = regState().layout.constFind(fs);
        if (sit != regState().layout.constEnd()) {
            auto vit = sit->values.constFind(fk);
            if (vit != sit->values.constEnd())
                return vit->value;
        }
        return qx::isEmpty(value) ? QVariant(kRegNotFound) : value;
    }
    case RegWrite: {
        const QString text = qx::textOf(value);
        if (text.isEmpty())
            return value;
        LayoutSection &sec = regState().layout[fs];
        if (sec.name.isEmpty())
            sec.name = secName;
        LayoutEntry &e = sec.values[fk];
        if (e.key.isEmpty())
            e.key = regValueName(key);
        if (e.value != text) {
            e.value = text;
            regState().layoutDirty = true;
            regSaveAtExitLocked();
        }
        return value;
    }
    case RegDelete: {
        auto sit = regState().layout.find(fs);
        if (sit == regState().layout.end())
            return QVariant();
        if (key.isEmpty()) {
            regState().layout.erase(sit);
            regState().layoutDirty = true;
        } else if (sit->values.remove(fk) > 0) {
            regState().layoutDirty = true;
        }
        regSaveAtExitLocked();
        return QVariant();
    }
    default:
        return QVariant();
    }
}

QString regJoinRoot(const QString &root, const QString &section)
{
    const QString r = regGroupPath(root);
    const QString s = regGroupPath(section);
    if (r.isEmpty())
        return s;
    if (s.isEmpty())
        return r;
    return r + QLatin1Char('/') + s;
}

}  // namespace

void setStoreFolder(const QString &folder)
{
    QMutexLocker l(&regState().lock);
    regState().storeFolder = folder;
    // A new place means a new layout document.
    regState().layoutLoaded = false;
    regState().layoutDirty = false;
    regState().layout.clear();
}

QString storeFolder()
{
    QMutexLocker l(&regState().lock);
    return regStoreFolderLocked();
}

void setSettingsRoot(const QString &root)
{
    QMutexLocker l(&regState().lock);
    regState().settingsRoot = root;
}

QString settingsRoot()
{
    QMutexLocker l(&regState().lock);
    return regState().settingsRoot;
}

QString hiveFile(qint32 hive)
{
    QMutexLocker l(&regState().lock);
    return regHiveFileLocked(hive);
}

QString layoutFile()
{
    QMutexLocker l(&regState().lock);
    return regLayoutFileLocked();
}

QVariant RegValue(int op, const QString &section, const QString &key, const QVariant &value, qint32 hive)
{
    QMutexLocker l(&regState().lock);
    if (hive == 0)
        return regLayoutValueLocked(op, section, key, value);

    RegIniFile ini(regHiveFileLocked(hive));
    QSettings s(ini.path(), QSettings::IniFormat);
    const QString group = regResolveGroup(s, regJoinRoot(regState().settingsRoot, section));
    s.beginGroup(group);
    const QString name = regIniName(key);
    const QString stored = regMatchName(s.childKeys(), name);
    switch (op) {
    case RegRead:
        if (!stored.isEmpty()) {
            const QVariant v = s.value(stored);
            if (v.isValid())
                return v.toString();
        }
        return qx::isEmpty(value) ? QVariant(kRegNotFound) : value;
    case RegWrite: {
        const QString text = qx::textOf(value);
        if (text.isEmpty())
            return value;
        s.setValue(stored.isEmpty() ? name : stored, text);
        s.endGroup();
        // A file that could not be written stored nothing: Empty, not the value.
        return ini.commit(s) ? value : QVariant();
    }
    case RegDelete:
        if (key.isEmpty()) {
            s.endGroup();
            s.remove(group);
        } else if (!stored.isEmpty()) {
            s.remove(stored);
            s.endGroup();
        }
        ini.commit(s);
        return QVariant();
    default:
        return QVariant();
    }
}

QString RegApiValue(qint32 hive, const QString &keyPath, const QString &valueName, int type,
                    const QVariant &value, int op, const QString &defaultValue)
{
    QMutexLocker l(&regState().lock);
    RegIniFile ini(regHiveFileLocked(hive == 0 ? HKEY_CURRENT_USER : hive));
    QSettings s(ini.path(), QSettings::IniFormat);
    const QString group = regResolveGroup(s, regGroupPath(keyPath));
    s.beginGroup(group);
    const QString name = regIniName(valueName);
    const QString stored = regMatchName(s.childKeys(), name);
    if (op == RegRead) {
        if (stored.isEmpty())
            return defaultValue;
        const QString text = s.value(stored).toString();
        // 32-bit numbers keep their kind in the file, as the registry does.
        if (text.startsWith(QLatin1String("dword:"))) {
            bool ok = false;
            const quint32 n = text.mid(6).toUInt(&ok, 16);
            return ok ? QString::number(qint32(n)) : defaultValue;
        }
        return text;
    }
    if (op != RegWrite)
        return QString();
    QString text;
    if (type == REG_DWORD) {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        if (!ok)
            return QString();
        text = QStringLiteral("dword:%1").arg(quint32(n), 8, 16, QLatin1Char('0'));
    } else {
        text = qx::textOf(value);
    }
    s.setValue(stored.isEmpty() ? name : stored, text);
    s.endGroup();
    return ini.commit(s) ? (type == REG_DWORD ? QString::number(qint32(value.toLongLong())) : text)
                                            : QString();
}

bool RegKeyExist(qint32 hive, const QString &section)
{
    QMutexLocker l(&regState().lock);
    if (hive == 0) {
        regLoadLayoutLocked();
        return regState().layout.contains(regFold(regLayoutSectionName(section)));
    }
    RegIniFile ini(regHiveFileLocked(hive));
    QSettings s(ini.path(), QSettings::IniFormat);
    return regGroupExists(s, regJoinRoot(regState().settingsRoot, section));
}

QStringList RegValueNames(qint32 hive, const QString &section)
{
    QMutexLocker l(&regState().lock);
    QStringList out;
    if (hive == 0)
        return out;
    RegIniFile ini(regHiveFileLocked(hive));
    QSettings s(ini.path(), QSettings::IniFormat);
    const QString path = regJoinRoot(regState().settingsRoot, section);
    if (!regGroupExists(s, path))
        return out;
    s.beginGroup(regResolveGroup(s, path));
    for (QString n : s.childKeys()) {
        // The escapes of regIniName undone, the escape character last.
        n.replace(QLatin1String("%2F"), QLatin1String("/"));
        n.replace(QLatin1String("%5C"), QLatin1String("\\"));
        n.replace(QLatin1String("%25"), QLatin1String("%"));
        out << n;
    }
    s.endGroup();
    return out;
}

qint64 RegCountAdd(const QString &section, const QString &key, qint64 delta, qint32 hive)
{
    if (hive == 0)
        hive = HKEY_CURRENT_USER;  // counters are shared values, not layout
    QString lockPath;
    {
        QMutexLocker l(&regState().lock);
        lockPath = regHiveFileLocked(hive) + QStringLiteral(".count.lock");
        QDir().mkpath(QFileInfo(lockPath).absolutePath());
    }
    // Other processes count in the same file: read and write under one lock.
    QLockFile lock(lockPath);
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(10000))
        return -1;
    bool ok = false;
    const qint64 now = RegValue(RegRead, section, key, QStringLiteral("0"), hive).toString().trimmed().toLongLong(&ok);
    const qint64 next = (ok ? now : 0) + delta;
    const QVariant stored = RegValue(RegWrite, section, key, QString::number(next), hive);
    return stored.isValid() ? next : -1;
}

void RegXmlSave()
{
    QMutexLocker l(&regState().lock);
    if (regState().layoutLoaded && regState().layoutDirty)
        regSaveLayoutLocked();
    regState().layoutLoaded = false;
    regState().layoutDirty = false;
    regState().layout.clear();
}

}  // namespace MdlReg
