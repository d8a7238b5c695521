#pragma once
// A small table of texts kept in a window's design (markup templates, macro
// texts, choice lists): one persisted text with a column and a row
// separator, handed out as a table indexed (column, row) from 1, optionally
// filtered by column patterns.

#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class CtlData : public QWidget
{
    Q_OBJECT
public:
    // [column][row], both from 1 (index 0 unused).
    using Table = QVector<QVector<QString>>;

    explicit CtlData(QWidget *parent = nullptr);

    QString Values() const { return values_; }
    void setValues(const QString &v);
    QString ColSep() const { return colSep_; }
    void setColSep(const QString &v);
    QString RowSep() const { return rowSep_; }
    void setRowSep(const QString &v);

    // The table with its row and column counts. The filter is read in groups
    // of column (from 1), pattern (* ? # [set] [!set], letter case ignored)
    // and joiner ("AND", "OR"; another joiner ignores its group); the first
    // group's joiner is not read. A single filter value must itself be a list.
    // False with the reason for a ragged table, a filter column a row lacks,
    // an incomplete group or a single filter value that is no list.
    [[nodiscard]] bool GETValues(int &rowCount, int &colCount, const QVariantList &filter, Table &out,
                                 QString *error = nullptr) const;

    void ReadProperties(const QVariantMap &stored);
    QVariantMap WriteProperties() const;
    QSize sizeHint() const override { return QSize(200, 20); }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void setSeparator(QString &mine, const QString &other, const QString &given, const QString &fallback);

    QString values_;
    QString colSep_;
    QString rowSep_;
};
