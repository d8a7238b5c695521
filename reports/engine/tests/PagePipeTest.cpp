// The pipe between the layout and the drawing thread: pages reach the target
// in order on a thread of their own, never more than the window wait however
// slow the target, a refusal stops the feeding side, and the end runs once on
// the drawing thread after the last page.
#include "reports/engine/PagePipe.h"

#include <QtCore/QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace qxr;

namespace {

Page pageNo(int n)
{
    Page pg;
    PageItem it;
    it.text = QString::number(n);
    pg.items.push_back(it);
    return pg;
}

// Keeps the number of each page it gets and the thread it got it on; slow
// on purpose, and refuses page `refuseAt` (1-based, 0 never).
class SlowTarget : public PageSink
{
public:
    explicit SlowTarget(int refuseAt = 0) : refuseAt_(refuseAt) {}
    bool page(Page &&pg, const std::vector<QImage> &images) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        threads.push_back(QThread::currentThread());
        numbers.push_back(pg.items.at(0).text.toInt());
        pictures = int(images.size());
        return refuseAt_ == 0 || int(numbers.size()) < refuseAt_;
    }
    std::vector<int> numbers;
    std::vector<QThread *> threads;
    int pictures = 0;

private:
    int refuseAt_;
};

TEST(PagePipe, PagesReachTheTargetInOrderOnTheDrawingThreadWithinTheWindow)
{
    SlowTarget target;
    QThread *endThread = nullptr;
    int ends = 0;
    PagePipe pipe(target, [&] {
        endThread = QThread::currentThread();
        ++ends;
        return true;
    }, 3);
    std::vector<QImage> images(1, QImage(4, 4, QImage::Format_RGB32));
    for (int i = 1; i <= 60; ++i) {
        if (i == 30)
            images.emplace_back(2, 2, QImage::Format_RGB32);
        ASSERT_TRUE(pipe.page(pageNo(i), images)) << i;
    }
    EXPECT_TRUE(pipe.finish());
    ASSERT_EQ(target.numbers.size(), 60u);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(target.numbers[size_t(i)], i + 1);
    EXPECT_EQ(target.pictures, 2);
    EXPECT_LE(pipe.mostWaiting(), 3);
    EXPECT_NE(target.threads.front(), QThread::currentThread());
    EXPECT_EQ(endThread, target.threads.front());
    EXPECT_EQ(ends, 1);
    // A second finish neither runs the end again nor changes the answer.
    EXPECT_TRUE(pipe.finish());
    EXPECT_EQ(ends, 1);
}

TEST(PagePipe, ARefusedPageStopsTheFeedingSideAndTheEndStillRuns)
{
    SlowTarget target(5);
    std::atomic<int> ends{0};
    PagePipe pipe(target, [&] { return ++ends > 0; }, 3);
    int fed = 0;
    while (fed < 100 && pipe.page(pageNo(fed + 1), {}))
        ++fed;
    // Page 5 was refused: the feeder learnt it within the window.
    EXPECT_GE(fed, 5);
    EXPECT_LE(fed, 5 + 3 + 1);
    EXPECT_TRUE(pipe.refused());
    EXPECT_FALSE(pipe.finish());
    EXPECT_EQ(target.numbers.size(), 5u);
    EXPECT_EQ(ends.load(), 1);
}

TEST(PagePipe, WithNoPageTheEndRunsAndGivesTheAnswer)
{
    struct Case
    {
        bool endOk;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.endOk);
        SlowTarget target;
        bool ran = false;
        PagePipe pipe(target, [&] {
            ran = true;
            return c.endOk;
        });
        EXPECT_EQ(pipe.finish(), c.endOk);
        EXPECT_TRUE(ran);
        EXPECT_TRUE(target.numbers.empty());
    }
}

}  // namespace
