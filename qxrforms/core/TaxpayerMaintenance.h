#pragma once
// The changes of a module's set of taxpayers on disk, without windows: a new
// taxpayer with its folder, name file and first year file; hiding and
// restoring; deleting a year or a taxpayer after a verified zip backup, into
// the trash. Every change of the list document goes through the taxpayer
// registry (MKLNodeInsert, MKLNodeUpdate, MKLNodeDelete).

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include "common/data/DbConnection.h"

namespace TaxpayerMaintenance {

// One year entry and one taxpayer entry of the list document.
struct Year {
    int year = 0;
    QString file;      // "2024muh.wdb"
    QString version;   // the year file's version text
};
struct Entry {
    QString folder;    // "ABC.muh"
    QString listName;
    bool hidden = false;
    QList<Year> years;
};

// The module's list document as it stands; ok false when it cannot be read.
QList<Entry> readList(int moduleKind, bool *ok = nullptr);
// The year entries of one folder name (empty, found false when it is not listed).
QList<Year> yearsOf(int moduleKind, const QString &folder, bool *found = nullptr);

enum Status {
    Ok = 0,
    BadName,        // not one plain folder name
    NameUsed,       // the taxpayer folder already exists
    NoTemplate,     // the model chart or the year-file template is missing
    Failed,         // a step failed; message() says which
    InUse,          // a year file is open (here or elsewhere)
    BackupFailed,   // the backup could not be written and read back
    TargetExists,   // hide/restore: a folder of the new name exists
};

struct Result {
    Status status = Failed;
    QString message;    // the user's text for Failed and BackupFailed
    QString folder;     // the taxpayer's folder name (with extension) on success
    QString yearFile;   // a new year file's name
    QString zipPath;    // the backup written before a deletion
    [[nodiscard]] bool ok() const { return status == Ok; }
};

// The one check of a typed folder name ("Kayıt Bölümü"): one plain name,
// without separators, drive or parent references, control characters or
// leading and trailing blanks. "" when it passes, else the user's text.
QString folderNameError(const QString &name);

// True when <module folder><name>.<ext> exists (on disk or as a folder of
// databases).
[[nodiscard]] bool folderUsed(int moduleKind, const QString &name);

// A new general-ledger taxpayer from a model firm: folder, name file, the
// model's template repaired and copied as the first year file with a new
// identity, the firm row of MUH_Firma (the list name as the firm's name, the
// tax office and tax number when given, the working period 1 January to 31
// December), and the list entry.
Result newGeneralLedger(const QString &listName, const QString &folderName, const QString &modelFolder, int year,
                        const QString &taxOffice = QString(), const QString &taxNumber = QString());

// A new business- or freelance-ledger taxpayer (kinds 2 and 5): after 2018
// an empty year file (its tables come with the first open), up to 2018 the
// module's template with the working period and the unprinted mark.
Result newLedger(int moduleKind, const QString &listName, const QString &folderName, int year);

// Hide (direction 1) or restore (0) by folder name with extension.
Result moveTaxpayer(int moduleKind, const QString &folder, int direction);

// True when a year file is open by any connection (of this or another
// program): it cannot be deleted then.
[[nodiscard]] bool yearFileInUse(const QString &path);

// Deletes one year: every file of the taxpayer folder whose name begins with
// the four-digit year is zipped as "<folder>_<year file>_…zip", the zip read
// back, then the files go to the trash and the year entry is removed. The
// backup failing stops everything.
Result deleteYear(int moduleKind, const QString &folder, int year);

// Deletes a taxpayer folder (live or hidden) the same way, zipped as
// "<folder>_…zip"; the list entry is removed.
Result deleteTaxpayer(int moduleKind, const QString &folder);

// --- office automation ---------------------------------------------------------

// The office's own client code in its tax file.
inline constexpr char16_t kOfisKodu[] = u"( MALİ MÜŞAVİR )";

// Fills a table from a seed text: tab-separated, the first line the column
// names, every further line one row of SQL literals (quoted texts, bare
// numbers, NULL). The literals are read and inserted as bound values (flags
// of Boolean columns as True/False), all rows in one transaction. The number
// of rows, or -1 with `error` (nothing written then); anything but a literal
// is refused.
int prTabloDoldur(const qx::DbConnectionPtr &cn, const QString &table, const QString &rows, QString *error = nullptr);
// Loads the shipped tax calendar (tax types and the office's obligations)
// and the office's own client row (its title and first year) into a tax
// file, all or nothing; false with `error`.
[[nodiscard]] bool prVergiTakvimYukle(const QString &yearFile, const QString &officeTitle, int year, QString *error = nullptr);

// The office's cash-closing day in "kasa.oto" of its folder (0 when none).
qint32 ofisKasaTarihi(const QString &officeDir);
[[nodiscard]] bool ofisKasaTarihiYaz(const QString &officeDir, qint32 day);

// A new office (kind 6): folder and name file, the year's tax file repaired
// and seeded with the tax calendar, the current-account and log files, the
// receipt and invoice layouts of the office template folder, "kasa.oto" at 31
// December of the year before, and the list entry.
Result newOffice(const QString &listName, const QString &folderName, int year);

// A new payroll employer (kind 4): folder and name file, an empty year file
// repaired to the payroll schema, the employer's parameter code written
// (when given) and the list entry.
Result newPayroll(const QString &listName, const QString &folderName, int year, const QVariant &parameterCode);

// The payroll parameters of the payroll common database: 0 a set with a date
// range, 1 no set, 2 no date range, -1 unreadable.
int payrollParameters();
// Whether the employer's parameter set (PRS_Firma of the year file) has a
// main-timesheet range holding the day.
[[nodiscard]] bool payrollPeriodCovered(const QString &yearFile, qint32 day);
// The employer row made usable: integration type 1 of a ledger link (2 or
// 5) becomes 3, and a parameter code missing from the sets becomes the first
// set's code. False when the row could not be read or written.
[[nodiscard]] bool payrollFixParameterCode(const QString &yearFile);

}  // namespace TaxpayerMaintenance
