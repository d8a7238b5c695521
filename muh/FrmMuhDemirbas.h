#pragma once
// "Demirbaş İşlemleri": the taxpayer's fixed-asset register in the general
// ledger. Main mode (0) lists the assets bought up to the end of the working
// year, the movements of the current one and its card, runs depreciation
// and inflation adjustment for a chosen quarter and deletes assets and
// movements. Mode 1 enters a purchase, mode 2 the sale of the asset in
// pupDmrbsKod; both hand the saved code back in pupDmrbsKod.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QDate>
#include <QtCore/QVariantMap>

#include <memory>

class FrmMuh_Ana;
class GridControl;
class GridRowsRecordSet;
class clsGridEX;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

class FrmMuhDemirbas : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhDemirbas(int form = 0, QWidget *parent = nullptr);
    ~FrmMuhDemirbas() override;

    int pupForm() const { return form_; }
    QString pupDmrbsKod() const { return kod_; }
    void setPupDmrbsKod(const QString &code);
    void setPupCNmuk(const qx::DbConnectionPtr &cn) { cnMuk_ = cn; }
    void setPupCNdbas(const qx::DbConnectionPtr &cn) { cnDbas_ = cn; }

    void menuClick(const QString &key) override;

    // Main mode.
    GridControl *listGrid() const { return list_; }
    GridControl *movementGrid() const { return moves_; }
    QLabel *periodLabel() const { return period_; }
    QLabel *movementTitle() const { return movesTitle_; }
    QLabel *cardView() const { return card_; }
    int period() const { return periodNo_; }
    QDate periodEnd() const;
    void readList(const QString &positionOn = QString());
    QString currentCode() const;

    // Entry modes: the field editors by field name (or the column keys of the
    // opening amounts: "Hareket Tarihi", "duzeltDbas", "Amortisman",
    // "duzeltAmort"; "Entegrasyon").
    QWidget *editor(const QString &field) const { return editors_.value(field); }
    QTabWidget *pages() const { return pages_; }
    QAction *saveAction() const;

protected:
    void saveOptions() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMain();
    void buildEntry();
    void buildMainMenu();
    QWidget *entryPage(const QString &title, const QList<QStringList> &fields);
    void setPeriod(int n);
    void runPeriod(int type, const QString &codes);
    void deletePeriodMoves(int kind);
    void deleteAsset();
    void deleteMovement();
    void openEntry(int form);
    void showMovements(bool force = false);
    void showCard();
    void rowChanged();
    QString selectedCodes() const;
    QVariantMap entryValues() const;
    void entryChanged(const QString &field);
    void updateSaveEnabled();
    [[nodiscard]] bool saveEntry();
    void printReport(const QString &key);
    void notInVersion(const QString &caption);

    int form_ = 0;
    QString kod_;
    qx::DbConnectionPtr cnMuk_, cnDbas_;
    int periodNo_ = 0;
    bool loading_ = false;

    GridControl *list_ = nullptr, *moves_ = nullptr;
    clsGridEX *gxList_ = nullptr, *gxMoves_ = nullptr;
    std::shared_ptr<GridRowsRecordSet> listRs_, movesRs_;
    QString shownMoves_;
    QLabel *period_ = nullptr, *movesTitle_ = nullptr, *card_ = nullptr, *cardTitle_ = nullptr;
    QMenu *periodMenu_ = nullptr, *listPopup_ = nullptr, *movesPopup_ = nullptr;

    QTabWidget *pages_ = nullptr;
    QHash<QString, QWidget *> editors_;
    QStringList required_;
    QVariantMap saleCard_;
};

namespace MuhDemirbasPencere {
// Opens the fixed-asset window from the main window's menu.
void open(FrmMuh_Ana &main);
}  // namespace MuhDemirbasPencere
