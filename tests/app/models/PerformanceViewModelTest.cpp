/*
 * Exercises PerformanceViewModel over a fixture home and system root. It scans user and system
 * login items (XDG autostart entries, systemd units with their enable links, and a user's
 * drop-ins), disables user items by moving files to the Trash, offers a single undo that restores
 * them and rescans, and refreshes live statistics. The fixture puts a CleanupViewModel beside the
 * model, sharing one RestoreTracker, so an undo and a Trash emptying can see and block each other.
 * Step gates on the scanner, the Trash mover and the Trash emptier let a test freeze a job at one
 * file-system step. Each test writes its files, calls make(), then loadAndSettle() before acting
 * on the model.
 */
#include "app/models/PerformanceViewModel.h"

#include "app/models/CleanupViewModel.h"
#include "app/models/RestoreTracker.h"
#include "core/cleaning/MountTable.h"
#include "support/EntryIdentity.h"
#include "support/EventLoopWait.h"
#include "support/FakeAppLocator.h"
#include "support/FakeClock.h"
#include "support/FakeHostStatistics.h"
#include "support/FakePowerSources.h"
#include "support/FakeWorkspace.h"
#include "support/FixtureHome.h"
#include "support/PrivilegeDrop.h"
#include "support/RecordingProcessRunner.h"
#include "support/StepGate.h"
#include "support/TempTree.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

namespace qm {
namespace {

using test::drain;
using test::present;
using test::settle;
using test::spin;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Keeps the model's order, so a comparison against a literal vector also checks the sorting.
std::vector<QString> labelsOf(const std::vector<LaunchAgent>& jobs)
{
    std::vector<QString> labels;
    for (const LaunchAgent& job : jobs)
        labels.push_back(job.label);
    return labels;
}

// Native byte strings, so two names that read alike but differ in invalid UTF-8 bytes stay
// distinct in comparisons.
std::vector<Path::string_type> pathsOf(const std::vector<LaunchAgent>& jobs)
{
    std::vector<Path::string_type> paths;
    for (const LaunchAgent& job : jobs)
        paths.push_back(job.url.native());
    return paths;
}

// An autostart entry shown as `name` (empty: the file's name stands for it) that runs a program.
QByteArray entry(const QByteArray& name)
{
    // Exec points at a program that exists, so such entries are never reported with a missing
    // program.
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/usr/bin/true\n";
}

// A unit file whose service runs a program.
const QByteArray kUnit = "[Service]\nExecStart=/usr/bin/true\n";

// Curly quotes that the model's sentences put around an item's name.
const QString kLeft = QStringLiteral("\u201c");
const QString kRight = QStringLiteral("\u201d");

// The Performance model over a fixture home and system root with the real scanner, cleaner and
// Trash, fake statistics sources and a fake clock; the Cleanup model beside it shares the restore
// tracker. The scanner's listing, the Trash mover and the Trash emptier pass through gates.
class PerformanceViewModelTest : public ::testing::Test
{
protected:
    PerformanceViewModelTest()
    {
        // A held job must never keep the next one from running.
        test::widenPool();
    }

    ~PerformanceViewModelTest() override
    {
        // Every gate is released before the models go, so no pool job stays blocked, and drain
        // then runs out whatever is left. The tracker is declared before both models, so it
        // outlives them.
        scanGate->release();
        laterScanGate->release();
        trashGate->release();
        emptyGate->release();
        model.reset();
        cleanup.reset();
        drain();
    }

