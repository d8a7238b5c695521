#pragma once
// Outputs of a report: a PDF file, PDF bytes and a printer, either of pages
// prepared beforehand or laid out straight into the output page by page
// (ReportEngine::run), which holds a few pages at a time whatever the length.
// Pages are drawn on a thread of their own (PagePipe) while the calling
// thread lays out or reads the next ones.

#include "reports/engine/PageList.h"

#include <QtCore/QString>

#include <functional>

class QPrinter;

namespace qxr {

class Report;

class ReportOutput
{
public:
    // Writes the pages to a temporary file beside the target and renames it
    // over the target; the target is untouched on failure. Text is written as
    // text (searchable, with the fonts embedded).
    [[nodiscard]] static bool exportPdf(const PageSource &pages, const QString &path, const QString &title = QString(),
                          QString *error = nullptr);

    // The same into memory (for mail attachments).
    [[nodiscard]] static bool pdfBytes(const PageSource &pages, QByteArray *out, const QString &title = QString(),
                         QString *error = nullptr);

    // Prints on the named printer; an empty name uses the default printer.
    // `printerUsed` gets the name of the printer that printed.
    [[nodiscard]] static bool print(const PageSource &pages, const QString &printerName, const QString &title,
                      QString *printerUsed, QString *error);
    // Prints on a printer already set up (for a print dialog's choice), the
    // printer's page range when it has one. `progress` is told each page sent
    // (its number from 1) and the number of pages to send.
    [[nodiscard]] static bool print(const PageSource &pages, QPrinter &printer, const QString &title, QString *error,
                      const std::function<void(int page, int count)> &progress = {});

    // The report laid out straight into the output; `pages` gets the number
    // of pages made. A PDF target is untouched on failure; a print job that
    // fails half way is cancelled.
    [[nodiscard]] static bool exportPdf(Report &report, const QString &path, const QString &title = QString(),
                          QString *error = nullptr, int *pages = nullptr);
    [[nodiscard]] static bool pdfBytes(Report &report, QByteArray *out, const QString &title = QString(), QString *error = nullptr,
                         int *pages = nullptr);
    // The printer's page range, when it has one, is printed; layout stops
    // after its last page.
    [[nodiscard]] static bool print(Report &report, QPrinter &printer, const QString &title, QString *error, int *pages = nullptr);
    [[nodiscard]] static bool print(Report &report, const QString &printerName, const QString &title, QString *printerUsed,
                      QString *error);

    // Printer names known to the system, and the default one ("" when none).
    static QStringList printerNames();
    static QString defaultPrinterName();
};

}  // namespace qxr
