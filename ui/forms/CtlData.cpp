/*
 * Keeps a table as one text and takes it apart on request. The setters and ReadProperties hold the
 * text and its two separators; GETValues splits the text anew on each call, checks the row
 * lengths, applies the filter and hands out a table turned to column first. A separator changed
 * through its setter is rewritten inside the text, so the table keeps its shape.
 */
#include "ui/forms/CtlData.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"

#include <QtGui/QPainter>

namespace {
const QString kDataCol = QStringLiteral("©");
const QString kDataRow = QStringLiteral("®");
// Splits into two rows of two empty fields; setValues puts it in place of an empty text.
const QString kDataDefault = QStringLiteral("©®©");
}  // namespace

CtlData::CtlData(QWidget *parent) : QWidget(parent), values_(kDataDefault), colSep_(kDataCol), rowSep_(kDataRow)
{
    setObjectName(QStringLiteral("CtlData1"));
    setFixedSize(200, 20);
}

void CtlData::setValues(const QString &v)
{
    if (qx::equalsTr(v, values_))
        return;
    values_ = v.isEmpty() ? kDataDefault : v;
}

void CtlData::setSeparator(QString &mine, const QString &other, const QString &given, const QString &fallback)
{
    QString sep = given.left(1);
    if (sep.isEmpty() || sep == QLatin1String(" "))
        sep = fallback;
    // Equal separators would make rows and columns impossible to tell apart, so such a request is
    // ignored.
    if (qx::equalsTr(sep, other))
        return;
    // Needs the old separator, hence before mine is overwritten: with ; as the new column mark,
    // a©b®c©d becomes a;b®c;d.
    values_.replace(mine, sep, Qt::CaseInsensitive);
    mine = sep;
}

void CtlData::setColSep(const QString &v) { setSeparator(colSep_, rowSep_, v, kDataCol); }
void CtlData::setRowSep(const QString &v) { setSeparator(rowSep_, colSep_, v, kDataRow); }

bool CtlData::GETValues(int &rowCount, int &colCount, const QVariantList &filterIn, Table &out,
                        QString *error) const
{
    QX_TRACE("CtlData", "GETValues");
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    rowCount = 0;
    colCount = 0;
    out.clear();
    QVariantList filter = filterIn;
    // A lone argument is unwrapped, so a list holding the list (1, A*) filters like (1, A*)
    // itself.
    if (filter.size() == 1) {
        if (filter[0].typeId() != QMetaType::QVariantList && filter[0].typeId() != QMetaType::QStringList)
            return fail(QStringLiteral("Süzgeç bir liste olmalı."));
        filter = filter[0].toList();
    }
    const QStringList rows = values_.split(rowSep_, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    const int cols = int(rows.value(0).split(colSep_, Qt::KeepEmptyParts, Qt::CaseInsensitive).size());
    QVector<QStringList> kept;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList fields = rows[r].split(colSep_, Qt::KeepEmptyParts, Qt::CaseInsensitive);
        // The first row sets the column count. A shorter row fails the call even if the filter
        // would drop it; extra fields are cut off below.
        if (fields.size() < cols)
            return fail(QStringLiteral("Tablonun %1. satırında %2 alan yerine %3 alan var.")
                            .arg(r + 1)
                            .arg(cols)
                            .arg(fields.size()));
        if (filter.size() >= 2) {
            bool result = false;
            for (int g = 0; g < filter.size(); g += 3) {
                // The first group may end after its pattern, later ones need their joiner. Groups
                // combine from left to right without precedence: A, then B with OR, then C with
                // AND means (A or B) and C.
                if (g > 0 && g + 2 >= filter.size())
                    return fail(QStringLiteral("Süzgeç grubu eksik."));
                const int col = filter[g].toInt();
                if (col < 1 || col > fields.size())
                    return fail(QStringLiteral("Süzgeçteki %1. sütun tabloda yok.").arg(col));
                const bool match = qx::likeMatch(fields[col - 1], filter[g + 1].toString(), qx::LikeSyntax::Vb, true);
                if (g == 0) {
                    result = match;
                    continue;
                }
                const QString joiner = filter[g + 2].toString();
                if (joiner.compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0)
                    result = result && match;
                else if (joiner.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0)
                    result = result || match;
            }
            if (!result)
                continue;
        }
        kept.append(fields.mid(0, cols));
    }
    // Filled only here, so a failed call leaves out empty. Two columns and three rows give out[1]
    // and out[2] with four entries each, the first of them unused.
    out = Table(cols + 1);
    for (int c = 1; c <= cols; ++c) {
        out[c] = QVector<QString>(kept.size() + 1);
        for (int r = 0; r < kept.size(); ++r)
            out[c][r + 1] = kept[r][c - 1];
    }
    rowCount = int(kept.size());
    colCount = cols;
    return true;
}

void CtlData::ReadProperties(const QVariantMap &s)
{
    // Taken as stored without setSeparator, whose replacement would change a text that already
    // uses these separators.
    values_ = s.value(QStringLiteral("Values"), kDataDefault).toString();
    colSep_ = s.value(QStringLiteral("ColSep"), kDataCol).toString();
    rowSep_ = s.value(QStringLiteral("RowSep"), kDataRow).toString();
}

QVariantMap CtlData::WriteProperties() const
{
    QVariantMap m;
    if (values_ != kDataDefault)
        m.insert(QStringLiteral("Values"), values_);
    if (colSep_ != kDataCol)
        m.insert(QStringLiteral("ColSep"), colSep_);
    if (rowSep_ != kDataRow)
        m.insert(QStringLiteral("RowSep"), rowSep_);
    return m;
}

void CtlData::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(9);
    p.setFont(f);
    p.setPen(QColor(255, 255, 192));
    p.drawText(rect().adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, objectName());
}

void CtlData::resizeEvent(QResizeEvent *) { update(); }

#include "moc_CtlData.cpp"
