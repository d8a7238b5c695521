#pragma once
// The e-ledger document entry windows: "Gelir Girişi" (frmdftbynekayitGlr)
// and "Gider Girişi" (frmdftbynekayitGdr), one document each, its header on a
// card ("Başlık Bilgileri") and its lines in a grid ("Detay Bilgileri"). The
// column rules act as the user types (lists by document type, rates from
// codes, VAT and withholding, "Kdv'siz" locking rate and VAT, a document the
// service knows keeping its lines and date); "Kayıt" (Ctrl+K) writes header
// and lines in one transaction and then stays, closes or starts the next
// document as "Kayıttan sonra" says. A refused save keeps everything typed.

#include "isl/ortak/mdlDftrBynGrid.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QPointer>

#include <functional>
#include <memory>

class DockingPane;
class GridControl;
class QActionGroup;
class QBoxLayout;
class QLabel;
class clsGridEX;
class frmdftbynekayit;
class frmdftbynwizard02;

class frmdftbynekayitGiris : public ModuleWindow
{
    Q_OBJECT
public:
    // side 1 income, 0 expense.
    frmdftbynekayitGiris(QWidget *parent, int side);
    ~frmdftbynekayitGiris() override;

    // The header's key: 0 a new document; after the window closed, the key of
    // the last document saved (0 when it was left on a new, unsaved one).
    void setMeRef(qint64 ref);
    qint64 meRef() const { return meRef_; }
    void setParentForm(frmdftbynekayit *form) { parentForm_ = form; }
    int side() const { return side_; }

    bool load();
    void menuClick(const QString &key) override;
    // Saves the open document; with `xv_bln_val` the after-save action follows.
    bool puSaveRecord(bool xv_bln_val);

    GridControl *gridMac() const { return gridMac_; }
    GridControl *gridDac() const { return gridDac_; }
    clsGridEX *macWrapper() const { return gxMac_; }
    clsGridEX *dacWrapper() const { return gxDac_; }
    int degisim() const { return level_; }
    // Where the header card shows a field, and a line grid cell (window
    // coordinates): the walks click there and type through the X server.
    Q_INVOKABLE QRect cardCellRect(const QString &field) const;
    Q_INVOKABLE QRect lineCellRect(int row, const QString &field) const;
    Q_INVOKABLE int lineCount() const;
    Q_INVOKABLE QString headerText(const QString &field) const;
    // Tests run the template window's steps themselves instead of its modal loop.
    void setWizardHook(std::function<void(frmdftbynwizard02 &)> hook) { wizardHook_ = std::move(hook); }
    bool wizardRunning() const { return wizardRunning_; }

protected:
    void reject() override;
    void settleEdits() override;

private:
    void buildMenu();
    void buildGrids();
    void prRegRead();
    void prRegWrite();
    void prGridsRead();
    void prGridReadMac();
    void prGridReadDac();
    void yeniBelgeVarsayilan();
    void macKurallari();
    void prCbarInit(QBoxLayout *lay);
    void prSetGridClmnsIslSmdVisible();
    void prGridDacListSelected(const QString &column);
    void prAllClmnItemVisible();
    void satirKilitleri();
    void prSumTutar();
    // The carried line defaults: income and expense, each of its own columns.
    void ps_xxx_setdefault();
    void prSetDefaultDac();
    void carryDefaults();
    void setSeviye(int level);
    void autoUnvanSet(int value);
    bool closeWindow(bool ask = true);
    void prWizard();
    QString cell(GridControl *g, const QString &key) const;
    QString sec(const char *key) const;
    QString macTable() const;
    QString dacTable() const;

    int side_;
    int kind_;
    qint64 meRef_ = 0;
    QPointer<frmdftbynekayit> parentForm_;
    int level_ = 0;
    int autoUnvan_ = 0;
    QString defaultType_;
    bool wizardRunning_ = false, closing_ = false, busy_ = false;
    QString section_;
    int macRef_ = 0, dacRef_ = 0;
    clsDftrbynGrid helper_;
    DockingPane *dock_ = nullptr;
    GridControl *gridMac_ = nullptr, *gridDac_ = nullptr;
    clsGridEX *gxMac_ = nullptr, *gxDac_ = nullptr;
    QLabel *hint_ = nullptr;
    QActionGroup *after_ = nullptr, *unvan_ = nullptr;
    QList<qint64> removed_;
    std::function<void(frmdftbynwizard02 &)> wizardHook_;
};

class frmdftbynekayitGlr : public frmdftbynekayitGiris
{
    Q_OBJECT
public:
    explicit frmdftbynekayitGlr(QWidget *parent) : frmdftbynekayitGiris(parent, 1) {}
};

class frmdftbynekayitGdr : public frmdftbynekayitGiris
{
    Q_OBJECT
public:
    explicit frmdftbynekayitGdr(QWidget *parent) : frmdftbynekayitGiris(parent, 0) {}
};
