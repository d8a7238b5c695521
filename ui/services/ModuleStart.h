#pragma once
// What every module's entry shares: the library's own start around the
// common start contract (its settings store, seams, data layer, the user's
// rights, the lost-link handler), the main window and the workstation link of
// the run, the run's end (the module's windows, firm values and connections
// go). The taxpayer list and the ledgers' switch over it are beside the
// list window (qxrforms/TaxpayerSwitch.h).
//
// A new module's entry is its own class over ModuleStart and one call:
//
//   class OfficeModule : public quxor::ModuleStart
//   {
//   public:
//       OfficeModule() : ModuleStart(6) {}                 // module kind
//       QString mukellefDegistir(bool &changed, int) override { return MdlOto::gsMukellef_Degistir(changed); }
//   protected:
//       ModuleMainWindow *makeMainWindow() override { return new FrmOto_Ana(); }
//       bool started(const QVariantList &, const quxor::UserRights &) override
//       {
//           OtoFormlar::bind();        // the binds of its own windows; the
//           return true;               // rights are quxor::runRights() by then
//       }
//   };
//
//   int QUXOR_MDLOtomasyon(const QString &key, const QVariantList &params)
//   {
//       OfficeModule module;
//       return module.run(key, params);
//   }
//
// Optional hooks: preparing (own run state back to its start, before the
// common start), closing (what the module holds beside its windows, before
// the firm values and connections go), afterMainWindow.

#include "ui/services/ModuleLink.h"
#include "ui/services/ModuleWindows.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <functional>

class ModuleMainWindow;

namespace quxor {

// The signed-in user's rights: the module bits (1 İşletme, 2 Muhasebe,
// 4 Personel, 8 SMDefter, 16 Otomasyon) and the sub-module bits in this
// module, bit 1 of which is the right to change data.
struct UserRights {
    int modules = 0;
    int subModules = 0;
    bool canWrite() const { return (subModules & 1) != 0; }
};

// The rights of the running module's user: the run's start sets them before
// the module's `started`; none before a run begins. One per plugin (each
// links its own copy of this library); the module's run state reads them.
const UserRights &runRights();
void setRunRights(const UserRights &rights);

// The library's data layer and settings for a run: module kind, engine
// (0 files, 1 PostgreSQL), data root and settings root (kept when empty),
// usage mode (0 workstation, 1 single user).
void prepareLibrary(int kind, int dbKind, const QString &dataRoot, const QString &settingsRoot, int usageMode);
// A lost link or the main machine's close order ends the module with 0:
// every shown modal window of the run lets go, the main window last.
void bindLinkLost();
// The user's rights from the installation's users document (parameters 6
// and 8); a missing user or unreadable document grants nothing.
UserRights readUserRights(const QVariantList &params, int kind);
// The windows of the module kind go, last opened first (owned ones before
// their owners); `beforeConnections` runs then (locks the run still holds),
// then the firm values and the connections go.
void closeModule(int kind, const std::function<void()> &beforeConnections = {});

class ModuleStart : public ModuleWindows
{
public:
    explicit ModuleStart(int kind);
    ~ModuleStart() override;

    // The module's entry: the start contract, the host, the run's end; the
    // next-module code. `startResult` receives the start contract's result.
    int run(const QString &key, const QVariantList &params, int *startResult = nullptr);

    int moduleKind() const final { return kind_; }
    void beforeStart(const QVariantList &params) final;
    bool afterStart(const QVariantList &params) final;
    QDialog *createMainWindow() final;
    CtlForm *chromeOf(QWidget *window) const final;
    void afterMainWindow() override;
    void runEnded() final;

protected:
    // The module's own state back to a run's start, before anything else.
    virtual void preparing(const QVariantList &params) {}
    // After the common start: the module's run state takes the rights, its
    // windows bind. False refuses the start.
    virtual bool started(const QVariantList &params, const UserRights &rights) { return true; }
    // The main window, loaded, not shown.
    virtual ModuleMainWindow *makeMainWindow() = 0;
    // At the run's end, after the module's windows went.
    virtual void closing() {}

    ModuleMainWindow *mainWindow() const;

private:
    int kind_;
    QPointer<ModuleMainWindow> main_;
    QPointer<QObject> socket_;
    ModuleLink link_;
};

}  // namespace quxor
