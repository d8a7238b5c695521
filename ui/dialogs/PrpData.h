#pragma once
// The design page of the data table: its table in a grid with column and
// row actions (add, insert, delete, copy, paste, move) and a copy for
// spreadsheets.

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class CtlData;
class GridControl;
class QPushButton;
class clsGridEX;

class PrpData : public QWidget
{
    Q_OBJECT
public:
    explicit PrpData(QWidget *parent = nullptr);

    // Takes the first selected data table and loads it; the page is unchanged.
    void SelectionChanged(const QList<CtlData *> &selected);
    // Writes the grid back into the table's Values.
    void ApplyChanges();
    bool changed() const { return changed_; }
    // Names of the table's properties marked changed for the design save.
    QStringList changedProperties() const { return changedProps_; }
    void PageClosed();

    int rowCount() const { return int(rows_.size()); }
    int colCount() const { return cols_; }
    QString cell(int row, int col) const;  // both from 1

    void CmdRowAdd();
    void CmdRowIns();
    void CmdRowDel();
    void CmdRowUp();
    void CmdRowDown();
    void CmdColAdd();
    void CmdColIns();
    void CmdColDel();
    void CmdLeft();
    void CmdRight();
    void CmdRowCopy();
    void CmdColCopy();
    void CmdRowPaste(const QString &clipboard);
    void CmdColPaste(const QString &clipboard);
    void cmdXlsData();

    GridControl *GridEX1 = nullptr;
    clsGridEX *gridEX = nullptr;
    QPushButton *button(const QString &name) const;

private:
    void commitEdit();
    void rebuild(int row, int col);
    void refreshButtons();
    QString valuesText() const;
    int currentRow() const;  // from 1, 0 none
    int currentCol() const;

    QPointer<CtlData> data_;
    QList<QStringList> rows_;
    int cols_ = 0;
    bool changed_ = false;
    bool loading_ = false;
    QStringList changedProps_;
};
