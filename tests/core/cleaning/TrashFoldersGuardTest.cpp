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
#include "support/FixtureHome.h"
#include "support/ScratchMount.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace qm {
namespace {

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
