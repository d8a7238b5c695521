#include "ui/forms/PrpCtlformRows.h"

#include "common/helpers/Separators.h"

QStringList PrpCtlformRows::columnCaptions(Kind kind)
{
    if (kind == Menu)
        return {QStringLiteral("Caption"), QStringLiteral("Key"), QStringLiteral("ShortCut"), QStringLiteral("Level"),
                QStringLiteral("Type"), QStringLiteral("Hide"), QStringLiteral("Enable"), QStringLiteral("Visible"),
                QStringLiteral("Value"), QStringLiteral("Icon")};
    return {QStringLiteral("Mask"), QStringLiteral("Key"), QStringLiteral("Enable"), QStringLiteral("Tag")};
}

QStringList PrpCtlformRows::newRow() const
{
    if (kind_ == Menu)
        return {QStringLiteral("New Item"), QString(), QString(), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")};
    return {QStringLiteral("0"), QStringLiteral("A"), QStringLiteral("True"), QString()};
}

void PrpCtlformRows::load(const QString &textIn)
{
    rows_.clear();
    const QString text = textIn.trimmed();
    if (kind_ == Menu) {
        if (!text.isEmpty()) {
            const QStringList parts = text.split(QLatin1Char(','));
            for (int i = 0; i < parts.size(); ++i) {
                // The text ends with ",": its last, empty part starts no row.
                if (i == parts.size() - 1 && parts.at(i).trimmed().isEmpty() && i % 10 == 0)
                    break;
                if (i % 10 == 0)
                    rows_ << newRow();
                QString part = parts.at(i);
                while (part.startsWith(QLatin1Char(' ')))
                    part.remove(0, 1);
                rows_.last()[i % 10] = part;
            }
        }
    } else if (!text.isEmpty()) {
        for (const QString &recIn : text.split(qx::kPackRecordSep)) {
            const QString rec = recIn.trimmed();
            if (rec.isEmpty())
                continue;
            const QStringList f = rec.split(qx::kPackFieldSep);
            if (f.size() == 4)
                rows_ << f;
        }
    }
    current_ = rows_.isEmpty() ? 0 : 1;
}

bool PrpCtlformRows::apply(QString *text) const
{
    QString out;
    if (kind_ == Menu) {
        int previous = -1;
        for (int r = 0; r < rows_.size(); ++r) {
            const int level = rows_.at(r).value(3).toInt();
            if ((r == 0 && level != 0) || (r > 0 && level > previous + 1))
                return false;
            previous = level;
        }
        for (const QStringList &row : rows_)
            for (const QString &f : row)
                out += f + QLatin1Char(',');
    } else {
        for (int a = 0; a < rows_.size(); ++a)
            for (int b = a + 1; b < rows_.size(); ++b)
                if (rows_.at(a).value(0) == rows_.at(b).value(0) && rows_.at(a).value(1) == rows_.at(b).value(1))
                    return false;
        for (const QStringList &row : rows_)
            out += row.join(qx::kPackFieldSep) + qx::kPackRecordSep;
    }
    *text = out;
    return true;
}

void PrpCtlformRows::setCell(int row, int col, const QString &v)
{
    if (row < 1 || row > rowCount() || col < 1 || col > columnCount())
        return;
    rows_[row - 1][col - 1] = v;
    if (kind_ == Menu && col == 1 && keyUpdate)
        rows_[row - 1][1] = QString(v).replace(QLatin1Char(' '), QLatin1Char('_'));
}

void PrpCtlformRows::add()
{
    rows_ << newRow();
    current_ = rowCount();
}

void PrpCtlformRows::right()
{
    if (kind_ == Menu && current_ >= 1)
        rows_[current_ - 1][3] = QString::number(rows_[current_ - 1][3].toInt() + 1);
}

void PrpCtlformRows::left()
{
    if (kind_ == Menu && current_ >= 1)
        rows_[current_ - 1][3] = QString::number(qMax(0, rows_[current_ - 1][3].toInt() - 1));
}