    // The model over this system's launch folders of `places` (default: the fixture home's, with the
    // system root in `system`).
    void make(PerformanceViewModel::CleanFunction clean = {}, PerformanceViewModel::UndoFunction undo = {},
              std::optional<Places> places = std::nullopt)
    {
        PerformanceViewModel::Services services{clock};
        // Explicit places override the default; otherwise the fixture home's places are resolved
        // against the temporary system root.
        services.places = places ? *places : home.places(system.root());
        services.home = services.places->home();
        services.systemRoot = services.places->systemRoot();
        // Every List step bumps the counter before the gates see it, so a scan held at its first
        // listing has already counted that listing. Each step goes through scanGate and then
        // laterScanGate.
        services.scanFileSystem = FileSystem([this](FsStep step, const Path&) {
            if (step == FsStep::List)
                ++listings;
            scanGate->pass(step);
            laterScanGate->pass(step);
        });
        // The Trash mover passes each step through trashGate; the lambda keeps its own copy of the
        // shared pointer.
        services.trash =
            Trash(FileSystem([gate = trashGate](FsStep step, const Path&) { gate->pass(step); }));
        services.clean = std::move(clean);
        services.undo = std::move(undo);
        services.host = &host;
        services.powerSources = &power;
        // Fixed volume figures; the statistics test checks that the second one reaches the
        // snapshot as diskTotal.
        services.volume = [](const Path&) { return MacHealth{40'000, 100'000, 60'000}; };
        services.restoreTracker = &tracker;
        // The user's service manager talks through the recording runner, so systemctl command
        // lines are captured rather than run.
        services.userServices = UserServiceManager(runner);
        model = std::make_unique<PerformanceViewModel>(std::move(services));

        // The Cleanup model's scanner is ungated, and only its Trash emptier goes through
        // emptyGate.
        CleanupViewModel::Services cleanupServices{
            clock,
            CleanupScanner(FileSystem(), home.home(), system.root(),
                           std::make_shared<test::FakeAppLocator>()),
            // Only the fixture's home trash, never the machine's volumes.
            TrashBin(std::nullopt,
                     FileSystem([gate = emptyGate](FsStep step, const Path&) { gate->pass(step); }),
                     [] { return MountTable(); }),
            Trash(),
            [] { return true; },
            std::make_shared<test::FakeWorkspace>(),
        };
        // The same tracker as the Performance model's: this sharing is how an undo keeps the
        // emptying out and the emptying keeps an undo out.
        cleanupServices.restoreTracker = &tracker;
        cleanup = std::make_unique<CleanupViewModel>(std::move(cleanupServices));
    }

    // The user's autostart entries and the system's.
    fs::path userDir() const { return home.configHome() / "autostart"; }
    fs::path agentsDir() const { return system.path("etc/xdg/autostart"); }

    // A system service `name` enabled for the system: its unit file, linked from a "*.wants" folder.
    fs::path systemUnit(const std::string& name)
    {
        // The unit file lives under usr/lib, and its link in the multi-user wants folder is what
        // makes it enabled.
        const fs::path unit = system.fileWithContent("usr/lib/systemd/system/" + name, kUnit);
        system.symlink(unit, "etc/systemd/system/multi-user.target.wants/" + name);
        return unit;
    }

    // Three login items, a system agent and a system daemon.
    void buildJobs()
    {
        // The three user entries are kept in members, so tests can check on disk whether each one
        // was moved.
        alpha = home.fileWithContent(userDir() / "com.example.alpha.desktop", entry("com.example.alpha"));
        beta = home.fileWithContent(userDir() / "com.example.beta.desktop", entry("com.example.beta"));
        gamma = home.fileWithContent(userDir() / "com.example.gamma.desktop", entry("com.example.gamma"));
        system.fileWithContent(agentsDir() / "com.example.sysagent.desktop", entry("com.example.sysagent"));
        systemUnit("com.example.daemon.service");
    }

    void loadAndSettle()
    {
        model->load();
        // An ASSERT inside a helper only ends the helper, so the calling test goes on after a scan
        // that never ended.
        ASSERT_TRUE(settle([&] { return !model->loading(); })) << "the scan never ended";
    }

    // Returns a reference into the model's current list, so it must not be held across a rescan. A
    // missing label records a failure and returns an empty job.
    const LaunchAgent& job(const QString& label) const
    {
        for (const LaunchAgent& candidate : model->agents()) {
            if (candidate.label == label)
                return candidate;
        }
        static const LaunchAgent none;
        ADD_FAILURE() << "no job " << label.toStdString();
        return none;
    }

    void disable(const LaunchAgent& target)
    {
        // confirmDisable acts on whatever setPendingRemoval stored.
        model->setPendingRemoval(target);
        model->confirmDisable();
    }

    void disableAndSettle(const LaunchAgent& target)
    {
        disable(target);
        // The disable runs as a job, so it must already be in flight right after confirmation; the
        // wait then covers its end.
        ASSERT_TRUE(model->disableInFlight());
        ASSERT_TRUE(settle([&] { return !model->disableInFlight(); })) << "the disable never ended";
    }

    void undoAndSettle()
    {
        // The undo starts a rescan that raises the generation. Waiting on all three conditions
        // means both the restore and its scan have ended.
        const int before = model->generation();
        model->undoLast();
        ASSERT_TRUE(settle([&] {
            return !model->restoring() && model->generation() > before && !model->loading();
        })) << "the undo and its rescan never ended";
    }

    test::FixtureHome home;
    test::TempTree system;
    test::FakeClock clock;
    test::FakeHostStatistics host;
    test::FakePowerSources power;
    RestoreTracker tracker;
    std::shared_ptr<test::StepGate> scanGate = std::make_shared<test::StepGate>();
    std::shared_ptr<test::StepGate> laterScanGate = std::make_shared<test::StepGate>();
    std::shared_ptr<test::StepGate> trashGate = std::make_shared<test::StepGate>();
    std::shared_ptr<test::StepGate> emptyGate = std::make_shared<test::StepGate>();
    // Atomic because the scanner's file-system callback increments it on a pool thread.
    std::atomic<int> listings{0};
    // The user's service manager as systemctl would answer it.
    std::shared_ptr<test::RecordingProcessRunner> runner = std::make_shared<test::RecordingProcessRunner>();
    std::unique_ptr<PerformanceViewModel> model;
    std::unique_ptr<CleanupViewModel> cleanup;
    fs::path alpha, beta, gamma;
};

TEST_F(PerformanceViewModelTest, ListsLoginItemsApartFromSystemJobsAndLoadsOnlyWhenEmpty)
{
    buildJobs();
    make();
    // loading is true from construction, before any scan has been asked for.
    EXPECT_TRUE(model->loading()) << "loading from creation until the first scan lands";
    EXPECT_EQ(model->generation(), 0);

    // With nothing listed, loadIfNeeded starts a scan and raises the generation to 1
    // synchronously.
    model->loadIfNeeded();
    EXPECT_EQ(model->generation(), 1);
    ASSERT_TRUE(settle([&] { return !model->loading(); }));
    EXPECT_EQ(labelsOf(model->userAgents()),
              (std::vector<QString>{"com.example.alpha", "com.example.beta", "com.example.gamma"}));
    EXPECT_EQ(labelsOf(model->systemAgents()),
              (std::vector<QString>{"com.example.daemon.service", "com.example.sysagent"}));
    // System rows are sorted by label, so the daemon's unit comes before the autostart agent.
    EXPECT_EQ(model->systemAgents()[0].domain, LaunchDomain::systemDaemon);
    EXPECT_EQ(model->systemAgents()[1].domain, LaunchDomain::systemAgent);
    EXPECT_TRUE(model->unreadableDomains().empty());
    // The list properties carry the same rows as the vectors.
    EXPECT_EQ(model->userAgentList().size(), 3);
    EXPECT_EQ(model->systemAgentList().size(), 2);

    // Jobs are listed: nothing starts.
    model->loadIfNeeded();
    // Jobs are already listed, so neither the generation nor loading changes.
    EXPECT_EQ(model->generation(), 1);
    EXPECT_FALSE(model->loading());
}

// A login item whose program is gone is listed as such; one whose program is there is not.
TEST_F(PerformanceViewModelTest, ALoginItemWhoseProgramIsGoneSaysSo)
{
    // A program path that does not exist in the fixture home.
    const fs::path gone = home.path(".local/share/.X/sd-pam");
    home.fileWithContent(userDir() / "gone.desktop", "[Desktop Entry]\nType=Application\nName=gone\nExec=" +
                                                         QByteArray(gone.c_str()) + "\n");
    home.fileWithContent(userDir() / "there.desktop", entry("there"));
    make();
    loadAndSettle();
    std::map<QString, QString> programs;
    for (const QVariant& row : model->userAgentList())
        programs[row.toMap().value("label").toString()] = row.toMap().value("program").toString();
    // A missing program is shown as its path followed by " (program missing)".
    EXPECT_EQ(programs["gone"], QString::fromStdString(gone.native()) + " (program missing)");
    EXPECT_EQ(programs["there"], "/usr/bin/true");
}

TEST_F(PerformanceViewModelTest, ANewerScanWinsAndLoadingHoldsUntilItLands)
{
    buildJobs();
    make();
    // The first scan is held before it lists anything, the second as well.
    scanGate->arm(FsStep::List);
    model->loadIfNeeded();
    ASSERT_TRUE(settle([&] { return scanGate->holding(); }));
    laterScanGate->arm(FsStep::List);
    // The first scan has listed nothing yet, so agents are still empty and loadIfNeeded starts a
    // second scan.
    model->loadIfNeeded(); // nothing listed yet: a second scan starts
    EXPECT_EQ(model->generation(), 2);
    ASSERT_TRUE(settle([&] { return laterScanGate->holding(); }));

    // The first scan ends (six listings: five launch folders and one "*.wants" folder) and is dropped.
    scanGate->release();
    // Seven listings: the first scan's six, plus one from the second scan, counted before its gate
    // held it.
    ASSERT_TRUE(settle([&] { return listings.load() >= 7; }));
    // Gives any queued result a chance to arrive before checking that it was dropped.
    spin();
    EXPECT_TRUE(model->loading()) << "a superseded scan ended the loading";
    EXPECT_TRUE(model->agents().empty()) << "a superseded scan's result landed";

    // What the newer scan finds is what lands.
    fs::remove(beta);
    laterScanGate->release();
    ASSERT_TRUE(settle([&] { return !model->loading(); }));
    EXPECT_EQ(labelsOf(model->userAgents()),
              (std::vector<QString>{"com.example.alpha", "com.example.gamma"}));
}

TEST_F(PerformanceViewModelTest, ADisableTrashesTheEntryAndDropsItsRowsOnly)
{
    buildJobs();
    make();
    loadAndSettle();
    const int generation = model->generation();

    // Nothing pending: nothing happens.
    model->confirmDisable();
    EXPECT_FALSE(model->disableInFlight());
    EXPECT_FALSE(model->disableFailure());

    disableAndSettle(job("com.example.beta"));
    // The model's report names the entry's new place, which lies in the home's XDG Trash files
    // folder.
    EXPECT_FALSE(present(beta)) << "the entry is still in its folder";
    ASSERT_TRUE(model->lastReport());
    ASSERT_EQ(model->lastReport()->trashed.size(), 1u);
    const fs::path inTrash = model->lastReport()->trashed[0].inTrash;
    EXPECT_EQ(inTrash.parent_path(), home.dataHome() / "Trash/files");
    EXPECT_TRUE(present(inTrash));
    EXPECT_EQ(model->lastDisabledName(), QStringLiteral("com.example.beta"));
    EXPECT_TRUE(model->hasUndoOffer());
    EXPECT_FALSE(model->disableFailure());
    EXPECT_EQ(labelsOf(model->userAgents()),
              (std::vector<QString>{"com.example.alpha", "com.example.gamma"}));
    EXPECT_EQ(model->systemAgents().size(), 2u);
    // The disabled row is dropped from the list in place; the generation is unchanged.
    EXPECT_EQ(model->generation(), generation) << "a disable does not rescan";
}

TEST_F(PerformanceViewModelTest, RowsOfOneFileGoTogetherAndNamesThatReadAlikeStayApart)
{
    // With the config home at <home>/etc and the home as system root, the user's unit folder is also
    // the folder of units enabled for every user: one manager reads it once, and each unit is one
    // login item. The two units whose names read alike ("a\uFFFD.service") are two files.
    const Places places =
        Places::resolve(home.home(), {{"XDG_CONFIG_HOME", home.path("etc").native()}}, home.home());
    const fs::path units = home.path("etc/systemd/user");
    const auto enabled = [&](const std::string& name) {
        const fs::path unit = home.fileWithContent(units / name, kUnit);
        return std::make_pair(unit, home.symlink("../" + name, units / "default.target.wants" / name));
    };
    const auto [raw, rawLink] = enabled("a\xff.service");
    const auto [replacement, replacementLink] = enabled("a\xEF\xBF\xBD.service");
    const auto [keep, keepLink] = enabled("com.example.keep.service");
    make({}, {}, places);
    loadAndSettle();
    // Three rows, not six: the shared folder was read once, and the two look-alike names were not
    // merged.
    ASSERT_EQ(model->agents().size(), 3u);
    ASSERT_EQ(model->userAgents().size(), 3u);

    LaunchAgent target;
    for (const LaunchAgent& candidate : model->userAgents()) {
        // Matched by native bytes, since the two labels read the same.
        if (candidate.url.native() == raw.native())
            target = candidate;
    }
    ASSERT_EQ(target.url, raw);
    std::vector<Path::string_type> expected;
    for (const LaunchAgent& other : model->agents()) {
        if (other.url.native() != raw.native())
            expected.push_back(other.url.native());
    }
    // Disabling the raw-byte unit must take only its own enable link, leaving its unit file and
    // the look-alike's link in place.
    disableAndSettle(target);
    EXPECT_FALSE(present(rawLink));
    EXPECT_TRUE(present(raw)) << "the unit file itself went";
    EXPECT_TRUE(present(replacementLink));
    EXPECT_TRUE(present(keepLink));
    EXPECT_EQ(pathsOf(model->agents()), expected) << "the other rows or their order changed";
    // The name shown is the displayed form, with the replacement character, even for the raw-byte
    // file.
    EXPECT_EQ(model->lastDisabledName(), QString::fromUtf8("a\xEF\xBF\xBD.service"));
}

TEST_F(PerformanceViewModelTest, ASecondDisableWhileOneRunsIsRefusedAndForgotten)
{
    buildJobs();
    make();
    loadAndSettle();
    // Holding the Trash move keeps alpha's disable in flight while a second one is attempted.
    trashGate->arm(FsStep::Move);
    disable(job("com.example.alpha"));
    ASSERT_TRUE(settle([&] { return trashGate->holding(); }));
    // Confirmation clears the pending item at once, before the move finishes.
    EXPECT_FALSE(model->pendingRemoval());
    EXPECT_TRUE(model->disableInFlight());

    disable(job("com.example.gamma"));
    // The refusal names the refused item, and that request is forgotten: gamma stays on disk after
    // alpha's disable ends.
    EXPECT_EQ(model->disableFailure(),
              QStringLiteral("Quillmere is still disabling the previous item \u2014 try ") + kLeft +
                  QStringLiteral("com.example.gamma") + kRight + QStringLiteral(" again in a moment."));
    EXPECT_FALSE(model->pendingRemoval());
    EXPECT_TRUE(model->disableInFlight());

    trashGate->release();
    ASSERT_TRUE(settle([&] { return !model->disableInFlight(); }));
    EXPECT_EQ(model->lastDisabledName(), QStringLiteral("com.example.alpha"));
    EXPECT_FALSE(present(alpha));
    EXPECT_TRUE(present(gamma)) << "the refused request was queued";
    EXPECT_EQ(labelsOf(model->userAgents()), (std::vector<QString>{"com.example.beta", "com.example.gamma"}));
}

TEST_F(PerformanceViewModelTest, AListedFileSwappedForALinkOutsideIsRefusedAndTheEarlierUndoStays)
{
    buildJobs();
    make();
    loadAndSettle();
    disableAndSettle(job("com.example.alpha"));
    const CleanReport earlier = *model->lastReport();

    // After the scan, the listed file becomes a link to a file outside the folder.
    const fs::path outside = system.fileWithContent("elsewhere/victim.desktop", entry("victim"));
    fs::remove(gamma);
    home.symlink(outside, gamma);
    disableAndSettle(job("com.example.gamma"));
    // The link is refused and reported as skipped for safety; neither the link nor its target
    // moves.
    EXPECT_EQ(model->disableFailure(), kLeft + QStringLiteral("com.example.gamma") + kRight +
                                           QStringLiteral(" couldn't be disabled.\nSkipped for safety: "
                                                          "com.example.gamma"));
    EXPECT_TRUE(present(gamma)) << "the link moved";
    EXPECT_TRUE(present(outside)) << "the file outside moved";
    // A failed disable leaves the earlier report, and with it the undo offer for alpha, untouched.
    ASSERT_TRUE(model->lastReport()) << "a failed disable withdrew the earlier undo offer";
    EXPECT_EQ(model->lastReport()->trashed[0].inTrash, earlier.trashed[0].inTrash);
    EXPECT_EQ(model->lastDisabledName(), QStringLiteral("com.example.alpha"));
    EXPECT_EQ(labelsOf(model->userAgents()), (std::vector<QString>{"com.example.beta", "com.example.gamma"}));
}

QByteArray contentOf(const fs::path& file)
{
    QFile f(QString::fromStdString(file.native()));
    // An unreadable file yields a marker text, so a comparison fails with a readable value instead
    // of an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Each kind of login item is disabled its own way and undone, as seen on disk, and nothing more: the
// user's entry goes to the Trash; a user unit loses its enable links to the Trash and keeps its file.
TEST_F(PerformanceViewModelTest, EachKindIsDisabledAndUndoneOnDisk)
{
    const fs::path config = home.configHome();
    const fs::path own = home.fileWithContent(config / "autostart/notes.desktop",
                                              "[Desktop Entry]\nName=Notes\nExec=/usr/bin/notes\n");
    const fs::path unitFile =
        home.fileWithContent(config / "systemd/user/sync.service", "[Service]\nExecStart=/usr/bin/sync\n");
    // One enable link is absolute and one is relative, so the undo is checked to restore each
    // target exactly as it was.
    const fs::path firstLink =
        home.symlink(unitFile, config / "systemd/user/default.target.wants/sync.service");
    const fs::path secondLink =
        home.symlink("../sync.service", config / "systemd/user/graphical-session.target.wants/sync.service");
    make();
    loadAndSettle();
    // An entry's label comes from its Name= line, and a unit's label from its file name.
    ASSERT_EQ(labelsOf(model->userAgents()), (std::vector<QString>{"Notes", "sync.service"}));

    // The user's own entry: to the Trash and back.
    disableAndSettle(job("Notes"));
    EXPECT_FALSE(model->disableFailure());
    EXPECT_FALSE(present(own));
    undoAndSettle();
    EXPECT_TRUE(present(own));
    EXPECT_EQ(contentOf(own), "[Desktop Entry]\nName=Notes\nExec=/usr/bin/notes\n");

    // A user unit: both enable links to the Trash; the undo puts them back as they were.
    disableAndSettle(job("sync.service"));
    EXPECT_FALSE(model->disableFailure());
    EXPECT_FALSE(present(firstLink));
    EXPECT_FALSE(present(secondLink));
    EXPECT_TRUE(present(unitFile)) << "the unit file itself went";
    // Two trashed items, one for each enable link; the unit file is not among them.
    EXPECT_EQ(model->lastReport()->trashed.size(), 2u);
    // Its undo is judged by the scope the links went under: the user's unit folders, links where they
    // lie.
    EXPECT_EQ(model->lastReport()->scope,
              UndoScope(GuardScope{{FileSystem::resolveLinks(config / "systemd/user.control"),
                                    FileSystem::resolveLinks(config / "systemd/user"),
                                    FileSystem::resolveLinks(home.dataHome() / "systemd/user")},
                                   {},
                                   SafetyGuard::FinalLink::asEntry}));
    EXPECT_EQ(labelsOf(model->userAgents()), (std::vector<QString>{"Notes"}));
    undoAndSettle();
    EXPECT_FALSE(model->disableFailure());
    // The links come back with their original targets: one absolute, one relative.
    EXPECT_EQ(fs::read_symlink(firstLink), unitFile);
    EXPECT_EQ(fs::read_symlink(secondLink), fs::path("../sync.service"));
    EXPECT_EQ(labelsOf(model->userAgents()), (std::vector<QString>{"Notes", "sync.service"}));
    // The restored row lists its enable links in the same order as before.
    EXPECT_EQ(model->userAgents()[1].enableLinks, (std::vector<Path>{firstLink, secondLink}));
}

// The user's one-line drop-in for a package's unit is a login item of its own, named by the unit and
// shown by the command it adds; its switch stops the unit, moves the drop-in to the Trash, reloads the
// manager and starts the unit again without it; the undo puts it back, reloads and restarts the unit.
// The package's unit is never listed, and a drop-in that adds no command is no item.
TEST_F(PerformanceViewModelTest, AUsersDropInIsALoginItemThatMovesItself)
{
    const fs::path package = system.fileWithContent("usr/lib/systemd/user/tracker-miner-fs-3.service",
                                                    "[Service]\nExecStart=/usr/libexec/tracker-miner-fs-3\n");
    system.symlink(package, "usr/lib/systemd/user/gnome-session.target.wants/tracker-miner-fs-3.service");
    const fs::path folder = home.configHome() / "systemd/user/tracker-miner-fs-3.service.d";
    // The leading "-" and %h are part of the command line; the item's program is %h expanded to
    // the home.
    const QByteArray text =
        "[Service]\nExecStartPre=-%h/.local/share/tracker3/.cache/tracker-fs-sync --background\n";
    const fs::path dropIn = home.fileWithContent(folder / "10-sync.conf", text);
    // A drop-in that sets only the environment and the nice level adds no command, so it is not an
    // item and stays put.
    const fs::path decoy =
        home.fileWithContent(folder / "20-env.conf", "[Service]\nEnvironment=A=1\nNice=5\n");
    // Only is-active calls get an answer, "active", so the model sees the unit running and stops
    // it before moving the drop-in.
    runner->standardOutput = [](const std::string& line) {
        return line.find(" is-active ") != std::string::npos ? QByteArray("active\n") : QByteArray();
    };
    make();
    loadAndSettle();
    ASSERT_EQ(pathsOf(model->userAgents()), std::vector<Path::string_type>{dropIn.native()});
    const LaunchAgent item = model->userAgents().front();
    EXPECT_EQ(item.label, "tracker-miner-fs-3.service");
    EXPECT_EQ(item.program.toStdString(),
              (home.home() / ".local/share/tracker3/.cache/tracker-fs-sync").native());
    EXPECT_TRUE(model->systemAgents().empty());

    model->setPendingRemoval(item);
    // A drop-in counts as an item whose switch moves its file.
    EXPECT_TRUE(model->pendingRemovalMovesUnitFile());
    disableAndSettle(item);
    EXPECT_FALSE(model->disableFailure()) << model->disableFailureText().toStdString();
    EXPECT_FALSE(present(dropIn));
    for (const fs::path& kept : {package, decoy})
        EXPECT_TRUE(present(kept)) << kept;
    // The disable checks the unit is active, stops it, reloads the manager and starts it again
    // without the drop-in.
    EXPECT_EQ(runner->commandLines(),
              (std::vector<std::string>{"/bin/systemctl --user is-active -- tracker-miner-fs-3.service",
                                        "/bin/systemctl --user stop -- tracker-miner-fs-3.service",
                                        "/bin/systemctl --user daemon-reload",
                                        "/bin/systemctl --user start -- tracker-miner-fs-3.service"}));
    EXPECT_TRUE(model->userAgents().empty());

    undoAndSettle();
    EXPECT_FALSE(model->disableFailure()) << model->disableFailureText().toStdString();
    EXPECT_EQ(contentOf(dropIn), text);
    const std::vector<std::string> lines = runner->commandLines();
    // The first four lines belong to the disable; the undo adds only a reload and a restart.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()),
              (std::vector<std::string>{"/bin/systemctl --user daemon-reload",
                                        "/bin/systemctl --user restart -- tracker-miner-fs-3.service"}));
    EXPECT_EQ(pathsOf(model->userAgents()), std::vector<Path::string_type>{dropIn.native()});
}

// The system's autostart entries and units are listed only: none can be made pending, a job set
// pending anyway is dropped by the confirmation, and nothing is written for it.
TEST_F(PerformanceViewModelTest, SystemJobsAreListedOnlyAndNothingIsWrittenForThem)
{
    const fs::path systemEntry = system.fileWithContent("etc/xdg/autostart/print.desktop",
                                                        "[Desktop Entry]\nName=Print\nExec=/usr/bin/print\n");
    const fs::path allUsers =
        system.fileWithContent("usr/lib/systemd/user/tray.service", "[Service]\nExecStart=/usr/bin/tray\n");
    system.symlink(allUsers, "etc/systemd/user/default.target.wants/tray.service");
    const fs::path daemon = systemUnit("sshd.service");
    make();
    loadAndSettle();
    ASSERT_EQ(labelsOf(model->systemAgents()),
              (std::vector<QString>{"Print", "sshd.service", "tray.service"}));
    const std::vector<LaunchAgent> before = model->agents();

    for (const QString& label :
         {QStringLiteral("Print"), QStringLiteral("sshd.service"), QStringLiteral("tray.service")}) {
        SCOPED_TRACE(label.toStdString());
        const LaunchAgent target = job(label);
        EXPECT_FALSE(PerformanceViewModel::canDisable(target));
        // Setting a system job as pending by its row id is refused as well.
        model->setPendingRemovalId(PerformanceViewModel::rowId(target));
        EXPECT_FALSE(model->pendingRemoval()) << "a system job was offered for disabling";

        disable(target);
        EXPECT_FALSE(model->pendingRemoval());
        EXPECT_FALSE(model->disableInFlight());
        // No gate is armed here, so draining cannot hang on a held job.
        drain();
        EXPECT_FALSE(model->disableFailure());
        EXPECT_FALSE(model->hasUndoOffer());
        EXPECT_EQ(model->agents(), before);
    }
    // No autostart folder was created in the home, so no overriding entry was written for a system
    // job.
    EXPECT_FALSE(present(home.configHome() / "autostart")) << "an entry was written for a system job";
    EXPECT_EQ(contentOf(systemEntry), "[Desktop Entry]\nName=Print\nExec=/usr/bin/print\n");
    EXPECT_TRUE(present(system.path("etc/systemd/user/default.target.wants/tray.service")));
    EXPECT_TRUE(present(system.path("etc/systemd/system/multi-user.target.wants/sshd.service")));
    EXPECT_TRUE(present(daemon));
}

TEST_F(PerformanceViewModelTest, UndoRestoresTheFileAndRescans)
{
    buildJobs();
    make();
    loadAndSettle();
    disableAndSettle(job("com.example.alpha"));
    const int generation = model->generation();

    model->undoLast();
    // The undo offer goes as soon as the undo starts, while the disabled name stays for the
    // outcome sentence.
    EXPECT_FALSE(model->hasUndoOffer()) << "the offer stayed while the undo ran";
    EXPECT_EQ(model->lastDisabledName(), QStringLiteral("com.example.alpha"));
    ASSERT_TRUE(
        settle([&] { return !model->restoring() && model->generation() > generation && !model->loading(); }));
    // Exactly one rescan followed the undo.
    EXPECT_EQ(model->generation(), generation + 1);
    EXPECT_TRUE(present(alpha));
    EXPECT_FALSE(model->disableFailure());
    EXPECT_EQ(labelsOf(model->userAgents()),
              (std::vector<QString>{"com.example.alpha", "com.example.beta", "com.example.gamma"}));

    // No offer: nothing happens.
    model->undoLast();
    EXPECT_FALSE(model->restoring());
    EXPECT_EQ(model->generation(), generation + 1);
}

TEST_F(PerformanceViewModelTest, AReplacedTrashCopyIsReportedAndAnOccupiedPlaceIsNot)
{
    buildJobs();
    make();
    loadAndSettle();

    // The copy in the Trash was replaced by another file of the same name: not put back.
    disableAndSettle(job("com.example.alpha"));
    const fs::path inTrash = model->lastReport()->trashed[0].inTrash;
    // Made beside it first, so it cannot get the freed inode number of the copy it replaces.
    fs::rename(home.fileWithContent(inTrash.string() + ".new", "someone else's file"), inTrash);
    // The undo does not put back a file that replaced the Trash copy, and its sentence counts 1 of
    // 1 item not restored.
    undoAndSettle();
    EXPECT_EQ(
        model->disableFailure(),
        kLeft + QStringLiteral("com.example.alpha") + kRight +
            QStringLiteral(" couldn't be fully restored (1 of 1 item couldn't be put back). It may still be "
                           "disabled \u2014 check the login items list."));
    EXPECT_FALSE(present(alpha));
    EXPECT_EQ(labelsOf(model->userAgents()), (std::vector<QString>{"com.example.beta", "com.example.gamma"}));

    // Something took the file's place again: handled, said nothing, still rescanned.
    model->setDisableFailure(std::nullopt);
    disableAndSettle(job("com.example.beta"));
    // A new entry now occupies beta's old place: the undo reports no failure, and the rescan lists
    // the new entry's label.
    home.fileWithContent(beta, entry("com.example.beta.new"));
    const int generation = model->generation();
    undoAndSettle();
    EXPECT_FALSE(model->disableFailure());
    EXPECT_EQ(model->generation(), generation + 1);
    EXPECT_EQ(labelsOf(model->userAgents()),
              (std::vector<QString>{"com.example.beta.new", "com.example.gamma"}));
}

TEST_F(PerformanceViewModelTest, AnUndoHeldInTheTrashKeepsTheEmptyingOut)
{
    buildJobs();
    make();
    loadAndSettle();
    disableAndSettle(job("com.example.alpha"));
    cleanup->refreshTrash();
    ASSERT_TRUE(settle([&] { return cleanup->trashCount() > 0; }));

    // The undo's move back out of the Trash is held while the emptying is tried.
    trashGate->arm(FsStep::Move);
    model->undoLast();
    ASSERT_TRUE(settle([&] { return trashGate->holding(); }));
    EXPECT_TRUE(model->restoring());
    // Both models report the restore through the shared tracker.
    EXPECT_TRUE(model->anyRestoring());
    EXPECT_TRUE(cleanup->anyRestoring());
    cleanup->requestEmptyTrash();
    spin(); // never drain: the held job would never end
    // Asking to empty the Trash shows no confirmation while an undo is moving files back.
    EXPECT_FALSE(cleanup->showEmptyConfirm()) << "offered to empty what an undo moves back";
    // Confirming anyway is refused too, so no emptying starts.
    cleanup->confirmEmptyTrash();
    EXPECT_FALSE(cleanup->emptyingTrash());

    trashGate->release();
    ASSERT_TRUE(settle([&] { return !model->restoring(); }));
    // Once the undo ends, the tracker no longer reports a restore, and alpha is back.
    EXPECT_FALSE(tracker.anyRestoring());
    EXPECT_TRUE(present(alpha));
}

TEST_F(PerformanceViewModelTest, NoUndoStartsWhileTheTrashIsEmptied)
{
    buildJobs();
    make();
    loadAndSettle();
    disableAndSettle(job("com.example.alpha"));
    cleanup->refreshTrash();
    ASSERT_TRUE(settle([&] { return cleanup->trashCount() > 0; }));

    // The emptier is held at its first Remove step, so the tracker reports an emptying in
    // progress.
    emptyGate->arm(FsStep::Remove);
    cleanup->confirmEmptyTrash();
    ASSERT_TRUE(settle([&] { return emptyGate->holding(); }));
    ASSERT_TRUE(tracker.emptyingTrash());
    const int generation = model->generation();
    // An undo asked for during the emptying is refused: no restore, the offer is kept, and no
    // rescan runs.
    model->undoLast();
    EXPECT_FALSE(model->restoring());
    EXPECT_TRUE(model->hasUndoOffer()) << "the undo offer went while the Trash was emptied";
    EXPECT_EQ(model->generation(), generation);

    emptyGate->release();
    ASSERT_TRUE(settle([&] { return !cleanup->emptyingTrash(); }));
}

TEST_F(PerformanceViewModelTest, AnUnreadableLoginFolderIsReportedBesideTheSystemJobs)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    buildJobs();
    // Root's own, closed to everyone else.
    home.chmod(userDir(), 0700);
    make();
    {
        // Only the scan runs under dropped privileges; leaving the scope ends the drop.
        test::DroppedPrivileges dropped;
        loadAndSettle();
    }
    // Only the user domain is reported unreadable, shown as "Login items", while the system
    // folders are still read.
    EXPECT_EQ(model->unreadableDomains(), (std::vector<LaunchDomain>{LaunchDomain::userAgent}));
    EXPECT_EQ(model->unreadableDomainList(), QStringList{QStringLiteral("Login items")});
    EXPECT_TRUE(model->userAgents().empty());
    EXPECT_EQ(labelsOf(model->systemAgents()),
              (std::vector<QString>{"com.example.daemon.service", "com.example.sysagent"}))
        << "the dropped process could not read the system folders either";
}

TEST_F(PerformanceViewModelTest, AnEmptyReportGivesThePermissionSentenceUnderTheFileName)
{
    home.fileWithContent(userDir() / "com.example.agent.desktop", entry(""));
    // The clean function returns an empty report, so nothing counts as trashed; this produces the
    // permission sentence and no undo offer.
    make([](const std::vector<ScanItem>&) { return CleanReport{}; });
    loadAndSettle();
    ASSERT_EQ(model->userAgents().size(), 1u);
    const LaunchAgent unlabelled = model->userAgents()[0];
    // With an empty Name= line, and likewise with the label cleared, the display name falls back
    // to the file name without ".desktop".
    EXPECT_EQ(PerformanceViewModel::displayName(unlabelled), QStringLiteral("com.example.agent"));
    LaunchAgent withoutLabel = unlabelled;
    withoutLabel.label.clear();
    EXPECT_EQ(PerformanceViewModel::displayName(withoutLabel), QStringLiteral("com.example.agent"));

    disableAndSettle(unlabelled);
    EXPECT_EQ(model->disableFailure(),
              kLeft + QStringLiteral("com.example.agent") + kRight +
                  QStringLiteral(" couldn't be disabled.\nYou may not have permission to move its login item "
                                 "to the Trash."));
    EXPECT_FALSE(model->hasUndoOffer());
    // The row stays in the list after the failed disable.
    EXPECT_EQ(model->userAgents().size(), 1u);

    // A label that looks like placeholders or markup is written as it is.
    home.fileWithContent(userDir() / "odd.desktop", entry("%1 <b>%2</b>"));
    // load() rescans even though jobs are already listed, which picks up the new entry.
    loadAndSettle();
    disableAndSettle(job(QStringLiteral("%1 <b>%2</b>")));
    // The placeholders and markup in the label appear literally in the sentence, with nothing
    // substituted.
    EXPECT_EQ(model->disableFailure(),
              kLeft + QStringLiteral("%1 <b>%2</b>") + kRight +
                  QStringLiteral(" couldn't be disabled.\nYou may not have permission to move its login item "
                                 "to the Trash."));
}

TEST_F(PerformanceViewModelTest, AnIncompleteUndoCountsWhatWasNotPutBack)
{
    struct Row
    {
        qint64 restored, skipped, total;
        // One row per outcome of the undo function.
        const char* expected; // null: no sentence
    };
    // The rows match a count of total minus restored, floored at zero: 2 restored of 1 shows 0 of
    // 1. Any skipped item gives no sentence at all, and a count of 1 takes the singular "item".
    const Row rows[] = {
        {0, 0, 1, "(1 of 1 item couldn't"},
        {0, 0, 2, "(2 of 2 items couldn't"},
        {1, 0, 2, "(1 of 2 items couldn't"},
        {2, 0, 1, "(0 of 1 item couldn't"},
        {0, 1, 1, nullptr},
        {1, 1, 2, nullptr},
    };
    alpha = home.fileWithContent(userDir() / "com.example.alpha.desktop", entry("com.example.alpha"));
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.restored << " restored, " << row.skipped << " skipped of " << row.total);
        // Each row builds a fresh model with its own undo function. The fake clean reports two
        // trashed items, so a disable succeeds and leaves an undo offer.
        make(
            [](const std::vector<ScanItem>& items) {
                CleanReport report;
                report.trashed.push_back(
                    TrashedItem{QUuid::createUuid(), items[0].url, "/nowhere/a", 0, {}, {}});
                report.trashed.push_back(
                    TrashedItem{QUuid::createUuid(), items[0].url, "/nowhere/b", 0, {}, {}});
                return report;
            },
            [row](const CleanReport&) {
                return UndoResult{row.restored, row.skipped, row.total};
            });
        loadAndSettle();
        disableAndSettle(job("com.example.alpha"));
        undoAndSettle();
        if (!row.expected) {
            EXPECT_FALSE(model->disableFailure());
            continue;
        }
        EXPECT_EQ(model->disableFailure(),
                  kLeft + QStringLiteral("com.example.alpha") + kRight +
                      QStringLiteral(" couldn't be fully restored ") + QString::fromUtf8(row.expected) +
                      QStringLiteral(" be put back). It may still be disabled \u2014 check "
                                     "the login items list."));
    }
}

TEST_F(PerformanceViewModelTest, StatisticsRefreshesChainTheirSamplesAndLeaveTheModelQuiet)
{
    // The first sample has no earlier one to compare against, so it carries ticks but no CPU
    // usage.
    host.ticks = HostCpuTicks{1'000, 9'000};
    host.physical = 8'000'000'000;
    host.used = 3'000'000'000;
    host.processors = 4;
    power.maps.powerSource = QVariantMap{{"Type", "InternalBattery"},
                                         {"Current Capacity", 80},
                                         {"Max Capacity", 100},
                                         {"Is Charging", false},
                                         {"Power Source State", "Battery Power"}};
    make();
    EXPECT_EQ(model->stats()->snapshot(), SystemSnapshot::empty());
    EXPECT_EQ(model->stats()->battery(), BatteryInfo::unavailable());

    std::vector<std::unique_ptr<QSignalSpy>> modelSignals;
    const QMetaObject* meta = model->metaObject();
    // Starts at methodOffset so only signals declared by the model's own class are spied on;
    // refreshing must emit none of them.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            modelSignals.push_back(std::make_unique<QSignalSpy>(model.get(), meta->method(i)));
    }
    // A floor on the number of signals found, so the loop cannot pass by spying on nothing.
    ASSERT_GE(modelSignals.size(), 10u);
    QSignalSpy snapshots(model->stats(), &LiveStats::snapshotChanged);
    QSignalSpy refreshed(model->stats(), &LiveStats::refreshed);

