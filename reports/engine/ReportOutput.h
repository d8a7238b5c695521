#pragma once
// Outputs of a prepared report: a PDF file and a printer.

#include "reports/engine/PageList.h"

#include <QtCore/QString>

#include <functional>

class QPrinter;

namespace qxr {

class ReportOutput
{
public:
    // Writes the pages to a temporary file beside the target and renames it
    // over the target; the target is untouched on failure. Text is written as
    // text (searchable, with the fonts embedded).
    static bool exportPdf(const PageList &pages, const QString &path, const QString &title = QString(),
                          QString *error = nullptr);

    // The same into memory (for mail attachments).
    static bool pdfBytes(const PageList &pages, QByteArray *out, const QString &title = QString(),
                         QString *error = nullptr);

    // Prints on the named printer; an empty name uses the default printer.
    // `printerUsed` gets the name of the printer that printed.
    static bool print(const PageList &pages, const QString &printerName, const QString &title,
                      QString *printerUsed, QString *error);
    // Prints on a printer already set up (for a print dialog's choice), the
    // printer's page range when it has one. `progress` is told each page sent
    // (its number from 1) and the number of pages to send.
    static bool print(const PageList &pages, QPrinter &printer, const QString &title, QString *error,
                      const std::function<void(int page, int count)> &progress = {});

    // Printer names known to the system, and the default one ("" when none).
    static QStringList printerNames();
    static QString defaultPrinterName();
};

}  // namespace qxr
