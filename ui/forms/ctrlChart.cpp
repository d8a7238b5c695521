/*
 * Draws two columns of fourteen values as lines, bars, spline, area or points on a Qt chart.
 * buildSeries makes the axes and series for the current style and starts them at zero; setValues,
 * the title setters and applyColor then change those series in place. A style change therefore
 * throws away values and titles, which have to be set again afterwards, while the colours survive
 * in their own fields. WriteProperties and ReadProperties carry the look, but not the values, to
 * and from a map.
 */
#include "ui/forms/ctrlChart.h"

#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLegend>
#include <QtCharts/QSplineSeries>
#include <QtCharts/QValueAxis>
#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtWidgets/QVBoxLayout>

// Style numbers: 0 line, 1 columns, 2 spline, 3 area, 4 points.
ctrlChart::ctrlChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctrlChart"));
    chart_ = new QChart;
    chart_->setTitle(QString());
    chart_->legend()->setVisible(true);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    // The view takes ownership of the chart, and the view itself is a child of this widget, so
    // neither is deleted by hand.
    view_ = new QChartView(chart_, this);
    view_->setRenderHint(QPainter::Antialiasing);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(view_);
    for (auto &vals : values_)
        vals = QList<double>(14, 0.0);
    // The series must exist before any setter runs, because the title setters use series_ without
    // a null test. setAppearance follows so that the theme and the colours reach the new series.
    buildSeries();
    setAppearance(0);
    // setAppearance has just marked the object as changed; a new chart must start out unchanged.
    changed_ = false;
}

QStringList ctrlChart::pointLabels()
{
    QStringList l{QStringLiteral("D.Başı")};
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // Only the month of the date is used; the year 2000 and day 1 merely make it valid.
    for (int m = 1; m <= 12; ++m)
        l << tr.toString(QDate(2000, m, 1), QStringLiteral("MMM"));
    l << QStringLiteral("D.Sonu");
    return l;
}

void ctrlChart::buildSeries()
{
    // This deletes the series objects, so both series_ pointers are stale until the loop below
    // assigns them. Nothing that uses series_ may be called in between.
    chart_->removeAllSeries();
    for (QAbstractAxis *a : chart_->axes())
        chart_->removeAxis(a);
    for (auto &vals : values_)
        vals = QList<double>(14, 0.0);
    titles_[0] = QStringLiteral("Borç");
    titles_[1] = QStringLiteral("Alacak");
    auto *xCat = new QBarCategoryAxis;
    xCat->append(pointLabels());
    auto *y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart_->addAxis(xCat, Qt::AlignBottom);
    chart_->addAxis(y, Qt::AlignLeft);
    QBarSeries *bars = nullptr;
    for (int c = 0; c < 2; ++c) {
        QAbstractSeries *s = nullptr;
        // Both columns share one QBarSeries, so series_[0] and series_[1] are the same pointer and
        // a column is found as the bar set of that index. The sets must therefore be appended in
        // column order.
        if (style_ == 1) {
            if (!bars) {
                bars = new QBarSeries;
                // A series can be attached to an axis only once both belong to the same chart, so
                // addSeries comes before attachAxis here and in the other branch.
                chart_->addSeries(bars);
                bars->attachAxis(xCat);
                bars->attachAxis(y);
            }
            auto *set = new QBarSet(titles_[c]);
            for (int i = 0; i < 14; ++i)
                *set << 0.0;
            bars->append(set);
            s = bars;
        } else {
            // Styles 0, 3 and 4, and any number not listed, use a plain line series; only 2 gives
            // the spline.
            QXYSeries *xy = style_ == 2 ? static_cast<QXYSeries *>(new QSplineSeries) : new QLineSeries;
            // The fourteen points are placed now because setValues replaces them by index and
            // never adds any.
            for (int i = 0; i < 14; ++i)
                xy->append(i, 0.0);
            xy->setName(titles_[c]);
            if (style_ == 4) {
                xy->setPointsVisible(true);
                xy->setPen(Qt::NoPen);
            }
            if (style_ == 3) {
                // The cast holds because style 3 took the QLineSeries branch above. The line
                // becomes the area's upper edge, and setValues reaches it again through
                // upperSeries().
                auto *area = new QAreaSeries(static_cast<QLineSeries *>(xy));
                area->setName(titles_[c]);
                area->setOpacity(0.6);
                s = area;
            } else {
                s = xy;
            }
            chart_->addSeries(s);
            // The category axis places points at 0 … 13 as well.
            s->attachAxis(xCat);
            s->attachAxis(y);
        }
        series_[c] = s;
        applyColor(c);
    }
    for (QAbstractAxis *a : chart_->axes(Qt::Horizontal)) {
        QFont f = a->labelsFont();
        f.setPointSizeF(7.5);
        a->setLabelsFont(f);
    }
}

