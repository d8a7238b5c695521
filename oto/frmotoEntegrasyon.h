#pragma once
// "Entegrasyon İşlemleri": the settings with which the office's receipts
// and invoices are posted, for the office itself (its revenue accounts or
// e-ledger income codes and rates) or a client (its expense accounts or
// e-ledger expense codes), and in its second form (entType 1) the
// receivable account of every client in the office's general ledger.

#include "oto/core/OtoEntegrasyonAyar.h"
#include "ui/forms/ModuleWindow.h"

#include "common/data/DbConnection.h"

#include <QtCore/QSet>

class GridControl;
class QPushButton;
class clsGridEX;

class frmotoEntegrasyon : public ModuleWindow
{
    Q_OBJECT
public:
    explicit frmotoEntegrasyon(QWidget *parent = nullptr);
    ~frmotoEntegrasyon() override;

    // Set before load().
    int entType = 0;
    QString entKod;
    int entYear = 0;
    qx::DbConnectionPtr entCn;

    [[nodiscard]] bool load();
    void menuClick(const QString &key) override;
    // Save and close (step of "Kaydet" and OK).
    void prKaydet();
    bool changed() const { return changed_; }
    bool saveEnabled() const;
    GridControl *grid() const { return grid_; }
    clsGridEX *gridWrapper() const { return gx_; }
    const MdlOto::AyarFormu &form() const { return form_; }

    // The opener of the office list's item: the availability test, then the window.
    static void ac(QWidget *parent, const QString &code);

protected:
    void closing() override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    QHash<QString, QVariant> values() const;
    bool isAccountColumn(const QString &key) const;
    void beforeCommit(int row, int colIndex, QVariant *value, bool *cancel);
    void afterCommit(int colIndex);
    void columnButton(int colIndex);
    void copyToAll();
    void refreshSave();
    // The close question with pending changes: Yes saves, No drops, Cancel stays.
    bool mayClose();

    MdlOto::AyarFormu form_;
    bool ofis_ = false;
    int bagliTur_ = 0;
    QString folder_;
    qx::DbConnectionPtr chart_;  // the linked general ledger's year file
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QPushButton *ok_ = nullptr;
    bool changed_ = false;
    bool saved_ = false;
    QSet<int> changedRows_;
};
