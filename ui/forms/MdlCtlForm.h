#pragma once

#include <QtCore/QStringList>
// Module-wide values of the form chrome: the theme's skin picture, skin
// measures, colour text and menu icon strip (loaded once per module run), the
// module quit flag, and the key-name table of the shortcut keys.

#include "ui/forms/ClsFormPicture.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <memory>

namespace MdlCtlForm {

std::shared_ptr<ClsFormPicture> puPictureForm_obj();
void puPictureFormAta(std::shared_ptr<ClsFormPicture> picture);
QString puMeasures_str();
void puMeasuresAta(const QString &measures);
QString puColors_str();
void puColorsAta(const QString &colors);
std::shared_ptr<ClsFormPicture> puPictureMenu_obj();
void puPictureMenuAta(std::shared_ptr<ClsFormPicture> picture);

// Set while the module quits: each window hides itself at its next tick.
[[nodiscard]] bool puQuit_bln();
void puQuitAta(bool quit);

// The 55 key names of the shortcut definitions and their virtual-key codes.
const QHash<QString, int> &puKeys_obj();
// The key names of the table in its own order (the shortcut page's list).
QStringList keyNames();
// The code of a key name (exact, upper case); 0 when the table lacks it.
int gKeyCode(const QString &name);

// Lets the theme loader hand its entries to these values; the program calls it
// once at start.
void bindThemeReceiver();

// A stored colour value (red in the lowest byte; the top bit marks a system
// colour index) as a Qt colour.
QColor toQColor(qint64 vbColour);
// A theme colour by section and key of the given colour text.
QColor themeColor(const QString &colorText, const QString &section, const QString &key);

}  // namespace MdlCtlForm
