#pragma once
// The end of a module run and the state of the common database.

#include <QtCore/QtGlobal>

namespace MdlQuxorGenel {

// Unloads every window of the run, most recent first; closes every cached
// connection; saves the per-user settings document.
void APP_Close();
// Marks the start of a run: the windows that exist now are not the run's.
void beginRunWindows();

// 1 while the common database connection is open, else 0; with mode 1 a
// closed one is reported to the user.
qint32 puOrtakCnDurum_lng(qint32 mode);

}  // namespace MdlQuxorGenel
