/*
 * Reads declaration XML files by the parts of their names, selects them by kind and month, and
 * packs the chosen ones into a package. scan fills the list that kinds, months and filesOfMonth
 * work on. build copies the files to a temporary folder under their entry names, adds the
 * manifest, zips the folder and reads the archive back, and only then deletes the sources.
 * packageName and readPackageName are the two ends of one name format.
 */
#include "quxor/core/DeclarationPackage.h"

#include "common/helpers/ZipArchive.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <algorithm>

namespace DeclarationPackage {

namespace {

QString withSlash(const QString &root)
{
    return root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

QDate readDate(const QString &text)
{
    const QVariant v = mdlOlmazsaOlmaz::gdtTrhOnar(text);
    // Anything but a plain date becomes an invalid QDate, which months and filesOfMonth leave out.
    return v.typeId() == QMetaType::QDate ? v.toDate() : QDate();
}

QStringList namesIn(const QString &folder, const QString &prefix, const QString &suffix)
{
    QStringList out;
    const QFileInfoList list = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &fi : list) {
        const QString n = fi.fileName();
        // A prefix test, not a pattern: a user code may hold "*", "?" or "[".
        if (n.startsWith(prefix, Qt::CaseInsensitive) && n.endsWith(suffix, Qt::CaseInsensitive))
            out << n;
    }
    return out;
}

}  // namespace

QString xmlFolder(const QString &dataRoot)
{
    return withSlash(dataRoot) + QStringLiteral("_data/_e-beyanname/xml/");
}

QString packageFolder(const QString &dataRoot)
{
    return withSlash(dataRoot) + QStringLiteral("_data/_e-beyanname/paket/");
}

// Splits a name such as "U1-3-ACME-Merkez-123-KDV-date-date.xml" at the dashes. Five parts are
// required; kind and dates may be missing. *out is written only on success.
bool readName(const QString &fileName, int runningNumber, DeclarationFile *out)
{
    const QString name = fileName.trimmed();
    const QString base = QFileInfo(name).completeBaseName();
    QStringList parts = base.split(QLatin1Char('-'));
    if (parts.size() < 5)
        return false;
    for (QString &p : parts)
        p = p.trimmed();
    DeclarationFile f;
    f.fileName = name;
    f.userCode = parts.at(0);
    f.module = parts.at(1);
    f.taxpayer = parts.at(2);
    f.taxOffice = parts.at(3);
    // An empty tax number is replaced by the file's position in the scan, so that such files get
    // different entry names. The third file found gets "3".
    f.taxNo = parts.at(4).isEmpty() ? QString::number(runningNumber) : parts.at(4);
    f.kind = parts.value(5);
    if (parts.size() > 6)
        f.first = readDate(parts.at(6));
    // The end date is read only from exactly eight parts; otherwise it stays invalid.
    if (parts.size() == 8)
        f.last = readDate(parts.at(7));
    // Comes last because it is built from the fields set above.
    f.entryName = entryName(f);
    *out = f;
    return true;
}

QString entryName(const DeclarationFile &f)
{
    const QString fmt = QStringLiteral("ddMMyyyy");
    // With the dates 1 and 31 January 2024 the name is "Merkez_123_KDV_01012024-31012024.xml".
    // User code, module and taxpayer are not in it, so two files can share one entry name, which
    // build refuses.
    return f.taxOffice + QLatin1Char('_') + f.taxNo + QLatin1Char('_') + f.kind + QLatin1Char('_') + f.first.toString(fmt)
         + QLatin1Char('-') + f.last.toString(fmt) + QStringLiteral(".xml");
}

QList<DeclarationFile> scan(const QString &folder, const QString &userCode)
{
    QX_TRACE("DeclarationPackage", "TumDosyalariAl");
    QList<DeclarationFile> out;
    int n = 0;
    // The prefix "U1" also takes in the files of "U12"; filesOfMonth later compares the whole user
    // code.
    for (const QString &name : namesIn(folder, userCode, QStringLiteral(".xml"))) {
        ++n;
        DeclarationFile f;
        if (readName(name, n, &f))
            out << f;
    }
    return out;
}

QStringList kinds(const QList<DeclarationFile> &files)
{
    QStringList out;
    for (const DeclarationFile &f : files)
        if (!f.kind.isEmpty() && !out.contains(f.kind))
            out << f.kind;
    return out;
}

QList<int> months(const QList<DeclarationFile> &files, const QStringList &selectedKinds)
{
    QSet<int> seen;
    for (const QString &kind : selectedKinds)
        for (const DeclarationFile &f : files)
            if (f.kind == kind && f.first.isValid() && f.last.isValid())
                for (int m = f.first.month(); m <= f.last.month(); ++m)
                    seen.insert(m);
    QList<int> out(seen.begin(), seen.end());
    std::sort(out.begin(), out.end());
    return out;
}

QList<DeclarationFile> filesOfMonth(const QList<DeclarationFile> &files, const QStringList &selectedKinds,
                                    const QString &userCode, int month)
{
    QList<DeclarationFile> out;
    // The result follows the order of the selected kinds, then that of the files. A kind given
    // twice would list its files twice.
    for (const QString &kind : selectedKinds)
        for (const DeclarationFile &f : files)
            if (f.kind == kind && f.userCode == userCode && f.first.isValid() && f.last.isValid()
                && f.first.month() <= month && f.last.month() >= month) {
                DeclarationFile copy = f;
                // Every copy starts unselected, whatever the mark in the source list.
                copy.selected = false;
                out << copy;
            }
    return out;
}

QString packageName(const QString &userCode, const QDateTime &when)
{
    // User code "U1" on 31 January 2024 at 14:25:30 gives "U1_20240131_142530.pkt".
    return userCode + QLatin1Char('_') + when.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".pkt");
}

