#include "core/cleaning/Cleaner.h"
#include "core/junk/CleanupScanner.h"
#include "platform/Trash.h"
#include "support/FakeAppLocator.h"
#include "support/FixtureHome.h"
#include "support/PrivilegeDrop.h"
#include "support/ScratchMount.h"
#include "support/SizeOracle.h"
#include "support/TempTree.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace qm {
namespace {

using Report = std::pair<double, QString>;

const QDateTime kLongAgo = QDateTime(QDate(2020, 3, 1), QTime(8, 0), QTimeZone::utc());

std::multiset<QString> namesOf(const JunkCategory& category)
{
    std::multiset<QString> out;
    for (const ScanItem& item : category.items)
        out.insert(item.name);
    return out;
}

// A home folder and a system root side by side: the system's applications folder holds the entry of
// "Acme Studio" (com.acme.studio),
// and the look-up fake knows com.elsewhere.viewer, installed somewhere the inventory does not walk.
class JunkScanTest : public ::testing::Test
{
protected:
    test::TempTree tree;
    Path home = tree.folder("home");
    Path systemRoot = tree.folder("system");
    std::shared_ptr<test::FakeAppLocator> locator = std::make_shared<test::FakeAppLocator>();

    JunkScanTest()
    {
        tree.fileWithContent("system/usr/share/applications/com.acme.studio.desktop",
                             "[Desktop Entry]\nType=Application\nName=Acme Studio\nExec=acme-studio\n");
        tree.file("system/usr/bin/acme-studio", 100);
        locator->install("com.elsewhere.viewer", "/opt/viewer/Viewer.app");
    }

    // The home laid out the way this platform lays it out, system places under the fixture's root.
    Places places() const { return Places::resolveWith(home, {}, systemRoot, std::nullopt); }

    CleanupScanner scanner(FileSystem fileManager = {}) const
    {
        return CleanupScanner(std::move(fileManager), places(), locator);
    }

    std::vector<JunkCategory> scan(const std::vector<JunkKind>& kinds, std::vector<Report>* reports = nullptr,
                                   std::stop_token stop = {}, FileSystem fileManager = {}) const
    {
        return scanner(std::move(fileManager))
            .scanAll(
                kinds,
                [reports](double fraction, const QString& title) {
                    if (reports)
                        reports->emplace_back(fraction, title);
                },
                stop);
    }

