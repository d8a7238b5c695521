#pragma once

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace quxor::testing {

// The CUPS queue "PDF" (cups-pdf, made by scripts/print-queue), which writes
// what it prints into ~/PDF in the background. Made before the print: only a
// file that was not there then counts, since other tests print on the same
// queue at the same time. The files it found are removed when it goes.
class CupsPdfQueue
{
public:
    CupsPdfQueue();
    ~CupsPdfQueue();
    CupsPdfQueue(const CupsPdfQueue &) = delete;
    CupsPdfQueue &operator=(const CupsPdfQueue &) = delete;

    // Why no real print can be tried here ("" when a scheduler answers and has the queue).
    static QString missing();
    // The folder the queue writes into.
    static QString folder();
    // The new PDF of `pages` pages the queue wrote within `ms`, "" when none came.
    [[nodiscard]] QString waitForPages(int pages, int ms = 60000);
    // The new files seen meanwhile that were not the print asked for.
    QStringList others() const { return others_; }

private:
    QSet<QString> before_;
    QStringList others_, found_;
};

}  // namespace quxor::testing
