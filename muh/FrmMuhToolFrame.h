#pragma once
// The general ledger's small service tools share one modal window: the mode
// (`FormTip`, 0 to 14, set before load) chooses the container, the chrome's
// caption and settings, the menu items shown (those whose keys begin with
// the mode's prefix) and who handles the window's events. An opener makes a
// new frame, sets the mode and its inputs (`CN` where the mode needs it),
// runs it modally and reads `isOK` and the mode's results.
//
// The frame is the shared tool frame (ToolFrameWindow) with the ledger's
// menu rows and modes. A mode is a ToolFrameMode made for its number; a mode not in
// this version says so and the frame is not shown. Modes built: 0 the voucher
// types' order, 1 the manual closing values (FrmMuhToolFrame_DSM.h), 3 the voucher lines with stock movements, 4 the wizard
// groups, 5 the document-posting selection, 6 the journal's line order, 9 the template entry fields' order;
// the voucher service modes 2, 7, 8, 10, 11, 12, 13 and 14 (FrmMuhToolFrame_Servis.h).

#include "common/data/DbConnection.h"
#include "ui/services/ToolFrameWindow.h"

#include <QtCore/QString>

#include <memory>

class FrmMuhToolFrame;

// One mode of the ledger's frame: the shared frame's mode with the ledger's
// frame at hand.
class ToolFrameMode : public ToolFrameWindow::Mode
{
public:
    explicit ToolFrameMode(FrmMuhToolFrame &frame) : frame_(frame) {}

protected:
    FrmMuhToolFrame &frame_;
};

class FrmMuhToolFrame : public ToolFrameWindow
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
    clsGridEX *EMH_UBGrid1() const { return cGridEX(1); }
    clsGridEX *EMH_UBGrid2() const { return cGridEX(2); }

    // The mode's caption, "" for a number outside 0 to 14.
    static QString modeCaption(int mode);
    static bool modeBuilt(int mode);
    // The load and data steps of the mode set (the shared frame's).
    [[nodiscard]] bool load();

private:
    int formTip_ = -1;
    qx::DbConnectionPtr cn_;
    bool isOK_ = false;
    QString emhDefVal1_, emhDefVal2_;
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
