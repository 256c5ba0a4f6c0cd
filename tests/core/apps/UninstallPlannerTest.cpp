/*
 * Tests UninstallPlanner::plan on a temporary home. A parameterised table checks, for each origin
 * and set of removal items, the road the plan takes, whether it needs administrator rights, the
 * items and guard roots it lists, and what the administrator road would move. A second test checks
 * that only selected leftovers enter the plan, in their given order, that leftovers directly in
 * the home become home items, and that the application's size comes from the inventory. The link
 * and ownership checks are lambdas over each row's sets, so no real links or foreign owners are
 * needed.
 */
#include "core/apps/UninstallPlanner.h"

#include "core/apps/LeftoverFinder.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <set>
#include <string>

namespace qm {
namespace {

using Road = UninstallPlan::Road;

// Compares paths by their display names, so an EXPECT_EQ failure prints readable QStrings rather
// than Path values.
std::vector<QString> textsOf(const std::vector<Path>& paths)
{
    std::vector<QString> out;
    for (const Path& path : paths)
        out.push_back(FileSystem::displayName(path));
    return out;
}

// One application's uninstall as the table gives it: its origin and removal items (relative to the
// home unless absolute), which of them are links or another user's, and what the plan must say.
struct Case
{
    const char* what;
    AppOrigin origin;
    std::vector<std::string> removal;
    // Removal items, written as in removal, that the link check reports as links; othersOwn does
    // the same for the ownership check.
    std::set<std::string> links;
    std::set<std::string> othersOwn;
    Road road;
    bool needsAdmin;
    // The program folders the guard admits beyond the common roots (relative to the home).
    std::vector<std::string> extraRoots;
    // What the administrator road moves: the first removal item, else the entry.
    bool adminMovesFolder;
};

// A row as gtest prints it (in a failure and in each ctest name): its words, never its bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.what;
}

// A row's name for ctest, from its words: each word capitalised, anything but letters and digits left out.
std::string rowName(const char* what)
{
    std::string name;
    bool wordStart = true;
    for (const char* c = what; *c != '\0'; ++c) {
        // A space starts a new word, while any other non-alphanumeric character is dropped without
        // starting one. So "another user's program" gives "AnotherUsersProgram". The casts to
        // unsigned char keep isalnum and toupper defined for bytes above 127.
        if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
            wordStart = *c == ' ';
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        wordStart = false;
    }
    return name;
}

// Each parameterised run gets a fresh temporary tree. The expected roots below are built from the
// same standardized home that Places resolves from, so plan paths and expected paths are compared
// in one form.
class UninstallPlannerTest : public ::testing::TestWithParam<Case>
{
protected:
    test::TempTree tree;
    Path home = FileSystem::standardize(tree.folder("home"));
    Places places = Places::resolve(home, {});

