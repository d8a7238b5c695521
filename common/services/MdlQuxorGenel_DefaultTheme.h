#pragma once

#include <QtCore/QString>

namespace MdlQuxorGenel {

// The theme package shipped with the program ("quxor.theme" beside the
// program, in its share folder, or in the build's data folder); "" when none
// is found. Used while neither the user nor the installation chose a theme.
QString defaultThemePackage();

}  // namespace MdlQuxorGenel
