/*
 * Tests the static browser table: the fixed order of its rows, the executables, Flatpak ids and
 * snap names each browser's program is known by, and the data and cache folders of each
 * installation. BrowserTable::installs derives those folders from a row found by name and a Places
 * made by Places::resolve from a home and an environment map. The snap tests build a real tree
 * with TempTree, since Brave's snap folder is found by reading the "current" link there.
 * allowedRoots gathers, in table order, the data folders and the folders the cache items lie in.
 */
#include "core/browsers/BrowserTable.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace qm {
namespace {

// Checks each row's name, its program identity and that find returns the address of that very row;
// lookup by name is case-sensitive, so "google chrome" finds nothing.
TEST(BrowserTableTest, EveryRowWithItsProgramInTableOrder)
{
    struct Row
    {
        QString name;
        std::vector<std::string> executables;
        std::vector<QString> flatpakIds;
        // Empty by default, so rows without a snap may leave it out.
        std::vector<std::string> snaps = {};
    };
    // Arc and Safari carry no executables or Flatpak ids, so their program identity is empty.
    const std::vector<Row> expected{
        {"Google Chrome", {"chrome"}, {"com.google.Chrome"}},
        {"Brave", {"brave"}, {"com.brave.Browser"}, {"brave"}},
        {"Microsoft Edge", {"msedge"}, {"com.microsoft.Edge"}},
        {"Arc", {}, {}},
        {"Vivaldi", {"vivaldi-bin"}, {"com.vivaldi.Vivaldi"}},
        {"Chromium", {"chromium"}, {"org.chromium.Chromium"}, {"chromium"}},
        {"Firefox", {"firefox", "firefox-esr", "firefox-bin"}, {"org.mozilla.firefox"}, {"firefox"}},
        {"Safari", {}, {}},
    };
    // rows() hands back a reference, so the pointer find returns can be compared with &rows[i].
    const auto& rows = BrowserTable::rows();
    // ASSERT, not EXPECT, since the loop indexes both vectors by the same i.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(BrowserTable::program(rows[i]),
                  (ProgramIdentity{expected[i].executables, expected[i].flatpakIds, expected[i].snaps}));
        EXPECT_EQ(BrowserTable::find(expected[i].name), &rows[i]);
    }
    EXPECT_EQ(BrowserTable::find(QStringLiteral("google chrome")), nullptr);
}

// The Flatpak folders stay under /h/.var/app/<id> whatever the XDG variables say, while native
// caches follow XDG_CACHE_HOME. Firefox keeps its data in /h/.mozilla/firefox even with a custom
// config home, but its cache moves to /h/tmpcache/mozilla/firefox.
TEST(BrowserTableTest, InstallsFollowTheXdgHomesAndTheFlatpakSandbox)
{
    // An empty environment gives the defaults, /h/.config and /h/.cache.
    const Places defaults = Places::resolve("/h", {});
    const Places custom =
        Places::resolve("/h", {{"XDG_CONFIG_HOME", "/h/conf"}, {"XDG_CACHE_HOME", "/h/tmpcache"}});
    struct Row
    {
        const char* browser;
        // Refers to defaults or custom above, which outlive every row.
        const Places& places;
        std::vector<std::pair<Path, Path>> installs; // data folder, cache folder
    };
    const std::vector<Row> rows{
        {"Google Chrome",
         defaults,
         {{"/h/.config/google-chrome", "/h/.cache/google-chrome"},
          {"/h/.var/app/com.google.Chrome/config/google-chrome",
           "/h/.var/app/com.google.Chrome/cache/google-chrome"}}},
        {"Brave",
         custom,
         {{"/h/conf/BraveSoftware/Brave-Browser", "/h/tmpcache/BraveSoftware/Brave-Browser"},
          {"/h/.var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser",
           "/h/.var/app/com.brave.Browser/cache/BraveSoftware/Brave-Browser"}}},
        {"Firefox",
         custom,
         {{"/h/.mozilla/firefox", "/h/tmpcache/mozilla/firefox"},
          {"/h/.var/app/org.mozilla.firefox/.mozilla/firefox",
           "/h/.var/app/org.mozilla.firefox/cache/mozilla/firefox"},
          {"/h/snap/firefox/common/.mozilla/firefox", "/h/snap/firefox/common/.cache/mozilla/firefox"}}},
        {"Arc", defaults, {}},
        {"Safari", defaults, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.browser);
        std::vector<std::pair<Path, Path>> actual;
        // find is dereferenced unchecked, so every browser listed here must be a table row.
        for (const BrowserTable::Install& install :
             BrowserTable::installs(*BrowserTable::find(QString::fromUtf8(row.browser)), row.places))
            actual.emplace_back(install.dataFolder, install.cacheFolder);
        // Order matters: native first, then the Flatpak sandbox, then the snap.
        EXPECT_EQ(actual, row.installs);
    }
}

