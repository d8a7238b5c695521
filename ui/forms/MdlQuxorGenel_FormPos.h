#pragma once
// Where a chrome-framed window was left: stored per window name as a small
// JSON text in the per-user settings file and applied when it opens, kept
// on the screen that is there now.

#include <QtCore/QRect>
#include <QtCore/QString>

class CtlForm;

namespace MdlQuxorGenel {

// Stores the placement under the section and the chrome's form name when enabled.
void FormPOSSave(CtlForm *chrome, const QString &section, bool enabled);
// Places the window from the stored placement when enabled and present, else centred.
void FormPOSRead(CtlForm *chrome, const QString &section, bool enabled);

// The placement text the two agree on, and the rule that places a window
// of `size` (with its stored text, "" for none) on a screen of `screen`.
QString formPosJson(int state, int left, int top, int width, int height, bool sizable);
struct FormPlacement {
    int left = 0, top = 0, width = 0, height = 0, state = 0;
};
FormPlacement formPosPlace(const QString &stored, bool enabled, bool sizable, const QSize &screen,
                           const QRect &current, int currentState, int minWidth, int minHeight);

// The screen the rule places windows on (tests may pin it).
QSize formPosScreenSize();
void setFormPosScreenSizeOverride(const QSize &size);

}  // namespace MdlQuxorGenel
