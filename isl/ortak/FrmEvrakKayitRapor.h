#pragma once
// "Evrak Kayıt Raporları" as the business and freelance ledgers share it:
// the expense and the income rows of the working year on two read-only tabs,
// to sort, group (a group's caption counts its rows), filter and search with
// the grid tools, and the current tab previewed under its title with the
// taxpayer's name and tax office. Each ledger's window gives its columns,
// reads its rows and fills its value lists; the books of the years up to
// 2018 and the e-ledger documents both stand on it.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"
#include "ui/grid/GridRowSource.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>

class DbGridConnection;
class GridControl;
class QTabWidget;
class clsGridEX;

// A read-only record set over another, with fields of its own worked out
// from each record (`TopKDV`, the month of a date …) after the base fields,
// so that the grid sorts and groups by them as by stored ones.
class HesaplananAlanlar : public GridRecordSet
{
public:
    struct Alan {
        QString name;
        int type = 0;  // GridDataType
        std::function<QVariant(const GridRecordSet &base, int record)> value;
    };
    HesaplananAlanlar(std::shared_ptr<GridRecordSet> base, QList<Alan> alanlar)
        : base_(std::move(base)), alanlar_(std::move(alanlar))
    {
    }
    const GridRecordSet &base() const { return *base_; }

    int fieldCount() const override { return base_->fieldCount() + int(alanlar_.size()); }
    QString fieldName(int f) const override { return f < base_->fieldCount() ? base_->fieldName(f) : alan(f).name; }
    int fieldType(int f) const override { return f < base_->fieldCount() ? base_->fieldType(f) : alan(f).type; }
    int fieldSize(int f) const override { return f < base_->fieldCount() ? base_->fieldSize(f) : 0; }
    int fieldIndex(const QString &name) const override;
    int recordCount() const override { return base_->recordCount(); }
    QVariant value(int r, int f) const override;
    [[nodiscard]] bool setValue(int, int, const QVariant &) override { return false; }
    bool isDirty(int) const override { return false; }
    [[nodiscard]] bool update(int) override { return false; }
    void cancelUpdate(int) override {}
    [[nodiscard]] int addNew() override { return -1; }
    [[nodiscard]] bool remove(int) override { return false; }
    QString source() const override { return base_->source(); }

private:
    const Alan &alan(int f) const { return alanlar_.at(f - base_->fieldCount()); }
    std::shared_ptr<GridRecordSet> base_;
    QList<Alan> alanlar_;
};

class FrmEvrakKayitRapor : public ModuleWindow
{
    Q_OBJECT
public:
    // A column of a tab: key (its field), caption, width in twips; summed
    // amounts are right-aligned with two decimals and a total.
    struct Kolon {
        const char *key, *caption;
        int width;
        bool sum = false, hidden = false;
    };
    struct Sekme {
        QString grid;       // the grid's object name
        QString navigator;  // "Gider:|-"
        QList<Kolon> kolonlar;
    };

    QTabWidget *tabs() const { return tabs_; }
    GridControl *grid(int tab) const { return grids_[tab == 0 ? 0 : 1]; }
    clsGridEX *wrapper(int tab) const { return gx_[tab == 0 ? 0 : 1]; }
    // The current tab's grid previewed under its title ("G İ D E R …" or
    // "G E L İ R …"), the firm's name and surname, its tax office and number,
    // the date and time in the footer, fitted to the page while "Ön İzlemede
    // Sayfaya Sığdır" is ticked.
    void EvrakRapor();
    void menuClick(const QString &key) override;

protected:
    // `ownModule` the module's own switch key, left out of "Modüller".
    FrmEvrakKayitRapor(QWidget *parent, const Module &module, const QString &ownModule);
    ~FrmEvrakKayitRapor() override;

    // Builds the window: the chrome under `settings`, the menu "&İşlemler"
    // (preview, fit, the grid tool, filter, search), the ledger's own menus
    // (`ownMenus`), the tools and module switches, and the two tabs.
    void build(const QString &settings, const Sekme &gider, const Sekme &gelir, const std::function<void()> &ownMenus,
               const QString &taxpayerKey = QString());
    // The rows of a tab bound to its grid, kept as long as the window.
    void bindRows(int tab, std::shared_ptr<GridRecordSet> rows);
    void saveOptions() override;
    // Tells that a tab's rows could not be read.
    void sayUnreadable(int tab, const QString &error);
    // The main window's status text, then the taxpayer-year file the tabs
    // read (cn_, link_); false (said) when it is not open.
    bool yilDosyasi();

    qx::DbConnectionPtr cn_;
    std::unique_ptr<DbGridConnection> link_;

    QTabWidget *tabs_ = nullptr;
    GridControl *grids_[2] = {nullptr, nullptr};
    clsGridEX *gx_[2] = {nullptr, nullptr};

private:
    QString ownModule_;
    std::shared_ptr<GridRecordSet> rows_[2];
};
