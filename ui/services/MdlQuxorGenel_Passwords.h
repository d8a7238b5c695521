#pragma once
// Asking for a password, and for a new one twice, through the framework
// input box. Entries come back in upper case (the Turkish way).

#include <QtCore/QString>

namespace MdlQuxorGenel {

// False when confirmed (the password set), true when cancelled.
[[nodiscard]] bool App_ParolaSor(QString &password, const QString &caption);
// 0 when two equal entries were confirmed (the password set), 1 when cancelled.
int App_ParolaYeniSor(QString &password);

}  // namespace MdlQuxorGenel
