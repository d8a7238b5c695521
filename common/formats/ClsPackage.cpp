/*
 * Reads a package archive into memory, looks entries up by key as bytes, text or pictures, and
 * writes new packages. Load() unpacks the archive once and joins each index record to its file's
 * bytes; lookups then work on that table and never go back to the disk. Storing and finding both
 * pass the key through pkKey(), which is what makes them agree. Build() is static, touches no
 * loaded package and writes the layout that Load() expects.
 */
#include "common/formats/ClsPackage.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include "common/formats/FormatsSettings.h"
#include "common/formats/JsonObject.h"
#include "common/helpers/ZipArchive.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"

using namespace qx::formats;
using qx::ZipArchive;
using qx::ZipSource;

namespace {
const QString kPkIndex = QStringLiteral("package.idx");

// Outer blanks are dropped as well as case, so " Logo " and "Logo" name the same entry.
QString pkKey(const QString &key)
{
    return qx::foldTr(key.trimmed());
}
}  // namespace

bool ClsPackage::Load(const QString &path)
{
    // The old content goes first, so a failed load leaves an empty package, with only the path and
    // the error text set.
    entries_.clear();
    loaded_ = false;
    path_ = path;
    error_.clear();
    bool ok = false;
    // One pass over the archive: opening and checking it per entry made large
    // packages load in quadratic time.
    const QHash<QString, QByteArray> files = ZipArchive::readAll(path, QString(), &ok, nullptr, maxUnpackBytes());
    JsonObject idx;
    if (!ok || !files.contains(kPkIndex) || !idx.load(QString::fromUtf8(files.value(kPkIndex)))
        || !idx.at(QStringLiteral("entries")).isArray()) {
        error_ = QStringLiteral("'%1' tema paketi okunamadı.").arg(path);
        return false;
    }
    const JsonObject list = idx.at(QStringLiteral("entries"));
    // Records gather in a local table and reach entries_ only when all of them are good; one bad
    // record fails the whole load.
    QHash<QString, Entry> read;
    for (int i = 0; i < list.size(); ++i) {
        const JsonObject e = list.at(i);
        const QString key = e.text(QStringLiteral("key"));
        const QString file = e.text(QStringLiteral("file"));
        const auto found = files.constFind(file);
        if (key.trimmed().isEmpty() || found == files.constEnd()) {
            error_ = QStringLiteral("'%1' tema paketinde '%2' kaydı bozuk.").arg(path, key);
            return false;
        }
        // When two keys fold to the same form, the later record replaces the earlier one.
        read.insert(pkKey(key), Entry{int(e.integer(QStringLiteral("kind"))), found.value()});
    }
    entries_ = std::move(read);
    loaded_ = true;
    return true;
}

// Gives the folded keys, not the spelling in the index. They are sorted because a QHash has no
// fixed order.
QStringList ClsPackage::keys() const
{
    QStringList k = entries_.keys();
    k.sort();
    return k;
}

bool ClsPackage::contains(const QString &key) const
{
    return entries_.contains(pkKey(key));
}

// A missing key and an entry without data both give an empty array; contains() tells them apart.
QByteArray ClsPackage::rawData(const QString &key) const
{
    return entries_.value(pkKey(key)).data;
}

void ClsPackage::missing(const QString &key, bool showMessage) const
{
    if (showMessage)
        qx::showMessage(QStringLiteral("Tema paketinde '%1' bulunamadı.").arg(key), QStringLiteral("Tema Paketi"),
                        qx::MsgOk, qx::IconExclamation);
}

QString ClsPackage::GetDataAsString(const QString &key, bool showMessage) const
{
    auto it = entries_.constFind(pkKey(key));
    if (it == entries_.constEnd()) {
        missing(key, showMessage);
        return {};
    }
    return QString::fromUtf8(it->data);
}

QImage ClsPackage::picture(const QString &key, const char *format, bool showMessage) const
{
    auto it = entries_.constFind(pkKey(key));
    QImage img;
    // The named format is tried first, then Qt is left to detect it from the data, so a PNG asked
    // for as BMP still loads. The end test stands first in each condition because `it` may not be
    // dereferenced there. The message therefore covers undecodable entries as well as missing
    // ones.
    if (it == entries_.constEnd() || !img.loadFromData(it->data, format)) {
        if (it == entries_.constEnd() || it->data.isEmpty() || !img.loadFromData(it->data)) {
            missing(key, showMessage);
            return {};
        }
    }
    return img;
}

QImage ClsPackage::GetDataAsPicture_FromBMP(const QString &key, bool showMessage) const
{
    return picture(key, "BMP", showMessage);
}

QImage ClsPackage::GetDataAsPicture_FromJPEG(const QString &key, bool showMessage) const
{
    return picture(key, "JPEG", showMessage);
}

PackagePicture ClsPackage::GetData(int kind, const QString &key, bool showMessage) const
{
    PackagePicture p;
    // The caller's kind picks the decoder, not the kind stored with the entry. Any other kind
    // gives nullptr, which leaves detection to Qt.
    const char *format = kind == KindBmp ? "BMP" : kind == KindJpeg ? "JPEG" : kind == KindPng ? "PNG" : nullptr;
    QImage img = picture(key, format, showMessage);
    if (img.isNull()) {
        img = QImage(1, 1, QImage::Format_RGB32);
        img.fill(Qt::white);
    } else {
        p.found = true;
    }
    p.picture = img;
    p.width = img.width();
    p.height = img.height();
    return p;
}

// Keys should be non-blank and differ after folding: Load() rejects a package with a blank key and
// keeps only the last of equal ones.
bool ClsPackage::Build(const QString &path, const QList<Item> &items, QString *error)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    JsonObject idx;
    idx.setInteger(QStringLiteral("format"), 1);
    JsonObject list = idx.setArray(QStringLiteral("entries"));
    QList<ZipSource> files;
    int n = 0;
    for (const Item &it : items) {
        // Files are named by position, e0000.bin, e0001.bin and so on, so a key may hold
        // characters that a file name cannot. Four digits is a minimum: item 10000 becomes
        // e10000.bin.
        const QString file = QStringLiteral("e%1.bin").arg(n++, 4, 10, QLatin1Char('0'));
        JsonObject e = list.appendObject();
        e.setText(QStringLiteral("key"), it.key);
        e.setInteger(QStringLiteral("kind"), it.kind);
        e.setText(QStringLiteral("file"), file);
        QFile f(dir.filePath(file));
        // A short write counts as failure. The file closes at the end of each pass, so its bytes
        // are on disk before zipping.
        if (!f.open(QIODevice::WriteOnly) || f.write(it.data) != it.data.size())
            return false;
        files.append({dir.filePath(file), file});
    }
    QFile f(dir.filePath(kPkIndex));
    const QByteArray text = idx.toText(false).toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return false;
    // This file is still in scope when the archive is made, so it is closed by hand to flush the
    // buffered index.
    f.close();
    files.prepend({dir.filePath(kPkIndex), kPkIndex});
    return ZipArchive::zipFiles(path, files, QString(), error);
}
