#pragma once
// "Alanlar ve Özellikler": rearranges a live grid: general options, which
// columns show and how they align, the body font (the column headers always
// bold), up to four sort levels, and the page texts of a print preview (put
// back on the grid after the preview). Nothing reaches the grid before
// "Uygula"; closing without it leaves the grid as it was.

#include <QtWidgets/QDialog>

class ClsWQForm;
class CtlForm;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class clsGridEX;

class FrmWQGridAyar : public QDialog
{
    Q_OBJECT
public:
    explicit FrmWQGridAyar(QWidget *parent = nullptr);

    // Set before load(): the pages shown and the grid edited.
    bool pageGeneral = true, pageColumns = true, pageFonts = true, pageSort = true, pageReport = true;
    bool groupboxVisible = false, fontStyleBold = false;
    void setCGrid(clsGridEX *grid) { grid_ = grid; }
    clsGridEX *cGrid() const { return grid_; }
    // Builds the pages from the grid.
    void load();
    // Writes the pages into the grid.
    void apply();
    // The preview with the report page's texts; the grid's own texts come back after it.
    void preview();
    bool isChanged() const { return changed_; }

    QTabWidget *tabs() const { return tabs_; }
    QCheckBox *option(const QString &key) const;
    QTableWidget *columnsTable() const { return cols_; }
    QComboBox *fontName() const { return fontName_; }
    QComboBox *fontStyle() const { return fontStyle_; }
    QDoubleSpinBox *fontSize() const { return fontSize_; }
    QComboBox *sortColumn(int row) const { return sortCol_[row]; }
    QComboBox *sortType(int row) const { return sortType_[row]; }
    QComboBox *groupColumn() const { return groupCol_; }
    QLineEdit *reportText(int i) const { return report_[i]; }
    QPushButton *applyButton() const { return apply_; }
    QPushButton *previewButton() const { return preview_; }
    CtlForm *ctlForm() const { return CtlForm1; }

    // Registers the dialog as the grid tool "Alanlar ve Özellikler".
    static void registerTool();

private:
    void layoutContent();
    void setChanged(bool v);
    void sortColumnChosen(int row);

    clsGridEX *grid_ = nullptr;
    CtlForm *CtlForm1;
    ClsWQForm *companion_;
    QWidget *content_;
    QTabWidget *tabs_;
    QList<QPair<QString, QCheckBox *>> options_;
    QComboBox *gridLines_, *groupCol_;
    QTableWidget *cols_;
    QComboBox *fontName_, *fontStyle_;
    QDoubleSpinBox *fontSize_;
    QComboBox *sortCol_[4], *sortType_[4];
    QLineEdit *report_[6];
    QPushButton *apply_, *preview_;
    bool changed_ = false, loading_ = false, inPreview_ = false;
};
