#pragma once
// Display formats of grid cells ("#,##0.00;(#,##0.00); ", "Standard",
// "000 000 0000", "dd.mm.yyyy"), compiled once per column so that painting
// only places digits.

#include <QtCore/QString>
#include <QtCore/QVariant>

class GridFormat
{
public:
    enum Kind { Plain, Number, Date, Bool };

    GridFormat() = default;
    // dateColumn: numbers are day numbers (calendar or date-sorted columns).
    GridFormat(const QString &format, bool dateColumn);

    Kind kind() const { return kind_; }
    QString text(const QVariant &value) const;
    // Decimals a number format keeps, -1 for formats that are not numbers.
    int maxDecimals() const { return kind_ == Number && sections_ > 0 ? sec_[0].maxDecimals : -1; }

    // Separators of the screen (Turkish by default: "," decimal, "." grouping).
    static void setSeparators(QChar decimal, QChar group);
    static QChar decimalSeparator();
    static QChar groupSeparator();
    // The user's number format, e.g. "#,##0.00" (taken once at start).
    static QString userNumberFormat();
    static void setUserNumberFormat(const QString &f);

private:
    struct Section {
        QString prefix, intPattern, suffix;
        int minDecimals = 0, maxDecimals = 0;
        bool grouping = false, percent = false, valid = false;
        QString literal;  // a section without digit placeholders
    };
    static Section parseSection(const QString &s);
    QString number(double v) const;
    static QString place(const Section &sec, double absValue);

    Kind kind_ = Plain;
    Section sec_[3];
    int sections_ = 0;
    QString dateFormat_;
};
