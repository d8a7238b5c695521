#pragma once
// Shared pieces of the preview and grid-print tests: a report of N pages,
// print seams that write a PDF file, and what a PDF holds.

#include "reports/FrmWQOnIzle.h"
#include "reports/MdlFastReport.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtPrintSupport/QPrinter>

namespace previewtest {

inline QString screenshotDir()
{
    const QString dir = QString::fromLocal8Bit(qgetenv("QUXOR_BUILD_DIR")).isEmpty()
                            ? QStringLiteral(QUXOR_BUILD_DIR) + QStringLiteral("/screenshots")
                            : QString::fromLocal8Bit(qgetenv("QUXOR_BUILD_DIR")) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
}

// Every printer the window asks for writes a PDF to `file`.
inline void printToPdf(const QString &file, QString *askedName = nullptr)
{
    FrmWQOnIzle::setPrinterFactory([file, askedName](const QString &name, QString *) {
        if (askedName)
            *askedName = name;
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(file);
        return p;
    });
}

// The print dialog answers with `choice`, or is cancelled when `confirm` is false.
inline void answerPrintDialog(bool confirm, PrintChoice choice = {}, int *asked = nullptr)
{
    FrmWQOnIzle::setPrintDialog([=](QWidget *, PrintChoice *c) {
        if (asked)
            ++*asked;
        if (confirm)
            *c = choice;
        return confirm;
    });
}

// pdfinfo's page count; -1 when it could not be read.
inline int pdfPageCount(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    if (!p.waitForFinished(30000))
        return -1;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// A report of `pages` pages, one "Satır n" row a page; the pages listed in
// `darkPages` carry a large black block (to tell pages apart as pictures).
MdlFastReport::ReportPtr pagedReport(int pages, const QList<int> &darkPages = {});

}  // namespace previewtest
