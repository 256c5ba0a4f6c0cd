/*
 * Tests what SnapPackages accepts as a snap name, how it reads a version from snap metadata and a
 * snap name from a command path, which revision files it lists for a snap, and how a
 * ProgramIdentity matches running processes by their mount path. Each test walks a table of inputs
 * and expected results. The file test builds a real folder in a temporary tree, so the listing
 * sees actual files, folders and links.
 */
#include "core/packages/SnapPackages.h"

#include "core/model/ProgramIdentity.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(SnapPackagesTest, NamesAsSnapAllowsThem)
{
    struct Case
    {
        const char* name;
        bool valid;
    };
    // Lowercase letters, digits and single inner hyphens pass, up to 40 characters; a name of
    // digits alone, a capital, an underscore, a dot, a path or a non-ASCII byte fails.
    const Case cases[] = {
        {"firefox", true},
        {"kde-frameworks-5", true},
        {"0ad", true},
        {"a", true},
        {"1234", false}, // digits alone
        {"", false},
        {"Firefox", false},
        {"-firefox", false},
        {"firefox-", false},
        {"fire--fox", false},
        {"fire_fox", false}, // a parallel instance's key
        {"fire.fox", false},
        {"fire fox", false},
        {"firefox;rm -rf ~", false},
        {"../firefox", false},
        {"fire\xc3\xa9", false},
        {"abcdefghijabcdefghijabcdefghijabcdefghij", true}, // 40
        {"abcdefghijabcdefghijabcdefghijabcdefghijk", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapPackages::isValidName(QString::fromUtf8(c.name)), c.valid) << c.name;
}

TEST(SnapPackagesTest, TheTopLevelVersionAndTheCommandsSnap)
{
    struct Version
    {
        const char* yaml;
        const char* version;
    };
    // Only an unindented "version:" key counts; quotes, a trailing comment and a carriage return
    // are stripped, and a nested or misspelt key yields an empty version.
    const Version versions[] = {
        {"name: firefox\nversion: 128.0.3-1\nsummary: x\n", "128.0.3-1"},
        {"name: x\nversion: '2.4'\n", "2.4"},
        {"name: x\nversion: \"2.5\"\r\n", "2.5"},
        {"name: x\nversion: 3.0 # the release\n", "3.0"},
        {"name: x\nparts:\n  app:\n    version: 9.9\napps:\n  x:\n    command: x\n", ""},
        {"name: x\n  version: 9.9\nversion: 1.1\n", "1.1"},
        {"name: x\nversions: 2\n", ""},
        {"", ""},
    };
    for (const Version& v : versions)
        EXPECT_EQ(SnapPackages::versionFromMetadata(v.yaml), QString::fromUtf8(v.version)) << v.yaml;

    struct Command
    {
        const char* program;
        const char* snap;
    };
    // Only a path directly under /snap/bin maps to a snap; the snap is the part before a dot, and
    // an invalid name yields empty.
    const Command commands[] = {
        {"/snap/bin/firefox", "firefox"},
        {"/snap/bin/kde-apps.okular", "kde-apps"},
        {"/snap/bin/Bad_Name", ""},
        {"/usr/bin/firefox", ""},
        {"/snap/firefox/current/usr/bin/firefox", ""},
        {"snap/bin/firefox", ""},
    };
    for (const Command& c : commands)
        EXPECT_EQ(SnapPackages::nameOfCommand(QString::fromUtf8(c.program)), QString::fromUtf8(c.snap))
            << c.program;
}

// Every revision snapd keeps is freed by removing the snap; another snap's files, a parallel
// instance's, a link and a folder are not its.
TEST(SnapPackagesTest, PackageFilesAreEveryRevisionOfThatSnap)
{
    test::TempTree tree;
    const Path snaps = tree.folder("var/lib/snapd/snaps");
    // Only files named firefox_ plus a non-empty revision plus .snap count, so the beta snap, the
    // keyed instance, the empty revision and the partial download are decoys.
    for (const char* file :
         {"firefox_4000.snap", "firefox_3900.snap", "firefox_x1.snap", "firefox-beta_12.snap",
          "firefox_key_7.snap", "firefox_.snap", "firefox_5.snap.partial", "thunderbird_1.snap"})
        tree.file(snaps / file, 4096);
    tree.folder(snaps / "firefox_6.snap");
    tree.symlink(snaps / "thunderbird_1.snap", snaps / "firefox_8.snap");

    // The listed paths come back sorted by name, so 3900 precedes 4000 and x1 comes last.
    EXPECT_EQ(SnapPackages::packageFiles(snaps, QStringLiteral("firefox")),
              (std::vector<Path>{snaps / "firefox_3900.snap", snaps / "firefox_4000.snap",
                                 snaps / "firefox_x1.snap"}));
    // A pattern character makes the name invalid, so nothing is listed rather than several snaps
    // matched.
    EXPECT_TRUE(SnapPackages::packageFiles(snaps, QStringLiteral("fire*")).empty());
    EXPECT_TRUE(SnapPackages::packageFiles(tree.path("missing"), QStringLiteral("firefox")).empty());
}

TEST(SnapPackagesTest, ASnapsProcessesRunFromItsMount)
{
    // Only the identity's third list is filled, so any match below comes from the snap name.
    const ProgramIdentity firefox{{}, {}, {"firefox"}};
    struct Case
    {
        const char* executable;
        bool recognised;
    };
    // A match needs a revision folder under /snap/firefox; the bare mount, a similarly named snap
    // and the per-user snap folder all fail.
    const Case cases[] = {
        {"/snap/firefox/4000/usr/lib/firefox/firefox", true},
        {"/snap/firefox/current/usr/lib/firefox/glxtest", true},
        {"/snap/firefox-beta/12/firefox", false},
        {"/snap/firefox", false},
        {"/usr/lib/firefox/firefox", false},
        {"/home/u/snap/firefox/common/x", false},
    };
    for (const Case& c : cases) {
        RunningApplication process;
        process.pid = 10;
        process.executable = Path(c.executable);
        EXPECT_EQ(firefox.recognises(process), c.recognised) << c.executable;
    }
}

} // namespace
} // namespace qm
