#pragma once
// The office module's menu keys: one table of groups and rows (caption,
// key, shortcut, flags, panel caption, tip, opener) that the main window's
// menu, task panel and shortcuts are built from. A row without an opener
// says its window is not in this version.

#include "ui/services/ModuleMenu.h"

#include <QtCore/QStringList>

namespace OtoMenu {

const ModuleMenu::Table &table();

// The group keys the cash check enables ("Genel", "Rapor").
QStringList paraGruplari();

}  // namespace OtoMenu
