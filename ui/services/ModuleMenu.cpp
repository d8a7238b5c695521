/*
 * Turns a module's key table into the text its menu and task panel are built from, and into
 * keyboard shortcuts. A row belongs to a group by the group's position in the list, so groups must
 * keep their order once rows refer to them. ModuleMainWindow reads the texts while it is being
 * built, and later finds the row of a chosen key here to run its action. The same tool and module
 * entries are offered in two forms: as table rows for a main window and as ready menus for a
 * ModuleChrome.
 */
#include "ui/services/ModuleMenu.h"

#include "ui/forms/MdlWQForm.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/ModuleMainWindow.h"

#include <QtCore/QStringList>
#include <QtGui/QAction>
#include <QtGui/QShortcut>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

namespace ModuleMenu {
namespace {

QString u(const char *s) { return s ? QString::fromUtf8(s) : QString(); }

// One menu-text item: caption, key, shortcut, level, item data (1 check),
// reserved, enabled, visible, ticked, image.
QString menuRow(const QString &caption, const QString &key, const QString &shortcut, int level, bool check, int image)
{
    // Nothing escapes a comma, so captions and keys must not contain one. The notes row comes out
    // as Not Sayfası,Not Sayfası,Ctrl+F8,1,0,0,-1,-1,0,10, with the closing comma included.
    return QStringLiteral("%1,%2,%3,%4,%5,0,-1,-1,0,%6,")
        .arg(caption, key, shortcut)
        .arg(level)
        .arg(check ? 1 : 0)
        .arg(image);
}

// The notes page and the calculator, with no grid.
template <int Tool>
void aracAl(ModuleMainWindow &)
{
    // The tool number is a template argument, so each tool gets its own function with the
    // signature a row's action needs.
    MdlWQForm::gAracAl(Tool == 0 ? QStringLiteral("Not Sayfası") : QStringLiteral("Hesap Makinası"));
}

void hakkinda(ModuleMainWindow &w)
{
    MdlWQForm::MsgBoxEX(QStringLiteral("QUXOR ") + w.caption(), QString(), QString(), QStringLiteral("Hakkında"), 0, 64);
}

// The framework's module switch for the running key.
void modulDegistir(ModuleMainWindow &w) { MdlQuxorGenel::gModulDegistir(w.runningKey()); }

// The list is built on the first call, so it is ready even if a table is filled during static
// initialisation.
const QList<SwitchItem> &switchItems()
{
    static const QList<SwitchItem> items = {
    {"MDL_Muhasebe", "Muhasebe", "Ctrl+Alt+1"},     {"MDL_İşletme", "İşletme", "Ctrl+Alt+2"},
    {"MDL_SMDefter", "S. M. Defteri", "Ctrl+Alt+3"}, {"MDL_Personel", "Personel", "Ctrl+Alt+4"},
    {"MDL_Otomasyon", "Otomasyon", "Ctrl+Alt+5"},    {"MDL_EBeyan", "E-Beyanname İşlemleri", "Ctrl+Alt+6"},
    };
    return items;
}

}  // namespace

const Item *Table::find(const QString &key) const
{
    // The first row wins when a key occurs twice. The returned pointer goes into the items list,
    // so appending rows later can invalidate it.
    for (const Item &i : items)
        if (key == QString::fromUtf8(i.key))
            return &i;
    return nullptr;
}

bool Table::changesData(const QString &key) const
{
    const Item *i = find(key);
    // An unknown key counts as not changing data.
    return i && (i->flags & ChangesData);
}

bool Table::emptyGroup(const QString &menuKey, QString *caption) const
{
    // The first group with this menu key decides. The caption is written only when the answer is
    // true, and the caller may pass null for it.
    for (int g = 0; g < groups.size(); ++g) {
        if (menuKey != u(groups[g].menuKey))
            continue;
        for (const Item &i : items)
            if (i.group == g)
                return false;
        if (caption)
            *caption = u(groups[g].caption);
        return true;
    }
    return false;
}

const QList<SwitchItem> &moduleSwitch() { return switchItems(); }

void addToolsAndModules(Table &table, const QString &ownKey)
{
    // The new groups go behind the module's own: with five groups present, the tools become number
    // 5 and the modules number 6. Call this once per table, as a second call would append
    // everything again.
    const int arac = int(table.groups.size());
    table.groups.append({"Araç", "", "", nullptr, nullptr, 10});
    table.groups.append({"Modüller", "", "", nullptr, nullptr, 10});
    table.items.append({arac, "Not Sayfası", "Not Sayfası", "Ctrl+F8", SepBefore, nullptr, nullptr, aracAl<0>});
    table.items.append({arac, "Hesap Makinası", "Hesap Makinası", "Ctrl+F9", 0, nullptr, nullptr, aracAl<1>});
    table.items.append({arac, "Hakkında", "Hakkında", "", SepBefore, nullptr, nullptr, hakkinda});
    // The main window leaves the e-declarations to the working windows.
    for (const SwitchItem &s : switchItems())
        if (ownKey != u(s.key) && qstrcmp(s.key, "MDL_EBeyan") != 0)
            table.items.append({arac + 1, s.caption, s.key, s.shortcut, 0, nullptr, nullptr, modulDegistir});
    // These two also go through modulDegistir, which reads the key from runningKey(), so they work
    // only when started through menuClick.
    table.items.append({arac + 1, "Masaüstünü Göster", "MDL_Desktop", "", SepBefore, nullptr, nullptr, modulDegistir});
    table.items.append({arac + 1, "Programdan Çıkış", "MDL_None", "", 0, nullptr, nullptr, modulDegistir});
}

QString menuText(const Table &table)
{
    QString t;
    for (int g = 0; g < table.groups.size(); ++g) {
        const Group &group = table.groups[g];
        t += menuRow(u(group.caption), u(group.menuKey), QString(), 0, false, group.image);
        // Rows are gathered group by group, so only their order within a group matters. A sub-item
        // must follow the row that opens its sub-menu, because the level number is the sole link
        // between them.
        for (const Item &it : table.items) {
            if (it.group != g)
                continue;
            const int level = (it.flags & SubItem) ? 2 : 1;
            // A captioned separator takes precedence over a plain one: the caption Raporlar gives
            // a row reading -Raporlar. It takes the level of the row it precedes, so it lands in
            // the same menu.
            if (it.separatorCaption)
                t += menuRow(QLatin1Char('-') + u(it.separatorCaption), QString(), QString(), level, false, 0);
            else if (it.flags & SepBefore)
                t += menuRow(QStringLiteral("-"), QString(), QString(), level, false, 0);
            t += menuRow(u(it.caption), u(it.key), u(it.shortcut), level, it.flags & Check, group.image);
        }
    }
    return t;
}

QString panelText(const Table &table)
{
    const QString f = QStringLiteral("©");
    QStringList rows;
    for (int g = 0; g < table.groups.size(); ++g) {
        const Group &group = table.groups[g];
        // A group without a panel key is left out with all its rows, even those flagged OnPanel.
        // The pointer is read directly, so it must not be null.
        if (!*group.panelKey)
            continue;
        const QString caption = group.panelCaption ? u(group.panelCaption) : u(group.caption);
        // A panel image of 0 means that the group's menu image is used.
        const int image = group.panelImage ? group.panelImage : group.image;
        // The third field is 1 for a group and 0 for an item, and a missing tip is replaced by the
        // caption.
        rows << caption + f + u(group.panelKey) + f + QStringLiteral("1") + f
                    + (group.panelTip ? u(group.panelTip) : caption) + f + QString::number(image);
        for (const Item &it : table.items) {
            if (it.group != g || !(it.flags & OnPanel))
                continue;
            QString itemCaption = it.panelCaption ? u(it.panelCaption) : u(it.caption);
            // A two-line caption is joined with a space, and the joined text also serves as the
            // tip when the row has none.
            itemCaption.replace(QLatin1Char('\n'), QLatin1Char(' '));
            rows << itemCaption + f + u(it.key) + f + QStringLiteral("0") + f + (it.tip ? u(it.tip) : itemCaption) + f
                        + QString::number(image);
        }
    }
    return rows.join(QStringLiteral("®"));
}

void addShortcuts(QWidget *window, const Table &table, const std::function<void(const QString &)> &run)
{
    for (const Item &it : table.items) {
        if (!it.shortcut || !*it.shortcut)
            continue;
        const QString key = u(it.key);
        // The window owns the shortcut. Two rows must not share a key sequence, since Qt then
        // reports an ambiguous activation and does not emit activated.
        auto *s = new QShortcut(QKeySequence(u(it.shortcut)), window);
        s->setContext(Qt::WindowShortcut);
        // Both the callback and the key are copied into the lambda, so neither argument has to
        // outlive this call.
        QObject::connect(s, &QShortcut::activated, window, [run, key]() { run(key); });
    }
}

QString notInThisVersion(const QString &caption) { return MdlWQForm::notInThisVersionText(caption); }

void sayNotInThisVersion(const QString &caption, const QString &title)
{
    MdlWQForm::MsgBoxEX(notInThisVersion(caption), QString(), QString(), title, 0, 64);
}

void toolAndModuleMenus(ModuleChrome *chrome, const QString &ownKey, const AddItem &add)
{
    QMenu *arac = chrome->addMenu(QStringLiteral("Araç"));
    add(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    add(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    QMenu *mdl = chrome->addMenu(QStringLiteral("Modüller"));
    for (const SwitchItem &m : moduleSwitch()) {
        const QString key = QString::fromUtf8(m.key);
        if (key == ownKey)
            continue;
        add(mdl, key, QString::fromUtf8(m.caption), QKeySequence(QString::fromUtf8(m.shortcut)));
        // The entry just added is taken to be the menu's last action, so the callback must append
        // to the menu it is given. The enabled state is set once, when the menu is built.
        if (!mdl->actions().isEmpty())
            mdl->actions().last()->setEnabled(MdlQuxorGenel::moduleOffered(key));
    }
    mdl->addSeparator();
    add(mdl, QStringLiteral("MDL_Desktop"), QStringLiteral("Masaüstünü Göster"), {});
    add(mdl, QStringLiteral("MDL_None"), QStringLiteral("Programdan Çıkış"), QKeySequence(Qt::ALT | Qt::Key_F4));
}

}  // namespace ModuleMenu