void ctrlChart::applyColor(int c)
{
    const QColor col = c == 0 ? brc_ : alc_;
    QAbstractSeries *s = series_[c];
    if (auto *bars = qobject_cast<QBarSeries *>(s)) {
        if (bars->count() > c)
            bars->barSets().at(c)->setColor(col);
    } else if (auto *area = qobject_cast<QAreaSeries *>(s)) {
        area->setColor(col);
        area->setBorderColor(col.darker());
    } else if (auto *xy = qobject_cast<QXYSeries *>(s)) {
        xy->setColor(col);
        // A theme change gives the series a new visible pen, so the connecting line of style 4 has
        // to be hidden again with each recolouring.
        if (style_ == 4)
            xy->setPen(Qt::NoPen);
    }
}

// Rebuilds even when the style is the same as before, so both columns return to zero and the
// titles to their defaults.
void ctrlChart::setStyle(int v)
{
    style_ = v;
    buildSeries();
    changed_ = true;
}

void ctrlChart::setAppearance(int v)
{
    appearance_ = v;
    // "Black", "Gray", "Nature"
    chart_->setTheme(v == 0 ? QChart::ChartThemeDark : v == 1 ? QChart::ChartThemeLight
                              : v == 2 ? QChart::ChartThemeQt : QChart::ChartThemeLight);
    // Has to follow setTheme, which puts in the theme's own background.
    if (v == 2)
        chart_->setBackgroundBrush(QColor(0xee, 0xf4, 0xe4));
    // The theme resets series colours and axis fonts; the fourteen labels
    // need a small font to show whole ("D.Başı").
    applyColor(0);
    applyColor(1);
    for (QAbstractAxis *a : chart_->axes(Qt::Horizontal)) {
        QFont f = a->labelsFont();
        f.setPointSizeF(7.5);
        a->setLabelsFont(f);
    }
    changed_ = true;
}

void ctrlChart::setBrcColor(const QColor &c)
{
    brc_ = c;
    applyColor(0);
    changed_ = true;
}

void ctrlChart::setAlcColor(const QColor &c)
{
    alc_ = c;
    applyColor(1);
    changed_ = true;
}

void ctrlChart::setBrcTitle(const QString &v)
{
    titles_[0] = v;
    // Bars carry their legend text on the set, since both columns share the one series; the other
    // styles use the name of the series itself.
    if (auto *bars = qobject_cast<QBarSeries *>(series_[0]))
        bars->barSets().at(0)->setLabel(v);
    else
        series_[0]->setName(v);
    changed_ = true;
}

void ctrlChart::setAlcTitle(const QString &v)
{
    titles_[1] = v;
    if (auto *bars = qobject_cast<QBarSeries *>(series_[1]))
        bars->barSets().at(1)->setLabel(v);
    else
        series_[1]->setName(v);
    changed_ = true;
}

std::optional<QList<double>> ctrlChart::Values(int column) const
{
    if (column != 0 && column != 1)
        return std::nullopt;
    return values_[column];
}

