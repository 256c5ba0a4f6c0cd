// Smart Scan's read-access answer never holds the GUI thread: the probe runs on the job pool within a
// time limit, and a place that does not answer leaves the last known answer standing.
#include "app/models/SmartScanViewModel.h"
#include "core/permissions/FullDiskAccess.h"
#include "support/BlockingPlace.h"
#include "support/EventLoopWait.h"
#include "support/FakeAppLocator.h"
#include "support/FakeClock.h"
#include "support/FixtureHome.h"
#include "support/TempTree.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace qm {
namespace {

using Phase = SmartScanViewModel::Phase;
using test::drain;
using test::settle;

// Far beyond what an answer at once takes; a call that waits for the stalled place takes the place's
// cap, ten seconds.
constexpr qint64 kAtOnceMs = 2'000;

// With the music folder on a share that does not answer (its probe is held until the test lets it go),
// the model's constructor, `refreshFullDiskAccess` and `scan` return at once and the scan runs without
// waiting for the probe; the answer stays the last known one (at first: granted, so no banner shows)
// while the probe is out and after its time limit, when the stalled place counts as "can't tell",
// never as denied.
TEST(SmartScanReadAccessTest, AStalledPlaceNeverHoldsTheGuiThreadNorDeniesAccess)
{
    test::widenPool();
    test::FixtureHome home;
    const Path music = home.folder("Music");
    test::TempTree system;
    test::FakeClock clock;
    test::BlockingPlace share(music, std::chrono::seconds(10));
    SmartScanViewModel::Services services{clock};
    services.scanner = CleanupScanner(FileSystem(share.hook()), home.home(), system.root(),
                                      std::make_shared<test::FakeAppLocator>());
    services.scan = [](const CleanupScanner&, const std::vector<JunkKind>&, const CleanupScanner::Progress&,
                       std::stop_token) { return std::vector<JunkCategory>(); };

    QElapsedTimer timer;
    timer.start();
    auto model = std::make_unique<SmartScanViewModel>(std::move(services));
    // Whatever a check ends, the stalled place answers and every job ends before what it reads goes.
    const auto finish = qScopeGuard([&] {
        share.release();
        model.reset();
        drain();
    });
    EXPECT_LT(timer.elapsed(), kAtOnceMs) << "the constructor waited for the probe";
    EXPECT_TRUE(model->fullDiskAccessGranted());

    timer.restart();
    model->refreshFullDiskAccess();
    EXPECT_LT(timer.elapsed(), kAtOnceMs) << "refreshFullDiskAccess waited for the probe";
    timer.restart();
    model->scan();
    EXPECT_LT(timer.elapsed(), kAtOnceMs) << "scan waited for the probe";
    EXPECT_TRUE(model->fullDiskAccessGranted());

    ASSERT_TRUE(settle([&] { return share.holding(); })) << "the probe never reached the stalled place";
    EXPECT_TRUE(settle([&] { return model->phase() == Phase::results; })) << "the scan waited for the probe";
    EXPECT_TRUE(share.holding());
    EXPECT_TRUE(model->fullDiskAccessGranted()) << "the answer changed while the probe was out";

    // The time limit passes (on the system's clock, which the probe owns: it may outlive the model and
    // its clock): the probe ends, and the stalled place counts as "can't tell".
    drain();
    EXPECT_TRUE(share.holding()) << "the place answered before its time limit passed";
    EXPECT_TRUE(model->fullDiskAccessGranted()) << "a place that did not answer counted as denied";
    EXPECT_EQ(share.calls(), 1);
}

} // namespace
} // namespace qm
