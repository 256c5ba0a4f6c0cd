/*
 * Checks how DesktopAppScanner turns the desktop entries of a fixture home and a TempTree system
 * root into InstalledApp records, with a FakePackageDatabase answering which package owns which
 * file. The tests cover which entries are listed, with what origin, version, icon, removal paths
 * and measured size, and when a listing says it may be incomplete. Several tests pass the listing
 * on to LeftoverFinder, whose find and orphan search take listing.apps and listing.complete, so
 * what the scanner reports decides which home folders count as an application's data. The last
 * test reads DpkgDatabase from status and .list files.
 */
#include "core/apps/DesktopAppScanner.h"

#include "core/apps/LeftoverFinder.h"
#include "support/FakePackageDatabase.h"
#include "support/FixtureHome.h"
#include "support/PrivilegeDrop.h"
#include "support/SizeOracle.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace qm {
namespace {

using test::FakePackageDatabase;
using test::FixtureHome;
using test::TempTree;

// Adds the group header and Type=Application, so callers write only the keys. The Link entry and
// the entry without a group are written without this helper so that they stay malformed or
// non-application.
QByteArray entry(const QByteArray& body)
{
    return "[Desktop Entry]\nType=Application\n" + body;
}

// A fixture home and system root with the entries of a Debian desktop: packaged applications, a
// user's own, a Flatpak of each installation, an AppImage and entries that must not be listed.
class DesktopAppScannerTest : public ::testing::Test
{
protected:
    // Builds one shared layout. Tests add more files before calling scanner(), and every listing
    // reads the tree as it is at listApps() time.
    DesktopAppScannerTest()
    {
        const Path sys = system.root();
        // Carries a German Name, and the default scanner locale is de_DE, so this entry is listed
        // as "Bearbeiter".
        system.fileWithContent(
            "usr/share/applications/org.example.Editor.desktop",
            entry("Name=Editor\nName[de]=Bearbeiter\nExec=/usr/bin/editor %F\nIcon=editor\n"));
        system.file("usr/bin/editor", 4096);
        // Two sizes of the same icon; the first test expects the 128x128 file to be chosen.
        system.file("usr/share/icons/hicolor/48x48/apps/editor.png", 100);
        system.file("usr/share/icons/hicolor/128x128/apps/editor.png", 100);
        // The Hidden, NoDisplay, Link and groupless entries all exist on disk, yet none of them is
        // among the expected names.
        system.fileWithContent("usr/share/applications/hidden.desktop",
                               entry("Name=Hidden\nHidden=true\nExec=x\n"));
        system.fileWithContent("usr/share/applications/nodisplay.desktop",
                               entry("Name=Helper\nNoDisplay=true\nExec=x\n"));
        system.fileWithContent("usr/share/applications/link.desktop",
                               "[Desktop Entry]\nType=Link\nName=Web\n");
        system.fileWithContent("usr/share/applications/broken.desktop", "Name=No group\n");
        // The same id also exists under the user's entries. Only the user's "User copy" is listed,
        // and its url is the home file.
        system.fileWithContent("usr/share/applications/shadowed.desktop",
                               entry("Name=System copy\nExec=shadowed\n"));
        system.file("usr/bin/shadowed", 100);
        // The program exists, so the entry below is listed. Its Name comes back as literal text,
        // with the escaped \n turned into a newline, and its Icon with ../ yields no icon at all.
        system.file("usr/bin/hostile", 100);
        system.fileWithContent(
            "usr/share/applications/hostile.desktop",
            entry("Name=<b>bold</b> %s\\n$(rm)\nExec=/usr/bin/hostile\nIcon=../../../etc/editor\n"));
        // A user entry shadows the system one of the same id.
        home.fileWithContent(".local/share/applications/shadowed.desktop",
                             entry("Name=User copy\nExec=shadowed\n"));
        // The user's own program in the home.
        home.file(".local/bin/mytool", 100);
        // The Exec starts with env and an assignment; the program behind them, mytool, is found in
        // ~/.local/bin, so the origin is homeFile and both the program and the entry go on
        // removal.
        home.fileWithContent(".local/share/applications/mytool.desktop",
                             entry("Name=My Tool\nExec=env LANG=C mytool --go\n"));
        // An AppImage with its entry, and one without.
        home.file("Applications/Drawing-1.2.AppImage", 8192);
        // Exec points at the AppImage by absolute path; the version comes from X-AppImage-Version
        // exactly as written.
        home.fileWithContent(".local/share/applications/appimagekit-drawing.desktop",
                             entry("Name=Drawing\nExec=" + QByteArray(home.path("Applications").c_str()) +
                                   "/Drawing-1.2.AppImage\nX-AppImage-Version=1.2-beta\n"));
        // An AppImage with no entry is still listed, under the name "Bare" taken from its file,
        // with no version.
        home.file("Applications/Bare.AppImage", 4096);
        // A system Flatpak: its export is a link into the deployment.
        const Path deploy = system.folder("var/lib/flatpak/app/org.example.Chat/current/active");
        system.fileWithContent(
            "var/lib/flatpak/app/org.example.Chat/current/active/export/share/applications/"
            "org.example.Chat.desktop",
            entry("Name=Chat\nExec=/usr/bin/flatpak run org.example.Chat\nX-Flatpak=org.example.Chat\n"));
        // Two releases are listed; the first one, 3.4-1, is expected as the version, kept as
        // written.
        system.fileWithContent("var/lib/flatpak/app/org.example.Chat/current/active/files/share/metainfo/"
                               "org.example.Chat.metainfo.xml",
                               "<component><releases><release version=\"3.4-1\" date=\"2026-01-01\"/>"
                               "<release version=\"3.3\"/></releases></component>");
        // The folder is created so that the symlinks below can be placed in it.
        system.folder("var/lib/flatpak/exports/share/applications");
        system.symlink(deploy / "export/share/applications/org.example.Chat.desktop",
                       "var/lib/flatpak/exports/share/applications/org.example.Chat.desktop");
        // An uninstalled Flatpak's dangling export is nothing.
        system.symlink(sys / "var/lib/flatpak/app/org.gone.App/x.desktop",
                       "var/lib/flatpak/exports/share/applications/org.gone.App.desktop");

        // The version carries the epoch "1:" and the revision "-1+deb12u1"; the listing is
        // expected to show only 2.0.3.
        packages->install(
            QStringLiteral("editor"), QStringLiteral("1:2.0.3-1+deb12u1"),
            {Path("/usr/share/applications/org.example.Editor.desktop"), Path("/usr/bin/editor")});
    }

