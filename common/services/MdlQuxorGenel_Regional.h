#pragma once
// Regional formats (date and number symbols of the user's locale) and the
// environment checks of the program start and of windows that show web pages
// and PDF documents.

#include <QtCore/QString>

namespace MdlQuxorGenel {

// The locale values the system parses and prints with.
struct RegionalFormat {
    QString shortDateFormat;   // as the locale writes it, e.g. "dd.MM.yyyy"
    QString dateSeparator;
    QString decimalSymbol;
    QString groupSymbol;
    bool groupsDigits = true;
    int fractionDigits = 2;
};

// The program's own formats (the Turkish office default), not the system
// locale's, unless an override is set.
RegionalFormat regionalFormat();
void setRegionalFormatOverride(const RegionalFormat &format);
void clearRegionalFormatOverride();
// The Turkish office default: dd.MM.yyyy, "," decimals, "." grouping.
RegionalFormat turkishRegionalFormat();

// True when the short date format is not day, month, four-digit year with the
// locale's separator. With the flag the error is shown.
[[nodiscard]] bool Main_DateFormat(bool showMessage);
// True when the decimal and grouping symbols are the same.
[[nodiscard]] bool Main_NumberFormat(bool showMessage);

// True when the browser control is not suitable (version below 11).
[[nodiscard]] bool gf_bln_TarayiciKontrol(bool showMessage);
// Version text of the installed PDF reader, "0.0" when none.
QString PDFVersion();
// 255 no reader, 1 version below 9, 0 otherwise; kind 1 switches browser
// integration on, 2 off, others only test.
qint32 PDFState(qint32 kind);

// "#,##0" or "0", then "." and the locale's fraction digits as "0".
QString localeNumberFormat();

}  // namespace MdlQuxorGenel
