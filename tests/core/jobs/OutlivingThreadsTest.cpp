// Threads that outlive what started them: a probe left to finish on a thread of its own owns what it
// touches, so it may return after its caller, the caller's objects and the process's statics are gone;
// and the end of the process waits for the job pool at most its limit. Each case that ends a process
// runs in a child process of its own (a death test started afresh), so the statics it sees are made
// and destroyed there; the sanitizer builds see any touch of freed memory in the child.
#include "core/jobs/JobPool.h"
#include "core/jobs/ProbeWithinLimit.h"
#include "core/permissions/FullDiskAccessWatch.h"
#include "support/BlockingPlace.h"
#include "support/EventLoopWait.h"
#include "support/FakeClock.h"
#include "support/FixtureHome.h"

#include <QElapsedTimer>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace qm {
namespace {

// A gate a probe waits at, with word of when the probe's task (and so everything it owned) is gone.
// Made once and never destroyed: the exit handler below reaches it after the statics are gone.
struct Gate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool taskGone = false;

    void waitOpen()
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return open; });
    }
};

Gate& gate()
{
    static Gate* const made = new Gate;
    return *made;
}

// Registered with `atexit` before the first probe makes any static of its own, so it runs after every
// such static was destroyed: the held probe returns only now, and the process ends once its task went.
void openGateAfterStatics()
{
    Gate& g = gate();
    std::unique_lock lock(g.mutex);
    g.open = true;
    g.changed.notify_all();
    g.changed.wait_for(lock, std::chrono::seconds(10), [&] { return g.taskGone; });
}

// Started afresh in a child process: the probe is held past its limit, its caller's clock and the
// caller's frame go, the process calls `exit` (its statics are destroyed) and only then does the probe
// return, erase its key and drop what it owned.
[[noreturn]] void probeReturningAfterEverything()
{
    std::atexit(openGateAfterStatics);
    {
        auto clock = std::make_unique<test::FakeClock>();
        // Dropped when the probe's task is gone, that is after the probe left the registry.
        std::shared_ptr<void> token(nullptr, [](void*) {
            Gate& g = gate();
            const std::lock_guard lock(g.mutex);
            g.taskGone = true;
            g.changed.notify_all();
        });
        const std::optional<int> found = probeWithinLimit<int>(
            "held",
            [token] {
                gate().waitOpen();
                return 1;
            },
            *clock, std::chrono::milliseconds(0));
        if (found)
            std::_Exit(2);
    }
    std::exit(0);
}

TEST(OutlivingThreadsDeathTest, AProbeThatReturnsAfterItsCallerAndTheStaticsAreGoneTouchesNothingFreed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(probeReturningAfterEverything(), ::testing::ExitedWithCode(0), "");
}

// Started afresh in a child process: a job of the pool stays stuck (as in the kernel on a share that
// stopped answering), and the process calls `exit(3)`.
[[noreturn]] void exitWithAStuckJob()
{
    // Never released nor destroyed: the job is stuck for good (capped, so the fault ends).
    auto* share = new test::BlockingPlace(Path("/stuck"), std::chrono::seconds(60));
    jobPool()->start([hook = share->hook()] { hook(FsStep::Open, Path("/stuck")); });
    while (!share->holding())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::exit(3);
}

// The process ends with its own exit status within the pool's limit, not when the stuck job ends.
TEST(OutlivingThreadsDeathTest, TheEndOfTheProcessWaitsForAStuckJobAtMostTheLimit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EXIT(exitWithAStuckJob(), ::testing::ExitedWithCode(3), "");
    // The child starts afresh (a few hundred milliseconds at load) and then waits the limit.
    EXPECT_LT(timer.elapsed(), kJobsAtExitLimit.count() + 10'000);
    EXPECT_GE(timer.elapsed(), kJobsAtExitLimit.count());
}

// A read-access probe whose watch, owner and clock are gone while it waits on a place that does not
// answer still finishes, reading only what it owns, and reports nowhere.
TEST(OutlivingThreads, AReadAccessProbeOutlivesItsWatchAndItsClock)
{
    test::widenPool();
    test::FixtureHome home;
    const Places places = home.places();
    test::BlockingPlace share(places.home());
    auto clock = std::make_shared<test::FakeClock>();
    auto owner = std::make_unique<QObject>();
    int changes = 0;
    FullDiskAccessWatch::lastKnown(
        owner.get(), places, [&changes](bool) { ++changes; }, FileSystem(share.hook()), clock);
    ASSERT_TRUE(test::settle([&] { return share.holding(); })) << "the probe never reached the place";
    const std::weak_ptr<test::FakeClock> watched = clock;
    owner.reset();
    clock.reset();
    EXPECT_FALSE(watched.expired()) << "the probe does not own its clock";
    share.release();
    test::drain();
    EXPECT_TRUE(watched.expired()) << "the probe kept its clock after it ended";
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace qm
