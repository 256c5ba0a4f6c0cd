/*
 * Drives the application's real main window through a ShellHarness: each test sets the harness's
 * answers, mainly whether the home folder can be read, then launches, acts with keys, clicks or
 * actions triggered by objectName, and reads the result back through QML properties, the navigator
 * and the module models. The fixture's helpers find the root view's stage, the onboarding's
 * aliased parts, the Go menu's actions by module id, and the settings file in the harness's config
 * folder. A test that quits and launches again keeps the same fixture home, config folder and
 * answers, so what the first run wrote to the settings file is read by the second. Switches, fades
 * and pool reads finish later than the call that starts them, so most checks wait with waitFor, or
 * with jobPool()->waitForDone() before counting volume reads.
 */
#include "ShellHarness.h"
#include "app/navigation/QuillmereModule.h"
#include "app/qml/design/ModuleTint.h"
#include "app/screens/ScreenReaderSwitch.h"
#include "app/shell/ModuleModels.h"
#include "app/shell/ProductLinks.h"
#include "app/shell/StorageGaugeMetrics.h"
#include "core/jobs/JobPool.h"
#include "support/DialogsAround.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QKeySequence>
#include <QPointer>
#include <QQmlProperty>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace qm::test {
namespace {

// A null object reads as "<missing>", so a lookup that failed shows up in the failure message
// instead of crashing the test.
QString text(const QObject* object, const char* property = "text")
{
    return object != nullptr ? object->property(property).toString() : QStringLiteral("<missing>");
}

// Whether `color` is white at `alpha`, to within one step of 8 bits.
bool isWhite(const QColor& color, double alpha)
{
    // The tolerance of 1/255 absorbs 8-bit rounding: 0.7 of 255 is 178.5, stored as 178 or 179,
    // whose alphaF (about 0.698 or 0.702) is still within 0.0039 of 0.7.
    return color.red() == 255 && color.green() == 255 && color.blue() == 255 &&
           std::abs(color.alphaF() - alpha) <= 1.0 / 255;
}

// A null object counts as not enabled.
bool enabled(const QObject* object)
{
    return object != nullptr && object->property("enabled").toBool();
}

// How many of the stage's module slots are drawn.
int shownSlots(const QQuickItem* stage)
{
    // A slot still fading out is visible, so the count is 2 during a switch and falls to 1 once
    // the old page is hidden.
    int shown = 0;
    // Only the stage's direct children are counted; each is one module's slot, not the page inside
    // it.
    for (const QQuickItem* slot : stage->childItems())
        shown += slot->isVisible() ? 1 : 0;
    return shown;
}

// One harness per test; it is destroyed, and so quits the window, when the test ends.
class ShellWindowTest : public ::testing::Test
{
protected:
    // Names what the window's content shows, "onboarding" or "rootView", or an empty string when
    // nothing is shown yet.
    QString shownName() const
    {
        QQuickItem* content = shell.item("content");
        QObject* shown = content ? content->property("shown").value<QObject*>() : nullptr;
        return shown ? shown->objectName() : QString();
    }
    ModuleModels* models() const { return shell.models(); }
    // The navigator's selection is the module id, not the title the sidebar shows.
    QString selection() const { return shell.app().navigator()->selectionId(); }
    QObject* scanAction() const { return shell.object("scanAction"); }
    // Actions are looked up by the objectName "goAction:" followed by the module id, for example
    // "goAction:Cloud Cleanup".
    QObject* goAction(const QString& module) const
    {
        return shell.object(("goAction:" + module.toStdString()).c_str());
    }
    // The stage's module id, or empty while the root view does not exist, as during the
    // onboarding.
    QString stageModule() const
    {
        QQuickItem* root = shell.item("rootView");
        QObject* stage = root ? root->property("stage").value<QObject*>() : nullptr;
        return stage ? stage->property("module").toString() : QString();
    }
    QQuickItem* stageScreen() const { return shell.stageScreen(); }
    // The onboarding exposes its parts as properties by alias name; null while the onboarding is
    // not shown.
    QObject* onboardingPart(const char* alias) const
    {
        QQuickItem* onboarding = shell.item("onboarding");
        return onboarding ? onboarding->property(alias).value<QObject*>() : nullptr;
    }
    // Reads the user settings file from the config folder the harness points the native settings
    // path at; an empty string when it cannot be opened, so a contains check on it then fails.
    QString settingsFileText() const
    {
        QFile file(
            QString::fromStdString((shell.home().configHome() / "Vellora" / "Quillmere.conf").native()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    ShellHarness shell;
};

// Without read access and without the flag set, the first screen is the onboarding, and every
// module command waits for it to be dismissed.
TEST_F(ShellWindowTest, FirstLaunchWithoutAccessShowsTheOnboardingWithEveryModuleCommandOff)
{
    shell.answers().fullDiskAccess = false;
    ASSERT_TRUE(shell.launch());
    // The update service starts at launch even while the onboarding blocks every module.
    EXPECT_EQ(shell.updater().starts(), 1) << "the update service starts with the application";
    EXPECT_EQ(shell.window()->title(), QStringLiteral("Quillmere"));
    EXPECT_EQ(shell.window()->size(), QSize(1040, 700));

    EXPECT_EQ(shownName(), QStringLiteral("onboarding"));
    EXPECT_EQ(shell.item("rootView"), nullptr);
    // The menu bar's height is derived, not assumed: the window's height less the content's, used
    // below to state minimum sizes that include the bar.
    const int menuBarHeight = shell.window()->height() - shell.item("content")->height();
    EXPECT_GT(menuBarHeight, 0);
    // The onboarding's own minimum is 860 by 580 of content; the root view's, checked in the next
    // test, is larger.
    EXPECT_EQ(shell.window()->minimumSize(), QSize(860, 580 + menuBarHeight));

    EXPECT_EQ(text(scanAction()), QStringLiteral("Scan"));
    EXPECT_FALSE(enabled(scanAction()));
    // Every module has a Go item from the start, labelled with its title and disabled, so its
    // shortcut cannot switch behind the onboarding.
    for (QuillmereModule each : QuillmereModules::allCases) {
        const QString module = QuillmereModules::id(each);
        ASSERT_NE(goAction(module), nullptr) << module.toStdString();
        EXPECT_EQ(text(goAction(module)), QuillmereModules::title(each)) << "the item shows the title";
        EXPECT_FALSE(enabled(goAction(module))) << module.toStdString();
    }
    // Checking for updates is the one command that stays available during the onboarding.
    EXPECT_TRUE(enabled(shell.object("checkForUpdatesAction")));

    // The shortcuts do nothing while their items are off.
    for (Qt::Key key : {Qt::Key_1, Qt::Key_3, Qt::Key_9, Qt::Key_R})
        shell.key(key, Qt::ControlModifier);
    // The default selection, unchanged because every shortcut pressed above was disabled.
    EXPECT_EQ(selection(), QStringLiteral("Smart Scan"));
    EXPECT_EQ(shownName(), QStringLiteral("onboarding"));
    EXPECT_FALSE(shell.app().hasSeenPermissionsOnboarding());

    // Triggered directly rather than through the menu, so the check does not depend on the menu's
    // items having been made.
    QMetaObject::invokeMethod(shell.object("checkForUpdatesAction"), "trigger");
    EXPECT_EQ(shell.updater().checks(), 1);
}

TEST_F(ShellWindowTest, SkippingShowsTheRootViewAndTheOnboardingNeverReturns)
{
    shell.answers().fullDiskAccess = false;
    ASSERT_TRUE(shell.launch());
    // Without access the only button reads "Skip for now"; the next test turns it into "Continue"
    // by granting access.
    QObject* button = onboardingPart("continueButton");
    ASSERT_EQ(text(button), QStringLiteral("Skip for now"));
    // The button is exposed as a QObject alias and is clicked as an item at its centre.
    shell.click(qobject_cast<QQuickItem*>(button));

    // The switch to the root view happens after the click's events are handled, so the test waits
    // for it.
    ASSERT_TRUE(waitFor([&] { return shownName() == QStringLiteral("rootView"); }));
    EXPECT_TRUE(shell.app().hasSeenPermissionsOnboarding());
    // The flag is in the settings file right after the click, not only once the application quits.
    EXPECT_TRUE(settingsFileText().contains(QStringLiteral("hasSeenPermissionsOnboarding=true")))
        << "written to the user settings file at once: " << settingsFileText().toStdString();
    EXPECT_EQ(text(scanAction()), QStringLiteral("Scan Smart Scan"));
    EXPECT_TRUE(enabled(scanAction()));
    EXPECT_TRUE(enabled(goAction(QStringLiteral("Cloud Cleanup"))));
    const int menuBarHeight = shell.window()->height() - shell.item("content")->height();
    // The root view's minimum, 1000 by 660 of content, replaces the onboarding's once it shows.
    EXPECT_EQ(shell.window()->minimumSize(), QSize(1000, 660 + menuBarHeight)) << "the root view's minimum";

    // Granting access later changes nothing about it, and neither does a restart without access.
    shell.quit();
    // A relaunch without access reads the flag back from the same config folder and goes straight
    // to the root view.
    ASSERT_TRUE(shell.launch());
    EXPECT_EQ(shownName(), QStringLiteral("rootView"));
    EXPECT_TRUE(enabled(scanAction()));
}

// With access at launch the onboarding is never shown, so its flag stays unset and a later launch
// without access still shows it.
TEST_F(ShellWindowTest, ALaunchWithAccessGoesStraightToTheRootViewAndLeavesTheFlagUnset)
{
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    // No skip is needed: the root view shows from the start.
    EXPECT_EQ(shownName(), QStringLiteral("rootView"));
    EXPECT_FALSE(shell.app().hasSeenPermissionsOnboarding());

    // A later launch without access shows the onboarding then.
    shell.quit();
    shell.answers().fullDiskAccess = false;
    // Same config folder, access withdrawn: since the flag was never written, the onboarding
    // appears.
    ASSERT_TRUE(shell.launch());
    EXPECT_EQ(shownName(), QStringLiteral("onboarding"));
}

// The module stage, where the screen tests' pages stand for the window's: 812 by 672 in the first window
// (1040 by 700, less the 228-wide sidebar and the menu bar) and 772 by 660 in the smallest.
TEST_F(ShellWindowTest, TheModuleStageIsAsLargeAsTheScreenTestsPagesAtTheFirstAndTheSmallestSize)
{
    // The expected sizes come from the window less the 228-wide sidebar: 1040 less 228 is 812 and
    // 1000 less 228 is 772; in height the stage fills the window below the bar, which the two
    // figures put at 28 high.
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    QQuickItem* root = shell.item("rootView");
    ASSERT_NE(root, nullptr);
    auto* stage = root->property("stage").value<QQuickItem*>();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->size().toSize(), QSize(812, 672)) << "the first size";
    // Resizes to the root view's minimum; the stage follows only after layout runs, hence the
    // wait.
    shell.window()->resize(shell.window()->minimumSize());
    EXPECT_TRUE(waitFor([&] { return stage->size().toSize() == QSize(772, 660); }))
        << "the smallest size: " << stage->width() << " by " << stage->height();
}

// Each module shortcut selects its module and moves the stage to it; Ctrl+R then runs the Scan
// command, which always belongs to the module now shown.
TEST_F(ShellWindowTest, ShortcutsSwitchModulesAndRunTheVisibleScreensScan)
{
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    ModuleModels* m = models();
    ASSERT_NE(m, nullptr);

    shell.key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(selection(), QStringLiteral("Cleanup"));
    EXPECT_EQ(stageModule(), QStringLiteral("Cleanup"));
    EXPECT_EQ(text(scanAction()), QStringLiteral("Scan Cleanup"));
    EXPECT_TRUE(enabled(scanAction()));
    ASSERT_NE(stageScreen(), nullptr);
    EXPECT_EQ(text(stageScreen()->findChild<QObject*>(QStringLiteral("pageHeader")), "title"),
              QStringLiteral("Cleanup"));
    // The stage's screen resolves the Cleanup module's tint, so colours inside the page follow the
    // module it sits in.
    EXPECT_EQ(ModuleTint::resolve(stageScreen()), QuillmereModules::tint(QuillmereModule::cleanup))
        << "the screen sees its module's tint";

    EXPECT_EQ(m->cleanup()->phase(), CleanupViewModel::Phase::idle);
    // The scan starts while the key is handled, so its generation is already 1 on the next line.
    shell.key(Qt::Key_R, Qt::ControlModifier);
    // The scan of the fixture home may already have ended while the key was handled.
    EXPECT_NE(m->cleanup()->phase(), CleanupViewModel::Phase::idle);
    EXPECT_EQ(m->cleanup()->generation(), 1);

    shell.key(Qt::Key_6, Qt::ControlModifier);
    EXPECT_EQ(selection(), QStringLiteral("Battery"));
    // The Battery page has no scan: the command falls back to a bare "Scan" and is disabled, so
    // Ctrl+R starts nothing.
    EXPECT_EQ(text(scanAction()), QStringLiteral("Scan"));
    EXPECT_FALSE(enabled(scanAction()));
    shell.key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(m->cleanup()->generation(), 1) << "nothing runs from the Battery screen";

    shell.key(Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(selection(), QStringLiteral("Space Lens"));
    EXPECT_EQ(text(scanAction()), QStringLiteral("Scan Space Lens"));

    // The health module keeps its id while it shows its title.
    EXPECT_EQ(text(goAction(QStringLiteral("Mac Health"))), QStringLiteral("System Health"));
    // The health module is selected by its id while its page header and the scan command show its
    // title.
    shell.key(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(selection(), QStringLiteral("Mac Health"));
    EXPECT_EQ(stageModule(), QStringLiteral("Mac Health"));
    EXPECT_EQ(text(scanAction()), QStringLiteral("Scan System Health"));
    ASSERT_NE(stageScreen(), nullptr) << "the screen table knows the health module's id";
    EXPECT_EQ(text(stageScreen()->findChild<QObject*>(QStringLiteral("pageHeader")), "title"),
              QStringLiteral("System Health"));

    // Disk has no shortcut: its row in the sidebar selects it. The page starts its first scan when it
    // appears; the scan is held so it cannot end between the key presses.
    EXPECT_TRUE(goAction(QStringLiteral("Disk"))->property("shortcut").toString().isEmpty());
    // While holdDiskScan is true the harness's volume reader spins on its pool thread, so the disk
    // scan cannot finish between the key presses below.
    shell.answers().holdDiskScan = true;
    shell.click(shell.item("sidebarRow:Disk"));
    EXPECT_EQ(selection(), QStringLiteral("Disk"));
    // Appearing once starts exactly one scan, before any key is pressed.
    EXPECT_EQ(m->disk()->generation(), 1) << "the page loads on appearance";
    shell.key(Qt::Key_R, Qt::ControlModifier);
    // Two presses during the held scan: both are ignored, leaving the generation at 1.
    shell.key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(m->disk()->generation(), 1) << "a start while the disk scan runs is ignored";
    EXPECT_TRUE(m->disk()->scanning());
    // Releasing the hold lets the pool read end; the model then stops scanning.
    shell.answers().holdDiskScan = false;
    EXPECT_TRUE(waitFor([&] { return !m->disk()->scanning(); }));
    // Only after the last scan has ended does Ctrl+R start a second one.
    shell.key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(m->disk()->generation(), 2) << "Scan Disk starts a new measurement once the last has ended";

    // The Smart Scan page scanned when it first appeared at launch; coming back does not scan again.
    shell.key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(selection(), QStringLiteral("Smart Scan"));
    // The page scanned once at launch; switching back to it does not add to that count.
    EXPECT_EQ(m->smartScan()->generation(), 1);
    shell.key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(m->smartScan()->generation(), 2);
    // The model container is created once per root view; the pointer from before the switches is
    // still the current one.
    EXPECT_EQ(m, models()) << "switching modules never recreates the container";
}

TEST_F(ShellWindowTest, TheBatteryPageOwnsItsReadingLoopOverTheInjectedPowerSupplies)
{
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    shell.key(Qt::Key_6, Qt::ControlModifier);
    ASSERT_EQ(stageModule(), QStringLiteral("Battery"));
    QQuickItem* page = stageScreen();
    ASSERT_NE(page, nullptr);
    // A QPointer turns null when the poller is deleted, which the end of the test waits for.
    QPointer<QObject> poller = page->property("poller").value<QObject*>();
    ASSERT_NE(poller, nullptr);
    // The poller is a child of the page, so its life is bound to the page's object tree.
    EXPECT_EQ(poller->parent(), page);
    // The fixture home has no power supplies.
    QElapsedTimer timer;
    timer.start();
    // The poller reads the fixture home given as the power supply root, which has no supplies, so
    // it ends loaded with nothing present.
    while (!poller->property("hasLoaded").toBool() && timer.elapsed() < 30'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(poller->property("hasLoaded").toBool());
    EXPECT_FALSE(poller->property("isPresent").toBool());

    // Leaving the page ends the loop with it.
    shell.key(Qt::Key_3, Qt::ControlModifier);
    timer.restart();
    while (poller && timer.elapsed() < 30'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents called from the test does not deliver deferred deletions queued at this
        // loop level, so they are sent explicitly or the poller would never be deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(poller.isNull());
}

// Each switch to a different module reads the home volume once on the pool; selecting the module
// already shown reads nothing.
TEST_F(ShellWindowTest, EverySwitchRefreshesTheStorageReadingAndReselectingChangesNothing)
{
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    // The volume reads run on the job pool; waiting for it first makes the count final.
    jobPool()->waitForDone();
    const int launchReads = shell.answers().storageReads;
    // The gauge's reading and the health refresh of the Smart Scan page, which shows first.
    EXPECT_EQ(launchReads, 2);

    // A sidebar click on another module adds exactly one read.
    shell.click(shell.item("sidebarRow:Cleanup"));
    jobPool()->waitForDone();
    EXPECT_EQ(shell.answers().storageReads, launchReads + 1);
    EXPECT_EQ(selection(), QStringLiteral("Cleanup"));

    // The old screen fades out and is hidden; the new one stays.
    QQuickItem* root = shell.item("rootView");
    QQuickItem* stage = root->property("stage").value<QQuickItem*>();
    // Wait until the Smart Scan page has faded out, so only the Cleanup slot is visible before
    // re-selecting.
    ASSERT_TRUE(waitFor([&] { return shownSlots(stage) == 1; }));
    QQuickItem* screen = stageScreen();

    // Both the sidebar row and the Go action for the module already shown are tried; neither
    // switches.
    shell.click(shell.item("sidebarRow:Cleanup"));
    QMetaObject::invokeMethod(goAction(QStringLiteral("Cleanup")), "trigger");
    jobPool()->waitForDone();
    // Lets any transition the re-selections might have queued start before the slots are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.answers().storageReads, launchReads + 1) << "re-selecting reads nothing";
    EXPECT_EQ(shownSlots(stage), 1) << "and starts no transition";
    EXPECT_EQ(stageScreen(), screen);

    // The Go menu's item switches like the sidebar does.
    QMetaObject::invokeMethod(goAction(QStringLiteral("Cloud Cleanup")), "trigger");
    EXPECT_EQ(selection(), QStringLiteral("Cloud Cleanup"));
    jobPool()->waitForDone();
    EXPECT_EQ(shell.answers().storageReads, launchReads + 2);
}

// Pages are made lazily: a module's page is created on its first visit, kept after it is left, and
// its appearance handling runs again on each return.
TEST_F(ShellWindowTest, APageIsMadeOnItsFirstVisitAndKeptAndAppearsOnEveryVisit)
{
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    jobPool()->waitForDone();
    QQuickItem* root = shell.item("rootView");
    QQuickItem* stage = root->property("stage").value<QQuickItem*>();
    ASSERT_NE(stage, nullptr);
    // Before any visit only the visible module's page exists.
    ASSERT_EQ(stage->childItems().size(), 1);
    EXPECT_EQ(stage->childItems().first()->property("module").toString(), QStringLiteral("Smart Scan"));
    QPointer<QQuickItem> smartScan = stageScreen();
    ASSERT_NE(smartScan, nullptr);

    // Each switch reads the volume once; the health page's appearance refreshes the health model, which
    // reads it once more.
    int reads = shell.answers().storageReads;
    // Going to the health module: one read for the switch and one for the health model's refresh
    // when its page appears, 2 in all.
    shell.key(Qt::Key_2, Qt::ControlModifier);
    jobPool()->waitForDone();
    ASSERT_EQ(stageModule(), QStringLiteral("Mac Health"));
    EXPECT_EQ(shell.answers().storageReads, reads + 2);
    QPointer<QQuickItem> health = stageScreen();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(stage->childItems().size(), 2) << "the visited page is made, no other";

    // Leaving the health page: after the fade only the Cleanup slot is drawn, while the health
    // page stays alive, hidden and disabled.
    shell.key(Qt::Key_3, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return shownSlots(stage) == 1; }));
    ASSERT_FALSE(health.isNull()) << "a page left is kept";
    EXPECT_FALSE(health->isVisible()) << "and not drawn";
    EXPECT_FALSE(health->isEnabled()) << "and takes no input";
    EXPECT_FALSE(smartScan.isNull());
    // Three slots now: Smart Scan, the health module and Cleanup, one per module visited.
    EXPECT_EQ(stage->childItems().size(), 3);

    reads = shell.answers().storageReads;
    // The return reuses the kept page and reads 2 again, as on the first visit.
    shell.key(Qt::Key_2, Qt::ControlModifier);
    jobPool()->waitForDone();
    EXPECT_EQ(stageScreen(), health.data()) << "the same page comes back";
    EXPECT_TRUE(health->isVisible());
    EXPECT_EQ(shell.answers().storageReads, reads + 2) << "and appears again";
    EXPECT_EQ(stage->childItems().size(), 3);
    ASSERT_TRUE(waitFor([&] { return shownSlots(stage) == 1; }));
    EXPECT_TRUE(health->isEnabled());

    // Back before the fade-out has ended: the page leaving goes out of view and comes straight back,
    // appearing once more, while the other one fades out.
    shell.key(Qt::Key_3, Qt::ControlModifier);
    // The switch's own read runs on the pool; count from after it, while the fade-out still runs.
    jobPool()->waitForDone();
    reads = shell.answers().storageReads;
    // Coming back mid-fade still yields the same page and the same 2 reads.
    shell.key(Qt::Key_2, Qt::ControlModifier);
    jobPool()->waitForDone();
    EXPECT_EQ(stageScreen(), health.data());
    EXPECT_EQ(shell.answers().storageReads, reads + 2);
    QQuickItem* slot = nullptr;
    // Finds the health module's slot by its module property.
    for (QQuickItem* each : stage->childItems())
        slot = each->property("module").toString() == QStringLiteral("Mac Health") ? each : slot;
    ASSERT_NE(slot, nullptr);
    // Opacity 1 and x 0 show the slot's return has ended in its settled place, not halfway through
    // the fade.
    ASSERT_TRUE(waitFor([&] { return shownSlots(stage) == 1 && slot->opacity() == 1 && slot->x() == 0; }));
    EXPECT_TRUE(health->isVisible());
    EXPECT_TRUE(health->isEnabled());
}

// The gauge formats used over total, redraws on the fake clock's ticks and keeps its last good
// reading when a read fails.
TEST_F(ShellWindowTest, TheSidebarGaugeShowsTheHomeVolume)
{
    shell.answers().fullDiskAccess = true;
    // Nothing used: the fill still draws at a minimum width of 6.
    shell.answers().usedBytes = 0;
    shell.answers().totalBytes = 1'000'000'000'000;
    ASSERT_TRUE(shell.launch());
    QQuickItem* root = shell.item("rootView");
    QQuickItem* sidebar = root->property("sidebar").value<QQuickItem*>();
    QObject* gauge = sidebar->property("gauge").value<QObject*>();
    QQuickItem* bar = gauge->property("bar").value<QQuickItem*>();
    QQuickItem* fill = gauge->property("fill").value<QQuickItem*>();
    QObject* value = gauge->property("valueLabel").value<QObject*>();
    EXPECT_EQ(sidebar->width(), 228);

    ASSERT_TRUE(waitFor([&] { return text(value) == QStringLiteral("0 KB / 1 TB"); }));
    EXPECT_TRUE(fill->isVisible());
    ASSERT_TRUE(waitFor([&] { return fill->width() == 6; })) << "nothing used still shows a 6-wide fill";

    // Half used: the fill eases to half the bar, rounded.
    shell.answers().usedBytes = 500'000'000'000;
    // Advancing the fake clock 4 seconds makes the gauge read the volume again with the new
    // answers.
    shell.clock().advance(std::chrono::seconds(4));
    ASSERT_TRUE(waitFor([&] { return text(value) == QStringLiteral("500 GB / 1 TB"); }));
    // The expected fill comes from the same metric the gauge uses; the next line checks it equals
    // half the bar rounded, for example 94 for a bar 187 wide.
    const double expected = StorageGaugeMetrics::fillWidth(
        bar->width(), MacHealth{.usedBytes = 500'000'000'000, .totalBytes = 1'000'000'000'000});
    EXPECT_EQ(expected, std::round(bar->width() / 2));
    EXPECT_TRUE(waitFor([&] { return fill->width() == expected; }));

    // An unreadable volume keeps the last good reading.
    shell.answers().totalBytes = 0;
    shell.clock().advance(std::chrono::seconds(4));
    // Waits for the pool read and delivers its result before checking the label kept the previous
    // value.
    jobPool()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(text(value), QStringLiteral("500 GB / 1 TB"));
}

// The label "Storage" shows whole beside any value, at the window's default and minimum widths; so does
// the value, inside the card: too long for the rest of the row it takes the next smaller step of the
// type scale, and too long even then it goes onto a line of its own under the label, at its own size.
TEST_F(ShellWindowTest, TheGaugeLabelAndValueAlwaysShowWhole)
{
    // The gauge's row layout is checked for four readings at two window widths; the sidebar stays
    // 228 wide at both.
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    QQuickItem* sidebar = shell.item("rootView")->property("sidebar").value<QQuickItem*>();
    QObject* gauge = sidebar->property("gauge").value<QObject*>();
    auto* bar = gauge->property("bar").value<QQuickItem*>();
    auto* value = gauge->property("valueLabel").value<QQuickItem*>();
    auto* label = gauge->property("labelText").value<QQuickItem*>();
    // The harness's default answers, 400 of 1000 GB, give the first label.
    ASSERT_TRUE(waitFor([&] { return text(value) == QStringLiteral("400 GB / 1 TB"); }));
    const QFont labelFont = label->property("font").value<QFont>();
    const QFont valueFont = value->property("font").value<QFont>();
    EXPECT_EQ(valueFont.pointSizeF(), labelFont.pointSizeF()) << "label and value are the same size";

    // One case: the bytes answered, the label expected, whether the value drops a step of the type
    // scale, and whether it moves onto its own line.
    struct Reading
    {
        qint64 used, total;
        QString shown;
        bool smaller, ownLine;
    };
    // The cases step up in length: fits as is, fits only one step smaller, fits only on its own
    // line, and the longest value on its own line.
    const Reading readings[] = {
        {400'000'000'000, 1'000'000'000'000, QStringLiteral("400 GB / 1 TB"), false, false},
        {1'290'000'000, 270'550'000'000, QStringLiteral("1.29 GB / 270.55 GB"), true, false},
        {191'290'000'000, 270'550'000'000, QStringLiteral("191.29 GB / 270.55 GB"), false, true},
        {999'990'000'000, 999'990'000'000'000, QStringLiteral("999.99 GB / 999.99 TB"), false, true},
    };
    const int minimumWidth = shell.window()->minimumWidth();
    // The window's default width first, then its minimum.
    for (int width : {1040, minimumWidth}) {
        shell.window()->resize(width, shell.window()->height());
        ASSERT_TRUE(waitFor([&] { return shell.window()->width() == width; }));
        ASSERT_EQ(sidebar->width(), 228);
        for (const Reading& r : readings) {
            SCOPED_TRACE(std::to_string(width) + " wide, " + r.shown.toStdString());
            shell.answers().usedBytes = r.used;
            shell.answers().totalBytes = r.total;
            shell.clock().advance(std::chrono::seconds(4));
            ASSERT_TRUE(waitFor([&] { return text(value) == r.shown; }));
            // Lets the layout settle after the new text before the boxes are measured.
            QCoreApplication::processEvents();

            EXPECT_TRUE(label->isVisible());
            EXPECT_EQ(label->opacity(), 1.0);
            EXPECT_EQ(text(label), QStringLiteral("Storage"));
            // Mapped into the bar's coordinates, so the card's content runs from 0 to the bar's
            // width.
            const QRectF labelBox = label->mapRectToItem(bar, QRectF(0, 0, label->width(), label->height()));
            const QRectF valueBox = value->mapRectToItem(bar, QRectF(0, 0, value->width(), value->height()));
            // The value is right-aligned: its text begins where its painted width starts.
            const double valueTextLeft = valueBox.right() - value->property("contentWidth").toDouble();
            EXPECT_GE(labelBox.left(), 0);
            EXPECT_GE(valueTextLeft, 0) << "the value begins inside the card's content";
            if (r.ownLine)
                EXPECT_GE(valueBox.top(), labelBox.bottom()) << "the value goes under the label";
            else
                EXPECT_LT(labelBox.right(), valueTextLeft) << "the value stays clear of the label";
            // Half a pixel of slack absorbs fractional layout positions.
            EXPECT_LE(valueBox.right(), bar->width() + 0.5) << "the value ends inside the card's content";
            EXPECT_FALSE(value->property("truncated").toBool()) << "the value shows whole";
            const double valuePixels = value->property("font").value<QFont>().pointSizeF();
            // The smaller step is 10/11 of the label's size, for example 10 points beside an
            // 11-point label.
            EXPECT_EQ(valuePixels, r.smaller ? valueFont.pointSizeF() * 10 / 11 : valueFont.pointSizeF())
                << "the value's step of the type scale";
        }
    }
}

// The sidebar holds one row per module, in the module order, each named for assistive technology
// by its title, 10 in from the edge and 2 apart.
TEST_F(ShellWindowTest, TheSidebarListsEveryModuleAndMarksTheSelectedOne)
{
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    QList<QQuickItem*> rows;
    for (QuillmereModule module : QuillmereModules::allCases)
        rows << shell.item(("sidebarRow:" + QuillmereModules::id(module).toStdString()).c_str());
    ASSERT_EQ(rows.size(), 11);
    // The health module is "Mac Health" by id and shows "System Health".
    ASSERT_EQ(rows[1], shell.item("sidebarRow:Mac Health"));
    EXPECT_EQ(text(rows[1]->property("titleText").value<QObject*>()), QStringLiteral("System Health"));
    for (int i = 0; i < rows.size(); ++i) {
        ASSERT_NE(rows[i], nullptr) << i;
        EXPECT_EQ(text(rows[i]->property("titleText").value<QObject*>()),
                  QuillmereModules::title(QuillmereModules::allCases[i]));
        // A screen reader names each row by the module's title.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(rows[i]);
        ASSERT_NE(accessible, nullptr) << i;
        EXPECT_EQ(accessible->text(QAccessible::Name),
                  QuillmereModules::title(QuillmereModules::allCases[i]));
        EXPECT_EQ(rows[i]->x(), 10) << "rows sit 10 in from the column's edge";
        if (i > 0) {
            // Each row starts 2 below where the previous one ends.
            EXPECT_EQ(rows[i]->y(), rows[i - 1]->y() + rows[i - 1]->height() + 2) << "2 apart, in order";
        }
    }

    // Selected: fully white title at Medium weight, with the plate fully opaque.
    const auto looksSelected = [&](int index) {
        QQuickItem* row = rows[index];
        QObject* title = row->property("titleText").value<QObject*>();
        QObject* plate = row->property("plate").value<QObject*>();
        return isWhite(title->property("color").value<QColor>(), 1.0) &&
               title->property("font").value<QFont>().weight() == QFont::Medium &&
               plate->property("opacity").toDouble() == 1.0;
    };
    // Plain: title white at 70% opacity, Normal weight, plate transparent.
    const auto looksPlain = [&](int index) {
        QQuickItem* row = rows[index];
        QObject* title = row->property("titleText").value<QObject*>();
        QObject* plate = row->property("plate").value<QObject*>();
        return isWhite(title->property("color").value<QColor>(), 0.7) &&
               title->property("font").value<QFont>().weight() == QFont::Normal &&
               plate->property("opacity").toDouble() == 0.0;
    };
    // The colours and plate opacity may animate, so the test waits for the end state.
    EXPECT_TRUE(waitFor([&] { return looksSelected(0) && looksPlain(2); }));

    // Row 2 is Cleanup; clicking it moves the selection and the plate.
    shell.click(rows[2]);
    EXPECT_EQ(selection(), QStringLiteral("Cleanup"));
    EXPECT_TRUE(waitFor([&] { return looksSelected(2) && looksPlain(0); })) << "the plate moves to the row";
    EXPECT_EQ(rows[2]->property("plate").value<QObject*>()->property("visible").toBool(), true);
}

TEST_F(ShellWindowTest, WithoutAnyReadingTheGaugeShowsADashAndNoFill)
{
    // A zero total at launch means no reading ever succeeds: the label shows a dash and the fill
    // is hidden.
    shell.answers().fullDiskAccess = true;
    shell.answers().totalBytes = 0;
    ASSERT_TRUE(shell.launch());
    jobPool()->waitForDone();
    QCoreApplication::processEvents();
    QObject* gauge =
        shell.item("rootView")->property("sidebar").value<QQuickItem*>()->property("gauge").value<QObject*>();
    EXPECT_EQ(text(gauge->property("valueLabel").value<QObject*>()), QStringLiteral("\u2014"));
    EXPECT_FALSE(gauge->property("fill").value<QQuickItem*>()->isVisible());
}

// The onboarding re-reads access only when the application becomes active again, and updates its
// pill, icon, footnote and button; it never dismisses itself.
TEST_F(ShellWindowTest, TheOnboardingFollowsAccessOnEveryActivationOnly)
{
    shell.answers().fullDiskAccess = false;
    ASSERT_TRUE(shell.launch());
    QObject* pill = onboardingPart("pillText");
    QObject* icon = onboardingPart("pillIcon");
    QObject* button = onboardingPart("continueButton");
    QQuickItem* footnote = qobject_cast<QQuickItem*>(onboardingPart("footnote"));
    ASSERT_NE(footnote, nullptr);
    // The two pill icon colours the onboarding uses: accent when the home folder can be read,
    // warning when it cannot.
    const QColor accent(45, 185, 131);
    const QColor warning(232, 168, 76);

    EXPECT_EQ(text(pill), QStringLiteral("Your home folder can't be read"));
    EXPECT_EQ(text(icon, "name"), QStringLiteral("exclamationmark.shield.fill"));
    EXPECT_EQ(icon->property("color").value<QColor>(), warning);
    EXPECT_EQ(text(button), QStringLiteral("Skip for now"));
    EXPECT_TRUE(footnote->isVisible());

    // The folder's permissions were fixed: nothing changes until the application is active again.
    shell.answers().fullDiskAccess = true;
    // Events alone do not re-read access: the pill still reports the old state.
    QCoreApplication::processEvents();
    EXPECT_EQ(text(pill), QStringLiteral("Your home folder can't be read"));
    // Inactive then active makes the onboarding check access again at once.
    shell.reactivate();
    EXPECT_EQ(text(pill), QStringLiteral("Your home folder can be read"));
    EXPECT_EQ(text(icon, "name"), QStringLiteral("checkmark.seal.fill"));
    EXPECT_EQ(icon->property("color").value<QColor>(), accent);
    EXPECT_EQ(text(button), QStringLiteral("Continue"));
    EXPECT_FALSE(footnote->isVisible());
    EXPECT_EQ(shownName(), QStringLiteral("onboarding")) << "a readable home never dismisses the onboarding";

    // Unreadable again.
    shell.answers().fullDiskAccess = false;
    shell.reactivate();
    EXPECT_EQ(text(pill), QStringLiteral("Your home folder can't be read"));
    EXPECT_EQ(text(button), QStringLiteral("Skip for now"));
    EXPECT_TRUE(footnote->isVisible());

    // "Continue" runs the same action as "Skip for now".
    shell.answers().fullDiskAccess = true;
    shell.reactivate();
    // With access the button reads "Continue" and dismisses the onboarding like the skip does,
    // setting the flag.
    shell.click(qobject_cast<QQuickItem*>(button));
    ASSERT_TRUE(waitFor([&] { return shownName() == QStringLiteral("rootView"); }));
    EXPECT_TRUE(shell.app().hasSeenPermissionsOnboarding());
}

// There is no switch to turn on here: the onboarding says why scans are limited and offers one
// button, the one that goes on, and no button that would open nothing.
TEST_F(ShellWindowTest, TheOnboardingTextsStepsAndItsOneButton)
{
    shell.answers().fullDiskAccess = false;
    ASSERT_TRUE(shell.launch());
    EXPECT_EQ(text(onboardingPart("titleText")),
              QStringLiteral("Quillmere can't read parts of your home folder"));
    EXPECT_EQ(
        text(onboardingPart("bodyText")),
        QStringLiteral("Quillmere scans and cleans only what your user account may read. Some of your home "
                       "folder is closed to it, so scans leave those parts out. That's a matter of file "
                       "permissions, not a switch in Settings."));
    EXPECT_EQ(
        text(onboardingPart("footnote")),
        QStringLiteral("You can skip \u2014 scans then leave out what Quillmere can't read, and say so."));

    QQuickItem* steps = qobject_cast<QQuickItem*>(onboardingPart("steps"));
    ASSERT_NE(steps, nullptr);
    QStringList numbers;
    QStringList texts;
    // Walks the steps item's children; each step exposes its number and text as properties.
    for (QQuickItem* step : steps->childItems()) {
        QObject* number = step->property("numberText").value<QObject*>();
        QObject* stepText = step->property("stepText").value<QObject*>();
        // The repeater that makes the steps is itself a child and has neither property.
        if (number == nullptr || stepText == nullptr)
            continue; // the repeater itself
        numbers << text(number);
        texts << text(stepText);
    }
    EXPECT_EQ(numbers, QStringList({"1", "2", "3"}));
    EXPECT_EQ(
        texts,
        QStringList({
            "Quillmere scans as <b>you</b>, with your own permissions.",
            "A folder that belongs to another user or that you may not read (one made with <b>sudo</b>, "
            "say) is skipped, and scans say they're incomplete.",
            "Give such folders back to your user (<b>chown</b>) or make them readable (<b>chmod</b>), then "
            "come back \u2014 Quillmere checks again automatically.",
        }));

    // Breadth-first walk of the onboarding's visual tree, collecting every visible item with a
    // clicked() signal; exactly one must remain, the continue button.
    QList<QQuickItem*> buttons;
    QList<QQuickItem*> pending{shell.item("onboarding")};
    while (!pending.isEmpty()) {
        QQuickItem* each = pending.takeFirst();
        pending += each->childItems();
        // Hidden items are left out, so only buttons a user can see count.
        if (each->isVisible() && each->metaObject()->indexOfSignal("clicked()") >= 0)
            buttons << each;
    }
    EXPECT_EQ(buttons, QList<QQuickItem*>{qobject_cast<QQuickItem*>(onboardingPart("continueButton"))});
}

TEST_F(ShellWindowTest, HelpAboutAndUpdateCommands)
{
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    QMetaObject::invokeMethod(shell.object("guideAction"), "trigger");
    QMetaObject::invokeMethod(shell.object("supportAction"), "trigger");
    // Both Help actions go through the harness's URL opener, recorded in the order triggered.
    EXPECT_EQ(shell.openedUrls(), QList<QUrl>({ProductLinks::guideURL(), ProductLinks::supportURL()}));
    EXPECT_EQ(text(shell.object("guideAction")), QStringLiteral("Quillmere User Guide"));
    EXPECT_EQ(text(shell.object("supportAction")), QStringLiteral("Quillmere Support"));
    EXPECT_EQ(text(shell.object("checkForUpdatesAction")), QStringLiteral("Check for Updates\u2026"));
    EXPECT_EQ(text(shell.object("aboutAction")), QStringLiteral("About Quillmere"));

    QObject* about = shell.windowProperty("aboutPanel").value<QObject*>();
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->property("opened").toBool());
    QMetaObject::invokeMethod(shell.object("aboutAction"), "trigger");
    EXPECT_TRUE(waitFor([&] { return about->property("opened").toBool(); }));
    // Read once, as a dialog named by what it is; each credit line a link of its own that a screen
    // reader's press opens.
    auto* frame = about->property("contentItem").value<QQuickItem*>()->parentItem();
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(frame);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), QStringLiteral("About Quillmere"));
    QList<QQuickItem*> links;
    // Breadth-first search of the credits for every item named creditLink, in visual order,
    // matched to the credit lines by position.
    QList<QQuickItem*> pending{about->property("credits").value<QQuickItem*>()};
    while (!pending.isEmpty()) {
        QQuickItem* each = pending.takeFirst();
        pending += each->childItems();
        if (each->objectName() == QLatin1String("creditLink"))
            links << each;
    }
    const QList<ProductLinks::CreditLine> lines = ProductLinks::aboutCreditLines();
    ASSERT_EQ(links.size(), lines.size());
    const QList<QUrl> before = shell.openedUrls();
    QList<QUrl> pressed;
    for (qsizetype i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(lines.at(i).text.toStdString());
        EXPECT_EQ(text(links.at(i)), lines.at(i).html);
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(links.at(i));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->role(), QAccessible::Link);
        EXPECT_EQ(link->text(QAccessible::Name), lines.at(i).text);
        ASSERT_NE(link->actionInterface(), nullptr);
        // A screen reader's press on each link opens its address through the same opener.
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        pressed << lines.at(i).url;
    }
    // The presses append the credit addresses after what was opened before, in credit order.
    EXPECT_EQ(shell.openedUrls(), before + pressed);
    EXPECT_EQ(lines.at(0).url, ProductLinks::supportURL());
    EXPECT_EQ(lines.at(1).url, ProductLinks::guideURL());
}

// Without a browser, a Help item says so over the window: the alert names the failure and shows the
// address as text that can be selected; "OK" closes it. With a browser nothing is said.
TEST_F(ShellWindowTest, AHelpLinkNoBrowserOpensIsShownInTheAlert)
{
    // The failure alert exists from launch and shows only when opening an address fails.
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    QObject* alert = shell.windowProperty("openFailureAlert").value<QObject*>();
    ASSERT_NE(alert, nullptr);
    QMetaObject::invokeMethod(shell.object("guideAction"), "trigger");
    QCoreApplication::processEvents();
    // With the default answer the guide opens and nothing is said.
    EXPECT_FALSE(alert->property("visible").toBool()) << "the guide opened";

    // From here the opener reports failure for every address.
    shell.answers().urlsOpen = false;
    for (const char* action : {"guideAction", "supportAction"}) {
        SCOPED_TRACE(action);
        QMetaObject::invokeMethod(shell.object(action), "trigger");
        ASSERT_TRUE(waitFor([&] { return alert->property("opened").toBool(); })) << "nothing said";
        EXPECT_EQ(text(alert, "title"), QStringLiteral("Couldn't open the page"));
        EXPECT_FALSE(text(alert, "message").isEmpty());
        auto* subject = alert->property("subjectText").value<QQuickItem*>();
        ASSERT_NE(subject, nullptr);
        // Each action's alert shows its own address.
        const QUrl expected = QString::fromLatin1(action) == QLatin1String("guideAction")
                                  ? ProductLinks::guideURL()
                                  : ProductLinks::supportURL();
        EXPECT_EQ(text(subject), expected.toString());
        EXPECT_TRUE(subject->isVisible());
        EXPECT_TRUE(subject->property("readOnly").toBool());
        EXPECT_TRUE(subject->property("selectByMouse").toBool()) << "the address can be selected";
        // Plain text format keeps the address from being read as markup.
        EXPECT_EQ(subject->property("textFormat").toInt(), int(Qt::PlainText));
        // A screen reader reads the address, inside the one dialog named by the alert's title.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(subject);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->role(), QAccessible::StaticText);
        EXPECT_EQ(read->text(QAccessible::Name), expected.toString());
        // The address sits inside exactly one dialog, the alert, named by its title.
        EXPECT_EQ(dialogsAround(subject), QStringList{QStringLiteral("Couldn't open the page")});
        // The OK button takes the focus, so Return presses it.
        EXPECT_TRUE(waitFor([&] {
            const QQuickItem* focus = shell.window()->activeFocusItem();
            return focus != nullptr && focus->objectName() == QLatin1String("okButton");
        }));
        shell.key(Qt::Key_Return);
        EXPECT_TRUE(waitFor([&] { return !alert->property("visible").toBool(); })) << "OK closes the alert";
    }
}

// The menus' items and the About panel are not needed for the first frame and are made right after
// it; the commands, and with them every shortcut, are there from the start.
TEST_F(ShellWindowTest, TheMenusItemsAndTheAboutPanelAreMadeRightAfterTheFirstFrame)
{
    // A first frame not yet shown; it is declared before the harness so it outlives it, as
    // setFirstFrame requires.
    FirstFrame firstFrame(false);
    ShellHarness waiting;
    // A second harness of its own, so the first frame applies to its launch.
    waiting.setFirstFrame(&firstFrame);
    waiting.answers().fullDiskAccess = true;
    ASSERT_TRUE(waiting.launch());
    // Lists the texts of a menu's items; an empty list while the menu's items are not made yet.
    const auto items = [&](int index) {
        QStringList texts;
        QQuickItem* title = waiting.menuBarItem(index);
        QObject* menu = title != nullptr ? title->property("menu").value<QObject*>() : nullptr;
        if (menu == nullptr)
            return QStringList{QStringLiteral("(no menu)")};
        const int count = menu->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            texts << (item != nullptr ? item->property("text").toString() : QString());
        }
        return texts;
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(items(i), QStringList()) << "menu " << i << " before the first frame";
    // The About panel is not made before the first frame either.
    EXPECT_EQ(waiting.windowProperty("aboutPanel").value<QObject*>(), nullptr);
    // The commands exist from the start, so a module shortcut already switches.
    waiting.key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(waiting.app().navigator()->selectionId(), QStringLiteral("Cleanup"))
        << "the shortcuts work already";

    // Marking the frame shown makes the items and the panel; the checks below follow without
    // waiting.
    firstFrame.markShown();
    EXPECT_EQ(items(0),
              QStringList({QStringLiteral("About Quillmere"), QStringLiteral("Check for Updates\u2026"),
                           QString(), QStringLiteral("Quit Quillmere")}));
    // The File menu has one item, the scan command, with whatever text it shows now.
    EXPECT_EQ(items(1), QStringList({waiting.object("scanAction")->property("text").toString()}));
    QStringList modules;
    for (const QuillmereModule module : QuillmereModules::allCases)
        modules << QuillmereModules::title(module);
    EXPECT_EQ(items(2), modules);
    EXPECT_EQ(items(3),
              QStringList({QStringLiteral("Quillmere User Guide"), QStringLiteral("Quillmere Support")}));

    QObject* about = waiting.windowProperty("aboutPanel").value<QObject*>();
    ASSERT_NE(about, nullptr);
    QMetaObject::invokeMethod(waiting.object("aboutAction"), "trigger");
    EXPECT_TRUE(waitFor([&] { return about->property("opened").toBool(); }));
    waiting.quit();
}

// Escape closes each menu of the bar and leaves the bar as if no menu had been opened, also while the
// pointer still rests on the title: the title loses its highlight, hovering the next title opens
// nothing, and one click on the title opens the menu again.
TEST_F(ShellWindowTest, AMenuClosedWithEscapeOpensAgainWithOneClick)
{
    // Each of the four titles in turn: click to open, Escape to close, a hover on the next title
    // that must open nothing, then one click to open again.
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    const QStringList titles{QStringLiteral("Quillmere"), QStringLiteral("File"), QStringLiteral("Go"),
                             QStringLiteral("Help")};
    for (int i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(titles[i].toStdString());
        QQuickItem* title = shell.menuBarItem(i);
        ASSERT_NE(title, nullptr);
        ASSERT_EQ(text(title->property("contentItem").value<QObject*>()), titles[i]);
        QObject* menu = title->property("menu").value<QObject*>();
        ASSERT_NE(menu, nullptr);
        // A menu counts as open while it is visible.
        const auto open = [&] { return menu->property("visible").toBool(); };

        // Hovering first leaves the pointer on the title when Escape closes the menu.
        shell.hover(title);
        shell.click(title);
        ASSERT_TRUE(waitFor(open)) << "a click opens the menu";
        EXPECT_TRUE(title->property("highlighted").toBool());

        shell.key(Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return !open(); })) << "Escape closes it";
        EXPECT_TRUE(title->property("hovered").toBool()) << "the pointer still rests on the title";
        EXPECT_FALSE(title->property("highlighted").toBool()) << "the title is not left highlighted";
        // Escape also takes the focus away from the bar, so a hover does not reopen menus.
        EXPECT_FALSE(shell.windowProperty("menuBar").value<QQuickItem*>()->hasActiveFocus());

        // The next title, wrapping from the last to the first: (3 + 1) % 4 is 0.
        if (QQuickItem* next = shell.menuBarItem((i + 1) % titles.size())) {
            QObject* nextMenu = next->property("menu").value<QObject*>();
            shell.hover(next);
            // The bar opens a menu on the title's hover, so once the title knows it is hovered, a
            // menu that would open is open.
            ASSERT_TRUE(waitFor([&] { return next->property("hovered").toBool(); }));
            // Once the title reports hovered, a menu that hover would open is already open, so one
            // round of events suffices before checking.
            QCoreApplication::processEvents();
            EXPECT_FALSE(nextMenu->property("visible").toBool()) << "hovering another title opens nothing";
            // The pointer goes back to this title so the click below lands on it.
            shell.hover(title);
        }

        shell.click(title);
        EXPECT_TRUE(waitFor(open)) << "one click opens the menu again";
        EXPECT_TRUE(title->property("highlighted").toBool());
        shell.key(Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return !open(); }));
    }
}

// F10 opens the first menu, and Alt with a title's first letter opens that menu, as in the desktop's
// other applications, also while a text field has the focus, which does not take the letter; either
// way the menu opens with its first item current, so Return acts on it.
TEST_F(ShellWindowTest, F10AndAltLettersOpenTheMenus)
{
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    // The menu object of the bar's title at an index.
    const auto menu = [&](int index) { return shell.menuBarItem(index)->property("menu").value<QObject*>(); };
    // Presses Escape and waits until none of the four menus is visible; the result is asserted so
    // a stuck menu ends the test.
    const auto closeAll = [&] {
        shell.key(Qt::Key_Escape);
        return waitFor([&] {
            for (int i = 0; i < 4; ++i) {
                if (menu(i)->property("visible").toBool())
                    return false;
            }
            return true;
        });
    };

    shell.key(Qt::Key_F10);
    EXPECT_TRUE(waitFor([&] { return menu(0)->property("visible").toBool(); })) << "F10 opens the first menu";
    // The first item is current, so Return would act on it.
    EXPECT_EQ(menu(0)->property("currentIndex").toInt(), 0) << "F10 makes the first item current";
    ASSERT_TRUE(closeAll());

    // Selected through the navigator to reach a page with a search field.
    shell.app().navigator()->select(QStringLiteral("Applications"));
    QQuickItem* field = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return (field = shell.item("searchField")) != nullptr && field->isVisible(); }));
    auto* search = field->property("input").value<QQuickItem*>();
    ASSERT_NE(search, nullptr);
    const struct
    {
        Qt::Key key;
        int menu;
    } letters[] = {{Qt::Key_F, 1}, {Qt::Key_G, 2}, {Qt::Key_H, 3}, {Qt::Key_Q, 0}};
    for (const auto& letter : letters) {
        // The focus goes back to the field before each press, since a menu takes it while open.
        search->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(search->hasActiveFocus());
        shell.key(letter.key, Qt::AltModifier);
        const std::string name = QKeySequence(letter.key).toString().toStdString();
        EXPECT_TRUE(waitFor([&] { return menu(letter.menu)->property("visible").toBool(); }))
            << "Alt+" << name << " opens its menu";
        EXPECT_EQ(menu(letter.menu)->property("currentIndex").toInt(), 0)
            << "Alt+" << name << " makes the menu's first item current";
        // The letter must not reach the field: it stays empty.
        EXPECT_EQ(text(search), QString()) << "Alt+" << name << " typed into the search field";
        ASSERT_TRUE(closeAll());
    }
}

