#pragma once
// General conversions, rounding, dates, lists, comparison, shell-style file
// operations and the few system services the callers expect. Every function
// returns its default for empty, null or garbage input and never throws.

#include "common/helpers/Dictionary.h"
#include "common/helpers/ValueList.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace mdlMainLibrary {

// Shell file-operation flags the callers combine (1104, 1108, 532, 1024 …).
enum ShellFlags {
    FOF_SILENT = 0x0004,
    FOF_NOCONFIRMATION = 0x0010,
    FOF_ALLOWUNDO = 0x0040,       // into the trash
    FOF_FILESONLY = 0x0080,
    FOF_NOCONFIRMMKDIR = 0x0200,
    FOF_NOERRORUI = 0x0400,
};

// --- Value conversions -------------------------------------------------------
// Null gives the default; without a default a null text (a text field) gives "".
QVariant gf_var_nullToDefault(const QVariant &value, const QVariant &defaultValue = QVariant());
// Empty 0; "true"/"false" -1/0; a date or date text its day number; a numeric
// text its integer part; other text 0.
qint32 gf_lng_toLong(const QVariant &value);
// Null and Empty 0; text read with "," as "."; non-numeric text 0; True -1.
double gf_dbl_toDouble(const QVariant &value);
// Dates and day numbers converted; "" the zero date (30.12.1899); other text
// read like gdtTrhOnar without working month and year.
QDate gf_dat_toDate(const QVariant &value);
// Booleans as they are; numbers true when not 0; numeric texts converted; other
// text true only for "t" or "true" in any case.
[[nodiscard]] bool gf_bln_toBoolean(const QVariant &value);
// The value, or its first element when it is a non-empty list whose element 0 is a list.
QVariant gf_var_paramArray(const QVariant &value);
// The application rounding rule (through the 4-decimal form, halves away from zero).
double gf_dbl_round(double number, int decimals);

// --- Dates and lists ---------------------------------------------------------
// Last day of the month; a year or month of 0 means the current one.
QDate gf_dat_monthEnd(int year, int month);
QDate gf_dat_monthEndAfter(const QDate &date, int months);
// A date formatted by a VB format ("dd.mm.yyyy", "mmmm", "mm - mmmm",
// "yyyymmdd", "hh:nn"); a number 1..12 is that month of 2000; else "".
QString gf_str_dateFormat(const QVariant &value, const QString &format);
// Months 1..12: kind "str"/"s" gives values "01".."12" with month names; kind
// "int"/"i" gives the number with "mm - mmmm". The flag adds an empty first row.
qx::ValueList gf_var_monthList(const QString &kind, bool extraRow = false);
// Days "01".."31" (to the month's length when a month 1..12 is given).
qx::ValueList gf_var_dayList(const QString &kind, bool extraRow = false, int month = 0);

// VB-style date formatting with Turkish month and day names.
QString formatVbDate(const QDateTime &dt, const QString &format);
QString monthNameTr(int month);  // "Ocak" .. "Aralık"; "" outside 1..12
QString dayNameTr(int isoWeekday);  // 1 "Pazartesi" .. 7 "Pazar"

// --- Strings -----------------------------------------------------------------
// Trimmed; with the flag brackets are added unless the name has "[" or " AS ";
// without it every "[" and "]" is removed.
QString gf_str_bracketName(const QString &name, bool bracket);
// The trimmed path, one trailing separator removed, then appended with the flag.
QString gf_str_trailingSep(const QString &path, bool add = true, const QString &separator = QStringLiteral("/"));
QString gf_str_join(const QVariant &list, const QString &separator);
QString gf_str_dictJoin(const qx::Dictionary &dict, const QString &separator, bool withValues = false);

// --- Comparison --------------------------------------------------------------
// -1 below, 0 inside, 1 above; brackets "[]", "(]", "[)", "()"; other brackets 0.
// Numbers and dates compare by value, texts by the Turkish rule without case.
int Between(const QVariant &value, const QVariant &low, const QVariant &high,
            const QString &brackets = QStringLiteral("[]"));
[[nodiscard]] bool gf_bln_isMultipleOf(const QVariant &value, const QVariant &divisor);
// Compares two values the way Between does: <0, 0, >0.
int compareValues(const QVariant &a, const QVariant &b);

// --- Files and shell ---------------------------------------------------------
[[nodiscard]] bool gf_bln_fileExists(const QString &path);
// Deletes a file, a folder with its content, or the files matching a wildcard
// pattern; with FOF_ALLOWUNDO into the trash. False for an empty path or failure.
[[nodiscard]] bool gf_bln_shDelete(const QString &path, int flags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT);
[[nodiscard]] bool gf_bln_shDeleteFilesOnly(const QString &pattern, int flags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT);
// Copies the matching files (and folders, unless files only) into the target folder.
[[nodiscard]] bool gf_bln_shCopy(const QString &sourcePattern, const QString &targetFolder, int flags = 0);
[[nodiscard]] bool gf_bln_shCopyFilesOnly(const QString &sourcePattern, const QString &targetFolder, int flags = 0);
[[nodiscard]] bool gf_bln_shMoveFilesOnly(const QString &sourcePattern, const QString &targetFolder, int flags = 0);
[[nodiscard]] bool gf_bln_shRename(const QString &sourcePath, const QString &newPath, int flags = FOF_NOERRORUI);
// Renames a file inside its folder; `newName` is a name or a full path.
[[nodiscard]] bool gf_bln_shRenameFilesOnly(const QString &sourcePath, const QString &newName, int flags = FOF_NOERRORUI);

// --- Windows, system and UI --------------------------------------------------
// Closes the window (its close() slot when it has one, else deleteLater) and
// returns nullptr for the caller to assign back.
QObject *gUnloadForm(QObject *form);
void gf_obj_formUnload(QObject *&form);
// 1 when the form has a child object of that name (case-insensitive); else 0.
int gf_int_controlExists(const QObject *form, const QString &controlName);
int gf_int_osBits();
// 1 when the named printer was made the current one (through the printer seam).
int gf_int_printerSelect(const QString &printerName);
// 0 invalid; 3 valid by the identity-number rule; 1 for the final-consumer
// number 11111111111. Blanks are removed from the argument in place.
int gf_int_tcKimlikNoCheck(QString &identityNumber);
// True when the host answers one ping within a second.
[[nodiscard]] bool gf_bln_ping(const QString &address);
// Evaluates a script expression through the installed evaluator; Empty with
// *error set when there is none or the expression fails.
QVariant gf_var_evalVBScript(const QString &expression, QString *error = nullptr);
// Puts the text on the clipboard, trying up to 20 times.
void gs_xxx_clipboardSetText(const QString &text);
// There is no management service object on this system: always nullptr.
// Process queries go through gf_bln_processRunning instead.
QObject *gf_obj_wmi();
// True when a process whose name contains `nameContains` (without case) runs,
// in the given session when sessionId >= 0.
[[nodiscard]] bool gf_bln_processRunning(const QString &nameContains, long sessionId = -1);
// Runs events until `cancel` is true or the seconds have passed; returns `cancel`.
[[nodiscard]] bool WaitSecondsUntil(double seconds, const bool &cancel);

}  // namespace mdlMainLibrary
