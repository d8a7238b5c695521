#pragma once
// "Gider/Gelir Kayıtları": the e-ledger document register of the running
// ledger (business or freelance, by the library's module kind). Tabs of the
// expense and income documents of the chosen month, the lines of the current
// document in the details pane, each document's state against the service
// (never uploaded, changed since the upload, marked for deletion) as its row
// style, and the commands that open the entry windows and the service
// wizards, delete or mark documents and choose the month.

#include "isl/ortak/core/clsDftrByn.h"
#include "ui/forms/ModuleWindow.h"

#include <memory>

class DbGridConnection;
class DockingPane;
class GridControl;
class QActionGroup;
class QDockWidget;
class QTabWidget;
class clsGridEX;

class frmdftbynekayit : public ModuleWindow
{
    Q_OBJECT
public:
    frmdftbynekayit(QWidget *parent, const ModuleWindow::Module &module);
    ~frmdftbynekayit() override;

    bool load();
    void menuClick(const QString &key) override;

    // The state of a header row: 3 marked deleted, 1 never uploaded, 2
    // changed since its upload, 0 in step with the service.
    static int belgeDurumu(const QVariant &deleted, const QVariant &uploadDate, const QVariant &updateDate);

    // Rebinds the header grid of a side (0 expense, 1 income) and moves to
    // the document with that key.
    void gs_xxx_gridRefresh(int side, qint64 key);

    int tab() const;
    void setTab(int side);
    // The month in force (0 the whole year, -1 none chosen yet).
    int ay() const { return ay_; }
    // Moves into the taxpayer's period, says so when it moved, reads again.
    void aySec(int month);

    GridControl *baslikGrid(int side) const { return side == 1 ? gridMacGlr : gridMacGdr; }
    GridControl *satirGrid(int side) const { return side == 1 ? gridDacGlr : gridDacGdr; }
    // The header key of the current row of a side's grid (0 none).
    qint64 guncelBelge(int side) const;
    DockingPane *panes() const { return dock_; }
    // What a person sees: each header row of a side as "sequence number:style"
    // ("normal" without one), and whether a menu item is offered.
    Q_INVOKABLE QStringList durumlar(int side) const;
    Q_INVOKABLE bool menuAcik(const QString &key) const;

protected:
    void saveOptions() override;

private:
    void prGridRead();
    void satirlariOku();
    void menuDurumu();
    void belgeSil();
    void silmeIptal();
    void yeniVeyaGuncelle(bool yeni);
    void servis(const QString &key);
    void alanOzellikleri(bool satir);
    void buildGrid(GridControl *g, int ref, bool header);
    QString macTablo(int side) const;
    QString dacTablo(int side) const;

    int ay_ = -1;
    int kind_ = 2;
    clsDftrByn map_;
    qx::DbConnectionPtr cn_;
    std::unique_ptr<DbGridConnection> link_;
    DockingPane *dock_ = nullptr;
    QDockWidget *paneBelgeler_ = nullptr, *paneDetay_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    GridControl *gridMacGdr = nullptr, *gridMacGlr = nullptr, *gridDacGdr = nullptr, *gridDacGlr = nullptr;
    clsGridEX *gxMacGdr_ = nullptr, *gxMacGlr_ = nullptr, *gxDacGdr_ = nullptr, *gxDacGlr_ = nullptr;
    QActionGroup *aylar_ = nullptr;
    int silinecekSayisi_ = 0;
};
