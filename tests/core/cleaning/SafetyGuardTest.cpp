/*
 * Checks the cleaning guard against real folders, links and mounts built in temporary trees, each
 * test a table of cases run in a loop with the case's description attached to any failure. A
 * SafetyGuard is built from allowed roots, optionally from single allowed items, and optionally
 * from a choice of how a final link is judged. isCleanable answers yes or no, while placementOf
 * either names the refusal or anchors the path. The roots it reports back are expected normalised
 * and in the order given. One test covers RootOnlyPath::denies, which needs root to hand folders
 * to another user.
 */
#include "core/cleaning/SafetyGuard.h"

#include "core/cleaning/RootOnlyPath.h"
#include "platform/Trash.h"
#include "support/FixtureHome.h"
#include "support/PrivilegeDrop.h"
#include "support/ScratchMount.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// The cases expect only what lies strictly below a root to be cleanable, after '.' components are
// dropped and links are resolved, with names compared byte for byte.
TEST(SafetyGuard, DecidesOnARealTree)
{
    test::TempTree tree;
    const Path r = tree.root();
    tree.folder("Library/Caches/x");
    tree.file("Library/Caches/x/file");
    tree.folder("a/b");
    tree.folder("a/bc");
    tree.folder("outside");
    tree.file("outside/secret");
    // Three links: one inside the root leading out, one outside leading to a file in the root, and
    // one giving the Library folder a second name, so both roots and items can be spelled through
    // it.
    tree.symlink(r / "outside/secret", "Library/Caches/escape");
    tree.symlink(r / "Library/Caches/x/file", "elsewhere-link");
    tree.symlink(r / "Library", "alias");
    tree.folder("caf\xc3\xa9");       // "café", composed
    tree.folder("cafe\xcc\x81/item"); // the same name, decomposed: another folder here

    // Most cases share this single root; the others build their own list inline.
    const std::vector<Path> caches{r / "Library/Caches"};
    struct Case
    {
        const char* what;
        std::vector<Path> roots;
        Path path;
        bool cleanable;
    };
    // A trailing slash, a '.' or a link in a root or item does not change the answer. Any '..' is
    // refused, even when it lands back inside. A prefix shared as text, as 'a/b' with 'a/bc', is
    // not containment.
    const Case cases[] = {
        {"a root itself", caches, r / "Library/Caches", false},
        {"a root with a trailing slash", caches, r / "Library/Caches/", false},
        {"a child of a root", caches, r / "Library/Caches/x", true},
        {"a missing child of a root", caches, r / "Library/Caches/not-there/deeper", true},
        {"a '..' component, even inside", caches, r / "Library/Caches/x/../x", false},
        {"a '.' component is cleaned up", caches, r / "Library/Caches/./x", true},
        {"an inner root through the outer",
         {r / "Library", r / "Library/Caches"},
         r / "Library/Caches",
         true},
        {"a sibling with a common prefix", {r / "a/b"}, r / "a/bc", false},
        {"a sibling's child", {r / "a/b"}, r / "a/bc/x", false},
        {"a link escaping the roots", caches, r / "Library/Caches/escape", false},
        {"a link into the roots", caches, r / "elsewhere-link", true},
        {"a root given through a link, item by the real path",
         {r / "alias/Caches"},
         r / "Library/Caches/x",
         true},
        {"a root given through a link, item through the link",
         {r / "alias/Caches"},
         r / "alias/Caches/x",
         true},
        {"the root '/' admits everything else", {"/"}, r / "a", true},
        {"the root '/' itself", {"/"}, "/", false},
        {"an empty root list", {}, r / "Library/Caches/x", false},
        {"a relative path", caches, "Library/Caches/x", false},
        {"composed root, decomposed sibling", {r / "caf\xc3\xa9"}, r / "cafe\xcc\x81/item", false},
        {"composed root, composed child", {r / "caf\xc3\xa9"}, r / "caf\xc3\xa9/item", true},
    };
    // A fresh guard is built per case, so no roots carry over from one case to the next.
    for (const Case& c : cases)
        EXPECT_EQ(SafetyGuard(c.roots).isCleanable(c.path), c.cleanable) << c.what;
}

