/*
 * Checks, row by row, which of an installed application's three identifiers
 * PackageRemoval::packageName returns. The package name comes before the Flatpak id, and the
 * Flatpak id before the snap name. When all three are empty, the result is an empty string.
 */
#include "core/apps/PackageRemoval.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(PackageRemovalTest, PackageNameIsThePackageManagersOwn)
{
    // One case: its label, the origin, the three identifiers as UTF-8, and the name the call must
    // give back.
    struct Row
    {
        const char* why;
        AppOrigin origin;
        const char* packageName;
        const char* flatpakId;
        const char* snapName;
        const char* expected;
    };
    const Row rows[] = {
        {"a Debian package", AppOrigin::debianPackage, "editor", "", "", "editor"},
        {"a Flatpak", AppOrigin::userFlatpak, "", "org.example.Chat", "", "org.example.Chat"},
        {"a snap", AppOrigin::snap, "", "", "firefox", "firefox"},
        {"the package before the Flatpak id", AppOrigin::debianPackage, "editor", "org.example.Editor", "",
         "editor"},
        {"the Flatpak id before the snap", AppOrigin::systemFlatpak, "", "org.example.Chat", "chat",
         "org.example.Chat"},
        {"none of them", AppOrigin::homeFile, "", "", "", ""},
    };
    for (const Row& row : rows) {
        // Each row starts from a fresh InstalledApp, so no identifier left over from an earlier
        // row can decide a later row's result.
        InstalledApp app;
        app.origin = row.origin;
        app.packageName = QString::fromUtf8(row.packageName);
        app.flatpakId = QString::fromUtf8(row.flatpakId);
        app.snapName = QString::fromUtf8(row.snapName);
        // The row's why text is streamed into the failure message, so a failing expectation names
        // its row.
        EXPECT_EQ(PackageRemoval::packageName(app), QString::fromUtf8(row.expected)) << row.why;
    }
}

} // namespace
} // namespace qm
