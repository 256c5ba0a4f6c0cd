#include "platform/ThreadHandOver.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace qm {
namespace {

// What a job captured reaches the job ordered even when the pool's one thread, busy when the job was
// started, takes it straight from the pool's queue: that queue's lock is invisible to ThreadSanitizer in
// the distribution's Qt, so a bare QThreadPool::start of the same job is reported there as a race on the
// captured values. The first job is let go through a relaxed flag, which orders nothing, so nothing but
// the pool carries the second job's values. (Outside ThreadSanitizer this only checks the jobs' results.)
TEST(ThreadHandOverTest, AJobTakenFromTheQueueByABusyThreadReadsWhatItCaptured)
{
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    for (int round = 1; round <= 5; ++round) {
        std::atomic<bool> go{false};
        startJob(&pool, [&go] {
            while (!go.load(std::memory_order_relaxed))
                std::this_thread::yield();
        });
        std::vector<int> values(std::size_t(round), round);
        std::string name = "round " + std::to_string(round);
        std::promise<std::string> read;
        std::future<std::string> answer = read.get_future();
        startJob(&pool, [values, name, &read] {
            read.set_value(name + ": " + std::to_string(std::accumulate(values.begin(), values.end(), 0)));
        });
        go.store(true, std::memory_order_relaxed);
        EXPECT_EQ(answer.get(), "round " + std::to_string(round) + ": " + std::to_string(round * round));
    }
    pool.waitForDone();
}

// A call queued to another thread may be destroyed by the thread that queued it, after it ran there: Qt
// counts the references to its slot object in its own code, which ThreadSanitizer cannot see, and the
// queueing thread drops its reference last when the call ran before the queueing returned. The
// destruction still sees what the call did: here the call grows what it captured on this thread, and
// the thread that made it learns that it ran only through a relaxed flag, which orders nothing, before
// it destroys it. (Outside ThreadSanitizer this only checks that the call ran.)
TEST(ThreadHandOverTest, ACallDestroyedByItsSenderAfterItRanElsewhereSeesWhatItDid)
{
    auto grow = [values = std::vector<int>(3, 1)]() mutable { values.assign(1000, 2); };
    using Call = HandedOverCall<decltype(grow)>;
    std::atomic<Call*> made{nullptr};
    std::atomic<bool> ran{false};
    std::thread sender([&] {
        made.store(new Call(grow), std::memory_order_relaxed);
        while (!ran.load(std::memory_order_relaxed))
            std::this_thread::yield();
        delete made.load(std::memory_order_relaxed);
    });
    Call* call = nullptr;
    while ((call = made.load(std::memory_order_relaxed)) == nullptr)
        std::this_thread::yield();
    (*call)();
    ran.store(true, std::memory_order_relaxed);
    sender.join();
    SUCCEED();
}

} // namespace
} // namespace qm
