#pragma once
// The docking layout store of the module windows and the activation report
// of a window to the main machine.

#include <QtCore/QString>

class DockingPane;
class QWidget;

namespace MdlQuxorForm {

// Writes {"dpane":{"version":tag,"saveStateToString":Base64}} under the
// section and value name of the per-user settings; an empty section writes
// nothing.
void gs_xxx_dpaneSave(const QString &section, const QString &valueName, DockingPane *pane);
// The stored state, "" when there is none, it does not parse, or the pane's
// tag is newer than the stored version (compared as text).
QString gf_str_dpaneRead(const QString &section, const QString &valueName, DockingPane *pane);

// The record text itself (tests and the store agree on it).
QString dpaneRecord(const QString &version, const QString &state);
QString dpaneStateOf(const QString &record, const QString &currentTag);

// Reports an activated window to the main machine once per change of window.
void gFormActivate(QWidget *window);

}  // namespace MdlQuxorForm