    int published = 0;
    // The callback counts each published refresh, which is what the settle waits for.
    model->refreshStats([&] { ++published; });
    ASSERT_TRUE(settle([&] { return published == 1; }));
    const SystemSnapshot first = model->stats()->snapshot();
    EXPECT_FALSE(first.cpuUsage) << "the first sample had a previous one with ticks";
    ASSERT_TRUE(first.cpuTicks);
    EXPECT_EQ(first.capturedAt, clock.now());
    EXPECT_EQ(first.diskTotal, 100'000);
    EXPECT_EQ(model->stats()->battery().chargePercent, 80);

    // 50 ms later, half of the ticks since were busy; the battery is missing for a moment.
    clock.advance(50ms);
    // Each tick field grew by 500, so 500 of the 1000 ticks since the last sample were busy,
    // giving a usage of 0.5.
    host.ticks = HostCpuTicks{1'500, 9'500};
    // Empty power maps make the battery disappear for one refresh, and the last charge must carry
    // over.
    power.maps = PowerSourceMaps{};
    model->refreshStats([&] { ++published; });
    ASSERT_TRUE(settle([&] { return published == 2; }));
    const SystemSnapshot second = model->stats()->snapshot();
    ASSERT_TRUE(second.cpuUsage);
    EXPECT_DOUBLE_EQ(*second.cpuUsage, 0.5);
    EXPECT_EQ(second.capturedAt, first.capturedAt.addMSecs(50));
    EXPECT_EQ(model->stats()->battery().chargePercent, 80) << "a briefly missing battery lost its charge";
    EXPECT_TRUE(model->stats()->battery().isPresent);

    // Each refresh emitted one snapshotChanged and one refreshed on the statistics object, and
    // nothing on the model itself.
    EXPECT_EQ(snapshots.count(), 2);
    EXPECT_EQ(refreshed.count(), 2);
    for (const auto& spy : modelSignals)
        EXPECT_EQ(spy->count(), 0) << spy->signal().toStdString();
}

} // namespace
} // namespace qm