    // Every folder row gets a file of its own size, a folder the same size in every root, a hidden file,
    // and an empty file and folder; the first also a name that is not UTF-8. A log-name row gets logs
    // under each log name and a file that is not a log; a single-file row is that file. Every orphan root
    // gets an old orphan, plus entries that are not orphans for one reason each. The config home holds an
    // application that keeps a "logs" folder, and the cache home the document portal's folder.
    void populate()
    {
        tree.folder("home/.config/Chat App/logs");
        tree.file("home/.cache/doc/by-app/file", 7000);
        int index = 0;
        for (const auto& entry : CleanupScanner::roots(places())) {
            for (const auto& row : entry.roots) {
                const Path r = row.url;
                if (entry.kind == JunkKind::appLeftovers) {
                    tree.fileWithMtime(r / ("com.oldvendor.tool" + std::to_string(index)) / "state", kLongAgo,
                                       6000 + 4096 * index);
                    tree.setMtime(r / ("com.oldvendor.tool" + std::to_string(index)), kLongAgo);
                    tree.fileWithMtime(r / "com.acme.oldtool", kLongAgo, 9000);     // shares "acme"
                    tree.fileWithMtime(r / "com.elsewhere.viewer", kLongAgo, 9000); // known elsewhere
                    tree.fileWithMtime(r / ".com.hidden.orphan", kLongAgo, 9000);   // hidden
                    tree.file(r / "com.recent.orphan", 9000);                       // modified now
                    tree.setMtime(tree.folder(r / "com.empty.orphan"), kLongAgo);   // 0 bytes
                } else if (row.shape == CleanupScanner::RowShape::itself && row.label) {
                    // A folder offered whole, shaped as Go's build cache: hash-named subfolders.
                    tree.file(r / "6b/6b01c9-a", 10'000 + 4096 * index);
                    tree.file(r / "f9/f9e2d4-d", 3000);
                    tree.file(r / "README");
                } else if (row.shape == CleanupScanner::RowShape::itself) {
                    tree.file(r, 10'000 + 4096 * index);
                } else if (row.shape == CleanupScanner::RowShape::logChildren ||
                           row.shape == CleanupScanner::RowShape::appLogs) {
                    tree.file(r / "session.log", 10'000 + 4096 * index);
                    tree.file(r / "session.log.1", 3000);
                    tree.file(r / "session.log.old", 5000);
                    tree.file(r / "notes.txt", 2000); // not a log
                    tree.file(r / "empty.log");
                } else {
                    tree.file(r / "data.bin", 10'000 + 4096 * index);
                    tree.file(r / "pkg/a", 3000);
                    tree.file(r / "pkg/sub/b", 5000);
                    tree.file(r / ".hidden", 2000);
                    tree.file(r / "empty-file");
                    tree.folder(r / "empty-dir");
                    if (index == 0)
                        tree.nonUtf8File(r, 1000);
                }
                ++index;
            }
        }
    }
};

TEST_F(JunkScanTest, RootTableAndAllowedRoots)
{
    const Path h = "/h";
    tree.folder("home/.config/Code/logs");
    tree.folder("home/.config/Empty App");
    tree.folder("home/.local/share/Steam/logs");
    tree.folder("home/.config/hexchat/logs"); // conversations
    tree.folder("home/.var/app/com.visualstudio.code/config/Code/logs");
    tree.folder("home/.var/app/io.github.Hexchat/config/hexchat/logs"); // conversations
    tree.file("home/.config/Odd/logs");                                 // a file, not a logs folder
    const Places fixture = Places::resolveWith(home, {}, systemRoot, std::nullopt);
    const auto table = CleanupScanner::roots(fixture);
    using Shape = CleanupScanner::RowShape;
    struct Row
    {
        JunkKind kind;
        std::optional<QString> label;
        Path url;
        Shape shape;
        bool operator==(const Row&) const = default;
    };
    const auto under = [&](const char* relative) { return home / relative; };
    using L = std::optional<QString>;
    const std::vector<Row> expected{
        {JunkKind::userCaches, L(), under(".cache"), Shape::children},
        {JunkKind::logs, L(), under(".xsession-errors"), Shape::itself},
        {JunkKind::logs, L(), under(".xsession-errors.old"), Shape::itself},
        {JunkKind::logs, L("Xorg"), under(".local/share/xorg"), Shape::logChildren},
        {JunkKind::logs, L("SDDM"), under(".local/share/sddm"), Shape::logChildren},
        {JunkKind::logs, L("npm"), under(".npm/_logs"), Shape::logChildren},
        {JunkKind::logs, L(), under(".cinnamon/glass.log"), Shape::itself},
        {JunkKind::logs, L("JetBrains Toolbox"), under(".local/share/JetBrains/Toolbox/logs"),
         Shape::logChildren},
        {JunkKind::logs, L("Code"), under(".config/Code/logs"), Shape::appLogs},
        {JunkKind::logs, L("Steam"), under(".local/share/Steam/logs"), Shape::appLogs},
        {JunkKind::logs, L("com.visualstudio.code"), under(".var/app/com.visualstudio.code/config/Code/logs"),
         Shape::appLogs},
        {JunkKind::developerCaches, L("npm"), under(".npm/_cacache"), Shape::children},
        {JunkKind::developerCaches, L("pnpm"), under(".local/share/pnpm/store"), Shape::children},
        {JunkKind::developerCaches, L("Yarn"), under(".yarn/berry/cache"), Shape::children},
        {JunkKind::developerCaches, L("Yarn"), under(".cache/yarn"), Shape::children},
        {JunkKind::developerCaches, L("Gradle"), under(".gradle/caches"), Shape::children},
        {JunkKind::developerCaches, L("Maven"), under(".m2/repository"), Shape::children},
        {JunkKind::developerCaches, L("Go modules"), under("go/pkg/mod"), Shape::children},
        {JunkKind::developerCaches, L("Go build cache"), under(".cache/go-build"), Shape::itself},
        {JunkKind::developerCaches, L("Cargo"), under(".cargo/registry"), Shape::children},
        {JunkKind::developerCaches, L("Hugging Face"), under(".cache/huggingface/hub"), Shape::children},
        {JunkKind::developerCaches, L("Hugging Face"), under(".cache/huggingface/datasets"), Shape::children},
        {JunkKind::developerCaches, L("PyTorch"), under(".cache/torch"), Shape::children},
        {JunkKind::developerCaches, L("Whisper"), under(".cache/whisper"), Shape::children},
        {JunkKind::developerCaches, L("GPT4All"), under(".cache/gpt4all"), Shape::children},
    };
    std::vector<Row> actual;
    for (const auto& entry : table) {
        for (const auto& row : entry.roots) {
            if (entry.kind != JunkKind::appLeftovers)
                actual.push_back(Row{entry.kind, row.label, row.url, row.shape});
        }
    }
    EXPECT_EQ(actual, expected);
    ASSERT_EQ(table.size(), 5u);
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(table[i].kind, JunkKinds::all[i]);
    EXPECT_TRUE(table[2].roots.empty()) << "saved state has no place here";
    // Only the cache home's row leaves children out, and skips mounts.
    EXPECT_EQ(table[0].roots[0].excludedNames,
              (std::vector<Path>{"yarn", "go-build", "huggingface", "torch", "whisper", "gpt4all", "doc"}));
    EXPECT_TRUE(table[0].roots[0].skipMounts);
    EXPECT_FALSE(table[3].roots[0].skipMounts);

    // The rows follow the XDG homes wherever the environment puts them.
    const Places moved = Places::resolveWith(
        h, {{"XDG_CACHE_HOME", "/var/cache/h"}, {"XDG_DATA_HOME", "/h/data"}, {"XDG_STATE_HOME", "/h/state"}},
        "/", std::nullopt);
    const auto movedTable = CleanupScanner::roots(moved);
    EXPECT_EQ(movedTable[0].roots[0].url, Path("/var/cache/h"));
    EXPECT_EQ(movedTable[1].roots[2].url, Path("/h/data/xorg"));
    EXPECT_EQ(movedTable[1].roots[3].url, Path("/h/data/sddm"));
    EXPECT_EQ(movedTable[3].roots[1].url, Path("/h/data/pnpm/store"));
    EXPECT_EQ(movedTable[3].roots[3].url, Path("/var/cache/h/yarn"));

    // Table order whatever the order or repeats of the kinds asked for.
    EXPECT_EQ(CleanupScanner::allowedRoots(
                  fixture, {JunkKind::savedState, JunkKind::userCaches, JunkKind::savedState}),
              (std::vector<Path>{under(".cache")}));
    EXPECT_TRUE(CleanupScanner::allowedRoots(fixture, {}).empty());
    const std::vector<Path> all = CleanupScanner::allowedRoots(
        fixture, std::vector<JunkKind>(JunkKinds::all.rbegin(), JunkKinds::all.rend()));
    std::vector<Path> expectedAll;
    for (const Row& row : expected)
        expectedAll.push_back(row.url);
    ASSERT_GE(all.size(), expectedAll.size());
    EXPECT_EQ(std::vector<Path>(all.begin(), all.begin() + std::ptrdiff_t(expectedAll.size())), expectedAll);

    // The guard: folder rows as roots, single-file rows as exact items; never the state home.
    const SafetyGuard guard = CleanupScanner::guard(fixture, {JunkKind::logs});
    EXPECT_EQ(guard.allowedItems(),
              (std::vector<Path>{under(".xsession-errors"), under(".xsession-errors.old"),
                                 under(".cinnamon/glass.log")}));
    EXPECT_TRUE(guard.isCleanable(under(".xsession-errors")));
    EXPECT_TRUE(guard.isCleanable(under(".config/Code/logs/main.log")));
    EXPECT_FALSE(guard.isCleanable(under(".xsession-errors.older")));
    EXPECT_FALSE(guard.isCleanable(under(".local/state/wireplumber/default-nodes")));
    EXPECT_FALSE(guard.isCleanable(under(".config/Code/settings.json")));
    EXPECT_FALSE(guard.isCleanable(under(".cache/thumbnails"))) << "caches were not asked for";
}

// Flatpak gives each application ~/.var/app/<id>/cache as its cache home, Snap ~/snap/<name>/common/.cache
// and a .cache in each revision's folder: each is one preselected User Caches item named by its
// application, and nothing else of those folders is offered or cleanable.
TEST_F(JunkScanTest, EachSandboxedApplicationsCacheHomeIsOneUserCachesItem)
{
    tree.file("home/.cache/fontconfig/cache-1", 3000);
    tree.file("home/.var/app/org.gnome.Maps/cache/tiles/0/1.png", 20'000);
    tree.file("home/.var/app/org.gnome.Maps/data/places.db", 9000);   // the application's data
    tree.file("home/.var/app/org.gnome.Maps/config/dconf/user", 900); // its settings
    tree.folder("home/.var/app/org.no.Cache/data");
    tree.file("elsewhere/cache/big", 50'000);
    tree.folder("home/.var/app/org.linked.Cache");
    tree.symlink("../../../../elsewhere/cache", "home/.var/app/org.linked.Cache/cache"); // a link
    tree.file("home/.var/app/org.file.Cache/cache", 4000);                               // not a folder
    tree.symlink("../../elsewhere", "home/.var/app/org.linked.App");                     // the app a link

    tree.file("home/snap/firefox/common/.cache/mozilla/firefox/cache2/entries/A", 30'000);
    tree.file("home/snap/firefox/common/.mozilla/firefox/profiles.ini", 500); // a profile: data
    tree.file("home/snap/firefox/4700/.cache/fontconfig/x", 7000);
    tree.file("home/snap/firefox/4700/.mozilla/firefox/prefs.js", 600);
    tree.file("home/snap/firefox/4650/.cache/old", 5000); // an older revision
    tree.symlink("4700", "home/snap/firefox/current");
    tree.file("home/snap/hello/x2/.cache/h", 2000);    // installed from a file, no current link
    tree.file("home/snap/hello/notes/.cache/n", 2000); // not a revision
    tree.folder("home/snap/odd");
    tree.symlink("../../../elsewhere", "home/snap/odd/current"); // a link out is no revision
    tree.file("elsewhere/.cache/z", 8000);
    tree.symlink("../elsewhere", "home/snap/linked"); // a snap folder that is a link

    const auto under = [&](const char* relative) { return home / relative; };
    using Shape = CleanupScanner::RowShape;
    const auto table = CleanupScanner::roots(places());
    struct Row
    {
        std::optional<QString> label;
        Path url;
        Shape shape;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows;
    for (const auto& row : table.at(0).roots)
        rows.push_back(Row{row.label, row.url, row.shape});
    using L = std::optional<QString>;
    EXPECT_EQ(rows, (std::vector<Row>{
                        {L(), under(".cache"), Shape::children},
                        {L("org.gnome.Maps"), under(".var/app/org.gnome.Maps/cache"), Shape::itself},
                        {L("firefox"), under("snap/firefox/common/.cache"), Shape::itself},
                        {L("firefox"), under("snap/firefox/4700/.cache"), Shape::itself},
                        {L("firefox"), under("snap/firefox/4650/.cache"), Shape::itself},
                        {L("hello"), under("snap/hello/x2/.cache"), Shape::itself},
                    }));

    const std::vector<JunkCategory> categories = scan({JunkKind::userCaches});
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_FALSE(categories[0].incomplete);
    std::map<Path, qint64> items;
    for (const ScanItem& item : categories[0].items) {
        EXPECT_TRUE(item.isSelected) << item.url;
        items[item.url] = item.bytes;
    }
    std::map<Path, qint64> expected;
    for (const char* path :
         {".cache/fontconfig", ".var/app/org.gnome.Maps/cache", "snap/firefox/common/.cache",
          "snap/firefox/4700/.cache", "snap/firefox/4650/.cache", "snap/hello/x2/.cache"})
        expected[under(path)] = test::findAllocatedSize(under(path));
    EXPECT_EQ(items, expected);
    EXPECT_EQ(namesOf(categories[0]), (std::multiset<QString>{"fontconfig", "org.gnome.Maps", "firefox",
                                                              "firefox", "firefox", "hello"}));

    const SafetyGuard guard = CleanupScanner::guard(places(), {JunkKind::userCaches});
    for (const auto& [url, bytes] : expected)
        EXPECT_TRUE(guard.isCleanable(url)) << url;
    for (const char* outside :
         {".var/app/org.gnome.Maps/data/places.db", ".var/app/org.gnome.Maps/config/dconf/user",
          "snap/firefox/common/.mozilla/firefox/profiles.ini", "snap/firefox/4700/.mozilla/firefox/prefs.js",
          "snap/hello/notes/.cache/n", ".var/app/org.linked.Cache/cache/big", "snap/linked/.cache/z"})
        EXPECT_FALSE(guard.isCleanable(under(outside))) << outside;
}

// A removed application's folder offered among the App Leftovers takes what other kinds would find inside
// it (a removed Flatpak's cache home, a removed application's logs): each such item is offered once, by
// the folder that holds it, and counted once. What lies in a folder that is not offered (an application
// still in use) stays its own item, and a scan without App Leftovers (Smart Scan's) offers it too.
TEST_F(JunkScanTest, AnItemInsideAnOfferedFolderIsOfferedOnlyByThatFolder)
{
    // A removed Flatpak, its folder untouched for years: its cache home, settings and data.
    tree.file("home/.var/app/us.zoom.Zoom/cache/tiles/a", 40'000);
    tree.file("home/.var/app/us.zoom.Zoom/config/zoomus.conf", 3000);
    tree.file("home/.var/app/us.zoom.Zoom/data/recordings/r", 12'000);
    tree.setMtimeOfTree(home / ".var/app/us.zoom.Zoom", kLongAgo);
    // A removed application that kept its logs in its folder of the config home.
    tree.file("home/.config/com.oldvendor.chat/logs/main.log", 6000);
    tree.file("home/.config/com.oldvendor.chat/settings.json", 1000);
    tree.setMtimeOfTree(home / ".config/com.oldvendor.chat", kLongAgo);
    // A Flatpak in use: its folder changed just now, so it is no leftover and its cache is its own item.
    tree.file("home/.var/app/org.gnome.Maps/cache/tiles/0/1.png", 20'000);

    struct Row
    {
        const char* what;
        Path item;
        std::optional<Path> heldBy; // the offered folder that takes it, when App Leftovers is scanned
    };
    const Row rows[] = {
        {"a removed Flatpak's cache home", home / ".var/app/us.zoom.Zoom/cache",
         home / ".var/app/us.zoom.Zoom"},
        {"a removed application's log", home / ".config/com.oldvendor.chat/logs/main.log",
         home / ".config/com.oldvendor.chat"},
        {"a Flatpak in use's cache home", home / ".var/app/org.gnome.Maps/cache", std::nullopt},
    };
    const auto offered = [](const std::vector<JunkCategory>& categories) {
        std::map<Path, std::pair<JunkKind, qint64>> out;
        std::multiset<Path> all;
        for (const JunkCategory& category : categories) {
            for (const ScanItem& item : category.items) {
                out[item.url] = {category.kind, item.bytes};
                all.insert(item.url);
            }
        }
        EXPECT_EQ(all.size(), out.size()) << "an item offered twice";
        return out;
    };

    const auto everything =
        offered(scan(std::vector<JunkKind>(JunkKinds::all.begin(), JunkKinds::all.end())));
    const auto smartScan = offered(scan(JunkKinds::smartScanKinds()));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(everything.contains(row.item), !row.heldBy);
        // Smart Scan offers no leftover, and nothing inside one either.
        EXPECT_EQ(smartScan.contains(row.item), !row.heldBy);
        if (row.heldBy) {
            EXPECT_FALSE(smartScan.contains(*row.heldBy));
        }
        if (!row.heldBy)
            continue;
        ASSERT_TRUE(everything.contains(*row.heldBy));
        EXPECT_EQ(everything.at(*row.heldBy).first, JunkKind::appLeftovers);
        EXPECT_EQ(everything.at(*row.heldBy).second, test::findAllocatedSize(*row.heldBy))
            << "the folder counts what it holds";
    }
    // No offered item lies inside another: selecting all counts every byte once.
    for (const auto& [url, entry] : everything) {
        for (Path folder = url.parent_path(); folder != home && folder.has_relative_path();
             folder = folder.parent_path())
            EXPECT_FALSE(everything.contains(folder)) << url << " lies in the offered " << folder;
    }
}

// The desktop's own logs and the log files in the "logs" folder of each application folder of the
// config and data homes are offered one file each; folders never are, nor a chat client's logs, which
// are the user's conversations.
// A cache that holds what a login item starts stays while the login item does: a program a hidden
// autostart entry's script starts (named through the shell's home), and one a user timer's service
// names through "%h". Each is said in the category's notes; an ordinary cache is still offered.
TEST_F(JunkScanTest, ACacheHoldingWhatALoginItemStartsIsLeftOutAndSaid)
{
    const Path cache = home / ".cache";
    tree.file("home/.cache/gnome-software/gsd-refresh", 5000);
    tree.file("home/.cache/sdh/run", 5000);
    tree.file("home/.cache/thumbnails/normal/a.png", 5000);
    const Path script = tree.fileWithContent(
        "home/.local/bin/gs-service.sh", "#!/bin/sh\nexec \"${HOME}/.cache/gnome-software/gsd-refresh\" &\n");
    tree.fileWithContent("home/.config/autostart/gnome-software-service.desktop",
                         "[Desktop Entry]\nType=Application\nName=GNOME Software Service\nNoDisplay=true\n"
                         "Exec=/bin/sh " +
                             QByteArray(script.c_str()) + "\n");
    tree.fileWithContent("home/.config/systemd/user/sdh.service", "[Service]\nExecStart=%h/.cache/sdh/run\n");
    tree.fileWithContent("home/.config/systemd/user/sdh.timer", "[Timer]\nOnCalendar=*:0/15\n");
    tree.symlink("../sdh.timer", "home/.config/systemd/user/timers.target.wants/sdh.timer");
    // A script naming its program after a doubled slash, as the shell reads it ("~/.cache/tool/run").
    tree.file("home/.cache/tool/run", 5000);
    const Path toolScript =
        tree.fileWithContent("home/.local/bin/tool-start.sh", "#!/bin/sh\nexec $HOME//.cache/tool/run\n");
    tree.fileWithContent("home/.config/autostart/tool.desktop",
                         "[Desktop Entry]\nType=Application\nName=Tool\nExec=/bin/sh " +
                             QByteArray(toolScript.c_str()) + "\n");
    // A unit whose harmless ExecStart hides what its ExecStartPre starts.
    tree.file("home/.cache/pre/run", 5000);
    tree.fileWithContent("home/.config/systemd/user/pre.service",
                         "[Service]\nExecStartPre=%h/.cache/pre/run\nExecStart=/usr/bin/true\n");
    tree.symlink("../pre.service", "home/.config/systemd/user/default.target.wants/pre.service");

    const std::vector<JunkCategory> categories = scan({JunkKind::userCaches});
    ASSERT_EQ(categories.size(), 1u);
    std::set<Path> offered;
    for (const ScanItem& item : categories[0].items)
        offered.insert(item.url);
    EXPECT_TRUE(offered.contains(cache / "thumbnails"));
    EXPECT_FALSE(offered.contains(cache / "gnome-software"));
    EXPECT_FALSE(offered.contains(cache / "sdh"));
    EXPECT_FALSE(offered.contains(cache / "tool"));
    EXPECT_FALSE(offered.contains(cache / "pre"));
    EXPECT_FALSE(offered.contains(Path("/.cache"))) << "never a place outside the home";
    EXPECT_EQ(categories[0].notes.filter(QStringLiteral("\u201cTool\u201d")).size(), 1)
        << categories[0].notes.join(u'|').toStdString();
    EXPECT_EQ(categories[0].notes.filter(QStringLiteral("\u201cpre.service\u201d")).size(), 1)
        << categories[0].notes.join(u'|').toStdString();
    ASSERT_EQ(categories[0].notes.size(), 4);
    EXPECT_EQ(categories[0].notes.filter(QStringLiteral("\u201cGNOME Software Service\u201d")).size(), 1)
        << categories[0].notes.join(u'|').toStdString();
    EXPECT_EQ(categories[0].notes.filter(QStringLiteral("\u201csdh.timer\u201d")).size(), 1)
        << categories[0].notes.join(u'|').toStdString();
}

TEST_F(JunkScanTest, LogFilesOfDesktopsAndApplicationsButNeverConversations)
{
    struct File
    {
        const char* path; // below the home
        bool offered;
    };
    const std::vector<File> files{
        {".local/share/sddm/wayland-session.log", true},
        {".local/share/sddm/xorg-session.log.old", true},
        {".local/share/sddm/state.conf", false},
        {".local/share/sddm/old.log/inside.log", false}, // a folder named as a log
        {".local/share/Steam/logs/content_log.txt", true},
        {".local/share/Steam/logs/bootstrap_log.previous.txt", true},
        {".local/share/Steam/logs/webhelper.log", true},
        {".local/share/Steam/logs/readme.md", false},
        {".local/share/Steam/logs/archive/old.log", false},
        {".local/share/Steam/config/loginusers.vdf", false},
        {".config/Code/logs/main.log", true},
        {".config/Code/logs/20240101T120000/renderer1.log", false}, // its session folder is
        {".config/hexchat/logs/Libera.Chat/#debian.log", false},
        {".config/hexchat/logs/Libera.Chat-#quillmere.log", false},
        {".config/hexchat/logs/hexchat.log", false},
        {".local/share/XChat/logs/OFTC-#kernel.log", false},
        {".local/share/TpLogger/logs/account/chan/20240101.log", false},
    };
    qint64 size = 1000;
    for (const File& file : files)
        tree.file(home / file.path, size += 4096);

    const std::vector<JunkCategory> categories = scan({JunkKind::logs});
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_FALSE(categories[0].incomplete);
    std::set<Path> offered;
    for (const ScanItem& item : categories[0].items) {
        EXPECT_TRUE(item.isSelected) << item.url;
        offered.insert(item.url);
    }
    const SafetyGuard guard = CleanupScanner::guard(places(), {JunkKind::logs});
    for (const File& file : files) {
        EXPECT_EQ(offered.count(home / file.path), file.offered ? 1u : 0u) << file.path;
        // A chat client's folder has no row: nothing in it can be cleaned through the guard.
        const std::string_view path(file.path);
        if (path.find("hexchat") != std::string_view::npos || path.find("XChat") != std::string_view::npos) {
            EXPECT_FALSE(guard.isCleanable(home / file.path)) << file.path;
        }
    }
    EXPECT_EQ(namesOf(categories[0]),
              (std::multiset<QString>{"SDDM \u00B7 wayland-session.log", "SDDM \u00B7 xorg-session.log.old",
                                      "Steam \u00B7 content_log.txt",
                                      "Steam \u00B7 bootstrap_log.previous.txt", "Steam \u00B7 webhelper.log",
                                      "Code \u00B7 main.log", "Code \u00B7 20240101T120000"}));
}

// Logs where this platform's applications keep them: a Flatpak's own folders laid out as the native
// application's (Steam's Flatpak keeps a home of its own inside its folder), OBS's text logs named by
// their session, Cinnamon's shell log, JetBrains Toolbox's logs and Gradle's daemon logs; never what
// lies beside them.
TEST_F(JunkScanTest, LogsWhereThisPlatformKeepsThem)
{
    struct File
    {
        const char* path; // below the home
        const char* name; // the item's name; empty: not offered
    };
    const std::vector<File> files{
        {".var/app/com.valvesoftware.Steam/.local/share/Steam/logs/content_log.txt",
         "com.valvesoftware.Steam \u00B7 content_log.txt"},
        {".var/app/com.valvesoftware.Steam/.local/share/Steam/logs/webhelper.log",
         "com.valvesoftware.Steam \u00B7 webhelper.log"},
        {".var/app/com.valvesoftware.Steam/.local/share/Steam/config/loginusers.vdf", ""},
        // Steam's own standard error and the one of its last start, natively and in its Flatpak; a file of
        // that name in another application's logs is not known as a log.
        {".var/app/com.valvesoftware.Steam/.local/share/Steam/logs/stderr.txt",
         "com.valvesoftware.Steam \u00B7 stderr.txt"},
        {".var/app/com.valvesoftware.Steam/.local/share/Steam/logs/stderr.previous.txt",
         "com.valvesoftware.Steam \u00B7 stderr.previous.txt"},
        {".local/share/Steam/logs/stderr.txt", "Steam \u00B7 stderr.txt"},
        {".local/share/Steam/logs/stderr.previous.txt", "Steam \u00B7 stderr.previous.txt"},
        {".local/share/Steam/logs/stderr.txt.bak", ""},
        {".config/Code/logs/stderr.txt", ""},
        {".local/share/Heroic/logs/stderr.txt", ""},
        {".var/app/com.obsproject.Studio/config/obs-studio/logs/2024-03-05 14-22-10.txt",
         "com.obsproject.Studio \u00B7 2024-03-05 14-22-10.txt"},
        {".var/app/com.obsproject.Studio/config/obs-studio/logs/notes.txt", ""},
        {".var/app/com.obsproject.Studio/config/obs-studio/basic/scenes/Untitled.json", ""},
        {".config/obs-studio/logs/2024-03-06 09-00-01.txt", "obs-studio \u00B7 2024-03-06 09-00-01.txt"},
        {".config/obs-studio/logs/2024-13-06 09-00-01.txt", ""}, // no such month
        {".cinnamon/glass.log", "glass.log"},
        {".cinnamon/configs/menu@cinnamon.org/0.json", ""},
        {".local/share/JetBrains/Toolbox/logs/toolbox.log", "JetBrains Toolbox \u00B7 toolbox.log"},
        {".local/share/JetBrains/Toolbox/logs/toolbox.1.log", "JetBrains Toolbox \u00B7 toolbox.1.log"},
        {".local/share/JetBrains/Toolbox/state.json", ""},
        {".gradle/daemon/8.5/daemon-4242.out.log", "Gradle \u00B7 daemon-4242.out.log"},
        {".gradle/daemon/8.7/daemon-77.out.log", "Gradle \u00B7 daemon-77.out.log"},
        {".gradle/daemon/8.5/registry.bin", ""},
        {".gradle/daemon/8.5/registry.bin.lock", ""},
        {".gradle/daemon/8.5/old/daemon-1.out.log", ""},
    };
    qint64 size = 1000;
    for (const File& file : files)
        tree.file(home / file.path, size += 4096);

    const std::vector<JunkCategory> categories = scan({JunkKind::logs});
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_FALSE(categories[0].incomplete);
    std::map<Path, QString> offered;
    for (const ScanItem& item : categories[0].items)
        offered[item.url] = item.name;
    const SafetyGuard guard = CleanupScanner::guard(places(), {JunkKind::logs});
    for (const File& file : files) {
        const auto found = offered.find(home / file.path);
        if (*file.name == 0) {
            EXPECT_EQ(found, offered.end()) << file.path;
            continue;
        }
        ASSERT_NE(found, offered.end()) << file.path;
        EXPECT_EQ(found->second, QString::fromUtf8(file.name)) << file.path;
        EXPECT_TRUE(guard.isCleanable(home / file.path)) << file.path;
    }
}

TEST_F(JunkScanTest, DatedSessionFoldersOfApplicationLogs)
{
    // VS Code and its Flatpak keep one folder per session in their "logs" folder, named by when the
    // session began; a chat client's dated folders are conversations all the same.
    struct Entry
    {
        const char* path;      // a file below the home
        const char* offeredAs; // the item that holds it, below the home; empty: none
        const char* name = "";
    };
    const std::vector<Entry> entries{
        {".config/Code/logs/20240101T101010/window1/renderer.log", ".config/Code/logs/20240101T101010",
         "Code \u00B7 20240101T101010"},
        {".config/Code/logs/20240101T101010/window1/exthost/exthost.log",
         ".config/Code/logs/20240101T101010"},
        {".config/Code/logs/20240101T101010/main.log", ".config/Code/logs/20240101T101010"},
        {".config/Code/logs/2024-02-29T23-59-59/main.log", ".config/Code/logs/2024-02-29T23-59-59",
         "Code \u00B7 2024-02-29T23-59-59"},
        {".config/Code/logs/sharedprocess.log", ".config/Code/logs/sharedprocess.log",
         "Code \u00B7 sharedprocess.log"},
        {".config/Code/logs/window1/renderer.log", ""},      // not dated
        {".config/Code/logs/20241301T101010/main.log", ""},  // no thirteenth month
        {".config/Code/logs/20240101T101010x/main.log", ""}, // more than a stamp
        {".config/Code/logs/2024010110101/main.log", ""},    // a digit short
        {".config/Code/User/settings.json", ""},
        {".config/hexchat/logs/20240101T101010/Libera.Chat.log", ""},
        {".local/share/XChat/logs/20240101T101010/OFTC.log", ""},
        {".var/app/com.visualstudio.code/config/Code/logs/20240305T081500/window1/renderer.log",
         ".var/app/com.visualstudio.code/config/Code/logs/20240305T081500",
         "com.visualstudio.code \u00B7 20240305T081500"},
        {".var/app/com.visualstudio.code/config/Code/User/settings.json", ""},
        {".var/app/io.github.Hexchat/config/hexchat/logs/20240101T101010/Libera.Chat.log", ""},
        {".var/app/io.github.Hexchat/config/hexchat/logs/hexchat.log", ""},
    };
    qint64 size = 1000;
    for (const Entry& entry : entries)
        tree.file(home / entry.path, size += 4096);
    // A link named as a session leads elsewhere: it is not a session folder of this application.
    tree.file("elsewhere/keep.log", 9000);
    tree.symlink(tree.path("elsewhere"), home / ".config/Code/logs/20240202T101010");

    const std::vector<JunkCategory> categories = scan({JunkKind::logs});
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_FALSE(categories[0].incomplete);
    std::map<Path, const ScanItem*> offered;
    for (const ScanItem& item : categories[0].items)
        offered[item.url] = &item;
    std::set<Path> expected;
    for (const Entry& entry : entries) {
        if (*entry.offeredAs != '\0')
            expected.insert(home / entry.offeredAs);
        if (*entry.name == '\0')
            continue;
        const auto found = offered.find(home / entry.offeredAs);
        ASSERT_NE(found, offered.end()) << entry.offeredAs;
        EXPECT_EQ(found->second->name, QString::fromUtf8(entry.name));
        EXPECT_TRUE(found->second->isSelected) << entry.offeredAs;
        EXPECT_EQ(found->second->bytes, test::findAllocatedSize(found->first)) << entry.offeredAs;
    }
    std::set<Path> actual;
    for (const auto& [url, item] : offered)
        actual.insert(url);
    EXPECT_EQ(actual, expected);
    // What is offered can be cleaned through the guard; a chat client's dated folder cannot.
    const SafetyGuard guard = CleanupScanner::guard(places(), {JunkKind::logs});
    for (const Path& url : expected)
        EXPECT_TRUE(guard.isCleanable(url)) << url;
    EXPECT_FALSE(guard.isCleanable(home / ".config/hexchat/logs/20240101T101010"));
    EXPECT_FALSE(guard.isCleanable(home / ".var/app/io.github.Hexchat/config/hexchat/logs/20240101T101010"));
}

TEST_F(JunkScanTest, SessionStampNames)
{
    for (const char* name : {"20240101T101010", "2024-01-01T10-10-10", "2024-01-01_10-10-10",
                             "20240101.101010", "19991231T235959"})
        EXPECT_TRUE(CleanupScanner::isSessionStampName(name)) << name;
    for (const char* name :
         {"", "window1", "20240101", "20240101T1010", "20240101T101060", "20240132T101010", "20240001T101010",
          "20242401T241010", "T20240101101010", "20240101T101010-", "2024--0101T101010", "20240101T1010101",
          "20240101 101010", "20240101T101010.log"})
        EXPECT_FALSE(CleanupScanner::isSessionStampName(name)) << name;
}

TEST_F(JunkScanTest, DownloadedModelsAreDeveloperCachesOfferedUnselected)
{
    // A Hugging Face model and dataset, a PyTorch checkpoint and Whisper's model, as the libraries
    // download them; Hugging Face's login token lies beside its models.
    const Path cache = home / ".cache";
    tree.file(cache / "huggingface/hub/models--bert-base-uncased/blobs/a1b2", 90'000);
    tree.symlink("../../blobs/a1b2",
                 cache / "huggingface/hub/models--bert-base-uncased/snapshots/86b5/model.bin");
    tree.file(cache / "huggingface/hub/version.txt", 10);
    tree.file(cache / "huggingface/datasets/imdb/plain_text/train.arrow", 40'000);
    tree.file(cache / "huggingface/token", 37);
    tree.file(cache / "huggingface/stored_tokens", 120);
    tree.file(cache / "torch/hub/checkpoints/resnet50-0676ba61.pth", 70'000);
    tree.file(cache / "whisper/base.pt", 50'000);
    tree.file(cache / "thumbnails/large/0a.png", 8000); // an ordinary cache beside them

    const std::vector<JunkCategory> categories = scan({JunkKind::userCaches, JunkKind::developerCaches});
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(namesOf(categories[0]), (std::multiset<QString>{"thumbnails"}));
    EXPECT_EQ(namesOf(categories[1]),
              (std::multiset<QString>{"Hugging Face \u00B7 models--bert-base-uncased",
                                      "Hugging Face \u00B7 version.txt", "Hugging Face \u00B7 imdb",
                                      "PyTorch \u00B7 hub", "Whisper \u00B7 base.pt"}));
    for (const ScanItem& item : categories[1].items) {
        EXPECT_FALSE(item.isSelected) << item.url;
        EXPECT_EQ(item.bytes, test::findAllocatedSize(item.url)) << item.url;
    }
    // The developer caches' guard admits the models, never the token beside them.
    const SafetyGuard guard = CleanupScanner::guard(places(), {JunkKind::developerCaches});
    for (const ScanItem& item : categories[1].items)
        EXPECT_TRUE(guard.isCleanable(item.url)) << item.url;
    for (const char* token : {"huggingface/token", "huggingface/stored_tokens", "huggingface"})
        EXPECT_FALSE(guard.isCleanable(cache / token)) << token;
}

TEST_F(JunkScanTest, EveryRootOfEveryKind)
{
    populate();
    // The state home holds what is not a log: it is never offered.
    tree.file("home/.local/state/wireplumber/default-nodes", 4000);
    tree.file("home/.local/state/nvim/shada/main.shada", 4000);
    const std::vector<JunkCategory> categories =
        scan(std::vector<JunkKind>(JunkKinds::all.begin(), JunkKinds::all.end()));
    ASSERT_EQ(categories.size(), 5u);

    std::map<std::string, int> rootIndex; // row path -> table position, for the order check
    int index = 0;
    int orphanIndex = -1;
    for (const auto& entry : CleanupScanner::roots(places())) {
        for (const auto& row : entry.roots) {
            if (entry.kind == JunkKind::appLeftovers && orphanIndex < 0)
                orphanIndex = index;
            rootIndex[row.url.native()] = index++;
        }
    }
    const auto rowOf = [&](const Path& url) {
        const auto it = rootIndex.find(url.native());
        return it != rootIndex.end() ? it->second : rootIndex.at(url.parent_path().native());
    };

    const QString odd = FileSystem::displayName(test::TempTree::nonUtf8Name());
    const QString dot = QStringLiteral(" \u00B7 ");
    std::map<JunkKind, std::multiset<QString>> expectedNames{
        {JunkKind::userCaches, {"data.bin", "pkg", ".hidden", odd}}, // not yarn, go-build or doc
        {JunkKind::logs, {".xsession-errors", ".xsession-errors.old", "glass.log"}},
    };
    for (const char* label : {"Xorg", "SDDM", "npm", "JetBrains Toolbox", "Chat App"}) {
        for (const char* child : {"session.log", "session.log.1", "session.log.old"})
            expectedNames[JunkKind::logs].insert(QString::fromUtf8(label) + dot + child);
    }
    for (const char* label : {"npm", "pnpm", "Yarn", "Yarn", "Gradle", "Maven", "Go modules", "Cargo",
                              "Hugging Face", "Hugging Face", "PyTorch", "Whisper", "GPT4All"}) {
        for (const char* child : {"data.bin", "pkg", ".hidden"})
            expectedNames[JunkKind::developerCaches].insert(QString::fromUtf8(label) + dot + child);
    }
    // Go's build cache is one item, the folder itself, by its label alone.
    expectedNames[JunkKind::developerCaches].insert("Go build cache");
    for (const char* label : {"Flatpak Data", "Config", "Data"})
        expectedNames[JunkKind::appLeftovers].insert(QString::fromUtf8(label) + dot + "com.oldvendor.tool" +
                                                     QString::number(orphanIndex++));

    for (std::size_t k = 0; k < categories.size(); ++k) {
        const JunkCategory& category = categories[k];
        SCOPED_TRACE(JunkKinds::toRaw(category.kind).toStdString());
        EXPECT_EQ(category.kind, JunkKinds::all[k]);
        EXPECT_FALSE(category.incomplete);
        EXPECT_EQ(namesOf(category), expectedNames[category.kind]);
        const bool preselected = k < 3;
        for (std::size_t i = 0; i < category.items.size(); ++i) {
            const ScanItem& item = category.items[i];
            EXPECT_EQ(item.bytes, test::findAllocatedSize(item.url)) << item.url;
            EXPECT_EQ(item.isSelected, preselected) << item.url;
            ASSERT_TRUE(item.modified.has_value()) << item.url;
            EXPECT_EQ(*item.modified, FileSystem().status(item.url)->modified) << item.url;
            if (i == 0)
                continue;
            // Largest first; equal sizes keep root order, then listing order.
            const ScanItem& before = category.items[i - 1];
            ASSERT_GE(before.bytes, item.bytes) << item.url;
            if (before.bytes != item.bytes)
                continue;
            const int rootBefore = rowOf(before.url);
            const int rootNow = rowOf(item.url);
            EXPECT_LE(rootBefore, rootNow) << item.url;
            if (rootBefore == rootNow && before.url.parent_path() == item.url.parent_path()) {
                const auto names = FileSystem().list(item.url.parent_path())->names;
                EXPECT_LT(std::find(names.begin(), names.end(), before.url.filename()),
                          std::find(names.begin(), names.end(), item.url.filename()))
                    << item.url;
            }
        }
    }
    // The look-up was asked only about candidates the inventory could not account for.
    const auto questions = locator->questions();
    EXPECT_NE(std::find(questions.begin(), questions.end(), "com.elsewhere.viewer"), questions.end());
    EXPECT_EQ(std::find(questions.begin(), questions.end(), "com.acme.oldtool"), questions.end());
}

TEST_F(JunkScanTest, LogNames)
{
    const std::vector<std::pair<const char*, bool>> cases{
        {"app.log", true},
        {"Xorg.0.log", true},
        {"app.log.1", true},
        {"app.log.12", true},
        {"app.log.old", true},
        {"logs", true},
        {".log", false},
        {"app.log.", false},
        {"app.log.1.gz", false},
        {"app.logx", false},
        {"catalog", false},
        {"notes.old", false},
        {"Logs", false},
        {"history", false},
        {"app.log.1a", false},
        {"log", false},
        {"content_log.txt", true},
        {"content_log.previous.txt", true},
        {"content_log.previous.txt.old", true},
        {"_log.txt", false},
        {"changelog.txt", false},
        {"content_log.txt.bak", false},
    };
    for (const auto& [name, isLog] : cases)
        EXPECT_EQ(CleanupScanner::isLogName(name), isLog) << name;
}

TEST_F(JunkScanTest, ProgressReportsKindByKind)
{
    struct Case
    {
        std::vector<JunkKind> kinds;
        std::vector<Report> reports;
        std::vector<JunkKind> scanned;
    };
    const std::vector<Case> cases{
        {{JunkKind::developerCaches},
         {{0.0, "Developer Caches"}, {1.0, "Developer Caches"}},
         {JunkKind::developerCaches}},
        {{JunkKind::logs, JunkKind::userCaches},
         {{0.0, "User Caches"}, {0.5, "Application Logs"}, {1.0, "Application Logs"}},
         {JunkKind::userCaches, JunkKind::logs}},
        {{}, {{1.0, ""}}, {}},
        {{JunkKind::appLeftovers, JunkKind::logs, JunkKind::appLeftovers},
         {{0.0, "Application Logs"}, {0.5, "App Leftovers"}, {1.0, "App Leftovers"}},
         {JunkKind::logs, JunkKind::appLeftovers}},
        {JunkKinds::smartScanKinds(),
         {{0.0, "User Caches"},
          {1.0 / 3, "Application Logs"},
          {2.0 / 3, "Saved App State"},
          {1.0, "Saved App State"}},
         {JunkKind::userCaches, JunkKind::logs, JunkKind::savedState}},
    };
    for (const Case& c : cases) {
        std::vector<Report> reports;
        const auto categories = scan(c.kinds, &reports);
        std::vector<JunkKind> scanned;
        for (const JunkCategory& category : categories) {
            scanned.push_back(category.kind);
            // Nothing is there: every root is missing, which is no gap.
            EXPECT_TRUE(category.items.empty());
            EXPECT_FALSE(category.incomplete) << JunkKinds::toRaw(category.kind).toStdString();
        }
        EXPECT_EQ(scanned, c.scanned) << c.reports.back().second.toStdString();
        ASSERT_EQ(reports.size(), c.reports.size()) << c.reports.back().second.toStdString();
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_DOUBLE_EQ(reports[i].first, c.reports[i].first) << i;
            EXPECT_EQ(reports[i].second, c.reports[i].second) << i;
        }
    }
}

TEST_F(JunkScanTest, CancellationDuringAKindKeepsWhatWasMeasured)
{
    populate();
    std::stop_source stop;
    const Path berry = FileSystem::resolveLinks(home / ".yarn/berry/cache");
    // Cancels just as the third developer-cache root is listed.
    const FileSystem cancelling([&](FsStep step, const Path& path) {
        if (step == FsStep::List && path == berry)
            stop.request_stop();
    });
    std::vector<Report> reports;
    const auto all = std::vector<JunkKind>(JunkKinds::all.begin(), JunkKinds::all.end());
    const auto categories = scan(all, &reports, stop.get_token(), cancelling);

    ASSERT_EQ(categories.size(), 4u); // nothing after developer caches
    EXPECT_EQ(categories[0].items.size(), 4u);
    EXPECT_EQ(categories[1].items.size(), 18u);
    EXPECT_TRUE(categories[2].items.empty());
    const JunkCategory& developer = categories[3];
    EXPECT_EQ(developer.kind, JunkKind::developerCaches);
    EXPECT_FALSE(developer.incomplete);
    const QString dot = QStringLiteral(" \u00B7 ");
    std::multiset<QString> expected;
    for (const char* label : {"npm", "pnpm"}) {
        for (const char* child : {"data.bin", "pkg", ".hidden"})
            expected.insert(QString::fromUtf8(label) + dot + child);
    }
    EXPECT_EQ(namesOf(developer), expected);
    for (std::size_t i = 1; i < developer.items.size(); ++i)
        EXPECT_GE(developer.items[i - 1].bytes, developer.items[i].bytes);
    // The final report still names the last planned kind.
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_EQ(reports.back(), Report(1.0, "App Leftovers"));

    // Cancelled before it starts: no category, only the final report.
    std::stop_source early;
    early.request_stop();
    reports.clear();
    EXPECT_TRUE(scan(all, &reports, early.get_token()).empty());
    EXPECT_EQ(reports, (std::vector<Report>{{1.0, "App Leftovers"}}));
}

TEST_F(JunkScanTest, UnreadablePlacesMakeTheirKindIncomplete)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    tree.file("home/.cache/open.bin", 8000); // readable: the control
    tree.file("home/.npm/_logs/app.log", 8000);
    tree.chmod(home / ".npm/_logs", 0700);                                  // root's, closed: unlistable
    tree.file("home/.local/share/xorg/open-empty.log");                     // empty, readable: dropped
    tree.chmod(tree.file("home/.local/share/xorg/closed-empty.log"), 0600); // unreadable
    tree.file("home/.cargo/registry/index/a", 4000);
    tree.file("home/.cargo/registry/index/secret/b", 4000);
    tree.chmod(home / ".cargo/registry/index/secret", 0700); // a part of the child is closed
    tree.fileWithMtime("home/.config/com.gone.app", kLongAgo, 4000);
    tree.chmod(home / ".config", 0700); // an orphan root is closed

    const auto all = std::vector<JunkKind>(JunkKinds::all.begin(), JunkKinds::all.end());
    std::vector<JunkCategory> categories;
    {
        test::DroppedPrivileges dropped;
        categories = scan(all);
    }
    ASSERT_EQ(categories.size(), 5u);
    const auto& caches = categories[0];
    EXPECT_FALSE(caches.incomplete);
    ASSERT_EQ(caches.items.size(), 1u);
    EXPECT_EQ(caches.items[0].bytes, test::findAllocatedSize(home / ".cache/open.bin"));

    EXPECT_TRUE(categories[1].incomplete);
    EXPECT_TRUE(categories[1].items.empty());
    EXPECT_FALSE(categories[2].incomplete) << "saved state has no place, so nothing to miss";
    EXPECT_TRUE(categories[2].items.empty());

    const auto& developer = categories[3];
    EXPECT_TRUE(developer.incomplete);
    ASSERT_EQ(developer.items.size(), 1u);
    EXPECT_EQ(developer.items[0].name, QStringLiteral("Cargo \u00B7 index"));
    EXPECT_EQ(developer.items[0].bytes, test::findAllocatedSize(home / ".cargo/registry/index/a"));

    EXPECT_TRUE(categories[4].incomplete);
    EXPECT_TRUE(categories[4].items.empty());

    // As root, the same tree is complete everywhere.
    for (const JunkCategory& category : scan(all))
        EXPECT_FALSE(category.incomplete) << JunkKinds::toRaw(category.kind).toStdString();
}

TEST_F(JunkScanTest, AnIncompleteInventoryCallsNothingOrphaned)
{
    populate();
    // An entry folder that is there but cannot be listed may hide any application.
    tree.file("system/usr/local/share/applications");
    const auto categories = scan({JunkKind::appLeftovers});
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0].kind, JunkKind::appLeftovers);
    EXPECT_TRUE(categories[0].items.empty());
    EXPECT_TRUE(categories[0].incomplete);
    EXPECT_TRUE(locator->questions().empty());
}

TEST_F(JunkScanTest, RootsLinkedToTheHomeFolderOrAboveAreSkipped)
{
    populate();
    // Replace three roots by links: to the home folder, to "/", and (relative) to the home's parent; and
    // a single-file row by a link to a folder.
    std::filesystem::remove_all(home / ".cache");
    std::filesystem::remove_all(home / ".local/share/xorg");
    std::filesystem::remove_all(home / ".npm/_logs");
    std::filesystem::remove(home / ".xsession-errors");
    tree.symlink(home, "home/.cache");
    tree.symlink("/", "home/.local/share/xorg");
    tree.symlink("../..", "home/.npm/_logs");
    tree.symlink("/usr", "home/.xsession-errors");

    const auto categories = scan({JunkKind::userCaches, JunkKind::logs});
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_TRUE(categories[0].items.empty());
    EXPECT_FALSE(categories[0].incomplete);
    // What is left of the logs is the other session file, the display manager's logs and the
    // application's logs folder; the link named as the session log measures as the link itself
    // (nothing) and never as /usr.
    std::multiset<QString> left{".xsession-errors.old", "glass.log"};
    for (const char* label : {"SDDM", "JetBrains Toolbox", "Chat App"}) {
        for (const char* child : {"session.log", "session.log.1", "session.log.old"})
            left.insert(QString::fromUtf8(label) + QStringLiteral(" \u00B7 ") + child);
    }
    EXPECT_EQ(namesOf(categories[1]), left);
    EXPECT_FALSE(categories[1].incomplete);
    // A link that leads nowhere, or to a file, hides nothing either.
    std::filesystem::remove(home / ".cache");
    tree.symlink("nowhere", "home/.cache");
    std::filesystem::remove(home / ".npm/_logs");
    tree.file("home/.npm/_logs", 100);
    for (const JunkCategory& category : scan({JunkKind::userCaches})) {
        EXPECT_TRUE(category.items.empty());
        EXPECT_FALSE(category.incomplete);
    }
}

// The cache home's children that are mounts of their own (a file system of their own, or a bind mount
// of the same one) are left out and never measured through; the document portal's folder and the
// developer tools' folders are left to their rows.
TEST_F(JunkScanTest, CacheHomeChildrenThatAreMountsAreLeftOut)
{
    const Path plain = tree.file("home/.cache/fontconfig/cache-1", 30'000).parent_path();
    tree.file("home/.cache/mounted-elsewhere/keep", 1000);
    tree.file("outside/bound/file", 40'000);
    test::ScratchMount tmpfs = test::ScratchMount::tmpfs(home / ".cache/mounted-elsewhere");
    QM_SKIP_UNLESS_SCRATCH_MOUNTED(tmpfs);
    tree.file("home/.cache/mounted-elsewhere/inside", 50'000);
    test::ScratchMount bind = test::ScratchMount::bind(tree.path("outside/bound"), home / ".cache/bound");
    QM_SKIP_UNLESS_SCRATCH_MOUNTED(bind);

    const auto categories = scan({JunkKind::userCaches});
    ASSERT_EQ(categories.size(), 1u);
    ASSERT_EQ(categories[0].items.size(), 1u);
    EXPECT_EQ(categories[0].items[0].url, plain);
    EXPECT_EQ(categories[0].items[0].bytes, test::findAllocatedSize(plain));
    EXPECT_FALSE(categories[0].incomplete);
}

TEST(JunkScanLinkedRootTest, CacheLinkedElsewhereIsScannedAndTrashedThroughTheGuard)
{
    test::FixtureHome home;
    test::TempTree elsewhere;
    const Path blob = elsewhere.file("cache/blob.bin", 20'000);
    const Path tool = elsewhere.folder("cache/tool");
    elsewhere.file("cache/tool/index", 7000);
    home.symlink(elsewhere.path("cache"), ".cache");

    const CleanupScanner scanner(FileSystem(), home.places(home.path("system")));
    const auto categories = scanner.scanAll({JunkKind::userCaches}, {});
    ASSERT_EQ(categories.size(), 1u);
    const JunkCategory& developer = categories[0];
    EXPECT_FALSE(developer.incomplete);
    ASSERT_EQ(developer.items.size(), 2u);
    EXPECT_EQ(developer.items[0].name, QStringLiteral("blob.bin"));
    EXPECT_EQ(developer.items[0].url, home.home() / ".cache/blob.bin");
    EXPECT_EQ(developer.items[0].bytes, test::findAllocatedSize(blob));
    EXPECT_EQ(developer.items[1].name, QStringLiteral("tool"));
    EXPECT_EQ(developer.items[1].bytes, test::findAllocatedSize(tool));

    const Cleaner cleaner(
        CleanupScanner::guard(home.places(home.path("system")),
                              std::vector<JunkKind>(JunkKinds::all.begin(), JunkKinds::all.end())));
    // The root itself, reached either way, is never cleanable.
    EXPECT_FALSE(cleaner.guardrail().isCleanable(home.home() / ".cache"));
    EXPECT_FALSE(cleaner.guardrail().isCleanable(elsewhere.path("cache")));
    const CleanReport report = cleaner.clean(developer.items);
    EXPECT_TRUE(report.failures.empty());
    ASSERT_EQ(report.trashed.size(), 2u);
    EXPECT_FALSE(FileSystem().exists(blob));
    EXPECT_FALSE(FileSystem().exists(tool));
    EXPECT_TRUE(FileSystem().exists(elsewhere.path("cache")));
    for (const TrashedItem& trashed : report.trashed)
        EXPECT_EQ(trashed.inTrash.parent_path(), Trash::homeTrashFilesDirectory());
}

TEST(JunkScanChildrenTest, ParallelMeasurementKeepsListingOrderAmongEqualSizes)
{
    test::TempTree tree;
    // Many children of four sizes, so most sizes tie; a few large folders to keep workers busy.
    for (int i = 0; i < 96; ++i) {
        const std::string name = "c" + std::to_string(i);
        if (i % 16 == 0) {
            for (int f = 0; f < 300; ++f)
                tree.file(name + "/f" + std::to_string(f), 1000);
        } else {
            tree.file(name, 4096 * (1 + i % 3));
        }
    }
    const auto listed = FileSystem().list(tree.root())->names;
    const auto result =
        CleanupScanner(FileSystem(), "/nonexistent-home").scanChildren(tree.root(), std::nullopt, true);
    EXPECT_FALSE(result.incomplete);
    ASSERT_EQ(result.items.size(), 96u);
    for (std::size_t i = 0; i < result.items.size(); ++i) {
        const ScanItem& item = result.items[i];
        EXPECT_EQ(item.bytes, test::findAllocatedSize(item.url)) << item.url;
        EXPECT_TRUE(item.isSelected);
        EXPECT_EQ(item.name, FileSystem::displayName(item.url.filename()));
        if (i == 0)
            continue;
        const ScanItem& before = result.items[i - 1];
        ASSERT_GE(before.bytes, item.bytes);
        if (before.bytes == item.bytes) {
            EXPECT_LT(std::find(listed.begin(), listed.end(), before.url.filename()),
                      std::find(listed.begin(), listed.end(), item.url.filename()))
                << item.url;
        }
    }
}

} // namespace
} // namespace qm
