// A wait paced by a user or by a share never holds the job pool the modules' jobs share: with the pool at
// one thread, as on a one-processor machine, Quillmere's own folder chooser lists a folder that never
// answers, a scan screen (Space Lens, Large & Old, Duplicates) scans a chosen folder that never answers,
// or an administrator prompt stays open (a pkexec stand-in that never returns), and meanwhile a module's
// scan, run by its real model, still completes; the chooser and the scan screens then say the folder does
// not answer, and the chooser's Scan does not take it. A chosen folder that answers while one folder
// inside it stops answering is scanned within the read limit, that folder left out and said.
#include "ModuleTable.h"
#include "app/models/AdminUninstallRoad.h"
#include "app/models/DuplicatesViewModel.h"
#include "app/models/FolderFirstRead.h"
#include "app/models/LargeFilesViewModel.h"
#include "app/models/SpaceLensViewModel.h"
#include "app/platform/FolderChooserDialog.h"
#include "core/helper/HelperClient.h"
#include "core/jobs/JobPool.h"
#include "support/BlockingPlace.h"
#include "support/EventLoopWait.h"
#include "support/FakeAdminPrompt.h"
#include "support/FakeFolderPicker.h"
#include "support/FakeHelperBus.h"
#include "support/FixtureHome.h"
#include "support/TempTree.h"

#include <QElapsedTimer>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

