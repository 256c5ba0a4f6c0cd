/*
 * Tests build a ModuleModels container through make(), backed by a fake clock, fake app activity,
 * a fake daemon and a storage reader that counts its calls. They check the container's wiring:
 * every model exists once, the helper and restore tracker are shared, the monitor and the
 * registration refresh wait for the window's first frame, and each module maps to its own scan
 * command. Commands, queued calls and first frames that outlive the container must do nothing. The
 * fixture's destructor waits for the job pool, so background jobs finish before the fakes they use
 * are destroyed.
 */
#include "app/shell/ModuleModels.h"

#include "TextPrinter.h"
#include "core/helper/HelperConnection.h"
#include "core/jobs/JobPool.h"
#include "support/EventLoopWait.h"
#include "support/FakeAdminPrompt.h"
#include "support/FakeAppActivity.h"
#include "support/FakeClock.h"
#include "support/FakeDaemonService.h"
#include "support/FixtureHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace qm {
namespace {

// Lists the applications (none: the fixture home and "/" hold no application folder) and runs the
// event loop until the listing has landed, so that a refresh is accepted.
bool loadApplications(ApplicationsViewModel& applications)
{
    // Listing is asynchronous: the event loop is turned in 10 ms slices for up to 30 seconds, and
    // false on timeout lets callers ASSERT rather than hang.
    applications.load();
    QElapsedTimer timer;
    timer.start();
    while (applications.phase() != ApplicationsViewModel::Phase::loaded && timer.elapsed() < 30'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return applications.phase() == ApplicationsViewModel::Phase::loaded;
}

class ModuleModelsTest : public ::testing::Test
{
protected:
    // The destructor body runs before members are destroyed, so pool jobs started by a test end
    // while the fake clock, daemon and fixture home still exist.
    ~ModuleModelsTest() override { jobPool()->waitForDone(); }

    // `firstFrame` null: the window's first frame counts as shown.
    std::unique_ptr<ModuleModels> make(FirstFrame* firstFrame = nullptr)
    {
        // The container passes its own clock in; the connection factory always yields a null
        // connection, and the status is only asked of the fake daemon.
        const auto helperServices = [this](Clock& c) {
            return HelperClient::Services{c,
                                          daemon,
                                          std::make_shared<test::FakeAdminPrompt>(),
                                          [] { return std::unique_ptr<HelperConnection>(); },
                                          QStringLiteral("1.0"),
                                          nullptr};
        };
        // Each read increments `reads` and returns 1 of 2 bytes used; tests count reads to see
        // when the monitor or the Health model measured, and compare results against these
        // numbers.
        ModuleModels::Services services{clock, activity,
                                        [this] {
                                            ++reads;
                                            return MacHealth{.usedBytes = 1, .totalBytes = 2};
                                        },
                                        helperServices};
        services.firstFrame = firstFrame;
        return std::make_unique<ModuleModels>(services);
    }

    // The Cleanup model scans and measures the home folder: never the real one.
    test::FixtureHome home;
    test::FakeClock clock;
    test::FakeAppActivity activity;
    std::shared_ptr<test::FakeDaemonService> daemon = std::make_shared<test::FakeDaemonService>();
    // Atomic, since the reader may be called from a pool job while the test thread checks the
    // count.
    std::atomic<int> reads{0};
};

TEST_F(ModuleModelsTest, CreatesEveryModelTheHelperAndTheMonitorAndStartsTheRegistrationRefresh)
{
    const auto models = make();
    const QList<QObject*> members{models->smartScan(),    models->health(),     models->cleanup(),
                                  models->applications(), models->largeFiles(), models->duplicates(),
                                  models->spaceLens(),    models->disk(),       models->cloud(),
                                  models->privacy(),      models->malware(),    models->performance(),
                                  models->helper(),       models->storage()};
    for (int i = 0; i < members.size(); ++i)
        EXPECT_NE(members[i], nullptr) << "member " << i;
    // A QSet drops duplicates, so if any two getters returned the same object the size would fall
    // below 14.
    EXPECT_EQ(QSet<QObject*>(members.begin(), members.end()).size(), 14) << "fourteen distinct objects";

    EXPECT_EQ(models->malware()->helper(), models->helper());
    EXPECT_EQ(models->privacy()->phase(), PrivacyViewModel::Phase::idle) << "the privacy model started work";
    EXPECT_EQ(models->malware()->restoreTracker(), models->restoreTracker());
    EXPECT_EQ(models->helper()->status(), HelperClient::Status::notInstalled);
    EXPECT_FALSE(models->helper()->daemonUsable().has_value());

    // Started, not run inside the constructor; it runs once the event loop turns.
    EXPECT_EQ(daemon->count(QStringLiteral("status")), 0);
    // Both steps are needed: processEvents delivers the queued refresh, and waitForDone lets its
    // status job reach the daemon.
    QCoreApplication::processEvents();
    jobPool()->waitForDone();
    EXPECT_EQ(daemon->count(QStringLiteral("status")), 1);

    // The monitor read the volume at once.
    jobPool()->waitForDone();
    EXPECT_EQ(reads, 1);
}

TEST_F(ModuleModelsTest, TheMonitorAndTheRegistrationRefreshWaitForTheWindowsFirstFrame)
{
    // Constructed as not yet shown: until markShown() the storage monitor stays null and neither a
    // read nor a status request happens.
    FirstFrame firstFrame(false);
    const auto models = make(&firstFrame);
    QSignalSpy storageChanges(models.get(), &ModuleModels::storageChanged);
    QCoreApplication::processEvents();
    jobPool()->waitForDone();
    EXPECT_EQ(models->storage(), nullptr);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(daemon->count(QStringLiteral("status")), 0);

    // markShown() creates the monitor at once, as the next line checks without turning the event
    // loop, and storageChanged fires exactly once.
    firstFrame.markShown();
    ASSERT_NE(models->storage(), nullptr);
    EXPECT_EQ(storageChanges.size(), 1);
    QCoreApplication::processEvents();
    jobPool()->waitForDone();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(daemon->count(QStringLiteral("status")), 1);

    // Once only, and never for a container that is gone.
    FirstFrame later(false);
    // `later`'s container is destroyed before its frame shows; marking both frames afterwards must
    // add no signal, read or status request.
    make(&later).reset();
    firstFrame.markShown();
    later.markShown();
    QCoreApplication::processEvents();
    jobPool()->waitForDone();
    EXPECT_EQ(storageChanges.size(), 1);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(daemon->count(QStringLiteral("status")), 1);
}

TEST_F(ModuleModelsTest, TheMalwareModelHoldsTheHelperWeakly)
{
    MalwareViewModel malware(MalwareViewModel::Services{clock});
    auto helper = std::make_unique<HelperClient>(HelperClient::Services{
        clock, daemon, std::make_shared<test::FakeAdminPrompt>(),
        [] { return std::unique_ptr<HelperConnection>(); }, QStringLiteral("1.0"), nullptr});
    malware.setHelper(helper.get());
    EXPECT_EQ(malware.helper(), helper.get());
    // helper() reports null once the helper is destroyed, so the model never hands out a dangling
    // pointer.
    helper.reset();
    EXPECT_EQ(malware.helper(), nullptr);
}

TEST_F(ModuleModelsTest, ARegistrationRefreshQueuedByAReleasedContainerNeverRuns)
{
    // Nothing to observe but the absence of a crash: the queued call targets the released client.
    make().reset();
    QCoreApplication::processEvents();
    SUCCEED();
}

TEST_F(ModuleModelsTest, ScanCommandsFollowTheScreenTable)
{
    const auto models = make();
    struct Row
    {
        QuillmereModule module;
        const char* target; // null: no command
    };
    const Row rows[] = {
        {QuillmereModule::smartScan, "Smart Scan"},      {QuillmereModule::health, "System Health"},
        {QuillmereModule::cleanup, "Cleanup"},           {QuillmereModule::protection, nullptr},
        {QuillmereModule::performance, "Performance"},   {QuillmereModule::battery, nullptr},
        {QuillmereModule::applications, "Applications"}, {QuillmereModule::files, nullptr},
        {QuillmereModule::spaceLens, "Space Lens"},      {QuillmereModule::disk, "Disk"},
        {QuillmereModule::cloud, "Cloud Cleanup"},
    };
    for (const Row& row : rows) {
        // Protection, Battery and Files have no command and get an empty optional; every other
        // module gets one named by its screen title with a callable run.
        const std::optional<ScanCommand> command = models->scanCommand(row.module);
        if (row.target == nullptr) {
            EXPECT_FALSE(command.has_value()) << QuillmereModules::id(row.module).toStdString();
            continue;
        }
        ASSERT_TRUE(command.has_value()) << row.target;
        EXPECT_EQ(command->target, QString::fromUtf8(row.target));
        ASSERT_TRUE(command->run) << row.target;
    }

    // Each action reaches its own model and nothing else. The Applications model accepts a refresh
    // only once its first listing has landed.
    ASSERT_TRUE(loadApplications(*models->applications()));
    // Each command is run once; the checks below show each model advanced by one generation or
    // phase, and Disk, whose command is not run here, stays at generation 0.
    models->scanCommand(QuillmereModule::smartScan)->run();
    models->scanCommand(QuillmereModule::health)->run();
    models->scanCommand(QuillmereModule::cleanup)->run();
    models->scanCommand(QuillmereModule::performance)->run();
    models->scanCommand(QuillmereModule::applications)->run();
    models->scanCommand(QuillmereModule::spaceLens)->run();
    models->scanCommand(QuillmereModule::cloud)->run();
    EXPECT_EQ(models->smartScan()->generation(), 1);
    EXPECT_EQ(models->health()->generation(), 1);
    EXPECT_EQ(models->cleanup()->phase(), CleanupViewModel::Phase::scanning);
    EXPECT_FALSE(models->cleanup()->isPostUndoRescan()) << "the menu's scan is the user's own";
    EXPECT_EQ(models->performance()->generation(), 1);
    EXPECT_TRUE(models->applications()->refreshing());
    EXPECT_EQ(models->spaceLens()->generation(), 1);
    // No cloud provider here: the Scan command only shows the Cloud Cleanup page as unavailable.
    EXPECT_EQ(models->cloud()->generation(), 0);
    EXPECT_EQ(models->cloud()->phase(), CloudCleanupViewModel::Phase::unavailable);
    EXPECT_EQ(models->disk()->generation(), 0);
    EXPECT_TRUE(models->disk()->loading()) << "the Disk page is loading until its first report";
    EXPECT_FALSE(models->disk()->scanning());

    // The disk model ignores a second start while its scan runs.
    const ScanCommand disk = *models->scanCommand(QuillmereModule::disk);
    // A copy of the command is run twice; the second start arrives while the first scan runs, so
    // the generation stays 1.
    disk.run();
    disk.run();
    EXPECT_EQ(models->disk()->generation(), 1);
    EXPECT_TRUE(models->disk()->scanning());
    EXPECT_TRUE(models->disk()->loading());
}

TEST_F(ModuleModelsTest, PublishingPutsTheModulesCommandIntoTheFocusedValues)
{
    const auto models = make();
    FocusedValues focused;
    // runScanCommand() runs the published command, which is why the Cleanup model is scanning on
    // the next check.
    models->publishScanCommand(&focused, QStringLiteral("Cleanup"));
    EXPECT_EQ(focused.scanTarget(), QStringLiteral("Cleanup"));
    EXPECT_TRUE(focused.runScanCommand());
    EXPECT_EQ(models->cleanup()->phase(), CleanupViewModel::Phase::scanning);

    // A module without a command withdraws the published one; ids are matched by case, so "disk"
    // is unknown and withdraws what "Disk" published, and null focused values must be accepted.
    models->publishScanCommand(&focused, QStringLiteral("Battery"));
    EXPECT_FALSE(focused.hasScanCommand());
    models->publishScanCommand(&focused, QStringLiteral("Disk"));
    models->publishScanCommand(&focused, QStringLiteral("disk"));
    EXPECT_FALSE(focused.hasScanCommand()) << "an unknown id withdraws the command";
    models->publishScanCommand(nullptr, QStringLiteral("Disk"));
}

TEST_F(ModuleModelsTest, ACommandOutlivingItsContainerDoesNothing)
{
    auto models = make();
    // The command is copied out before the container goes; the QPointer shows the Cleanup model
    // died with it, and running the copy must reach nothing.
    const ScanCommand command = *models->scanCommand(QuillmereModule::cleanup);
    QPointer<CleanupViewModel> cleanup = models->cleanup();
    models.reset();
    EXPECT_TRUE(cleanup.isNull());
    command.run();
}

TEST_F(ModuleModelsTest, CleanupAndApplicationsKeepTheirGuards)
{
    const auto models = make();
    CleanupViewModel& cleanup = *models->cleanup();
    // scan(true) marks the scan as a post-undo rescan; a scan(false) during it restarts, raising
    // the generation to 2.
    cleanup.scan(true);
    EXPECT_TRUE(cleanup.isPostUndoRescan());
    cleanup.scan(false);
    EXPECT_EQ(cleanup.generation(), 2) << "a rescan while scanning starts again";

    ApplicationsViewModel& applications = *models->applications();
    // A refresh before the first listing is ignored, so loadGeneration stays 0; after loading it
    // is 1, the first refresh makes it 2, and the second is dropped while refreshing.
    applications.refresh();
    EXPECT_EQ(applications.loadGeneration(), 0) << "no refresh before the first listing";
    ASSERT_TRUE(loadApplications(applications));
    applications.refresh();
    applications.refresh();
    EXPECT_EQ(applications.loadGeneration(), 2) << "no second refresh while one runs";
    EXPECT_TRUE(applications.refreshing());
}

TEST_F(ModuleModelsTest, TheUndoingModelsShareOneRestoreTracker)
{
    const auto models = make();
    ASSERT_NE(models->restoreTracker(), nullptr);
    EXPECT_FALSE(models->cleanup()->anyRestoring());
    {
        // The token holds the shared tracker for this scope only; on leaving it every model sees
        // no restore in progress.
        const RestoreTracker::Token restore = models->restoreTracker()->hold();
        EXPECT_TRUE(models->cleanup()->anyRestoring()) << "Cleanup does not see the shared tracker";
        EXPECT_TRUE(models->performance()->anyRestoring()) << "Performance does not see the shared tracker";
        EXPECT_TRUE(models->privacy()->anyRestoring()) << "Privacy does not see the shared tracker";
    }
    EXPECT_FALSE(models->cleanup()->anyRestoring());

    // Smart Scan's undo holds the same tracker from its start.
    SmartScanViewModel& smartScan = *models->smartScan();
    // A 4,000-byte cache file gives Smart Scan something to clean, so a report exists and undo has
    // work to do.
    home.file(".cache/junk.bin", 4'000);
    smartScan.scan();
    ASSERT_TRUE(test::settle([&] { return smartScan.phase() == SmartScanViewModel::Phase::results; }));
    smartScan.confirmClean();
    ASSERT_TRUE(test::settle([&] { return !smartScan.isCleaning(); }));
    ASSERT_TRUE(smartScan.hasLastReport());
    smartScan.undoLast();
    // Checked right after undoLast(), before settling: the tracker is held from the undo's start,
    // not only once its job runs.
    EXPECT_TRUE(models->cleanup()->anyRestoring()) << "Smart Scan does not hold the shared tracker";
    ASSERT_TRUE(test::settle([&] { return !smartScan.restoring(); }));
    EXPECT_FALSE(models->cleanup()->anyRestoring());
}

TEST_F(ModuleModelsTest, TheHealthModelMeasuresTheVolumeThroughTheContainersReader)
{
    const auto models = make();
    jobPool()->waitForDone();
    // Taken after the monitor's own read has settled, so the single extra read can only come from
    // the Health model's measurement.
    const int before = reads;
    models->scanCommand(QuillmereModule::health)->run();
    QElapsedTimer timer;
    timer.start();
    while (!models->health()->hasResult() && timer.elapsed() < 30'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(models->health()->hasResult());
    EXPECT_EQ(reads, before + 1);
    EXPECT_EQ(models->health()->storage(), (MacHealth{.usedBytes = 1, .totalBytes = 2}));
}

} // namespace
} // namespace qm
