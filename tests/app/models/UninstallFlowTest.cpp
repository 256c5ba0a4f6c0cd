/*
 * Drives the Applications view model's uninstall flow end to end over real files in a temporary
 * home and system root: listing, the uninstall sheet and its leftover search, moving to the Trash,
 * undo, the administrator road and quit-first polling. The fixture builds both view models in
 * make(), sharing one restore tracker and one fake desktop, so each test creates its files first,
 * then calls make() and loads. Step gates on the Trash mover, the Trash emptier and the
 * administrator move can hold a job mid-step so a test can act while it runs. QuitFirstTest adds a
 * running application timed by the fake clock; UninstallAsUserTest runs with dropped privileges.
 */
#include "AppInventoryFakes.h"
#include "app/models/ApplicationsViewModel.h"
#include "app/models/CleanupViewModel.h"
#include "app/models/RestoreTracker.h"
#include "core/cleaning/Cleaner.h"
#include "core/cleaning/SafetyGuard.h"
#include "core/model/Formatting.h"
#include "platform/Workspace.h"
#include "support/EntryIdentity.h"
#include "support/EventLoopWait.h"
#include "support/FakeAppLocator.h"
#include "support/FakeClock.h"
#include "support/FakePackageDatabase.h"
#include "support/FakeWorkspace.h"
#include "support/FixtureHome.h"
#include "support/PrivilegeDrop.h"
#include "support/ScratchMount.h"
#include "support/SizeOracle.h"
#include "support/StepGate.h"
#include "support/TempTree.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThreadPool>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace qm {
namespace {

using test::drain;
using test::identity;
using test::present;
using test::settle;
using test::spin;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using AdminResult = PrivilegedUninstall::Result;

// The marks that open and close an application's name in the failure sentences; expected texts are
// built from them so the literals stay readable.
const QString kLeft = QStringLiteral("\u201c");
const QString kRight = QStringLiteral("\u201d");

// The Applications model over a fixture home and system root with its real lister, leftover finder
// and cleaner; the sizer answers sizes the test chose (the real one once `realSizes`); a fake desktop,
// clock and administrator move; the Cleanup model beside it shares the restore tracker. The Trash
// mover and the Trash emptier pass through gates.
class UninstallFlowTest : public ::testing::Test
{
protected:
    // Creates the home's .config and .cache and the system root's opt, the places the tests put
    // leftovers and programs in.
    UninstallFlowTest()
    {
        test::widenPool();
        home.folder(".config");
        home.folder(".cache");
        system.folder("opt");
    }

    // Order matters: every gate is released first so a job held in one can end instead of
    // outliving the test; the models go next, and drain() runs last with no model left to start
    // new work.
    ~UninstallFlowTest() override
    {
        trashGate->release();
        emptyGate->release();
        adminGate.release();
        apps.reset();
        cleanup.reset();
        drain();
    }

