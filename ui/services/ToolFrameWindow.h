#pragma once
// The base of a module's small service tools that share one modal window:
// the mode chooses the container, the caption and settings, the menu items
// shown (those whose keys begin with the mode's prefix) and who handles the
// window's events. A module gives its menu rows (every item starts hidden)
// and, for each mode, a Mode; a mode not in this version says so and the
// frame is not shown.
//
//   class FrmIslToolFrame : public ToolFrameWindow {
//   public:
//       FrmIslToolFrame(QWidget *p) : ToolFrameWindow(p, QStringLiteral("İşletme"), kRows) {}
//   };
//   FrmIslToolFrame w(parent);
//   if (w.load(caption, std::make_unique<MyMode>(w)))
//       execDialog(&w);

#include "ui/forms/ModuleWindow.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

class GridControl;
class QPushButton;
class clsGridEX;

class ToolFrameWindow : public ModuleWindow
{
    Q_OBJECT
public:
    // One mode of the frame. Its load step builds the container (and its
    // grids and buttons, connecting their events to itself) and sets the
    // chrome; the data step fills it; init runs at the first focus; the close
    // step asks the mode's save question. A hook it does not need stays empty.
    class Mode
    {
    public:
        virtual ~Mode() = default;
        // The companion's settings folder ("" keeps no window position).
        virtual QString settingsPath() const { return QString(); }
        virtual void load() = 0;
        [[nodiscard]] virtual bool dataLoad() { return true; }
        virtual void init() {}
        virtual void closeStep() {}
        // A menu command of the mode; false for a key it does not use.
        virtual bool menuClick(const QString &) { return false; }
    };

    // A row of the frame's one menu "&İşlem": key, caption ("-" a separator),
    // shortcut, tick item, enabled at load; a row with `subMenu` opens after
    // it a sub-menu of that caption holding one item (subKey, subCaption,
    // subShortcut).
    struct MenuRow {
        const char *key;
        const char *caption;
        const char *shortcut;
        bool tick;
        bool enabled;
        const char *subMenu = nullptr;
        const char *subKey = nullptr;
        const char *subCaption = nullptr;
        const char *subShortcut = nullptr;
    };

    ToolFrameWindow(QWidget *parent, const QString &moduleCaption, const QList<MenuRow> &menu);
    ~ToolFrameWindow() override;

    // The load and data steps of the mode; a null mode is not in this
    // version and says so (no empty frame is ever shown); false then, and
    // when the data step failed.
    [[nodiscard]] bool load(const QString &caption, std::unique_ptr<Mode> mode);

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
    // Drops the mode before what it holds of the frame goes.
    void dropMode() { mode_.reset(); }

private:
    void buildMenu();

    QString moduleCaption_;
    QList<MenuRow> menuRows_;
    bool changed_ = false;
    bool initDone_ = false;
    std::unique_ptr<Mode> mode_;
    QWidget *container_ = nullptr;
    GridControl *grid1_ = nullptr, *grid2_ = nullptr;
    clsGridEX *gx1_ = nullptr, *gx2_ = nullptr;
    QMenu *modeMenu_ = nullptr;
};
