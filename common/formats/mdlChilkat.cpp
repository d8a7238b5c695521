#include "common/formats/mdlChilkat.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include "common/formats/CipherKit.h"
#include "common/helpers/ZipArchive.h"
#include "common/formats/mdlChlString.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"

using namespace qx::formats;
using qx::ZipArchive;
using qx::ZipEntry;
using qx::ZipSource;

namespace {

QString ckNative(const QString &path)
{
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QMap<QString, QString> ckList(const QStringList &folders, bool recurse, const QStringList &patterns, bool wantDirs)
{
    QMap<QString, QString> out;
    for (const QString &folder : folders) {
        const QString f = ckNative(folder.trimmed());
        if (f.isEmpty() || !QFileInfo(f).isDir())
            continue;
        const QDir base(f);
        QDirIterator it(base.absolutePath(), (wantDirs ? QDir::Dirs : QDir::Files) | QDir::NoDotAndDotDot | QDir::Hidden,
                        recurse ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        while (it.hasNext()) {
            const QString p = it.next();
            bool match = patterns.isEmpty();
            for (const QString &pat : patterns)
                if (!pat.trimmed().isEmpty() && qx::likeMatch(p, ckNative(pat.trimmed())))
                    match = true;
            if (match)
                out.insert(p, base.relativeFilePath(p));
        }
    }
    return out;
}

}  // namespace

namespace mdlChilkat {

long puFileCopy_lng(const QString &source, const QString &target)
{
    QX_TRACE("mdlChilkat", "puFileCopy_lng");
    const QString s = ckNative(source), t = ckNative(target);
    if (s.isEmpty() || t.isEmpty() || !QFileInfo(s).isFile())
        return 0;
    if (QFileInfo(s).absoluteFilePath() == QFileInfo(t).absoluteFilePath())
        return 1;
    // Copy beside the target first, so a failed copy never costs the old target.
    const QString tmp = t + QStringLiteral(".") + mdlChlString::puNewGuid_str(2) + QStringLiteral(".tmp");
    if (!QFile::copy(s, tmp))
        return 0;
    QFile::remove(t);
    if (!QFile::rename(tmp, t)) {
        QFile::remove(tmp);
        return 0;
    }
    return 1;
}

long puFileDelete_lng(const QString &path)
{
    QX_TRACE("mdlChilkat", "puFileDelete_lng");
    const QString p = ckNative(path);
    if (p.trimmed().isEmpty() || !QFileInfo(p).isFile())
        return 0;
    return QFile::remove(p) ? 1 : 0;
}

long puFileExists_lng(const QString &path)
{
    QX_TRACE("mdlChilkat", "puFileExists_lng");
    const QString p = ckNative(path);
    if (p.trimmed().isEmpty())
        return 0;
    const QFileInfo fi(p);
    if (fi.isFile())
        return 1;
    if (fi.exists())
        return 0;  // a folder is not a file
    // Absent, or its folder cannot be searched.
    const QFileInfo dir(fi.absolutePath());
    return dir.exists() && !dir.isExecutable() ? -1 : 0;
}

QVariant puFolderCreate_var(const QString &path, bool pathIsFile)
{
    QX_TRACE("mdlChilkat", "puFolderCreate_var");
    QString p = ckNative(path.trimmed());
    if (p.isEmpty())
        return 0;
    if (pathIsFile)
        p = QFileInfo(p).absolutePath();
    return QDir().mkpath(p) ? 1 : 0;
}

QString puFileName_str(const QString &path)
{
    QX_TRACE("mdlChilkat", "puFileName_str");
    QString p = ckNative(path);
    if (p.isEmpty())
        return {};
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

QString puFileBaseName_str(const QString &path)
{
    QX_TRACE("mdlChilkat", "puFileBaseName_str");
    const QString name = puFileName_str(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

QString puFolderName_str(const QString &path, bool withSeparator)
{
    QX_TRACE("mdlChilkat", "puFolderName_str");
    const QString p = ckNative(path);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    return withSeparator ? p.left(slash + 1) : p.left(slash);
}

QMap<QString, QString> puFileList_dic(const QStringList &folders, bool recurse, const QStringList &patterns)
{
    QX_TRACE("mdlChilkat", "puFileList_dic");
    return ckList(folders, recurse, patterns, false);
}

QMap<QString, QString> puFolderList_dic(const QStringList &folders, bool recurse, const QStringList &patterns)
{
    QX_TRACE("mdlChilkat", "puFolderList_dic");
    return ckList(folders, recurse, patterns, true);
}

std::shared_ptr<CsvTable> puCsvLoad_obj(const QString &source, bool fromFile, const QString &charset, int option,
                                        const QString &delimiter, bool hasColumnNames)
{
    QX_TRACE("mdlChilkat", "puCsvLoad_obj");
    (void)option;
    auto t = std::make_shared<CsvTable>();
    t->setDelimiter(delimiter.isEmpty() ? QLatin1Char(';') : delimiter.at(0));
    t->setHasColumnNames(hasColumnNames);
    if (!source.isEmpty()) {
        if (fromFile)
            t->loadFile(ckNative(source), charset.isEmpty() ? QStringLiteral("utf-8") : charset);
        else
            t->loadText(source);
    }
    return t;
}

std::shared_ptr<CsvTable> puCsvDelimiterChange_obj(std::shared_ptr<CsvTable> &table, const QString &delimiter)
{
    QX_TRACE("mdlChilkat", "puCsvDelimiterChange_obj");
    if (!table)
        table = std::make_shared<CsvTable>();
    // The table's own text read again with the new delimiter.
    const QString text = table->toCsv();
    CsvTable re;
    re.setDelimiter(delimiter.isEmpty() ? QLatin1Char(';') : delimiter.at(0));
    re.setHasColumnNames(table->hasColumnNames());
    if (re.loadText(text) != CsvTable::Ok)
        return table;
    *table = re;
    return table;
}

int puCsvColumnIndex_int(const CsvTable &table, const QString &name)
{
    QX_TRACE("mdlChilkat", "puCsvColumnIndex_int");
    return table.columnIndex(name);
}

QList<int> puCsvFilter_var(const CsvTable &table, const QStringList &conditions)
{
    QX_TRACE("mdlChilkat", "puCsvFilter_var");
    return table.filterRows(conditions);
}

XmlNode puXmlLoadUnpack_obj(const QString &source, bool fromFile, const QString &rootTag)
{
    QX_TRACE("mdlChilkat", "puXmlLoadUnpack_obj");
    if (source.isEmpty()) {
        XmlNode n(rootTag);
        n.setEncoding(QStringLiteral("ISO-8859-9"));
        return n;
    }
    XmlNode n = mdlChlString::puXmlLoad_obj(fromFile ? ckNative(source) : source, fromFile);
    (void)mdlChlString::puXmlUnpack(n); // a node that does not unpack stays as it came: its fields then read empty
    return n;
}

namespace {

void ckPack(XmlNode node, int zipMode, bool crypto)
{
    if (zipMode == 1 && !node.content().isEmpty()) {
        if (node.zipContent())  // marked only when packed: a reader would unpack plain text
            node.setAttr(QStringLiteral("_zipContent"), QStringLiteral("1"));
    } else if (zipMode == 2) {
        if (node.zipTree())
            node.setAttr(QStringLiteral("_zipTree"), QStringLiteral("1"));
    }
    if (crypto && !node.content().isEmpty()) {
        const QString enc = mdlChlString::puXmlCipherText_str(node.content());
        if (enc.isEmpty()) {
            node.setContent(QString());  // never leave the plain text behind a cipher mark
            node.setAttr(QStringLiteral("_crypto"), QStringLiteral("1"));
            return;
        }
        node.setContent(enc);
        node.setAttr(QStringLiteral("_crypto"), QStringLiteral("1"));
    }
}

void ckSetAttrs(XmlNode node, const QStringList &pairs)
{
    for (int i = 0; i < pairs.size(); i += 2) {
        QString name = pairs[i].trimmed();
        if (name.isEmpty())
            name = QStringLiteral("none");
        node.setAttr(name, pairs.value(i + 1).trimmed());
    }
}

}  // namespace

XmlNode puXmlNode_obj(XmlNode parent, int zipMode, bool crypto, bool createNew, const QString &tag,
                      const QString &content, const QStringList &attributePairs)
{
    QX_TRACE("mdlChilkat", "puXmlNode_obj");
    if (parent.isNull())
        return XmlNode::null();
    XmlNode node = createNew ? XmlNode::null() : parent.childByTag(tag);
    if (node.isNull())
        node = parent.newChild(tag);
    node.setContent(content);
    ckSetAttrs(node, attributePairs);
    ckPack(node, zipMode, crypto);
    return node;
}

long puXmlNewChild_lng(XmlNode node, const QString &tagPath, const QString &content, int zipMode, bool crypto,
                       const QStringList &attributePairs)
{
    QX_TRACE("mdlChilkat", "puXmlNewChild_lng");
    if (node.isNull() || tagPath.trimmed().isEmpty())
        return 0;
    XmlNode child = node.newChildPath(tagPath, content);
    if (child.isNull())
        return 0;
    ckSetAttrs(child, attributePairs);
    ckPack(child, zipMode, crypto);
    return 1;
}

long puZipFolder_lng(const QString &zipFile, const QString &folder, const QString &password)
{
    QX_TRACE("mdlChilkat", "puZipFolder_lng");
    return ZipArchive::zipFolder(ckNative(zipFile), ckNative(folder), password) ? 1 : 0;
}

int puZipFiles_int(const QString &zipPath, int flag, const QStringList &files)
{
    QX_TRACE("mdlChilkat", "puZipFiles_int");
    const QString zp = ckNative(zipPath);
    if (!QFileInfo(QFileInfo(zp).absolutePath()).isDir())
        return 0;
    QList<ZipSource> sources;
    QTemporaryDir keep;
    if (flag != 0 && QFileInfo(zp).isFile()) {
        if (!keep.isValid() || !ZipArchive::unzip(zp, keep.path()))
            return 0;
        QDirIterator it(keep.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            sources.append({p, QDir(keep.path()).relativeFilePath(p)});
        }
    }
    int added = 0;
    for (const QString &f : files) {
        const QString p = ckNative(f);
        if (!QFileInfo(p).isFile())
            continue;
        const QString name = QFileInfo(p).fileName();
        sources.removeIf([&](const ZipSource &s) { return s.name == name; });
        sources.append({p, name});
        ++added;
    }
    if (added == 0)
        return 0;
    return ZipArchive::zipFiles(zp, sources) ? added : 0;
}

long puUnzip_lng(const QString &zipFile, const QString &folder, const QString &password)
{
    QX_TRACE("mdlChilkat", "puUnzip_lng");
    return ZipArchive::unzip(ckNative(zipFile), ckNative(folder), password) ? 1 : 0;
}

QStringList puZipList_var(const QString &zipFile)
{
    QX_TRACE("mdlChilkat", "puZipList_var");
    QStringList out;
    bool ok = false;
    for (const auto &e : ZipArchive::list(ckNative(zipFile), &ok))
        out << e.name;
    return out;
}

QString puMd5Hex_str(const QString &value, bool isFile)
{
    QX_TRACE("mdlChilkat", "puMd5Hex_str");
    const QByteArray d = isFile ? fileDigest(ckNative(value), false) : md5(value.toUtf8());
    return d.isEmpty() ? QString() : QString::fromLatin1(d.toHex().toUpper());
}

QString puSha256Hex_str(const QString &value, bool isFile)
{
    QX_TRACE("mdlChilkat", "puSha256Hex_str");
    const QByteArray d = isFile ? fileDigest(ckNative(value), true) : sha256(value.toUtf8());
    return d.isEmpty() ? QString() : QString::fromLatin1(d.toHex().toUpper());
}

QString puBase64_str(const QString &text, const QString &mode, bool mimeForm)
{
    QX_TRACE("mdlChilkat", "puBase64_str");
    if (text.isEmpty())
        return {};
    if (mode.trimmed().toLower() == QLatin1String("d")) {
        QByteArray raw = text.toLatin1();
        raw.replace("\r", "").replace("\n", "");
        const auto decoded = QByteArray::fromBase64Encoding(raw, QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? QString::fromUtf8(decoded.decoded) : QString();
    }
    const QByteArray enc = text.toUtf8().toBase64();
    if (!mimeForm)
        return QString::fromLatin1(enc);
    QByteArray out;
    for (qsizetype i = 0; i < enc.size(); i += 76) {
        if (i)
            out += "\r\n";
        out += enc.mid(i, 76);
    }
    return QString::fromLatin1(out);
}

QString puTextBetween_str(const QString &text, const QString &after, const QString &beginMarker,
                          const QString &endMarker)
{
    QX_TRACE("mdlChilkat", "puTextBetween_str");
    QString t = text;
    if (!after.isEmpty()) {
        const qsizetype a = t.indexOf(after);
        if (a < 0)
            return {};
        t = t.mid(a + after.size());
    }
    if (beginMarker.isEmpty()) {
        if (endMarker.isEmpty())
            return t;
        const qsizetype e = t.indexOf(endMarker);
        return e < 0 ? t : t.left(e);
    }
    const qsizetype b = t.indexOf(beginMarker);
    if (b < 0)
        return {};
    const qsizetype start = b + beginMarker.size();
    if (endMarker.isEmpty())
        return t.mid(start);
    const qsizetype e = t.indexOf(endMarker, start);
    return e < 0 ? QString() : t.mid(start, e - start);
}

QString puTrimInsideSpaces_str(const QString &text)
{
    QX_TRACE("mdlChilkat", "puTrimInsideSpaces_str");
    QString t = text;
    t.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString out;
    out.reserve(t.size());
    bool lastBlank = false;
    for (const QChar c : t) {
        if (c == QLatin1Char(' ')) {
            if (!lastBlank)
                out += c;
            lastBlank = true;
        } else {
            out += c;
            lastBlank = false;
        }
    }
    return out;
}

}  // namespace mdlChilkat
