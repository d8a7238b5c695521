#pragma once
// The business ledger's small modal tool window, one job per mode (FormTip):
// 0 the withholding rates ("Stopaj Oranları") and 1 the withholding-VAT
// rates ("Tevkifat Oranları"), edited in place; 2 a new stock card, 3 a
// card's monthly detail with its chart and 4 the move of a card's lines,
// unbound rows given as DefValues (rows "·", cells "|") and read back after
// the window closes with Tag "1".

#include "ui/forms/ModuleWindow.h"

#include <QtCore/QDate>
#include <QtCore/QVariant>

#include <memory>

class QPushButton;
class GridControl;
class GridMemoryRows;
class clsGridEX;
class DbGridConnection;

class FrmIslToolGrid : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmIslToolGrid(QWidget *parent = nullptr);
    ~FrmIslToolGrid() override;

    // Set before load().
    void setFormTip(int mode) { formTip_ = mode; }
    int FormTip() const { return formTip_; }
    void setDefValues(const QString &text) { defValues_ = text; }
    const QString &DefValues() const { return defValues_; }
    // Mode 2: "1" when the code may be typed.
    void setExtraProp(const QVariant &v) { extraProp_ = v; }
    [[nodiscard]] bool load();

    // "1" closed by Kmt(1), "0" by Kmt(0) or the close button.
    const QString &Tag() const { return tag_; }
    QVariant value(const QString &key) const;
    // A date cell's value as a date (invalid when empty).
    QDate dateValue(const QString &key) const;
    GridControl *grid() const { return grid_; }
    clsGridEX *gridWrapper() const { return gx_; }
    QPushButton *Kmt(int index) const { return index == 0 ? cancel_ : ok_; }
    QPushButton *KmtOnIzle() const { return preview_; }
    QWidget *chart() const { return chart_; }
    // Where a card mode shows a field's value, in the window's coordinates.
    Q_INVOKABLE QRect cardCellRect(const QString &field) const;

    void menuClick(const QString &key) override;

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent *e) override;
    void settleEdits() override;

private:
    void setDefRows(const QStringList &fields, const QList<int> &types);
    void bindTable(const QString &sql, const qx::DbConnectionPtr &cn);
    void enableRule();
    void Kmt_Click(int index);
    [[nodiscard]] bool kodKullanilmis(const QString &code);
    [[nodiscard]] bool oranKullanilmis(const QString &rate);
    void grafik();
    void detay();
    void warn(const QString &text);

    int formTip_ = -1;
    QString defValues_, tag_;
    QVariant extraProp_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    std::shared_ptr<GridMemoryRows> rs_;
    std::unique_ptr<DbGridConnection> link_;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr, *preview_ = nullptr;
    QWidget *chart_ = nullptr;
    bool clicking_ = false;
};