TEST(BrowserTableTest, SnapInstallsAsUbuntuLaysThemOut)
{
    // Firefox and Chromium keep everything under "common"; Brave its profiles in the revision that
    // "current" links to, which is given as the revision folder itself.
    test::TempTree tree;
    const Path home = tree.folder("home");
    const Path snaps = home / "snap";
    tree.folder(snaps / "firefox/common/.mozilla/firefox");
    tree.folder(snaps / "chromium/common/chromium");
    tree.folder(snaps / "brave/412/.config/BraveSoftware/Brave-Browser");
    tree.folder(snaps / "brave/398");
    // A relative target, so "current" points at the revision folder 412 beside it; 398 is a second
    // revision that must not be chosen.
    tree.symlink("412", snaps / "brave/current");
    const Places places = Places::resolve(home, {});
    // Returns the third install, the snap one, or nullopt when there are not exactly three.
    const auto snapInstall = [&](const char* browser) -> std::optional<std::pair<Path, Path>> {
        const auto installs = BrowserTable::installs(*BrowserTable::find(QString::fromUtf8(browser)), places);
        if (installs.size() != 3)
            return std::nullopt;
        return std::pair{installs.back().dataFolder, installs.back().cacheFolder};
    };
    EXPECT_EQ(snapInstall("Firefox"), std::pair(snaps / "firefox/common/.mozilla/firefox",
                                                snaps / "firefox/common/.cache/mozilla/firefox"));
    EXPECT_EQ(snapInstall("Chromium"),
              std::pair(snaps / "chromium/common/chromium", snaps / "chromium/common/.cache/chromium"));
    EXPECT_EQ(snapInstall("Brave"), std::pair(snaps / "brave/412/.config/BraveSoftware/Brave-Browser",
                                              snaps / "brave/common/.cache/BraveSoftware/Brave-Browser"));
    // These three browsers get no snap install, only native and Flatpak.
    for (const char* browser : {"Google Chrome", "Microsoft Edge", "Vivaldi"})
        EXPECT_EQ(BrowserTable::installs(*BrowserTable::find(QString::fromUtf8(browser)), places).size(), 2u)
            << browser;

    // "current" naming no revision folder beside it, or a link to one, names no installation.
    struct Case
    {
        const char* why;
        const char* target;
    };
    const Case cases[] = {
        {"a missing revision", "420"},
        {"a revision that is a link", "399"},
        {"a path, not a revision", "../../elsewhere"},
        {"not a revision name", "common"},
    };
    // 399 is itself a link to 398, for the "a revision that is a link" case.
    tree.symlink("398", snaps / "brave/399");
    // Makes a real Brave profile at the "../../elsewhere" target, so that case is refused for
    // being a path and not for a missing folder.
    tree.folder(home / "elsewhere/.config/BraveSoftware/Brave-Browser");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // std::filesystem::remove deletes the link itself, not its target, so the next case can
        // make it again.
        std::filesystem::remove(snaps / "brave/current");
        tree.symlink(c.target, snaps / "brave/current");
        EXPECT_EQ(snapInstall("Brave"), std::nullopt);
    }
}

// A path under /snap/chromium/ counts as Chromium even though "chrome" is not among its
// executables; the same test shows a Brave snap path is Brave's alone.
TEST(BrowserTableTest, ASnapBrowsersProcessesAreKnownByItsMount)
{
    // The Chromium snap runs "chrome", which is not Chromium's native executable.
    const BrowserTable::Row& chromium = *BrowserTable::find(QStringLiteral("Chromium"));
    RunningApplication process;
    process.executable = "/snap/chromium/2695/usr/lib/chromium-browser/chrome";
    EXPECT_TRUE(BrowserTable::program(chromium).recognises(process));
    process.executable = "/snap/brave/412/opt/brave.com/brave/brave";
    EXPECT_FALSE(BrowserTable::program(chromium).recognises(process));
    EXPECT_TRUE(BrowserTable::program(*BrowserTable::find(QStringLiteral("Brave"))).recognises(process));
}

// The cache root is the folder each cache item lies in: /h/.cache for Chrome,
// /h/.cache/BraveSoftware for Brave, the cache folder itself for Firefox. /h/.cache appears only
// once, and Arc, Safari and Brave's snap add nothing.
TEST(BrowserTableTest, AllowedRootsAreTheDataFoldersAndWhereEachCacheItemLies)
{
    const std::vector<Path> expected{
        "/h/.config/google-chrome",
        "/h/.cache",
        "/h/.var/app/com.google.Chrome/config/google-chrome",
        "/h/.var/app/com.google.Chrome/cache",
        "/h/.config/BraveSoftware/Brave-Browser",
        "/h/.cache/BraveSoftware",
        "/h/.var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser",
        "/h/.var/app/com.brave.Browser/cache/BraveSoftware",
        "/h/.config/microsoft-edge",
        "/h/.var/app/com.microsoft.Edge/config/microsoft-edge",
        "/h/.var/app/com.microsoft.Edge/cache",
        "/h/.config/vivaldi",
        "/h/.var/app/com.vivaldi.Vivaldi/config/vivaldi",
        "/h/.var/app/com.vivaldi.Vivaldi/cache",
        "/h/.config/chromium",
        "/h/.var/app/org.chromium.Chromium/config/chromium",
        "/h/.var/app/org.chromium.Chromium/cache",
        "/h/snap/chromium/common/chromium",
        "/h/snap/chromium/common/.cache",
        "/h/.mozilla/firefox",
        "/h/.cache/mozilla/firefox",
        "/h/.var/app/org.mozilla.firefox/.mozilla/firefox",
        "/h/.var/app/org.mozilla.firefox/cache/mozilla/firefox",
        "/h/snap/firefox/common/.mozilla/firefox",
        "/h/snap/firefox/common/.cache/mozilla/firefox",
    };
    EXPECT_EQ(BrowserTable::allowedRoots(Places::resolve("/h", {})), expected);
}

} // namespace
} // namespace qm