// Judged as entries, links are where they lie: a unit's enable link inside the root may go although it
// leads out, and a link outside the root may not although it leads in.
TEST(SafetyGuard, LinksJudgedAsEntries)
{
    test::TempTree tree;
    const Path r = tree.root();
    tree.file("outside/unit.service");
    tree.folder("config/systemd/user/default.target.wants");
    tree.symlink(r / "outside/unit.service", "config/systemd/user/default.target.wants/unit.service");
    tree.symlink(r / "config/systemd/user/default.target.wants", "outside/into-root");
    // A linked folder on the way is followed by both guards below; only the last component is
    // judged differently.
    tree.symlink(r / "config", "config-alias");

    const std::vector<Path> roots{r / "config/systemd/user"};
    // asEntry judges the last component where it lies, as an entry, while the guard built without
    // that argument follows it to its target first.
    const SafetyGuard entries(roots, SafetyGuard::FinalLink::asEntry);
    const SafetyGuard resolved(roots);
    struct Case
    {
        const char* what;
        Path path;
        bool asEntry;
        bool whenResolved;
    };
    // A missing entry is admitted by both, having nothing to follow; the root itself and any '..'
    // are refused by both.
    const Case cases[] = {
        {"an enable link leading out", r / "config/systemd/user/default.target.wants/unit.service", true,
         false},
        {"the same through a linked folder",
         r / "config-alias/systemd/user/default.target.wants/unit.service", true, false},
        {"a link outside leading in", r / "outside/into-root", false, true},
        {"a missing entry", r / "config/systemd/user/gone.desktop", true, true},
        {"the root itself", r / "config/systemd/user", false, false},
        {"a '..' component", r / "config/systemd/user/../user/x", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entries.isCleanable(c.path), c.asEntry) << c.what;
        EXPECT_EQ(resolved.isCleanable(c.path), c.whenResolved) << c.what;
    }
}

// The placement names the first rule that refuses an item, and anchors an admitted one at the root it
// lies under, or at its own folder for an allowed item.
TEST(SafetyGuard, PlacementAnchorsOrNamesTheRuleThatRefuses)
{
    test::FixtureHome home;
    const Path r = home.root();
    home.folder("Caches/app");
    home.file("outside/secret");
    home.symlink(r / "Caches/app", "outside/into-root");
    // A file in the home trash, so both the trash folder and something inside it can be refused.
    home.file(Trash::homeTrashDirectory() / "files/old.txt");
    home.file("items/.xsession-errors");
    // A tmpfs is mounted two folders below 'holder', so the holder, though inside the root, is
    // refused for holding a mount; the test is skipped where no scratch mount can be made.
    const Path mountHolder = home.folder("Caches/holder");
    const test::ScratchMount mount = test::ScratchMount::tmpfs(mountHolder / "deep/mounted");
    QM_SKIP_UNLESS_SCRATCH_MOUNTED(mount);

    using Refusal = SafetyGuard::Refusal;
    // Adding '/' as a root lets system folders and the trash reach their own refusals instead of
    // stopping at outsideTheRoots.
    const SafetyGuard guard({r / "Caches", Path("/")}, {r / "items/.xsession-errors"});
    const SafetyGuard caches({r / "Caches"});
    struct Case
    {
        const char* what;
        const SafetyGuard& guard;
        Path path;
        std::optional<Refusal> refusal;
        AnchoredPath place;
    };
    // The table also fixes which rule is checked first: '/' is malformed rather than outside the
    // roots. A missing sibling whose name starts like the mount's holder is admitted, not taken as
    // holding the mount. Each expected place gives its anchor first.
    const Case cases[] = {
        {"a child of a root", caches, r / "Caches/app/x", {}, {r / "Caches", "app", "x"}},
        {"an allowed item", guard, r / "items/.xsession-errors", {}, {r / "items", "", ".xsession-errors"}},
        {"a relative path", caches, "Caches/app", Refusal::malformed, {}},
        {"a '..' component", caches, r / "Caches/app/../app", Refusal::malformed, {}},
        {"the root folder", guard, "/", Refusal::malformed, {}},
        {"a root itself", caches, r / "Caches", Refusal::outsideTheRoots, {}},
        {"outside every root", caches, r / "outside/secret", Refusal::outsideTheRoots, {}},
        {"a link outside leading in", caches, r / "outside/into-root", Refusal::outsideTheRoots, {}},
        {"the home trash", guard, Trash::homeTrashDirectory(), Refusal::trashFolder, {}},
        {"in the home trash", guard, Trash::homeTrashDirectory() / "files/old.txt", Refusal::trashFolder, {}},
        {"a system folder's file", guard, "/usr/lib/libc.so.6", Refusal::systemFolder, {}},
        {"a folder of /etc", guard, "/etc", Refusal::systemFolder, {}},
        {"a folder holding a mount", caches, mountHolder, Refusal::holdsAMount, {}},
        {"a missing item beside it",
         caches,
         r / "Caches/holder-not-there",
         {},
         {r / "Caches", "", "holder-not-there"}},
    };
    for (const Case& c : cases) {
        const SafetyGuard::Placement placement = c.guard.placementOf(c.path);
        // A failed placement carries its refusal as the error and a successful one has none, so
        // both outcomes compare as one optional.
        const std::optional<Refusal> refusal =
            placement ? std::nullopt : std::optional<Refusal>(placement.error());
        EXPECT_EQ(refusal, c.refusal) << c.what;
        // A refused placement is compared as an empty AnchoredPath, matching the {} given in those
        // cases; only the anchor and the full path are compared.
        const AnchoredPath place = placement ? *placement : AnchoredPath{};
        EXPECT_EQ(place.anchor, c.place.anchor) << c.what;
        EXPECT_EQ(place.path(), c.place.path()) << c.what;
    }
}

