#include "reports/engine/ReportOutput.h"

#include "reports/engine/PageRenderer.h"

#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

namespace qxr {

namespace {

QPageLayout layoutOf(const Page &pg)
{
    // The sheet is given turned already; the page size is its portrait form.
    const QSizeF s = pg.sizeMm;
    const bool landscape = s.width() > s.height();
    const QSizeF portrait = landscape ? s.transposed() : s;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

}  // namespace

static bool writePdf(const PageList &pages, QIODevice *device, const QString &title)
{
    QPdfWriter pdf(device);
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("QUXOR"));
    pdf.setTitle(title);
    if (!pages.isEmpty())
        pdf.setPageLayout(layoutOf(pages.pages.front()));
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    for (int i = 0; i < pages.count(); ++i) {
        if (i > 0) {
            pdf.setPageLayout(layoutOf(pages.pages[size_t(i)]));
            pdf.newPage();
        }
        PageRenderer::draw(p, pages, i, pdf.resolution());
    }
    return p.end();
}

bool ReportOutput::pdfBytes(const PageList &pages, QByteArray *out, const QString &title, QString *error)
{
    QBuffer buf(out);
    buf.open(QIODevice::WriteOnly);
    if (!writePdf(pages, &buf, title)) {
        if (error)
            *error = QStringLiteral("PDF oluşturulamadı");
        return false;
    }
    return true;
}

bool ReportOutput::exportPdf(const PageList &pages, const QString &path, const QString &title, QString *error)
{
    if (path.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("PDF dosyasının adı verilmemiş");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("'%1' yazılamıyor: %2").arg(path, file.errorString());
        return false;
    }
    if (!writePdf(pages, &file, title)) {
        file.cancelWriting();
        if (error)
            *error = QStringLiteral("'%1' için PDF oluşturulamadı").arg(path);
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("'%1' yazılamadı: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool ReportOutput::print(const PageList &pages, QPrinter &printer, const QString &title, QString *error,
                         const std::function<void(int, int)> &progress)
{
    if (pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("Yazdırılacak sayfa yok");
        return false;
    }
    printer.setDocName(title.isEmpty() ? QStringLiteral("QUXOR") : title);
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(pages.pages.front()));
    QPainter p;
    if (!p.begin(&printer)) {
        if (error)
            *error = QStringLiteral("'%1' yazıcısına yazdırılamadı").arg(printer.printerName());
        return false;
    }
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? qMin(printer.toPage(), pages.count()) - 1 : pages.count() - 1;
    for (int i = from; i <= to; ++i) {
        if (i > from) {
            printer.setPageLayout(layoutOf(pages.pages[size_t(i)]));
            printer.newPage();
        }
        PageRenderer::draw(p, pages, i, printer.resolution());
        if (progress)
            progress(i - from + 1, to - from + 1);
    }
    const bool ok = p.end();
    if (!ok && error)
        *error = QStringLiteral("'%1' yazıcısına yazdırılamadı").arg(printer.printerName());
    return ok;
}

bool ReportOutput::print(const PageList &pages, const QString &printerName, const QString &title,
                         QString *printerUsed, QString *error)
{
    QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) {
        if (error)
            *error = printerName.isEmpty() ? QStringLiteral("Sisteminizde tanımlı yazıcı yok!")
                                           : QStringLiteral("'%1' yazıcısı bulunamadı").arg(printerName);
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    const bool ok = print(pages, printer, title, error);
    if (ok && printerUsed)
        *printerUsed = printer.printerName();
    return ok;
}

QStringList ReportOutput::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString ReportOutput::defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

}  // namespace qxr
