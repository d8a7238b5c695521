#pragma once
// The task panel's designer pages: "Items" (PrpTPanel1) edits the groups and
// items of itemText, five cells a row; "Other" (PrpTPanel2) edits the look
// options and margins. The row rules live in PrpTPanelRows.

#include "ui/forms/DesignRows.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class CtlTPanel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class PrpTPanelRows : public DesignRows
{
public:
    // Rows of caption, key, group flag ("1"/"0"), tooltip, icon.
    void load(const QList<QStringList> &columnsByRow);
    [[nodiscard]] bool apply(QString *itemText) const;
    void setCell(int row, int col, const QString &v);
    void add();
    void insert()
    {
        const int at = qMax(1, current_);
        add();
        current_ = at;
        rows_.move(rowCount() - 1, at - 1);
    }
    void remove() { removeCurrent(); }
    bool upEnabled() const { return current_ >= 2; }
    bool downEnabled() const { return current_ < rowCount(); }
    bool insDelEnabled() const { return current_ >= 1; }
    bool keyUpdate = false;

private:
};

class PrpTPanel1 : public QWidget
{
    Q_OBJECT
public:
    explicit PrpTPanel1(QWidget *parent = nullptr);
    void selectionChanged(CtlTPanel *panel);
    // False (with "Error !.." shown) when the first row is no group or a key repeats.
    [[nodiscard]] bool applyChanges();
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
