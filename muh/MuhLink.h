#pragma once
// The workstation link of a module run: the main machine's close order
// ("KAPAT"), a closed link or a socket error end the module with the
// next-module code 0, telling the text first when there is one.

#include "common/formats/SockClient.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

namespace quxor {
class IstemciSocket;
}

class MuhLink : public SockSink
{
public:
    MuhLink() = default;
    ~MuhLink() override;
    // Points the link's events here (null or no link object: nothing).
    bool attach(QObject *socketObject);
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