TEST(SafetyGuard, KeepsRootsNormalisedInGivenOrder)
{
    test::TempTree tree;
    tree.folder("real/one");
    tree.folder("two");
    tree.symlink(tree.path("real"), "link");
    // 'two/' is expected back without its slash and 'link/one' as 'real/one', still in the order
    // given.
    const SafetyGuard guard({tree.path("two/"), tree.path("link/one")});
    EXPECT_EQ(guard.allowedRoots(), (std::vector<Path>{tree.path("two"), tree.path("real/one")}));
}

TEST(RootOnlyPath, DeniesOnlyOtherUsersUnreadableItems)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP(); // chown to another user needs root
    test::TempTree tree;
    struct Case
    {
        const char* what;
        const char* name;
        mode_t mode;
        bool otherOwner;
        bool denies;
    };
    // Only another user's folder that gives others no read permission is denied: 0750 is denied
    // although its group may read, and 0704 is not, since others may.
    const Case cases[] = {
        {"own folder 0700", "own", 0700, false, false},
        {"other's folder 0700", "o700", 0700, true, true},
        {"other's folder 0750", "o750", 0750, true, true},
        {"other's folder 0755", "o755", 0755, true, false},
        {"other's folder 0704", "o704", 0704, true, false},
    };
    for (const Case& c : cases) {
        const Path p = tree.folder(c.name);
        tree.chmod(p, c.mode);
        if (c.otherOwner)
            tree.chown(p);
        EXPECT_EQ(RootOnlyPath::denies(p), c.denies) << c.what;
    }
    EXPECT_FALSE(RootOnlyPath::denies(tree.path("missing")));
    // A link is judged by itself (links read as 0777), not by its unreadable target.
    const Path link = tree.symlink(tree.path("o700"), "link");
    tree.chown(link);
    EXPECT_FALSE(RootOnlyPath::denies(link));
}

// An allowed item admits exactly that name in its folder (the folder reached through links too), never
// what a link of that name points to, nor a sibling, a child or the folder.
TEST(SafetyGuard, AllowedItemsAdmitTheNameItself)
{
    test::TempTree tree;
    const Path r = tree.root();
    tree.file("home/.xsession-errors", 100);
    tree.file("outside/secret", 10);
    // A link named as an allowed item, pointing out of the tree: the name is admitted, its target
    // is not.
    tree.symlink(r / "outside/secret", "home/.xsession-errors.old");
    tree.symlink(r / "home", "linked-home");

    // With no roots, only the listed items can be admitted.
    const SafetyGuard guard({},
                            {r / "home/.xsession-errors", r / "home/.xsession-errors.old", "relative/item"});
    struct Case
    {
        const char* what;
        Path path;
        bool cleanable;
    };
    // An admitted path must end in exactly the allowed name in its folder, reached directly or
    // through a linked folder. A longer name, a child, the parent or any '..' is refused.
    const Case cases[] = {
        {"the item", r / "home/.xsession-errors", true},
        {"the item through a linked folder", r / "linked-home/.xsession-errors", true},
        {"a link named as the item", r / "home/.xsession-errors.old", true},
        {"what that link points to", r / "outside/secret", false},
        {"a sibling", r / "home/.xsession-errors.older", false},
        {"below the item", r / "home/.xsession-errors/x", false},
        {"the item's folder", r / "home", false},
        {"a .. path to the item", r / "outside/../home/.xsession-errors", false},
        {"a relative item is never allowed", "relative/item", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(guard.isCleanable(c.path), c.cleanable) << c.what;
    // Of the three items given, the relative one is not kept.
    EXPECT_EQ(guard.allowedItems().size(), 2u);
}

} // namespace
} // namespace qm
