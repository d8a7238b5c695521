/*
 * Turns named values into rows of display text and drops unfinished rows when the table is read. A
 * cell's place comes from its name's index in kColumns, and kLayouts runs in the same order. rows_
 * starts with the layouts row and grows at its end, while current_ marks the row that further
 * calls fill. Liste, Adet and csvText run prune first, which judges the stored text, so the
 * rounding in cellText decides what stays.
 */
#include "muh/core/clsEnfProcessList.h"

#include "common/helpers/mdlMainLibrary.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

namespace {

const QStringList kColumns = {QStringLiteral("kod"),     QStringLiteral("tarih1"),  QStringLiteral("tarih2"),
                              QStringLiteral("oran1"),   QStringLiteral("oran2"),   QStringLiteral("katsayı"),
                              QStringLiteral("tutar"),   QStringLiteral("düzeltme farkı")};

const QStringList kLayouts = {
    QStringLiteral("width:[15]"),
    QStringLiteral("width:[12]"),
    QStringLiteral("width:[12]"),
    QStringLiteral("align:[R] width:[10] format:[#,##0.00]"),
    QStringLiteral("align:[R] width:[10] format:[#,##0.00]"),
    QStringLiteral("align:[R] width:[10] format:[##0.00000]"),
    QStringLiteral("align:[R] width:[20] format:[#,##0.00]"),
    QStringLiteral("align:[R] width:[20] format:[#,##0.00]"),
};

QString cellText(const QString &column, const QVariant &v)
{
    // Group separators are left out because prune reads the text back as a number: under a Turkish
    // locale 1234.5 is kept as "1234,50", with no dot to misread.
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    const bool oran = column == QLatin1String("oran1") || column == QLatin1String("oran2");
    // A rate that is a marker ("**SHO**", the stock's moving average) stays text.
    if (oran && v.typeId() == QMetaType::QString && !v.toString().contains(QRegularExpression(QStringLiteral("\\d"))))
        return v.toString();
    if (column == QLatin1String("tutar") || oran)
        return loc.toString(mdlMainLibrary::gf_dbl_round(mdlMainLibrary::gf_dbl_toDouble(v), 2), 'f', 2);
    if (column == QStringLiteral("katsayı"))
        return loc.toString(mdlMainLibrary::gf_dbl_round(mdlMainLibrary::gf_dbl_toDouble(v), 5), 'f', 5);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Serves the difference column too: a double 0 becomes a non-empty zero text, so its row
    // passes prune's test for a difference.
    if (v.typeId() == QMetaType::Double)
        return loc.toString(mdlMainLibrary::gf_dbl_round(v.toDouble(), 2), 'f', 2);
    return v.toString();
}

}  // namespace

clsEnfProcessList::clsEnfProcessList() { rows_.push_back(kLayouts); }

const QStringList &clsEnfProcessList::columns() { return kColumns; }

void clsEnfProcessList::puSatirEkle(bool newRow, std::initializer_list<std::pair<QString, QVariant>> values)
{
    QVariantList pairs;
    for (const auto &p : values)
        pairs << p.first << p.second;
    puSatirEkle(newRow, pairs);
}

void clsEnfProcessList::puSatirEkle(bool newRow, const QVariantList &nameValuePairs)
{
    if (newRow) {
        rows_.push_back(QStringList(kColumns.size(), QString()));
        current_ = int(rows_.size()) - 1;
    }
    if (current_ <= 0)
        return;  // nothing started: the layouts row is never written
    // Pairs sit flat as name, value, name, value. A last name without a value is skipped, and so
    // is a name that is not a column.
    for (int i = 0; i + 1 < nameValuePairs.size(); i += 2) {
        const QString name = nameValuePairs.at(i).toString();
        const int col = int(kColumns.indexOf(name));
        if (col >= 0)
            rows_[size_t(current_)][col] = cellText(name, nameValuePairs.at(i + 1));
    }
}

void clsEnfProcessList::prune()
{
    const int kod = 0;
    const int katsayi = int(kColumns.indexOf(QStringLiteral("katsayı")));
    const int tutar = int(kColumns.indexOf(QStringLiteral("tutar")));
    const int fark = int(kColumns.size()) - 1;
    // The cells hold the locale's text; "," reads as the decimal separator.
    const auto number = [](const QString &text) { return mdlMainLibrary::gf_dbl_toDouble(text); };
    std::vector<QStringList> kept;
    kept.push_back(rows_.front());
    for (size_t i = 1; i < rows_.size(); ++i) {
        // The tests see rounded text: a coefficient of 0.999996 was stored with five decimals as 1
        // and passes, while 0.99999 drops the row.
        const QStringList &r = rows_[i];
        // No code, an amount below 1, a coefficient below 1 (nothing to
        // adjust), or a row whose posting never gave its difference.
        if (r.at(kod).isEmpty() || number(r.at(tutar)) < 1 || number(r.at(katsayi)) < 1 || r.at(fark).isEmpty())
            continue;
        kept.push_back(r);
    }
    // current_ moves to the last kept row, or to 0 when only the layouts remain, where puSatirEkle
    // writes nothing. Read the list only after a row has its difference; before that the row
    // itself is dropped.
    if (kept.size() != rows_.size())
        current_ = int(kept.size()) - 1;
    rows_.swap(kept);
}

const std::vector<QStringList> &clsEnfProcessList::Liste()
{
    prune();
    return rows_;
}

int clsEnfProcessList::Adet()
{
    prune();
    return int(rows_.size()) - 1;
}

QString clsEnfProcessList::cell(int row, const QString &column) const
{
    // Looks at the rows as they stand, without pruning, so a row number can mean another row once
    // Liste, Adet or csvText has run.
    const int col = int(kColumns.indexOf(column));
    if (row < 0 || size_t(row) >= rows_.size() || col < 0)
        return QString();
    return rows_[size_t(row)].at(col);
}

QString clsEnfProcessList::csvText()
{
    prune();
    QStringList lines;
    lines << kColumns.join(QLatin1Char(';'));
    // Starts at row 0, so the layouts follow the header as the second line.
    for (const QStringList &r : rows_) {
        QStringList clean;
        for (QString c : r)
            clean << c.remove(QLatin1Char(';'));
        lines << clean.join(QLatin1Char(';'));
    }
    return lines.join(QLatin1Char('\n'));
}
