#pragma once
// "Otomatik Kira Kayıtları" of the years up to 2018: the months and the
// contracts to book, ticked in two lists (a ticked row in bold), "&TAMAM"
// enabled while a month and a contract are ticked; the run books the rent
// (isl/core/IslKira), announces each renewal for two seconds and says what
// it booked. The book keys close it towards the books.

#include "ui/forms/ModuleWindow.h"

#include "common/data/DbConnection.h"

#include <QtCore/QList>

#include <memory>

class GridControl;
class QPushButton;
class clsGridEX;

class FrmIslKira : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmIslKira(QWidget *parent = nullptr);
    ~FrmIslKira() override;

    bool load();
    void menuClick(const QString &key) override;

    GridControl *aylar() const { return grid_[0]; }
    GridControl *kontratlar() const { return grid_[1]; }
    QPushButton *tamam() const { return ok_; }
    // Ticks a month (1..12) or a contract row (1..n) of a list.
    void isaretle(int list, int row, bool on);
    // The booking of the ticked months and contracts.
    void KiraIslem();

    // Opens the window modally, then the book it was closed towards.
    static void ac(QWidget *parent);
    // A renewal said for two seconds, then the contract's periods shown for checking.
    void KIRA_KontratGoster(qint32 kiraId, const QString &aciklama);

private:
    QList<int> isaretliler(int list) const;
    void KmtKontrol();

    qx::DbConnectionPtr cn_;
    GridControl *grid_[2] = {nullptr, nullptr};
    clsGridEX *gx_[2] = {nullptr, nullptr};
    QPushButton *ok_ = nullptr;
};

class DbGridConnection;

// The periods of one contract, editable, captioned by its description:
// the renewed period checked (and corrected) after a renewal; Escape stores
// a pending row and closes.
class FrmIslKira1 : public ModuleWindow
{
    Q_OBJECT
public:
    FrmIslKira1(const qx::DbConnectionPtr &cn, QWidget *parent = nullptr);
    ~FrmIslKira1() override;
    bool load(qint32 kiraId, const QString &aciklama);
    GridControl *grid() const { return grid_; }

protected:
    void settleEdits() override;

private:
    qx::DbConnectionPtr cn_;
    std::unique_ptr<DbGridConnection> link_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
};
