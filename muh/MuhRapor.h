#pragma once
// Printing of the ledger books through the report driver: the driver's job
// and messages under the ledger's names.

#include "reports/ReportJob.h"

namespace MuhRapor {

using Job = ReportJob;

// Loads and shows the report; true when the preview printed it. `shown`
// tells whether the template could be loaded at all.
bool goster(const Job &job, QWidget *parent, bool *shown = nullptr);

// Messages through the program's message seam (tests script the answers).
void mesaj(QWidget *parent, const QString &text);
// Yes/No with No preselected, question icon; true for Yes.
bool soru(QWidget *parent, const QString &title, const QString &text);
// --- seams -----------------------------------------------------------------------
void resetSeams();

}  // namespace MuhRapor
