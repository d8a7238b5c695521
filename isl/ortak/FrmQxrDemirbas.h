#pragma once
// "Demirbaş İşlemleri" of the business and freelance ledgers: the quarters
// of the working year, the taxpayer's asset cards bought up to its end and
// the current card's movements grouped by year. New cards and sales are
// typed in the fixed-asset tool window; manual depreciation, adjustment and
// revaluation amounts, the deletes of cards, movements and a quarter's
// movements, the three reports. The business ledger hands in its posting
// into the books (Defter); the freelance ledger hands in none and posts
// nothing.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QDate>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>

class GridControl;
class GridMemoryRows;
class QGroupBox;
class clsGridEX;

class FrmQxrDemirbas : public ModuleWindow
{
    Q_OBJECT
public:
    // The business ledger's posting of a card's purchase and sale.
    struct Defter
    {
        std::function<bool(const QString &code, bool post, QString *error)> alis;
        std::function<bool(const QString &code, const QVariantMap &sale, bool post, QString *error)> satis;
        explicit operator bool() const { return bool(alis); }
    };

    FrmQxrDemirbas(QWidget *parent, const Module &module, Defter defter);
    ~FrmQxrDemirbas() override;

    [[nodiscard]] bool load();
    void menuClick(const QString &key) override;

    GridControl *periodGrid() const { return grids_[0]; }
    GridControl *cardGrid() const { return grids_[1]; }
    GridControl *movementGrid() const { return grids_[2]; }
    QString cardTitle() const;
    QString movementTitle() const;
    QString currentCode() const;
    void setCurrentCode(const QString &code);
    int period() const { return period_; }
    void setPeriod(int quarter);
    QDate periodEnd() const;
    // The movement list's rows: "Tarih|Tipi|Tutar|Dönem" by row.
    QStringList movementRows() const;
    [[nodiscard]] bool readCards(const QString &positionOn = QString());

    // Opens the window modally; the book to open after it (1 expense, 2
    // income, 0 none).
    static int ac(QWidget *parent, const Module &module, Defter defter);

protected:
    void saveOptions() override;
    void closing() override;

private:
    bool business() const { return bool(defter_); }
    GridControl *makeGrid(const QString &name, const QStringList &fields, const QList<int> &types, int which);
    void fillPeriods();
    void cardChanged();
    void readMovements();
    void menuState();
    [[nodiscard]] bool cardEdit(int colIndex, QVariant *value);
    QVariantMap card() const;
    void newCard();
    void purchase();
    void sale();
    void manual(int type);
    void runAll(int type);
    void deleteCard();
    void deleteMovement();
    void deletePeriod(int kind);
    void print(int kind);
    void tool(int mode);
    int say(const QString &text, int icon, int buttons = 0, int defaultButton = 0, int timeout = 0) const;
    bool inPeriod(const QDate &d) const;

    Defter defter_;
    qx::DbConnectionPtr cnDbas_;
    int period_ = 1;
    int chosenType_ = 3;
    GridControl *grids_[3] = {nullptr, nullptr, nullptr};
    clsGridEX *gx_[3] = {nullptr, nullptr, nullptr};
    std::shared_ptr<GridMemoryRows> rs_[3];
    QGroupBox *panes_[3] = {nullptr, nullptr, nullptr};
    QString shownCode_;
    bool reading_ = false;
};