    // A new scanner built from the tree as it currently stands. An empty theme means no current
    // theme, so only hicolor is searched, as the icon test shows.
    DesktopAppScanner scanner(const QString& locale = QStringLiteral("de_DE"),
                              const QString& theme = {}) const
    {
        return DesktopAppScanner(home.places(system.root()), packages, locale, theme);
    }

    // Returns the first app with that display name, or null. The pointer points into listing.apps
    // and is valid only while that listing lives.
    static const InstalledApp* byName(const AppScanner::Listing& listing, const QString& name)
    {
        const auto found = std::find_if(listing.apps.begin(), listing.apps.end(),
                                        [&](const InstalledApp& a) { return a.name == name; });
        return found == listing.apps.end() ? nullptr : &*found;
    }

    FixtureHome home;
    TempTree system;
    // Shared with every scanner the fixture builds, so packages a test installs later are seen by
    // its next scan.
    std::shared_ptr<FakePackageDatabase> packages = std::make_shared<FakePackageDatabase>();
};

TEST_F(DesktopAppScannerTest, ListsWhatTheMenuShowsWithOwnerAndVersion)
{
    const AppScanner::Listing listing = scanner().listApps();
    EXPECT_TRUE(listing.complete);
    QStringList names;
    for (const InstalledApp& app : listing.apps)
        names.push_back(app.name);
    // The expected names are in character-code order; '<' comes before capital letters, so the
    // hostile name is first. The Hidden, NoDisplay, Link and broken entries are absent, and
    // "System copy" does not appear.
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("<b>bold</b> %s\n$(rm)"), QStringLiteral("Bare"),
                           QStringLiteral("Bearbeiter"), QStringLiteral("Chat"), QStringLiteral("Drawing"),
                           QStringLiteral("My Tool"), QStringLiteral("User copy")}));

    const InstalledApp* editor = byName(listing, QStringLiteral("Bearbeiter"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->origin, AppOrigin::debianPackage);
    EXPECT_EQ(editor->packageName, QStringLiteral("editor"));
    EXPECT_EQ(editor->version, QStringLiteral("2.0.3")) << "the package's version without epoch and revision";
    EXPECT_EQ(editor->bundleID, QStringLiteral("org.example.Editor"));
    EXPECT_EQ(editor->programName, QStringLiteral("editor"));
    // Files owned by a package never go on the removal list; uninstalling a package is left to the
    // package tool.
    EXPECT_TRUE(editor->removal.empty()) << "a package's files are never moved";
    EXPECT_EQ(editor->icon, Path(system.path("usr/share/icons/hicolor/128x128/apps/editor.png")));
    const InstalledApp* hostile = byName(listing, QStringLiteral("<b>bold</b> %s\n$(rm)"));
    ASSERT_TRUE(hostile);
    // An Icon path that climbs with ../ gives no icon.
    EXPECT_FALSE(hostile->icon);

    const InstalledApp* chat = byName(listing, QStringLiteral("Chat"));
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->origin, AppOrigin::systemFlatpak);
    EXPECT_EQ(chat->flatpakId, QStringLiteral("org.example.Chat"));
    // Unlike a package version, a Flatpak's release version keeps its "-1" suffix.
    EXPECT_EQ(chat->version, QStringLiteral("3.4-1")) << "a Flatpak's version as written";
    // A Flatpak entry runs the flatpak launcher, so it records no program name.
    EXPECT_TRUE(chat->programName.isEmpty());

    const InstalledApp* drawing = byName(listing, QStringLiteral("Drawing"));
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->origin, AppOrigin::appImage);
    EXPECT_EQ(drawing->version, QStringLiteral("1.2-beta")) << "an AppImage's version as written";
    // The program file comes first, then its entry.
    EXPECT_EQ(drawing->removal,
              (std::vector<Path>{home.path("Applications/Drawing-1.2.AppImage"),
                                 home.path(".local/share/applications/appimagekit-drawing.desktop")}));

    const InstalledApp* bare = byName(listing, QStringLiteral("Bare"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->origin, AppOrigin::appImage);
    EXPECT_TRUE(bare->version.isEmpty());

    const InstalledApp* tool = byName(listing, QStringLiteral("My Tool"));
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->origin, AppOrigin::homeFile);
    EXPECT_EQ(tool->removal, (std::vector<Path>{home.path(".local/bin/mytool"),
                                                home.path(".local/share/applications/mytool.desktop")}));

    const InstalledApp* shadow = byName(listing, QStringLiteral("User copy"));
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->url, home.path(".local/share/applications/shadowed.desktop"));
    // fr_FR has no translated Name, so the plain Name "Editor" is used, and the number of apps
    // stays the same.
    EXPECT_EQ(scanner(QStringLiteral("fr_FR")).listApps().apps.size(), listing.apps.size());
    EXPECT_TRUE(byName(scanner(QStringLiteral("fr_FR")).listApps(), QStringLiteral("Editor")));
}

// A launcher whose program is gone is no installed application: its TryExec, or else the program
// its Exec starts, must be there, by absolute path or by name in the program folders. What cannot be
// named counts as there; a Flatpak's entry is there while the Flatpak is installed.
TEST_F(DesktopAppScannerTest, ALauncherWhoseProgramIsGoneIsNotListed)
{
    // /usr/games counts as a program folder, so "in-games" is found by its name.
    system.file("usr/games/mygame", 100);
    // A user installation of org.here.Flatpak keeps its entry listed; org.gone.Flatpak has no
    // installation, so its entry is dropped.
    home.folder(".local/share/flatpak/app/org.here.Flatpak/current/active/files");
    const QByteArray images = QByteArray(home.path("Applications").c_str());
    struct Case
    {
        const char* id;
        QByteArray body;
        bool listed;
    };
    // TryExec decides when present: "tryexec-there" is listed even though its Exec program is
    // missing, while "tryexec-gone" is dropped even though its Exec program exists.
    const std::vector<Case> cases{
        {"gone-absolute", "Exec=/usr/bin/nothere %U\n", false},
        {"gone-name", "Exec=nothere-tool\n", false},
        {"gone-after-env", "Exec=env LANG=C nothere-tool\n", false},
        {"in-games", "Exec=mygame\n", true},
        {"tryexec-gone", "TryExec=/opt/missing/tool\nExec=/usr/bin/editor\n", false},
        {"tryexec-name-gone", "TryExec=missing-tool\nExec=editor\n", false},
        {"tryexec-there", "TryExec=editor\nExec=/usr/bin/nothere\n", true},
        {"shell-command", "Exec=sh -c \"nothere-tool --go\"\n", true},
        {"dbus-activated", "DBusActivatable=true\n", true},
        {"org.gone.Flatpak", "Exec=/usr/bin/flatpak run org.gone.Flatpak\nX-Flatpak=org.gone.Flatpak\n",
         false},
        {"org.here.Flatpak", "Exec=/usr/bin/flatpak run org.here.Flatpak\nX-Flatpak=org.here.Flatpak\n",
         true},
        {"appimagekit-old", "Exec=" + images + "/Old-2.0.AppImage\n", false},
    };
    // Each case becomes a user entry named "Case <id>", so it can be found by name below.
    for (const Case& c : cases)
        home.fileWithContent(std::string(".local/share/applications/") + c.id + ".desktop",
                             entry("Name=Case " + QByteArray(c.id) + "\n" + c.body));
    const AppScanner::Listing listing = scanner().listApps();
    EXPECT_TRUE(listing.complete);
    // Each case is compared on its own, and the id is shown when it fails.
    for (const Case& c : cases)
        EXPECT_EQ(byName(listing, QStringLiteral("Case ") + QString::fromUtf8(c.id)) != nullptr, c.listed)
            << c.id;
}

