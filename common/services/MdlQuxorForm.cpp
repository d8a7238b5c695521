#include "common/services/MdlQuxorForm.h"

#include "common/formats/ClsSock.h"
#include "common/formats/MdlQuxorNetwork.h"
#include "common/helpers/MdlReg.h"

#include <memory>

namespace MdlQuxorForm {

namespace {
struct FormState {
    QString regDizin;
    bool sockActive = false;
    std::unique_ptr<ClsSock> sock;
    QString lastWindow;
};
FormState &fs()
{
    static FormState s;
    return s;
}
}  // namespace

void puRegDizinAta(const QString &path)
{
    QString p = path.trimmed();
    while (p.endsWith(QLatin1Char('\\')) || p.endsWith(QLatin1Char('/')))
        p.chop(1);
    fs().regDizin = p;
    if (!p.isEmpty())
        MdlReg::setSettingsRoot(p);
}

QString puRegDizin_str() { return fs().regDizin; }

void puSockActiveAta(bool active) { fs().sockActive = active; }
bool puSockActive_bln() { return fs().sockActive; }

ClsSock *puModulSock_obj() { return fs().sock.get(); }

void puModulSockAta(SockClient *client)
{
    if (!client) {
        puModulSockRelease();
        return;
    }
    if (!fs().sock)
        fs().sock = std::make_unique<ClsSock>();
    fs().sock->SetDLL(client);
    // The workstation messages of this library go out through it.
    MdlQuxorNetwork::setProgramSock(fs().sock.get());
}

void puModulSockRelease()
{
    // The wrapper unhooks itself from the client object, which is the main
    // program's: it points the events back at its own wrapper afterwards.
    if (fs().sock && MdlQuxorNetwork::programSock() == fs().sock.get())
        MdlQuxorNetwork::setProgramSock(nullptr);
    fs().sock.reset();
}

QString lastReportedWindow() { return fs().lastWindow; }
void setLastReportedWindow(const QString &name) { fs().lastWindow = name; }

}  // namespace MdlQuxorForm
