#pragma once
// Pages handed from the layout to a drawing thread through a short queue:
// the layout (with its data sets, which may be the caller's own rows read
// through callbacks) stays on the calling thread, and the pages are drawn
// onto a PDF writer or printer on a thread of their own while the next ones
// are laid out. At most `window` pages wait between the two, so the memory is
// that of a few pages whatever the report's length; the time is that of the
// slower side rather than the sum of both.

#include "reports/engine/ReportEngine.h"

#include <QtCore/QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

namespace qxr {

class PagePipe final : public PageSink
{
public:
    static constexpr int kWindow = 6;

    // `target` takes the pages on the drawing thread, in order; `atEnd` runs
    // there after the last page (the painter's end), and its result is
    // finish()'s. The thread starts at the first page.
    explicit PagePipe(PageSink &target, std::function<bool()> atEnd = {}, int window = kWindow);
    ~PagePipe() override;
    PagePipe(const PagePipe &) = delete;
    PagePipe &operator=(const PagePipe &) = delete;

    // Queues the page, waiting while the window is full; false once the
    // target has refused a page (the layout then stops).
    [[nodiscard]] bool page(Page &&page, const std::vector<QImage> &images) override;

    // Waits for the queued pages to be drawn and `atEnd` to run (on the
    // drawing thread, started for it when no page came); true when the
    // target took every page and `atEnd` succeeded.
    [[nodiscard]] bool finish();
    // Whether the target refused a page.
    [[nodiscard]] bool refused() const;
    // The most pages that waited at once (for tests).
    int mostWaiting() const;

private:
    struct Entry
    {
        Page page;
        std::shared_ptr<const std::vector<QImage>> images;
    };
    void start();
    void drain();

    PageSink &target_;
    std::function<bool()> atEnd_;
    const int window_;
    std::unique_ptr<QThread> thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Entry> queue_;
    std::shared_ptr<const std::vector<QImage>> images_;
    bool closed_ = false, refused_ = false, endOk_ = true, finished_ = false;
    int mostWaiting_ = 0;
};

}  // namespace qxr
