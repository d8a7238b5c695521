#pragma once
// The payroll employer card: the employer record PRS_Firma of a year file as
// one card, its ledger link rules, the checks while editing, the code and
// account pickers, the weekly rest days shown by name and picked in their
// own window, the copy from the linked company, and the save on closing.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QHash>
#include <QtCore/QRect>
#include <QtCore/QVariant>

class GridControl;
class QLineEdit;
class QMenu;
class QScrollArea;
class clsGridEX;

class FrmPrsMukUpdate : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmPrsMukUpdate(QWidget *parent = nullptr);
    ~FrmPrsMukUpdate() override;

    // Set by the opener before load(): the year of the opened file and its connection.
    qint16 Yil = 0;
    qx::DbConnectionPtr CN;

    [[nodiscard]] bool load();
    void menuClick(const QString &key) override;

    GridControl *card() const { return grid_; }
    clsGridEX *cGridEX1() const { return gx_; }
    // The weekly rest days as stored (digits, Sunday 1).
    Q_INVOKABLE QString tatilGunleri() const { return tatilGun_; }
    // Opens the weekly rest days picker, as the cell's button and F8 do.
    void prTatilGunSec();
    // The rest days' read-only box shown over their line while it is edited.
    QLineEdit *TxtTatilGun() const { return txtTatilGun_; }
    // Where the card shows a field, in this window's coordinates.
    Q_INVOKABLE QRect cardCellRect(const QString &field) const;

    // The card of a year file with its caption, modally (the employer
    // list's card opener): the file is opened for the card and closed.
    static void open(QWidget *parent, const QString &yearFile, const QString &caption);

protected:
    void reject() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void prGridUBread();
    void fillLists();
    void EntegrasyonHallet(bool clear);
    void EntegrasyonFirmaDoldur();
    void colButton(const QString &key);
    [[nodiscard]] bool beforeCommit(const QString &key, QVariant *value);
    void afterCommit(const QString &key);
    [[nodiscard]] bool accountOk(const QString &code);
    QString linkedLedgerFolder() const;
    void MNU_BilgiKopyala();
    void MNU_SMBilgiKopyala(const QString &userCode);
    // The accountant entries of the shared extra menu after the card's own.
    void buildSmMenus();
    [[nodiscard]] bool prGridUBsave();
    void showDays();
    void buildTatilGunBox();
    bool tatilGunKey(int key);

    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QHash<QString, QVariant> read_;  // what was read, by field (passwords deciphered)
    QList<QMenu *> smMenus_;
    QLineEdit *txtTatilGun_ = nullptr;
    QString tatilGun_;
    bool dateTyped_ = false;
    bool closing_ = false;
};
