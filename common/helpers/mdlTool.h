#pragma once
// Text tools, key filters, tax numbers, period tables, temporary names and the
// database-in-use test.

#include "common/helpers/ValueList.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace mdlTool {

// --- Text and codes ------------------------------------------------------------
int Between(const QVariant &value, const QVariant &low, const QVariant &high,
            const QString &brackets = QStringLiteral("[]"));
// Low below the range, high above it, else the value ("[]" both ends inclusive;
// an exclusive end clamps to the end as well).
QVariant gf_var_clamp(const QVariant &value, const QVariant &low, const QVariant &high,
                      const QString &brackets = QStringLiteral("[]"));
QString gsHesapKodOnar(const QString &accountCode);
QString gsConvert_To_ValidVarName(const QString &text);
// A LIKE pattern whose i/ı/I/İ, c/ç/C/Ç, u/ü/U/Ü, o/ö/O/Ö, g/ğ/G/Ğ are bracketed classes.
QString gsSqlLikeText(const QString &text);
// compare 0 binary, 1 text.
QString gsSubText(const QString &text, const QString &startMark, const QString &endMark,
                  bool includeMarks = false, int compare = 0);
// The pieces of the text split at the separator that hold the marker, each cut
// before the marker (with the flag: the separator and marker kept).
QStringList gsSubTextAry(const QString &text, const QString &separator, const QString &marker, bool flag = false);
QString gStr_255_0_Ayikla(const QString &text);
long TextCountChar(const QString &text, const QString &find);
QString TextInvalidChars(const QString &text, const QString &allowed);
QString TextProperCase(const QString &text);
QString TextRemoveSpaces(const QString &text);
// False for an invalid pattern.
[[nodiscard]] bool IsRegexMatch(const QString &text, const QString &pattern);
QString TxtSpecialFormat(const QString &text, int width, int alignment = 0, const QString &overflowMark = QString());
// 10 digits with the check digit of the published tax-number rule; blanks are removed in place.
[[nodiscard]] bool gbVergiNoCheck(QString &taxNumber);
// Key filter of the text boxes: the key code to use, 0 to drop it.
int giKeyAscii(int keyCode, int mode);
// The date separator the date key filter types ("." on the Turkish layout).
QChar regionalDateSeparator();

// --- Dates, periods and lists ----------------------------------------------------
// `count` rows holding start, start - 1, … in both columns.
qx::ValueList gNumberList(int start, int count);

struct Period
{
    QDate start;  // invalid in the single empty row of n <= 0
    QDate end;
};
QList<Period> gDatePeriods(const QDate &first, const QDate &last, int days);
// The end of the first period that holds the date; the zero date when none does.
QDate PeriodEndOfDate(const QDate &date, const QList<Period> &periods);
QString MonthNamesText(const QDate &first, const QDate &last, const QString &separator, bool listAll = true);
QString PeriodText(const QDate &first, const QDate &last, const QString &separator, bool listAll = true,
                   const QString &format = QStringLiteral("mm"));
QDate JobDayOfDate(const QDate &date);
// Weekdays counted with Sunday = 1; items may be numbers or digit texts.
long gWeekdayCount(const QDate &first, const QDate &last, const QVariantList &weekdays);
double gFraction(double number);
int gf_int_osBits();

// --- Files, temporary names and database files -------------------------------------
// A name that does not exist yet in the temporary folder, ending in the suffix.
QString FSO_TMPFileName(const QString &suffix);
// <temp>WQ_<computer>_<NNN>_<LL><suffix>, the first that does not exist; not created.
QString API_TMPFileName(const QString &suffix);
// 1 held by another process, 0 free, -2 missing, -1 blank path, other extension or error.
int giDbFileInUse(const QString &databasePath);

// --- UI and system ---------------------------------------------------------------------
// The file dialog through the dialog seam; true with the chosen path written back.
[[nodiscard]] bool FileDialog(QString &fileName, int mode = 0, QObject *owner = nullptr, const QString &filter = QString(),
                const QString &initialFolder = QString());
[[nodiscard]] bool PrinterSelect(QString &printerName, int &copies, int flags = 0, QObject *ownerForm = nullptr);
// Writes the text into a new temporary ".log" file and opens it.
void gOpen_Log(const QString &text, const QString &path = QString());
void gOpen_NotePad(const QString &filePath);
void gSortQuick(QStringList &list, int direction = 1);
long ControlCount(const QObject *form, const QString &typeName, const QString &containerName = QString(),
                  bool onlyVisible = false, bool onlyEnabled = false);
[[nodiscard]] bool IsFormExist(const QObject *form);
void DeskTop_Show();
QObject *gUnloadForm(QObject *form);

}  // namespace mdlTool
