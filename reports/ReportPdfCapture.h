#pragma once
// Reports sent to the preview go to PDF files instead while a capture is
// alive: out1.pdf, out2.pdf, … in its folder, one a preview. Batch runs and
// the tests that read a printed report's text use it.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

class ReportPdfCapture
{
public:
    // `printed` is what the preview answers when asked whether it printed.
    explicit ReportPdfCapture(const QString &folder, bool printed = false);
    ~ReportPdfCapture();
    ReportPdfCapture(const ReportPdfCapture &) = delete;
    ReportPdfCapture &operator=(const ReportPdfCapture &) = delete;

    // The files written so far, in order.
    QStringList files() const;
    // The Turkish reasons of the exports that failed.
    QStringList errors() const;
    // Each file's text through pdftotext -layout, one entry a page; empty when
    // pdftotext is missing.
    QStringList pages() const;
    static bool havePdfToText();
    // The pages of the grid preview window that `open` shows (modally),
    // written to PDF as its PDF button does, closed, and read back through
    // pdftotext -layout; empty when no preview came or it could not be read.
    static QStringList gridPreviewPages(const std::function<void()> &open);

private:
    struct State;
    std::shared_ptr<State> st_;
};