// A listing that may lack an application says so, and the orphan search then trusts it less: an
// entry folder the user may not list, entries past the bound (the fixture's folders hold 12 entries
// together, no folder more than 7, so only the bound over them all withholds any), and a stop. The
// control beside each: what could be read is still listed.
TEST_F(DesktopAppScannerTest, AListingThatMayLackAnApplicationIsIncomplete)
{
    struct Case
    {
        const char* what;
        std::size_t maxEntries;
        bool private_; // a sub-folder of the system's entries only root may list, read as "nobody"
        bool stop;
        bool complete;
    };
    // This test uses its own tree: 1 Editor entry plus 6 others in the system folder (7) and 5 in
    // the user folder, 12 in all. A bound of 12 is therefore complete and a bound of 11 is not.
    const Case cases[] = {
        {"everything read", DesktopAppScanner::kMaxEntries, false, false, true},
        {"the bound met exactly", 12, false, false, true},
        {"past the bound", 11, false, false, false},
        {"an entry folder the user may not list", DesktopAppScanner::kMaxEntries, true, false, false},
        {"stopped", DesktopAppScanner::kMaxEntries, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Skipped where privileges cannot be dropped, because the 0700 folder would stay listable
        // and the listing would be complete.
        if (c.private_ && !test::canDropPrivileges())
            continue;
        FixtureHome mine;
        TempTree root;
        const Path sys = root.folder("system");
        root.fileWithContent("system/usr/share/applications/org.example.Editor.desktop",
                             entry("Name=Editor\nExec=/usr/bin/editor\n"));
        root.file("system/usr/bin/editor", 100);
        for (int i = 0; i < 6; ++i)
            root.fileWithContent("system/usr/share/applications/other" + std::to_string(i) + ".desktop",
                                 entry("Name=Other\nNoDisplay=true\n"));
        for (int i = 0; i < 5; ++i)
            mine.fileWithContent(".local/share/applications/mine" + std::to_string(i) + ".desktop",
                                 entry("Name=Mine\nNoDisplay=true\n"));
        if (c.private_) {
            const Path closed = root.folder("system/usr/share/applications/private");
            root.fileWithContent(closed / "secret.desktop", entry("Name=Secret\n"));
            // Owner-only access, so the folder's contents cannot be listed once privileges are
            // dropped.
            root.chmod(closed, 0700);
        }
        std::stop_source stop;
        // The stop is requested before listApps() starts, so the token is already set when the
        // scan begins.
        if (c.stop)
            stop.request_stop();
        // A C locale keeps the plain Name "Editor"; the fifth argument is this case's entry bound.
        const DesktopAppScanner scanner(mine.places(sys), packages, QStringLiteral("C"), {}, c.maxEntries);
        AppScanner::Listing listing;
        if (c.private_) {
            // Privileges are dropped only for the scan and are regained when this scope ends.
            test::DroppedPrivileges dropped;
            listing = scanner.listApps(stop.get_token());
        } else {
            listing = scanner.listApps(stop.get_token());
        }
        EXPECT_EQ(listing.complete, c.complete);
        // A stopped scan is not checked for Editor, since it may end before reading it.
        if (!c.stop) {
            EXPECT_TRUE(byName(listing, QStringLiteral("Editor"))) << "what could be read is listed";
        }
    }
}

// Icons are looked up as the icon theme specification says: the current theme, then hicolor, the
// scalable folder before the sized ones; an SVG is an icon as a PNG is.
TEST_F(DesktopAppScannerTest, IconsOfTheCurrentThemeAndScalableOnes)
{
    const auto app = [&](const char* id, const char* icon) {
        system.fileWithContent(
            std::string("usr/share/applications/") + id + ".desktop",
            entry("Name=" + QByteArray(id) + "\nExec=/usr/bin/editor\nIcon=" + icon + "\n"));
    };
    // The baobab icon exists only as a scalable SVG. The symbolic folder holds a file with a
    // different name, which is not picked.
    app("org.gnome.baobab", "org.gnome.baobab");
    system.file("usr/share/icons/hicolor/scalable/apps/org.gnome.baobab.svg", 900);
    system.file("usr/share/icons/hicolor/symbolic/apps/org.gnome.baobab-symbolic.svg", 900);
    app("themed", "themed-monitor");
    system.file("usr/share/icons/Adwaita/scalable/apps/themed-monitor.svg", 900);
    app("both", "both-icon");
    system.file("usr/share/icons/hicolor/256x256/apps/both-icon.png", 900);
    system.file("usr/share/icons/hicolor/scalable/apps/both-icon.svg", 900);
    // Three copies of "both": with Adwaita as the current theme, the home's 48x48 PNG wins over
    // both hicolor files. Without a theme, hicolor's scalable SVG wins over its 256x256 PNG.
    home.file(".local/share/icons/Adwaita/48x48/apps/both-icon.png", 900); // the current theme first
    app("broken", "broken-icon");
    // The file's content is not valid SVG, yet the path is still returned, because the lookup only
    // checks that the file is there.
    system.fileWithContent("usr/share/icons/hicolor/scalable/apps/broken-icon.svg", "<svg");
    // An absolute Icon is resolved inside the system root.
    app("absolute", "/usr/share/pixmaps/absolute.svg");
    system.file("usr/share/pixmaps/absolute.svg", 900);
    // The icon exists only under pixmaps, which is searched after the themes.
    app("pixmap", "pixmap-only");
    system.file("usr/share/pixmaps/pixmap-only.svg", 900);

    const auto iconOf = [&](const AppScanner::Listing& listing, const char* id) {
        const InstalledApp* found = byName(listing, QString::fromUtf8(id));
        // "<not listed>" tells an entry that was not listed apart from one listed without an icon,
        // which gives nullopt.
        return found != nullptr ? found->icon : std::optional<Path>(Path("<not listed>"));
    };
    const AppScanner::Listing themed = scanner(QStringLiteral("C"), QStringLiteral("Adwaita")).listApps();
    EXPECT_EQ(iconOf(themed, "org.gnome.baobab"),
              Path(system.path("usr/share/icons/hicolor/scalable/apps/org.gnome.baobab.svg")));
    EXPECT_EQ(iconOf(themed, "themed"),
              Path(system.path("usr/share/icons/Adwaita/scalable/apps/themed-monitor.svg")));
    EXPECT_EQ(iconOf(themed, "both"), Path(home.path(".local/share/icons/Adwaita/48x48/apps/both-icon.png")));
    EXPECT_EQ(iconOf(themed, "broken"),
              Path(system.path("usr/share/icons/hicolor/scalable/apps/broken-icon.svg")))
        << "the file is the icon; drawing it gives the placeholder";
    EXPECT_EQ(iconOf(themed, "absolute"), Path(system.path("usr/share/pixmaps/absolute.svg")));
    EXPECT_EQ(iconOf(themed, "pixmap"), Path(system.path("usr/share/pixmaps/pixmap-only.svg")));

    const AppScanner::Listing plain = scanner(QStringLiteral("C")).listApps();
    // "themed-monitor" exists only in Adwaita, so without a current theme it is not found.
    EXPECT_EQ(iconOf(plain, "themed"), std::nullopt) << "hicolor alone without a current theme";
    EXPECT_EQ(iconOf(plain, "both"),
              Path(system.path("usr/share/icons/hicolor/scalable/apps/both-icon.svg")));
}

// Flatpak exports each application's icons as relative links into its deployment, through the
// "current" and "active" links of that deployment, in both installations; a snap's entry names its
// icon inside the snap's mount, through "current".
TEST_F(DesktopAppScannerTest, FlatpakAndSnapIconsThroughTheirDeploymentsLinks)
{
    // A deployment as Flatpak lays it out: app/<id>/current -> x86_64/stable, stable/active -> <commit>.
    const auto deploy = [](TempTree& tree, const Path& install, const std::string& id) {
        // Builds app/<id>/x86_64/stable/3f9c2a with the links active -> 3f9c2a and current ->
        // x86_64/stable. It returns the hicolor folder inside the commit, which is where a found
        // icon is expected to resolve.
        const Path app = install / "app" / id;
        tree.folder(app / "x86_64/stable/3f9c2a/export/share/icons/hicolor");
        tree.symlink("3f9c2a", app / "x86_64/stable/active");
        tree.symlink("x86_64/stable", app / "current");
        return app / "x86_64/stable/3f9c2a/export/share/icons/hicolor";
    };
    const Path systemFlatpak = system.path("var/lib/flatpak");
    const Path spotify = deploy(system, systemFlatpak, "com.spotify.Client");
    system.file(spotify / "256x256/apps/com.spotify.Client.png", 5000);
    // The link is resolved from the apps folder: six ".." steps lead through 256x256, hicolor,
    // icons, share and exports up to var/lib/flatpak, and from there through current and active
    // into the commit.
    system.symlink(
        "../../../../../../app/com.spotify.Client/current/active/export/share/icons/hicolor/256x256/"
        "apps/com.spotify.Client.png",
        systemFlatpak / "exports/share/icons/hicolor/256x256/apps/com.spotify.Client.png");
    const Path obs = deploy(system, systemFlatpak, "com.obsproject.Studio");
    system.file(obs / "scalable/apps/com.obsproject.Studio.svg", 3000);
    // Written absolute, as from the machine's root: it is read inside the system root.
    system.symlink("/var/lib/flatpak/app/com.obsproject.Studio/current/active/export/share/icons/hicolor/"
                   "scalable/apps/com.obsproject.Studio.svg",
                   systemFlatpak / "exports/share/icons/hicolor/scalable/apps/com.obsproject.Studio.svg");
    const Path userFlatpak = home.path(".local/share/flatpak");
    // The same layout in the user's installation in the home, found the same way.
    const Path discord = deploy(home, userFlatpak, "com.discordapp.Discord");
    home.file(discord / "scalable/apps/com.discordapp.Discord.svg", 2000);
    home.symlink("../../../../../../app/com.discordapp.Discord/current/active/export/share/icons/hicolor/"
                 "scalable/apps/com.discordapp.Discord.svg",
                 userFlatpak / "exports/share/icons/hicolor/scalable/apps/com.discordapp.Discord.svg");
    // A snap's icon in its mount.
    system.folder("snap/firefox/4173");
    // The snap's current -> 4173 link; the expected path below keeps "current" unresolved, unlike
    // the Flatpak results, which resolve to the commit.
    system.symlink("4173", "snap/firefox/current");
    system.file("snap/firefox/4173/default256.png", 4000);

    // Links that lead elsewhere: out of the deployments, to a special file, a folder, out of the
    // root, in a loop, nowhere.
    const Path icons = systemFlatpak / "exports/share/icons/hicolor/48x48/apps";
    system.file("etc/secret.png", 100);
    // Twelve ".." steps climb past the system root toward etc/secret.png.
    system.symlink("../../../../../../../../../../../../etc/secret.png", icons / "escape.png");
    // An absolute link to the same file inside the root, but outside any deployment; it is refused
    // like the one above.
    system.symlink("/etc/secret.png", icons / "absolute-escape.png");
    // A FIFO and a folder reached through links are not regular files, so neither yields an icon.
    system.fifo(obs / "48x48/apps/fifo.png");
    system.symlink(obs / "48x48/apps/fifo.png", icons / "fifo.png");
    system.folder(obs / "48x48/apps/folder.png");
    system.symlink("../../../../../../app/com.obsproject.Studio/current/active/export/share/icons/hicolor/"
                   "48x48/apps/folder.png",
                   icons / "folder.png");
    TempTree outside;
    outside.file("outside.png", 100);
    // A link to a file in a separate temporary tree, outside the system root.
    system.symlink(outside.path("outside.png"), icons / "outside.png");
    // A link to itself.
    system.symlink("loop.png", icons / "loop.png");
    system.symlink("../../../../../../app/gone/current/active/gone.png", icons / "dangling.png");
    // A 9 MiB file inside the deployment is still refused, so the icon size limit lies below that.
    system.file(obs / "48x48/apps/big.png", 9 * 1024 * 1024);
    system.symlink("../../../../../../app/com.obsproject.Studio/current/active/export/share/icons/hicolor/"
                   "48x48/apps/big.png",
                   icons / "big.png");

    const DesktopAppScanner scanner = this->scanner();
    struct Case
    {
        const char* icon;
        std::optional<Path> file;
    };
    const Case cases[] = {
        {"com.spotify.Client", spotify / "256x256/apps/com.spotify.Client.png"},
        {"com.obsproject.Studio", obs / "scalable/apps/com.obsproject.Studio.svg"},
        {"com.discordapp.Discord", discord / "scalable/apps/com.discordapp.Discord.svg"},
        {"/snap/firefox/current/default256.png", system.path("snap/firefox/current/default256.png")},
        {"/var/lib/flatpak/exports/share/icons/hicolor/256x256/apps/com.spotify.Client.png",
         spotify / "256x256/apps/com.spotify.Client.png"},
        {"escape", std::nullopt},
        {"absolute-escape", std::nullopt},
        {"fifo", std::nullopt},
        {"folder", std::nullopt},
        {"outside", std::nullopt},
        {"loop", std::nullopt},
        {"dangling", std::nullopt},
        {"big", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scanner.iconFile(QString::fromUtf8(c.icon)), c.file) << c.icon;
}

TEST_F(DesktopAppScannerTest, PackageSizeIsItsInstalledFilesAndAnAppImageItsFile)
{
    const AppScanner::Listing listing = scanner().listApps();
    const BoundedSizer sizer;
    const InstalledApp* editor = byName(listing, QStringLiteral("Bearbeiter"));
    ASSERT_TRUE(editor);
    // The expected size is the allocated bytes of the two files the fake database lists for
    // "editor", not their apparent size.
    const qint64 expected =
        FileSystem().status(system.path("usr/bin/editor"))->allocated +
        FileSystem().status(system.path("usr/share/applications/org.example.Editor.desktop"))->allocated;
    EXPECT_EQ(scanner().measure(*editor, sizer), expected);
    const InstalledApp* bare = byName(listing, QStringLiteral("Bare"));
    ASSERT_TRUE(bare);
    // An AppImage's size is its one file.
    EXPECT_EQ(scanner().measure(*bare, sizer),
              FileSystem().status(home.path("Applications/Bare.AppImage"))->allocated);
}

TEST_F(DesktopAppScannerTest, LeftoversByIdentifierKindAndOneWordFoldersOnlyExactly)
{
    // Each line below is one candidate folder; the trailing notes say whether the name matches.
    home.file(".config/editor/settings.ini", 10);            // program and package name
    home.file(".config/org.example.Editor/x", 10);           // desktop id
    home.file(".cache/org.example.Editor.thumbnails/x", 10); // "<id>.…"
    home.file(".config/editorial/x", 10);                    // a longer word: never
    home.file(".config/edit/x", 10);                         // a shorter word: never
    home.file(".var/app/org.example.Chat/data/x", 10);
    // An autostart entry named after the desktop id counts as a leftover, as the expected list
    // shows.
    home.fileWithContent(".config/autostart/org.example.Editor.desktop", entry("Name=Editor\nExec=editor\n"));
    // A file named "editor" in the Trash is not expected among the results.
    home.file(".local/share/Trash/files/editor", 10);
    const Places places = home.places(system.root());
    // Built from the same places as the scanner, so it searches the same home.
    const LeftoverFinder finder(FileSystem(), BoundedSizer(), places);
    const AppScanner::Listing listing = scanner().listApps();

    const auto paths = [](const LeftoverFinder::Found& found) {
        std::vector<Path> out;
        for (const LeftoverItem& item : found.items)
            out.push_back(item.url);
        std::sort(out.begin(), out.end());
        return out;
    };
    const InstalledApp* editor = byName(listing, QStringLiteral("Bearbeiter"));
    ASSERT_TRUE(editor);
    // The finder also takes every listed app and whether the listing is complete, so it can tell
    // whose data a folder is.
    const LeftoverFinder::Found found = finder.find(*editor, listing.apps, listing.complete);
    // Sorted before comparing. "editorial", "edit", the Trash file and the Chat Flatpak's data are
    // all left out.
    EXPECT_EQ(paths(found),
              (std::vector<Path>{home.path(".cache/org.example.Editor.thumbnails"),
                                 home.path(".config/autostart/org.example.Editor.desktop"),
                                 home.path(".config/editor"), home.path(".config/org.example.Editor")}));
    // None of the editor's data is preselected, because its package stays installed.
    for (const LeftoverItem& item : found.items)
        EXPECT_FALSE(item.isSelected) << "the package stays installed, so its data is not preselected";

    const InstalledApp* chat = byName(listing, QStringLiteral("Chat"));
    ASSERT_TRUE(chat);
    EXPECT_EQ(paths(finder.find(*chat, listing.apps, listing.complete)),
              (std::vector<Path>{home.path(".var/app/org.example.Chat")}));
}

// One package with two menu entries is one application: the identifiers and the name only its
// entries share are its own. Entries of two packages that share a program name are two applications,
// and neither gets the folder named after that program.
TEST_F(DesktopAppScannerTest, TheEntriesOfOnePackageAreOneApplication)
{
    // Two entries of the bleachbit package both run the program bleachbit.
    system.fileWithContent("usr/share/applications/org.bleachbit.BleachBit.desktop",
                           entry("Name=BleachBit\nExec=bleachbit\n"));
    system.fileWithContent("usr/share/applications/bleachbit-root.desktop",
                           entry("Name=BleachBit (as root)\nExec=pkexec bleachbit\n"));
    system.file("usr/bin/bleachbit", 4096);
    packages->install(QStringLiteral("bleachbit"), QStringLiteral("4.4.2-1"),
                      {Path("/usr/share/applications/org.bleachbit.BleachBit.desktop"),
                       Path("/usr/share/applications/bleachbit-root.desktop"), Path("/usr/bin/bleachbit")});
    // viewer and viewer-tools are two packages whose entries both run the program viewer.
    system.fileWithContent("usr/share/applications/org.example.Viewer.desktop",
                           entry("Name=Picture Viewer\nExec=viewer\n"));
    system.fileWithContent("usr/share/applications/viewer-tools.desktop",
                           entry("Name=Viewer Tools\nExec=viewer --tools\n"));
    system.file("usr/bin/viewer", 4096);
    packages->install(QStringLiteral("viewer"), QStringLiteral("1.0"),
                      {Path("/usr/share/applications/org.example.Viewer.desktop"), Path("/usr/bin/viewer")});
    packages->install(QStringLiteral("viewer-tools"), QStringLiteral("1.0"),
                      {Path("/usr/share/applications/viewer-tools.desktop")});
    // The bleachbit folders are named after the program; the viewer folders are named after both
    // the program and the desktop id.
    home.file(".config/bleachbit/bleachbit.ini", 3000);
    home.file(".cache/bleachbit/x", 3000);
    home.file(".config/viewer/viewer.conf", 3000);
    home.file(".config/org.example.Viewer/state", 3000);

    const LeftoverFinder finder(FileSystem(), BoundedSizer(), home.places(system.root()));
    const AppScanner::Listing listing = scanner().listApps();
    const auto found = [&](const QString& name) {
        std::vector<Path> out;
        const InstalledApp* app = byName(listing, name);
        // A sentinel path, so a missing app fails the comparison visibly.
        if (app == nullptr)
            return std::vector<Path>{"<not listed>"};
        for (const LeftoverItem& item : finder.find(*app, listing.apps, listing.complete).items)
            out.push_back(item.url);
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<Path> bleachbit{home.path(".cache/bleachbit"), home.path(".config/bleachbit")};
    EXPECT_EQ(found(QStringLiteral("BleachBit")), bleachbit);
    // Both entries of one package get the same folders.
    EXPECT_EQ(found(QStringLiteral("BleachBit (as root)")), bleachbit);
    // Another package's entry that runs the same program is the same application for its data.
    EXPECT_EQ(found(QStringLiteral("Picture Viewer")),
              (std::vector<Path>{home.path(".config/org.example.Viewer"), home.path(".config/viewer")}));
    // Viewer Tools, from another package, still gets ~/.config/viewer but not org.example.Viewer,
    // which only Picture Viewer's id names.
    EXPECT_EQ(found(QStringLiteral("Viewer Tools")), std::vector<Path>{home.path(".config/viewer")});
}

// A snap's entry (in snapd's folder, starting /snap/bin/<name>) lists the snap with the version of its
// metadata, every revision's package file as its size and ~/snap/<name> as its data; an entry whose
// snap is not mounted is no application, and a name snap would refuse makes no snap.
TEST_F(DesktopAppScannerTest, SnapApplicationsLikeFlatpaks)
{
    // The Exec begins with an env assignment before /snap/bin/firefox. The snap name here comes
    // from X-SnapInstanceName.
    const QByteArray hint = "env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/";
    system.fileWithContent("var/lib/snapd/desktop/applications/firefox_firefox.desktop",
                           entry("Name=Firefox Snap\nX-SnapInstanceName=firefox\nExec=" + hint +
                                 "firefox_firefox.desktop /snap/bin/firefox %u\n"));
    // No instance key; the snap name "okular" is taken from the command before its dot.
    system.fileWithContent("var/lib/snapd/desktop/applications/okular_okular.desktop",
                           entry("Name=Okular Snap\nExec=/snap/bin/okular.okular %U\n"));
    // No snap/gone mount exists, so this entry is expected to be absent.
    system.fileWithContent("var/lib/snapd/desktop/applications/gone_gone.desktop",
                           entry("Name=Gone Snap\nExec=/snap/bin/gone\n"));
    // The name has a capital letter and a ';'; the program file exists, so the entry is listed,
    // but not as a snap.
    system.fileWithContent("var/lib/snapd/desktop/applications/bad_bad.desktop",
                           entry("Name=Bad Snap\nX-SnapInstanceName=Bad;x\nExec=/snap/bin/Bad;x\n"));
    system.file("snap/bin/Bad;x", 10);
    // The top-level version is quoted; the part's own "version: 1.0" must not be taken instead.
    system.fileWithContent("snap/firefox/4000/meta/snap.yaml",
                           "name: firefox\nparts:\n  firefox:\n    version: 1.0\nversion: '128.0.3-1'\n");
    system.symlink("4000", "snap/firefox/current");
    system.folder("snap/okular/120/meta");
    system.symlink("120", "snap/okular/current");
    // Two revisions of firefox and one of okular; firefox's measured size must add up both of its
    // revisions.
    system.file("var/lib/snapd/snaps/firefox_4000.snap", 40'000);
    system.file("var/lib/snapd/snaps/firefox_3900.snap", 30'000);
    system.file("var/lib/snapd/snaps/okular_120.snap", 8192);
    // Only ~/snap/firefox is firefox's data; ~/snap/okular and ~/snap/other belong to other snaps.
    home.file("snap/firefox/common/.cache/x", 5000);
    home.file("snap/firefox/4000/.mozilla/firefox/profiles.ini", 300);
    home.file("snap/okular/common/x", 100);
    home.file("snap/other/common/x", 100);

    const AppScanner::Listing listing = scanner().listApps();
    EXPECT_TRUE(listing.complete);
    EXPECT_FALSE(byName(listing, QStringLiteral("Gone Snap"))) << "its snap is not mounted";
    const InstalledApp* bad = byName(listing, QStringLiteral("Bad Snap"));
    ASSERT_TRUE(bad);
    EXPECT_NE(bad->origin, AppOrigin::snap);
    EXPECT_TRUE(bad->snapName.isEmpty());

    const InstalledApp* firefox = byName(listing, QStringLiteral("Firefox Snap"));
    ASSERT_TRUE(firefox);
    EXPECT_EQ(firefox->origin, AppOrigin::snap);
    EXPECT_EQ(firefox->snapName, QStringLiteral("firefox"));
    EXPECT_EQ(firefox->version, QStringLiteral("128.0.3-1")) << "the top-level version, not a part's";
    // A snap stays installed, so its removal list is empty.
    EXPECT_TRUE(firefox->staysInstalled());
    EXPECT_TRUE(firefox->removal.empty());
    const BoundedSizer sizer;
    EXPECT_EQ(scanner().measure(*firefox, sizer),
              FileSystem().status(system.path("var/lib/snapd/snaps/firefox_4000.snap"))->allocated +
                  FileSystem().status(system.path("var/lib/snapd/snaps/firefox_3900.snap"))->allocated)
        << "every revision";

    const InstalledApp* okular = byName(listing, QStringLiteral("Okular Snap"));
    ASSERT_TRUE(okular);
    EXPECT_EQ(okular->origin, AppOrigin::snap);
    EXPECT_EQ(okular->snapName, QStringLiteral("okular")) << "the snap of an app command";
    EXPECT_TRUE(okular->version.isEmpty()) << "no metadata";

    const LeftoverFinder finder(FileSystem(), BoundedSizer(), home.places(system.root()));
    const auto found = finder.find(*firefox, listing.apps, listing.complete);
    // Exactly one item, the whole ~/snap/firefox folder, labelled "Snap Data".
    ASSERT_EQ(found.items.size(), 1u);
    EXPECT_EQ(found.items[0].url, home.path("snap/firefox"));
    EXPECT_EQ(found.items[0].location, QStringLiteral("Snap Data"));
    EXPECT_FALSE(found.items[0].isSelected) << "the snap stays installed";
    const InstalledApp* editor = byName(listing, QStringLiteral("Bearbeiter"));
    ASSERT_TRUE(editor);
    // The package app finds no leftovers in this layout.
    EXPECT_TRUE(finder.find(*editor, listing.apps, listing.complete).items.empty());
}

// An IDE's version and the folder its data lies in (under its vendor's) are what its installation's
// "product-info.json" says, read within its bound; a file that says none, or is too large or no JSON,
// gives neither, and a vendor that is no plain folder name leaves the default vendor.
TEST_F(DesktopAppScannerTest, AnIdeShowsTheVersionAndDataFolderItsProductInfoGives)
{
    struct Row
    {
        const char* name;
        QByteArray productInfo;
        QString version;
        Path dataFolder;
    };
    // Each row gives a product-info.json and what it should yield. " 2024.1\n" is trimmed to
    // 2024.1. A non-string version gives none. A vendor of "..", of "Google/../.." or of 7 falls
    // back to JetBrains. Text that is not JSON gives neither a version nor a data folder.
    const Row rows[] = {
        {"idea", R"({"version": "2023.3.2", "dataDirectoryName": "IdeaIC2023.3"})", "2023.3.2",
         "JetBrains/IdeaIC2023.3"},
        {"clion",
         R"({"version": " 2024.1\n", "dataDirectoryName": "CLion2024.1", "productVendor": "JetBrains"})",
         "2024.1", "JetBrains/CLion2024.1"},
        {"studio",
         R"({"version": "2024.1.1", "dataDirectoryName": "AndroidStudio2024.1", "productVendor": "Google"})",
         "2024.1.1", "Google/AndroidStudio2024.1"},
        {"escape", R"({"dataDirectoryName": "Escape1", "productVendor": ".."})", "", "JetBrains/Escape1"},
        {"slashed", R"({"dataDirectoryName": "Slashed1", "productVendor": "Google/../.."})", "",
         "JetBrains/Slashed1"},
        {"numbered", R"({"dataDirectoryName": "Numbered1", "productVendor": 7})", "", "JetBrains/Numbered1"},
        {"goland", R"({"dataDirectoryName": "GoLand2024.1"})", "", "JetBrains/GoLand2024.1"},
        {"rider", R"({"version": 2024, "dataDirectoryName": "Rider2024.1"})", "", "JetBrains/Rider2024.1"},
        {"fleet", "not json", "", {}},
        {"webstorm",
         R"({"version": "2024.2", "pad": ")" + QByteArray(DesktopAppScanner::kMaxProductInfoBytes, 'x') +
             R"("})",
         "",
         {}},
    };
    for (const Row& row : rows) {
        const std::string folder = std::string(".local/share/JetBrains/Toolbox/apps/") + row.name;
        // The launcher lies in bin beside product-info.json, which is how the installation is
        // recognised.
        home.file(folder + "/bin/" + row.name + ".sh", 100);
        home.fileWithContent(folder + "/product-info.json", row.productInfo);
        // The Exec quotes the absolute script path and adds %u; the name "IDE <row>" is used to
        // find the app.
        home.fileWithContent(std::string(".local/share/applications/jetbrains-") + row.name + ".desktop",
                             entry("Name=IDE " + QByteArray(row.name) + "\nExec=\"" +
                                   QByteArray(home.path(folder).c_str()) + "/bin/" + row.name +
                                   ".sh\" %u\n"));
    }
    const AppScanner::Listing listing = scanner().listApps();
    for (const Row& row : rows) {
        const InstalledApp* app = byName(listing, QStringLiteral("IDE ") + QString::fromLatin1(row.name));
        ASSERT_TRUE(app) << row.name;
        EXPECT_EQ(app->version, row.version) << row.name;
        // The data folder is vendor/dataDirectoryName, or empty when nothing was read.
        EXPECT_EQ(app->productDataFolder(), row.dataFolder) << row.name;
    }
}

// An IDE the Toolbox installed in the home: its program lies in "<installation>/bin" beside the
// installation's "product-info.json", so the whole installation is its size and what uninstalling it
// moves, and the data name there finds its folders. The Toolbox itself (no product-info.json) and a
// program whose folder holds a place of the home keep the program and its entry.
TEST_F(DesktopAppScannerTest, AnIdeInstallationGoesWhole)
{
    const Path ide = home.path(".local/share/JetBrains/Toolbox/apps/pycharm-community");
    home.file(".local/share/JetBrains/Toolbox/apps/pycharm-community/bin/pycharm.sh", 100);
    home.file(".local/share/JetBrains/Toolbox/apps/pycharm-community/lib/app.jar", 64'000);
    // No productVendor is given, so the data folder falls back to JetBrains/PyCharmCE2023.2.
    home.fileWithContent(".local/share/JetBrains/Toolbox/apps/pycharm-community/product-info.json",
                         R"({"name": "PyCharm", "version": "2023.2", "productCode": "PC",
                             "dataDirectoryName": "PyCharmCE2023.2", "launch": [{"os": "Linux"}]})");
    home.fileWithContent(".local/share/applications/jetbrains-pycharm-ce.desktop",
                         entry("Name=PyCharm Community\nExec=\"" + QByteArray(ide.c_str()) +
                               "/bin/pycharm.sh\" %u\nStartupWMClass=jetbrains-pycharm-ce\n"));
    // The Toolbox's own launcher has no product-info.json beside its bin folder, so only the
    // program file and its entry are removed.
    home.file(".local/share/JetBrains/Toolbox/bin/jetbrains-toolbox", 4000);
    home.fileWithContent(".local/share/applications/jetbrains-toolbox.desktop",
                         entry("Name=JetBrains Toolbox\nExec=" +
                               QByteArray(home.path(".local/share/JetBrains/Toolbox/bin").c_str()) +
                               "/jetbrains-toolbox --minimize\n"));
    // A "product-info.json" in a folder that holds the data home makes no installation of it.
    home.fileWithContent(".local/product-info.json", R"({"dataDirectoryName": "Local"})");
    home.file(".config/JetBrains/PyCharmCE2023.2/options/other.xml", 700);
    home.file(".cache/JetBrains/PyCharmCE2023.2/log/idea.log", 900);
    home.file(".config/JetBrains/IdeaIC2023.3/options/other.xml", 700);

    const AppScanner::Listing listing = scanner().listApps();
    const InstalledApp* pycharm = byName(listing, QStringLiteral("PyCharm Community"));
    ASSERT_TRUE(pycharm);
    EXPECT_EQ(pycharm->origin, AppOrigin::homeFile);
    EXPECT_EQ(pycharm->windowClass, QStringLiteral("jetbrains-pycharm-ce"));
    EXPECT_EQ(pycharm->productDataName, QStringLiteral("PyCharmCE2023.2"));
    EXPECT_EQ(pycharm->productDataFolder(), Path("JetBrains/PyCharmCE2023.2")) << "no vendor named";
    EXPECT_EQ(pycharm->version, QStringLiteral("2023.2")) << "the installation's own version";
    // The whole installation folder is removed, not just the script, together with its entry.
    EXPECT_EQ(pycharm->removal,
              (std::vector<Path>{ide, home.path(".local/share/applications/jetbrains-pycharm-ce.desktop")}));
    const BoundedSizer sizer;
    // The measured size is the allocated size of the whole installation tree plus its entry.
    EXPECT_EQ(scanner().measure(*pycharm, sizer),
              test::findAllocatedSize(ide) + test::findAllocatedSize(home.path(
                                                 ".local/share/applications/jetbrains-pycharm-ce.desktop")));

    const InstalledApp* toolbox = byName(listing, QStringLiteral("JetBrains Toolbox"));
    ASSERT_TRUE(toolbox);
    EXPECT_EQ(toolbox->removal,
              (std::vector<Path>{home.path(".local/share/JetBrains/Toolbox/bin/jetbrains-toolbox"),
                                 home.path(".local/share/applications/jetbrains-toolbox.desktop")}));
    const InstalledApp* tool = byName(listing, QStringLiteral("My Tool"));
    ASSERT_TRUE(tool);
    // mytool lives in ~/.local/bin, and ~/.local holds a product-info.json, but that folder
    // contains the home's data folder, so it is not treated as an installation.
    EXPECT_EQ(tool->removal, (std::vector<Path>{home.path(".local/bin/mytool"),
                                                home.path(".local/share/applications/mytool.desktop")}));

    const LeftoverFinder finder(FileSystem(), BoundedSizer(), home.places(system.root()));
    std::vector<Path> found;
    for (const LeftoverItem& item : finder.find(*pycharm, listing.apps, listing.complete).items)
        found.push_back(item.url);
    std::sort(found.begin(), found.end());
    // Only the folders named PyCharmCE2023.2 are found; the IdeaIC2023.3 settings belong to a
    // different data name.
    EXPECT_EQ(found, (std::vector<Path>{home.path(".cache/JetBrains/PyCharmCE2023.2"),
                                        home.path(".config/JetBrains/PyCharmCE2023.2")}));
}

TEST_F(DesktopAppScannerTest, OnlyUninstalledFlatpaksDataAreOrphans)
{
    // All four candidate trees are given the same mtime 120 days back, so age does not tell them
    // apart and only whether an app is installed does.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-120);
    home.folder(".var/app/org.example.Chat");
    home.folder(".var/app/net.gone.Messenger/data");
    home.file(".var/app/net.gone.Messenger/data/chat.db", 4096);
    home.folder(".config/org.example.Editor");
    home.file(".config/org.example.Editor/x", 4096);
    home.folder(".config/git");
    home.file(".config/git/config", 4096);
    for (const char* p : {".var/app/org.example.Chat", ".var/app/net.gone.Messenger",
                          ".config/org.example.Editor", ".config/git"})
        home.setMtimeOfTree(home.path(p), old);
    const AppScanner::Listing listing = scanner().listApps();
    // A matcher is built from the listing; the test asserts one is returned for this complete
    // listing.
    const auto matcher = LeftoverFinder::orphanMatcher(listing);
    ASSERT_TRUE(matcher);
    const LeftoverFinder finder(FileSystem(), BoundedSizer(), home.places(system.root()));
    const LeftoverFinder::Orphans orphans = finder.findOrphans(*matcher);
    ASSERT_EQ(orphans.items.size(), 1u);
    // Only the uninstalled Flatpak's data is an orphan. Chat is installed, and the ~/.config
    // folders, listed or not, are not reported.
    EXPECT_EQ(orphans.items.front().url, home.path(".var/app/net.gone.Messenger"));
    // The name joins a fixed label and the Flatpak id with a middle dot (U+00B7).
    EXPECT_EQ(orphans.items.front().name, QStringLiteral("Flatpak Data \u00B7 net.gone.Messenger"));
}

TEST(DpkgDatabaseTest, OwnersAndVersionsFromTheDatabaseFiles)
{
    TempTree root;
    // The .list file names folders such as "/." and "/usr" as well as files; only the two files
    // are queried below.
    root.fileWithContent("var/lib/dpkg/info/editor.list",
                         "/.\n/usr\n/usr/bin/editor\n/usr/share/applications/e.desktop\n");
    // A multiarch file name; the owner is still reported as the package "libx".
    root.fileWithContent("var/lib/dpkg/info/libx:amd64.list", "/usr/lib/libx.so\n");
    // A path that appears only in an md5sums file has no owner, which is why owners() returns two
    // entries rather than three.
    root.fileWithContent("var/lib/dpkg/info/editor.md5sums", "/usr/bin/other\n");
    // A continuation line (" more") comes before Version and must not end the stanza. The third
    // stanza is deinstalled with only its config files left.
    root.fileWithContent(
        "var/lib/dpkg/status",
        "Package: editor\nStatus: install ok installed\nDescription: x\n more\nVersion: 2.0-1\n\n"
        "Package: libx\nStatus: install ok installed\nArchitecture: amd64\nVersion: 1:3\n\n"
        "Package: gone\nStatus: deinstall ok config-files\nVersion: 9\n");
    const DpkgDatabase db(root.root());
    const auto owners =
        db.owners({Path("/usr/bin/editor"), Path("/usr/lib/libx.so"), Path("/usr/bin/other")});
    ASSERT_EQ(owners.size(), 2u);
    EXPECT_EQ(owners.at(Path("/usr/bin/editor")),
              (InstalledPackage{QStringLiteral("editor"), QStringLiteral("2.0-1")}));
    EXPECT_EQ(owners.at(Path("/usr/lib/libx.so")),
              (InstalledPackage{QStringLiteral("libx"), QStringLiteral("1:3")}));
    // The files of "libx" are found through the libx:amd64.list file.
    EXPECT_EQ(db.filesOf(QStringLiteral("libx")), std::vector<Path>{Path("/usr/lib/libx.so")});
    // A package name that climbs with ".." gives no files.
    EXPECT_TRUE(db.filesOf(QStringLiteral("../x")).empty());
    // A stanza whose status is not installed is left out of the parsed result.
    EXPECT_FALSE(DpkgDatabase::parseStatus("Package: gone\nStatus: deinstall ok config-files\nVersion: 9\n")
                     .contains(QStringLiteral("gone")));
}

} // namespace
} // namespace qm
