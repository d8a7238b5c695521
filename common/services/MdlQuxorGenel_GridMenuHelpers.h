#pragma once
// What the module main windows and card windows share beyond their widgets:
// switching commands of the main window's menu and task panel by key
// pattern, the status-bar pane numbers, the taxpayer card's extra menu, the
// record-entry pop-up guard, the user-defined reports of a library and the
// choice of a report template. The window layer supplies the menu, panel and
// dialogs through the small interfaces below.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>

namespace MdlQuxorGenel {

// A menu or a task panel seen by its command keys.
class CommandItems
{
public:
    virtual ~CommandItems() = default;
    virtual QStringList commandKeys() const = 0;
    // Sets what is given; a task panel applies it to the group of that key
    // when there is one, else to the item. False when the key is unknown.
    [[nodiscard]] virtual bool setCommandState(const QString &key, const QVariant &visible, const QVariant &enabled) = 0;
};

// The running module's main window menu and task panel (either may be null).
struct MainCommands {
    CommandItems *menu = nullptr;
    CommandItems *panel = nullptr;
};
void setMainCommandsProvider(std::function<MainCommands()> provider);

// One command: mode 1 visible = flag; 2 visible and enabled = flag; 3 both =
// flag; other modes change nothing. The flag is on when it is 1.
void gMenuItemDurum(CommandItems *menu, CommandItems *panel, const QString &key, qint8 mode, qint16 flag);
// Triples (key pattern, mode, flag); the pattern is matched without letter
// case against every menu key ("*" any text). A list that is not made of
// triples changes nothing.
void gMenuItemsDurum(const QVariantList &triples);

// The id of the next status-bar pane of the module (1, 2, …).
qint32 puSbarPaneNextId();
void resetSbarPaneIds();

// The extra menu of the taxpayer card, in the menu-text form of the form
// chrome: the partner and beneficial-owner entries (general ledger only), the
// accountant entries and one entry per accountant record.
QString puCtlformMenuTextExtra_str();

// The record-entry pop-up; a second one does not open while one is open.
// Nothing in the freelance library.
using RecordEntryHandler = std::function<void(qint16 type, QObject *parent)>;
void setRecordEntryHandler(RecordEntryHandler handler);
void gKayitGir(qint16 type, QObject *parent);

// The report folders of the running library ("" where it has none):
// <data root>_data/_rapor/<library>/ followed by "_normal/" (standard
// templates) or "_kullanici/" (user layouts).
QString reportFolder(bool userLayouts);

// The user-report window: mode 1 loads `name` from `folder`, mode 0 is empty.
struct UserReportRequest {
    int mode = 0;
    QString name;
    QString folder;
    qint32 helpContext = 0;
};
using UserReportHandler = std::function<void(const UserReportRequest &)>;
void setUserReportHandler(UserReportHandler handler);
void gKulTnmRapor_Goster(const QString &name, bool userLayout);
// The names (without extension) of the user-defined report layouts, in name order.
QStringList gKulTnmRapor_Liste();

// Where the user-defined reports are listed: the sub-items of the menu item
// and the items of the task-panel group "group_kullanici_old".
class UserReportMenu
{
public:
    virtual ~UserReportMenu() = default;
    virtual void clearGroup(const QString &groupKey) = 0;
    virtual void addMenuItem(const QString &caption, const QString &parentKey, int icon, const QString &key) = 0;
    virtual void addPanelItem(const QString &key, const QString &caption, const QString &groupKey,
                              const QString &toolTip, int kind, int icon) = 0;
};
// Lists the user-defined reports of the library in the window's menu and
// task panel (nothing in the freelance library).
void gKulTnmRapor_Doldur(UserReportMenu *window);

// The template file of a report: the only one that matches, or the one the
// user picks among several; "" when none matches (with the message) or the
// choice was cancelled. The selection window is bound by the window layer and
// returns the chosen name without extension ("" when cancelled or quitting).
using TemplateChoiceHandler = std::function<QString(const QString &folder, const QString &pattern, const QString &title)>;
void setTemplateChoiceHandler(TemplateChoiceHandler handler);
QString gf_str_SelectRprtFile(const QString &pattern, const QString &title);
// The same selection window on any folder and pattern (report files of the
// user-report designer): the chosen name without extension, "" when nothing
// was chosen.
QString gf_str_SelectFile(const QString &folder, const QString &pattern, const QString &title);

}  // namespace MdlQuxorGenel
