#pragma once
// "Filtre": one row per filterable column (tag flag 3) of a bound grid; the
// user marks fields and gives each a condition: typed text for texts, numbers
// and dates, " Var"/" Yok" for flags, ticked entries for value lists, rows
// picked from the drop-down list of a drop-down column.
// "Uygula" re-reads the grid with the conditions at the markers of its SQL
// text (values bound), "Filtreyi İptal Et" without them. The marks go back
// into the columns' flags when the dialog closes.

#include "ui/grid/GridFilter.h"

#include <QtWidgets/QDialog>

class ClsWQForm;
class CtlForm;
class QListWidget;
class QPushButton;
class QTableWidget;
class clsGridEX;

class FrmWQFiltre : public QDialog
{
    Q_OBJECT
public:
    explicit FrmWQFiltre(QWidget *parent = nullptr);
    ~FrmWQFiltre() override;

    void setCGridSource(clsGridEX *grid);
    clsGridEX *cGridSource() const { return source_; }

    // The filter table.
    QTableWidget *table() const { return table_; }
    int rowCount() const { return int(rows_.size()); }
    int rowOf(const QString &columnKey) const;
    void setMarked(int row, bool on);
    bool isMarked(int row) const;
    // Types a condition as the user does; refused characters are dropped.
    void setCondition(int row, const QString &typed);
    QString condition(int row) const;
    // Flags: " Var" or " Yok"; value lists: the entries ticked (item values).
    void setFlag(int row, bool var);
    void setListTicks(int row, const QVariantList &values);
    // "---Tümünü İşaretle---" ticked or cleared.
    void tickAll(int row, bool on);
    QVariantList listTicks(int row) const;
    // The drop-down list under a marked drop-down row's condition: several rows
    // picked, at most 20 (the earliest pick goes first). false when the row
    // has no drop-down or is not marked.
    bool openDropDown(int row);
    // Writes the picked texts into the condition and hides the list.
    void closeDropDown();
    QListWidget *dropDownList() const { return ddown_; }
    QVariantList dropDownPicks(int row) const;
    static constexpr int kDropDownMaxPicks = 20;
    GridFilter::Row filterRow(int row) const;

    QPushButton *applyButton() const { return apply_; }
    QPushButton *cancelButton() const { return cancel_; }
    QPushButton *markedOnlyButton() const { return markedOnly_; }
    CtlForm *ctlForm() const { return CtlForm1; }
    void applyFilter();
    void cancelFilter();
    void setMarkedOnly(bool on);

    static void registerTool();
    static QString illegalChars();

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    struct Entry {
        GridFilter::Row row;
        QString caption;
        QVariantList listValues;
        QStringList listTexts;
        QList<bool> ticks;
        bool dropDown = false;
        QList<int> picks;   // drop-down rows in the order they were picked
    };
    void dropDownSelectionChanged();
    void build();
    void refreshRow(int row);
    void writeBackMarks();
    QString conditionText(const Entry &e) const;

    clsGridEX *source_ = nullptr;
    CtlForm *CtlForm1;
    ClsWQForm *companion_;
    QWidget *content_;
    QTableWidget *table_;
    QPushButton *markedOnly_, *cancel_, *apply_;
    QListWidget *ddown_;
    int ddRow_ = -1;
    bool ddSync_ = false;
    QList<Entry> rows_;
    bool building_ = false;
};
