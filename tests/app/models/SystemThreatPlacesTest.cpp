/*
 * Checks how SystemThreatPlaces, built on a root directory, places launch items. Its prefixes are
 * three launch-item folders under the root, each ending in a slash, and a finding is system-level
 * when its path starts with one of them. In the cases shown, the helper is needed only for a
 * system-level finding that is not removable, not a test file, not found by cron persistence and
 * not packaged. systemPath strips the root from a path inside it and returns any other path
 * unchanged.
 */
#include "app/models/SystemThreatPlaces.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(SystemThreatPlaces, PrefixesAreTheLaunchItemFoldersUnderTheRoot)
{
    // Each prefix joins the root and the folder and keeps a trailing slash.
    const SystemThreatPlaces places(Path("/tmp/root"));
    EXPECT_EQ(places.prefixes(),
              (std::vector<std::string>{"/tmp/root/etc/xdg/autostart/", "/tmp/root/etc/systemd/system/",
                                        "/tmp/root/etc/systemd/user/"}));
}

TEST(SystemThreatPlaces, OnlyAnUnremovableSystemLaunchItemNeedsTheHelper)
{
    struct Case
    {
        const char* path;
        bool removable;
        bool testFile;
        bool referenceOnly;
        bool systemLevel;
        bool needsHelper;
        bool packaged = false; // an installed package put it there
    };
    // The cases that give a seventh value set packaged; the others keep the default false. Each of
    // the non-helper system-level cases turns on exactly one of the four flags.
    const Case cases[] = {
        {"/r/etc/systemd/system/x.service", false, false, false, true, true},
        {"/r/etc/systemd/user/x.service", false, false, false, true, true},
        {"/r/etc/xdg/autostart/x.desktop", false, false, false, true, true},
        {"/r/etc/xdg/autostart/x.desktop", true, false, false, true, false},
        {"/r/etc/xdg/autostart/x.desktop", false, true, false, true, false},
        {"/r/etc/xdg/autostart/x.desktop", false, false, true, true, false},
        {"/r/etc/systemd/system/x.service", false, false, false, true, false, true},
        {"/r/etc/xdg/autostart/x.desktop", false, false, false, true, false, true},
        {"/r/etc/systemd/systemx/x.service", false, false, false, false, false},
        {"/r/etc/systemd/system", false, false, false, false, false},
        {"/etc/systemd/system/x.service", false, false, false, false, false},
        {"/r/home/u/.config/autostart/x.desktop", false, false, false, false, false},
    };
    // The root is "/r". A folder sibling such as "systemx", the bare folder with no trailing
    // slash, a path outside the root and a home autostart path are all not system-level.
    const SystemThreatPlaces places(Path("/r"));
    for (const Case& c : cases) {
        ThreatFinding finding;
        finding.url = Path(c.path);
        finding.removable = c.removable;
        finding.isTestFile = c.testFile;
        finding.packaged = c.packaged;
        // A finding is made reference-only here by listing cron persistence among its detection
        // methods.
        if (c.referenceOnly)
            finding.methods.push_back(DetectionMethod::cronPersistence);
        EXPECT_EQ(places.isSystemLevel(finding), c.systemLevel) << c.path;
        EXPECT_EQ(places.needsHelper(finding), c.needsHelper)
            << c.path << c.removable << c.testFile << c.packaged;
    }
}

TEST(SystemThreatPlaces, SystemPathDropsTheRootOnlyWhenThePathLiesUnderIt)
{
    const struct
    {
        const char* root;
        const char* path;
        const char* system;
    } cases[] = {
        {"/r", "/r/etc/systemd/system/x.service", "/etc/systemd/system/x.service"},
        {"/r/", "/r/etc/x", "/etc/x"},
        {"/r", "/rr/etc/x", "/rr/etc/x"},
        {"/r", "/r", "/r"},
        {"/", "/etc/x", "/etc/x"},
    };
    // A root given with a trailing slash strips the same as without one. "/rr" only shares text
    // with "/r", so it is kept, as are the root itself and any path under "/".
    for (const auto& c : cases)
        EXPECT_EQ(SystemThreatPlaces(Path(c.root)).systemPath(Path(c.path)), Path(c.system))
            << c.root << c.path;
}

} // namespace
} // namespace qm
