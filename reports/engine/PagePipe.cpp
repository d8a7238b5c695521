#include "reports/engine/PagePipe.h"

#include <QtCore/QThread>

namespace qxr {

PagePipe::PagePipe(PageSink &target, std::function<bool()> atEnd, int window)
    : target_(target), atEnd_(std::move(atEnd)), window_(qMax(1, window))
{
}

PagePipe::~PagePipe()
{
    // Its users finish() first and hear the result; here only the thread ends.
    (void)finish();
}

void PagePipe::start()
{
    if (thread_)
        return;
    thread_.reset(QThread::create([this] { drain(); }));
    thread_->start();
}

bool PagePipe::page(Page &&pg, const std::vector<QImage> &images)
{
    std::unique_lock lock(mutex_);
    if (refused_ || closed_)
        return false;
    // Pictures are only ever added to a report's list: a new snapshot only
    // when one was added, shared by the pages queued since.
    if (!images_ || images_->size() != images.size())
        images_ = std::make_shared<const std::vector<QImage>>(images);
    changed_.wait(lock, [this] { return int(queue_.size()) < window_ || refused_; });
    if (refused_)
        return false;
    queue_.push_back(Entry{std::move(pg), images_});
    mostWaiting_ = qMax(mostWaiting_, int(queue_.size()));
    lock.unlock();
    changed_.notify_all();
    start();
    return true;
}

void PagePipe::drain()
{
    for (;;) {
        Entry e;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !queue_.empty() || closed_; });
            if (queue_.empty())
                break;
            e = std::move(queue_.front());
            queue_.pop_front();
        }
        changed_.notify_all();
        if (!target_.page(std::move(e.page), *e.images)) {
            std::lock_guard lock(mutex_);
            refused_ = true;
            queue_.clear();
            changed_.notify_all();
            break;
        }
    }
    {
        // The end waits for the layout to be over, also after a refusal.
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return closed_; });
    }
    const bool ok = atEnd_ ? atEnd_() : true;
    std::lock_guard lock(mutex_);
    endOk_ = ok;
}

bool PagePipe::finish()
{
    {
        std::lock_guard lock(mutex_);
        if (finished_)
            return !refused_ && endOk_;
        finished_ = closed_ = true;
    }
    changed_.notify_all();
    start();
    thread_->wait();
    std::lock_guard lock(mutex_);
    return !refused_ && endOk_;
}

bool PagePipe::refused() const
{
    std::lock_guard lock(mutex_);
    return refused_;
}

int PagePipe::mostWaiting() const
{
    std::lock_guard lock(mutex_);
    return mostWaiting_;
}

}  // namespace qxr
