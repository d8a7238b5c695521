/*
 * Puts its own form in place of the driver's preview, so that showing a report exports it to a
 * numbered PDF. The constructor gives the driver a setup callback; each call takes the next file
 * name and makes a form for it, and the form's showModal does the export. Callback, form and
 * accessors share one State. gridPreviewPages works apart from this: it drives a real preview
 * window with a timer and reads its PDF back.
 */
#include "reports/ReportPdfCapture.h"

#include "reports/FrmWQOnIzle.h"
#include "reports/MdlFastReport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

namespace reportpdfcapture {

class PdfPreview : public MdlFastReport::PreviewForm
{
public:
    PdfPreview(QString file, bool printed, QStringList *errors)
        : file_(std::move(file)), printed_(printed), errors_(errors)
    {
    }
    void setOutline(int) override {}
    void setPrintPic(int) override {}
    // Keeps the report for showModal, which exports it, so init has to come first.
    void init(int, MdlFastReport::ReportPtr &report, const MdlFastReport::UserDataPtr &, bool, int) override
    {
        report_ = report;
    }
    // No window opens: the call returns as soon as the export is done. A true answer from the
    // export means failure, and its reason is added to the list.
    void showModal() override
    {
        if (MdlFastReport::FRP_ExportPDF(file_, report_))
            *errors_ << MdlFastReport::FRP_LastError();
    }
    bool isPrinted() const override { return printed_; }

private:
    QString file_;
    bool printed_;
    QStringList *errors_;
    MdlFastReport::ReportPtr report_;
};

}  // namespace reportpdfcapture

using reportpdfcapture::PdfPreview;

struct ReportPdfCapture::State {
    QString folder;
    bool printed = false;
    QStringList files, errors;
    // Declared last and so destroyed first, while the `errors` list it points to still exists.
    std::unique_ptr<PdfPreview> form;
};

ReportPdfCapture::ReportPdfCapture(const QString &folder, bool printed) : st_(std::make_shared<State>())
{
    st_->folder = folder;
    st_->printed = printed;
    QDir().mkpath(folder);
    // Weak, so the callback held by the driver neither keeps the State alive nor touches it once
    // the capture is gone.
    std::weak_ptr<State> weak = st_;
    MdlFastReport::FRP_SetEngineSetup([weak](int) {
        const std::shared_ptr<State> s = weak.lock();
        if (!s)
            return;
        // Numbered from the names already taken: after two files the next is out3.pdf. A failed
        // export keeps its number.
        const QString file = QDir(s->folder).filePath(QStringLiteral("out%1.pdf").arg(s->files.size() + 1));
        s->files << file;
        s->form = std::make_unique<PdfPreview>(file, s->printed, &s->errors);
        MdlFastReport::FRP_SetPreviewForm(s->form.get());
    });
}

ReportPdfCapture::~ReportPdfCapture()
{
    MdlFastReport::FRP_SetEngineSetup({});
    // Cleared only if it is still this capture's form, and before st_ lets go of it, so the driver
    // keeps no pointer to a destroyed form.
    if (MdlFastReport::FRP_GetPreviewForm() == st_->form.get())
        MdlFastReport::FRP_SetPreviewForm(nullptr);
}

QStringList ReportPdfCapture::files() const { return st_->files; }
QStringList ReportPdfCapture::errors() const { return st_->errors; }

bool ReportPdfCapture::havePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QStringList ReportPdfCapture::pages() const
{
    QStringList out;
    for (const QString &f : st_->files) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), f, QStringLiteral("-")});
        // Also false when pdftotext could not start; that file then adds no pages.
        if (!p.waitForFinished(60000))
            continue;
        QString text = QString::fromUtf8(p.readAllStandardOutput());
        // pdftotext ends the last page with a form feed too. Without the chop a two-page file
        // would give three entries, the last one empty.
        if (text.endsWith(u'\f'))
            text.chop(1);
        out += text.split(u'\f');
    }
    return out;
}

QStringList ReportPdfCapture::gridPreviewPages(const std::function<void()> &open)
{
    // The process id keeps programs running side by side from sharing a file.
    const QString pdf = QDir::tempPath() + QStringLiteral("/grid-preview-%1.pdf").arg(QCoreApplication::applicationPid());
    bool exported = false;
    QTimer poll;
    // `open` blocks while its window is modal, so the work is done from timer ticks inside that
    // loop. Ticks pass until the window is visible and has pages; closing it then lets `open`
    // return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *p = qobject_cast<FrmWQOnIzle *>(QApplication::activeModalWidget());
        if (!p || !p->isVisible() || !p->pages() || p->pages()->count() == 0)
            return;
        poll.stop();
        exported = p->exportPdfTo(pdf);
        p->close();
    });
    poll.start(20);
    open();
    poll.stop();
    if (!exported)
        return {};
    QProcess pt;
    pt.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const bool done = pt.waitForFinished(20000);
    QFile::remove(pdf);
    // Skipping empty parts drops the piece after the last form feed, and blank pages with it;
    // pages() keeps blank pages.
    return done ? QString::fromUtf8(pt.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts) : QStringList();
}
