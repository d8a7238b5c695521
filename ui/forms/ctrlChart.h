#pragma once
// Debit ("Borç") and credit ("Alacak") over the fourteen points of a working
// year (opening balance, twelve months, closing balance), on Qt Charts. The
// account-detail windows fill it from their monthly totals.

#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <optional>

class QChart;
class QChartView;
class QAbstractSeries;

class ctrlChart : public QWidget
{
    Q_OBJECT
public:
    explicit ctrlChart(QWidget *parent = nullptr);

    int style() const { return style_; }
    void setStyle(int v);
    int appearance() const { return appearance_; }
    void setAppearance(int v);
    QColor brcColor() const { return brc_; }
    void setBrcColor(const QColor &c);
    QColor alcColor() const { return alc_; }
    void setAlcColor(const QColor &c);
    QString brcTitle() const { return titles_[0]; }
    void setBrcTitle(const QString &v);
    QString alcTitle() const { return titles_[1]; }
    void setAlcTitle(const QString &v);

    // Column 0 debit, 1 credit. Setting needs exactly 14 values, else nothing
    // changes; another column has no series (nullopt / false).
    std::optional<QList<double>> Values(int column) const;
    [[nodiscard]] bool setValues(int column, const QVariantList &values);

    // The fourteen axis labels: "D.Başı", the short month names, "D.Sonu".
    static QStringList pointLabels();

    // Design-time properties; defaults are not written.
    QVariantMap WriteProperties() const;
    void ReadProperties(const QVariantMap &stored);
    bool propertyChanged() const { return changed_; }

    QChart *chart() const { return chart_; }
    QChartView *view() const { return view_; }

private:
    void buildSeries();
    void applyColor(int column);
    static QColor fromOle(qint64 v);
    static qint64 toOle(const QColor &c);

    QChartView *view_ = nullptr;
    QChart *chart_ = nullptr;
    QAbstractSeries *series_[2] = {};
    QList<double> values_[2];
    int style_ = 1;
    int appearance_ = 0;
    QColor brc_ = Qt::red, alc_ = QColor(0, 255, 0);
    QString titles_[2] = {QStringLiteral("Borç"), QStringLiteral("Alacak")};
    bool changed_ = false;
};
