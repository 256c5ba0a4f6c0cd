/*
 * Tests PrivacyScanner by building fixture home folders in a temporary tree, with real SQLite
 * files and sized cache folders, then running scan and comparing the items it returns. Each result
 * is projected onto Seen (browser, kind, image, path), so one EXPECT_EQ checks both contents and
 * order, while ids, sizes and selection are checked separately. The helpers cache, history,
 * cookies and chromiumItems build expected values, and the fixture methods database, cacheFolder
 * and chromiumProfile lay out the data they describe. The cases cover profiles.ini parsing, the
 * Firefox fallback choice, profile suffixes, table order, Flatpak and snap layouts, links and the
 * SafetyGuard filter, unreadable places and cancellation.
 */
#include "core/privacy/PrivacyScanner.h"

#include "core/browsers/BrowserTable.h"
#include "core/cleaning/SafetyGuard.h"
#include "support/PrivilegeDrop.h"
#include "support/SizeOracle.h"
#include "support/SqliteFile.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

namespace qm {
namespace {

using namespace std::chrono_literals;

// Joins a kind to a profile name, as in "History" + kDash + "Default", when an installation has
// more than one profile folder.
const QString kDash = QStringLiteral(" \u2014 ");

// What a test compares of an item: browser, kind, image and path.
struct Seen
{
    QString browser;
    QString kind;
    QString image;
    // The item's path. It is compared as a Path, so a path holding bytes that are not UTF-8 still
    // matches exactly.
    Path url;

    // The defaulted equality compares all four fields, so comparing vectors of Seen checks the
    // order of items as well as their contents.
    bool operator==(const Seen&) const = default;
};

// gtest uses this to print Seen values in failure messages, with the fields joined by " | " so a
// mismatched row can be read at a glance.
void PrintTo(const Seen& s, std::ostream* os)
{
    *os << s.browser.toStdString() << " | " << s.kind.toStdString() << " | " << s.image.toStdString() << " | "
        << s.url.native();
}

// Keeps the order of the scan output. It drops id, bytes and isSelected, which the tests check on
// their own.
std::vector<Seen> seen(const std::vector<PrivacyItem>& items)
{
    std::vector<Seen> out;
    for (const PrivacyItem& item : items)
        out.push_back({item.browser, item.kind, item.systemImage, item.url});
    return out;
}

Seen cache(const QString& browser, const Path& url)
{
    // Every cache item carries the kind "Cache" and this image. History and cookie kinds are
    // passed in because they may carry a profile suffix or Firefox's "History & Bookmarks".
    return {browser, QStringLiteral("Cache"), QStringLiteral("photo.stack"), url};
}

Seen history(const QString& browser, const QString& kind, const Path& url)
{
    return {browser, kind, QStringLiteral("clock.arrow.circlepath"), url};
}

Seen cookies(const QString& browser, const QString& kind, const Path& url)
{
    return {browser, kind, QStringLiteral("info.circle"), url};
}

// What one Chromium-family installation with one profile gives: its cache, then the profile's
// history and both cookie databases.
std::vector<Seen> chromiumItems(const QString& browser, const Path& cacheDir, const Path& profile)
{
    // The order cache, History, Cookies, Network/Cookies is the order the scan is expected to give
    // for each installation.
    return {cache(browser, cacheDir), history(browser, "History", profile / "History"),
            cookies(browser, "Cookies", profile / "Cookies"),
            cookies(browser, "Cookies", profile / "Network/Cookies")};
}

// Each test gets a fresh TempTree, and its home paths are derived from that tree.
class PrivacyScannerTest : public ::testing::Test
{
protected:
    // Declared before the Path members because members are initialised in declaration order, and
    // home calls tree.folder.
    test::TempTree tree;
    Path home = tree.folder("home");
    Path config = home / ".config";
    Path caches = home / ".cache";
    Path firefox = home / ".mozilla/firefox";
    // A Firefox profile's cache is looked for here under the profile's folder name, for example
    // firefoxCaches / "x.default-release".
    Path firefoxCaches = caches / "mozilla/firefox";
    // Each Flatpak app id gets a folder here. The tests lay out config, cache and .mozilla inside
    // it as the sandbox would.
    Path flatpaks = home / ".var/app";

    // The places of a fixture home with every XDG variable unset.
    static Places placesOf(const Path& h) { return Places::resolve(h, {}); }
    // Builds a scanner over any home. Cases that use their own TempTree call this instead of
    // scanner().
    static PrivacyScanner scannerOf(const Path& h)
    {
        return PrivacyScanner(FileSystem(), BoundedSizer(), placesOf(h));
    }
    PrivacyScanner scanner() const { return scannerOf(home); }

    // A real SQLite database, its folders made first.
    Path database(const Path& path)
    {
        tree.folder(path.parent_path());
        test::makeSqliteFile(path);
        // Returns the path so a caller can both create the database and bind the path in one line.
        return path;
    }

