#pragma once
// Text tests, lookups, marked substrings, editing, case and formatting.
// "Without case" means by the Turkish case rule.

#include "common/helpers/Dictionary.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace mdlString {

// --- Tests and lookups ---------------------------------------------------------
// True when the text is Like any pattern (* ? # [..]), without case. A list may
// come as one list value or as separate values.
[[nodiscard]] bool gf_bln_likeAny(const QString &text, const QStringList &patterns);
[[nodiscard]] bool gf_bln_likeAny(const QString &text, const QVariant &patterns);
// True when any non-empty item occurs in the text, without case; false for an empty list.
[[nodiscard]] bool gf_bln_containsAny(const QString &text, const QStringList &items);
[[nodiscard]] bool gf_bln_isHex(const QString &text);
// A number key as it is; a text key looked up in names → indexes; -1 when not found.
int gf_int_indexOf(const qx::Dictionary &index, const QVariant &key);
long gf_lng_countOf(const QString &text, const QString &find);
// "str", "int", "dbl", "bln", "dat" by the name's type marker ("_str_", "_lng_" …); else "".
QString gf_str_typeOfName(const QString &name);

// --- Objects and date periods --------------------------------------------------
qx::Dictionary gf_obj_newDictionary(int compareMode = 0);
// Every non-empty column name → its position in the list (0-based), without case.
qx::Dictionary gf_obj_csvColumnIndex(const QStringList &columnNames);

struct DatePeriod
{
    QDate start;
    QDate end;
    bool operator==(const DatePeriod &o) const { return start == o.start && end == o.end; }
};
// Each month from the first date's month to the last date's month cut into
// n-day periods from the 1st (n < 1 counts as 1, above the month's length as the
// length); a month's last period ends on its last day; ends are cut to the last
// date; periods starting outside [first, last] are dropped.
QList<DatePeriod> datePeriods(const QDate &first, const QDate &last, int days);
// The same as ";"-separated text with the header
// clmn_dat_date1æ;clmn_dat_date2æ;clmn_lng_date1æ;clmn_lng_date2æ.
QString gf_obj_datePeriodsCsv(const QDate &first, const QDate &last, int days);

// --- Marked substrings -----------------------------------------------------------
QString gf_str_between(const QString &text, const QString &startMark, const QString &endMark);
QString gf_str_afterMark(const QString &text, const QString &startMark, const QString &endMark);
QString gf_str_keyValue(const QString &text, const QString &key, const QString &startMark, const QString &endMark);
QString gf_str_textBetweenMarks(const QString &text, const QString &startMark, const QString &endMark, int strip);
QStringList gf_var_textsBetweenMarks(const QString &text, const QString &startMark, const QString &endMark, int strip);
// Each distinct substring → itself.
qx::Dictionary gf_obj_textsBetweenMarks(const QString &text, const QString &startMark, const QString &endMark,
                                        int strip);

// --- Editing, case and formatting ------------------------------------------------
QString gf_str_digitsOnly(const QString &text);
// True for a non-empty text of the digits 0-9 only.
bool isAllDigits(const QString &text);
// The value as text without any character of the set and without character 30.
QString gf_str_removeChars(const QVariant &value, const QString &characters);
QString gf_str_removeSpaces(const QString &text);
// Replaces until the find text no longer occurs (one pass when the replacement
// itself holds the find text, which would never end).
QString gf_str_replaceAll(const QString &text, const QString &find, const QString &replacement);
QString gf_str_replaceList(const QString &text, const QString &replacement, const QStringList &list);
QString gf_str_upperTr(const QString &text, bool removeSpaces = false);
QString gf_str_lowerTr(const QString &text, bool removeSpaces = false);
QString gf_str_titleCase(const QString &text, bool removeSpaces = false);
// Doubles rounded and written with exactly that many decimals and "."; other values as their text.
QString gf_str_numberText(const QVariant &value, int decimals);
// alignment 0 left, 1 right, 2 centre.
QString gf_str_fitWidth(const QString &text, int width, int alignment = 0, bool dots = false);
// INSERT (kind beginning "I" or "İ") or UPDATE … SET for the fields of the
// dictionary. Values never enter the text: each is a "?" placeholder and the
// values are handed back in order for binding. Identifiers are bracketed with
// "]" doubled. The caller appends the condition of an UPDATE.
QString gf_str_sqlInsertUpdate(const QString &table, const qx::Dictionary &fields, const QString &kind,
                               QVariantList *boundValues);

}  // namespace mdlString
