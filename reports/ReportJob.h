#pragma once
// A report run through the driver: the template loaded with its connection,
// queries and variables, changed where the caller asks, and handed to the
// preview, the printer, a PDF file or a mail. The template itself is chosen
// among a report's files.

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

struct ReportJob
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

enum class ReportOutput { Preview, Print, Pdf, Mail };

// Where a report goes besides the preview: the PDF file, or the mail (the
// report travels as its PDF, with a further file when one is named).
struct ReportTarget
{
    QString pdfPath;
    QString server;
    long port = 25;
    QString user, password, sender, recipient, subject, message;
    QString attachmentFile, attachmentName;
};

// Loads the template with the job's data and hands it to the output. True
// when the preview or the printer printed it, the PDF was written or the
// mail sent; every failure is told (in Turkish) and gives false. `shown`
// tells whether the template could be loaded at all.
[[nodiscard]] bool runReport(const ReportJob &job, QWidget *parent, ReportOutput output = ReportOutput::Preview,
               const ReportTarget &target = ReportTarget(), bool *shown = nullptr);

// The template among a report's files: none tells "Dosya Bulunamadı!.." and
// gives "", one is taken, several are offered in a selection list ("Rapor seçimi").
QString chooseReportTemplate(const QStringList &files, QWidget *parent);

// Messages of the report commands through the program's message seam.
void reportMessage(const QString &text, const QString &source = QStringLiteral("ReportJob"));
// Yes/No with No preselected, question icon; true for Yes.
[[nodiscard]] bool reportQuestion(const QString &title, const QString &text, const QString &source = QStringLiteral("ReportJob"));

// --- seams -----------------------------------------------------------------------
void setReportTemplateChooser(std::function<QString(QWidget *, const QStringList &files)> fn);
void resetReportJobSeams();
