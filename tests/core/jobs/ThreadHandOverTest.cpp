#include "core/jobs/ThreadHandOver.h"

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

} // namespace
} // namespace qm
