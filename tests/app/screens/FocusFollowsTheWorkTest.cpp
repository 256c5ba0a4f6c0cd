// The keyboard focus follows the work on every module page that scans, cleans or undoes, worked by
// keys alone over each page's fixture: once a scan, a clean or an undo has ended, the focus is on the
// control the page now offers first (never on nothing), with its focus ring when the keys started the
// work, and a screen reader hears what the work found once, with that control (its description when the
// focus event is sent), and no more once the focus moves on; where the focus stays, from a notification
// shown then. The uninstall sheet takes the focus, keeps Tab inside and gives the focus back to its row; a
// control focused below the fold is scrolled into the page's view.
#include "ApplicationsScreenHarness.h"
#include "CleanupScreenHarness.h"
#include "CloudScreenHarness.h"
#include "FilesScreenHarness.h"
#include "FocusRingShown.h"
#include "MalwareScreenHarness.h"
#include "PerformanceScreenHarness.h"
#include "ProtectionScreenHarness.h"
#include "ScreenReaderSwitch.h"
#include "SmartScanScreenHarness.h"
#include "SpaceLensScreenHarness.h"
#include "support/DialogsAround.h"
#include "support/SizeOracle.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// What names an item in a failure message: its object name, else its type.
std::string describe(const QQuickItem* item)
{
    if (item == nullptr)
        return "<nothing>";
    const QString name = item->objectName();
    return (name.isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : name).toStdString();
}

// The name a screen reader reads for the item.
std::string readName(QQuickItem* item)
{
    QAccessibleInterface* iface = item != nullptr ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return iface != nullptr ? iface->text(QAccessible::Name).toStdString() : std::string("<nothing>");
}

// What a screen reader is told while it lives, in the order Qt tells it: for each focus event the
// description of the control that took the focus, for each item shown with the notification role its
// name. One at a time: Qt takes one plain function as its handler.
class SpokenRecorder
{
public:
    SpokenRecorder()
    {
        s_current = this;
        m_previous = QAccessible::installUpdateHandler(&SpokenRecorder::handle);
    }
    ~SpokenRecorder()
    {
        QAccessible::installUpdateHandler(m_previous);
        s_current = nullptr;
    }
    SpokenRecorder(const SpokenRecorder&) = delete;
    SpokenRecorder& operator=(const SpokenRecorder&) = delete;

    // The description each control had as it took the focus, by its object name, last first.
    QList<std::pair<QString, QString>> focusDescriptions;
    QStringList notifications;

private:
    static void handle(QAccessibleEvent* event)
    {
        if (s_current == nullptr || event->object() == nullptr)
            return;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(event->object());
        if (iface == nullptr)
            return;
        if (event->type() == QAccessible::Focus)
            s_current->focusDescriptions.prepend(
                {event->object()->objectName(), iface->text(QAccessible::Description)});
        else if (event->type() == QAccessible::ObjectShow && iface->role() == QAccessible::Notification)
            s_current->notifications.append(iface->text(QAccessible::Name));
    }

    static inline SpokenRecorder* s_current = nullptr;
    QAccessible::UpdateHandler m_previous = nullptr;
};

