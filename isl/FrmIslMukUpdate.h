#pragma once
// The business ledger's firm card of the years of the old books (up to
// 2018): the firm record of the year file as one card, the firm's rent
// agreements and the periods of the chosen agreement. The card guards the
// period dates every date repair of the module relies on. A stored cell is
// written at once; the rent lists write their rows as they are stored.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QVariant>

#include <memory>

class DbGridConnection;
class GridControl;
class clsGridEX;

#include <QtCore/QRect>

class FrmIslMukUpdate : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmIslMukUpdate(QWidget *parent = nullptr);
    ~FrmIslMukUpdate() override;

    void setYil(int year) { yil_ = year; }
    int Yil() const { return yil_; }
    // The year file's connection; also opens the fixed-asset file beside it.
    void setCN(const qx::DbConnectionPtr &cn);
    void setCaption(const QString &caption) { caption_ = caption; }

    bool load();

    GridControl *firmGrid() const { return firm_; }
    GridControl *rentGrid() const { return kira_; }
    GridControl *contractGrid() const { return kontrat_; }
    clsGridEX *firmWrapper() const { return firmGx_; }

    void menuClick(const QString &key) override;
    // Where the firm card shows the value of a field, in this window's
    // coordinates (empty when it shows no such field): what a person finds
    // by looking, asked by the walks.
    Q_INVOKABLE QRect firmCellRect(const QString &field) const;

    // The card of the year file `yearFile` with its caption, modally: the
    // file is repaired and opened for the card and closed afterwards.
    static void open(QWidget *parent, const QString &yearFile, const QString &caption);

protected:
    void reject() override;

private:
    void buildFirm();
    void buildRents();
    void buildMenu();
    void fillFirm();
    void bindContracts();
    void messageRule();
    bool storeFirmCell(const QString &field, const QVariant &value);
    QVariant periodChecked(const QString &field, const QVariant &value);
    bool closeWindow();

    int yil_ = 0;
    qx::DbConnectionPtr cn_, demirbas_;
    QString caption_;
    GridControl *firm_ = nullptr, *kira_ = nullptr, *kontrat_ = nullptr;
    clsGridEX *firmGx_ = nullptr, *kiraGx_ = nullptr, *kontratGx_ = nullptr;
    std::unique_ptr<DbGridConnection> link_;
    QVariant contractRent_;
    QList<QMenu *> smMenus_;
    bool closing_ = false;
};