BuildOutcome build(const QString &xmlFolder, const QList<DeclarationFile> &files, const QString &packagePath,
                   const QString &stagingParent)
{
    QX_TRACE("DeclarationPackage", "Paketle");
    BuildOutcome out;
    QDir().mkpath(stagingParent);
    // The folder is removed when staging goes out of scope, so each early return below cleans up
    // after itself.
    QTemporaryDir staging(QDir(stagingParent).filePath(QStringLiteral("TmpQuxorEBeyan-XXXXXX")));
    if (!staging.isValid()) {
        out.result = BuildResult::CopyFailed;
        out.detail = QStringLiteral("Geçici klasör oluşturulamadı.");
        return out;
    }
    const QDir stage(staging.path());
    QHash<QString, QString> sourceOf;  // entry name → XML file
    for (const DeclarationFile &f : files) {
        const QString source = QDir(xmlFolder).filePath(f.fileName);
        // Two files under one entry name would leave one of them out.
        if (sourceOf.contains(f.entryName) || !QFile::copy(source, stage.filePath(f.entryName))) {
            out.result = BuildResult::CopyFailed;
            out.detail = QStringLiteral("Dosya kopyalanamadı: ") + f.fileName;
            return out;
        }
        sourceOf.insert(f.entryName, source);
    }
    QFile mf(stage.filePath(kManifestEntry));
    // The subfolder is made first because open does not create folders. Comparing the written
    // length and flushing bring out a full disk here rather than in the archive.
    if (!stage.mkpath(QStringLiteral("beyanname-inf")) || !mf.open(QIODevice::WriteOnly)
        || mf.write(kManifest) != kManifest.size() || !mf.flush()) {
        out.result = BuildResult::ManifestFailed;
        out.detail = QStringLiteral("Paket bilgi dosyası yazılamadı.");
        return out;
    }
    // Closed before zipping, so that the archive reads the finished file.
    mf.close();
    QString error;
    if (!qx::ZipArchive::zipFolder(packagePath, staging.path(), QString(), &error)) {
        out.result = BuildResult::ZipFailed;
        out.detail = error;
        return out;
    }
    // Each declaration must be in the archive byte for byte before its
    // file goes.
    bool ok = false;
    const QHash<QString, QByteArray> packed = qx::ZipArchive::readAll(packagePath, QString(), &ok, &error);
    bool whole = ok && packed.value(kManifestEntry) == kManifest;
    for (auto it = sourceOf.cbegin(); whole && it != sourceOf.cend(); ++it) {
        QFile src(it.value());
        // contains is tested because value gives an empty array for a missing entry, which would
        // equal an empty source file. The source is read again, so one changed since the copy also
        // fails.
        whole = src.open(QIODevice::ReadOnly) && packed.contains(it.key()) && packed.value(it.key()) == src.readAll();
    }
    if (!whole) {
        // A package that fails the comparison is removed, and the XML files are all still in
        // place.
        QFile::remove(packagePath);
        out.result = BuildResult::VerifyFailed;
        out.detail = error.isEmpty() ? QStringLiteral("Paket doğrulanamadı.") : error;
        return out;
    }
    for (const QString &source : std::as_const(sourceOf))
        if (!QFile::remove(source))
            out.notDeleted << QFileInfo(source).fileName();
    out.result = BuildResult::Built;
    return out;
}

PackageRow readPackageName(const QString &fileName)
{
    PackageRow row;
    row.fileName = fileName;
    // Cuts the four characters of ".pkt", then splits at the underscores. "20240131" becomes 31
    // January 2024 and "142530" becomes "14:25'30"; a date part that is not a number gives an
    // invalid date.
    const QStringList parts = fileName.left(fileName.size() - 4).split(QLatin1Char('_'));
    if (parts.size() > 1) {
        const QString d = parts.at(1);
        row.date = QDate(d.left(4).toInt(), d.mid(4, 2).toInt(), d.right(2).toInt());
    }
    if (parts.size() > 2) {
        const QString t = parts.at(2);
        row.time = t.mid(0, 2) + QLatin1Char(':') + t.mid(2, 2) + QLatin1Char('\'') + t.mid(4, 2);
    }
    return row;
}

QList<PackageRow> packages(const QString &folder, const QString &userCode)
{
    QList<PackageRow> out;
    for (const QString &name : namesIn(folder, userCode, QStringLiteral(".pkt")))
        out << readPackageName(name);
    return out;
}

}  // namespace DeclarationPackage
