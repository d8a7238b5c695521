#pragma once
// Tax and TC identity numbers, their display formats, the lira/kuruş split of
// printed forms, the period and version texts and the quarter end.

#include <QtCore/QString>

namespace MdlQuxorGenel {

// 0 valid; 1 wrong pair; 2 tax number wrong; 3 TC number wrong; 4 both empty.
// Both texts are written back without blanks. Lengths and digits only.
qint8 Checked_VrgNo_TCKNo(QString &xr_str_vkNo, QString &xr_str_tckNo);

// Display format of kind 0 (tax number) or 1 (TC number), from PRM_Values
// ("Formats") of the common definitions database, cached.
QString gNoFormat_str(int kind);
void gNoFormatYaz(int kind, const QString &format);
void resetNoFormatCache();
// The format a grid column gets by its key ("*TC*No*" / "*Vergi*No*"), "" for none.
QString gridColumnNoFormat(const QString &columnKey);

// Lira and kuruş texts of an amount; a negative amount keeps its sign.
void gYTL_Kurus(double xValue, QString &xOut_Ytl, QString &xOut_Ykr);
// Lira + three blanks + kuruş (two blanks for an empty kuruş).
QString gYTL_Kurus_Format(double xValue);

// "yyyy.mm"; year 0 = working year, month 0 = the period window's month.
QString gsDonemAyYil_str(int year, int month);
// "00.00.0000" from the running program's version.
QString gsAppVersion_str();
// Day number of the last day of quarter n (1..4) of the working year.
double gdtCeyrekSonu(int n);

}  // namespace MdlQuxorGenel
