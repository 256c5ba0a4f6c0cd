// Carrying out uninstall plans on a fixture home with the real Trash: which road moves what, in which
// order and under which guard, what the administrator road hands to its move, and what an undo may put
// back with and without the scope its uninstall moved under.
#include "core/apps/Uninstaller.h"

#include "core/apps/UninstallPlanner.h"
#include "support/EntryIdentity.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace qm {
namespace {

using Road = UninstallPlan::Road;
using test::identity;
using test::present;

// The size the stub measure returns. It differs from every row's appBytes, so a measured size is
// recognisable on the trashed program.
constexpr qint64 kMeasured = 4'242;

// Compares trashed items by original file name only. The program and both leftover folders are all
// named tool, so the order of the names carries the meaning.
std::vector<std::string> namesOf(const std::vector<TrashedItem>& items)
{
    std::vector<std::string> names;
    for (const TrashedItem& item : items)
        names.push_back(item.original.filename().native());
    return names;
}

// A program installed in the home, its menu entry, and two leftovers of it (its cache and its
// configuration).
class UninstallerTest : public ::testing::Test
{
protected:
    // Members initialise in declaration order, so the home, program, entry and leftover folders
    // exist before this body runs. The app's URL is its menu entry, and removal lists the program
    // before the entry. Each leftover is a whole folder, recorded at 1,000 bytes and selected.
    UninstallerTest()
    {
        app.url = entry;
        app.name = QStringLiteral("Tool");
        app.origin = AppOrigin::homeFile;
        app.removal = {program, entry};
        for (const fs::path& path : {cache, config})
            leftovers.push_back(LeftoverItem{QUuid::createUuid(), path, {}, {}, 1'000, true});
    }

    // The plan the planner makes for `app` with every leftover chosen, the application's links and
    // owners as `link` and `othersOwn` say.
    UninstallPlan planFor(const InstalledApp& of, bool link = false, bool othersOwn = false) const
    {
        // The lambdas ignore the path: either every item is a link or none is, and likewise for
        // another user's ownership.
        const UninstallPlanner planner(
            places, home.home(),
            {[link](const Path&) { return link; }, [othersOwn](const Path&) { return othersOwn; }});
        return planner.plan(of, leftovers, {});
    }

    Uninstaller uninstaller(Uninstaller::AdminMove adminMove = {}) const
    {
        // Each uninstaller gets its own Trash and a measure that counts its calls and returns
        // kMeasured, ignoring the stop token. measured is mutable so this const method's lambda
        // can count.
        return Uninstaller(
            Trash(),
            [this](const InstalledApp&, std::stop_token) {
                ++measured;
                return kMeasured;
            },
            std::move(adminMove));
    }

    test::FixtureHome home;
    Places places = home.places();
    // The program is a 20,000-byte file. cache and config are the folders holding a 5,000-byte and
    // a 3,000-byte file.
    fs::path program = home.file(".local/opt/Tool/tool", 20'000);
    fs::path entry = home.fileWithContent(".local/share/applications/tool.desktop",
                                          "[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\n");
    fs::path cache = home.file(".cache/tool/blob", 5'000).parent_path();
    fs::path config = home.file(".config/tool/settings", 3'000).parent_path();
    InstalledApp app;
    std::vector<LeftoverItem> leftovers;
    mutable std::atomic<int> measured{0};
};

TEST_F(UninstallerTest, EachRoadMovesWhatItsPlanNamesInOrder)
{
    struct Row
    {
        const char* what;
        AppOrigin origin;
        bool link;
        bool othersOwn;
        qint64 appBytes;                  // the size the plan knows
        std::vector<fs::path> goneBefore; // removed before the run
        Road road;
        bool appWent;
        std::vector<std::string> appTrashed;
        int appFailures;
        std::vector<std::string> leftoversTrashed;
        int leftoverFailures;
        int measures; // how often the application was measured
    };
    // The rows fix the order: program, then entry, then leftovers. A program removed beforehand
    // fails once and keeps the entry and both leftovers in place, while a missing leftover fails
    // alone. Refused roads move nothing, and the leftovers-only road moves just the two leftovers.
    // A measure happens only when the plan's appBytes is 0.
    const Row rows[] = {
        {"the program, then its entry, then its leftovers",
         AppOrigin::homeFile,
         false,
         false,
         9'000,
         {},
         Road::trash,
         true,
         {"tool", "tool.desktop"},
         0,
         {"tool", "tool"},
         0,
         0},
        {"a size the plan lacks is measured",
         AppOrigin::homeFile,
         false,
         false,
         0,
         {},
         Road::trash,
         true,
         {"tool", "tool.desktop"},
         0,
         {"tool", "tool"},
         0,
         1},
        {"a program that cannot move keeps everything else",
         AppOrigin::homeFile,
         false,
         false,
         9'000,
         {program},
         Road::trash,
         false,
         {},
         1,
         {},
         0,
         0},
        {"a leftover gone meanwhile fails alone",
         AppOrigin::homeFile,
         false,
         false,
         9'000,
         {cache},
         Road::trash,
         true,
         {"tool", "tool.desktop"},
         0,
         {"tool"},
         1,
         0},
        {"an application the package manager owns loses only its leftovers",
         AppOrigin::debianPackage,
         false,
         false,
         9'000,
         {},
         Road::leftoversOnly,
         false,
         {},
         0,
         {"tool", "tool"},
         0,
         0},
        {"a linked program moves nothing",
         AppOrigin::homeFile,
         true,
         false,
         9'000,
         {},
         Road::refusedLink,
         false,
         {},
         0,
         {},
         0,
         0},
        {"another user's program moves nothing",
         AppOrigin::homeFile,
         false,
         true,
         9'000,
         {},
         Road::refusedOwnership,
         false,
         {},
         0,
         {},
         0,
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path trash = home.dataHome() / "Trash";
        // Each row starts from an empty Trash in the fixture's data home.
        fs::remove_all(trash);
        std::map<std::string, std::pair<dev_t, ino_t>> before;
        // Recreates anything an earlier row or goneBefore removed: the program as a file, any
        // other path as a folder holding a 1,000-byte file x. Each path's device and inode are
        // then recorded, so an untouched entry can be told apart from a moved or replaced one.
        for (const fs::path& path : {program, entry, cache, config}) {
            if (!present(path))
                home.file(path == program ? path : path / "x", 1'000);
            before[path.native()] = identity(path);
        }
        for (const fs::path& gone : row.goneBefore)
            fs::remove_all(gone);
        InstalledApp of = app;
        of.origin = row.origin;
        UninstallPlan plan = planFor(of, row.link, row.othersOwn);
        // ASSERT_EQ ends the whole test, not just this row, when the planner picks another road,
        // since every count below assumes that road.
        ASSERT_EQ(plan.road, row.road);
        // appBytes is overwritten after planning, so the row decides whether the run must measure:
        // 0 leads to exactly one measure.
        plan.appBytes = row.appBytes;
        measured = 0;

        const Uninstaller::Outcome outcome = uninstaller().run(of, plan);

        EXPECT_EQ(outcome.appWent, row.appWent);
        EXPECT_EQ(namesOf(outcome.app.trashed), row.appTrashed);
        EXPECT_EQ(int(outcome.app.failures.size()), row.appFailures);
        EXPECT_EQ(namesOf(outcome.leftovers.trashed), row.leftoversTrashed);
        EXPECT_EQ(int(outcome.leftovers.failures.size()), row.leftoverFailures);
        // Every failed leftover must carry a detail.
        EXPECT_EQ(outcome.leftovers.failureDetails.size(), outcome.leftovers.failures.size());
        EXPECT_EQ(measured.load(), row.measures);
        if (!outcome.app.trashed.empty()) {
            // The first trashed item is the program. It carries the measured 4,242 when a measure
            // ran, else the row's 9,000.
            EXPECT_EQ(outcome.app.trashed.front().bytes, row.measures > 0 ? kMeasured : row.appBytes)
                << "the application carries its size";
        }
        // Whatever a report does not name as moved is where it was, the same entry.
        std::set<std::string> moved;
        for (const TrashedItem& item : outcome.report().trashed)
            moved.insert(item.original.native());
        for (const auto& [path, id] : before) {
            // Paths removed before the run are skipped, since they are neither moved nor where
            // they were.
            if (std::find(row.goneBefore.begin(), row.goneBefore.end(), fs::path(path)) !=
                row.goneBefore.end())
                continue;
            if (moved.contains(path))
                EXPECT_FALSE(present(path)) << path;
            else
                EXPECT_EQ(identity(path), id) << "moved without a word, or replaced: " << path;
        }
        // The combined report holds exactly the application's and the leftovers' moves, e.g. 2 + 2
        // = 4 for the first row.
        EXPECT_EQ(outcome.report().trashed.size(), row.appTrashed.size() + row.leftoversTrashed.size());
        // Renaming each item back from the Trash lets the next row find the same files in place.
        for (const TrashedItem& item : outcome.report().trashed)
            fs::rename(item.inTrash, item.original);
    }
}

TEST_F(UninstallerTest, TheAdministratorRoadHandsItsTargetToTheMoveAndItsLeftoversToTheTrash)
{
    app.origin = AppOrigin::administrator;
    // The removal names only this folder in the fixture home, not the home program or its entry.
    const fs::path opt = home.folder("opt/viewer");
    app.removal = {opt};
    const UninstallPlan plan = planFor(app);
    std::vector<Path> asked;
    // The stub records each folder it is asked to move and reports cancellation, so nothing moves
    // and the returned result can be compared.
    const Uninstaller uninstall = uninstaller([&asked](const Path& folder) {
        asked.push_back(folder);
        return PrivilegedUninstall::Result::cancelled();
    });

    EXPECT_EQ(uninstall.moveAsAdministrator(plan), PrivilegedUninstall::Result::cancelled());
    EXPECT_EQ(asked, std::vector<Path>{Path(opt)}) << "the folder, not the entry";
    EXPECT_TRUE(present(cache)) << "the move takes no leftover";

    // Leftovers go through the Trash on a separate call. Neither the administrator folder nor the
    // home program is touched, and the stub is not asked again.
    const CleanReport report = uninstall.moveLeftovers(plan);
    EXPECT_EQ(namesOf(report.trashed), (std::vector<std::string>{"tool", "tool"}));
    for (const fs::path& path : {cache, config})
        EXPECT_FALSE(present(path)) << path;
    EXPECT_TRUE(present(opt));
    EXPECT_TRUE(present(program));
    EXPECT_EQ(asked.size(), 1u);
}

// The program's folder in the home is no root of the module's own: only the scope of the uninstall that
// moved it, which its report carries, admits it again.
TEST_F(UninstallerTest, AnUndoPutsTheProgramBackOnlyWithItsScope)
{
    const UninstallPlan plan = planFor(app);
    const Uninstaller uninstall = uninstaller();
    // A planner built without link or ownership checks gives the guard roots with no application
    // in them.
    const std::vector<Path> ownRoots = UninstallPlanner(places, home.home()).guardRoots();

    // The scoped pass must run first: its undo restores the program, so the second pass finds it
    // to move again.
    for (const bool withScope : {true, false}) {
        SCOPED_TRACE(withScope);
        const auto programBefore = identity(program);
        const Uninstaller::Outcome outcome = uninstall.run(app, plan);
        ASSERT_TRUE(outcome.appWent);
        CleanReport report = outcome.report();
        // Four moves: the program, its entry and both leftovers. The single scope's items are
        // exactly the plan's home items.
        ASSERT_EQ(report.trashed.size(), 4u);
        ASSERT_EQ(report.scope.scopes.size(), 1u);
        EXPECT_EQ(report.scope.scopes[0].items, plan.homeItems);
        // Replacing the scope with the module's own roots and no items takes away what admitted
        // the program's folder.
        if (!withScope)
            report.scope = UndoScope(GuardScope{ownRoots, {}});

        const UndoResult result = uninstall.undo(report);
        // Without the scope, 3 of 4 come back: the entry and both leftovers, but not the program.
        EXPECT_EQ(result.restored, withScope ? 4 : 3);
        EXPECT_EQ(present(program), withScope);
        for (const fs::path& path : {entry, cache, config})
            EXPECT_TRUE(present(path)) << path;
        if (withScope) {
            // The same device and inode show the program was put back, not recreated.
            EXPECT_EQ(identity(program), programBefore);
        }
    }
}

} // namespace
} // namespace qm
