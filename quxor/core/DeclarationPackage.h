#pragma once
// Declaration packages: the accountant's declaration XML files read from
// their names (kind, taxpayer, period), the months and the files of a month,
// the package built from the ticked files with its manifest, and the
// packages listed for sending. A package replaces its XML files only once
// every file was read back whole from the finished archive.

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace DeclarationPackage {

struct DeclarationFile {
    bool selected = false;
    QString fileName;   // as listed in the folder
    QString entryName;  // name inside the package
    QString userCode, module, taxpayer, taxOffice, taxNo, kind;
    QDate first, last;  // null when missing
};

// <data root>/_data/_e-beyanname/xml/ and …/paket/
QString xmlFolder(const QString &dataRoot);
QString packageFolder(const QString &dataRoot);

// Reads a declaration file name; false when it has fewer than five parts.
// runningNumber stands in for an empty tax or identity number.
bool readName(const QString &fileName, int runningNumber, DeclarationFile *out);
QString entryName(const DeclarationFile &f);

// The folder's files whose name begins with the user code (any letter case)
// and ends in ".xml", in name order; unreadable names are left out.
QList<DeclarationFile> scan(const QString &folder, const QString &userCode);
// Distinct non-empty kinds in first-seen order.
QStringList kinds(const QList<DeclarationFile> &files);
// Month numbers covered by the files of those kinds, ascending.
QList<int> months(const QList<DeclarationFile> &files, const QStringList &selectedKinds);
// Files of those kinds and exactly that user code whose period covers the month.
QList<DeclarationFile> filesOfMonth(const QList<DeclarationFile> &files, const QStringList &selectedKinds,
                                    const QString &userCode, int month);

// "<user code>_yyyymmdd_hhmmss.pkt"
QString packageName(const QString &userCode, const QDateTime &when);
inline const QByteArray kManifest = QByteArrayLiteral("Beyanname-Manifest-Version: 1.0\r\n");
inline const QString kManifestEntry = QStringLiteral("beyanname-inf/beyanname.mf");

enum class BuildResult { Built, CopyFailed, ManifestFailed, ZipFailed, VerifyFailed };
struct BuildOutcome {
    BuildResult result = BuildResult::ZipFailed;
    QString detail;         // what failed, for the user's second line
    QStringList notDeleted; // packed files that could not be removed afterwards
};
// Packs the files (from the XML folder, in order) with the manifest into the
// package; the staging folder is made fresh under stagingParent and removed
// again. Any failed step leaves every XML file and an existing package as
// they were; on success the packed XML files are deleted.
BuildOutcome build(const QString &xmlFolder, const QList<DeclarationFile> &files, const QString &packagePath,
                   const QString &stagingParent);

// A package as the chooser lists it.
struct PackageRow {
    QString fileName;
    QDate date;    // null without a date part
    QString time;  // "hh:mm'ss", empty without a time part
};
PackageRow readPackageName(const QString &fileName);
// The folder's packages of the user code (name begins with it, ends in ".pkt"
// in any letter case), in name order.
QList<PackageRow> packages(const QString &folder, const QString &userCode);

}  // namespace DeclarationPackage
