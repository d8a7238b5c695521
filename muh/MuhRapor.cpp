#include "muh/MuhRapor.h"

#include "common/helpers/MessageSeam.h"
#include "muh/core/MdlMuhasebe_Defter.h"
#include "reports/FrmWQOnIzle.h"
#include "reports/MdlFastReport.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QInputDialog>

namespace MuhRapor {

namespace {

struct Seams
{
    std::function<QString(QWidget *, const QStringList &)> chooser;
};

Seams &seams()
{
    static Seams s;
    return s;
}

}  // namespace

void mesaj(QWidget *, const QString &text)
{
    qx::MessageRequest req;
    req.text = text;
    req.buttons = qx::MsgOk;
    req.icon = qx::IconInformation;
    req.source = QStringLiteral("MuhRapor");
    qx::showMessage(req);
}

bool soru(QWidget *, const QString &title, const QString &text)
{
    qx::MessageRequest req;
    req.text = text;
    req.title = title;
    req.buttons = qx::MsgYesNo;
    req.defaultButton = 1;
    req.icon = qx::IconQuestion;
    req.source = QStringLiteral("MuhRapor");
    return qx::showMessage(req) == qx::ResYes;
}

void setChooser(std::function<QString(QWidget *, const QStringList &)> fn) { seams().chooser = std::move(fn); }
void resetSeams() { seams() = Seams(); }

bool dmxVar(const QString &reportName) { return !MdlMuhasebe::muhRaporSablonlari(reportName, true).isEmpty(); }

QString sablonSec(const QString &reportName, bool dmx, QWidget *parent)
{
    const QStringList files = MdlMuhasebe::muhRaporSablonlari(reportName, dmx);
    if (files.isEmpty()) {
        mesaj(parent, QStringLiteral("Dosya Bulunamadı!.."));
        return QString();
    }
    if (files.size() == 1)
        return files.front();
    if (seams().chooser)
        return seams().chooser(parent, files);
    QStringList names;
    for (const QString &f : files)
        names << QFileInfo(f).fileName();
    bool ok = false;
    const QString pick = QInputDialog::getItem(parent, QStringLiteral("Rapor seçimi"), QStringLiteral("Rapor"), names, 0, false, &ok);
    return ok ? files.value(int(names.indexOf(pick))) : QString();
}

bool goster(const Job &job, QWidget *parent, bool *shown)
{
    if (shown)
        *shown = false;
    const long rc = MdlFastReport::FRP_Init(job.templatePath, job.outline);
    if (rc == -1) {
        mesaj(parent, job.missingText.arg(QFileInfo(job.templatePath).fileName()));
        return false;
    }
    if (rc != 0) {
        const QString why = MdlFastReport::FRP_LastError();
        mesaj(parent, why.isEmpty() ? QStringLiteral("Rapor şablonu yüklenemedi (%1).").arg(rc) : why);
        MdlFastReport::FRP_NewReport();
        return false;
    }
    if (shown)
        *shown = true;
    MdlFastReport::FRP_SetADO(job.connection, job.database);
    for (const auto &q : job.queries)
        MdlFastReport::FRP_SetADOQuery(q.first, q.second);
    for (const auto &v : job.variables)
        MdlFastReport::FRP_SetVariable(v.first, v.second);
    if (job.adjust)
        if (const MdlFastReport::ReportPtr r = MdlFastReport::FRP_GetReport())
            job.adjust(*r);
    FrmWQOnIzle form(parent);
    MdlFastReport::FRP_SetPreviewForm(&form);
    return MdlFastReport::FRP_ShowReport(job.printAsPicture);
}

}  // namespace MuhRapor