namespace qm {
namespace {

// How long the held wait stays held at most, so a fault ends in a failed check and not a hung test.
constexpr auto kCap = std::chrono::seconds(40);
// How long the scan may take beside the held wait; it takes well under a second when the pool is free.
constexpr int kScanMs = 25'000;

// A service manager whose registration and unregistration wait on `place` (through the hook), as
// `pkexec systemctl` waits on its prompt.
class PromptedDaemonService final : public DaemonService
{
public:
    explicit PromptedDaemonService(FileSystem::Hook hook, Path place)
        : DaemonService(QStringLiteral("com.vellora.helper.service")), m_hook(std::move(hook)),
          m_place(std::move(place))
    {}
    Result<Status> status() const override { return Status::notRegistered; }
    Result<void> registerDaemon() const override
    {
        m_hook(FsStep::Open, m_place);
        return {};
    }
    Result<void> unregisterDaemon() const override
    {
        m_hook(FsStep::Open, m_place);
        return {};
    }

private:
    FileSystem::Hook m_hook;
    Path m_place;
};

// One wait that must not hold the pool: it is started over the place that blocks, and kept alive by
// what `start` returns until the test ends.
struct HeldWait
{
    std::string name;
    std::function<std::shared_ptr<void>(test::BlockingPlace& place, const Path& at,
                                        const std::shared_ptr<test::FakeClock>& clock)>
        start;
    // What the wait says once the clock passed its limit (empty: nothing to check).
    std::function<void(const std::shared_ptr<void>& held, test::FakeClock& clock, test::BlockingPlace& place)>
        saysSo = {};
    // Set: the place that stops answering is this folder inside the share, and the share answers.
    std::string stallsBelow = {};
};

void PrintTo(const HeldWait& wait, std::ostream* out)
{
    *out << wait.name;
}

// The helper client over a prompt or a service manager that waits on the place.
std::shared_ptr<void> helperClient(test::BlockingPlace& place, const Path& at, test::FakeClock& clock,
                                   const std::function<void(HelperClient&)>& act)
{
    auto prompt = std::make_shared<test::FakeAdminPrompt>();
    prompt->beforeRun([hook = place.hook(), at](const std::string&) { hook(FsStep::Open, at); });
    auto bus = std::make_shared<test::FakeHelperBus>();
    auto client = std::make_shared<HelperClient>(
        HelperClient::Services{clock, std::make_shared<PromptedDaemonService>(place.hook(), at), prompt,
                               bus->factory(), QStringLiteral("42")});
    act(*client);
    return std::shared_ptr<void>(client, client.get());
}

// The chooser over the place: after the listing limit it says the folder does not answer, and its Scan
// does not take that folder.
void chooserSaysSo(const std::shared_ptr<void>& held, test::FakeClock& clock, test::BlockingPlace& place)
{
    auto* dialog = static_cast<FolderChooserDialog*>(held.get());
    EXPECT_TRUE(dialog->reading());
    clock.advance(FolderChooserDialog::listingLimit);
    EXPECT_TRUE(test::settle([&] { return !dialog->reading(); }))
        << "the listing was waited for past its limit";
    EXPECT_EQ(dialog->note(), QStringLiteral("This folder does not answer."));
    EXPECT_TRUE(dialog->rows().isEmpty());
    EXPECT_FALSE(dialog->canAccept()) << "Scan is offered for a folder that does not answer";
    dialog->accept();
    EXPECT_FALSE(dialog->isFinished()) << "Scan took a folder that does not answer";
    // A new visit while the listing is still out says so at once, with no second listing started.
    dialog->enterTyped(dialog->shownFolder());
    EXPECT_TRUE(test::settle([&] { return !dialog->reading(); }));
    EXPECT_EQ(dialog->note(), QStringLiteral("This folder does not answer."));
    EXPECT_FALSE(dialog->canAccept());
    EXPECT_EQ(place.calls(), 1);
}

// A scan screen's model with the place chosen as its folder, and the chooser that answered it; with a
// folder inside the place stopping, how long the scan took in real time once it ended.
template <typename Model> struct ChosenScan
{
    std::shared_ptr<test::FakeFolderPicker> picker = std::make_shared<test::FakeFolderPicker>();
    std::unique_ptr<Model> model;
    QElapsedTimer started;
    qint64 tookMs = -1;
};

// How long a scan with a folder inside that stops answering may take beyond the read limit: the rest
// of the share is small, but the machine may be loaded.
constexpr std::chrono::milliseconds kStallMargin{5'000};

void writeFile(const Path& path, qint64 bytes, char fill)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    const std::string block(64 * 1024, fill);
    for (qint64 left = bytes; left > 0; left -= qint64(block.size()))
        out.write(block.data(), std::streamsize(std::min<qint64>(left, qint64(block.size()))));
}

// The share around a folder that stops answering: a large file and two copies beside it, and inside
// the folder a large file and a third copy, which a scan that waited for it would show.
void fillAround(const Path& stalling)
{
    const Path share = stalling.parent_path();
    writeFile(share / "kept.bin", 1'500'000, 'k');
    writeFile(share / "a" / "copy.bin", 1'200'000, 'c');
    writeFile(share / "b" / "copy.bin", 1'200'000, 'c');
    writeFile(stalling / "hidden.bin", 1'600'000, 'h');
    writeFile(stalling / "copy.bin", 1'200'000, 'c');
}

// The folder a row's model chooses: the place, or the share around a place that stops answering.
Path chosenFor(const Path& at, bool stallsBelow)
{
    return stallsBelow ? at.parent_path() : at;
}

template <typename Model>
std::shared_ptr<ChosenScan<Model>> fileTool(test::BlockingPlace& place, const Path& at,
                                            test::FakeClock& clock, bool stallsBelow = false)
{
    place.holdWalks();
    const Path chosen = chosenFor(at, stallsBelow);
    if (stallsBelow)
        fillAround(at);
    auto scan = std::make_shared<ChosenScan<Model>>();
    typename Model::Services services{clock};
    services.home = chosen.parent_path();
    services.fullDiskAccess = [] { return true; };
    services.folderPicker = scan->picker;
    scan->model = std::make_unique<Model>(std::move(services));
    if constexpr (std::is_same_v<Model, LargeFilesViewModel>)
        scan->model->setMinMB(1.0);
    scan->model->chooseFolder();
    scan->picker->answer(chosen);
    EXPECT_EQ(scan->model->root().native(), chosen.native()) << "the chosen folder was not taken";
    QObject::connect(scan->model.get(), &FileToolViewModel::phaseChanged, scan->model.get(),
                     [scan = scan.get()] {
                         if (scan->model->phase() != FileToolViewModel::Phase::scanning && scan->tookMs < 0)
                             scan->tookMs = scan->started.elapsed();
                     });
    scan->started.start();
    scan->model->scan();
    return scan;
}

// The scan ended within the read limit and its margin, with the folder that stopped answering left out
// and said; that folder's read was made once.
template <typename Model> void endedWithoutIt(ChosenScan<Model>& scan, test::BlockingPlace& place)
{
    EXPECT_GE(scan.tookMs, 0) << "the scan never ended";
    EXPECT_LT(scan.tookMs, (FolderFirstRead::limit + kStallMargin).count())
        << "the scan waited for the folder past the read limit";
    std::cout << "[ measured ] scan with a folder inside that stopped answering: " << scan.tookMs << " ms\n";
    EXPECT_EQ(scan.model->unansweredCount(), 1);
    EXPECT_EQ(scan.model->unansweredNote(), QStringLiteral("1 folder did not answer and was left out."));
    EXPECT_EQ(place.calls(), 1);
}

// The file tool says after the limit that the folder does not answer, and is idle again; a scan while
// the first read is still out waits for that read, starting no second one, and says so again.
template <typename Model>
void fileToolSaysSo(const std::shared_ptr<void>& held, test::FakeClock& clock, test::BlockingPlace& place)
{
    Model& model = *static_cast<ChosenScan<Model>*>(held.get())->model;
    for (int scan = 0; scan < 2; ++scan) {
        if (scan > 0)
            model.scan();
        EXPECT_EQ(model.phase(), FileToolViewModel::Phase::scanning);
        clock.advance(FolderFirstRead::limit);
        EXPECT_TRUE(test::settle([&] { return model.phase() != FileToolViewModel::Phase::scanning; }))
            << "the first read was waited for past its limit";
        EXPECT_TRUE(model.folderUnanswering()) << "scan " << scan + 1;
        EXPECT_EQ(model.phase(), FileToolViewModel::Phase::idle);
    }
    EXPECT_EQ(place.calls(), 1);
}

// The file tool's results hold what lies beside the folder that stopped answering and nothing of it.
void largeFilesLeftItOut(const std::shared_ptr<void>& held, test::FakeClock&, test::BlockingPlace& place)
{
    auto& scan = *static_cast<ChosenScan<LargeFilesViewModel>*>(held.get());
    endedWithoutIt(scan, place);
    EXPECT_EQ(scan.model->phase(), FileToolViewModel::Phase::results);
    std::set<std::string> names;
    for (const FileEntry& file : scan.model->files())
        names.insert(file.name.native());
    EXPECT_EQ(names, (std::set<std::string>{"copy.bin", "kept.bin"}));
    EXPECT_EQ(scan.model->files().size(), std::size_t(3));
}

void duplicatesLeftItOut(const std::shared_ptr<void>& held, test::FakeClock&, test::BlockingPlace& place)
{
    auto& scan = *static_cast<ChosenScan<DuplicatesViewModel>*>(held.get());
    endedWithoutIt(scan, place);
    EXPECT_EQ(scan.model->phase(), FileToolViewModel::Phase::results);
    ASSERT_EQ(scan.model->groups().size(), std::size_t(1));
    EXPECT_EQ(scan.model->groups().front().files.size(), std::size_t(2))
        << "a copy inside the folder that stopped answering was listed";
}

const std::vector<HeldWait>& heldWaits()
{
    static const std::vector<HeldWait> waits = {
        {"ChooserListing",
         [](test::BlockingPlace& place, const Path& at, const std::shared_ptr<test::FakeClock>& clock) {
             auto dialog =
                 std::make_shared<FolderChooserDialog>(QStringLiteral("Choose"), QStringLiteral("Scan"), at,
                                                       nullptr, FileSystem(place.hook()), clock);
             return std::shared_ptr<void>(dialog, dialog.get());
         },
         chooserSaysSo},
        {"SpaceLensScan",
         [](test::BlockingPlace& place, const Path& at, const std::shared_ptr<test::FakeClock>& clock) {
             place.holdWalks();
             auto scan = std::make_shared<ChosenScan<SpaceLensViewModel>>();
             SpaceLensViewModel::Services services{*clock};
             services.home = at.parent_path();
             services.fullDiskAccess = [] { return true; };
             services.folderPicker = scan->picker;
             scan->model = std::make_unique<SpaceLensViewModel>(std::move(services));
             scan->model->choose();
             scan->picker->answer(at);
             return std::shared_ptr<void>(scan, scan.get());
         },
         [](const std::shared_ptr<void>& held, test::FakeClock& clock, test::BlockingPlace& place) {
             SpaceLensViewModel& model = *static_cast<ChosenScan<SpaceLensViewModel>*>(held.get())->model;
             EXPECT_TRUE(model.scanning());
             clock.advance(FolderFirstRead::limit);
             EXPECT_TRUE(test::settle([&] { return !model.scanning(); }))
                 << "the first read was waited for past its limit";
             EXPECT_TRUE(model.currentUnanswering());
             EXPECT_TRUE(model.currentUnreadable());
             EXPECT_EQ(model.entryCount(), 0);
             EXPECT_EQ(place.calls(), 1);
         }},
        {"LargeFilesScan",
         [](test::BlockingPlace& place, const Path& at, const std::shared_ptr<test::FakeClock>& clock) {
             auto scan = fileTool<LargeFilesViewModel>(place, at, *clock);
             return std::shared_ptr<void>(scan, scan.get());
         },
         fileToolSaysSo<LargeFilesViewModel>},
        {"DuplicatesScan",
         [](test::BlockingPlace& place, const Path& at, const std::shared_ptr<test::FakeClock>& clock) {
             auto scan = fileTool<DuplicatesViewModel>(place, at, *clock);
             return std::shared_ptr<void>(scan, scan.get());
         },
         fileToolSaysSo<DuplicatesViewModel>},
        {"SpaceLensScanWithAFolderInsideStopping",
         [](test::BlockingPlace& place, const Path& at, const std::shared_ptr<test::FakeClock>& clock) {
             place.holdWalks();
             fillAround(at);
             const Path chosen = chosenFor(at, true);
             auto scan = std::make_shared<ChosenScan<SpaceLensViewModel>>();
             SpaceLensViewModel::Services services{*clock};
             services.home = chosen.parent_path();
             services.fullDiskAccess = [] { return true; };
             services.folderPicker = scan->picker;
             scan->model = std::make_unique<SpaceLensViewModel>(std::move(services));
             QObject::connect(scan->model.get(), &SpaceLensViewModel::scanningChanged, scan->model.get(),
                              [scan = scan.get()] {
                                  if (!scan->model->scanning() && scan->tookMs < 0)
                                      scan->tookMs = scan->started.elapsed();
                              });
             scan->started.start();
             scan->model->choose();
             scan->picker->answer(chosen);
             return std::shared_ptr<void>(scan, scan.get());
         },
         [](const std::shared_ptr<void>& held, test::FakeClock&, test::BlockingPlace& place) {
             auto& scan = *static_cast<ChosenScan<SpaceLensViewModel>*>(held.get());
             endedWithoutIt(scan, place);
             EXPECT_FALSE(scan.model->currentUnreadable());
             EXPECT_FALSE(scan.model->currentUnanswering());
             std::set<std::string> names;
             for (const SizedEntry& entry : scan.model->entries())
                 names.insert(entry.name.native());
             EXPECT_EQ(names, (std::set<std::string>{"a", "b", "kept.bin"}));
         },
         "Stalling"},
        {"LargeFilesScanWithAFolderInsideStopping",
         [](test::BlockingPlace& place, const Path& at, const std::shared_ptr<test::FakeClock>& clock) {
             auto scan = fileTool<LargeFilesViewModel>(place, at, *clock, true);
             return std::shared_ptr<void>(scan, scan.get());
         },
         largeFilesLeftItOut, "Stalling"},
        {"DuplicatesScanWithAFolderInsideStopping",
         [](test::BlockingPlace& place, const Path& at, const std::shared_ptr<test::FakeClock>& clock) {
             auto scan = fileTool<DuplicatesViewModel>(place, at, *clock, true);
             return std::shared_ptr<void>(scan, scan.get());
         },
         duplicatesLeftItOut, "Stalling"},
        {"LargeFilesScanCancelledWhileAFolderInsideStops",
         [](test::BlockingPlace& place, const Path& at, const std::shared_ptr<test::FakeClock>& clock) {
             auto scan = fileTool<LargeFilesViewModel>(place, at, *clock, true);
             EXPECT_TRUE(test::settle([&] { return place.holding(); }));
             scan->model->cancel();
             return std::shared_ptr<void>(scan, scan.get());
         },
         [](const std::shared_ptr<void>& held, test::FakeClock&, test::BlockingPlace& place) {
             // Cleanup's scan, queued behind the cancelled search on the one pool thread, has ended
             // before the read limit passed: the cancel gave the thread back at once.
             auto& scan = *static_cast<ChosenScan<LargeFilesViewModel>*>(held.get());
             EXPECT_LT(scan.started.elapsed(), FolderFirstRead::limit.count())
                 << "the cancelled search held the pool until the read limit";
             EXPECT_EQ(scan.model->phase(), FileToolViewModel::Phase::idle);
             EXPECT_EQ(place.calls(), 1);
         },
         "Stalling"},
        {"UninstallPrompt",
         [](test::BlockingPlace& place, const Path& at, const std::shared_ptr<test::FakeClock>&) {
             Uninstaller uninstaller(Trash(), {}, [hook = place.hook(), at](const Path&) {
                 hook(FsStep::Open, at);
                 return PrivilegedUninstall::Result::cancelled();
             });
             auto road = std::make_shared<AdminUninstallRoad>(uninstaller);
             UninstallPlan plan;
             plan.adminTarget = at;
             EXPECT_TRUE(road->start(InstalledApp{}, plan, [](const InstalledApp&, const auto&) {}));
             return std::shared_ptr<void>(road, road.get());
         }},
        {"MaintenancePrompt",
         [](test::BlockingPlace& place, const Path& at, const std::shared_ptr<test::FakeClock>& clock) {
             return helperClient(place, at, *clock, [](HelperClient& client) {
                 client.perform(HelperAction::runMaintenance, [](const HelperClient::Answer&) {});
             });
         }},
        {"RegisterPrompt",
         [](test::BlockingPlace& place, const Path& at, const std::shared_ptr<test::FakeClock>& clock) {
             return helperClient(place, at, *clock, [](HelperClient& client) { client.install(); });
         }},
        {"UnregisterPrompt",
         [](test::BlockingPlace& place, const Path& at, const std::shared_ptr<test::FakeClock>& clock) {
             return helperClient(place, at, *clock, [](HelperClient& client) { client.uninstall(); });
         }},
    };
    return waits;
}

class PoolStaysFree : public ::testing::TestWithParam<HeldWait>
{
protected:
    void TearDown() override
    {
        place.release();
        held.reset();
        if (run)
            test::settle([&] { return !run->busy(); });
        run.reset();
        jobPool()->setMaxThreadCount(savedThreads);
        test::drain();
    }

