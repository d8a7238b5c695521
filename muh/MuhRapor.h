#pragma once
// Printing of the ledger books through the report engine: the template of a
// report chosen among its files, loaded with its connection, queries and
// variables, and shown in the preview.

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>

class QWidget;
namespace qxr {
class Report;
}

namespace MuhRapor {

struct Job
{
    QString templatePath;
    QString connection = QStringLiteral("CN1");
    QString database;
    QList<QPair<QString, QString>> queries;
    QList<QPair<QString, QVariant>> variables;
    int outline = 0;
    int printAsPicture = 0;
    // The message of a missing file, "%1" the file name.
    QString missingText = QStringLiteral("'%1' dosyası bulunamadı!");
    // Changes to the loaded report before it is shown (bands, functions).
    std::function<void(qxr::Report &)> adjust;
};

// The template of a report: none tells "Dosya Bulunamadı!.." and gives "",
// one is taken, several are offered in a selection list ("Rapor seçimi").
QString sablonSec(const QString &reportName, bool dmx, QWidget *parent);
// True when a dot-matrix variant of the report exists.
bool dmxVar(const QString &reportName);
// Loads and shows the report; true when the preview printed it. `shown`
// tells whether the template could be loaded at all.
bool goster(const Job &job, QWidget *parent, bool *shown = nullptr);

// Messages through the program's message seam (tests script the answers).
void mesaj(QWidget *parent, const QString &text);
// Yes/No with No preselected, question icon; true for Yes.
bool soru(QWidget *parent, const QString &title, const QString &text);
// --- seams -----------------------------------------------------------------------
void setChooser(std::function<QString(QWidget *, const QStringList &files)> fn);
void resetSeams();

}  // namespace MuhRapor
