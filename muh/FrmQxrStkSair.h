#pragma once
// The other-movement sheets of the taxpayer year ("Stok Sair Hareket
// İşlemleri"): the list of sheets over the lines of the current one; a sheet
// is made or changed through its header box and then its lines in the
// movement list, all in one transaction that only the lines' confirmation
// commits; sheets are deleted with their lines and printed.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <memory>

class DbGridConnection;
class DockingPane;
class GridControl;
class QDockWidget;
class clsGridEX;

class FrmQxrStkSair : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmQxrStkSair(QWidget *parent = nullptr);
    ~FrmQxrStkSair() override;

    [[nodiscard]] bool load();

    // The sheet edit: id 0 a new sheet; true when confirmed (the id then set).
    [[nodiscard]] bool prSairHareket(qint32 &id);

    GridControl *listGrid() const { return list_; }
    GridControl *lineGrid() const { return lines_; }
    clsGridEX *cGridEX1() const { return gx1_; }
    QDockWidget *linesPane() const { return linesPane_; }
    void menuClick(const QString &key) override;
    // The lines of the current sheet read again.
    void prDetayOku();

protected:
    void saveOptions() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    [[nodiscard]] bool rebind(qint32 findId = 0);
    void menuState();
    qint32 currentId() const;
    void yeni();
    void ac();
    void sil();
    void fisDokumu();
    void mukSecim();

    qx::DbConnectionPtr cn_;
    std::unique_ptr<DbGridConnection> link_;
    DockingPane *dpane_ = nullptr;
    QDockWidget *listPane_ = nullptr, *linesPane_ = nullptr;
    GridControl *list_ = nullptr, *lines_ = nullptr;
    clsGridEX *gx1_ = nullptr, *gx2_ = nullptr;
};
