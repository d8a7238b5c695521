#pragma once
// Binds the helpers' desktop seams that need widgets: the folder and file
// choosers and the clipboard. The program and each module run call it once,
// beside the message box and printer bindings.

#include <QtCore/QString>

namespace DesktopSeams {

void bindDesktopSeams();
// A filter of the form "Text|*.txt|All|*.*" as a Qt file-dialog filter
// ("Text (*.txt);;All (*.*)"); patterns joined by ";" are kept together.
QString qtFilterOf(const QString &filter);

}  // namespace DesktopSeams
