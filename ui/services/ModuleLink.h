#pragma once
// The workstation link of a module run: the main machine's close order
// ("KAPAT"), a closed link or a socket error end the module with the
// next-module code 0, telling the text first when there is one. Every
// module's run holds one. The socket object is the client library's, loaded
// by the main program and handed over as a QObject; the link reaches it only
// through its interface (common/formats/IstemciSocket.h), so no module links
// the client library.

#include "common/formats/SockClient.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

namespace quxor {
class IstemciSocket;
}

class ModuleLink : public SockSink
{
public:
    ModuleLink() = default;
    ~ModuleLink() override;
    // Points the link's events here (null or no link object: nothing).
    [[nodiscard]] bool attach(QObject *socketObject);
    void detach();
    bool attached() const { return sock_ != nullptr; }

    void Raise_DataArrival(long bytesTotal) override;
    void Raise_Close() override;
    void Raise_Error(int number, const QString &description, long scode, const QString &source,
                     const QString &helpFile, long helpContext, bool &cancelDisplay) override;

private:
    quxor::IstemciSocket *sock_ = nullptr;
    QPointer<QObject> object_;
    SockSink *previous_ = nullptr;
};