    // A program installed in the home, ~/.local/opt/<folder>/<folder in lower case> (20 KB), and the
    // desktop entry named `identifier` (the folder in lower case when empty) that starts it; answers
    // the entry, which is how the application is listed. Measured, it is the size the test chose for
    // the entry (10 KB unless told) with the entry itself at 0.
    fs::path homeApp(const std::string& folder, const QByteArray& name, const QByteArray& identifier)
    {
        // Worked example: homeApp("Alpha", "Alpha", "com.example.alpha") writes
        // ~/.local/opt/Alpha/alpha and ~/.local/share/applications/com.example.alpha.desktop whose
        // Exec is the program's full path; with an empty identifier the entry would be
        // alpha.desktop.
        const std::string lower = QString::fromStdString(folder).toLower().toStdString();
        const fs::path program = home.file(fs::path(".local/opt") / folder / lower, 20'000);
        const std::string id = identifier.isEmpty() ? lower : identifier.toStdString();
        const fs::path entry =
            home.fileWithContent(fs::path(".local/share/applications") / (id + ".desktop"),
                                 "[Desktop Entry]\nType=Application\nName=" + name +
                                     "\nExec=" + QByteArray::fromStdString(program) + "\n");
        // Taken because the sizer reads these maps from pool threads; the program is filed under
        // its entry for setSize and programOf, and the entry's own size is pinned to 0 so a
        // measured application is its program's size alone.
        const std::lock_guard lock(sizeMutex);
        programs[entry.native()] = program;
        sizes[entry.native()] = 0;
        return entry;
    }
    // The program the entry `entry` made by `homeApp` starts.
    fs::path programOf(const fs::path& entry) const { return programs.at(entry.native()); }

    // The inventory of this platform's desktop entries (with the fake package database); `ownURL` is
    // this program's path.
    void make(Path ownURL = Path("/nowhere"))
    {
        // Services for the Applications model; the clock is the fake one the quit-first tests
        // advance by hand.
        ApplicationsViewModel::Services services{clock};
        services.home = home.home();
        services.systemRoot = system.root();
        services.places = home.places(system.root());
        services.packages = packages;
        // Whatever the other arguments, answers the size chosen for `of` or 10,000 bytes for any
        // path not chosen, and counts each call so a test can tell whether something was measured
        // again.
        services.sizer = [this](const Path& of, const std::vector<Path>&, qint64, bool, double, CoverageFlag*,
                                std::stop_token) {
            const std::lock_guard lock(sizeMutex);
            ++sizeCalls;
            const auto found = sizes.find(of.native());
            return found == sizes.end() ? qint64(10'000) : found->second;
        };
        // ownURL becomes the model's own identity; the own-entry test passes the path its launcher
        // entry runs.
        services.own = ApplicationsViewModel::OwnIdentity{std::move(ownURL)};
        services.workspace = workspace;
        // The administrator move touches no file: it passes adminGate (where a test can hold it),
        // counts the call, records the folder asked for and answers adminAnswer, which tests set
        // beforehand.
        services.adminMove = [this](const Path& folder) {
            adminGate.pass(FsStep::Move);
            adminCalls.fetch_add(1);
            const std::lock_guard lock(sizeMutex);
            adminMoved.push_back(folder);
            return adminAnswer;
        };
        // Each gate is captured as a copy of its shared pointer, so the FileSystem hook keeps its
        // gate alive as long as the Trash that holds it.
        services.trash =
            Trash(FileSystem([gate = trashGate](FsStep step, const Path&) { gate->pass(step); }));
        // Reports whatever `access` holds at the moment of asking; one test sets it to false
        // before make().
        services.fullDiskAccess = [this] { return access.load(); };
        // The same tracker goes to the Cleanup model below, which is how each model learns of the
        // other's undo or emptying of the Trash.
        services.restoreTracker = &tracker;
        apps = std::make_unique<ApplicationsViewModel>(std::move(services));

        // The Cleanup model works on the same home with a real scanner; its Trash emptier passes
        // emptyGate and its own Trash mover passes cleanupTrashGate, so those jobs can be held
        // apart from the Applications model's trashGate.
        cleanup = std::make_unique<CleanupViewModel>(CleanupViewModel::Services{
            clock,
            CleanupScanner(FileSystem(), home.home(), system.root(),
                           std::make_shared<test::FakeAppLocator>()),
            TrashBin(std::nullopt,
                     FileSystem([gate = emptyGate](FsStep step, const Path&) { gate->pass(step); }),
                     [] { return MountTable(); }),
            Trash(FileSystem([gate = cleanupTrashGate](FsStep step, const Path&) { gate->pass(step); })),
            [] { return true; },
            workspace,
            &tracker,
        });
    }

    // The size the sizer answers for `path`; for an entry `homeApp` made, for its program.
    void setSize(const fs::path& path, qint64 bytes)
    {
        // Worked example: setSize(alpha's entry, 50'000) stores 50'000 under
        // ~/.local/opt/Alpha/alpha and leaves the entry at 0, so the application measures 50'000;
        // any other path is stored under itself.
        const std::lock_guard lock(sizeMutex);
        const auto program = programs.find(path.native());
        sizes[program != programs.end() ? program->second.native() : path.native()] = bytes;
    }
    int sizeCallCount()
    {
        // Locked because the sizer raises the count from pool threads.
        const std::lock_guard lock(sizeMutex);
        return sizeCalls;
    }

    void loadAndSettle()
    {
        // Loading counts as done only when the list is in and sizing has stopped, so sizes read
        // afterwards are final and the size-call count no longer moves.
        apps->load();
        ASSERT_TRUE(
            settle([&] { return apps->phase() == ApplicationsViewModel::Phase::loaded && !apps->sizing(); }));
    }

    std::optional<InstalledApp> listed(const fs::path& url) const
    {
        // An application's id is the path of what lists it, its desktop entry or its AppImage, so
        // a test finds it by the file it made; the optional returned holds a copy that later
        // changes to the model leave as it was.
        for (const InstalledApp& a : apps->apps()) {
            if (a.id() == url.native())
                return a;
        }
        return std::nullopt;
    }

    // Opens the sheet for the listed application at `url` and waits for its leftovers.
    void open(const fs::path& url)
    {
        const auto app = listed(url);
        ASSERT_TRUE(app) << "not listed: " << url;
        // openUninstaller starts a leftover search; the sheet's application must be the one asked
        // for before the test waits for that search to end.
        apps->openUninstaller(*app);
        ASSERT_EQ(apps->selectedApp(), app);
        ASSERT_TRUE(settle([&] { return !apps->findingLeftovers(); }));
    }

    void uninstallAndSettle()
    {
        // The wait ends when no action id is in flight, that is once the uninstall's result,
        // failed or not, has been applied.
        apps->confirmUninstall();
        ASSERT_TRUE(settle([&] { return apps->inFlightActionIDs().empty(); }));
    }

    void undoAndSettle()
    {
        // Restoring ends before the list is rebuilt, so both waits are needed: without the second,
        // a restored application might not be listed yet.
        apps->undoLast();
        ASSERT_TRUE(settle([&] { return !apps->restoring(); }));
        ASSERT_TRUE(settle([&] { return apps->phase() == ApplicationsViewModel::Phase::loaded; }));
    }

    // The freedesktop Trash layout under the data home: moved items sit in Trash/files.
    fs::path trashFiles() const { return home.dataHome() / "Trash" / "files"; }

    std::vector<std::string> leftoverNames() const
    {
        std::vector<std::string> names;
        // Only file names are kept, so a .config and a .cache folder of the same name both read as
        // that name, in the order the model lists them.
        for (const LeftoverItem& item : apps->leftovers())
            names.push_back(item.url.filename().native());
        return names;
    }

    // The fake home and the system root are real temporary trees; every path a test checks lies
    // under one of them.
    test::FixtureHome home;
    test::TempTree system;
    // Shared so the model keeps the fake database a test fills with install(), which maps a
    // package name and version to the files it owns.
    std::shared_ptr<test::FakePackageDatabase> packages = std::make_shared<test::FakePackageDatabase>();
    test::FakeClock clock;
    std::shared_ptr<test::FakeWorkspace> workspace = std::make_shared<test::FakeWorkspace>();
    RestoreTracker tracker;
    // Shared pointers because each gate is also captured by a FileSystem hook inside a model;
    // adminGate is held by value since adminMove reaches it through this.
    std::shared_ptr<test::StepGate> trashGate = std::make_shared<test::StepGate>();
    std::shared_ptr<test::StepGate> cleanupTrashGate = std::make_shared<test::StepGate>();
    std::shared_ptr<test::StepGate> emptyGate = std::make_shared<test::StepGate>();
    test::StepGate adminGate;
    // Atomic because tests poll it while the administrator move may still be running; it also
    // proves that no administrator move happened.
    std::atomic<int> adminCalls{0};
    std::vector<Path> adminMoved; // under sizeMutex
    // Read by adminMove under sizeMutex; tests set it before confirming, while no move runs.
    AdminResult adminAnswer = AdminResult::success();
    std::atomic<bool> access{true};
    // Guards sizes, programs, sizeCalls and adminMoved, all touched from the sizer and adminMove.
    std::mutex sizeMutex;
    // Keyed by native path string; a path with no key makes the sizer answer 10,000.
    std::map<std::string, qint64> sizes;
    std::map<std::string, fs::path> programs; // entry → program, under sizeMutex
    int sizeCalls = 0;
    // apps is made before cleanup by make() and both are reset in the destructor only after the
    // gates are released.
    std::unique_ptr<ApplicationsViewModel> apps;
    std::unique_ptr<CleanupViewModel> cleanup;
};

TEST_F(UninstallFlowTest, ApplicationsThenLeftoversUndoneTogetherWithTheirOwnInodes)
{
    // Three applications: two made by homeApp (program plus entry) and an AppImage listed by its
    // own file.
    const fs::path alpha = homeApp("Alpha", "Alpha", "com.example.alpha");
    // An AppImage whose name is not text: its bytes move and come back as they are.
    const fs::path odd =
        home.file(fs::path("Applications") / (test::TempTree::nonUtf8Name().native() + ".AppImage"), 20'000);
    // The expected summary uses the model's display form of the name, not its raw bytes.
    const QString oddName = FileSystem::displayName(test::TempTree::nonUtf8Name());
    const fs::path gamma = homeApp("Gamma", "Gamma", "com.example.gamma");
    // Leftovers are the folders, not the files in them: a .config and a .cache folder named after
    // the entry's identifier.
    const fs::path support = home.file(".config/com.example.alpha/data", 30'000).parent_path();
    const fs::path cache = home.file(".cache/com.example.alpha/blob", 5'000).parent_path();
    // The seven paths that should move in all: Alpha's program, entry and two leftovers, the
    // AppImage, and Gamma's program and entry.
    const std::vector<fs::path> moved = {programOf(alpha), alpha, support, cache, odd,
                                         programOf(gamma), gamma};
    // Device and inode per path, taken before make(), so the undo is checked to bring back the
    // very same files rather than copies.
    std::map<std::string, std::pair<dev_t, ino_t>> before;
    for (const fs::path& path : moved)
        before[path.native()] = identity(path);
    make();
    loadAndSettle();
    ASSERT_EQ(apps->apps().size(), 3u);

    open(alpha);
    // Both leftovers share one name; the count of 3 is the application (program and entry as one
    // item) plus its two leftovers.
    EXPECT_EQ(leftoverNames(), (std::vector<std::string>{"com.example.alpha", "com.example.alpha"}));
    EXPECT_EQ(apps->uninstallItemCount(), 3);
    uninstallAndSettle();
    for (const fs::path& path : {programOf(alpha), alpha, support, cache})
        EXPECT_FALSE(present(path)) << path;
    EXPECT_FALSE(listed(alpha));
    EXPECT_EQ(apps->uninstallCompletions(), 1);
    EXPECT_EQ(apps->uninstalledSummary(), QStringLiteral("Alpha"));
    ASSERT_TRUE(apps->lastReport());
    // The program, its entry and the two leftovers, with the program moved first.
    EXPECT_EQ(apps->lastReport()->trashed.size(), 4u);
    EXPECT_EQ(apps->lastReport()->trashed.front().original.native(), programOf(alpha).native())
        << "the program first";
    EXPECT_FALSE(apps->uninstallFailure());

    open(odd);
    uninstallAndSettle();
    // Reports accumulate across uninstalls: the summary names the first two, then turns into a
    // count at three, while the trashed list grows from 4 to 5 to 7.
    EXPECT_EQ(apps->uninstalledSummary(), QStringLiteral("Alpha and ") + oddName);
    open(gamma);
    uninstallAndSettle();
    EXPECT_EQ(apps->uninstalledSummary(), QStringLiteral("3 apps"));
    EXPECT_TRUE(apps->everyAppWent());
    EXPECT_EQ(apps->lastReport()->trashed.size(), 7u);
    EXPECT_TRUE(apps->apps().empty());

    // One undo takes the whole merged report: all seven paths come back and all three applications
    // are listed again.
    undoAndSettle();
    for (const fs::path& path : moved)
        EXPECT_EQ(identity(path), before[path.native()]) << "not the same file back: " << path;
    EXPECT_FALSE(apps->lastReport());
    EXPECT_TRUE(apps->uninstalledNames().isEmpty());
    // With no uninstalled names left, the summary falls back to the last name uninstalled.
    EXPECT_EQ(apps->uninstalledSummary(), QStringLiteral("Gamma")) << "falls back to the last name";
    EXPECT_FALSE(apps->uninstallFailure());
    EXPECT_EQ(apps->apps().size(), 3u) << "listed again";
    EXPECT_FALSE(apps->restoring());
    // The shared tracker is clear as well, so the Cleanup model no longer sees an undo running.
    EXPECT_FALSE(tracker.anyRestoring());
}

// An undo that brings back part of an uninstall (the rest lies on a volume turned read-only meanwhile)
// offers again what stayed in the Trash, and the bar names that: the data of an application that is
// installed again, or the application itself while it is still in the Trash. Undone again, all is back
// and nothing is named.
TEST_F(UninstallFlowTest, AnUndoThatLeavesPartInTheTrashNamesWhatIsStillThere)
{
    // Each half of the application sits on its own tmpfs so one half can be made read-only;
    // without the mounts the test is skipped.
    const test::ScratchMount dataVolume = test::ScratchMount::tmpfs(home.home() / ".config");
    QM_SKIP_UNLESS_SCRATCH_MOUNTED(dataVolume);
    const test::ScratchMount programVolume = test::ScratchMount::tmpfs(home.home() / ".local/opt");
    QM_SKIP_UNLESS_SCRATCH_MOUNTED(programVolume);
    // `stuck` refers to one of the mounts declared above, which outlive the rows.
    struct Row
    {
        const char* what;
        const char* name;
        QByteArray id;
        const test::ScratchMount& stuck; // the volume read-only during the first undo
        bool installedAgain;
    };
    // Alpha: its data volume is stuck, so program and entry come back and it is installed again.
    // Beta: the program volume is stuck, so the program stays in the Trash and Beta is not listed.
    const Row rows[] = {
        {"its data stays", "Alpha", "com.example.alpha", dataVolume, true},
        {"the application stays", "Beta", "com.example.beta", programVolume, false},
    };
    // Models are made once; each row adds its application and reloads, so the Beta row runs with
    // Alpha installed beside it.
    make();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString name = QString::fromLatin1(row.name);
        const fs::path app = homeApp(row.name, row.name, row.id);
        // The only leftover, on the data volume; the program sits on the program volume.
        home.file(fs::path(".config") / row.id.toStdString() / "settings", 5'000);
        loadAndSettle();
        open(app);
        ASSERT_EQ(leftoverNames(), std::vector<std::string>{row.id.toStdString()});
        uninstallAndSettle();
        ASSERT_TRUE(apps->lastReport());
        // Program, entry and the settings folder.
        ASSERT_EQ(apps->lastReport()->trashed.size(), 3u);

        // Read-only only around the first undo, then writable again so the second undo can put the
        // rest back.
        ASSERT_TRUE(row.stuck.setReadOnly(true));
        undoAndSettle();
        ASSERT_TRUE(row.stuck.setReadOnly(false));
        EXPECT_EQ(listed(app).has_value(), row.installedAgain);
        // The undo keeps a report of what stayed, one item, and names its application.
        ASSERT_TRUE(apps->lastReport()) << "what stayed in the Trash is offered again";
        EXPECT_EQ(apps->lastReport()->trashed.size(), 1u);
        EXPECT_EQ(apps->uninstalledNames(), QStringList{name});
        EXPECT_EQ(apps->uninstalledSummary(), name);
        EXPECT_EQ(apps->everyAppWent(), !row.installedAgain)
            << "the bar says \"Uninstalled\" only of an application still in the Trash";

        undoAndSettle();
        EXPECT_FALSE(apps->lastReport());
        EXPECT_TRUE(apps->uninstalledNames().isEmpty());
        EXPECT_TRUE(listed(app));
        // Cleared before the next row so its expectations start from no failure.
        apps->setUninstallFailure(std::nullopt);
    }
}

TEST_F(UninstallFlowTest, AHomeInstalledApplicationGoesWithItsEntryAndLeftoversAndComesBack)
{
    // A program in ~/.local/bin, started by bare name from an entry with no path in Exec.
    const fs::path program = home.file(".local/bin/mytool", 20'000);
    const fs::path entry =
        home.fileWithContent(".local/share/applications/mytool.desktop",
                             "[Desktop Entry]\nType=Application\nName=My Tool\nExec=mytool %U\n");
    const fs::path config = home.file(".config/mytool/settings", 3'000).parent_path();
    // The autostart entry and the config folder are named after the program, so both are
    // leftovers; `unrelated` shares only a prefix and must stay.
    const fs::path autostart = home.fileWithContent(".config/autostart/mytool.desktop",
                                                    "[Desktop Entry]\nType=Application\nExec=mytool\n");
    const fs::path unrelated = home.file(".config/mytoolbox/x", 3'000).parent_path();
    const std::vector<fs::path> moved = {program, entry, config, autostart};
    std::map<std::string, std::pair<dev_t, ino_t>> before;
    for (const fs::path& path : moved)
        before[path.native()] = identity(path);
    make();
    loadAndSettle();
    ASSERT_TRUE(listed(entry));
    // A program found in the home is listed with the homeFile origin, the kind whose own files are
    // moved.
    EXPECT_EQ(listed(entry)->origin, AppOrigin::homeFile);

    open(entry);
    // Sorted because only which leftovers are found is at stake, not their order.
    std::vector<std::string> names = leftoverNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"mytool", "mytool.desktop"}));
    uninstallAndSettle();
    for (const fs::path& path : moved)
        EXPECT_FALSE(present(path)) << path;
    EXPECT_TRUE(present(unrelated));
    EXPECT_FALSE(listed(entry));
    EXPECT_FALSE(apps->uninstallFailure());
    ASSERT_TRUE(apps->lastReport());
    // Program, entry, config folder and autostart entry.
    EXPECT_EQ(apps->lastReport()->trashed.size(), 4u);

    undoAndSettle();
    for (const fs::path& path : moved)
        EXPECT_EQ(identity(path), before[path.native()]) << "not the same file back: " << path;
    EXPECT_FALSE(apps->uninstallFailure());
    EXPECT_TRUE(listed(entry)) << "listed again";
}

TEST_F(UninstallFlowTest, APackageOwnedApplicationLosesOnlyItsLeftoversAndIsHandedToTheSoftwareCentre)
{
    // A system entry and program, both owned by the package set up below; the model must leave
    // them in place.
    const fs::path entry =
        system.fileWithContent("usr/share/applications/org.example.Editor.desktop",
                               "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\n");
    const fs::path program = system.file("usr/bin/editor", 20'000);
    // A second system entry that handles appstream addresses, which the test expects to make a
    // software centre available.
    system.fileWithContent("usr/share/applications/org.gnome.Software.desktop",
                           "[Desktop Entry]\nType=Application\nName=Software\nExec=gnome-software\n"
                           "MimeType=x-scheme-handler/appstream;\n");
    system.file("usr/bin/gnome-software", 100);
    // The fake database owns the entry and the program under package editor, version 2.0; paths
    // are given as seen from the system root.
    packages->install(QStringLiteral("editor"), QStringLiteral("2.0"),
                      {Path("/usr/share/applications/org.example.Editor.desktop"), Path("/usr/bin/editor")});
    const fs::path config = home.file(".config/editor/settings", 3'000).parent_path();
    const fs::path cache = home.file(".cache/org.example.Editor/blob", 5'000).parent_path();
    const std::vector<fs::path> leftovers = {config, cache};
    std::map<std::string, std::pair<dev_t, ino_t>> before;
    // Identities of the leftovers and of the package's own files, to show later that the leftovers
    // come back and the package files are never touched.
    for (const fs::path& path : {config, cache, entry, program})
        before[path.native()] = identity(path);
    make();
    loadAndSettle();
    ASSERT_TRUE(listed(entry));
    EXPECT_EQ(listed(entry)->version, QStringLiteral("2.0"));
    EXPECT_TRUE(apps->softwareCentreAvailable());

    open(entry);
    EXPECT_EQ(apps->selectedAppMap().value(QStringLiteral("packageManaged")), true);
    // For a package, the removal command names apt and the package, not the desktop identifier.
    EXPECT_EQ(apps->selectedAppMap().value(QStringLiteral("removalCommand")),
              QStringLiteral("sudo apt remove editor"));
    // The application stays installed, so its data is offered but not chosen, and Uninstall has
    // nothing to move until the user chooses some.
    ASSERT_EQ(apps->leftovers().size(), 2u);
    for (const LeftoverItem& item : apps->leftovers())
        EXPECT_FALSE(item.isSelected) << item.url;
    // Nothing selected means nothing to move: the count is 0, Uninstall is off, and confirming
    // does nothing and keeps the sheet open.
    EXPECT_EQ(apps->uninstallItemCount(), 0);
    EXPECT_FALSE(apps->canUninstall());
    apps->confirmUninstall();
    // drain(), not a settle: the check is that no job was started at all.
    drain();
    EXPECT_TRUE(apps->inFlightActionIDs().empty());
    EXPECT_TRUE(apps->hasSelectedApp()) << "the sheet stays open";
    EXPECT_FALSE(apps->lastReport());
    for (const fs::path& path : leftovers)
        EXPECT_EQ(identity(path), before[path.native()]) << "moved unasked: " << path;
    // A copy is walked, since toggling may change the model's list while it is iterated.
    for (const LeftoverItem& item : std::vector<LeftoverItem>(apps->leftovers()))
        apps->toggleLeftover(item.id);
    EXPECT_TRUE(apps->canUninstall());
    EXPECT_EQ(apps->uninstallItemCount(), 2) << "the application itself is not counted";
    // The total counts the two leftovers at their allocated size on disk; the application adds
    // nothing since it stays.
    EXPECT_EQ(apps->formattedUninstallTotal(),
              Formatting::byteCount(test::findAllocatedSize(config) + test::findAllocatedSize(cache)));
    // Opens the appstream address built from the desktop identifier through the fake desktop,
    // which records it.
    apps->openInSoftwareCentre();
    ASSERT_EQ(workspace->opened().size(), 1u);
    EXPECT_EQ(workspace->opened().front(), QUrl(QStringLiteral("appstream://org.example.Editor")));
    uninstallAndSettle();
    for (const fs::path& path : leftovers)
        EXPECT_FALSE(present(path)) << path;
    for (const fs::path& path : {entry, program})
        EXPECT_EQ(identity(path), before[path.native()]) << "the package's own file was touched: " << path;
    EXPECT_TRUE(listed(entry)) << "still installed";
    ASSERT_TRUE(apps->lastReport());
    EXPECT_EQ(apps->lastReport()->trashed.size(), 2u);
    EXPECT_FALSE(apps->everyAppWent()) << "only the data of an application that stays moved";
    // A package-owned application never goes down the administrator road here.
    EXPECT_EQ(adminCalls.load(), 0);

    undoAndSettle();
    for (const fs::path& path : leftovers)
        EXPECT_EQ(identity(path), before[path.native()]) << "not the same file back: " << path;
    EXPECT_FALSE(apps->uninstallFailure());
}

// A program's own folder directly in the home goes to the Trash when chosen and comes back on undo,
// though no root admits the home itself.
TEST_F(UninstallFlowTest, AFolderOfTheProgramInTheHomeMovesAndComesBack)
{
    const fs::path entry = system.fileWithContent("usr/share/applications/thunderbird.desktop",
                                                  "[Desktop Entry]\nType=Application\nName=Thunderbird Mail\n"
                                                  "Exec=/usr/bin/thunderbird %u\n");
    system.file("usr/bin/thunderbird", 20'000);
    // A package version with an epoch and a Debian revision; the list shows only the upstream
    // part, 115.5.0.
    packages->install(QStringLiteral("thunderbird"), QStringLiteral("1:115.5.0-1~deb12u1"),
                      {Path("/usr/share/applications/thunderbird.desktop"), Path("/usr/bin/thunderbird")});
    // The profile's top folder, a dot-folder directly in the home named after the program; the rc
    // file beside it is not a leftover.
    const fs::path profile =
        home.file(".thunderbird/abc.default-release/prefs.js", 8'000).parent_path().parent_path();
    const fs::path rc = home.file(".thunderbirdrc", 100);
    const auto before = identity(profile);
    make();
    loadAndSettle();
    ASSERT_TRUE(listed(entry));
    EXPECT_EQ(listed(entry)->version, QStringLiteral("115.5.0"));
    open(entry);
    ASSERT_EQ(leftoverNames(), std::vector<std::string>{".thunderbird"});
    // The folder lies directly in the home, shown with the Home location, and is not chosen until
    // the test toggles it, as the application stays installed.
    EXPECT_EQ(apps->leftovers().front().location, QStringLiteral("Home"));
    apps->toggleLeftover(apps->leftovers().front().id);
    uninstallAndSettle();
    EXPECT_FALSE(present(profile));
    EXPECT_TRUE(present(rc));
    ASSERT_TRUE(apps->lastReport());
    EXPECT_EQ(apps->lastReport()->trashed.size(), 1u);
    EXPECT_FALSE(apps->uninstallFailure());

    undoAndSettle();
    EXPECT_EQ(identity(profile), before) << "not the same folder back";
    EXPECT_FALSE(apps->uninstallFailure());
}

TEST_F(UninstallFlowTest, ADesktopApplicationRunsWhenItsProgramItsFlatpakOrItsSnapRuns)
{
    const fs::path tool =
        home.fileWithContent(".local/share/applications/mytool.desktop",
                             "[Desktop Entry]\nType=Application\nName=My Tool\nExec=mytool\n");
    // The program the first entry names by bare name, found in ~/.local/bin.
    home.file(".local/bin/mytool", 100);
    // A Flatpak export whose X-Flatpak key gives the sandbox identifier a running process is
    // matched by.
    const fs::path chat = home.fileWithContent(
        ".local/share/flatpak/exports/share/applications/org.example.Chat.desktop",
        "[Desktop Entry]\nType=Application\nName=Chat\nExec=/usr/bin/flatpak run org.example.Chat\n"
        "X-Flatpak=org.example.Chat\n");
    home.folder(".local/share/flatpak/app/org.example.Chat/current/active");
    // A snap entry whose program lies under /snap/notes/; the revision folder 12 exists in the
    // system root.
    const fs::path notes = system.fileWithContent("var/lib/snapd/desktop/applications/notes_notes.desktop",
                                                  "[Desktop Entry]\nType=Application\nName=Notes\n"
                                                  "Exec=/snap/bin/notes %U\n");
    system.folder("snap/notes/12/bin");
    make();
    loadAndSettle();
    struct Row
    {
        const char* what;
        fs::path app;
        RunningApplication process;
        bool runs;
    };
    // Each row makes one process the only one running. A program matches by its path, a Flatpak by
    // its sandbox identifier whatever its path, a snap by the snap's own folder: /snap/notes-extra
    // is another snap though its name starts with notes.
    const Row rows[] = {
        {"its program", tool, RunningApplication{1, home.path(".local/bin/mytool"), {}}, true},
        {"another program", tool, RunningApplication{2, Path("/usr/bin/mytoolbox"), {}}, false},
        {"its sandbox", chat,
         RunningApplication{3, Path("/app/bin/chat"), QStringLiteral("org.example.Chat")}, true},
        {"another sandbox", chat,
         RunningApplication{4, Path("/app/bin/chat"), QStringLiteral("org.other.Chat")}, false},
        {"its snap", notes, RunningApplication{5, Path("/snap/notes/12/bin/notes-app"), {}}, true},
        {"another snap", notes, RunningApplication{6, Path("/snap/notes-extra/3/bin/extra"), {}}, false},
    };
    for (const Row& row : rows) {
        workspace->setRunning({row.process});
        const auto app = listed(row.app);
        ASSERT_TRUE(app) << row.what;
        EXPECT_EQ(apps->runningInstances(*app).size(), row.runs ? 1u : 0u) << row.what;
    }
}

TEST_F(UninstallFlowTest, ThisProgramsOwnEntryOpensNoSheet)
{
    // This entry runs /usr/bin/true, not the program path given to make(), yet it opens no sheet
    // either; the launcher runs that path by bare name.
    const fs::path own =
        home.fileWithContent(".local/share/applications/com.vellora.Quillmere.desktop",
                             "[Desktop Entry]\nType=Application\nName=Quillmere\nExec=true\n");
    const fs::path launcher =
        home.fileWithContent(".local/share/applications/launcher.desktop",
                             "[Desktop Entry]\nType=Application\nName=Q\nExec=Quillmere\n");
    system.file("usr/bin/true", 100);
    system.file("usr/bin/Quillmere", 100);
    const fs::path alpha = homeApp("Alpha", "Alpha", "com.example.alpha");
    make(Path("/usr/bin/Quillmere"));
    loadAndSettle();
    const int calls = sizeCallCount();
    // The generation and the size-call count taken now show that a refused open starts no leftover
    // search and measures nothing.
    const qint64 generation = apps->generation();
    for (const fs::path& entry : {own, launcher}) {
        const auto app = listed(entry);
        ASSERT_TRUE(app) << entry;
        apps->openUninstaller(*app);
        drain();
        EXPECT_FALSE(apps->hasSelectedApp()) << entry;
        EXPECT_FALSE(apps->findingLeftovers()) << entry;
    }
    EXPECT_EQ(apps->generation(), generation);
    EXPECT_EQ(sizeCallCount(), calls);
    // Of the three listed applications only Alpha can be uninstalled.
    EXPECT_EQ(apps->uninstallableCount(), 1);
    // Alpha still opens, so the refusal concerns the two entries and not the sheet as such.
    open(alpha); // control
}

TEST(SoftwareCentreTest, AddressAndCommandByOwner)
{
    struct Row
    {
        AppOrigin origin;
        const char* desktopId;
        const char* flatpakId;
        const char* package;
        const char* url;
        const char* command;
    };
    // A desktop identifier with dots becomes the appstream address as it is; one without a dot
    // gets .desktop added. A Flatpak installed per user is removed with --user. A snap is
    // addressed by name, and a snap name holding a shell character or only digits gets neither
    // address nor command. Home files and AppImages get neither.
    const Row rows[] = {
        {AppOrigin::debianPackage, "org.example.Editor", "", "editor", "appstream://org.example.Editor",
         "sudo apt remove editor"},
        {AppOrigin::debianPackage, "firefox-esr", "", "firefox-esr", "appstream://firefox-esr.desktop",
         "sudo apt remove firefox-esr"},
        {AppOrigin::userFlatpak, "org.example.Chat", "org.example.Chat", "", "appstream://org.example.Chat",
         "flatpak uninstall --user org.example.Chat"},
        {AppOrigin::systemFlatpak, "org.example.Chat", "org.example.Chat", "", "appstream://org.example.Chat",
         "flatpak uninstall org.example.Chat"},
        {AppOrigin::snap, "firefox_firefox", "", "firefox", "snap://firefox", "snap remove firefox"},
        {AppOrigin::snap, "bad_bad", "", "bad;rm -rf ~", "", ""},
        {AppOrigin::snap, "digits", "", "1234", "", ""},
        {AppOrigin::homeFile, "mytool", "", "", "", ""},
        {AppOrigin::appImage, "", "", "", "", ""},
    };
    for (const Row& row : rows) {
        InstalledApp app;
        app.origin = row.origin;
        app.desktopId = QString::fromUtf8(row.desktopId);
        app.flatpakId = QString::fromUtf8(row.flatpakId);
        (row.origin == AppOrigin::snap ? app.snapName : app.packageName) = QString::fromUtf8(row.package);
        // The package column went to snapName for a snap row and to packageName for any other,
        // through the conditional used as the target of the assignment.
        EXPECT_EQ(ApplicationsViewModel::softwareCentreUrl(app), QString::fromUtf8(row.url)) << row.desktopId;
        EXPECT_EQ(ApplicationsViewModel::removalCommand(app), QString::fromUtf8(row.command))
            << row.desktopId;
    }
}

TEST_F(UninstallFlowTest, ASecondConfirmationWhileTheFirstRunsStartsNothing)
{
    const fs::path alpha = homeApp("Alpha", "Alpha", "com.example.alpha");
    make();
    loadAndSettle();
    open(alpha);
    // Holds the first Trash move, keeping the uninstall in flight while the test confirms again.
    trashGate->arm(FsStep::Move);
    apps->confirmUninstall();
    // The sheet closes before the move ends, so the second confirmation finds no application
    // selected and does nothing.
    EXPECT_FALSE(apps->hasSelectedApp()) << "the sheet closes at once";
    apps->confirmUninstall(); // nothing selected now
    ASSERT_TRUE(settle([&] { return trashGate->holding(); }));
    // Opened again while the application is moving: a second start for it is ignored.
    apps->openUninstaller(*listed(alpha));
    apps->confirmUninstall();
    EXPECT_TRUE(apps->hasSelectedApp());
    trashGate->release();
    ASSERT_TRUE(settle([&] { return apps->inFlightActionIDs().empty(); }));
    // An extra drain so any second job would have had time to reach the Trash before it is
    // counted.
    drain();
    EXPECT_EQ(apps->uninstallCompletions(), 1);
    EXPECT_EQ(apps->lastReport()->trashed.size(), 2u) << "the program and its entry, once";
    EXPECT_TRUE(present(trashFiles() / "alpha"));
    EXPECT_TRUE(present(trashFiles() / "com.example.alpha.desktop"));
    // Exactly two entries in the Trash: alpha (the program) and the desktop entry, each moved
    // once.
    EXPECT_EQ(std::distance(fs::directory_iterator(trashFiles()), fs::directory_iterator()), 2);
}

// An uninstall is the session's clean: it is under way from the confirmation until its result is
// applied, also while a second application's uninstall starts and ends beside it.
TEST_F(UninstallFlowTest, AnUninstallIsCleaningUntilItsResultIsApplied)
{
    const fs::path alpha = homeApp("Alpha", "Alpha", "com.example.alpha");
    const fs::path beta = homeApp("Beta", "Beta", "com.example.beta");
    make();
    loadAndSettle();
    EXPECT_FALSE(apps->uninstalling());
    open(alpha);
    trashGate->arm(FsStep::Move);
    apps->confirmUninstall();
    // uninstalling() turns true at the confirmation itself, before any move.
    EXPECT_TRUE(apps->uninstalling());
    ASSERT_TRUE(settle([&] { return trashGate->holding(); }));

    open(beta);
    apps->confirmUninstall();
    // Beta's uninstall ends while Alpha's is held; uninstalling() stays true as long as any
    // uninstall is in flight.
    ASSERT_TRUE(settle([&] { return !apps->inFlightActionIDs().contains(beta.native()); }));
    EXPECT_FALSE(listed(beta));
    EXPECT_TRUE(apps->uninstalling()) << "Alpha's uninstall still runs";

    trashGate->release();
    ASSERT_TRUE(settle([&] { return apps->inFlightActionIDs().empty(); }));
    EXPECT_FALSE(apps->uninstalling());
    // Both completions are counted once the gate lets Alpha's move go.
    EXPECT_EQ(apps->uninstallCompletions(), 2);
}

// An undo may put a program back into its folder in the home only while the record of that uninstall
// is held: once an undo took it, a record of the same place made under a scope that does not admit
// that folder (here, none) is restored under its own scope alone, never the earlier record's.
TEST_F(UninstallFlowTest, TheUndoGuardsWideningGoesWithItsRecord)
{
    const fs::path alpha = homeApp("Alpha", "Alpha", "com.example.alpha");
    const fs::path program = programOf(alpha);
    make();
    loadAndSettle();
    open(alpha);
    uninstallAndSettle();
    // A first round trip with the model's own record, which admits the program's folder in the
    // home.
    undoAndSettle();
    ASSERT_TRUE(present(program)) << "its own record's undo brings it back";

    ScanItem item;
    item.url = program;
    item.name = QStringLiteral("alpha");
    item.isSelected = true;
    // A second record of the same program, made by a Cleaner whose guard admits the program's
    // folder; it moves the program to the Trash.
    const CleanReport elsewhere = Cleaner(SafetyGuard({program.parent_path()}), Trash()).clean({item});
    ASSERT_EQ(elsewhere.trashed.size(), 1u);
    // The same record with an empty scope: its undo may restore only what that scope admits, so
    // the program stays in the Trash even though the earlier record admitted its folder.
    CleanReport unscoped = elsewhere;
    unscoped.scope = UndoScope();
    apps->setLastReport(unscoped);
    undoAndSettle();
    EXPECT_FALSE(present(program)) << "restored under the guard of a record that is gone";
    EXPECT_TRUE(present(elsewhere.trashed.front().inTrash));
}

TEST_F(UninstallFlowTest, OpeningBBeforeALeftoversArriveDropsAs)
{
    const fs::path alpha = homeApp("Alpha", "Alpha", "com.example.alpha");
    const fs::path beta = homeApp("Beta", "Beta", "com.example.beta");
    home.file(".cache/com.example.alpha/a", 1'000);
    home.file(".cache/com.example.beta/b", 1'000);
    make();
    loadAndSettle();
    // Beta opens before Alpha's search has reported; Alpha's result is dropped when it arrives,
    // and only Beta's cache is listed.
    apps->openUninstaller(*listed(alpha));
    apps->openUninstaller(*listed(beta));
    EXPECT_TRUE(apps->findingLeftovers());
    drain();
    EXPECT_FALSE(apps->findingLeftovers());
    EXPECT_EQ(leftoverNames(), std::vector<std::string>{"com.example.beta"});
}

TEST_F(UninstallFlowTest, AKnownSizeIsNotMeasuredAgainAndOneBelowOneByteIsNotWritten)
{
    const fs::path alpha = homeApp("Alpha", "Alpha", "com.example.alpha");
    const fs::path zero = homeApp("Zero", "Zero", "com.example.zero");
    // Alpha's program measures 50'000; Zero's measures 0, a size that opening the sheet measures
    // again.
    setSize(alpha, 50'000);
    setSize(zero, 0);
    make();
    loadAndSettle();
    // Calls made by the listing itself; opening Alpha must add none because its size is known.
    const int afterListing = sizeCallCount();

    open(alpha);
    drain();
    EXPECT_EQ(sizeCallCount(), afterListing) << "a known size was measured again";
    EXPECT_EQ(apps->selectedAppBytes(), 50'000);

    // Zero's program now answers -1: opening measures program and entry again, one call each, and
    // a result below one byte leaves 0 in the row and the sheet, whose total shows a dash.
    setSize(zero, -1);
    open(zero);
    drain();
    EXPECT_EQ(sizeCallCount(), afterListing + 2) << "the program and its entry, once each";
    EXPECT_EQ(listed(zero)->sizeBytes, 0);
    EXPECT_EQ(apps->selectedApp()->sizeBytes, 0);
    EXPECT_EQ(apps->formattedUninstallTotal(), QStringLiteral("\u2014"));

    // A real 7'000 is written to both the listed row and the selected application, and formats as
    // 7 KB.
    setSize(zero, 7'000);
    open(zero);
    drain();
    EXPECT_EQ(listed(zero)->sizeBytes, 7'000);
    EXPECT_EQ(apps->selectedApp()->sizeBytes, 7'000);
    EXPECT_EQ(apps->formattedUninstallTotal(), QStringLiteral("7 KB"));
}

TEST_F(UninstallFlowTest, AdministratorRightsAreNeededForAnotherUsersProgramOnly)
{
    // Giving a file to another user needs root; otherwise the test is skipped.
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to give a program away";
    const fs::path mine = programOf(homeApp("Mine", "Mine", ""));
    const fs::path theirs = programOf(homeApp("Theirs", "Theirs", ""));
    // theirs now belongs to another user; the link to it is made by the root caller and stays
    // root's.
    home.chown(theirs);
    const fs::path linked = home.symlink(theirs, ".local/bin/linked");
    EXPECT_FALSE(ApplicationsViewModel::appNeedsAdmin(mine));
    EXPECT_TRUE(ApplicationsViewModel::appNeedsAdmin(theirs));
    // The link's own owner counts, not its target's, and a missing path needs no rights.
    EXPECT_FALSE(ApplicationsViewModel::appNeedsAdmin(linked)) << "the link itself is root's";
    EXPECT_FALSE(ApplicationsViewModel::appNeedsAdmin(home.path(".local/bin/missing")));
}

TEST_F(UninstallFlowTest, TheSheetCountsTheSelectedLeftoversAndTheApplication)
{
    const fs::path alpha = homeApp("Alpha", "Alpha", "com.example.alpha");
    home.file(".cache/com.example.alpha/blob", 8'000);
    home.file(".config/com.example.alpha/d", 30'000);
    setSize(alpha, 100'000);
    make();
    loadAndSettle();
    open(alpha);
    ASSERT_EQ(apps->leftovers().size(), 2u);
    // Program and entry count as one item beside the two leftovers.
    EXPECT_EQ(apps->uninstallItemCount(), 3);
    const qint64 all = apps->selectedLeftoverBytes();
    EXPECT_GT(all, 0);
    // The id is passed as text without braces and is still found; the first leftover is turned off
    // and the count drops to 2.
    apps->toggleLeftover(apps->leftovers().front().id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(apps->uninstallItemCount(), 2);
    EXPECT_LT(apps->selectedLeftoverBytes(), all);
    // A fresh UUID matches no leftover, so nothing changes.
    apps->toggleLeftover(QUuid::createUuid());
    EXPECT_EQ(apps->uninstallItemCount(), 2) << "an unknown id changed the selection";
    EXPECT_EQ(apps->selectedAppBytes(), 100'000);
    // The total is the application's 100'000 plus whatever leftovers remain selected.
    EXPECT_EQ(apps->formattedUninstallTotal(),
              Formatting::byteCount(100'000 + apps->selectedLeftoverBytes()));

    // Only the selected leftover moves with the program and its entry.
    const Path kept = apps->leftovers().front().url;
    // The first leftover, turned off, stays on disk; program, entry and the other leftover make
    // three moved items.
    uninstallAndSettle();
    EXPECT_TRUE(present(kept));
    EXPECT_EQ(apps->lastReport()->trashed.size(), 3u);
}

TEST_F(UninstallFlowTest, AProgramOfAnotherUserGetsTheAdministratorSentenceAndNothingMoves)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to give the program away";
    const fs::path alpha = homeApp("Alpha", "Alpha", "com.example.alpha");
    const fs::path cache = home.file(".cache/com.example.alpha/blob", 5'000).parent_path();
    // Only the program changes owner; its entry and cache stay the caller's.
    home.chown(programOf(alpha));
    make();
    loadAndSettle();
    open(alpha);
    EXPECT_TRUE(apps->selectedAppNeedsAdmin());
    // The ordinary confirmation, not the administrator one: it refuses, closes the sheet and
    // points the file manager at the program, moving nothing.
    apps->confirmUninstall();
    drain();
    EXPECT_FALSE(apps->hasSelectedApp());
    EXPECT_EQ(apps->uninstallFailureText(),
              kLeft +
                  QStringLiteral("Alpha\u201d is owned by the system or its package manager, so Quillmere "
                                 "can't move it to the Trash without administrator rights. Show it in your "
                                 "file manager and remove it there, or uninstall it with your package "
                                 "manager \u2014 the system will ask for your password."));
    EXPECT_EQ(apps->pendingRevealURL(), Path(programOf(alpha)));
    EXPECT_TRUE(present(alpha));
    EXPECT_TRUE(present(programOf(alpha)));
    EXPECT_TRUE(present(cache));
    EXPECT_FALSE(apps->lastReport());
    EXPECT_EQ(apps->uninstallCompletions(), 0);
}

// The entry starts ~/.local/bin/real, a link to the program in ~/Programs. Moving the link would leave
// the application installed and take its data: the uninstall is refused whole, whoever owns the link,
// and nothing moves.
TEST_F(UninstallFlowTest, AnApplicationWhoseProgramIsALinkIsRefusedWholeAndNothingMoves)
{
    // The real program in ~/Programs and a link to it in ~/.local/bin, which the entry names by
    // full path.
    const fs::path real = home.file("Programs/Real/real", 20'000);
    const fs::path link = home.symlink(real, ".local/bin/real");
    const fs::path entry = home.fileWithContent(".local/share/applications/com.example.real.desktop",
                                                "[Desktop Entry]\nType=Application\nName=Real\nExec=" +
                                                    QByteArray::fromStdString(link.native()) + "\n");
    const fs::path cache = home.file(".cache/com.example.real/blob", 5'000).parent_path();
    struct Row
    {
        const char* owner;
        bool anotherUser;
    };
    // The second row needs root to give the link away and is skipped otherwise; models are made
    // anew per row so each row starts from a fresh listing.
    for (const Row row : {Row{"the user's own link", false}, Row{"another user's link", true}}) {
        SCOPED_TRACE(row.owner);
        if (row.anotherUser) {
            if (::getuid() != 0)
                continue; // needs root to give the link away
            home.chown(link);
        }
        make();
        loadAndSettle();
        ASSERT_EQ(apps->apps().size(), 1u);
        open(entry);
        EXPECT_EQ(leftoverNames(), std::vector<std::string>{"com.example.real"});
        uninstallAndSettle();
        drain();
        EXPECT_FALSE(apps->hasSelectedApp());
        // The refusal sentence ends with the scanner's own wording for a linked program, after the
        // application's name.
        EXPECT_EQ(apps->uninstallFailureText(),
                  kLeft + QStringLiteral("Real\u201d couldn't be moved to the Trash.\nReal: ") +
                      AppScanner::linkedBundleRefusal());
        // Revealed is the path the entry names, the link, not the file it points to.
        EXPECT_EQ(apps->pendingRevealURL(), Path(link)) << "the program as the entry names it";
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_TRUE(present(real));
        EXPECT_TRUE(present(entry));
        EXPECT_TRUE(present(cache));
        // The Trash folder may not exist at all; either way it holds nothing.
        EXPECT_TRUE(!present(trashFiles()) || fs::is_empty(trashFiles())) << "nothing went to the Trash";
        EXPECT_FALSE(apps->lastReport());
        EXPECT_EQ(apps->uninstallCompletions(), 0);
        EXPECT_TRUE(listed(entry)) << "still listed";
        EXPECT_EQ(adminCalls.load(), 0);
    }
}

TEST_F(UninstallFlowTest, AnAppImageListedThroughALinkIsRefusedWholeAndNothingMoves)
{
    const fs::path real = home.file("Downloads/Viewer.AppImage", 20'000);
    // The listed AppImage is a link in ~/Applications to a file in ~/Downloads.
    const fs::path link = home.symlink(real, "Applications/Viewer.AppImage");
    const fs::path config = home.file(".config/viewer/settings", 3'000).parent_path();
    make();
    loadAndSettle();
    ASSERT_TRUE(listed(link));
    open(link);
    // The leftover found is ~/.config/viewer, matching the AppImage's name in lower case.
    EXPECT_EQ(leftoverNames(), std::vector<std::string>{"viewer"});
    uninstallAndSettle();
    drain();
    EXPECT_EQ(apps->uninstallFailureText(),
              kLeft + QStringLiteral("Viewer\u201d couldn't be moved to the Trash.\nViewer: ") +
                  AppScanner::linkedBundleRefusal());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(present(real));
    EXPECT_TRUE(present(config)) << "an application that stays installed keeps its data";
    EXPECT_TRUE(!present(trashFiles()) || fs::is_empty(trashFiles())) << "nothing went to the Trash";
    EXPECT_FALSE(apps->lastReport());
    EXPECT_TRUE(listed(link)) << "still listed";
}

TEST_F(UninstallFlowTest, ALeftoverThatStaysIsWordedAndItsDetailsMatchItsLines)
{
    const fs::path alpha = homeApp("Alpha", "Alpha", "com.example.alpha");
    const fs::path cache = home.file(".cache/com.example.alpha/blob", 5'000).parent_path();
    const fs::path support = home.file(".config/com.example.alpha/d", 5'000).parent_path();
    make();
    loadAndSettle();
    open(alpha);
    fs::remove_all(cache); // gone between the search and the move
    uninstallAndSettle();
    EXPECT_FALSE(present(support));
    ASSERT_TRUE(apps->lastReport());
    // The report holds one failure line and one detail per failure, which must stay paired when
    // reports are merged.
    const CleanReport& report = *apps->lastReport();
    ASSERT_EQ(report.failures.size(), 1u);
    ASSERT_EQ(report.failureDetails.size(), report.failures.size()) << "details dropped on merging";
    EXPECT_EQ(report.failureDetails.front().url, Path(cache));
    // A failure line starts with the item's name and a colon.
    EXPECT_TRUE(report.failures.front().startsWith(QStringLiteral("com.example.alpha: ")));
    EXPECT_EQ(apps->uninstallFailureText(),
              kLeft + QStringLiteral("Alpha") + kRight +
                  QStringLiteral(" was removed, but 1 item couldn\u2019t be trashed:\n") +
                  report.failures.front());
    EXPECT_EQ(apps->uninstallCompletions(), 1);
    // A missing item is no permission denial, so no full disk access is asked for.
    EXPECT_FALSE(apps->failureNeedsFullDiskAccess());
}

// The sentences of an undo that could not bring everything back.
TEST_F(UninstallFlowTest, UndoWordsOnlyTheItemsThatCouldNotComeBack)
{
    struct Row
    {
        const char* name;
        int leftovers;    // leftovers uninstalled beside the program and its entry
        int deleted;      // trashed items deleted from the Trash before the undo (from the first)
        bool retake;      // the last item's place is taken again before the undo
        const char* text; // the sentence, or empty for none
    };
    // Trashed order is program, entry, then leftovers. Row one deletes both moved items; row two
    // deletes program and entry out of four; row three puts a folder where the last leftover was,
    // a skip that is worded nowhere; row four brings all back.
    const Row rows[] = {
        {"2 of 2", 0, 2, false,
         "2 of 2 items couldn't be restored from the Trash \u2014 it may have been permanently deleted."},
        {"2 of 4", 2, 2, false,
         "2 of 4 items couldn't be restored from the Trash \u2014 it may have been permanently deleted."},
        {"skipped fill the gap", 2, 0, true, ""},
        {"all back", 2, 0, false, ""},
    };
    make();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the whole Trash folder so each row counts only its own items.
        fs::remove_all(trashFiles().parent_path());
        const fs::path app = homeApp("Alpha", "Alpha", "com.example.alpha");
        if (row.leftovers > 0)
            home.file(".cache/com.example.alpha/blob", 5'000);
        if (row.leftovers > 1)
            home.file(".config/com.example.alpha/d", 5'000);
        // Cleared before loading so a row's sentence is its own undo's alone.
        apps->setUninstallFailure(std::nullopt);
        loadAndSettle();
        open(app);
        uninstallAndSettle();
        ASSERT_TRUE(apps->lastReport());
        const std::vector<TrashedItem> trashed = apps->lastReport()->trashed;
        ASSERT_EQ(int(trashed.size()), 2 + row.leftovers);
        // Deletes from the Trash in trashed order, first items first.
        for (int i = 0; i < row.deleted; ++i)
            fs::remove_all(trashed[std::size_t(i)].inTrash);
        if (row.retake)
            home.folder(trashed.back().original);
        undoAndSettle();
        EXPECT_EQ(apps->uninstallFailureText(), QString::fromUtf8(row.text));
        // Removes what came back so the next row can make Alpha again at the same paths.
        for (const TrashedItem& item : trashed)
            fs::remove_all(item.original);
    }
}

TEST_F(UninstallFlowTest, AnUndoHeldInTheTrashKeepsEveryEmptyingOut)
{
    const fs::path alpha = homeApp("Alpha", "Alpha", "com.example.alpha");
    const fs::path other = home.file(".cache/unrelated.bin", 4'000);
    make();
    loadAndSettle();
    open(alpha);
    uninstallAndSettle();
    // The Cleanup model must see the moved items in the Trash before the undo starts.
    cleanup->refreshTrash();
    ASSERT_TRUE(settle([&] { return cleanup->trashCount() > 0; }));

    // The Applications Trash mover also brings items back, so arming it on Move holds the undo
    // midway.
    trashGate->arm(FsStep::Move);
    apps->undoLast();
    ASSERT_TRUE(settle([&] { return trashGate->holding(); }));
    EXPECT_TRUE(apps->restoring());
    EXPECT_TRUE(tracker.anyRestoring());
    EXPECT_TRUE(cleanup->anyRestoring());
    cleanup->requestEmptyTrash();
    spin(); // never drain: the held job would never end
    // No confirmation is offered while the tracker shows an undo, and confirming anyway starts no
    // emptying.
    EXPECT_FALSE(cleanup->showEmptyConfirm()) << "offered to empty what an undo moves back";
    cleanup->confirmEmptyTrash();
    EXPECT_FALSE(cleanup->emptyingTrash());

    trashGate->release();
    ASSERT_TRUE(settle([&] { return !apps->restoring(); }));
    EXPECT_FALSE(tracker.anyRestoring());
    EXPECT_TRUE(present(alpha));

    // Likewise while Cleanup's own undo runs.
    cleanup->scan(false);
    ASSERT_TRUE(settle([&] { return cleanup->phase() == CleanupViewModel::Phase::results; }));
    // Cleanup's own clean moves `other` from the home's cache to the Trash, giving Cleanup an undo
    // of its own to hold.
    cleanup->confirmClean();
    ASSERT_TRUE(settle([&] { return cleanup->phase() == CleanupViewModel::Phase::results; }));
    ASSERT_FALSE(present(other)) << "the fixture's cache was not cleaned";
    cleanup->refreshTrash();
    ASSERT_TRUE(settle([&] { return cleanup->trashCount() > 0; }));
    cleanupTrashGate->arm(FsStep::Move);
    cleanup->undoLast();
    ASSERT_TRUE(settle([&] { return cleanupTrashGate->holding(); }));
    // The tracker reports Cleanup's undo even though the Applications model is not restoring.
    EXPECT_TRUE(tracker.anyRestoring());
    EXPECT_FALSE(apps->restoring());
    cleanup->requestEmptyTrash();
    spin();
    EXPECT_FALSE(cleanup->showEmptyConfirm());
    cleanupTrashGate->release();
    ASSERT_TRUE(settle([&] { return !cleanup->restoring(); }));
    EXPECT_FALSE(tracker.anyRestoring());
    EXPECT_TRUE(present(other));
}

TEST_F(UninstallFlowTest, NoUndoStartsWhileTheTrashIsEmptied)
{
    const fs::path alpha = homeApp("Alpha", "Alpha", "com.example.alpha");
    make();
    loadAndSettle();
    open(alpha);
    uninstallAndSettle();
    cleanup->refreshTrash();
    ASSERT_TRUE(settle([&] { return cleanup->trashCount() > 0; }));

    // Holds the emptier at its first removal, so the Trash stays half emptied.
    emptyGate->arm(FsStep::Remove);
    cleanup->confirmEmptyTrash();
    ASSERT_TRUE(settle([&] { return emptyGate->holding(); }));
    EXPECT_TRUE(tracker.emptyingTrash());
    // Refused while the Trash is emptied: nothing restores, and the offer stays so it can be tried
    // later.
    apps->undoLast();
    EXPECT_FALSE(apps->restoring());
    EXPECT_TRUE(apps->lastReport()) << "the undo offer went while the Trash was emptied";

    emptyGate->release();
    ASSERT_TRUE(settle([&] { return !cleanup->emptyingTrash(); }));
    EXPECT_FALSE(tracker.emptyingTrash());
    // Now the undo starts at once and drops the report; the emptied Trash no longer holds the
    // program or the entry.
    apps->undoLast();
    EXPECT_TRUE(apps->restoring());
    EXPECT_FALSE(apps->lastReport());
    ASSERT_TRUE(settle([&] { return !apps->restoring(); }));
    // The program and its entry were deleted for good meanwhile: said so.
    EXPECT_EQ(
        apps->uninstallFailureText(),
        QStringLiteral("2 of 2 items couldn't be restored from the Trash \u2014 it may have been permanently "
                       "deleted."));
}

TEST_F(UninstallFlowTest, AnUnownedFolderUnderOptTakesTheAdministratorRoadWhole)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to give the folder away";
    // The program sits deep in /opt/viewer, whose folder is given to another user.
    const fs::path folder = system.folder("opt/viewer");
    system.file("opt/viewer/bin/viewer", 20'000);
    system.chown(folder);
    const fs::path entry = system.fileWithContent(
        "usr/share/applications/viewer.desktop",
        "[Desktop Entry]\nType=Application\nName=Viewer\nExec=/opt/viewer/bin/viewer %f\n");
    make();
    loadAndSettle();
    ASSERT_TRUE(listed(entry));
    // The folder under opt, owned by another user, makes the application the administrator kind.
    EXPECT_EQ(listed(entry)->origin, AppOrigin::administrator);
    open(entry);
    EXPECT_TRUE(apps->selectedAppNeedsAdmin());
    apps->confirmAdminUninstall();
    ASSERT_TRUE(settle([&] { return apps->inFlightActionIDs().empty(); }));
    // adminMoved is written under this lock by adminMove.
    const std::lock_guard lock(sizeMutex);
    EXPECT_EQ(adminMoved, std::vector<Path>{Path(folder)}) << "the folder under /opt, not the entry";
}

TEST_F(UninstallFlowTest, TheSheetsCancelWhileThePromptIsUpGivesTheRoadUpAndALateApprovalMovesNothing)
{
    const fs::path alpha = homeApp("Alpha", "Alpha", "com.example.alpha");
    const fs::path cache = home.file(".cache/com.example.alpha/blob", 5'000).parent_path();
    make();
    loadAndSettle();
    // A success answer names the folder the application went to, here the home Trash's files
    // folder.
    adminAnswer = AdminResult::success(trashFiles());
    open(alpha);
    apps->toggleLeftover(apps->leftovers().front().id);
    // Holds the administrator move as if its password prompt were up.
    adminGate.arm(FsStep::Move);
    apps->confirmAdminUninstall();
    ASSERT_TRUE(settle([&] { return adminGate.holding(); }));

    // Dismissing the sheet gives the road up at once, though the move callback is still held.
    apps->dismissUninstaller();
    EXPECT_FALSE(apps->adminUninstalling()) << "the road waits on a prompt nobody can answer for";
    EXPECT_TRUE(apps->inFlightActionIDs().empty());
    // The prompt approved after all (its process ended with the Cancel in the program; here it answers).
    adminGate.release();
    // The late approval reaches adminMove; spin and drain give its answer every chance to land
    // before the checks that none of it was applied.
    ASSERT_TRUE(settle([&] { return adminCalls.load() == 1; }));
    test::spin(300);
    drain();
    EXPECT_TRUE(listed(alpha)) << "a cancelled road's answer took the row";
    EXPECT_TRUE(present(cache)) << "a cancelled road moved its leftovers";
    EXPECT_FALSE(apps->lastAdminUninstallName());
    EXPECT_EQ(apps->uninstallCompletions(), 0);
    EXPECT_FALSE(apps->uninstallFailure());

    // The next road runs as ever.
    open(alpha);
    // The next confirmation runs through, takes the row and names Alpha.
    apps->confirmAdminUninstall();
    ASSERT_TRUE(settle([&] { return apps->inFlightActionIDs().empty() && !apps->adminUninstalling(); }));
    EXPECT_FALSE(listed(alpha));
    EXPECT_EQ(apps->lastAdminUninstallName(), QStringLiteral("Alpha"));
}

TEST_F(UninstallFlowTest, TheAdministratorRoadSucceedsFailsOrIsCancelled)
{
    const fs::path alpha = homeApp("Alpha", "Alpha", "com.example.alpha");
    const fs::path beta = homeApp("Beta", "Beta", "com.example.beta");
    const fs::path cache = home.file(".cache/com.example.alpha/blob", 5'000).parent_path();
    make();
    loadAndSettle();

    // Cancelled at the password prompt: the sheet stays with its selection, nothing is said.
    adminAnswer = AdminResult::cancelled();
    // Cancelled at the prompt: the model keeps the sheet, its application and its leftover
    // selection as they were.
    open(alpha);
    apps->toggleLeftover(apps->leftovers().front().id);
    const auto leftovers = apps->leftovers();
    apps->confirmAdminUninstall();
    EXPECT_TRUE(apps->adminUninstalling());
    ASSERT_TRUE(settle([&] { return !apps->adminUninstalling(); }));
    EXPECT_EQ(apps->selectedApp(), listed(alpha));
    EXPECT_EQ(apps->leftovers(), leftovers);
    EXPECT_FALSE(apps->uninstallFailure());
    EXPECT_TRUE(apps->inFlightActionIDs().empty());

    // Failed: the sheet closes and the message is shown.
    adminAnswer = AdminResult::failed(QStringLiteral("Refused"));
    // Failed: the sheet closes, the message carries the answer's text, and the file manager is
    // pointed at the entry.
    apps->confirmAdminUninstall();
    ASSERT_TRUE(settle([&] { return apps->inFlightActionIDs().empty(); }));
    EXPECT_FALSE(apps->hasSelectedApp());
    EXPECT_EQ(apps->uninstallFailureText(),
              QStringLiteral(
                  "Couldn't uninstall \u201cAlpha\u201d: Refused\nShow it in your file manager and remove it "
                  "there instead."));
    EXPECT_EQ(apps->pendingRevealURL(), Path(alpha));
    EXPECT_TRUE(listed(alpha));

    // Succeeded: the row goes, the leftovers follow, and Open Trash shows the folder it went to.
    const fs::path volumeTrash = system.folder("volume/.Trash-0/files");
    adminAnswer = AdminResult::success(volumeTrash);
    apps->setUninstallFailure(std::nullopt);
    open(alpha);
    apps->confirmAdminUninstall();
    ASSERT_TRUE(settle([&] { return apps->inFlightActionIDs().empty(); }));
    EXPECT_FALSE(listed(alpha));
    EXPECT_FALSE(present(cache));
    EXPECT_FALSE(apps->hasSelectedApp());
    EXPECT_EQ(apps->lastAdminUninstallName(), QStringLiteral("Alpha"));
    EXPECT_EQ(apps->uninstallCompletions(), 1);
    // An administrator move leaves no undo record in this model.
    EXPECT_FALSE(apps->lastReport()) << "nothing of it is undone here";
    EXPECT_FALSE(apps->uninstallFailure());
    apps->openTrash();
    ASSERT_FALSE(workspace->opened().empty());
    EXPECT_EQ(workspace->opened().back(), Workspace::fileUrl(volumeTrash));

    // Succeeded after another sheet was opened: the row goes, the other sheet stays, no name, no count.
    adminAnswer = AdminResult::success(trashFiles());
    open(beta);
    adminGate.arm(FsStep::Move);
    apps->confirmAdminUninstall();
    ASSERT_TRUE(settle([&] { return adminGate.holding(); }));
    // Gamma is created on disk but not loaded, so its sheet opens from a hand-built InstalledApp
    // with only a url and a name.
    const fs::path gamma = homeApp("Gamma", "Gamma", "com.example.gamma");
    InstalledApp other;
    other.url = gamma;
    other.name = QStringLiteral("Gamma");
    apps->openUninstaller(other);
    // Beta's approval lands after Gamma's sheet opened: Beta's row goes, Gamma's sheet stays, and
    // the name, count and Trash folder from Alpha's road are kept.
    adminGate.release();
    ASSERT_TRUE(settle([&] { return apps->inFlightActionIDs().empty(); }));
    EXPECT_FALSE(listed(beta));
    EXPECT_EQ(apps->selectedApp()->name, QStringLiteral("Gamma"));
    EXPECT_EQ(apps->lastAdminUninstallName(), QStringLiteral("Alpha")) << "the earlier name stays";
    EXPECT_EQ(apps->uninstallCompletions(), 1);
    apps->openTrash();
    EXPECT_EQ(workspace->opened().back(), Workspace::fileUrl(volumeTrash))
        << "the folder stays with its name";

    // A normal uninstall drops the administrator name, and with it its folder.
    const fs::path delta = homeApp("Delta", "Delta", "com.example.delta");
    // Dismissed and reloaded so Delta, made just now, is listed.
    apps->dismissUninstaller();
    loadAndSettle();
    open(delta);
    uninstallAndSettle();
    // A normal uninstall clears the administrator name, and Open Trash falls back to the home
    // Trash.
    EXPECT_FALSE(apps->lastAdminUninstallName());
    apps->openTrash();
    EXPECT_EQ(workspace->opened().back(), Workspace::fileUrl(trashFiles()));
}

// Quit-first: the fake desktop reports the application running until the test says otherwise.
class QuitFirstTest : public UninstallFlowTest
{
protected:
    // Leaves the sheet open on Alpha with one process counted as running, although that process's
    // path is not the program's.
    void SetUp() override
    {
        alpha = homeApp("Alpha", "Alpha", "com.example.alpha");
        make();
        loadAndSettle();
        // Set after loading, so the running process is first seen by the open sheet.
        workspace->setRunning({RunningApplication{4242, Path("/other/place/alpha"), {}}});
        open(alpha);
        ASSERT_TRUE(apps->selectedAppIsRunning());
    }

    // Entry path of the application every quit-first test works on.
    fs::path alpha;
};

TEST_F(QuitFirstTest, GoneAfterThreePollsLeadsBackToTheConfirmation)
{
    // Runs once for the ordinary confirmation and once for the administrator one, resetting both
    // flags and the running process each time.
    for (const bool needsAdmin : {false, true}) {
        SCOPED_TRACE(needsAdmin);
        apps->setShowConfirm(false);
        apps->setShowAdminConfirm(false);
        workspace->setRunning({RunningApplication{4242, Path("/other/place/alpha"), {}}});
        const std::size_t asked = workspace->terminated().size();
        // Asks the application to quit once, which shows in the fake desktop's terminate list.
        apps->quitAndUninstall(needsAdmin);
        EXPECT_EQ(workspace->terminated().size(), asked + 1) << "asked by its program";
        EXPECT_TRUE(apps->quittingApp());
        // Each 250 ms step is one poll; after two polls the application still runs.
        clock.advance(250ms);
        clock.advance(250ms);
        EXPECT_TRUE(apps->quittingApp());
        workspace->setRunning({});
        // Gone since the second poll, yet seen only at the third, 750 ms after asking: at 749 ms
        // the wait goes on.
        clock.advance(249ms);
        EXPECT_TRUE(apps->quittingApp());
        clock.advance(1ms);
        EXPECT_FALSE(apps->quittingApp());
        EXPECT_FALSE(apps->selectedAppIsRunning());
        // The confirmation that follows matches the road asked for.
        EXPECT_EQ(apps->showConfirm(), !needsAdmin);
        EXPECT_EQ(apps->showAdminConfirm(), needsAdmin);
        EXPECT_FALSE(apps->quitRefusedMessage());
    }
}

TEST_F(QuitFirstTest, AnOpenSheetFollowsTheApplicationStartingAndStopping)
{
    const RunningApplication running{4242, Path("/other/place/alpha"), {}};
    workspace->setRunning({});
    // Within a second of each change, the open sheet's running flag follows it.
    clock.advance(1000ms);
    EXPECT_FALSE(apps->selectedAppIsRunning());
    workspace->setRunning({running});
    clock.advance(1000ms);
    EXPECT_TRUE(apps->selectedAppIsRunning());

    apps->dismissUninstaller();
    // After the sheet closes, five seconds pass without one read of the running list.
    const int reads = workspace->runningReads();
    clock.advance(5000ms);
    EXPECT_EQ(workspace->runningReads(), reads) << "polled with no sheet open";
}

TEST_F(QuitFirstTest, OneThatNeverQuitsIsRefusedAtTenSeconds)
{
    apps->quitAndUninstall(false);
    // Still waiting at 9.75 s; the refusal comes at 10 s exactly, with no confirmation shown and
    // the program left in place.
    clock.advance(9'750ms);
    EXPECT_TRUE(apps->quittingApp());
    EXPECT_FALSE(apps->quitRefusedMessage());
    clock.advance(250ms);
    EXPECT_FALSE(apps->quittingApp());
    EXPECT_EQ(apps->quitRefusedMessageText(),
              QStringLiteral("Alpha didn't quit, so nothing was removed. If it asked to save changes, finish "
                             "that, then try again."));
    EXPECT_FALSE(apps->showConfirm());
    EXPECT_TRUE(present(alpha));
    apps->dismissUninstaller(); // the sheet's own watcher goes with it
    // Closing the sheet stops every timer the quit wait armed.
    EXPECT_EQ(clock.activeTimerCount(), 0) << "a poll stayed armed";
}

TEST_F(QuitFirstTest, ClosingTheSheetMeanwhileShowsNothing)
{
    apps->quitAndUninstall(false);
    apps->quitAndUninstall(false); // a second request while waiting is ignored
    EXPECT_EQ(workspace->terminated().size(), 1u);
    clock.advance(500ms);
    // The sheet closes while waiting; the application then quits, yet after ten seconds neither
    // confirmation nor refusal appears.
    apps->dismissUninstaller();
    workspace->setRunning({});
    clock.advance(10'000ms);
    EXPECT_FALSE(apps->quittingApp());
    EXPECT_FALSE(apps->showConfirm());
    EXPECT_FALSE(apps->quitRefusedMessage());
    EXPECT_FALSE(apps->hasSelectedApp());
}

// With the privileges of "nobody", whose home this is.
class UninstallAsUserTest : public UninstallFlowTest
{
protected:
    void SetUp() override
    {
        // Skips when privileges can't be dropped; otherwise gives the home, its .cache and the
        // folders down to the data home to the dropped user, so that user may write its Trash.
        QM_SKIP_UNLESS_PRIVILEGE_DROP();
        for (const fs::path& folder :
             {home.home(), home.path(".cache"), home.dataHome().parent_path(), home.dataHome()})
            home.chown(home.folder(folder));
    }
};

TEST_F(UninstallAsUserTest, AProgramInAFolderItCannotWriteStaysAndOneInItsOwnMoves)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    // Both programs and entries are the user's; only Own's folder is too (Locked's stays root's).
    const fs::path locked = homeApp("Locked", "Locked", "com.example.locked");
    const fs::path own = homeApp("Own", "Own", "com.example.own");
    // Only the applications folder, the entries and the programs are the user's; Locked's program
    // folder stays root's.
    home.chown(home.path(".local/share/applications"));
    for (const fs::path& entry : {locked, own}) {
        home.chown(entry);
        home.chown(programOf(entry));
    }
    home.chown(programOf(own).parent_path());
    make();
    // Models are made as root; loading and uninstalling run with dropped privileges until the
    // guard ends with the test.
    test::DroppedPrivileges dropped;
    loadAndSettle();

    open(locked);
    // The program itself is the user's, so no administrator road is offered; the move then fails
    // on the root-owned folder it sits in.
    EXPECT_FALSE(apps->selectedAppNeedsAdmin()) << "the program is the user's own";
    uninstallAndSettle();
    EXPECT_TRUE(present(programOf(locked)));
    EXPECT_TRUE(listed(locked));
    const QString text = apps->uninstallFailureText();
    const QString lead = kLeft + QStringLiteral("Locked\u201d couldn't be moved to the Trash.\n");
    EXPECT_TRUE(text.startsWith(lead)) << text.toStdString();
    // The text after the lead starts with the item's own failure line.
    EXPECT_TRUE(text.mid(lead.size()).startsWith(QStringLiteral("Locked: "))) << "its failure line follows";
    EXPECT_EQ(apps->pendingRevealURL(), Path(programOf(locked)));
    EXPECT_FALSE(apps->lastReport());
    EXPECT_EQ(apps->uninstallCompletions(), 0);

    open(own);
    uninstallAndSettle();
    // Own's folder is the user's, so both program and entry move.
    EXPECT_FALSE(present(own));
    EXPECT_FALSE(present(programOf(own)));
    EXPECT_EQ(apps->uninstallCompletions(), 1);
}

TEST_F(UninstallAsUserTest, ALeftoverInAProtectedFolderIsPointedAtAndItsNeighbourMoves)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    const fs::path alpha = homeApp("Alpha", "Alpha", "com.example.alpha");
    home.chown(home.path(".local/share/applications"));
    home.chown(alpha);
    home.chown(programOf(alpha).parent_path());
    home.chown(programOf(alpha));
    // The config home stays root's (0755): what lies in it cannot be moved out.
    const fs::path denied = home.folder(".config/com.example.alpha");
    home.chown(denied);
    // A neighbour in the user's .cache, which moves.
    const fs::path neighbour = home.folder(".cache/com.example.alpha");
    home.file(neighbour / "blob", 3'000);
    home.chown(neighbour);
    home.chown(neighbour / "blob");
    // A third leftover goes missing before the move: a failure, but no denial.
    const fs::path missing = home.folder(".local/state/com.example.alpha");
    // Its parent is the user's; the folder is removed after the search, so its failure is no
    // denial.
    home.chown(missing.parent_path());
    // With the access service answering false and one denial, the failure is flagged as needing
    // full disk access.
    access = false;
    make();
    test::DroppedPrivileges dropped;
    loadAndSettle();
    open(alpha);
    ASSERT_EQ(apps->leftovers().size(), 3u);
    // Removed between the leftover search and the move.
    fs::remove(missing);
    uninstallAndSettle();

    EXPECT_FALSE(present(alpha));
    EXPECT_FALSE(present(programOf(alpha)));
    EXPECT_FALSE(present(neighbour));
    EXPECT_TRUE(present(denied));
    // The denied folder is the one the file manager is pointed at.
    EXPECT_EQ(apps->pendingRevealURL(), Path(denied));
    EXPECT_TRUE(apps->failureNeedsFullDiskAccess());
    EXPECT_EQ(
        apps->uninstallFailureText(),
        kLeft + QStringLiteral("Alpha\u201d was removed, but 2 items couldn\u2019t be trashed automatically: "
                               "com.example.alpha. It lives in a protected location (the app\u2019s Flatpak "
                               "data folder). Show it in your file manager and move it to the Trash there to "
                               "finish removing it. Quillmere can only remove what your user may change: "
                               "fixing that folder's permissions lets it remove items like this for you next "
                               "time."));
    ASSERT_TRUE(apps->lastReport());
    EXPECT_EQ(apps->lastReport()->trashed.size(), 3u) << "the program, its entry and the neighbour";
    EXPECT_EQ(apps->lastReport()->failures.size(), 2u);
    EXPECT_EQ(apps->lastReport()->failureDetails.size(), 2u);
    // Two failures with one detail each, but only one permission denial.
    EXPECT_EQ(apps->lastReport()->permissionDenied().size(), 1u);
}

} // namespace
} // namespace qm
