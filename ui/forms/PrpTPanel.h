#pragma once
// The task panel's designer pages: "Items" (PrpTPanel1) edits the groups and
// items of itemText, five cells a row; "Other" (PrpTPanel2) edits the look
// options and margins. The row rules live in PrpTPanelRows.

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class CtlTPanel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class PrpTPanelRows
{
public:
    // Rows of caption, key, group flag ("1"/"0"), tooltip, icon.
    void load(const QList<QStringList> &columnsByRow);
    bool apply(QString *itemText) const;
    int rowCount() const { return int(rows_.size()); }
    QString cell(int row, int col) const { return rows_.value(row - 1).value(col - 1); }
    void setCell(int row, int col, const QString &v);
    int current() const { return current_; }
    void setCurrent(int r) { current_ = rows_.isEmpty() ? 0 : qBound(1, r, rowCount()); }
    void add();
    void insert();
    void remove();
    void up();
    void down();
    bool upEnabled() const { return current_ >= 2; }
    bool downEnabled() const { return current_ < rowCount(); }
    bool insDelEnabled() const { return current_ >= 1; }
    bool keyUpdate = false;

private:
    void swap(int a, int b);
    QList<QStringList> rows_;
    int current_ = 0;
};

class PrpTPanel1 : public QWidget
{
    Q_OBJECT
public:
    explicit PrpTPanel1(QWidget *parent = nullptr);
    void selectionChanged(CtlTPanel *panel);
    // False (with "Error !.." shown) when the first row is no group or a key repeats.
    bool applyChanges();
    bool changed() const { return changed_; }
    PrpTPanelRows &rows() { return rows_; }
    QTableWidget *grid() const { return grid_; }
    QPushButton *button(const QString &name) const;
    QCheckBox *ChkKeyUpdate() const { return keyUpdate_; }

private:
    void fillGrid();
    void updateButtons();
    PrpTPanelRows rows_;
    QPointer<CtlTPanel> panel_;
    QTableWidget *grid_ = nullptr;
    QCheckBox *keyUpdate_ = nullptr;
    QList<QPushButton *> buttons_;
    bool changed_ = false, filling_ = false;
};

class PrpTPanel2 : public QWidget
{
    Q_OBJECT
public:
    explicit PrpTPanel2(QWidget *parent = nullptr);
    void selectionChanged(CtlTPanel *panel);
    void applyChanges();
    bool changed() const { return changed_; }
    // Fields 2 … 5 are lists, 6 … 14 digits only.
    QComboBox *list(int field) const { return lists_.value(field - 2); }
    QLineEdit *number(int field) const { return numbers_.value(field - 6); }

private:
    QPointer<CtlTPanel> panel_;
    QList<QComboBox *> lists_;
    QList<QLineEdit *> numbers_;
    bool changed_ = false;
};