// Runs the event loop until `done` holds or 30 s pass (a generous bound, never a measurement).
template <typename Predicate> bool settle(Predicate done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 30'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// A page under test: the harness that holds it (alive for the whole case) and its window, active.
struct OpenedPage
{
    std::shared_ptr<void> harness;
    QQuickWindow* window = nullptr;
};

// Activates the window the page was opened in, as the desktop does for a window the user works in.
OpenedPage activated(std::shared_ptr<void> harness, QQuickWindow* window)
{
    EXPECT_NE(window, nullptr) << "the page did not open";
    if (window != nullptr) {
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    return {std::move(harness), window};
}

// One thing that happens on a page and the control that holds the focus once it is over.
struct Event
{
    const char* what;
    // Pressed one after another: a control's object name (Tab until it has the focus, then Space),
    // "confirm" (Return on the confirmation once its default button has the focus), "escape", or
    // "key:" and a key sequence pressed where the focus is ("key:Alt+Up").
    std::vector<const char*> keys;
    // The object name of the control that holds the focus at the end.
    const char* focus;
    // What a screen reader hears with that control as it takes the focus: a text its description
    // holds then; null where the page shows no result but the control itself.
    const char* spoken = nullptr;
    // Where set, the name a screen reader reads for that control (which of several rows it is).
    const char* focusNamed = nullptr;
};

struct PageCase
{
    const char* page;
    std::function<OpenedPage()> open;
    std::vector<Event> events;
};

void PrintTo(const PageCase& c, std::ostream* out)
{
    *out << c.page;
}

// ---- the pages over their fixtures ----

OpenedPage cleanup(bool withJunk)
{
    auto h = std::make_shared<CleanupScreenHarness>();
    if (withJunk) {
        h->home().file(".cache/big.bin", 90'000);
        h->home().file(".cache/small.bin", 30'000);
        h->home().file(".npm/_logs/app.log", 9'000);
    }
    EXPECT_TRUE(h->open(QSize(820, 900))) << h->errors().join('\n').toStdString();
    return activated(h, h->window());
}

OpenedPage smartScan()
{
    auto h = std::make_shared<SmartScanScreenHarness>();
    h->home().fileWithContent(".cache/big.bin", QByteArray(90'000, 'b'));
    h->home().fileWithContent(".npm/_logs/app.log", QByteArray(9'000, 'l'));
    EXPECT_TRUE(h->open(QSize(1040, 900))) << h->screen().errors().join('\n').toStdString();
    return activated(h, h->screen().window());
}

// A finding of the user's own: a folder in the data home with one file.
ThreatFinding userFinding(MalwareScreenHarness& h, const QString& name, const char* folder)
{
    const fs::path file = h.home().file(h.home().dataHome() / folder / "payload", 5000);
    ThreatFinding f;
    f.threat = name;
    f.severity = ThreatSignature::Severity::adware;
    f.url = file.parent_path();
    f.removable = true;
    f.bytes = findAllocatedSize(file.parent_path());
    f.methods = {DetectionMethod::persistenceHeuristic};
    return f;
}

OpenedPage malware()
{
    auto h = std::make_shared<MalwareScreenHarness>();
    const ThreatFinding first = userFinding(*h, QStringLiteral("First"), "first");
    const ThreatFinding second = userFinding(*h, QStringLiteral("Second"), "second");
    // The scan the user starts, and the one after the undo.
    h->pushScan({{first, second}, {}, {}});
    h->pushScan({{first, second}, {}, {}});
    EXPECT_TRUE(h->open(QSize(820, 900))) << h->screen().errors().join('\n').toStdString();
    return activated(h, h->screen().window());
}

OpenedPage privacy()
{
    auto h = std::make_shared<ProtectionScreenHarness>();
    h->cacheFolder("google-chrome", 30'000);
    h->chromiumProfile("google-chrome", "Default", 40'000, 20'000);
    EXPECT_TRUE(h->open(QSize(820, 900))) << h->screen().errors().join('\n').toStdString();
    return activated(h, h->screen().window());
}

OpenedPage files(bool duplicates)
{
    auto h = std::make_shared<FilesScreenHarness>();
    h->file("first", 1'300'000, 'a');
    h->file("second", 1'300'000, 'a');
    h->file("third", 1'200'000, 'b');
    EXPECT_TRUE(h->open(QSize(900, 760))) << h->errors().join('\n').toStdString();
    if (duplicates)
        EXPECT_TRUE(h->switchTo(QStringLiteral("Duplicates")));
    else
        h->largeFiles().setMinMB(1);
    return activated(h, h->window());
}

OpenedPage spaceLens(bool rightToLeft = false)
{
    auto h = std::make_shared<SpaceLensScreenHarness>();
    h->home().file("Projects/a.bin", 400'000);
    h->home().file("Music/b.bin", 200'000);
    h->home().file("notes.txt", 90'000);
    EXPECT_TRUE(h->open(QSize(820, 700))) << h->errors().join('\n').toStdString();
    if (rightToLeft && h->page() != nullptr) {
        EXPECT_TRUE(QQmlProperty::write(h->page(), QStringLiteral("LayoutMirroring.enabled"), true,
                                        qmlContext(h->page())));
    }
    return activated(h, h->window());
}

OpenedPage cloud()
{
    auto h = std::make_shared<CloudScreenHarness>(true);
    h->uploaded("Movie.mov", 64'000);
    h->uploaded("Projects/a.bin", 12'000);
    EXPECT_TRUE(h->open(QSize(820, 700))) << h->errors().join('\n').toStdString();
    return activated(h, h->window());
}

OpenedPage applications()
{
    auto h = std::make_shared<ApplicationsScreenHarness>();
    h->homeApp("Alpha", "Alpha", "com.example.alpha");
    h->homeApp("Beta", "Beta", "com.example.beta");
    EXPECT_TRUE(h->open(QSize(820, 700))) << h->errors().join('\n').toStdString();
    return activated(h, h->window());
}

OpenedPage performance(bool withPrompt = true)
{
    auto h = std::make_shared<PerformanceScreenHarness>();
    // Without the helper and without the administrator prompt, no maintenance action can run.
    h->prompt().setAvailable(withPrompt);
    h->addJob(h->userDir(), "alpha.desktop", "Alpha");
    h->addJob(h->userDir(), "beta.desktop", "Beta");
    EXPECT_TRUE(h->open(QSize(820, 900))) << h->errors().join('\n').toStdString();
    EXPECT_TRUE(h->settleScan());
    return activated(h, h->window());
}

const std::vector<PageCase> kCases{
    {"Cleanup",
     [] { return cleanup(true); },
     {{"a scan ends", {"idleScanButton"}, "cleanButton", "KB found"},
      {"a clean ends", {"cleanButton", "confirm"}, "undoButton", "Freed"},
      {"the undo's rescan ends", {"undoButton"}, "cleanButton", "Put back 3 items from the Trash (135 KB)"}}},
    {"Cleanup with nothing to clean",
     [] { return cleanup(false); },
     {{"a scan that finds nothing ends", {"idleScanButton"}, "scanAgainButton", "Nothing to clean"}}},
    {"Smart Scan",
     smartScan,
     {{"the first scan ends", {}, "circularButton", "Scan complete"},
      {"a clean ends", {"circularButton", "confirm"}, "undoButton", "Freed"},
      {"the undo's rescan ends",
       {"undoButton"},
       "circularButton",
       "Put back 2 items from the Trash (102 KB)"}}},
    {"Malware",
     malware,
     {{"a scan ends", {"scanNowButton"}, "threatRow", "2 items detected"},
      {"a clean ends",
       {"threatRow", "moveToTrashButton", "confirm"},
       "undoButton",
       "Quarantined 1 item, Moved to Trash"},
      {"the undo's rescan ends", {"undoButton"}, "threatRow", "Put back 1 item from the Trash (8 KB)"}}},
    {"Privacy",
     privacy,
     {{"a scan ends", {"scanBrowsersButton"}, "privacyRow"},
      {"a clean ends", {"privacyRow", "clearSelectedButton", "confirm"}, "undoButton", "Cleared"},
      {"the undo's rescan ends", {"undoButton"}, "privacyRow", "Put back 1 item from the Trash (33 KB)"}}},
    {"Large & Old",
     [] { return files(false); },
     {{"a scan ends", {"scanButton"}, "checkMark"},
      {"a clean ends", {"checkMark", "moveButton", "confirm"}, "undoButton", "Freed 1.3 MB, 1 file in Trash"},
      {"the undo's rescan ends", {"undoButton"}, "checkMark", "Put back 1 item from the Trash (1.3 MB)"}}},
    {"Duplicates",
     [] { return files(true); },
     {{"a scan ends", {"scanButton"}, "moveButton", "1 duplicate set \u00b7 1.3 MB reclaimable"},
      {"a clean ends", {"moveButton", "confirm"}, "undoButton", "Freed 1.3 MB, 1 file in Trash"},
      {"the undo's rescan ends", {"undoButton"}, "moveButton", "Put back 1 item from the Trash (1.3 MB)"}}},
    {"Space Lens",
     [] { return spaceLens(); },
     {{"the first measuring ends", {}, "mainButton"},
      // The last row's check box (the one file), reached from the first row's button by the arrows: the
      // rows are one Tab stop.
      {"a removal ends",
       {"key:End", "key:Left", "selectButton", "reviewButton", "confirm"},
       "undoButton",
       "Freed"},
      {"the undo's measuring ends", {"undoButton"}, "mainButton", "Put back 1 item from the Trash (90 KB)"}}},
    // Each of the desktop's keys for going up a level goes up, and the focus returns to the folder
    // just left rather than to the first row.
    {"Space Lens going up",
     [] { return spaceLens(); },
     {{"the first measuring ends", {}, "mainButton", nullptr, "Projects"},
      {"a folder opened by keys is measured", {"mainButton"}, "mainButton", nullptr, "a.bin"},
      {"Backspace goes up", {"key:Backspace"}, "mainButton", nullptr, "Projects"},
      {"the folder opened again", {"mainButton"}, "mainButton", nullptr, "a.bin"},
      {"Alt+Up goes up", {"key:Alt+Up"}, "mainButton", nullptr, "Projects"},
      {"the folder opened again", {"mainButton"}, "mainButton", nullptr, "a.bin"},
      {"Alt+Left goes up", {"key:Alt+Left"}, "mainButton", nullptr, "Projects"},
      {"the folder opened again", {"mainButton"}, "mainButton", nullptr, "a.bin"},
      {"Escape goes up", {"key:Escape"}, "mainButton", nullptr, "Projects"},
      {"a crumb opened again", {"mainButton", "crumb:0"}, "mainButton", nullptr, "Projects"}}},
    {"Space Lens going up, right to left",
     [] { return spaceLens(true); },
     {{"the first measuring ends", {}, "mainButton", nullptr, "Projects"},
      {"a folder opened by keys is measured", {"mainButton"}, "mainButton", nullptr, "a.bin"},
      {"Alt+Right goes up", {"key:Alt+Right"}, "mainButton", nullptr, "Projects"}}},
    {"Cloud Cleanup",
     cloud,
     {{"the first scan ends", {}, "selectButton"},
      {"freeing ends", {"selectButton", "freeButton", "confirm"}, "doneButton"}}},
    {"Applications",
     applications,
     {{"the listing ends", {}, "appRowButton"},
      {"the sheet opens", {"appRowButton"}, "sheetCancelButton"},
      {"Escape closes the sheet", {"escape"}, "appRowButton"},
      {"the sheet opens again", {"appRowButton"}, "sheetCancelButton"},
      {"an uninstall ends", {"uninstallButton", "confirm"}, "undoButton", "Uninstalled Alpha"},
      {"the undo's listing ends",
       {"undoButton"},
       "appRowButton",
       "Put back 2 items from the Trash (25 KB)"}}},
    {"Performance",
     [] { return performance(); },
     {{"a disable ends", {"disableButton", "confirm"}, "undoButton", "Disabled Alpha, Moved to Trash"},
      {"its undo ends", {"undoButton"}, "disableButton", "Put back 1 item from the Trash"}}},
    // Actions that cannot run are no Tab stops: from the top, the helper's install, then the login
    // item's Disable.
    {"Performance without a way to run actions",
     [] { return performance(false); },
     {{"two Tabs reach the first Disable", {"key:Tab", "key:Tab"}, "disableButton"}}},
};

class FocusFollowsTheWorkTest : public ::testing::TestWithParam<PageCase>
{
protected:
    QQuickItem* focused() const { return window->activeFocusItem(); }
    std::string focusedName() const { return describe(focused()); }

    // Presses Tab until a control named `name` holds the focus (at most 100 presses).
    bool tabTo(const char* name)
    {
        for (int i = 0; i < 100 && focusedName() != name; ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        return focusedName() == name;
    }
    // Presses one key of an event (see Event::keys).
    void press(const char* key)
    {
        if (qstrcmp(key, "confirm") == 0) {
            ASSERT_TRUE(settle([&] { return focusedName() == "destructiveButton"; }))
                << "no confirmation took the focus; it is on " << focusedName();
            QTest::keyClick(window, Qt::Key_Return);
        } else if (qstrcmp(key, "escape") == 0) {
            QTest::keyClick(window, Qt::Key_Escape);
        } else if (qstrncmp(key, "key:", 4) == 0) {
            const QKeySequence sequence(QString::fromLatin1(key + 4));
            ASSERT_EQ(sequence.count(), 1) << key;
            QTest::keySequence(window, sequence);
        } else {
            // A control appears once its part of the page has been laid out.
            ASSERT_TRUE(settle([&] { return tabTo(key); })) << "Tab never reached " << key;
            QTest::keyClick(window, Qt::Key_Space);
        }
    }

    QQuickWindow* window = nullptr;
};

// The description a screen reader reads of `item` now.
QString descriptionOf(QQuickItem* item)
{
    QAccessibleInterface* iface = item != nullptr ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return iface != nullptr ? iface->text(QAccessible::Description) : QString();
}

TEST_P(FocusFollowsTheWorkTest, TheFocusLandsOnWhatThePageOffersFirst)
{
    // On before the page loads, as a screen reader's bus has it.
    const ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn());
    const PageCase& c = GetParam();
    const OpenedPage opened = c.open();
    window = opened.window;
    ASSERT_NE(window, nullptr);
    for (const Event& event : c.events) {
        SCOPED_TRACE(std::string(c.page) + ": " + event.what);
        const SpokenRecorder spoken;
        for (const char* key : event.keys)
            ASSERT_NO_FATAL_FAILURE(press(key));
        EXPECT_TRUE(settle([&] { return focusedName() == event.focus; }))
            << "the focus is on " << focusedName() << ", not on " << event.focus;
        if (event.focusNamed != nullptr) {
            EXPECT_TRUE(settle([&] { return readName(focused()) == event.focusNamed; }))
                << "the focus is on " << readName(focused()) << ", not on " << event.focusNamed;
        }
        if (!event.keys.empty()) {
            EXPECT_TRUE(showsFocusRing(focused())) << "a keyboard user sees where the focus went";
        }
        if (event.spoken == nullptr)
            continue;
        // The control that took the focus last said the result as it took it.
        const auto heard =
            std::find_if(spoken.focusDescriptions.cbegin(), spoken.focusDescriptions.cend(),
                         [&](const auto& each) { return each.first == QLatin1String(event.focus); });
        ASSERT_NE(heard, spoken.focusDescriptions.cend()) << "no focus event for " << event.focus;
        std::cout << "[heard] " << c.page << ", " << event.what << ": " << event.focus << " \""
                  << readName(focused()) << "\", \"" << heard->second.toStdString() << "\"" << std::endl;
        EXPECT_TRUE(heard->second.contains(QString::fromUtf8(event.spoken)))
            << "a screen reader hears \"" << heard->second.toStdString() << "\" with " << event.focus
            << ", not \"" << event.spoken << "\"";
        // Once: the focus moves on, and the control no longer says it.
        QQuickItem* holder = focused();
        QTest::keyClick(window, Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (focused() != holder) {
            EXPECT_FALSE(descriptionOf(holder).contains(QString::fromUtf8(event.spoken)))
                << event.focus << " still says it after the focus left";
        }
        QTest::keyClick(window, Qt::Key_Backtab);
        QCoreApplication::processEvents();
    }
}

// Where the focus does not move when the work ends (it is outside the page: a menu, the sidebar), the
// result is said by a notification shown then, and not by a control.
TEST(ResultWhereTheFocusStaysTest, ANotificationSaysWhatTheScanFound)
{
    const ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn());
    const OpenedPage opened = cleanup(true);
    auto& h = *std::static_pointer_cast<CleanupScreenHarness>(opened.harness);
    QQuickWindow* window = opened.window;
    ASSERT_NE(window, nullptr);
    // A control outside the page holds the focus, as the sidebar does.
    QQuickItem outside(window->contentItem());
    outside.setObjectName(QStringLiteral("outside"));
    outside.setActiveFocusOnTab(true);
    outside.forceActiveFocus();
    ASSERT_EQ(window->activeFocusItem(), &outside);

    const SpokenRecorder spoken;
    h.model().scan(false);
    ASSERT_TRUE(settle([&] { return h.model().phase() == CleanupViewModel::Phase::results; }));
    EXPECT_TRUE(settle([&] { return !spoken.notifications.isEmpty(); })) << "no notification was shown";
    ASSERT_EQ(spoken.notifications.size(), 1);
    EXPECT_EQ(spoken.notifications.first(), h.model().foundText());
    EXPECT_EQ(window->activeFocusItem(), &outside) << "the focus stays where the user left it";
}

// Work started with a click moves the focus just the same, but without the ring a click never shows.
TEST(FocusAfterAClickTest, AScanStartedWithAClickEndsOnCleanWithoutTheRing)
{
    const OpenedPage opened = cleanup(true);
    auto& h = *std::static_pointer_cast<CleanupScreenHarness>(opened.harness);
    ASSERT_TRUE(settle([&] { return h.find(QStringLiteral("idleScanButton")) != nullptr; }));
    h.click(h.find(QStringLiteral("idleScanButton")));
    ASSERT_TRUE(settle([&] { return describe(opened.window->activeFocusItem()) == "cleanButton"; }))
        << "the focus is on " << describe(opened.window->activeFocusItem());
    EXPECT_FALSE(showsFocusRing(opened.window->activeFocusItem()));
}

// Whether `item` is `ancestor` or lies inside it along the visual tree.
bool inside(const QQuickItem* item, const QQuickItem* ancestor)
{
    for (; item != nullptr; item = item->parentItem()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

// The open uninstall sheet keeps Tab and Backtab among its own controls, is read as one dialog named by
// the application, and gives the focus back to the row that opened it when Cancel closes it.
TEST(FocusInTheSheetTest, TabStaysInsideTheOpenSheetAndCancelGivesTheFocusBack)
{
    const ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn());
    const OpenedPage opened = applications();
    QQuickWindow* window = opened.window;
    auto& h = *std::static_pointer_cast<ApplicationsScreenHarness>(opened.harness);
    ASSERT_TRUE(h.settleInventory());
    ASSERT_TRUE(settle([&] { return describe(window->activeFocusItem()) == "appRowButton"; }));
    QQuickItem* row = window->activeFocusItem();
    QTest::keyClick(window, Qt::Key_Space);
    auto* sheet = h.pageObject("sheet");
    auto* content = sheet->property("content").value<QQuickItem*>();
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(settle([&] { return sheet->property("opened").toBool() && !h.model().findingLeftovers(); }));
    // Read once: one dialog around the sheet's content, named by the application.
    EXPECT_EQ(dialogsAround(content), QStringList{QStringLiteral("Alpha")});

    QSet<QQuickItem*> stops;
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(window, key);
            QQuickItem* item = window->activeFocusItem();
            ASSERT_TRUE(inside(item, content)) << "Tab left the sheet for " << describe(item);
            EXPECT_TRUE(showsFocusRing(item)) << describe(item);
            stops.insert(item);
        }
    }
    EXPECT_GE(stops.size(), 2) << "Tab moves between the sheet's controls";

    for (int i = 0; i < 20 && describe(window->activeFocusItem()) != "sheetCancelButton"; ++i)
        QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_EQ(describe(window->activeFocusItem()), "sheetCancelButton");
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(settle([&] { return !sheet->property("opened").toBool(); }));
    EXPECT_TRUE(settle([&] { return window->activeFocusItem() == row; }))
        << "the focus is on " << describe(window->activeFocusItem());
    EXPECT_TRUE(showsFocusRing(row));
}

// A control reached with Tab, or with the arrows from a row Tab reached, lies inside the viewport of the
// page's scroll, however far below the fold it was: the Performance page's Disable buttons under a long
// list of login items (its rows one Tab stop, walked with Down), and the Smart Scan page's Explore cards
// in a short window.
TEST(FocusInViewTest, EveryControlReachedWithTabIsScrolledIntoView)
{
    struct Case
    {
        const char* page;
        std::function<OpenedPage()> open;
        // The object name of the controls that stand for the page's rows, or null.
        const char* rows = nullptr;
    };
    const std::vector<Case> cases{
        {"Performance",
         [] {
             auto h = std::make_shared<PerformanceScreenHarness>();
             for (int i = 0; i < 30; ++i)
                 h->addJob(h->userDir(), "item" + std::to_string(i) + ".desktop",
                           "Item " + std::to_string(i));
             EXPECT_TRUE(h->open(QSize(820, 600))) << h->errors().join('\n').toStdString();
             EXPECT_TRUE(h->settleScan());
             return activated(h, h->window());
         },
         "disableButton"},
        {"Smart Scan",
         [] {
             auto h = std::make_shared<SmartScanScreenHarness>();
             h->home().fileWithContent(".cache/big.bin", QByteArray(90'000, 'b'));
             EXPECT_TRUE(h->open(QSize(1040, 520))) << h->screen().errors().join('\n').toStdString();
             EXPECT_TRUE(h->settle([&] { return h->model().phase() == SmartScanViewModel::Phase::results; }));
             return activated(h, h->screen().window());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const OpenedPage opened = c.open();
        QQuickWindow* window = opened.window;
        ASSERT_NE(window, nullptr);
        QQuickItem* page = nullptr;
        for (QQuickItem* child : window->contentItem()->childItems())
            page = child->property("page").value<QQuickItem*>() != nullptr
                       ? child->property("page").value<QQuickItem*>()
                       : page;
        ASSERT_NE(page, nullptr);
        auto* scroll = page->property("scroll").value<QQuickItem*>();
        auto* content = scroll != nullptr ? scroll->property("contentItem").value<QQuickItem*>() : nullptr;
        ASSERT_NE(content, nullptr);
        // Whether `item` lies whole inside the scroll's viewport.
        const auto inView = [&](const QQuickItem* item) {
            const QRectF place = item->mapRectToItem(scroll, item->boundingRect());
            return place.top() >= 0 && place.bottom() <= scroll->height();
        };

        qreal deepest = 0;
        int below = 0;
        int rowStops = 0;
        int rowsBelow = 0;
        QSet<QQuickItem*> seen;
        // The focused control comes into the view; whether it lay below the fold.
        const auto reached = [&](QQuickItem* item) -> bool {
            const qreal offset = item->mapRectToItem(content, item->boundingRect()).bottom();
            EXPECT_TRUE(settle([&] { return inView(item); }))
                << describe(item) << " at " << offset << " stays out of the view of " << scroll->height();
            deepest = std::max(deepest, scroll->property("contentY").toReal());
            return offset > scroll->height();
        };
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QQuickItem* item = window->activeFocusItem();
            if (item == nullptr || seen.contains(item))
                break;
            seen.insert(item);
            if (!inside(item, content))
                continue;
            below += reached(item) ? 1 : 0;
            if (c.rows == nullptr || item->objectName() != QLatin1String(c.rows))
                continue;
            // The rows: Down to the last of them and Home back to the first, from where Tab leaves them.
            ++rowStops;
            for (int step = 0; step < 100; ++step) {
                QQuickItem* from = window->activeFocusItem();
                QTest::keyClick(window, Qt::Key_Down);
                QQuickItem* row = window->activeFocusItem();
                if (row == from)
                    break;
                ASSERT_EQ(row->objectName(), QLatin1String(c.rows)) << "Down left the rows";
                rowsBelow += reached(row) ? 1 : 0;
            }
            QTest::keyClick(window, Qt::Key_Home);
        }
        EXPECT_GT(below, 0) << "no control lay below the fold";
        EXPECT_GT(deepest, 0) << "the page never scrolled";
        if (c.rows != nullptr) {
            EXPECT_EQ(rowStops, 1) << "Tab stopped at " << rowStops << " of the rows";
            EXPECT_GT(rowsBelow, 0) << "Down reached no row below the fold";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, FocusFollowsTheWorkTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PageCase>& info) {
                             std::string name;
                             for (const char* p = info.param.page; *p != '\0'; ++p) {
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             }
                             return name;
                         });

} // namespace
} // namespace qm::test
