#pragma once
// "Ba/Bs Bildirimi": the month's Form BA (purchases) and Form BS (sales)
// lists of Byn_Frm, built from the vouchers, reconciled, printed and
// written as the declaration XML. The account expressions of the two lists
// are kept per taxpayer year, the amount threshold for every taxpayer.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QObject>

#include <memory>

class DbGridConnection;
class FrmMuh_Ana;
class GridControl;
class GridRowsRecordSet;
class QPushButton;
class QTabWidget;
class clsGridEX;

class FrmMuhRprBAForm : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhRprBAForm(QWidget *parent = nullptr);
    ~FrmMuhRprBAForm() override;

    void setCN(const qx::DbConnectionPtr &cn) { cn_ = cn; }
    // Reads the settings, fills the months and binds both lists.
    void init();
    void menuClick(const QString &key) override;

    int tab() const;          // 0 Form BA, 1 Form BS
    int month() const;        // 1..12
    void setMonth(int month);
    QString hkodBA() const { return hkodBA_; }
    QString hkodBS() const { return hkodBS_; }
    double tutarTaban() const { return taban_; }
    GridControl *periodGrid() const { return period_; }
    GridControl *listGrid(int tab) const { return tab == 1 ? bs_ : ba_; }
    clsGridEX *listGridEX(int tab) const { return tab == 1 ? gxBs_ : gxBa_; }
    QTabWidget *tabs() const { return tabs_; }
    QPushButton *buildButton() const { return build_; }
    // The month's first and last day as day numbers.
    qint32 firstDay() const;
    qint32 lastDay() const;
    // Builds the chosen tab's month after the question (the build button).
    void olustur();
    // Rebinds the chosen tab's list for the chosen month.
    void reload();

protected:
    void settleEdits() override;
    void saveOptions() override;
    void closing() override;

private:
    void buildMenu();
    void buildUi();
    void fillPeriods();
    void setupListGrid(GridControl *g, int tab);
    void applyEditRights();
    void readSettings();
    void tanimlamalar();
    void taslakRapor();
    void bildirimDokumu();
    void mutabakat();
    void detayGoster();
    void xmlHazirla();
    void tabChanged();
    void mukellefSecimi();
    void notInVersion(const QString &caption);
    QString tabCaption() const;

    qx::DbConnectionPtr cn_;
    QString hkodBA_, hkodBS_;
    double taban_ = 0;
    GridControl *period_ = nullptr, *ba_ = nullptr, *bs_ = nullptr;
    clsGridEX *gxPeriod_ = nullptr, *gxBa_ = nullptr, *gxBs_ = nullptr;
    std::shared_ptr<GridRowsRecordSet> periodRs_;
    std::unique_ptr<DbGridConnection> link_;
    QTabWidget *tabs_ = nullptr;
    QPushButton *build_ = nullptr;
    QMenu *popup_ = nullptr;
    bool loading_ = false;
};

// The event form the definitions box belongs to: its account fields' button
// opens the account picker on the connection and appends the chosen code.
class FrmMuhBaBsTanimOlay : public QObject
{
    Q_OBJECT
public:
    explicit FrmMuhBaBsTanimOlay(qx::DbConnectionPtr cn, QObject *parent = nullptr) : QObject(parent), cn_(std::move(cn)) {}
    Q_INVOKABLE void InputX_ColButtonClick(const QString &key, clsGridEX *grid);

private:
    qx::DbConnectionPtr cn_;
};

namespace MdlMuhasebe {
// The definitions box "Form Ba-Bs Tanımlamaları": mode 1 both expressions and
// the threshold, mode 2 the expressions alone. True when cancelled (or for
// another mode); on OK the arguments hold the entries.
[[nodiscard]] bool MUH_FormBA_HKodTanim(int mode, const qx::DbConnectionPtr &cn, QString &alis, QString &satis, double &tutar);
}  // namespace MdlMuhasebe

namespace MuhBaBsPencere {
// Opens the window from the main window's menu ("BildirimBaBs").
void open(FrmMuh_Ana &main);
}  // namespace MuhBaBsPencere
