#include "common/helpers/MdlHatalar.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"

namespace MdlHatalar {

QString errorReportText(const ErrorInfo &error, const QString &module, const QString &procedure)
{
    QString where = module.isEmpty() ? error.source : module;
    if (!procedure.isEmpty())
        where += (where.isEmpty() ? QString() : QStringLiteral(".")) + procedure;
    QString text = QStringLiteral("Beklenmeyen bir hata oluştu.\n\nHata No: ") + QString::number(error.number)
        + QStringLiteral("\nAçıklama: ") + (error.description.isEmpty() ? QStringLiteral("-") : error.description);
    if (!where.isEmpty())
        text += QStringLiteral("\nYer: ") + where;
    return text;
}

void gHataGoster(const ErrorInfo &error, const QString &module, const QString &procedure)
{
    const QString text = errorReportText(error, module, procedure);
    mdlTracing::gs_xxx_trace(mdlTracing::traceProgramName(), module.isEmpty() ? error.source : module,
                             procedure + QStringLiteral(" hata ") + QString::number(error.number), mdlTracing::TraceInside);
    qx::MessageRequest r;
    r.text = text;
    r.title = QStringLiteral("Hata");
    r.buttons = qx::MsgOk;
    r.icon = qx::IconCritical;
    r.source = module;
    qx::showMessage(r);
}

}  // namespace MdlHatalar