// A screen reader reads each menu title as an item of the bar that opens a menu, named by its title,
// not as another menu bar.
TEST_F(ShellWindowTest, EachMenuTitleIsReadAsAMenuOfTheBar)
{
    // Turns accessibility on for the test's scope, so the window builds its accessible tree.
    const test::ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn());
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    // What a reader finds in the window: every element with its role and name, depth first.
    QStringList bars;
    QStringList items;
    // Depth-first walk collecting every menu bar's name and each of its children's role and name;
    // depth stops at 64.
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* parent, int depth) {
        for (int i = 0; parent != nullptr && depth < 64 && i < parent->childCount(); ++i) {
            QAccessibleInterface* child = parent->child(i);
            if (child == nullptr)
                continue;
            if (child->role() == QAccessible::MenuBar) {
                bars.append(child->text(QAccessible::Name));
                for (int j = 0; j < child->childCount(); ++j) {
                    QAccessibleInterface* title = child->child(j);
                    // The role is written as its number so both sides of the comparison are plain
                    // strings.
                    if (title != nullptr)
                        items.append(QStringLiteral("%1 %2")
                                         .arg(int(title->role()))
                                         .arg(title->text(QAccessible::Name)));
                }
            }
            walk(child, depth + 1);
        }
    };
    walk(QAccessible::queryAccessibleInterface(shell.window()), 0);
    EXPECT_EQ(bars.size(), 1) << "one menu bar, not one per title: "
                              << bars.join(QStringLiteral(", ")).toStdString();
    const QString menuItem = QString::number(int(QAccessible::MenuItem));
    EXPECT_EQ(items, QStringList({menuItem + QStringLiteral(" Quillmere"), menuItem + QStringLiteral(" File"),
                                  menuItem + QStringLiteral(" Go"), menuItem + QStringLiteral(" Help")}))
        << "each title a menu item of the bar, named by its title";

    // A reader's press on a title opens its menu.
    QAccessibleInterface* bar = nullptr;
    // The first menu bar in depth-first order, or null.
    std::function<QAccessibleInterface*(QAccessibleInterface*, int)> findBar =
        [&](QAccessibleInterface* parent, int depth) -> QAccessibleInterface* {
        for (int i = 0; parent != nullptr && depth < 64 && i < parent->childCount(); ++i) {
            QAccessibleInterface* child = parent->child(i);
            if (child == nullptr)
                continue;
            if (child->role() == QAccessible::MenuBar)
                return child;
            if (QAccessibleInterface* found = findBar(child, depth + 1))
                return found;
        }
        return nullptr;
    };
    bar = findBar(QAccessible::queryAccessibleInterface(shell.window()), 0);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->childCount(), 4);
    // Child 3 of the bar is the Help title.
    QAccessibleActionInterface* help = bar->child(3)->actionInterface();
    ASSERT_NE(help, nullptr);
    help->doAction(QAccessibleActionInterface::pressAction());
    QObject* helpMenu = shell.menuBarItem(3)->property("menu").value<QObject*>();
    EXPECT_TRUE(waitFor([&] { return helpMenu->property("visible").toBool(); }))
        << "a reader's press opens Help";
}

