#pragma once
// The freelance ledger's menu keys: one table of groups and rows (caption,
// key, shortcut, flags, panel caption, tip, opener) that the main window's
// menu, task panel and shortcuts are built from. A row without an opener
// says its window is not in this version.

#include "ui/services/ModuleMenu.h"

namespace SmdMenu {

const ModuleMenu::Table &table();

}  // namespace SmdMenu
