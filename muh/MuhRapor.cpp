/*
 * Passes the ledger's report calls to the shared report driver, with "MuhRapor" as the message
 * source and the preview as the output.
 */
#include "muh/MuhRapor.h"

namespace MuhRapor {

void mesaj(QWidget *, const QString &text) { reportMessage(text, QStringLiteral("MuhRapor")); }

bool soru(QWidget *, const QString &title, const QString &text) { return reportQuestion(title, text, QStringLiteral("MuhRapor")); }

void resetSeams() { resetReportJobSeams(); }

bool goster(const Job &job, QWidget *parent, bool *shown) { return runReport(job, parent, ReportOutput::Preview, {}, shown); }

}  // namespace MuhRapor
