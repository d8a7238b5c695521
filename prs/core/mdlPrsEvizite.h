#pragma once
// The sick-leave service clients of this module run: the starter records the
// process id of each client it starts, and the run's end ends only those,
// never another logon's or another run's.

#include <QtCore/QList>

namespace mdlPrsEvizite {

void puViziteClientKaydet(qint64 pid);
// Ends the recorded clients still running; returns how many were signalled.
int puViziteClientKapat();
QList<qint64> puViziteClientler();

}  // namespace mdlPrsEvizite