    // A cache folder holding a few files of different sizes, one of them in a subfolder.
    Path cacheFolder(const Path& path)
    {
        // The sizes differ and one file sits in a subfolder. A measurement that took only one file
        // or only the top level would then differ from findAllocatedSize.
        tree.file(path / "data_0", 5000);
        tree.file(path / "Cache_Data/f_000001", 70'000);
        tree.file(path / "index", 100);
        return path;
    }

    // A Chromium profile with "History", "Cookies" and "Network/Cookies".
    Path chromiumProfile(const Path& dataFolder, const Path& name)
    {
        // Returns the profile folder so expected item paths can be built from it.
        const Path profile = dataFolder / name;
        database(profile / "History");
        database(profile / "Cookies");
        database(profile / "Network/Cookies");
        return profile;
    }
};

TEST_F(PrivacyScannerTest, AllowedRootsAndSideFiles)
{
    // The roots are compared only as computed paths; "/h" is never created.
    const Places places = placesOf("/h");
    EXPECT_EQ(PrivacyScanner::allowedRoots(places), BrowserTable::allowedRoots(places));
    EXPECT_EQ(PrivacyScanner::allowedRoots(), BrowserTable::allowedRoots(Places::current()));

    // Appended to the raw bytes, whether or not anything is there, a name that is not UTF-8 included.
    const Path profile = tree.folder(config / "google-chrome" / std::string("P\xff"));
    const Path db = database(profile / "History");
    // Only the -wal file exists, yet all three names come back, always in the order wal, shm,
    // journal.
    tree.file(db.native() + "-wal", 10);
    const std::vector<Path> sidecars = PrivacyScanner::sqliteSidecars(db);
    ASSERT_EQ(sidecars.size(), 3u);
    EXPECT_EQ(sidecars[0].native(), db.native() + "-wal");
    EXPECT_EQ(sidecars[1].native(), db.native() + "-shm");
    EXPECT_EQ(sidecars[2].native(), db.native() + "-journal");
    // A path that does not exist still yields its three sidecar names.
    EXPECT_EQ(PrivacyScanner::sqliteSidecars("/nowhere/places.sqlite"),
              (std::vector<Path>{"/nowhere/places.sqlite-wal", "/nowhere/places.sqlite-shm",
                                 "/nowhere/places.sqlite-journal"}));
}

TEST_F(PrivacyScannerTest, ProfilesIniParsing)
{
    struct Case
    {
        const char* what;
        QString ini;
        // nullopt means nothing is designated. An empty QString is a designation of its own: as
        // FirefoxProfileFromProfilesIni shows, it makes the Firefox folder itself the profile.
        std::optional<QString> expected;
    };
    // The cases set the order of choice. First comes a single Install section's Default. Next
    // comes the first profile with Default exactly 1 and a Path. Last comes the first of several
    // Install sections that has a Default. Keys are exact and case-sensitive, the first duplicate
    // wins, lines are trimmed of spaces and tabs only, and several line-end characters split
    // lines.
    const std::vector<Case> cases{
        {"one install section wins over a profile marked default",
         "[Install4F96D1932A9F858E]\nDefault=Profiles/inst.default-release\nLocked=1\n\n"
         "[Profile0]\nName=default\nIsRelative=1\nPath=Profiles/old.default\nDefault=1\n",
         "Profiles/inst.default-release"},
        {"two install sections: the profile marked default",
         "[Install1111]\nDefault=Profiles/one\n[Install2222]\nDefault=Profiles/two\n"
         "[Profile1]\nPath=Profiles/other\n[Profile0]\nPath=Profiles/chosen.default\nDefault=1\n",
         "Profiles/chosen.default"},
        {"two install sections and no marked profile: the first install's",
         "[Profile0]\nPath=Profiles/p\n[Install1111]\nLocked=1\n[Install2222]\nDefault=Profiles/two\n"
         "[Install3333]\nDefault=Profiles/three\n",
         "Profiles/two"},
        {"one install section without Default: the marked profile",
         "[Install1111]\nLocked=1\n[Profile0]\nDefault=1\nPath=/abs/profile\n", "/abs/profile"},
        {"Default other than exactly 1 is passed over",
         "[Profile0]\nDefault=true\nPath=a\n[Profile1]\nDefault=1 \nPath=b\n[Profile2]\nDefault=01\nPath=c\n",
         "b"}, // trailing blanks go with the line, so "1 " reads as "1"
        {"a marked profile without Path is passed over",
         "[Profile0]\nDefault=1\n[Profile1]\nDefault=1\nPath=x\n", "x"},
        {"blanks around = define nothing",
         "[Install1111]\nDefault =Profiles/a\n[Profile0]\nDefault= 1\nPath=p\n[Profile1]\nPath "
         "=q\nDefault=1\n",
         std::nullopt},
        {"an empty value is a value", "[Install1111]\nDefault=\n[Profile0]\nDefault=1\nPath=p\n", QString()},
        {"lines before the first header match nothing",
         "Default=Profiles/top\nPath=top\n[General]\nVersion=2\n", std::nullopt},
        {"a later duplicate is ignored", "[Install1111]\nDefault=first\nDefault=second\n", "first"},
        {"a header line cannot define a key", "[Install1111]\nLocked=1\n[Profile0 Default=1]\nPath=p\n",
         std::nullopt},
        {"keys are case-sensitive", "[Install1111]\ndefault=low\n[install2222]\nDefault=x\n", std::nullopt},
        {"indented lines and headers are trimmed of spaces and tabs",
         "  \t[Install1111]\t\n\t Default=Profiles/t \t\n", "Profiles/t"},
        {"CRLF line ends", "[Install1111]\r\nDefault=Profiles/crlf\r\n[Profile0]\r\nDefault=1\r\nPath=p\r\n",
         "Profiles/crlf"},
        {"CR line ends", "[Install1111]\rDefault=Profiles/cr\r", "Profiles/cr"},
        {"LINE SEPARATOR, NEL, VT and FF end lines",
         QStringLiteral("[Profile0]\u2028Path=Profiles/ls\u0085Default=1\u000B[Install1]\u000CLocked=1"),
         "Profiles/ls"},
        {"a no-break space is not trimmed", QStringLiteral("\u00A0[Install1111]\nDefault=nbsp\n"),
         std::nullopt},
        {"empty text", QString(), std::nullopt},
    };
    // Each case's label is streamed into the failure message, so a failing row names itself.
    for (const Case& c : cases)
        EXPECT_EQ(PrivacyScanner::firefoxDefaultPath(c.ini), c.expected) << c.what;
}

TEST_F(PrivacyScannerTest, NothingInstalledFindsNothing)
{
    // Scans a home with nothing in it first.
    EXPECT_TRUE(scanner().scan().empty());
    // Empty folders where browsers are looked for still give no items, so a folder existing is not
    // enough to produce one.
    tree.folder(caches);
    tree.folder(config / "google-chrome");
    tree.folder(firefox);
    tree.folder(firefoxCaches);
    tree.folder(flatpaks / "com.google.Chrome/config/google-chrome");
    EXPECT_TRUE(scanner().scan().empty());
}

TEST_F(PrivacyScannerTest, OneDefaultProfileHasNoSuffix)
{
    const Path chrome = config / "google-chrome";
    const Path cacheDir = cacheFolder(caches / "google-chrome");
    const Path profile = chromiumProfile(chrome, "Default");
    // The next three entries lie beside Default but must not count as profiles. If any did,
    // Default would gain a suffix and the expected kinds would not match.
    tree.file(chrome / "Local State", 300); // a file beside the profile is no profile
    tree.folder(chrome / ".hidden");        // nor is a hidden folder
    tree.folder(home / "elsewhere/Profile 9");
    // The link points to a real folder, so it is excluded for being a link, not for being missing.
    tree.symlink(home / "elsewhere/Profile 9", chrome / "Profile 9"); // nor a link to a folder

    const auto items = scanner().scan();
    const QString chromeName = QStringLiteral("Google Chrome");
    const std::vector<Seen> expected{
        cache(chromeName, cacheDir),
        history(chromeName, "History", profile / "History"),
        cookies(chromeName, "Cookies", profile / "Cookies"),
        cookies(chromeName, "Cookies", profile / "Network/Cookies"),
    };
    // With Default as the only profile, the kinds carry no profile suffix.
    EXPECT_EQ(seen(items), expected);
    std::set<QUuid> ids;
    for (const PrivacyItem& item : items) {
        // Every item starts unselected.
        EXPECT_FALSE(item.isSelected) << item.url;
        // bytes must equal the allocated size on disk. Each item holds real data, so it must also
        // be above zero.
        EXPECT_EQ(item.bytes, test::findAllocatedSize(item.url)) << item.url;
        EXPECT_GT(item.bytes, 0) << item.url;
        // Ids are collected in a set; if the set is as large as the item list, no two items share
        // an id.
        ids.insert(item.id);
    }
    EXPECT_EQ(ids.size(), items.size());
    // Every scan makes new items.
    const auto again = scanner().scan();
    ASSERT_EQ(again.size(), items.size());
    // A second scan over the same tree gives a fresh id, even for the first item.
    EXPECT_NE(again.front().id, items.front().id);
}

// Any folder beside Default, even one holding no data, makes every profile's kinds carry its own
// suffix.
TEST_F(PrivacyScannerTest, SecondFolderBesideDefaultGivesEveryProfileItsSuffix)
{
    struct Case
    {
        const char* what;
        const char* second;
        bool secondHoldsData;
    };
    const std::vector<Case> cases{
        {"a second profile", "Profile 1", true},
        {"any other folder", "Crashpad", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A local tree per case, so the second folder from one case cannot leak into the next.
        test::TempTree local;
        const Path h = local.folder("home");
        const Path edge = h / ".config/microsoft-edge";
        const Path def = edge / "Default";
        // Made by hand because this case calls makeSqliteFile directly rather than the fixture's
        // database helper. No cache folder is made, so no Cache item is expected.
        local.folder(def / "Network");
        test::makeSqliteFile(def / "History");
        test::makeSqliteFile(def / "Network/Cookies");
        const Path second = local.folder(edge / c.second);
        // Only the second profile gets data. "Crashpad" stays empty and adds no item, yet it still
        // forces the suffix on Default's kinds.
        if (c.secondHoldsData)
            test::makeSqliteFile(second / "Cookies");

        const auto items = scannerOf(h).scan();
        const QString name = QStringLiteral("Microsoft Edge");
        const std::vector<Seen> ofDefault{
            history(name, "History" + kDash + "Default", def / "History"),
            cookies(name, "Cookies" + kDash + "Default", def / "Network/Cookies"),
        };
        std::vector<Seen> ofSecond;
        if (c.secondHoldsData)
            ofSecond.push_back(cookies(name, "Cookies" + kDash + c.second, second / "Cookies"));
        // Profiles come in listing order, whichever that is; each keeps its own items together.
        std::vector<Seen> defaultFirst = ofDefault;
        defaultFirst.insert(defaultFirst.end(), ofSecond.begin(), ofSecond.end());
        std::vector<Seen> secondFirst = ofSecond;
        secondFirst.insert(secondFirst.end(), ofDefault.begin(), ofDefault.end());
        const std::vector<Seen> actual = seen(items);
        // Either order is accepted, as long as each profile's items stay together.
        EXPECT_TRUE(actual == defaultFirst || actual == secondFirst) << ::testing::PrintToString(actual);
    }
}

TEST_F(PrivacyScannerTest, ProfileNamedWithBytesThatAreNotUtf8)
{
    const Path vivaldi = config / "vivaldi";
    const Path def = chromiumProfile(vivaldi, "Default");
    const Path odd = vivaldi / std::string("P\xff");
    tree.folder(odd);
    // The size of 40 differs from Default's History, so swapping the two sizes would fail the
    // check below.
    test::makeSqliteFile(odd / "History", 40); // a different size from Default's, so a mix-up shows

    const auto items = scanner().scan();
    // Four items: Default's History, Cookies and Network/Cookies, plus the odd profile's History.
    // No cache folder was made.
    ASSERT_EQ(items.size(), 4u);
    // The expected suffix comes from FileSystem::displayName on the raw name, so the test does not
    // depend on how an undecodable byte is shown.
    const QString oddSuffix = kDash + FileSystem::displayName(std::string("P\xff"));
    int oddItems = 0;
    for (const PrivacyItem& item : items) {
        SCOPED_TRACE(item.url.native());
        // The item's path must still name the real file, which means the raw bytes were kept.
        EXPECT_TRUE(std::filesystem::exists(item.url));
        EXPECT_EQ(item.bytes, test::findAllocatedSize(item.url));
        if (item.url.parent_path() == odd) {
            ++oddItems;
            EXPECT_EQ(item.url.native(), odd.native() + "/History");
            EXPECT_EQ(item.kind, "History" + oddSuffix);
        } else {
            // rfind with position 0 checks that the parent path starts with Default's path.
            EXPECT_EQ(item.url.parent_path().native().rfind(def.native(), 0), 0u);
            EXPECT_TRUE(item.kind.endsWith(kDash + "Default"));
        }
    }
    EXPECT_EQ(oddItems, 1);
}

TEST_F(PrivacyScannerTest, EveryBrowserInTableOrderNativeThenFlatpak)
{
    struct Row
    {
        QString name;
        Path folder;
        Path flatpakId;
    };
    // The rows in the order the scan is expected to report them, with each browser's native data
    // folder and Flatpak app id.
    const std::vector<Row> chromium{
        {"Google Chrome", "google-chrome", "com.google.Chrome"},
        {"Brave", "BraveSoftware/Brave-Browser", "com.brave.Browser"},
        {"Microsoft Edge", "microsoft-edge", "com.microsoft.Edge"},
        {"Vivaldi", "vivaldi", "com.vivaldi.Vivaldi"},
        {"Chromium", "chromium", "org.chromium.Chromium"},
    };
    // Made in reverse, so that creation order cannot stand in for table order.
    for (auto row = chromium.rbegin(); row != chromium.rend(); ++row) {
        // Each row gets a Flatpak install with cache and config in its sandbox, plus a native
        // install.
        const Path sandbox = flatpaks / row->flatpakId;
        cacheFolder(sandbox / "cache" / row->folder);
        chromiumProfile(sandbox / "config" / row->folder, "Default");
        cacheFolder(caches / row->folder);
        chromiumProfile(config / row->folder, "Default");
    }
    std::vector<Seen> expected;
    for (const Row& row : chromium) {
        const Path sandbox = flatpaks / row.flatpakId;
        // For each browser the native install comes before the Flatpak one, and each install gives
        // cache, History and both Cookies.
        const std::pair<Path, Path> installs[] = {
            {config / row.folder, caches / row.folder},
            {sandbox / "config" / row.folder, sandbox / "cache" / row.folder}};
        for (const auto& [data, cacheDir] : installs) {
            const Path profile = data / "Default";
            expected.push_back(cache(row.name, cacheDir));
            expected.push_back(history(row.name, "History", profile / "History"));
            expected.push_back(cookies(row.name, "Cookies", profile / "Cookies"));
            expected.push_back(cookies(row.name, "Cookies", profile / "Network/Cookies"));
        }
    }

    // Firefox: profiles.ini names the profile; its cache is the profile's name in the cache home.
    tree.fileWithContent(firefox / "profiles.ini", "[Install1]\nDefault=x.default-release\n");
    const Path ff = firefox / "x.default-release";
    database(ff / "places.sqlite");
    database(ff / "cookies.sqlite");
    // Firefox looks only for places.sqlite and cookies.sqlite, so this file yields nothing.
    database(ff / "History"); // a Chromium name means nothing to Firefox
    const Path ffCache = cacheFolder(firefoxCaches / "x.default-release");
    // Only the cache whose name matches the chosen profile is reported.
    cacheFolder(firefoxCaches / "other.default"); // another profile's cache is not this one's
    // The Flatpak keeps the same layout in its sandbox; without a profiles.ini the fallback finds it.
    const Path sandbox = flatpaks / "org.mozilla.firefox";
    const Path flatFf = sandbox / ".mozilla/firefox/f1.default-release";
    database(flatFf / "places.sqlite");
    const Path flatFfCache = cacheFolder(sandbox / "cache/mozilla/firefox/f1.default-release");
    // Firefox comes after every Chromium row. The Flatpak Firefox gives no cookies item because
    // only its places.sqlite was made.
    expected.push_back(cache("Firefox", ffCache));
    expected.push_back(history("Firefox", "History & Bookmarks", ff / "places.sqlite"));
    expected.push_back(cookies("Firefox", "Cookies", ff / "cookies.sqlite"));
    expected.push_back(cache("Firefox", flatFfCache));
    expected.push_back(history("Firefox", "History & Bookmarks", flatFf / "places.sqlite"));

    const auto items = scanner().scan();
    EXPECT_EQ(seen(items), expected);
    for (const PrivacyItem& item : items)
        EXPECT_EQ(item.bytes, test::findAllocatedSize(item.url)) << item.url;
}

TEST_F(PrivacyScannerTest, SnapBrowsersAsUbuntuLaysThemOut)
{
    // Stock Ubuntu's Firefox and Chromium are snaps keeping their profiles and caches in the folder
    // kept across revisions; the Brave snap keeps its profiles in the revision "current" links to.
    const Path snaps = home / "snap";
    const Path mozilla = snaps / "firefox/common/.mozilla/firefox";
    // The file has both a profile marked Default=1 and an Install section with its own Default.
    // The single Install section wins, so k3jd9x.default is not chosen.
    tree.fileWithContent(mozilla / "profiles.ini",
                         "[Profile0]\nName=default\nIsRelative=1\nPath=k3jd9x.default\nDefault=1\n\n"
                         "[Install4F96D1932A9F858E]\nDefault=p2x8q1.default-release\nLocked=1\n");
    const Path ff = mozilla / "p2x8q1.default-release";
    database(ff / "places.sqlite");
    database(ff / "cookies.sqlite");
    database(mozilla / "k3jd9x.default/places.sqlite"); // not the default profile
    const Path ffCache = cacheFolder(snaps / "firefox/common/.cache/mozilla/firefox/p2x8q1.default-release");
    const Path chromium = chromiumProfile(snaps / "chromium/common/chromium", "Default");
    const Path chromiumCache = cacheFolder(snaps / "chromium/common/.cache/chromium");
    // Brave's profile lives in revision 412, which is what "current" links to, while its cache
    // sits in common.
    const Path brave = chromiumProfile(snaps / "brave/412/.config/BraveSoftware/Brave-Browser", "Default");
    const Path braveCache = cacheFolder(snaps / "brave/common/.cache/BraveSoftware/Brave-Browser");
    chromiumProfile(snaps / "brave/398/.config/BraveSoftware/Brave-Browser", "Default"); // an older revision
    // A relative link target, resolved inside brave, so revision 398 is passed over.
    tree.symlink("412", snaps / "brave/current");

    const auto items = scanner().scan();
    // Brave comes before Chromium and Chromium before Firefox, following the table order.
    std::vector<Seen> expected = chromiumItems("Brave", braveCache, brave);
    for (Seen& item : chromiumItems("Chromium", chromiumCache, chromium))
        expected.push_back(std::move(item));
    expected.push_back(cache("Firefox", ffCache));
    expected.push_back(history("Firefox", "History & Bookmarks", ff / "places.sqlite"));
    expected.push_back(cookies("Firefox", "Cookies", ff / "cookies.sqlite"));
    EXPECT_EQ(seen(items), expected);
    for (const PrivacyItem& item : items)
        EXPECT_EQ(item.bytes, test::findAllocatedSize(item.url)) << item.url;

    // Every item is placed where it was found, beneath an allowed root, so a clean moves that path.
    const SafetyGuard guard(PrivacyScanner::allowedRoots(placesOf(home)));
    for (const PrivacyItem& item : items) {
        const SafetyGuard::Placement placement = guard.placementOf(item.url);
        ASSERT_TRUE(placement) << item.url;
        // Placement must give back the item's own path, not a resolved one, so a clean acts on the
        // path the scan reported.
        EXPECT_EQ(placement->path(), item.url);
    }
}

TEST_F(PrivacyScannerTest, TheOtherPlatformsPlacesAndArcAndSafariFindNothing)
{
    // Where the browsers keep their data on the platform these folders are named after, and the two
    // browsers with no place here under the names they would have.
    const Path library = home / "Library";
    chromiumProfile(library / "Application Support/Google/Chrome", "Default");
    cacheFolder(library / "Caches/Google/Chrome");
    database(library / "Application Support/Firefox/Profiles/a.default-release/places.sqlite");
    cacheFolder(library / "Caches/com.apple.Safari");
    database(library / "Safari/History.db");
    chromiumProfile(config / "Arc/User Data", "Default");
    chromiumProfile(config / "Arc", "Default");
    cacheFolder(caches / "Arc");
    cacheFolder(caches / "com.apple.Safari");
    std::vector<QString> started;
    // A default stop token and a callback that records each browser name as its scan starts.
    EXPECT_TRUE(scanner().scan({}, [&](const QString& browser) { started.push_back(browser); }).empty());
    // All eight table rows are reported, Arc and Safari included, even though none of them yields
    // an item.
    EXPECT_EQ(started, (std::vector<QString>{"Google Chrome", "Brave", "Microsoft Edge", "Arc", "Vivaldi",
                                             "Chromium", "Firefox", "Safari"}));
}

TEST_F(PrivacyScannerTest, AFlatpaksFolderLinkedToTheNativeOneGivesEachItemOnce)
{
    // Some keep one profile for both installations: the sandbox's folders link to the native ones.
    const Path ff = firefox / "x.default-release";
    database(ff / "places.sqlite");
    const Path ffCache = cacheFolder(firefoxCaches / "x.default-release");
    const Path chromeProfile = chromiumProfile(config / "google-chrome", "Default");
    const Path sandbox = flatpaks / "org.mozilla.firefox";
    // The sandbox's .mozilla and cache are links to the native ones, so the Flatpak Firefox would
    // see the same profile and cache again.
    tree.symlink(home / ".mozilla", tree.folder(sandbox) / ".mozilla");
    tree.symlink(caches, sandbox / "cache");
    const Path chromeSandbox = tree.folder(flatpaks / "com.google.Chrome/config");
    // The Chrome sandbox's config links to the native Chrome folder. No Chrome cache is made, so
    // no Chrome Cache item is expected.
    tree.symlink(config / "google-chrome", chromeSandbox / "google-chrome");

    const auto items = scanner().scan();
    // Each item appears once, at its native path, in table order.
    EXPECT_EQ(seen(items), (std::vector<Seen>{
                               history("Google Chrome", "History", chromeProfile / "History"),
                               cookies("Google Chrome", "Cookies", chromeProfile / "Cookies"),
                               cookies("Google Chrome", "Cookies", chromeProfile / "Network/Cookies"),
                               cache("Firefox", ffCache),
                               history("Firefox", "History & Bookmarks", ff / "places.sqlite"),
                           }));
}

TEST_F(PrivacyScannerTest, TheXdgHomesAreWhereBrowsersAreLookedFor)
{
    const Path otherConfig = tree.folder("home/conf");
    const Path otherCache = tree.folder("home/cachehome");
    // XDG_CONFIG_HOME and XDG_CACHE_HOME point elsewhere, so Chromium's data and every cache must
    // be found under these folders.
    const Places places = Places::resolve(
        home, {{"XDG_CONFIG_HOME", otherConfig.native()}, {"XDG_CACHE_HOME", otherCache.native()}});
    const Path profile = chromiumProfile(otherConfig / "chromium", "Default");
    const Path cacheDir = cacheFolder(otherCache / "chromium");
    // A profile under the default config home is ignored once XDG_CONFIG_HOME is set.
    chromiumProfile(config / "chromium", "Default"); // the default config home is not this user's now
    // Firefox's data stays under home/.mozilla, while its cache follows XDG_CACHE_HOME. With no
    // profiles.ini, the fallback picks x.default.
    const Path ff = firefox / "x.default";
    database(ff / "cookies.sqlite");
    const Path ffCache = cacheFolder(otherCache / "mozilla/firefox/x.default");
    const auto items = PrivacyScanner(FileSystem(), BoundedSizer(), places).scan();
    EXPECT_EQ(seen(items), (std::vector<Seen>{
                               cache("Chromium", cacheDir),
                               history("Chromium", "History", profile / "History"),
                               cookies("Chromium", "Cookies", profile / "Cookies"),
                               cookies("Chromium", "Cookies", profile / "Network/Cookies"),
                               cache("Firefox", ffCache),
                               cookies("Firefox", "Cookies", ff / "cookies.sqlite"),
                           }));
}

TEST_F(PrivacyScannerTest, FirefoxProfileFromProfilesIni)
{
    struct Case
    {
        const char* what;
        std::string ini;
        // These two fields are never both filled by the scan on their own. A case can expect a
        // cache but no history, as the ".." case does.
        Path placesIn;  // where the expected places.sqlite lies; empty: no Firefox history item
        Path cacheName; // the name of the expected cache folder; empty: none
    };
    const Path outside = tree.folder("outside/abs.default");
    test::makeSqliteFile(outside / "places.sqlite");
    const Path absInside = firefox / "abs.inside";
    // A cache folder exists for each possible choice, so the Cache item shows which profile was
    // chosen.
    for (const char* name : {"rel.default", "abs.inside", "fb.default-release", "firefox"})
        cacheFolder(firefoxCaches / name);
    const std::vector<Case> cases{
        {"relative Path of the marked profile", "[Profile0]\nPath=rel.default\nDefault=1\n",
         firefox / "rel.default", "rel.default"},
        {"absolute Path inside the roots", "[Profile0]\nPath=" + absInside.native() + "\nDefault=1\n",
         absInside, "abs.inside"},
        {"empty value: the Firefox folder is the profile", "[Install1]\nDefault=\n", firefox, "firefox"},
        {"absolute Path elsewhere: dropped by the guard",
         "[Install1]\nDefault=" + outside.native() + "\n",
         {},
         {}},
        {"climbing out with ..: dropped by the guard",
         "[Install1]\nDefault=../../../outside/abs.default\n",
         {},
         {}},
        {"climbing and coming back in is still refused",
         "[Install1]\nDefault=rel.default/../rel.default\n",
         {},
         "rel.default"},
        {"a designated profile that does not exist: the fallback", "[Install1]\nDefault=gone\n",
         firefox / "fb.default-release", "fb.default-release"},
        {"a Path holding a NUL names nothing: the fallback",
         std::string("[Install1]\nDefault=rel.default\0/x\n", 34), firefox / "fb.default-release",
         "fb.default-release"},
        {"nothing designated: the fallback", "[General]\nStartWithLastProfile=1\n",
         firefox / "fb.default-release", "fb.default-release"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // profiles.ini is rewritten for each case in the one shared tree.
        tree.fileWithContent(firefox / "profiles.ini", QByteArray::fromStdString(c.ini));
        // A places.sqlite is made once in each candidate folder and kept across cases. The exists
        // check stops it from being made twice.
        for (const Path& p : {firefox / "places.sqlite", firefox / "rel.default/places.sqlite",
                              absInside / "places.sqlite", firefox / "fb.default-release/places.sqlite"}) {
            if (!std::filesystem::exists(p))
                database(p);
        }
        const auto items = scanner().scan();
        std::vector<Seen> expected;
        // The cache item is expected before the history item.
        if (!c.cacheName.empty())
            expected.push_back(cache("Firefox", firefoxCaches / c.cacheName));
        if (!c.placesIn.empty())
            expected.push_back(history("Firefox", "History & Bookmarks", c.placesIn / "places.sqlite"));
        EXPECT_EQ(seen(items), expected);
    }
}

TEST_F(PrivacyScannerTest, FirefoxFallbackOrder)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> folders;
        std::vector<const char*> files;
        const char* expected; // nullptr: no Firefox row at all
    };
    // The cases set the fallback order. A ".default-release" name comes first, then
    // ".default-esr", then the first name containing ".default" in code-point order. Hidden
    // entries and plain files take part, and no match gives no Firefox items.
    const std::vector<Case> cases{
        {"release before default", {"b.default", "a.default-release"}, {}, "a.default-release"},
        {"release even when it sorts last", {"a.default", "z.default-release"}, {}, "z.default-release"},
        {"esr before default", {"a.default-esr", "b.default"}, {}, "a.default-esr"},
        {"first default after sorting", {"z.default", "y.default"}, {}, "y.default"},
        {".default anywhere in the name", {"q", "m.default.old"}, {}, "m.default.old"},
        {"hidden entries take part", {".a.default", "b.default"}, {}, ".a.default"},
        {"code-point order, upper case first", {"b.default", "B.default"}, {}, "B.default"},
        {"a file may be picked", {"b.default"}, {"a.default"}, "a.default"},
        {"only dev-edition: no Firefox", {"dev-edition"}, {}, nullptr},
        {"nothing but Firefox's own files: no Firefox", {"Crash Reports", "Pending Pings"}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempTree local;
        const Path h = local.folder("home");
        const Path ff = h / ".mozilla/firefox";
        const Path ffCaches = h / ".cache/mozilla/firefox";
        // The Firefox folder exists in every case, only the profiles in it differ.
        local.file(ff / "installs.ini", 10);
        for (const char* folder : c.folders) {
            local.folder(ff / folder);
            test::makeSqliteFile(ff / folder / "cookies.sqlite");
            // Only folders get a cache, so when a file is picked no cache item is expected.
            local.file(ffCaches / folder / "blob", 2000); // every profile has a cache; one is offered
        }
        for (const char* file : c.files)
            local.file(ff / file, 10);

        const auto items = scannerOf(h).scan();
        std::vector<Seen> expected;
        if (c.expected) {
            if (std::filesystem::exists(ffCaches / c.expected))
                expected.push_back(cache("Firefox", ffCaches / c.expected));
            const Path chosen = ff / c.expected;
            // A picked file is not a folder and yields no cookies item. In the file case the
            // result is empty, which sets it apart from b.default being chosen.
            if (std::filesystem::is_directory(chosen))
                expected.push_back(cookies("Firefox", "Cookies", chosen / "cookies.sqlite"));
        }
        EXPECT_EQ(seen(items), expected);
    }
}

TEST_F(PrivacyScannerTest, ProfilesIniIsReadThroughLinksButOnlyAsASmallRegularFile)
{
    const QByteArray designating = "[Install1]\nDefault=designated\n";
    const Path designated = firefox / "designated";
    const Path fallback = firefox / "fallback.default-release";
    database(designated / "places.sqlite");
    database(fallback / "places.sqlite");
    // These targets lie outside the Firefox folder, so they can only be reached through links.
    const Path elsewhere = tree.fileWithContent("elsewhere/profiles.ini", designating);
    const Path elsewhereFifo = tree.fifo("elsewhere/fifo");
    const Path elsewhereFolder = tree.folder("elsewhere/folder");

    struct Case
    {
        const char* what;
        std::function<void(const Path& ini)> make;
        Path expected;
    };
    const std::vector<Case> cases{
        {"a regular UTF-8 file is read", [&](const Path& ini) { tree.fileWithContent(ini, designating); },
         designated},
        {"with a byte-order mark",
         [&](const Path& ini) { tree.fileWithContent(ini, "\xEF\xBB\xBF" + designating); }, designated},
        // Firefox reads it through the link, so a link must not hand the choice to the fallback.
        {"a link to a good file", [&](const Path& ini) { tree.symlink(elsewhere, ini); }, designated},
        {"a link to a link to a good file",
         [&](const Path& ini) { tree.symlink(tree.symlink(elsewhere, "elsewhere/link"), ini); }, designated},
        {"a FIFO", [&](const Path& ini) { tree.fifo(ini); }, fallback},
        {"a link to a FIFO", [&](const Path& ini) { tree.symlink(elsewhereFifo, ini); }, fallback},
        {"a link to a folder", [&](const Path& ini) { tree.symlink(elsewhereFolder, ini); }, fallback},
        {"a dangling link", [&](const Path& ini) { tree.symlink(tree.path("elsewhere/none"), ini); },
         fallback},
        {"not valid UTF-8",
         [&](const Path& ini) { tree.fileWithContent(ini, designating + "[Profile0]\nName=caf\xe9\n"); },
         fallback},
        {"larger than the cap",
         [&](const Path& ini) {
             // The content is the cap plus 30 bytes, since designating is 30 bytes long, so it
             // exceeds kMaxProfilesIniBytes even though the designation comes first.
             tree.fileWithContent(ini, designating + QByteArray(PrivacyScanner::kMaxProfilesIniBytes, '\n'));
         },
         fallback},
        {"a folder", [&](const Path& ini) { tree.folder(ini); }, fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Path ini = firefox / "profiles.ini";
        // remove_all, because an earlier case may have left a folder here.
        std::filesystem::remove_all(ini);
        // Clears the chained link left by the link-to-a-link case. It does nothing when no link
        // exists.
        std::filesystem::remove(tree.path("elsewhere/link"));
        c.make(ini);
        const auto items = scanner().scan();
        // No cache folder was made, so the only item is the history of whichever profile was
        // chosen.
        EXPECT_EQ(seen(items), (std::vector<Seen>{
                                   history("Firefox", "History & Bookmarks", c.expected / "places.sqlite")}));
    }
}

TEST_F(PrivacyScannerTest, GuardDropsWhatLiesOutsideTheRoots)
{
    // Chrome's cache folder is a link to a folder outside the roots; Brave's is a link inside them.
    const Path outsideCache = cacheFolder(tree.path("outside/chrome-cache"));
    tree.folder(caches);
    // Chrome's cache link points outside the roots, so the item is dropped.
    tree.symlink(outsideCache, caches / "google-chrome");
    const Path braveTarget = cacheFolder(caches / "brave-real");
    tree.folder(caches / "BraveSoftware");
    // Brave's cache link points inside the roots, so the item is kept at the link's own path.
    tree.symlink(braveTarget, caches / "BraveSoftware/Brave-Browser");

    const Path profile = tree.folder(config / "google-chrome/Default");
    database(profile / "History");
    const Path outsideCookies = database(tree.path("outside/Cookies"));
    // The Cookies link leads outside the roots and is dropped. The dangling Network link leaves no
    // Network/Cookies item.
    tree.symlink(outsideCookies, profile / "Cookies");
    tree.symlink(tree.path("outside/missing"), profile / "Network"); // dangling: nothing exists there

    const auto items = scanner().scan();
    const std::vector<Seen> expected{
        history("Google Chrome", "History", profile / "History"),
        cache("Brave", caches / "BraveSoftware/Brave-Browser"),
    };
    EXPECT_EQ(seen(items), expected);
}

TEST_F(PrivacyScannerTest, DanglingLinksAreNotThere)
{
    const Path profile = tree.folder(config / "chromium/Default");
    // Links whose targets do not exist count as absent, for both a database and a cache folder.
    tree.symlink(profile / "History.gone", profile / "History");
    tree.symlink(caches / "chromium.gone", tree.folder(caches) / "chromium");
    database(profile / "Cookies");
    EXPECT_EQ(seen(scanner().scan()),
              (std::vector<Seen>{cookies("Chromium", "Cookies", profile / "Cookies")}));
}

TEST_F(PrivacyScannerTest, UnreadablePlacesCountAsAbsentForAnOrdinaryUser)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    const Path chromeCache = cacheFolder(caches / "google-chrome");
    chromiumProfile(config / "google-chrome", "Default");
    // Under dropped privileges Chrome's data folder cannot be listed, so no Chrome profile items
    // appear, though its cache is still measured.
    tree.chmod(config / "google-chrome", 0700); // root's: no profile can be listed
    const Path brave = chromiumProfile(config / "BraveSoftware/Brave-Browser", "Default"); // the control
    const Path ini = tree.fileWithContent(firefox / "profiles.ini", "[Install1]\nDefault=designated\n");
    // An unreadable profiles.ini falls through to the fallback profile instead of the designated
    // one.
    tree.chmod(ini, 0600);
    database(firefox / "designated/places.sqlite");
    const Path fallback = firefox / "fallback.default-release";
    database(fallback / "places.sqlite");

    std::vector<PrivacyItem> items;
    {
        test::DroppedPrivileges nobody;
        items = scanner().scan();
    }
    const std::vector<Seen> expected{
        cache("Google Chrome", chromeCache),
        history("Brave", "History", brave / "History"),
        cookies("Brave", "Cookies", brave / "Cookies"),
        cookies("Brave", "Cookies", brave / "Network/Cookies"),
        history("Firefox", "History & Bookmarks", fallback / "places.sqlite"),
    };
    EXPECT_EQ(seen(items), expected);
    EXPECT_EQ(items.front().bytes, test::findAllocatedSize(chromeCache));
}

TEST_F(PrivacyScannerTest, CancellingBetweenBrowsersKeepsTheFilteredItemsSoFar)
{
    chromiumProfile(config / "google-chrome", "Default");
    const Path outside = cacheFolder(tree.path("outside/cache"));
    tree.folder(caches);
    // This cache is still found, but it lies outside the roots and is dropped, so Chrome gives
    // only its three profile items.
    tree.symlink(outside, caches / "google-chrome"); // measured, then filtered out
    // Brave has only a Flatpak cache and no profile.
    const Path braveCache = cacheFolder(flatpaks / "com.brave.Browser/cache/BraveSoftware/Brave-Browser");
    chromiumProfile(config / "microsoft-edge", "Default");
    cacheFolder(caches / "chromium");

    struct Case
    {
        const char* what;
        QString stopAt; // empty: stopped before the scan begins
        std::size_t expectedItems;
        QStringList expectedStarted;
    };
    // The callback runs as a browser starts, and a stop requested there keeps that browser's items
    // out. So "at Brave" gives Chrome's 3, "at Microsoft Edge" gives 3 plus Brave's cache for 4,
    // and "at Safari" gives 3, 1, Edge's 3 and Chromium's cache for 8.
    const std::vector<Case> cases{
        {"before the scan", QString(), 0, {"Google Chrome"}},
        {"at Brave", "Brave", 3, {"Google Chrome", "Brave"}},
        {"at Microsoft Edge", "Microsoft Edge", 4, {"Google Chrome", "Brave", "Microsoft Edge"}},
        {"at Safari",
         "Safari",
         8,
         {"Google Chrome", "Brave", "Microsoft Edge", "Arc", "Vivaldi", "Chromium", "Firefox", "Safari"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::stop_source stop;
        // Stopped before the scan: the callback still reports Google Chrome once, but no items
        // come back.
        if (c.stopAt.isEmpty())
            stop.request_stop();
        QStringList started;
        const auto items = scanner().scan(stop.get_token(), [&](const QString& browser) {
            started.append(browser);
            if (browser == c.stopAt)
                stop.request_stop();
        });
        EXPECT_EQ(started, c.expectedStarted);
        ASSERT_EQ(items.size(), c.expectedItems);
        for (const PrivacyItem& item : items)
            EXPECT_NE(item.url, caches / "google-chrome");
        // When the scan stops at Edge, Brave's Flatpak cache is the last item kept.
        if (c.expectedItems == 4) {
            EXPECT_EQ(seen(items).back(), cache("Brave", braveCache));
        }
    }
}

} // namespace
} // namespace qm
