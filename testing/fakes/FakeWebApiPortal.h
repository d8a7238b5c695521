#pragma once
// The maker's web API as the declaration portal post meets it, on
// 127.0.0.1: it takes "beyanname[<code>]" requests, keeps what each carried
// (the code, the JSON text, the API key as deciphered and the raw request)
// and answers with the scripted message, or breaks the connection off.

#include "testing/fakes/FakeHttpService.h"

#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>

namespace quxor::testing {

class FakeWebApiPortal
{
public:
    struct Gonderim {
        QString kod, json, apiKey;
        QByteArray istek;
    };

    bool start();
    // The address to set as the setting WebApi/BaseAddress.
    QString baseAddress() const { return http_.baseUrl() + QStringLiteral("/api"); }
    // The next answers: success with the message, or no answer at all.
    void cevapla(const QString &mesaj);
    void kopar();
    QList<Gonderim> gonderimler() const;

private:
    FakeHttpService http_;
    mutable QMutex mutex_;
    QList<Gonderim> gonderimler_;
    QString mesaj_;
    bool kopar_ = false;
};

}  // namespace quxor::testing
