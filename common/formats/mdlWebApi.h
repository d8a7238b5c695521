#pragma once
// The transport of the maker's web API: a request document is posted to the
// configured base address (setting WebApi/BaseAddress) as XML; the reply is
// an XML or JSON document with the items issucceded, status, title, message,
// data, value, values and logitems. Only a 2xx answer whose body parses as
// such a document counts as an answer at all.

#include <QtCore/QString>
#include <memory>

#include "common/formats/clsWebApi.h"

class clsHttpEvents;

namespace mdlWebApi {

struct Reply {
    bool answered = false;       // a readable reply document came back
    int status = 0;              // the reply's status (1 success); 0 without an answer
    int httpStatus = 0;
    QString message;             // title and message of the reply, or why there is none
    std::shared_ptr<clsWebApi> document;
    QString body;                // the reply text
};

QString baseAddress();
// Caps every time-out (milliseconds; 0 = no cap). Used by tests.
void setTimeoutCapMs(int ms);

Reply post(const clsWebApi &request, int timeoutSeconds, clsHttpEvents *events = nullptr);

// Returns the reply's status (1 success; 0 failure or no reply), its title
// and message in `message` and its data part in `data`.
long puPost_lng(const QString &requestText, QString &message, QString &data, int timeoutSeconds = 30,
                clsHttpEvents *events = nullptr);

}  // namespace mdlWebApi
