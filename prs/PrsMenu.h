#pragma once
// The payroll main window's menu keys: one table builds the chrome menu and
// the task panel. Commands whose windows belong to later payroll work (the
// bulk runs, registers, statutory reports, social-security files, the PDF
// browser, the tool grid) run through a binding by key: until their window
// is bound they say that they are not in this version.

#include "ui/services/ModuleMenu.h"

#include <QtCore/QString>

#include <functional>

class FrmPrs_Ana;

namespace PrsMenu {

const ModuleMenu::Table &table();

// The commands bound later, by key; an unbound key is not in this version.
using Action = std::function<void(FrmPrs_Ana &)>;
void bindAction(const QString &key, Action action);
void unbindAll();
bool bound(const QString &key);
// The keys that run through a binding (the windows of later payroll work).
QStringList boundKeys();

// What the bulk window is opened with for its keys.
struct TopluArgs {
    int formTip = 0;
    QString caption;
    bool otoEntegrasyon = false;  // the three XML and bulk commands carry it
};
// False for a key that is not a bulk command.
bool topluArgs(const QString &key, TopluArgs *args);

}  // namespace PrsMenu
