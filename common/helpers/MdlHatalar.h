#pragma once
// The program's report of a trapped error: shown through the message seam and
// written to the trace.

#include <QtCore/QString>

namespace MdlHatalar {

struct ErrorInfo
{
    long number = 0;
    QString description;
    QString source;  // module or window
};

// Shows "Hata" with the number, the description and where it happened.
void gHataGoster(const ErrorInfo &error, const QString &module = QString(), const QString &procedure = QString());
// The text gHataGoster shows.
QString errorReportText(const ErrorInfo &error, const QString &module, const QString &procedure);

}  // namespace MdlHatalar
