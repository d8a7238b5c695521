#pragma once
// Reports sent to the preview go to PDF files instead while a capture is
// alive: out1.pdf, out2.pdf, … in its folder, one a preview. Batch runs and
// the tests that read a printed report's text use it.

#include <QtCore/QString>
#include <QtCore/QStringList>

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

private:
    struct State;
    std::shared_ptr<State> st_;
};
