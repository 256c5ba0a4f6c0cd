/*
 * Checks the Smart Scan page as the shell's root view first shows it. ShellHarness launches the
 * application with canned answers and exposes the stage screen and the container's ModuleModels.
 * Each model's generation() counts its runs: one at launch, and a reactivation refreshes only
 * health. A FirstFrame that is not yet shown holds back every run and the storage model until
 * markShown().
 */
#include "ShellHarness.h"
#include "app/shell/ModuleModels.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace qm::test {
namespace {

// The Smart Scan page as the root view shows it first: fed the container's models and the application's
// activity source, and wired to its read-access settings.
class SmartScanPageInShellTest : public ::testing::Test
{
protected:
    // The stage screen is the item whose "model" and "malware" properties must be the container's
    // own model objects.
    QQuickItem* page() const { return shell.stageScreen(); }
    ModuleModels* models() const { return shell.models(); }

    // Built fresh for each test; the second test launches its own harness instead, so this one is
    // never launched there.
    ShellHarness shell;
};

TEST_F(SmartScanPageInShellTest, TheFirstPageScansAndComingBackToTheApplicationRefreshesHealth)
{
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    ASSERT_NE(page(), nullptr);
    ModuleModels* m = models();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->smartScan()->generation(), 1) << "the page scans when it first appears";
    EXPECT_EQ(m->health()->generation(), 1);
    EXPECT_EQ(page()->property("model").value<QObject*>(), m->smartScan());
    EXPECT_EQ(page()->property("malware").value<QObject*>(), m->malware());

    // Simulates the application becoming active again; only the health generation may move.
    shell.reactivate();
    EXPECT_EQ(m->health()->generation(), 2) << "becoming active refreshes the health model";
    EXPECT_EQ(m->smartScan()->generation(), 1) << "and scans nothing";
}

TEST_F(SmartScanPageInShellTest, MadeBeforeTheWindowsFirstFrameThePageStartsItsWorkRightAfterIt)
{
    // Starts not shown, so the harness launches with the page made but its work held back.
    FirstFrame firstFrame(false);
    ShellHarness waiting;
    waiting.setFirstFrame(&firstFrame);
    waiting.answers().fullDiskAccess = true;
    ASSERT_TRUE(waiting.launch());
    QQuickItem* root = waiting.item("rootView");
    ASSERT_NE(root, nullptr);
    // Read through the root view because the fixture's `shell` is not launched in this test, so
    // models() would not reach these models.
    auto* m = root->property("models").value<ModuleModels*>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->smartScan()->generation(), 0) << "no scan before the first frame";
    EXPECT_EQ(m->health()->generation(), 0);
    // No storage model exists until the first frame; it appears only after markShown().
    EXPECT_EQ(m->storage(), nullptr);

    firstFrame.markShown();
    EXPECT_EQ(m->smartScan()->generation(), 1) << "the scan starts right after it";
    EXPECT_EQ(m->health()->generation(), 1);
    EXPECT_NE(m->storage(), nullptr);
    waiting.quit();
}

} // namespace
} // namespace qm::test
