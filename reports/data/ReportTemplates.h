#pragma once
// The templates of a report in a module's report folder.

#include <QtCore/QString>
#include <QtCore/QStringList>

// The files named `reportName`… ending ".DMX.qxr" (dot-matrix) or, without
// `dmx`, the other ".qxr" ones, by name.
QStringList reportTemplates(const QString &folder, const QString &reportName, bool dmx);
