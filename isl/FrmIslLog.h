#pragma once
// "Silinen ve Değiştirilen Kayıtlar": the books' change log, the changed,
// deleted or moved rows of either book in a read-only grid of its page, and
// the restore of deleted or moved rows as new rows of their book.

#include "ui/forms/ModuleWindow.h"

#include <memory>

class DbGridConnection;
class GridControl;
class QRadioButton;
class QTabWidget;
class clsGridEX;

class FrmIslLog : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmIslLog(QWidget *parent = nullptr);
    ~FrmIslLog() override;

    bool load();
    void menuClick(const QString &key) override;

    // The option (0 changed, 1 deleted, 2 moved) and the page (0 expense, 1 income).
    void setOption(int option);
    int option() const { return option_; }
    void setPage(int page);
    GridControl *grid(int page) const { return page == 1 ? GridGelir : GridGider; }
    // Restores the selected rows of the current page after the question.
    void geriAl();

    // Opens the window modally over `parent`; then the book it asked for.
    static void ac(QWidget *parent);

private:
    void bind();
    void commandState();

    int option_ = 0;
    int page_ = 0;
    qx::DbConnectionPtr cn_;
    std::unique_ptr<DbGridConnection> link_;
    QRadioButton *OptTip[3] = {nullptr, nullptr, nullptr};
    QTabWidget *tabs_ = nullptr;
    GridControl *GridGider = nullptr, *GridGelir = nullptr;
    clsGridEX *giderGx_ = nullptr, *gelirGx_ = nullptr;
};
