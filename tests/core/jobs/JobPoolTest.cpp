#include "core/jobs/JobPool.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace qm {
namespace {

// Quillmere's own pool, never Qt's (whose threads Qt's painting waits for), wide enough for a scan and a
// clean side by side on one processor, and a test may narrow it to one thread.
TEST(JobPoolTest, IsQuillmeresOwnWithTwoThreadsAtLeastAndCanBeNarrowedToOne)
{
    QThreadPool* pool = jobPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_NE(pool, QThreadPool::globalInstance());
    EXPECT_EQ(pool, jobPool());
    EXPECT_GE(pool->maxThreadCount(), 2);
    EXPECT_GE(pool->maxThreadCount(), QThread::idealThreadCount());

    const int max = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    EXPECT_EQ(pool->maxThreadCount(), 1);
    QSemaphore ran;
    pool->start([&ran] { ran.release(); });
    EXPECT_TRUE(ran.tryAcquire(1, 10'000));
    pool->setMaxThreadCount(max);
}

} // namespace
} // namespace qm
