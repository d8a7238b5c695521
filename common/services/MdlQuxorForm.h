#pragma once
// What the window companions of a module share without windows: the settings
// base path of the run, the workstation flag and the module's own socket
// wrapper, and the name of the window last reported to the main machine.

#include <QtCore/QString>

class ClsSock;
class SockClient;

namespace MdlQuxorForm {

// The settings base path, kept trimmed without a trailing backslash; the
// settings store places every section of the program under it.
void puRegDizinAta(const QString &path);
QString puRegDizin_str();

// True when the module was started with a workstation link object.
void puSockActiveAta(bool active);
[[nodiscard]] bool puSockActive_bln();

// The module's socket wrapper for the run (null in single-user mode); made
// over the client object by the start contract.
ClsSock *puModulSock_obj();
void puModulSockAta(SockClient *client);
void puModulSockRelease();

// Name of the window last reported to the main machine ("" at start).
QString lastReportedWindow();
void setLastReportedWindow(const QString &name);

}  // namespace MdlQuxorForm