    Path at(const std::string& relative) const
    {
        // A leading '/' marks an absolute item such as /usr/local/bin/tool. front() on an empty
        // string is undefined, so no table entry may be empty.
        return relative.front() == '/' ? Path(relative) : home / relative;
    }
};

TEST_P(UninstallPlannerTest, DecidesTheRoadItemsRootsAndRights)
{
    const Case& c = GetParam();
    // The 7 is the application's own size. Since plan gets an empty inventory, appBytes must equal
    // it.
    InstalledApp app{home / ".local/share/applications/tool.desktop", "Tool", "tool", {}, 7, {}};
    app.origin = c.origin;
    for (const std::string& item : c.removal)
        app.removal.push_back(at(item));

    // The first lambda reports links and the second reports items another user owns. Each matches
    // the item against the row's entries resolved through at, so only the listed paths answer
    // true.
    const UninstallPlanner planner(
        places, home,
        {[&](const Path& item) {
             return std::any_of(c.links.begin(), c.links.end(),
                                [&](const std::string& l) { return at(l) == item; });
         },
         [&](const Path& item) {
             return std::any_of(c.othersOwn.begin(), c.othersOwn.end(),
                                [&](const std::string& o) { return at(o) == item; });
         }});
    // With no leftovers and no inventory, only the application's own items decide the plan.
    const UninstallPlan plan = planner.plan(app, {}, {});

    EXPECT_EQ(plan.road, c.road) << c.what;
    EXPECT_EQ(plan.needsAdmin, c.needsAdmin) << c.what;
    // Only the trash road lists the removal items, unchanged and in order; every refused or
    // leftovers-only road lists none.
    EXPECT_EQ(textsOf(plan.items), c.road == Road::trash ? textsOf(app.removal) : std::vector<QString>())
        << c.what;
    // The expected roots are the leftover finder's roots, then the two program folders every plan
    // admits, then the row's extras in order. Comparing vectors checks order too. So for the home
    // program, .local/share/applications is expected both among the fixed folders and again as an
    // extra.
    std::vector<Path> roots = LeftoverFinder::allowedRoots(places);
    roots.push_back(home / "Applications");
    roots.push_back(home / ".local/share/applications");
    for (const std::string& extra : c.extraRoots)
        roots.push_back(home / extra);
    EXPECT_EQ(textsOf(plan.guardRoots), textsOf(roots)) << c.what;
    // For the administrator folder row this is /opt/tool; every other row expects the menu entry's
    // URL.
    EXPECT_EQ(plan.adminTarget, c.adminMovesFolder ? app.removal.front() : app.url) << c.what;
    EXPECT_EQ(plan.appBytes, 7) << c.what << ": not listed, its own size";
}

// Each row's test name comes from rowName, e.g. NothingKnownToMove. The rows pin the priorities. A
// link outranks ownership: refusedLink, yet needsAdmin stays true. Another user's menu entry alone
// does not refuse. An empty removal list is refused as a link. Package, Flatpak, other and
// administrator origins take the leftovers-only road, and administrator ones need rights.
INSTANTIATE_TEST_SUITE_P(
    Roads, UninstallPlannerTest,
    ::testing::Values(
        Case{"a program of the user's in the home",
             AppOrigin::homeFile,
             {"tools/bin/tool", ".local/share/applications/tool.desktop"},
             {},
             {},
             Road::trash,
             false,
             {"tools/bin", ".local/share/applications"},
             false},
        Case{"an AppImage with its entry",
             AppOrigin::appImage,
             {"Applications/Tool.AppImage", ".local/share/applications/tool.desktop"},
             {},
             {},
             Road::trash,
             false,
             {"Applications", ".local/share/applications"},
             false},
        Case{"a program outside the home adds no root",
             AppOrigin::homeFile,
             {"/usr/local/bin/tool"},
             {},
             {},
             Road::trash,
             false,
             {},
             false},
        Case{"a program another user owns",
             AppOrigin::homeFile,
             {"tools/bin/tool"},
             {},
             {"tools/bin/tool"},
             Road::refusedOwnership,
             true,
             {"tools/bin"},
             false},
        Case{"only the menu entry another user owns",
             AppOrigin::homeFile,
             {"tools/bin/tool", ".local/share/applications/tool.desktop"},
             {},
             {".local/share/applications/tool.desktop"},
             Road::trash,
             false,
             {"tools/bin", ".local/share/applications"},
             false},
        Case{"an entry that is a link",
             AppOrigin::appImage,
             {"Applications/Tool.AppImage", ".local/share/applications/tool.desktop"},
             {".local/share/applications/tool.desktop"},
             {},
             Road::refusedLink,
             false,
             {"Applications", ".local/share/applications"},
             false},
        Case{"a link another user owns is refused as a link",
             AppOrigin::homeFile,
             {"tools/bin/tool"},
             {"tools/bin/tool"},
             {"tools/bin/tool"},
             Road::refusedLink,
             true,
             {"tools/bin"},
             false},
        Case{"nothing known to move", AppOrigin::homeFile, {}, {}, {}, Road::refusedLink, false, {}, false},
        Case{"a package", AppOrigin::debianPackage, {}, {}, {}, Road::leftoversOnly, false, {}, false},
        Case{"a user Flatpak", AppOrigin::userFlatpak, {}, {}, {}, Road::leftoversOnly, false, {}, false},
        Case{"a system Flatpak", AppOrigin::systemFlatpak, {}, {}, {}, Road::leftoversOnly, false, {}, false},
        Case{"an entry nothing here removes",
             AppOrigin::other,
             {},
             {},
             {},
             Road::leftoversOnly,
             false,
             {},
             false},
        Case{"an administrator folder",
             AppOrigin::administrator,
             {"/opt/tool"},
             {},
             {},
             Road::leftoversOnly,
             true,
             {},
             true},
        Case{"an administrator entry without a folder",
             AppOrigin::administrator,
             {},
             {},
             {},
             Road::leftoversOnly,
             true,
             {},
             false}),
    [](const ::testing::TestParamInfo<Case>& info) { return rowName(info.param.what); });

TEST(UninstallPlannerLeftovers, MovesTheSelectedLeftoversInOrderAndAdmitsHomeItemsOneByOne)
{
    test::TempTree tree;
    const Path home = FileSystem::standardize(tree.folder("home"));
    const Places places = Places::resolve(home, {});
    // app carries size 0, while listed is the same application as the inventory knows it, with
    // 4096. other is a different inventory entry with 99 bytes, and its size must not be taken.
    InstalledApp app{home / "Applications/Tool.AppImage", "Tool", "tool", {}, 0, {}};
    app.origin = AppOrigin::appImage;
    app.removal = {app.url};
    InstalledApp listed = app;
    listed.sizeBytes = 4096;
    InstalledApp other{home / "Applications/Other.AppImage", "Other", "other", {}, 99, {}};

    // The fifth value comes back as each ScanItem's bytes and the last as isSelected. The cache is
    // the one leftover not selected.
    const std::vector<LeftoverItem> leftovers{
        {QUuid::createUuid(), home / ".config/tool", "tool", "Config", 10, true},
        {QUuid::createUuid(), home / ".tool", ".tool", "Home", 20, true},
        {QUuid::createUuid(), home / ".cache/tool", "tool", "Cache", 30, false},
        {QUuid::createUuid(), home / ".local/state/tool", "tool", "State", 40, true},
    };
    const UninstallPlanner planner(places, home,
                                   {[](const Path&) { return false; }, [](const Path&) { return false; }});
    // other comes before listed in the inventory, so the first entry is not simply taken.
    const UninstallPlan plan = planner.plan(app, leftovers, {other, listed});

    EXPECT_EQ(plan.road, Road::trash);
    std::vector<Path> moved;
    qint64 bytes = 0;
    for (const ScanItem& item : plan.leftovers) {
        moved.push_back(item.url);
        bytes += item.bytes;
        EXPECT_TRUE(item.isSelected);
    }
    // The unselected cache is left out, and the rest keep their input order. Their sizes sum to 10
    // + 20 + 40 = 70.
    EXPECT_EQ(textsOf(moved), textsOf({home / ".config/tool", home / ".tool", home / ".local/state/tool"}));
    EXPECT_EQ(bytes, 70);
    // Only .tool lies directly in the home, so it alone must be admitted one by one; the other
    // leftovers sit in subfolders.
    EXPECT_EQ(textsOf(plan.homeItems), textsOf({home / ".tool"}));
    EXPECT_EQ(plan.appBytes, 4096) << "the inventory's size, not the stale copy's";
}

} // namespace
} // namespace qm
