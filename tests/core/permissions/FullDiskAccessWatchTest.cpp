#include "core/permissions/FullDiskAccessWatch.h"

#include "support/EventLoopWait.h"

#include <QScopeGuard>
#include <QSemaphore>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace qm {
namespace {

using Answer = FullDiskAccess::Answer;
using test::settle;

// The watch's answer after each probe answers in turn, from granted at first: only "granted" and
// "denied" change it, "can't tell" keeps the last known one.
TEST(FullDiskAccessWatch, KeepsTheLastKnownAnswerThroughProbesThatCannotTell)
{
    struct Step
    {
        Answer probed;
        bool granted;
    };
    const std::vector<Step> steps = {
        {Answer::cannotTell, true}, {Answer::denied, false},    {Answer::cannotTell, false},
        {Answer::granted, true},    {Answer::cannotTell, true},
    };
    std::atomic<Answer> next{Answer::granted};
    FullDiskAccessWatch watch([&next] { return next.load(); });
    EXPECT_TRUE(watch.granted());
    EXPECT_FALSE(watch.lastAnswer());
    int changes = 0;
    QObject::connect(&watch, &FullDiskAccessWatch::grantedChanged, [&changes] { ++changes; });
    int expectedChanges = 0;
    bool before = true;
    for (const Step& step : steps) {
        next = step.probed;
        watch.refresh();
        ASSERT_TRUE(settle([&] { return !watch.probing(); }));
        EXPECT_EQ(watch.lastAnswer(), step.probed);
        EXPECT_EQ(watch.granted(), step.granted) << int(step.probed);
        expectedChanges += step.granted != before ? 1 : 0;
        before = step.granted;
        EXPECT_EQ(changes, expectedChanges);
    }
}

// A refresh while a probe is out starts no second one, and returns at once.
TEST(FullDiskAccessWatch, OneProbeAtATime)
{
    QSemaphore held;
    std::atomic<int> probes{0};
    FullDiskAccessWatch watch([&] {
        ++probes;
        held.acquire();
        return Answer::denied;
    });
    // Whatever a check ends, the probe goes before what it reads.
    const auto finish = qScopeGuard([&] {
        held.release();
        test::drain();
    });
    watch.refresh();
    watch.refresh();
    ASSERT_TRUE(settle([&] { return probes.load() == 1; }));
    watch.refresh();
    EXPECT_TRUE(watch.probing());
    EXPECT_TRUE(watch.granted());
    held.release();
    ASSERT_TRUE(settle([&] { return !watch.probing(); }));
    EXPECT_FALSE(watch.granted());
    EXPECT_EQ(probes.load(), 1);
}

} // namespace
} // namespace qm
