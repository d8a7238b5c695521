#pragma once
// The general ledger's small service tools share one modal window: the mode
// (`FormTip`, 0 to 14, set before load) chooses the container, the chrome's
// caption and settings, the menu items shown (those whose keys begin with
// the mode's prefix) and who handles the window's events. An opener makes a
// new frame, sets the mode and its inputs (`CN` where the mode needs it),
// runs it modally and reads `isOK` and the mode's results.
//
// A mode is a ToolFrameMode made by the frame for its number; a mode not in
// this version says so and the frame is not shown. Modes built: 0 the voucher
// types' order, 1 the manual closing values (FrmMuhToolFrame_DSM.h), 3 the voucher lines with stock movements, 4 the wizard
// groups, 5 the document-posting selection, 6 the journal's line order, 9 the template entry fields' order;
// the voucher service modes 2, 7, 8, 10, 11, 12, 13 and 14 (FrmMuhToolFrame_Servis.h).

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QString>

#include <memory>

class FrmMuhToolFrame;
class GridControl;
class QPushButton;
class clsGridEX;

// One mode of the frame. Its load step builds the container (and its
// grids and buttons, connecting their events to itself) and sets the
// chrome; the data step fills it; Init runs at the first focus; the close
// step asks the mode's save question. A hook it does not need stays empty.
class ToolFrameMode
{
public:
    explicit ToolFrameMode(FrmMuhToolFrame &frame) : frame_(frame) {}
    virtual ~ToolFrameMode() = default;
    // The companion's settings folder ("" keeps no window position).
    virtual QString settingsPath() const { return QString(); }
    virtual void load() = 0;
    virtual bool dataLoad() { return true; }
    virtual void init() {}
    virtual void closeStep() {}
    // A menu command of the mode; false for a key it does not use.
    virtual bool menuClick(const QString &) { return false; }

protected:
    FrmMuhToolFrame &frame_;
};

class FrmMuhToolFrame : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhToolFrame(QWidget *parent = nullptr);
    ~FrmMuhToolFrame() override;

    // The opener's inputs, set before load().
    void setFormTip(int mode) { formTip_ = mode; }
    int FormTip() const { return formTip_; }
    void setCN(const qx::DbConnectionPtr &cn) { cn_ = cn; }
    const qx::DbConnectionPtr &CN() const { return cn_; }
    // True once the mode's confirming step ran (a save, a choice, an OK).
    bool isOK() const { return isOK_; }
    void setIsOK(bool on) { isOK_ = on; }
    // Mode 5: the defaults ("first|last|interval", the groups' stored ticks
    // joined by "|") and, after OK, the card and the group list.
    void setEMH_DefVal1(const QString &v) { emhDefVal1_ = v; }
    const QString &EMH_DefVal1() const { return emhDefVal1_; }
    void setEMH_DefVal2(const QString &v) { emhDefVal2_ = v; }
    const QString &EMH_DefVal2() const { return emhDefVal2_; }
    clsGridEX *EMH_UBGrid1() const { return gx1_; }
    clsGridEX *EMH_UBGrid2() const { return gx2_; }

    // The mode's caption, "" for a number outside 0 to 14.
    static QString modeCaption(int mode);
    static bool modeBuilt(int mode);
    // The load and data steps. A mode not in this version says so (no
    // empty frame is ever shown) and gives false, as does a failed data step.
    bool load();

    // What the modes build on.
    QWidget *container() const { return container_; }
    // The mode's container, with the frame's inset (45 twips) or filling it.
    QWidget *makeContainer(const QString &name, bool inset);
    // The first or second grid with its wrapper, made once by the mode.
    GridControl *makeGrid(int which, const QString &name);
    GridControl *grid(int which = 1) const { return which == 2 ? grid2_ : grid1_; }
    clsGridEX *cGridEX(int which = 1) const { return which == 2 ? gx2_ : gx1_; }
    // A button of the container found by its name (YVS_CmdOK …).
    QPushButton *button(const QString &name) const;
    // Presses a button as a click would, only while it is visible and enabled.
    static bool press(QPushButton *b);

    // Makes visible every menu item whose key begins with the prefix.
    void prMenuGoster(const QString &prefix);
    void menuClick(const QString &key) override;

    bool changed() const { return changed_; }
    void setChanged(bool on) { changed_ = on; }

    // The close step: the mode's question, then the window hides.
    void closeStep();

protected:
    void reject() override { closeStep(); }
    void showEvent(QShowEvent *e) override;

private:
    void buildMenu();
    // After the chrome has loaded: the mode's data step.
    bool quxorForm_Load();

    int formTip_ = -1;
    qx::DbConnectionPtr cn_;
    bool isOK_ = false;
    QString emhDefVal1_, emhDefVal2_;
    bool changed_ = false;
    bool initDone_ = false;
    std::unique_ptr<ToolFrameMode> mode_;
    QWidget *container_ = nullptr;
    GridControl *grid1_ = nullptr, *grid2_ = nullptr;
    clsGridEX *gx1_ = nullptr, *gx2_ = nullptr;
    QMenu *modeMenu_ = nullptr;
};

// The modes' openers: each makes a frame, runs it modally and unloads it.
namespace MuhToolFrame {
// Makes a frame of the mode over the connection, runs it modally and unloads it.
void run(QWidget *parent, int mode, const qx::DbConnectionPtr &cn = {});
// Mode 0: the voucher types' order ("Fiş Sıralama Ayarları").
void fisSiralama(QWidget *parent);
// Modes 6 and 9: the journal's line order, the template entry fields' order.
void icerikSiralama(QWidget *parent, int mode);
// Mode 4 on the common definitions: the wizard groups.
void sihirbazGruplari(QWidget *parent);
// Mode 3 on the year file: the stock movements of voucher lines.
void stokMuhasebeHareketleri(QWidget *parent);
}  // namespace MuhToolFrame

// The makers of the built modes (one file each).
std::unique_ptr<ToolFrameMode> makeToolFrameSiralama(FrmMuhToolFrame &frame);
std::unique_ptr<ToolFrameMode> makeToolFrameSihirbazGrup(FrmMuhToolFrame &frame);
std::unique_ptr<ToolFrameMode> makeToolFrameStok(FrmMuhToolFrame &frame);
std::unique_ptr<ToolFrameMode> makeToolFrameEvrakMuh(FrmMuhToolFrame &frame);