// The result only says whether the column exists: a list of the wrong length still gives true. An
// entry that is not a number becomes 0.
bool ctrlChart::setValues(int column, const QVariantList &values)
{
    if (column != 0 && column != 1)
        return false;
    if (values.size() != 14)
        return true;  // not an array of 0 … 13: nothing happens
    QList<double> v;
    for (const QVariant &x : values)
        v << x.toDouble();
    values_[column] = v;
    QAbstractSeries *s = series_[column];
    if (auto *bars = qobject_cast<QBarSeries *>(s)) {
        QBarSet *set = bars->barSets().at(column);
        for (int i = 0; i < 14; ++i)
            set->replace(i, v.at(i));
    } else if (auto *area = qobject_cast<QAreaSeries *>(s)) {
        // x is kept equal to the index, so each value stays on its category.
        for (int i = 0; i < 14; ++i)
            area->upperSeries()->replace(i, i, v.at(i));
    } else if (auto *xy = qobject_cast<QXYSeries *>(s)) {
        for (int i = 0; i < 14; ++i)
            xy->replace(i, i, v.at(i));
    }
    // The range covers both columns and starts from 0, so the zero line stays in view: values from
    // 120 to 900 give 0 to 900, and values from -50 to -10 give -50 to 0.
    double lo = 0, hi = 0;
    for (const auto &vals : values_)
        for (double x : vals) {
            lo = qMin(lo, x);
            hi = qMax(hi, x);
        }
    for (QAbstractAxis *a : chart_->axes(Qt::Vertical)) {
        // lo and hi are equal only when every value is 0; the axis then runs from 0 to 1 instead
        // of having no height. applyNiceNumbers may widen the range to round tick values.
        a->setRange(lo, hi > lo ? hi : lo + 1);
        if (auto *va = qobject_cast<QValueAxis *>(a))
            va->applyNiceNumbers();
    }
    changed_ = true;
    return true;
}

// Red sits in the lowest byte, then green, then blue: 255 is pure red and 65280 (255 × 256) pure
// green. Alpha is not carried.
QColor ctrlChart::fromOle(qint64 v) { return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff)); }

qint64 ctrlChart::toOle(const QColor &c) { return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16); }

// The defaults tested here must equal the fallbacks in ReadProperties, because a skipped entry is
// restored from the fallback. Changing one side alone would alter stored charts.
QVariantMap ctrlChart::WriteProperties() const
{
    QVariantMap m;
    if (appearance_ != 0)
        m.insert(QStringLiteral("appearance"), appearance_);
    if (toOle(brc_) != 255)
        m.insert(QStringLiteral("brcColor"), toOle(brc_));
    if (toOle(alc_) != 65280)
        m.insert(QStringLiteral("alcColor"), toOle(alc_));
    if (titles_[0] != QStringLiteral("Borç"))
        m.insert(QStringLiteral("brcTitle"), titles_[0]);
    if (titles_[1] != QLatin1String("Alacak"))
        m.insert(QStringLiteral("alcTitle"), titles_[1]);
    if (style_ != 1)
        m.insert(QStringLiteral("style"), style_);
    return m;
}

void ctrlChart::ReadProperties(const QVariantMap &s)
{
    // Titles last: rebuilding the series resets their names.
    setStyle(s.value(QStringLiteral("style"), 1).toInt());
    setAppearance(s.value(QStringLiteral("appearance"), 0).toInt());
    setBrcColor(fromOle(s.value(QStringLiteral("brcColor"), 255).toLongLong()));
    setAlcColor(fromOle(s.value(QStringLiteral("alcColor"), 65280).toLongLong()));
    setBrcTitle(s.value(QStringLiteral("brcTitle"), QStringLiteral("Borç")).toString());
    setAlcTitle(s.value(QStringLiteral("alcTitle"), QStringLiteral("Alacak")).toString());
    // The setters above all mark the object as changed; loading stored properties does not count
    // as a change. The values are zero at this point, as setStyle rebuilt the series.
    changed_ = false;
}

#include "moc_ctrlChart.cpp"
