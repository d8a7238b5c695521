#pragma once
// The office's list window of its code lists, clients and groups (FormTip 0
// tax offices, 1 social-security offices, 2 tax types, 3 clients, 5 groups):
// in record mode (formIslemTip 0) rows are added, updated and deleted
// through their cards; in pick mode (1) one row is chosen, with a month when
// isAySecim is set. FormTip 4 lists the office's receipts or invoices.

#include "ui/forms/ModuleWindow.h"

#include "common/data/DbConnection.h"

#include <memory>

class DbGridConnection;
class GridControl;
class QListWidget;
class QPushButton;
class clsGridEX;

class FrmOtoKayit : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmOtoKayit(QWidget *parent = nullptr);
    ~FrmOtoKayit() override;

    int FormTip = 0;
    int formIslemTip = 0;
    QString defKod;
    QString whereClause;
    bool isAySecim = false;
    int helpContext = 0;
    // The month the month list starts on (1–12; 0 the current month).
    int baslangicAyi = 0;

    [[nodiscard]] bool load();
    bool isPressedOK() const { return pressedOK_; }
    // The current row's key ("" on no row) and the chosen month.
    QString secilenKod() const;
    int secilenAy() const;

    GridControl *grid() const { return grid_; }
    clsGridEX *gridWrapper() const { return gx_; }
    QListWidget *ayListesi() const { return months_; }
    QPushButton *Kmt1 = nullptr, *Kmt0 = nullptr;

    void menuClick(const QString &key) override;
    // Confirms as the confirm button when it is shown and enabled.
    void TamamHallet();
    // Add (empty key) or update (the current row) through the kind's card.
    void prRecordProcess(bool add);
    void kayitSil();
    // Menu and button enabling by the current row.
    void enableCommands();
    // Enter or a double click on a row.
    void activateRow();

    // Receipts and invoices (FormTip 4, FrmOtoKayit_Makbuz.cpp): the card of
    // a new (or the current) document, the deletion, the forced deletion of a
    // sent receipt and the print of the selected documents.
    bool prVoucherRecord_bln(bool add);
    void prVoucherDelete();
    void zorlaSil();
    void prDokum();
    qint32 currentRowId() const;
    // The ledger postings of a stored document on the ticked sides, their
    // messages shown (after an upload in the box titled "Entegrasyon").
    void makbuzEntegre(qint32 rowId, bool afterUpload);
    // The e-SMM items of "Portal İşlemleri" on the current row.
    void portal(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closing() override;

private:
    struct Makbuz;
    static void deleteMakbuz(Makbuz *m);
    std::unique_ptr<Makbuz, void (*)(Makbuz *)> mkb_{nullptr, &FrmOtoKayit::deleteMakbuz};
    bool prVoucherFormLoad();
    void prMenuDurumu();
    bool makbuzMenu(const QString &key);

    bool bind();
    QString keyColumn() const;

    bool pressedOK_ = false;
    qx::DbConnectionPtr cn_;
    std::unique_ptr<DbGridConnection> link_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QListWidget *months_ = nullptr;
    QString sql_;
};
