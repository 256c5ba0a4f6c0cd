/*
 * Tests LeftoverFinder against real temporary home trees: per-application leftovers from find, the
 * root tables, homeItems, the orphan matcher, and the age, root and dpkg rules of findOrphans. The
 * fixture makes a fresh TempTree with a home, resolves its Places and shares one FakeClock with
 * every finder it builds, so file ages are measured against the clock's now. Each test lays out
 * files, describes the inventory with InstalledApp records, runs find or findOrphans, and compares
 * the found places with a table through placesOf. Sizes are checked against
 * test::findAllocatedSize. Cases that need unreadable folders drop privileges and are skipped
 * where that is not possible.
 */
#include "core/apps/LeftoverFinder.h"

#include "core/apps/DebLeftovers.h"
#include "core/apps/InventoryAppLocator.h"
#include "support/FakeAppLocator.h"
#include "support/FakeClock.h"
#include "support/PrivilegeDrop.h"
#include "support/SizeOracle.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <type_traits>

namespace qm {
namespace {

// Seconds in a day, 86,400. Ages are given in days and turned into seconds for addSecs, e.g. 60
// days is 5,184,000 seconds.
constexpr qint64 kDay = 24 * 3600;

// "<location>/<name>" of every item found, to compare with a table.
template <typename Items> std::set<QString> placesOf(const Items& items)
{
    // A set, so the order and any duplicates of the finder's items do not matter to the
    // comparison; the order is checked on its own by expectLargestFirst.
    std::set<QString> out;
    for (const auto& item : items) {
        // The element type picks the key. A LeftoverItem is keyed as location and name, e.g.
        // "Config/com.acme.studio". Other item types, such as the ScanItem of findOrphans, are
        // keyed by the name alone, which in the orphan tests already reads "Config ·
        // com.oldvendor.tool". decay_t strips the const reference that the loop variable carries.
        if constexpr (std::is_same_v<std::decay_t<decltype(item)>, LeftoverItem>)
            out.insert(item.location + "/" + item.name);
        else
            out.insert(item.name);
    }
    return out;
}

template <typename Items> void expectLargestFirst(const Items& items)
{
    // Starts at 1 to compare each item with the one before, so an empty or one-item list passes.
    // The streamed index names the first pair out of order.
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_GE(items[i - 1].bytes, items[i].bytes) << i;
}

// An installed application as the inventory lists it, known by `url`, `name` and `bundleID` only,
// installed in the home (so uninstalling moves it).
InstalledApp installed(const Path& url, const QString& name, const QString& bundleID = {})
{
    // Only url, name and bundleID carry values; the remaining fields of the aggregate stay empty
    // or zero unless a test sets them afterwards.
    InstalledApp app{url, name, bundleID, {}, 0, {}};
    app.origin = AppOrigin::homeFile;
    return app;
}

// A home laid out as this platform lays it out: the XDG homes at their default places.
class LeftoverFinderTest : public ::testing::Test
{
protected:
    // Members initialise in declaration order: the tree must exist before home is made in it, and
    // home before places is resolved from it.
    test::TempTree tree;
    Path home = tree.folder("home");
    // Resolved with an empty second argument, so every root lies at its default place under home,
    // e.g. home/.config and home/.cache.
    Places places = Places::resolve(home, {});
    // Shared, so that aged() and every finder see the same now; advancing it would move both
    // together.
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();

    // A new finder on each call, over the real file system with a BoundedSizer. It shares the
    // fixture's places and clock, so each call searches the current state of the tree.
    LeftoverFinder finder() const { return LeftoverFinder(FileSystem(), BoundedSizer(), places, clock); }