// The About panel closes with Escape; while it is open, the module and scan shortcuts do nothing to
// the screen behind it.
TEST_F(ShellWindowTest, TheAboutPanelClosesWithEscapeAndHoldsTheShortcutsBehindIt)
{
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    ModuleModels* m = models();
    ASSERT_NE(m, nullptr);
    // Cleanup is selected first so that any shortcut acting behind the panel would change the
    // selection.
    shell.key(Qt::Key_3, Qt::ControlModifier);
    ASSERT_EQ(selection(), QStringLiteral("Cleanup"));

    QObject* about = shell.windowProperty("aboutPanel").value<QObject*>();
    ASSERT_NE(about, nullptr);
    QMetaObject::invokeMethod(shell.object("aboutAction"), "trigger");
    ASSERT_TRUE(waitFor([&] { return about->property("opened").toBool(); }));

    // Every module shortcut but Cleanup's own, and the scan's; none may change the selection while
    // the panel is open.
    for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7, Qt::Key_8,
                        Qt::Key_9, Qt::Key_R}) {
        shell.key(key, Qt::ControlModifier);
        EXPECT_EQ(selection(), QStringLiteral("Cleanup"))
            << "Ctrl+" << QKeySequence(key).toString().toStdString();
    }
    // Ctrl+R started no scan behind the panel.
    EXPECT_EQ(m->cleanup()->generation(), 0) << "no scan starts behind the panel";
    // The commands are disabled while the panel is open, which is what holds the shortcuts.
    EXPECT_FALSE(enabled(scanAction()));
    EXPECT_FALSE(enabled(goAction(QStringLiteral("Smart Scan"))));

    shell.key(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !about->property("visible").toBool(); })) << "Escape closes the panel";
    // After Escape the panel is gone and the module shortcuts and scan command work again.
    shell.key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(selection(), QStringLiteral("Smart Scan")) << "the shortcuts act again once it is closed";
    EXPECT_TRUE(enabled(scanAction()));
}

} // namespace
} // namespace qm::test