    test::FixtureHome home;
    test::TempTree system;
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    RestoreTracker tracker;
    // The share that stopped answering (or the folder inside it that did), or the prompt the user
    // leaves open.
    const Path share = home.folder("Share");
    const Path placeAt = GetParam().stallsBelow.empty() ? share : share / GetParam().stallsBelow;
    test::BlockingPlace place{placeAt, kCap};
    const int savedThreads = jobPool()->maxThreadCount();
    std::shared_ptr<void> held;
    std::unique_ptr<test::ModuleRun> run;
};

TEST_P(PoolStaysFree, AModulesScanCompletesWhileTheWaitIsHeld)
{
    const HeldWait& wait = GetParam();
    test::drain();
    jobPool()->setMaxThreadCount(1);
    held = wait.start(place, placeAt, clock);
    ASSERT_TRUE(test::settle([&] { return place.holding(); })) << "the wait never reached the held place";

    run = test::moduleRow("Cleanup").make(test::PromiseHome{home.home(), system.root(), *clock, tracker});
    QElapsedTimer timer;
    timer.start();
    run->scan();
    EXPECT_TRUE(test::settle([&] { return !run->busy(); }, kScanMs))
        << "the scan waited behind the held wait";
    std::cout << "[ measured ] Cleanup's scan beside the held wait: " << timer.elapsed() << " ms\n";
    EXPECT_TRUE(place.holding()) << "the wait ended before the scan did: nothing was shown";

    if (wait.saysSo)
        wait.saysSo(held, *clock, place);
}

INSTANTIATE_TEST_SUITE_P(Waits, PoolStaysFree, ::testing::ValuesIn(heldWaits()),
                         [](const ::testing::TestParamInfo<HeldWait>& info) { return info.param.name; });

} // namespace
} // namespace qm
