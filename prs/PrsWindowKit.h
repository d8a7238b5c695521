#pragma once
// What the payroll module's list windows share: the module entry that takes
// the go-to code a closing window hands back, their list columns built from a
// table, and the rows of their task panel's text.

#include "ui/forms/ModuleWindow.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class GridColumn;
class GridControl;

namespace PrsWindowKit {

// The entry of a window whose close may name the next window (the go-to code).
const ModuleWindow::Module &goToModule();

struct Column {
    const char *key, *caption, *field;
    int width;
    bool visible;
};
// A read-only list column; a date column ("…Tarihi") sorts and shows as a date.
GridColumn *addColumn(GridControl *grid, const Column &column);

// One item of a task panel: caption, key, kind (1 a group), tip and icon.
QString panelRow(const QString &caption, const QString &key, int kind, const QString &tip, int icon);
QString panelText(const QStringList &rows);

}  // namespace PrsWindowKit
