// The Trash's own folders are never an item: every module's guard refuses the home trash and each
// volume's trash folders of this user, and anything in them, as it refuses a path outside its roots,
// while it still admits what lies beside them.
#include "core/apps/LeftoverFinder.h"
#include "core/browsers/BrowserTable.h"
#include "core/cleaning/Cleaner.h"
#include "core/cleaning/SafetyGuard.h"
#include "core/junk/CleanupScanner.h"
#include "core/malware/MalwareScanner.h"
#include "core/privacy/PrivacyScanner.h"
#include "platform/Trash.h"
#include "support/FakeClock.h"
#include "support/FixtureHome.h"
#include "support/ScratchMount.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

namespace qm {
namespace {

// A place that stops answering: every look at it through the file-system hook waits until released
// (at most 10 s, so a guard that waits for it ends instead of hanging the run).
class StalledPlace
{
public:
    explicit StalledPlace(Path top) : m_top(std::move(top)) {}

    void pass(const Path& path)
    {
        const std::string prefix = m_top.native() + '/';
        if (path != m_top && !path.native().starts_with(prefix))
            return;
        ++m_looks;
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_released; });
    }
    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    int looks() const { return m_looks; }

private:
    const Path m_top;
    std::atomic<int> m_looks{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
};

// One mountinfo line of a mount of `device` at `at`.
std::string mountLine(int id, dev_t device, const Path& at, const char* type)
{
    return std::to_string(id) + " 1 " + std::to_string(major(device)) + ":" + std::to_string(minor(device)) +
           " / " + at.native() + " rw - " + type + " source rw\n";
}

dev_t deviceOf(const Path& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_dev;
}

// Seams whose mount table is `mountinfo`, whose file system waits at `stalled`, and whose clock is `clock`.
SafetyGuard::Seams stalledSeams(const std::string& mountinfo, const std::shared_ptr<StalledPlace>& stalled,
                                std::shared_ptr<const test::FakeClock> clock)
{
    const MountTable table = MountTable::parse(QByteArray::fromStdString(mountinfo));
    return {FileSystem([stalled](FsStep, const Path& path) { stalled->pass(path); }),
            [table] { return table; }, std::move(clock)};
}

// A network mount of another file system that stopped answering, with a trash folder at its top, holds
// neither the making of a guard nor the placing of an item on another device: its trash is never looked
// at there, and it is still refused by its path.
TEST(TrashFoldersGuard, AStalledMountOfAnotherDeviceHoldsNoGuard)
{
    test::TempTree tree;
    const std::string uid = std::to_string(::geteuid());
    const Path item = tree.file("home/cache/item", 10);
    const Path shareTrash = tree.path("share") / Path(".Trash-" + uid);
    tree.file(shareTrash / "files/old", 10);
    tree.folder("share/.Trash" / Path(uid) / "files");
    const dev_t device = deviceOf(tree.root());
    const dev_t stalledDevice = makedev(major(device) + 1, minor(device) + 7);
    const std::string mountinfo =
        mountLine(1, device, tree.root(), "ext4") + mountLine(2, stalledDevice, tree.path("share"), "nfs4");
    const auto stalled = std::make_shared<StalledPlace>(tree.path("share"));
    const auto clock = std::make_shared<const test::FakeClock>();

    const auto start = std::chrono::steady_clock::now();
    const SafetyGuard guard({tree.root()}, {}, SafetyGuard::FinalLink::resolved,
                            stalledSeams(mountinfo, stalled, clock));
    const SafetyGuard::Placement placement = guard.placementOf(item);
    const bool cleanable = guard.isCleanable(item);
    const auto waited = std::chrono::steady_clock::now() - start;
    stalled->release();

    EXPECT_TRUE(placement);
    EXPECT_TRUE(cleanable);
    EXPECT_LT(waited, std::chrono::seconds(2));
    EXPECT_EQ(stalled->looks(), 0);
    const SafetyGuard::Placement inTrash = guard.placementOf(shareTrash / "files/old");
    ASSERT_FALSE(inTrash);
    EXPECT_EQ(inTrash.error(), SafetyGuard::Refusal::trashFolder);
}

// A volume's trash on the item's own device that does not answer is waited for no longer than the limit,
// once per guard: the item is then judged without it, and that trash is still refused by its path.
TEST(TrashFoldersGuard, AVolumeTrashThatDoesNotAnswerInTimeIsKnownByPathAlone)
{
    test::TempTree tree;
    const std::string uid = std::to_string(::geteuid());
    const Path item = tree.file("home/item", 10);
    const Path other = tree.file("home/other", 10);
    const Path volumeTrash = tree.path("volume") / Path(".Trash-" + uid);
    tree.file(volumeTrash / "files/old", 10);
    const std::string mountinfo = mountLine(1, deviceOf(tree.root()), tree.path("volume"), "ext4");
    const auto stalled = std::make_shared<StalledPlace>(tree.path("volume"));
    const auto clock = std::make_shared<test::FakeClock>();

    const auto start = std::chrono::steady_clock::now();
    const SafetyGuard guard({tree.root()}, {}, SafetyGuard::FinalLink::resolved,
                            stalledSeams(mountinfo, stalled, clock));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "made without waiting";
    EXPECT_EQ(stalled->looks(), 0);
    std::future<SafetyGuard::Placement> placing =
        std::async(std::launch::async, [&] { return guard.placementOf(item); });
    for (int waited = 0; stalled->looks() == 0 && waited < 10'000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(stalled->looks(), 0) << "the trash of the item's device is looked at";
    EXPECT_NE(placing.wait_for(std::chrono::milliseconds(200)), std::future_status::ready);
    clock->advance(SafetyGuard::kVolumeTrashLimit);
    ASSERT_EQ(placing.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(placing.get());

    const int looks = stalled->looks();
    const auto again = std::chrono::steady_clock::now();
    EXPECT_TRUE(guard.placementOf(other));
    EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::seconds(2)) << "not waited for twice";
    EXPECT_EQ(stalled->looks(), looks);
    const SafetyGuard::Placement inTrash = guard.placementOf(volumeTrash / "files/old");
    stalled->release();
    ASSERT_FALSE(inTrash);
    EXPECT_EQ(inTrash.error(), SafetyGuard::Refusal::trashFolder);
}

// A volume's trash reached through a mount the table does not list (mounted after the guard was made)
// is known by identity once an item reaches the volume's device, whether the guard's first look there
// is at the trash or at an item beside it.
TEST(TrashFoldersGuard, AVolumeTrashThroughAnUnlistedMountIsKnownByIdentity)
{
    test::TempTree tree;
    const std::string uid = std::to_string(::geteuid());
    const Path volumeTrash = tree.path("volume") / Path(".Trash-" + uid);
    tree.file(volumeTrash / "files/old", 10);
    tree.file("volume/beside", 10);
    test::TempTree elsewhere;
    const test::ScratchMount alias = test::ScratchMount::bind(tree.path("volume"), elsewhere.path("alias"));
    QM_SKIP_UNLESS_SCRATCH_MOUNTED(alias);
    const std::string mountinfo = mountLine(1, deviceOf(tree.root()), tree.path("volume"), "ext4");
    const MountTable table = MountTable::parse(QByteArray::fromStdString(mountinfo));
    const Path beside = alias.at() / "beside";
    const Path trashPaths[] = {alias.at() / Path(".Trash-" + uid),
                               alias.at() / Path(".Trash-" + uid) / "files",
                               alias.at() / Path(".Trash-" + uid) / "files/old"};
    for (const bool besideFirst : {false, true}) {
        const char* const order = besideFirst ? "beside first" : "trash first";
        const SafetyGuard guard({elsewhere.root()}, {}, SafetyGuard::FinalLink::resolved,
                                {FileSystem(), [table] { return table; }, nullptr});
        if (besideFirst) {
            EXPECT_TRUE(guard.placementOf(beside)) << order;
        }
        for (const Path& path : trashPaths) {
            const SafetyGuard::Placement placement = guard.placementOf(path);
            EXPECT_FALSE(placement) << order << ": " << path;
            EXPECT_FALSE(guard.isCleanable(path)) << order << ": " << path;
            if (!placement) {
                EXPECT_EQ(placement.error(), SafetyGuard::Refusal::trashFolder) << order << ": " << path;
            }
        }
        EXPECT_TRUE(guard.placementOf(beside)) << order;
    }
}

TEST(TrashFoldersGuard, EveryModulesGuardRefusesTheTrashAndWhatIsInIt)
{
    test::FixtureHome home;
    const Places places = home.places();
    const std::string uid = std::to_string(::geteuid());
    const Path trash = Trash::homeTrashDirectory();
    home.file(trash / "files/old.txt", 10);
    home.file(trash / "info/old.txt.trashinfo", 10);
    home.folder(places.dataHome() / "SomeApp");
    // Another volume mounted in the data home, with both kinds of per-user trash at its top.
    const test::ScratchMount volume = test::ScratchMount::tmpfs(home.folder(places.dataHome() / "volume"));
    QM_SKIP_UNLESS_SCRATCH_MOUNTED(volume);
    const Path volumeTrash = volume.at() / Path(".Trash-" + uid);
    const Path sharedTrash = volume.at() / ".Trash" / Path(uid);
    home.file(volumeTrash / "files/item", 10);
    home.file(sharedTrash / "files/item", 10);

    struct Module
    {
        const char* name;
        SafetyGuard guard;
    };
    const Module modules[] = {
        {"Cleanup",
         CleanupScanner::guard(places, std::vector<JunkKind>(JunkKinds::all.begin(), JunkKinds::all.end()))},
        {"Applications (leftovers)", SafetyGuard(LeftoverFinder::allowedRoots(places))},
        {"Privacy", SafetyGuard(PrivacyScanner::allowedRoots(places))},
        {"Browsers", SafetyGuard(BrowserTable::allowedRoots(places))},
        {"Malware", SafetyGuard(MalwareScanner::allowedRoots({}, places))},
        {"Malware (links)",
         SafetyGuard(MalwareScanner::allowedRoots({}, places), SafetyGuard::FinalLink::asEntry)},
        {"File tools and Space Lens (the home chosen)", SafetyGuard({home.home()})},
        {"File tools (the whole disk chosen)", SafetyGuard({Path("/")})},
    };
    const Path refused[] = {
        trash,
        trash / "files",
        trash / "info",
        trash / "files/old.txt",
        trash / "info/old.txt.trashinfo",
        trash / "files/not-there-yet",
        volumeTrash,
        volumeTrash / "files",
        volumeTrash / "files/item",
        sharedTrash,
        sharedTrash / "files/item",
        sharedTrash.parent_path(), // every user's shared trash, this user's own inside it
        sharedTrash.parent_path() / "another-user",
        Path("/.Trash-" + uid),
    };
    for (const Module& module : modules) {
        for (const Path& path : refused) {
            EXPECT_FALSE(module.guard.isCleanable(path)) << module.name << ": " << path;
            EXPECT_FALSE(module.guard.placementOf(path)) << module.name << ": " << path;
        }
    }
    // What lies beside the Trash is still judged by the roots alone.
    for (const Module& module : modules) {
        if (module.guard.allowedRoots().empty())
            continue;
        const Path beside = module.guard.allowedRoots().front() / "item";
        EXPECT_TRUE(module.guard.isCleanable(beside)) << module.name << ": " << beside;
    }
    const SafetyGuard cleanup =
        CleanupScanner::guard(places, std::vector<JunkKind>(JunkKinds::all.begin(), JunkKinds::all.end()));
    EXPECT_TRUE(cleanup.isCleanable(places.dataHome() / "SomeApp"));
    EXPECT_TRUE(cleanup.isCleanable(volume.at() / ".Trash-other"));
    EXPECT_TRUE(cleanup.isCleanable(volume.at() / ".Trash-shared"));
}

// The home trash reached through another mount of its file system (a bind mount of the home, the same
// disk mounted twice, or a bind mount of the trash's own items folder) is still the home trash: a clean
// of it, of its folders or of what is in them is refused with the reason the direct path gets, and
// nothing moves.
TEST(TrashFoldersGuard, TheTrashReachedThroughAnotherMountIsRefusedAlike)
{
    test::FixtureHome home;
    const Path trash = Trash::homeTrashDirectory();
    home.file(trash / "files/old.txt", 10);
    home.file(trash / "info/old.txt.trashinfo", 10);
    test::TempTree elsewhere;
    const test::ScratchMount boundHome = test::ScratchMount::bind(home.home(), elsewhere.path("home"));
    QM_SKIP_UNLESS_SCRATCH_MOUNTED(boundHome);
    const test::ScratchMount boundFiles = test::ScratchMount::bind(trash / "files", elsewhere.path("files"));
    QM_SKIP_UNLESS_SCRATCH_MOUNTED(boundFiles);
    const Path trashThroughHome = boundHome.at() / trash.lexically_relative(home.home());

    struct Row
    {
        const char* what;
        Path direct;
        Path through;
    };
    const Row rows[] = {
        {"the trash", trash, trashThroughHome},
        {"its items folder", trash / "files", trashThroughHome / "files"},
        {"its info folder", trash / "info", trashThroughHome / "info"},
        {"an item in it", trash / "files/old.txt", trashThroughHome / "files/old.txt"},
        {"an info file", trash / "info/old.txt.trashinfo", trashThroughHome / "info/old.txt.trashinfo"},
        {"its items folder mounted elsewhere", trash / "files", boundFiles.at()},
        {"an item through that mount", trash / "files/old.txt", boundFiles.at() / "old.txt"},
    };
    struct Guard
    {
        const char* name;
        std::vector<Path> roots;
    };
    const Guard guards[] = {
        {"a file tool's folders, the home and its other mount",
         {home.home(), boundHome.at(), elsewhere.root()}},
        {"the whole disk", {Path("/")}},
    };
    const auto itemAt = [](const Path& path) {
        ScanItem item;
        item.url = path;
        item.name = FileSystem::displayName(path.filename());
        return item;
    };
    for (const Guard& guard : guards) {
        const Cleaner cleaner{SafetyGuard(guard.roots)};
        for (const Row& row : rows) {
            EXPECT_FALSE(cleaner.guardrail().isCleanable(row.through)) << guard.name << ": " << row.what;
            const auto refusal = [&](const Path& path) -> std::optional<SafetyGuard::Refusal> {
                const SafetyGuard::Placement placement = cleaner.guardrail().placementOf(path);
                return placement ? std::nullopt : std::optional(placement.error());
            };
            EXPECT_EQ(refusal(row.direct), std::optional(SafetyGuard::Refusal::trashFolder))
                << guard.name << ": " << row.what;
            EXPECT_EQ(refusal(row.through), refusal(row.direct)) << guard.name << ": " << row.what;
            const CleanReport report = cleaner.clean({itemAt(row.direct), itemAt(row.through)});
            const bool moved = !report.trashed.empty();
            (void)cleaner.undo(
                report); // puts back whatever moved, so that the next row finds the trash whole
            EXPECT_FALSE(moved) << guard.name << ": " << row.what;
            EXPECT_EQ(report.failureDetails.size(), 2u) << guard.name << ": " << row.what;
            if (report.failureDetails.size() != 2u)
                continue;
            EXPECT_EQ(report.failureDetails[1].reason.toStdString(),
                      report.failureDetails[0].reason.toStdString())
                << guard.name << ": " << row.what;
            EXPECT_EQ(report.failures[1].toStdString(),
                      (QStringLiteral("Skipped for safety: ") + report.failureDetails[1].name).toStdString())
                << guard.name << ": " << row.what;
        }
    }
    EXPECT_TRUE(FileSystem().exists(trash / "info/old.txt.trashinfo"));
    EXPECT_TRUE(FileSystem().exists(trash / "files/old.txt"));
}

} // namespace
} // namespace qm
