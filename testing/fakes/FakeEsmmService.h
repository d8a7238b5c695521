#pragma once
// The integrator's e-SMM service behind the maker's web API, on 127.0.0.1:
// it reads the request document, keeps what each carried and answers in
// the web API's envelope (status, title, message, data). Upload echoes the
// sent uuid with a document number, getStatus answers "documentstatus",
// cancel succeeds, download sends a small PDF in Base64. A script changes
// the next answers: a refusal with detail elements, a success carrying a
// message, a foreign uuid, a status text, a late answer, a document
// number of its own, a body that is neither XML nor JSON.

#include "testing/fakes/FakeHttpService.h"

#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>

namespace quxor::testing {

class FakeEsmmService
{
public:
    struct Request {
        QString command, contractor, apiKey, guid;
        QByteArray body;
    };
    struct Script {
        bool refuse = false;            // status 0, "Belge reddedildi", details in data
        QString message;                // the success's message
        QString foreignUuid;            // upload answers this uuid instead of the sent one
        QString documentStatus = QStringLiteral("ONAYLANDI");
        QString documentNumber;         // empty: "SMM" and a running number
        int delayMs = 0;
        bool notADocument = false;      // a plain-text body
        bool json = false;              // the envelope as JSON
    };

    bool start();
    // The address for the setting WebApi/BaseAddress.
    QString baseAddress() const { return http_.baseUrl() + QStringLiteral("/api"); }
    void setScript(const Script &s);
    QList<Request> requests() const;
    void clearRequests();
    // The PDF the download sends.
    static QByteArray samplePdf();

private:
    FakeHttpService http_;
    mutable QMutex mutex_;
    QList<Request> requests_;
    Script script_;
    int counter_ = 0;
};

}  // namespace quxor::testing
