#pragma once
// The party register window in one of three modes, chosen before it is
// shown: 0 the maintenance list (add, change, delete), 1 the chooser list
// that gives back the title of the party picked, 2 the card of one party
// whose values an interactive save reads back. The register's rules (the
// duplicate test, cleaning) are MdlAcklm's; the window shows no errors of
// its own.

#include "ui/forms/ChromeModal.h"
#include "common/data/DbConnection.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <memory>

class CtlForm;
class DbGridConnection;
class GridControl;
class QAction;
class QPushButton;
class clsGridEX;
class clsQuxorForm;

class FrmQxrAcklm : public QDialog
{
    Q_OBJECT
public:
    explicit FrmQxrAcklm(QWidget *parent = nullptr);
    ~FrmQxrAcklm() override;

    // --- set by the caller ---------------------------------------------------------
    void setAckType(int type) { ackType_ = type; }
    int AckType() const { return ackType_; }
    void setTBFind(const QString &text) { tbFind_ = text; }
    QString TBFind() const { return tbFind_; }
    void setCN(const qx::DbConnectionPtr &cn) { cn_ = cn; }
    // Records separated by "·", fields by "|", in the card's column order.
    void setDefaults(const QString &text) { defaults_ = text; }

    // --- read by the caller -----------------------------------------------------------
    [[nodiscard]] bool isOK() const { return isOK_; }
    QString RetVal() const { return retVal_; }
    clsGridEX *CRDClsGrid() const { return ackType_ == 2 ? gx_ : nullptr; }

    // The mode's set-up (run once, on the first show).
    void load();
    void menuClick(const QString &key);
    [[nodiscard]] bool menuEnabled(const QString &key) const;
    [[nodiscard]] bool menuVisible(const QString &key) const;
    // Kmt(1) "TAMAM (Ctrl+K)", Kmt(0) "Vazgeç".
    void kmtClick(int index);

    GridControl *TBLGrid() const { return ackType_ == 2 ? nullptr : grid_; }
    GridControl *CRDGrid() const { return ackType_ == 2 ? grid_ : nullptr; }
    clsGridEX *wrapper() const { return gx_; }
    CtlForm *chrome() const { return chrome_; }
    QPushButton *Kmt(int index) const { return index == 1 ? kmtOk_ : kmtCancel_; }

    // Binds the register's card and list to this window.
    static void bind();

    // A modal show of our own: the chrome runs pending events while the
    // window shows, so a choice may end the show before its loop starts.
    int exec() override;

public slots:
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void buildList();
    void buildCard();
    void valueLists();
    void listInit();
    void readList();
    void renewMenu();
    void selectCurrent();
    void ackKayit(bool isNew);
    void deleteSelected();
    void cardChange();
    void layoutContent();
    QString cell(const QString &key) const;

    int ackType_ = 0;
    QString tbFind_, defaults_, retVal_;
    qx::DbConnectionPtr cn_;
    bool isOK_ = false;
    bool loaded_ = false, clicking_ = false;

    CtlForm *chrome_ = nullptr;
    clsQuxorForm *companion_ = nullptr;
    QWidget *content_ = nullptr;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QPushButton *kmtOk_ = nullptr, *kmtCancel_ = nullptr;
    QHash<QString, QAction *> actions_;
    std::unique_ptr<DbGridConnection> link_;
    ChromeModal modal_;
};