    // A file in the home, last modified `daysAgo` days (and `extraSeconds`) before the clock's now.
    Path aged(const Path& relative, qint64 daysAgo, qint64 size = 4000, qint64 extraSeconds = 0)
    {
        // The file's time is now minus daysAgo days and extraSeconds seconds. For daysAgo 60 and
        // extraSeconds -60 that is 5,183,940 seconds back, one minute short of 60 days. A negative
        // daysAgo puts the time in the future.
        return tree.fileWithMtime(home / relative, clock->now().addSecs(-(daysAgo * kDay + extraSeconds)),
                                  size);
    }
};

TEST_F(LeftoverFinderTest, RootTablesFollowThePlaces)
{
    // Only the config and state homes are moved. Data, Cache, Flatpak Data and Snap Data fall back
    // to their defaults under /h, and Autostart follows the moved config home to
    // /h/conf/autostart.
    const Places moved = Places::resolveWith(
        "/h", {{"XDG_CONFIG_HOME", "/h/conf"}, {"XDG_STATE_HOME", "/h/st"}}, "/", std::nullopt);
    const std::vector<LeftoverFinder::SearchRoot> expected{
        {"Config", "/h/conf"},    {"Data", "/h/.local/share"},     {"Cache", "/h/.cache"},
        {"State", "/h/st"},       {"Flatpak Data", "/h/.var/app"}, {"Autostart", "/h/conf/autostart"},
        {"Snap Data", "/h/snap"},
    };
    // Vectors compare element by element, so this checks the order of the roots as well as their
    // set.
    EXPECT_EQ(LeftoverFinder::searchRoots(moved), expected);
    std::vector<Path> urls;
    for (const auto& root : expected)
        urls.push_back(root.url);
    // allowedRoots is the url of each search root, in the same order.
    EXPECT_EQ(LeftoverFinder::allowedRoots(moved), urls);
    // The orphan search covers only three roots, in this order: Flatpak Data, Config, Data. Cache,
    // State, Autostart and Snap Data are never searched for orphans.
    EXPECT_EQ(LeftoverFinder::orphanRoots(moved),
              (std::vector<LeftoverFinder::SearchRoot>{expected[4], expected[0], expected[1]}));
}

TEST_F(LeftoverFinderTest, FindsAnApplicationsDataAndLeavesOthersAlone)
{
    tree.file(home / ".config/com.acme.studio/db", 50'000);
    tree.file(home / ".local/share/Acme Studio/settings", 3000); // name rule
    tree.file(home / ".config/.com.acme.studio", 3000);          // hidden
    tree.file(home / ".cache/com.acme.studio/cache/blob", 20'000);
    tree.file(home / ".local/state/COM.ACME.STUDIO", 9000);             // case does not matter
    tree.file(home / ".config/com.acme.studio.conf", 700);              // prefix form
    tree.file(home / ".config/com.acme.studio.companion.conf", 700);    // the companion's
    tree.file(home / ".config/x.com.acme.studio.conf", 700);            // suffix form: never
    tree.file(home / ".var/app/com.acme.studio/data/file", 12'000);     // a sandbox's data
    tree.folder(home / ".local/state/com.acme.studio.session");         // 0 bytes: still listed
    tree.file(home / ".cache/com.acme.studios", 5000);                  // another identifier
    tree.file(home / ".cache/ACME STUDIO/x", 5000);                     // name rule, any case
    tree.file(home / ".config/autostart/com.acme.studio.desktop", 300); // its autostart entry

    // The bundle identifier is in mixed case while the folders are lower or upper case; matching
    // ignores case on both sides.
    const InstalledApp acme = installed("/opt/acme", "Acme Studio", "com.acme.Studio");
    // The searched application comes first, and the whole inventory follows it; true marks that
    // inventory as complete. The companion's identifier extends acme's, which is what keeps
    // com.acme.studio.companion.conf out of the result.
    const auto found =
        finder().find(acme,
                      {acme, installed("/opt/companion", "Companion", "com.acme.studio.companion"),
                       installed("/opt/other", "Other", "org.other.app")},
                      true);
    // The result's own incomplete flag reports folders that could not be read. It is separate from
    // the inventory flag passed in.
    EXPECT_FALSE(found.incomplete);
    // Missing from the table are the hidden entry, the companion's file, the suffix form and
    // com.acme.studios. Each fails one rule even though it contains the identifier.
    EXPECT_EQ(placesOf(found.items), (std::set<QString>{
                                         "Config/com.acme.studio",
                                         "Data/Acme Studio",
                                         "Cache/com.acme.studio",
                                         "State/COM.ACME.STUDIO",
                                         "Config/com.acme.studio.conf",
                                         "Flatpak Data/com.acme.studio",
                                         "State/com.acme.studio.session",
                                         "Cache/ACME STUDIO",
                                         "Autostart/com.acme.studio.desktop",
                                     }));
    // The Config folder at 50,000 bytes should lead the list and the empty session folder should
    // close it.
    expectLargestFirst(found.items);
    std::set<QUuid> ids;
    for (const LeftoverItem& item : found.items) {
        // Every item is selected for this home-installed application. In the tests below, where
        // the applications come from packages or Flatpaks, every item is unselected.
        EXPECT_TRUE(item.isSelected);
        // bytes is the allocated size on disk as the oracle measures it, not the nominal size
        // given to tree.file.
        EXPECT_EQ(item.bytes, test::findAllocatedSize(item.url)) << item.url;
        ids.insert(item.id);
    }
    // Every item has its own id: a duplicate would shrink the set below the item count.
    EXPECT_EQ(ids.size(), found.items.size());
    // The empty session folder is listed with 0 bytes, and because the list runs largest first it
    // comes last.
    EXPECT_EQ(found.items.back().bytes, 0);
}

TEST_F(LeftoverFinderTest, NarrowMatchingRules)
{
    struct Case
    {
        const char* what;
        // installedIDs may be shorter than installedNames; an application past its end gets an
        // empty identifier.
        QStringList installedIDs, installedNames; // the application itself first
        bool complete;
        std::vector<const char*> entries; // under the home
        std::set<QString> expected;
    };
    // Each case puts 100-byte files at its entries and expects exactly the listed places. Entries
    // missing from expected are what the rule named in the first field excludes.
    const std::vector<Case> cases{
        {"incomplete inventory: whole names only",
         {"com.acme.studio"},
         {"Acme Studio"},
         false,
         {".config/com.acme.studio.conf", ".config/com.acme.studio", ".local/share/Acme Studio"},
         {"Config/com.acme.studio", "Data/Acme Studio"}},
        {"two-part identifier: equality only",
         {"acme.tool"},
         {"Acme Tool"},
         true,
         {".config/acme.tool.conf", ".cache/acme.tool"},
         {"Cache/acme.tool"}},
        {"generic name: identifier only",
         {"com.vendor.mail"},
         {"Mail"},
         true,
         {".local/share/Mail", ".cache/com.vendor.mail"},
         {"Cache/com.vendor.mail"}},
        {"name of three characters: identifier only",
         {"com.vendor.zed"},
         {"Zed"},
         true,
         {".local/share/Zed", ".cache/com.vendor.zed"},
         {"Cache/com.vendor.zed"}},
        {"ambiguous name: a word of another application's name",
         {"com.studio.app", "com.acme.studio"},
         {"Studio", "Acme Studio"},
         true,
         {".local/share/Studio", ".cache/com.studio.app"},
         {"Cache/com.studio.app"}},
        {"a part of a word is not ambiguous",
         {},
         {"Stud", "Studio Max"},
         true,
         {".local/share/Stud"},
         {"Data/Stud"}},
        {"shared identifier: no identifier key, the name still counts",
         {"com.dup.tool", "COM.DUP.TOOL"},
         {"Dup Tool", "Dup Tool Pro"},
         true,
         {".cache/com.dup.tool", ".local/share/Dup Tool"},
         {"Data/Dup Tool"}},
        {"shared name: no name key", {}, {"Twin Tool", "twin tool"}, true, {".local/share/Twin Tool"}, {}},
        {"an extending identifier claims its data in every root",
         {"com.acme.app", "com.acme.app.pro"},
         {"Acme", "Acme Pro"},
         true,
         {".cache/com.acme.app.pro", ".config/com.acme.app.pro.conf", ".var/app/com.acme.app.pro",
          ".cache/com.acme.app", ".cache/com.acme.app.x"},
         {"Cache/com.acme.app", "Cache/com.acme.app.x"}},
        {"identifiers of three parts: the prefix form counts",
         {"com.acme.app", "com.acme.pro"},
         {"Acme", "Acme Pro"},
         true,
         {".cache/com.acme.pro", ".cache/com.acme.app.helper", ".cache/com.acme.apps"},
         {"Cache/com.acme.app.helper"}},
    };
    // Each case builds its own tree and finder, so no case's files can reach another's result.
    for (const Case& c : cases) {
        test::TempTree caseTree;
        const Path caseHome = caseTree.folder("home");
        for (const char* entry : c.entries)
            caseTree.file(caseHome / entry, 100);
        std::vector<InstalledApp> apps;
        // The index gives each application a distinct url, /opt/app0, /opt/app1 and so on.
        for (qsizetype i = 0; i < c.installedNames.size(); ++i)
            apps.push_back(installed(Path("/opt/app" + std::to_string(i)), c.installedNames[i],
                                     i < c.installedIDs.size() ? c.installedIDs[i] : QString()));
        const LeftoverFinder caseFinder(FileSystem(), BoundedSizer(), Places::resolve(caseHome, {}), clock);
        // The first application is the one searched, and the whole list is the inventory.
        // c.complete decides whether partial forms, such as the prefix form, may count at all.
        const auto found = caseFinder.find(apps.front(), apps, c.complete);
        EXPECT_EQ(placesOf(found.items), c.expected) << c.what;
        // Even with an incomplete inventory every root was readable, so the result stays complete.
        EXPECT_FALSE(found.incomplete) << c.what;
    }
}

// A program's folder directly in the home: named "." and one of its identifiers exactly, or a
// browser's own folder there while no other installed browser keeps it; never a file, a link, a
// folder the platform keeps, or a folder named after the application's name alone.
TEST_F(LeftoverFinderTest, TheHomesOwnFoldersByIdentifierAndBrowser)
{
    // The bundle identifier is the Flatpak id when one is given, otherwise the entry id. A Flatpak
    // id also sets the origin to userFlatpak instead of debianPackage.
    const auto app = [](const char* entry, const char* name, const char* program, const char* package,
                        const char* flatpak = "") {
        InstalledApp a = installed(Path("/usr/share/applications") / entry, QString::fromUtf8(name),
                                   QString::fromUtf8(*flatpak ? flatpak : entry));
        a.desktopId = QString::fromUtf8(entry);
        a.flatpakId = QString::fromUtf8(flatpak);
        a.programName = QString::fromUtf8(program);
        a.packageName = QString::fromUtf8(package);
        a.origin = *flatpak ? AppOrigin::userFlatpak : AppOrigin::debianPackage;
        return a;
    };
    const InstalledApp thunderbird = app("thunderbird", "Thunderbird Mail", "thunderbird", "thunderbird");
    const InstalledApp esr = app("firefox-esr", "Firefox ESR", "firefox-esr", "firefox-esr");
    const InstalledApp firefox = app("firefox", "Firefox", "firefox", "firefox");
    // A Flatpak Firefox, with neither a program nor a package name. The second case shows it does
    // not stop the ESR from claiming the home's .mozilla.
    const InstalledApp flatpakFirefox = app("org.mozilla.firefox", "Firefox", "", "", "org.mozilla.firefox");
    // The program and package names differ here: the package name is the name of a folder the
    // platform keeps, and the program's name in the home is a plain file.
    const InstalledApp keys = app("org.gnupg.Kleopatra", "Kleopatra", "kleopatra", "gnupg");
    const InstalledApp studio = app("com.acme.studio", "Studio", "acme-studio", "acme-studio");

    tree.file(home / ".thunderbird/abc.default-release/prefs.js", 8000);
    tree.file(home / ".thunderbird-old/prefs.js", 800); // no prefix form
    tree.file(home / ".mozilla/firefox/profiles.ini", 900);
    tree.file(home / ".gnupg/pubring.kbx", 700); // kept by the platform, whatever owns it
    tree.file(home / ".kleopatra", 300);         // a file
    tree.folder(home / "elsewhere/data");
    // The link is home/.acme-studio, pointing at a real folder with data. It matches the program
    // name, yet a link is never offered.
    tree.symlink(home / "elsewhere", home / ".acme-studio"); // a link
    tree.file(home / ".studio/x", 300);                      // the name alone
    tree.file(home / ".com.acme.studio/x", 300);             // the desktop id
    tree.file(home / ".local/share/.thunderbird/x", 300);    // hidden in a root: never

    struct Case
    {
        const char* what;
        InstalledApp app;
        std::vector<InstalledApp> others;
        std::set<QString> expected;
    };
    // Each case searches one application with the others as the rest of the inventory. Only items
    // in the Home location are compared, so matches in the other roots do not disturb the table.
    const std::vector<Case> cases{
        {"by program and package name", thunderbird, {esr}, {"Home/.thunderbird"}},
        {"the browser's folder", esr, {thunderbird, flatpakFirefox}, {"Home/.mozilla"}},
        {"another installed browser keeps it too", esr, {firefox}, {}},
        {"and so for the other", firefox, {esr}, {}},
        {"the platform's folder, a file", keys, {}, {}},
        {"a link, the name alone; the desktop id", studio, {}, {"Home/.com.acme.studio"}},
    };
    for (const Case& c : cases) {
        std::vector<InstalledApp> all{c.app};
        all.insert(all.end(), c.others.begin(), c.others.end());
        const auto found = finder().find(c.app, all, true);
        std::set<QString> inHome;
        for (const LeftoverItem& item : found.items) {
            // Only direct home folders are checked here. Other roots may also yield items for
            // these applications, and those are left to the other tests.
            if (item.location == QLatin1String("Home")) {
                inHome.insert(item.location + "/" + item.name);
                EXPECT_EQ(item.bytes, test::findAllocatedSize(item.url)) << c.what;
                // Home folders of package-installed and Flatpak applications come unselected.
                EXPECT_FALSE(item.isSelected) << c.what << ": the package stays installed";
            }
        }
        EXPECT_EQ(inHome, c.expected) << c.what;
        EXPECT_FALSE(found.incomplete) << c.what;
    }
    // homeItems keeps only folders that lie directly in the home, each once, in input order.
    // .config/thunderbird gives nothing, and the two .mozilla paths give a single entry.
    EXPECT_EQ(LeftoverFinder::homeItems(places, {home / ".thunderbird", home / ".config/thunderbird",
                                                 home / ".mozilla/firefox", home / "x/../.mozilla"}),
              (std::vector<Path>{home / ".thunderbird", home / ".mozilla"}));
}

// Entries that start one program are one application whichever packages they come from: the
// program's name stays theirs. Entries of two programs still make each other's names ambiguous.
TEST_F(LeftoverFinderTest, EntriesOfOneProgramAreOneApplication)
{
    const auto entry = [](const char* id, const char* name, const char* program, const char* package) {
        // The url ends in ".desktop", while the bundle and desktop ids keep the bare id.
        InstalledApp a = installed(Path("/usr/share/applications") / (std::string(id) + ".desktop"),
                                   QString::fromUtf8(name), QString::fromUtf8(id));
        a.desktopId = QString::fromUtf8(id);
        a.programName = QString::fromUtf8(program);
        a.packageName = QString::fromUtf8(package);
        a.origin = AppOrigin::debianPackage;
        return a;
    };
    const InstalledApp writer =
        entry("libreoffice-writer", "LibreOffice Writer", "libreoffice", "libreoffice-writer");
    const InstalledApp calc =
        entry("libreoffice-calc", "LibreOffice Calc", "libreoffice", "libreoffice-calc");
    const InstalledApp viewer = entry("lo-viewer", "Viewer", "lo-viewer", "libreoffice-viewer");
    InstalledApp otherViewer = entry("lo-viewer-2", "Viewer Two", "lo-viewer", "lo-viewer-2");
    // Same program as the viewer but a Flatpak origin: one program still counts as one application
    // across package and Flatpak.
    otherViewer.origin = AppOrigin::userFlatpak;
    // The two tools differ in program name, and the second's name extends the first's. Each keeps
    // its own identifiers, and only the first's cache folder is found.
    const InstalledApp tool = entry("acme-tool", "Acme Tool", "acme", "acme-tool");
    const InstalledApp otherTool = entry("acme-tool-ng", "Acme Tool NG", "acme-ng", "acme-tool-ng");

    tree.file(home / ".config/libreoffice/4/user/registrymodifications.xcu", 9000);
    tree.file(home / ".config/lo-viewer/settings", 500);
    tree.file(home / ".cache/acme-tool/x", 500);

    struct Case
    {
        const char* what;
        std::vector<InstalledApp> apps; // the one searched first
        std::set<QString> expected;
    };
    // Each case searches the first application with the whole list as a complete inventory. The
    // first two cases swap the order to show the claim does not depend on which entry is searched.
    const std::vector<Case> cases{
        {"two packages, one program", {writer, calc}, {"Config/libreoffice"}},
        {"and from the other entry", {calc, writer}, {"Config/libreoffice"}},
        {"a package and a Flatpak of one program", {viewer, otherViewer}, {"Config/lo-viewer"}},
        {"two programs keep their own identifiers", {tool, otherTool}, {"Cache/acme-tool"}},
    };
    for (const Case& c : cases) {
        const auto found = finder().find(c.apps.front(), c.apps, true);
        EXPECT_EQ(placesOf(found.items), c.expected) << c.what;
        // Every item stays unselected, since the applications come from packages or a Flatpak.
        for (const LeftoverItem& item : found.items)
            EXPECT_FALSE(item.isSelected) << c.what << ": the packages stay installed";
    }
}

// An installed application's cache and vendor folders are its data: a browser's folders of the
// browser table, an IDE's folders under "JetBrains" named by its installation, hidden home folders
// named for its program, window class or icon. A launcher names none, a folder another installed
// application claims too is neither's, and nothing is found for an application not installed.
TEST_F(LeftoverFinderTest, AnApplicationsCacheAndVendorFolders)
{
    // Fields go by position in the braces below: id, program, then optional window class, icon,
    // data name and vendor, each empty by default.
    struct Entry
    {
        const char* id;
        const char* program;
        const char* windowClass = "";
        const char* icon = "";
        const char* dataName = "";
        const char* vendor = "";
    };
    // The entry id doubles as display name, bundle id, desktop id and package name, so a case
    // differs only in the fields set through Entry.
    const auto app = [](const Entry& e) {
        InstalledApp a = installed(Path("/usr/share/applications") / (std::string(e.id) + ".desktop"),
                                   QString::fromUtf8(e.id), QString::fromUtf8(e.id));
        a.desktopId = QString::fromUtf8(e.id);
        a.programName = QString::fromUtf8(e.program);
        a.packageName = QString::fromUtf8(e.id);
        a.windowClass = QString::fromUtf8(e.windowClass);
        a.iconName = QString::fromUtf8(e.icon);
        a.productDataName = QString::fromUtf8(e.dataName);
        a.productVendor = QString::fromUtf8(e.vendor);
        a.origin = AppOrigin::debianPackage;
        return a;
    };
    const InstalledApp esr = app({"firefox-esr", "firefox-esr"});
    const InstalledApp firefox = app({"firefox", "firefox"});
    const InstalledApp thunderbird = app({"thunderbird", "thunderbird"});
    const InstalledApp brave = app({"brave-browser", "brave-browser"});
    // Window class "Code" and icon "vscode" give the Config/Code and Home/.vscode items in the
    // editor case.
    const InstalledApp code = app({"code", "code", "Code", "vscode"});
    const InstalledApp pycharm =
        app({"jetbrains-pycharm-ce", "pycharm.sh", "jetbrains-pycharm-ce",
             "/home/u/.local/share/JetBrains/Toolbox/apps/pycharm/bin/pycharm.svg", "PyCharmCE2023.2"});
    const InstalledApp otherPycharm = app({"pycharm-copy", "pycharm-copy.sh", "", "", "PyCharmCE2023.2"});
    // Vendor and data name together: the result lists only the data-named folders under the
    // vendor's folders, never Google/Chrome beside them.
    const InstalledApp studio = app({"android-studio", "studio.sh", "", "", "AndroidStudio2024.1", "Google"});
    // The same data name under another vendor is another product's.
    const InstalledApp otherVendorPycharm =
        app({"pycharm-fork", "pycharm-fork.sh", "", "", "PyCharmCE2023.2", "Acme"});
    // No program name, and the window class and icon name a folder that exists in the home; the
    // case expects nothing found.
    const InstalledApp javaApp = app({"jdownloader", "", "java", "java"});
    const InstalledApp steam = app({"steam", "steam"});
    // Another application whose icon names the same home folder as steam's program. The two claims
    // cancel each other, so neither is given the folder.
    const InstalledApp steamIcon = app({"game", "game", "", "steam"});
    // An absolute icon path. Its file name without the extension names the home folder .acme-logo.
    const InstalledApp tool = app({"acme-tool", "acme-tool", "", "/opt/acme/share/acme-logo.png"});

    tree.file(home / ".mozilla/firefox/profiles.ini", 900);
    tree.file(home / ".cache/mozilla/firefox/abc.default-esr/cache2/entry", 20'000);
    tree.file(home / ".config/BraveSoftware/Brave-Browser/Default/Preferences", 9000);
    tree.file(home / ".cache/BraveSoftware/Brave-Browser/Default/Cache/data", 30'000);
    tree.file(home / ".vscode/extensions/x.json", 13'000);
    tree.file(home / ".config/Code/User/settings.json", 700);
    tree.file(home / ".config/JetBrains/PyCharmCE2023.2/options/other.xml", 800);
    tree.file(home / ".cache/JetBrains/PyCharmCE2023.2/log/idea.log", 5000);
    tree.file(home / ".local/share/JetBrains/PyCharmCE2023.2/plugins/x", 3000);
    tree.file(home / ".config/JetBrains/IdeaIC2023.3/options/other.xml", 800); // another IDE's
    tree.file(home / ".config/Google/AndroidStudio2024.1/options/other.xml", 800);
    tree.file(home / ".cache/Google/AndroidStudio2024.1/log/idea.log", 5000);
    tree.file(home / ".config/Google/Chrome/Default/Preferences", 900); // another product of the vendor's
    tree.file(home / ".java/fonts/x", 300);
    tree.file(home / ".steam/registry.vdf", 300);
    tree.file(home / ".acme-logo/x", 300);

    struct Case
    {
        const char* what;
        std::vector<InstalledApp> apps; // the one searched first
        std::set<QString> expected;
    };
    // Each case searches the first application of its list. The list is also the complete
    // inventory, so the other entries are the rival claims.
    const std::vector<Case> cases{
        {"Firefox ESR: its profiles and its cache", {esr, thunderbird}, {"Home/.mozilla", "Cache/mozilla"}},
        {"two Firefoxes keep them: neither's", {esr, firefox}, {}},
        {"no Firefox installed: not Thunderbird's", {thunderbird, brave}, {}},
        {"Brave by its command", {brave, esr}, {"Config/BraveSoftware", "Cache/BraveSoftware"}},
        {"an editor by program, window class and icon", {code}, {"Config/Code", "Home/.vscode"}},
        {"an IDE by its installation's data name and window class",
         {pycharm, code},
         {"Config/PyCharmCE2023.2", "Cache/PyCharmCE2023.2", "Data/PyCharmCE2023.2"}},
        {"an IDE of another vendor: its own folders under the vendor's, never the vendor's whole",
         {studio, pycharm},
         {"Config/AndroidStudio2024.1", "Cache/AndroidStudio2024.1"}},
        {"the same data name under another vendor is not another claim",
         {pycharm, otherVendorPycharm},
         {"Config/PyCharmCE2023.2", "Cache/PyCharmCE2023.2", "Data/PyCharmCE2023.2"}},
        {"two installations give one data name", {pycharm, otherPycharm}, {}},
        {"a Java application: no launcher names a folder", {javaApp, esr}, {}},
        {"Steam by its program", {steam}, {"Home/.steam"}},
        {"another application's icon claims it too", {steam, steamIcon}, {}},
        {"an absolute icon by its file name", {tool}, {"Home/.acme-logo"}},
    };
    // All cases share the fixture's one tree, so every folder exists in every case. What changes
    // is only which applications are installed and searched.
    for (const Case& c : cases) {
        const auto found = finder().find(c.apps.front(), c.apps, true);
        EXPECT_EQ(placesOf(found.items), c.expected) << c.what;
        for (const LeftoverItem& item : found.items) {
            EXPECT_FALSE(item.isSelected) << c.what << ": the application stays installed";
            EXPECT_EQ(item.bytes, test::findAllocatedSize(item.url)) << c.what;
        }
        EXPECT_FALSE(found.incomplete) << c.what;
    }
}

TEST_F(LeftoverFinderTest, MissingRootsAreNoGapUnreadableOnesAre)
{
    const InstalledApp acme = installed("/opt/acme", "Acme Studio", "com.acme.studio");
    // The fresh home has no roots at all. Missing roots are no gap: nothing is found and the
    // result is complete.
    const auto nothing = finder().find(acme, {acme}, true);
    EXPECT_TRUE(nothing.items.empty());
    EXPECT_FALSE(nothing.incomplete);

    // Everything past this line needs folders that an unprivileged user cannot read, so the rest
    // is skipped where privileges cannot be dropped.
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    const Path open = tree.file(home / ".local/share/com.acme.studio/db", 8000);
    tree.file(home / ".config/com.acme.studio.conf", 700);
    // While dropped, the whole Config root cannot be read: its .conf match is lost and the result
    // is marked incomplete.
    tree.chmod(home / ".config", 0700);
    tree.file(home / ".cache/com.acme.studio/open", 4000);
    tree.file(home / ".cache/com.acme.studio/closed/secret", 4000);
    // Only this subfolder is closed. The Cache folder itself is still found, but its size leaves
    // out the secret file inside.
    tree.chmod(home / ".cache/com.acme.studio/closed", 0700);

    // Declared outside the block, so the result outlives the dropped privileges, which end with
    // the block before the checks run.
    LeftoverFinder::Found found;
    {
        test::DroppedPrivileges dropped;
        found = finder().find(acme, {acme}, true);
    }
    EXPECT_TRUE(found.incomplete);
    EXPECT_EQ(placesOf(found.items), (std::set<QString>{"Data/com.acme.studio", "Cache/com.acme.studio"}));
    // Items run largest first, so the 8000-byte Data folder is at index 0 and Cache at index 1.
    EXPECT_EQ(found.items[0].bytes, test::findAllocatedSize(open)); // read in full while dropped
    // The Cache folder's bytes equal the open file's allocated size alone; the closed folder adds
    // nothing.
    EXPECT_EQ(found.items[1].bytes, test::findAllocatedSize(home / ".cache/com.acme.studio/open"));

    // With full privileges the same tree gives all three items, including the .conf in Config, and
    // nothing is missing.
    const auto asRoot = finder().find(acme, {acme}, true);
    EXPECT_FALSE(asRoot.incomplete);
    EXPECT_EQ(asRoot.items.size(), 3u);
}

TEST_F(LeftoverFinderTest, OrphanMatcher)
{
    const InstalledApp acme = installed("/opt/acme", "Acme Studio", "com.acme.studio");
    // An application without a bundle identifier; the matcher has to cope with an inventory entry
    // that has no identifier.
    const InstalledApp anonymous = installed("/opt/anon", "Anon");
    auto locator = std::make_shared<test::FakeAppLocator>();
    locator->install("com.elsewhere.viewer", "/srv/viewer");

    // An incomplete listing gives no matcher at all, and the locator is never asked anything.
    EXPECT_FALSE(LeftoverFinder::orphanMatcher(AppScanner::Listing{{acme}, false}, locator).has_value());
    EXPECT_TRUE(locator->questions().empty());

    const auto matcher = LeftoverFinder::orphanMatcher(AppScanner::Listing{{acme, anonymous}, true}, locator);
    ASSERT_TRUE(matcher.has_value());
    // Each name is paired with whether the matcher calls it an orphan. The comments give the rule
    // that rejects each false case.
    const std::vector<std::pair<const char*, bool>> cases{
        {"com.oldvendor.tool.plist", true},
        {"COM.OldVendor.Tool.PLIST", true},
        {"com.vendor.thing.savedState.plist", true},
        {"org.gone.app.binarycookies", true},
        {"com.acme.oldtool", false},         // shares "acme" with an installed identifier
        {"acme.tool", false},                // two parts
        {"com..tool", false},                // an empty part
        {".com.gone.tool", false},           // an empty part
        {"group.com.gone.shared", false},    // "group"
        {"com.gone.systemgroup.x", false},   // "systemgroup"
        {"ABCDE12345.com.gone.tool", false}, // a team identifier first
        {"com.apple.Safari.plist", false},   // the system's own
        {"abc.com.apple.xyz", false},
        {"x.y.com.apple", false},
        {"com.app.helper", false},             // generic parts only
        {"com.elsewhere.viewer.plist", false}, // installed where the inventory does not look
        {"Com.Elsewhere.Viewer", false},
    };
    // Structured bindings unpack each name and its expected answer.
    for (const auto& [name, orphaned] : cases)
        EXPECT_EQ((*matcher)(QString::fromUtf8(name)), orphaned) << name;
    // Only names that passed the other tests reach the look-up, as lower-case candidates.
    const auto questions = locator->questions();
    EXPECT_EQ(std::set<QString>(questions.begin(), questions.end()),
              (std::set<QString>{"com.oldvendor.tool", "com.vendor.thing.savedstate", "org.gone.app",
                                 "com.elsewhere.viewer"}));

    // Without a look-up of its own the matcher asks the inventory's index.
    const InventoryAppLocator index({acme, anonymous});
    // The index matches identifiers regardless of case. An empty or unknown identifier finds no
    // url.
    EXPECT_EQ(index.urlForApplication("COM.ACME.STUDIO"), std::optional<Path>("/opt/acme"));
    EXPECT_FALSE(index.urlForApplication("").has_value());
    EXPECT_FALSE(index.urlForApplication("com.other").has_value());
    // With no locator passed, the matcher asks the inventory's index. acme's own identifier is
    // then found and is not an orphan.
    const auto own = LeftoverFinder::orphanMatcher(AppScanner::Listing{{acme}, true});
    ASSERT_TRUE(own.has_value());
    EXPECT_TRUE((*own)("com.oldvendor.tool.plist"));
    EXPECT_FALSE((*own)("com.acme.studio.plist"));
}

TEST_F(LeftoverFinderTest, FindsOldOrphansInTheirRootsOnly)
{
    // The oldest and largest orphan, at 90 days and 9000 bytes; it should come first in the
    // result.
    const Path old = aged(".config/com.oldvendor.tool", 90, 9000);
    // Exactly 60 days old is old enough: the age limit includes its own bound.
    aged(".local/share/com.gone.exactly60", 60, 7000);
    aged(".var/app/com.gone.just-under", 60, 7000, -60); // one minute short of 60 days
    aged(".config/com.gone.fiftynine", 59, 7000);
    aged(".local/share/com.gone.future", -3, 7000); // dated in the future
    aged(".var/app/com.gone.cookies", 400, 5000);
    aged(".var/app/.com.gone.hidden", 400, 5000);
    aged(".var/app/com.acme.oldtool", 400, 5000); // not an orphan
    // Old identifiers in the Cache, State and Autostart roots are never offered, since only three
    // roots are searched for orphans.
    for (const char* root : {".cache", ".local/state", ".config/autostart"})
        aged(std::string(root) + "/com.gone.elsewhere", 400, 5000);
    // An empty, readable orphan folder is dropped without a gap.
    const Path empty = tree.folder(home / ".var/app/com.gone.empty");
    // Old but empty; the test expects it not among the results, and the result still complete.
    tree.setMtime(empty, clock->now().addSecs(-400 * kDay));

    // The inventory holds only acme, so com.acme.oldtool shares a part with an installed
    // identifier and is no orphan.
    const InstalledApp acme = installed("/opt/acme", "Acme Studio", "com.acme.studio");
    const auto matcher = LeftoverFinder::orphanMatcher(AppScanner::Listing{{acme}, true});
    ASSERT_TRUE(matcher.has_value());
    // The matcher's look-up is the inventory's own index. The clock is the fixture's, so 60 days
    // are counted from the fake now.
    const auto orphans = finder().findOrphans(*matcher);
    EXPECT_FALSE(orphans.incomplete);
    // Orphan items are named "Location · name", with a middle dot (U+00B7) between the two.
    EXPECT_EQ(placesOf(orphans.items), (std::set<QString>{
                                           QStringLiteral("Config \u00B7 com.oldvendor.tool"),
                                           QStringLiteral("Data \u00B7 com.gone.exactly60"),
                                           QStringLiteral("Flatpak Data \u00B7 com.gone.cookies"),
                                       }));
    expectLargestFirst(orphans.items);
    for (const ScanItem& item : orphans.items) {
        EXPECT_FALSE(item.isSelected);
        EXPECT_EQ(item.bytes, test::findAllocatedSize(item.url)) << item.url;
        // The items here are single files, so an item's modified time is the file's own
        // modification time as FileSystem().status reports it.
        EXPECT_EQ(item.modified, FileSystem().status(item.url)->modified) << item.url;
    }
    // The first item is the 90-day-old file, the largest at 9000 bytes.
    EXPECT_EQ(orphans.items.front().url, old);
}

// A removed application's folder is as old as the newest thing written in it. Its folders' own times
// do not count: moving something out of it and back (a clean and its undo) sets them to now and writes
// nothing.
TEST_F(LeftoverFinderTest, AnOrphanFolderIsAsOldAsTheNewestThingWrittenInIt)
{
    // 120 days back, well past the 60-day limit.
    const QDateTime old = clock->now().addSecs(-120 * kDay);
    const auto removedFlatpak = [&](const std::string& id) {
        const Path folder = home / ".var/app" / id;
        tree.file(folder / "cache/fontconfig/a-le64.cache-7", 8000);
        tree.file(folder / "config/app.conf", 1500);
        tree.file(folder / "data/logs/log1.txt", 3000);
        // Sets every entry of the folder, folders and files alike, to the old time before a row
        // changes some of them.
        tree.setMtimeOfTree(folder, old);
        return folder;
    };
    const struct
    {
        const char* what;
        std::function<void(const Path& folder)> change;
        bool offered;
    } rows[] = {
        {"untouched for 120 days", [](const Path&) {}, true},
        {"its folders' times now, as a move out and back leaves them",
         [&](const Path& folder) {
             // The folder itself (the empty path) and three subfolders get the present time; no
             // file inside changes.
             for (const char* inside : {"", "cache", "cache/fontconfig", "data/logs"})
                 tree.setMtime(folder / inside, clock->now());
         },
         true},
        {"one file deep inside written yesterday",
         [&](const Path& folder) {
             tree.setMtime(folder / "data/logs/log1.txt", clock->now().addSecs(-kDay));
         },
         false},
        {"a link made yesterday",
         [&](const Path& folder) {
             // The link's own time is set to yesterday. Its target, app.conf, keeps the old time.
             tree.setMtime(tree.symlink("app.conf", folder / "config/current"), clock->now().addSecs(-kDay));
         },
         false},
        {"a file dated in the future",
         [&](const Path& folder) {
             tree.setMtime(folder / "config/app.conf", clock->now().addSecs(3 * kDay));
         },
         false},
    };
    // An empty but complete inventory, and a locator that is given nothing to know. Each test
    // folder's id passes the matcher, so only its age decides.
    const auto matcher = LeftoverFinder::orphanMatcher(AppScanner::Listing{{}, true},
                                                       std::make_shared<test::FakeAppLocator>());
    ASSERT_TRUE(matcher.has_value());
    int index = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A distinct id per row, so no row finds a folder made for another.
        const std::string id = "com.gone.App" + std::to_string(index++);
        const Path folder = removedFlatpak(id);
        row.change(folder);
        const auto orphans = finder().findOrphans(*matcher);
        EXPECT_FALSE(orphans.incomplete);
        const auto found = std::find_if(orphans.items.begin(), orphans.items.end(),
                                        [&](const ScanItem& item) { return item.url == folder; });
        // ASSERT stops the row before the checks below dereference found when the folder is
        // missing.
        ASSERT_EQ(found != orphans.items.end(), row.offered);
        if (row.offered) {
            EXPECT_EQ(found->bytes, test::findAllocatedSize(folder));
            // The item's time is the newest time among what was written inside, here the old time
            // of the files, not the newer times of its folders.
            EXPECT_EQ(found->modified, old) << "dated by what was written in it";
        }
        // The folder is removed so that later rows search a home without it.
        std::filesystem::remove_all(folder);
    }
}

// What a clean moves out of a removed application's folder and its undo puts back leave it on offer:
// renames change the times of the folders they pass through, never the files' own.
TEST_F(LeftoverFinderTest, AnOrphanStaysOfferedAfterItsCacheWentAndCameBack)
{
    const Path folder = home / ".var/app/us.zoom.Zoom";
    tree.file(folder / "cache/fontconfig/a-le64.cache-7", 8000);
    tree.file(folder / "config/zoomus.conf", 1500);
    tree.setMtimeOfTree(folder, clock->now().addSecs(-120 * kDay));
    const auto matcher = LeftoverFinder::orphanMatcher(AppScanner::Listing{{}, true},
                                                       std::make_shared<test::FakeAppLocator>());
    ASSERT_TRUE(matcher.has_value());
    const auto offered = [&] {
        const auto orphans = finder().findOrphans(*matcher);
        return std::any_of(orphans.items.begin(), orphans.items.end(),
                           [&](const ScanItem& item) { return item.url == folder; });
    };
    ASSERT_TRUE(offered());

    // The clean: the cache to the Trash (another folder of the same volume); the folder's time is now.
    const Path trashed = tree.folder("trash/files") / "cache";
    std::filesystem::rename(folder / "cache", trashed);
    // Makes sure the move really did change the folder's time. Without that, the checks that
    // follow would prove nothing.
    ASSERT_GT(FileSystem().status(folder)->modified, clock->now().addSecs(-kDay))
        << "the move did not touch the folder's time: the case shows nothing";
    EXPECT_TRUE(offered()) << "after the clean";
    // The undo.
    std::filesystem::rename(trashed, folder / "cache");
    EXPECT_TRUE(offered()) << "after the undo";
}

// A removed Debian package's folder in the config or data home is offered, unselected and whole, only
// when its name is exactly a package dpkg keeps in the "config-files" state, nothing the system still
// knows answers to the name and nothing in it was written for 60 days. Each decoy fails one of these.
TEST_F(LeftoverFinderTest, ARemovedPackagesFolderIsALeftoverOnlyUnderTheStrictRule)
{
    // Two dpkg status records: the first package is removed and keeps only its configuration
    // files, and the second is installed.
    const QByteArray removed =
        "Package: skypeforlinux\nStatus: deinstall ok config-files\nArchitecture: amd64\n"
        "Version: 8.110.76.107\n\n"
        "Package: nano\nStatus: install ok installed\nArchitecture: amd64\nVersion: 7.2-1\n\n";
    const struct
    {
        const char* what;
        std::function<void(test::TempTree& tree, const Path& home, const Path& root)> change;
        const char* folder; // where the leftover lies in the home
        // Each row gives its own status text. The default is empty, and most rows pass the removed
        // text above.
        QByteArray status = {};
        bool offered = false;
        // Limits for reading the dpkg database; the default value places no special limit on a
        // row.
        DpkgLimits limits = {};
    } rows[] = {
        {"its folder in the config home", {}, ".config/skypeforlinux", removed, true},
        {"its folder in the data home", {}, ".local/share/skypeforlinux", removed, true},
        {"in the cache home: a User Caches row", {}, ".cache/skypeforlinux", removed, false},
        {"the name in another case", {}, ".config/SkypeForLinux", removed, false},
        {"no such package removed",
         {},
         ".config/skypeforlinux",
         "Package: nano\nStatus: install ok installed\n\n",
         false},
        {"installed for another architecture",
         {},
         ".config/skypeforlinux",
         removed + "Package: skypeforlinux\nStatus: install ok installed\nArchitecture: i386\n\n",
         false},
        {"a desktop entry starts a program of that name",
         [](test::TempTree& t, const Path& h, const Path&) {
             t.fileWithContent(h / ".local/share/applications/skype.desktop",
                               "[Desktop Entry]\nType=Application\nName=Skype\nExec=" +
                                   QByteArray::fromStdString(h.native()) + "/Apps/Skype/skypeforlinux %U\n");
         },
         ".config/skypeforlinux", removed, false},
        {"a system entry's window class",
         [](test::TempTree& t, const Path&, const Path& r) {
             t.fileWithContent(r / "usr/share/applications/skype.desktop",
                               "[Desktop Entry]\nType=Application\nName=Skype\nNoDisplay=true\nExec=skype\n"
                               "StartupWMClass=SkypeForLinux\n");
         },
         ".config/skypeforlinux", removed, false},
        {"a program of that name in ~/.local/bin",
         [](test::TempTree& t, const Path& h, const Path&) { t.file(h / ".local/bin/skypeforlinux", 100); },
         ".config/skypeforlinux", removed, false},
        {"a program of that name in /usr/bin",
         [](test::TempTree& t, const Path&, const Path& r) { t.file(r / "usr/bin/SkypeForLinux", 100); },
         ".config/skypeforlinux", removed, false},
        {"a Flatpak of that name",
         [](test::TempTree& t, const Path&, const Path& r) {
             t.folder(r / "var/lib/flatpak/app/skypeforlinux");
         },
         ".config/skypeforlinux", removed, false},
        {"a Flatpak's entry runs a command of that name",
         [](test::TempTree& t, const Path& h, const Path&) {
             t.fileWithContent(h / ".local/share/flatpak/exports/share/applications/com.skype.Client.desktop",
                               "[Desktop Entry]\nType=Application\nName=Skype\nExec=/usr/bin/flatpak run "
                               "--branch=stable --arch=x86_64 --command=skypeforlinux com.skype.Client\n");
         },
         ".config/skypeforlinux", removed, false},
        {"a Flatpak whose id ends in the name, in another case",
         [](test::TempTree& t, const Path&, const Path& r) {
             t.folder(r / "var/lib/flatpak/app/com.skype.SkypeForLinux");
         },
         ".config/skypeforlinux", removed, false},
        {"one file written yesterday",
         [](test::TempTree& t, const Path& h, const Path&) {
             // Real current time, as for the tree's age below: the finder built below gets no fake
             // clock.
             t.setMtime(h / ".config/skypeforlinux/logs/skype-startup.log",
                        QDateTime::currentDateTime().addSecs(-kDay));
         },
         ".config/skypeforlinux", removed, false},
        {"records that cannot be read whole", {}, ".config/skypeforlinux", removed, false, DpkgLimits{16}},
        {"a folder the desktop keeps",
         {},
         ".config/systemd",
         "Package: systemd\nStatus: deinstall ok config-files\n\n",
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh home and a fresh system root per row: every path the rules look at, such as
        // usr/bin, var/lib/flatpak and var/lib/dpkg/status, lies under this root.
        test::TempTree fixture;
        const Path h = fixture.folder("home");
        const Path root = fixture.folder("root");
        fixture.fileWithContent(root / "var/lib/dpkg/status", row.status);
        const Path folder = h / row.folder;
        fixture.file(folder / "Local Storage/leveldb/000003.log", 9000);
        fixture.file(folder / "logs/skype-startup.log", 4000);
        fixture.file(folder / "settings.json", 500);
        // 160 days back from the real present, well past the 60-day limit, so only the row's own
        // change can make a folder too young.
        fixture.setMtimeOfTree(folder, QDateTime::currentDateTime().addSecs(-160 * kDay));
        if (row.change)
            row.change(fixture, h, root);
        // The system root is passed to the places, so the system's applications, programs and
        // Flatpaks are looked for beneath it.
        const Places at = Places::resolveWith(h, {}, root, std::nullopt);

        const AppScanner::Listing inventory{{}, true};
        // forSystem may return no value; value_or(nullptr) then passes no dpkg source to
        // findOrphans.
        const auto debs =
            DebLeftovers::forSystem(at, FileSystem(), inventory, DpkgDatabase(root, row.limits));
        const auto identifiers =
            LeftoverFinder::orphanMatcher(inventory, std::make_shared<test::FakeAppLocator>());
        ASSERT_TRUE(identifiers.has_value());
        // No clock argument here, so the finder's time is not the fixture's fake clock; the ages
        // above therefore use QDateTime::currentDateTime.
        const auto orphans = LeftoverFinder(FileSystem(), BoundedSizer(), at)
                                 .findOrphans(*identifiers, {}, debs.value_or(nullptr));
        EXPECT_FALSE(orphans.incomplete);
        // At most the one planted folder may be offered; every decoy row must yield nothing at
        // all.
        ASSERT_EQ(orphans.items.size(), row.offered ? 1u : 0u);
        if (row.offered) {
            const ScanItem& item = orphans.items.front();
            EXPECT_EQ(item.url, folder);
            EXPECT_FALSE(item.isSelected);
            // The size covers every file inside the folder.
            EXPECT_EQ(item.bytes, test::findAllocatedSize(folder)) << "everything inside belongs to it";
        }
    }
}

TEST_F(LeftoverFinderTest, CancellationReturnsTheOrphansFoundSoFar)
{
    aged(".var/app/com.gone.first", 400, 5000);
    aged(".config/com.gone.second", 400, 9000);
    aged(".local/share/com.gone.third", 400, 5000);
    std::stop_source stop;
    auto locator = std::make_shared<test::FakeAppLocator>();
    // The locator asks to stop as it is questioned about the second candidate, so the search halts
    // right after that answer.
    locator->onQuestion([&](const QString& id) {
        if (id == "com.gone.second")
            stop.request_stop();
    });
    const auto matcher = LeftoverFinder::orphanMatcher(AppScanner::Listing{{}, true}, locator);
    ASSERT_TRUE(matcher.has_value());
    // Roots are searched in the orphan-root order: Flatpak Data, then Config, then Data. The third
    // candidate is never reached.
    const auto orphans = finder().findOrphans(*matcher, stop.get_token());
    // A stopped search is not an incomplete one: the flag stays false, and the orphans found so
    // far are returned.
    EXPECT_FALSE(orphans.incomplete);
    EXPECT_EQ(placesOf(orphans.items),
              (std::set<QString>{QStringLiteral("Config \u00B7 com.gone.second"),
                                 QStringLiteral("Flatpak Data \u00B7 com.gone.first")}));
    // Only two questions were asked, which shows the search stopped before the Data root.
    EXPECT_EQ(locator->questions().size(), 2u);
}

TEST_F(LeftoverFinderTest, UnreadableOrphansMakeTheResultIncomplete)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    const Path open = aged(".var/app/com.gone.open", 400, 5000);
    // A 0-byte file with its mode set to 0600. While privileges are dropped the test expects it to
    // make the result incomplete.
    tree.chmod(aged(".config/com.gone.closed", 400, 0), 0600); // 0 bytes and unreadable
    const auto matcher = LeftoverFinder::orphanMatcher(AppScanner::Listing{{}, true},
                                                       std::make_shared<test::FakeAppLocator>());
    ASSERT_TRUE(matcher.has_value());

    // Declared outside the block, so the result survives the end of the dropped privileges.
    LeftoverFinder::Orphans orphans;
    {
        test::DroppedPrivileges dropped;
        orphans = finder().findOrphans(*matcher);
    }
    EXPECT_TRUE(orphans.incomplete);
    ASSERT_EQ(orphans.items.size(), 1u);
    EXPECT_EQ(orphans.items[0].url, open);
    EXPECT_EQ(orphans.items[0].bytes, test::findAllocatedSize(open));

    // With full privileges the closed file is readable but empty, so it is dropped like any empty
    // orphan: one item, and nothing is missing.
    const auto asRoot = finder().findOrphans(*matcher);
    EXPECT_FALSE(asRoot.incomplete);
    EXPECT_EQ(asRoot.items.size(), 1u);
}

} // namespace
} // namespace qm
