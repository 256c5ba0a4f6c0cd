// The Protection page offscreen over the real privacy model on a fixture home with browser folders and a
// fake desktop, and the malware model with its scripted engine: the header and tab picker, the scan
// command that follows the tab, a privacy scan that outlives a visit to the Malware tab, and the privacy
// screen's phases, cards, bottom bar by priority, confirmation, celebration and failure alert.
#include "ProtectionScreenHarness.h"
#include "core/model/Formatting.h"
#include "support/SizeOracle.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace qm {
namespace {

namespace fs = std::filesystem;
using Phase = PrivacyViewModel::Phase;

// Reads a property as a string, by default "text"; a null object gives "<missing>", so a part that
// is not found shows up in the failed expectation's message instead of crashing the test.
QString prop(const QObject* object, const char* name = "text")
{
    return object != nullptr ? object->property(name).toString() : QStringLiteral("<missing>");
}

// Reads a property that holds an object; null in gives null out, so chains such as
// child(child(...)) stay safe when an earlier part is missing.
QObject* child(const QObject* object, const char* property)
{
    return object != nullptr ? object->property(property).value<QObject*>() : nullptr;
}

// Chrome's display name, matched against the card names "browserCard:" + name and against the
// failure alert's message.
const QString kChrome = QStringLiteral("Google Chrome");
// Row kinds as a row's "kindText" shows them. Rows of a named profile read "History — <profile>",
// so they never match these exactly.
const QString kCache = QStringLiteral("Cache");
const QString kHistory = QStringLiteral("History");
const QString kCookies = QStringLiteral("Cookies");

class ProtectionViewTest : public ::testing::Test
{
protected:
    // Runs after each test body, so every test also fails if the screen collected QML warnings;
    // they are printed one per line.
    ~ProtectionViewTest() override
    {
        EXPECT_TRUE(h.screen().warnings().isEmpty())
            << h.screen().warnings().join(QLatin1Char('\n')).toStdString();
    }

    // The 1100 height is the window bottom that the first test expects the tab screen to reach. A
    // failed ASSERT here only returns from this helper; the screen's errors become the failure
    // text.
    void open() { ASSERT_TRUE(h.open(QSize(820, 1100))) << h.screen().errors().join('\n').toStdString(); }
    // Google Chrome with a cache and one profile's history and cookies.
    void chrome()
    {
        // The expected sizes are read back from disk with findAllocatedSize, so the byte counts
        // passed here only need to make the files non-empty.
        h.cacheFolder("google-chrome", 30'000);
        h.chromiumProfile("google-chrome", "Default", 40'000, 20'000);
    }

    // A named object that the page root exposes as a property, such as "header", "divider" or
    // "content".
    QObject* page(const char* name) { return h.screen().pageObject(name); }
    // The screen of the tab shown.
    QQuickItem* tabScreen() { return qobject_cast<QQuickItem*>(child(page("content"), "item")); }
    // Reads parts that the current tab screen exposes as properties. The privacy parts are only
    // expected while the Privacy tab shows.
    QObject* privacyPart(const char* name) { return child(tabScreen(), name); }
    QQuickItem* find(const QString& name, const QQuickItem* under = nullptr)
    {
        return h.screen().find(name, under);
    }
    // The objectName of the privacy screen's current state, such as idleState, scanningState,
    // resultsState or emptyText; empty when there is none.
    QString contentName()
    {
        auto* item = child(privacyPart("content"), "item");
        return item != nullptr ? item->objectName() : QString();
    }
    // Gives "none" when no bar is loaded, so a test can state the absence of a bar as a plain
    // string.
    QString barName()
    {
        auto* item = child(privacyPart("bottomBar"), "item");
        return item != nullptr ? item->objectName() : QStringLiteral("none");
    }
    QObject* bar() { return child(privacyPart("bottomBar"), "item"); }
    // Each tab's segment is named "tabSegment:" followed by the tab's title.
    QQuickItem* segment(const QString& tab) { return find(QStringLiteral("tabSegment:") + tab); }
    void showTab(const QString& tab)
    {
        h.screen().click(segment(tab));
        // The click has to switch the tab at once; no settling happens between the click and this
        // check.
        ASSERT_EQ(prop(h.screen().page(), "tab"), tab);
    }
    // The row of `kind` in the card of `browser`, or null.
    QQuickItem* row(const QString& browser, const QString& kind)
    {
        QQuickItem* card = find(QStringLiteral("browserCard:") + browser);
        if (card == nullptr)
            return nullptr;
        // Takes the first row whose kind text matches exactly, so "History" does not find "History
        // — Default".
        for (QQuickItem* r : h.screen().findAll(QStringLiteral("privacyRow"), card)) {
            if (prop(child(r, "kindText")) == kind)
                return r;
        }
        return nullptr;
    }
    QObject* dialog() { return privacyPart("cleanConfirm"); }
    // The dialog counts as open only when it exists and reports "opened"; a closed or missing
    // dialog reads false.
    bool dialogOpen() { return dialog() != nullptr && dialog()->property("opened").toBool(); }
    // Presses "Clear selected" and waits for the dialog.
    void openConfirm()
    {
        h.screen().click(find(QStringLiteral("clearSelectedButton")));
        // The dialog may not be open right after the click, so this waits for it before a test
        // reads its texts.
        ASSERT_TRUE(h.screen().settle([&] { return dialogOpen(); }));
    }
    // Confirms the open dialog and waits for the clean to end.
    void confirm()
    {
        h.screen().click(qobject_cast<QQuickItem*>(child(dialog(), "destructiveButton")));
        // Waits until the clean has ended and the dialog has closed. Waiting for only one of the
        // two would let the next step run before the other.
        ASSERT_TRUE(h.screen().settle([&] { return !h.privacy().isCleaning() && !dialogOpen(); }));
    }

    // The harness owns the screen and both models. It is destroyed after the destructor body, so
    // the warning check still reaches it.
    test::ProtectionScreenHarness h;
};

TEST_F(ProtectionViewTest, ThePageOpensOnPrivacyUnderItsHeaderWithThePickerAsAccessory)
{
    open();
    QObject* header = page("header");
    EXPECT_EQ(prop(header, "title"), QStringLiteral("Protection"));
    EXPECT_EQ(prop(header, "subtitle"), QStringLiteral("Clear browsing data and keep an eye on threats."));
    EXPECT_EQ(prop(header, "icon"), QStringLiteral("checkmark.shield"));
    EXPECT_EQ(prop(h.screen().page(), "tab"), QStringLiteral("Privacy"));

    // The picker sits in the header's accessory row, at its natural size, one segment per tab in order.
    auto* picker = qobject_cast<QQuickItem*>(child(h.screen().page(), "picker"));
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(qobject_cast<QQuickItem*>(child(header, "accessoryItem"))->isAncestorOf(picker));
    // The picker keeps its natural width and is not stretched across the accessory row.
    EXPECT_DOUBLE_EQ(picker->width(), picker->implicitWidth());
    QQuickItem* privacy = segment(QStringLiteral("Privacy"));
    QQuickItem* malware = segment(QStringLiteral("Malware"));
    ASSERT_NE(privacy, nullptr);
    ASSERT_NE(malware, nullptr);
    // Segment order is checked by scene x: Privacy lies left of Malware.
    EXPECT_LT(privacy->mapToScene({0, 0}).x(), malware->mapToScene({0, 0}).x());
    EXPECT_EQ(prop(privacy), QStringLiteral("Privacy"));
    EXPECT_TRUE(privacy->property("chosen").toBool());
    EXPECT_FALSE(malware->property("chosen").toBool());

    // The divider under the header, the tab's screen under it to the bottom.
    auto* divider = qobject_cast<QQuickItem*>(page("divider"));
    auto* headerItem = qobject_cast<QQuickItem*>(header);
    // The divider starts at the header's bottom edge and is 1 pixel high, so the tab screen begins
    // at divider y + 1 and runs to the window bottom at 1100.
    EXPECT_DOUBLE_EQ(divider->y(), headerItem->height());
    EXPECT_DOUBLE_EQ(divider->height(), 1);
    EXPECT_EQ(tabScreen()->objectName(), QStringLiteral("privacyCleaner"));
    EXPECT_DOUBLE_EQ(tabScreen()->mapToScene({0, 0}).y(), divider->y() + 1);
    EXPECT_DOUBLE_EQ(tabScreen()->mapToScene({0, tabScreen()->height()}).y(), 1100);

    // The idle privacy screen.
    EXPECT_EQ(prop(privacyPart("noteText")),
              QStringLiteral("Quit your browsers first so their data files aren't locked."));
    ASSERT_EQ(contentName(), QStringLiteral("idleState"));
    QQuickItem* medallion = find(QStringLiteral("idleMedallion"));
    EXPECT_EQ(prop(medallion, "symbol"), QStringLiteral("hand.raised.fill"));
    EXPECT_EQ(medallion->property("tint").value<QColor>(), QColor(240, 106, 155));
    EXPECT_DOUBLE_EQ(medallion->property("size").toReal(), 132);
    EXPECT_EQ(prop(find(QStringLiteral("idleTitle"))), QStringLiteral("Clear browsing data"));
    EXPECT_EQ(prop(find(QStringLiteral("idleText"))),
              QStringLiteral("Scan for browser history, cookies and caches you can clear."));
    QQuickItem* scan = find(QStringLiteral("scanBrowsersButton"));
    EXPECT_EQ(prop(scan), QStringLiteral("Scan browsers"));
    EXPECT_EQ(prop(scan, "symbol"), QStringLiteral("magnifyingglass"));
    EXPECT_EQ(barName(), QStringLiteral("none"));

    // The button scans; the scanning state shows while the scanner is held.
    chrome();
    // Arming the scan gate at the List step makes the scanner wait there, so the scanning state
    // can be seen before any results arrive.
    h.scanGate().arm(FsStep::List);
    h.screen().click(scan);
    ASSERT_TRUE(h.screen().settle([&] { return h.scanGate().holding(); }));
    // Generation counts the scans started: the button started exactly one.
    EXPECT_EQ(h.privacy().generation(), 1);
    ASSERT_EQ(contentName(), QStringLiteral("scanningState"));
    EXPECT_EQ(prop(find(QStringLiteral("scanningText"))),
              QStringLiteral("Checking installed browsers\u2026"));
    // Releasing the gate lets the held scan finish; the settle below then waits for the results
    // phase.
    h.scanGate().release();
    ASSERT_TRUE(h.screen().settle([&] { return h.privacy().phase() == Phase::results; }));
    EXPECT_EQ(contentName(), QStringLiteral("resultsState"));
}

TEST_F(ProtectionViewTest, TheScanCommandFollowsTheTabAndRunsThatTabsModel)
{
    open();
    // Malware scans are held so that a started malware scan shows in its generation and does not
    // run on; they are released at the end of the Malware part.
    h.malwareFixture().holdScans(true);
    FocusedValues& focused = h.focused();
    ASSERT_TRUE(focused.hasScanCommand());
    EXPECT_EQ(focused.scanTarget(), QStringLiteral("Privacy"));
    // On the Privacy tab the command starts a privacy scan only: privacy generation 1, malware
    // still 0.
    ASSERT_TRUE(focused.runScanCommand());
    EXPECT_EQ(h.privacy().generation(), 1);
    EXPECT_EQ(h.malware().generation(), 0);
    // Waits for the results so that the scan is not still running when the tab switches.
    ASSERT_TRUE(h.screen().settle([&] { return h.privacy().phase() == Phase::results; }));

    showTab(QStringLiteral("Malware"));
    EXPECT_EQ(tabScreen()->objectName(), QStringLiteral("malwareScanner"));
    EXPECT_TRUE(segment(QStringLiteral("Malware"))->property("chosen").toBool());
    EXPECT_EQ(focused.scanTarget(), QStringLiteral("Malware"));
    // On the Malware tab the same command starts the malware model's scan, and the privacy
    // generation stays at 1.
    ASSERT_TRUE(focused.runScanCommand());
    EXPECT_EQ(h.malware().generation(), 1);
    EXPECT_EQ(h.privacy().generation(), 1);
    h.malwareFixture().holdScans(false);

    showTab(QStringLiteral("Privacy"));
    EXPECT_EQ(tabScreen()->objectName(), QStringLiteral("privacyCleaner"));
    EXPECT_EQ(focused.scanTarget(), QStringLiteral("Privacy"));
    ASSERT_TRUE(focused.runScanCommand());
    // Back on Privacy, a second privacy scan runs: its generation moves from 1 to 2 and malware
    // stays at 1.
    EXPECT_EQ(h.privacy().generation(), 2);
    EXPECT_EQ(h.malware().generation(), 1);

    // The page leaves the command to the root view when it goes.
    h.screen().close();
    EXPECT_TRUE(focused.hasScanCommand());
    EXPECT_EQ(focused.scanTarget(), QStringLiteral("Privacy"));
}

TEST_F(ProtectionViewTest, APrivacyScanGoesOnWhileTheMalwareTabShowsAndItsResultsAwaitTheReturn)
{
    open();
    chrome();
    h.scanGate().arm(FsStep::List);
    h.privacy().scan();
    ASSERT_TRUE(h.screen().settle([&] { return h.scanGate().holding(); }));
    // QPointer becomes null once the item is deleted, which shows that the tab switch destroyed
    // this screen.
    const QPointer<QQuickItem> firstScreen = tabScreen();

    showTab(QStringLiteral("Malware"));
    EXPECT_TRUE(firstScreen.isNull()) << "switching makes the tab's screen anew";
    // The scan lives in the model, not in the screen, so it keeps scanning with the privacy screen
    // gone.
    EXPECT_EQ(h.privacy().phase(), Phase::scanning);
    h.scanGate().release();
    ASSERT_TRUE(h.screen().settle([&] { return h.privacy().phase() == Phase::results; }));
    EXPECT_EQ(h.privacy().generation(), 1);

    showTab(QStringLiteral("Privacy"));
    // The privacy screen made on return opens straight on the results that arrived while Malware
    // showed.
    ASSERT_EQ(contentName(), QStringLiteral("resultsState"));
    EXPECT_NE(row(kChrome, kCache), nullptr);
    EXPECT_NE(row(kChrome, kHistory), nullptr);
    EXPECT_NE(row(kChrome, kCookies), nullptr);
}

TEST_F(ProtectionViewTest, CardsShowEachBrowsersItemsAndARowClickToggles)
{
    chrome();
    // A Vivaldi cache of 0 bytes adds a second card whose only row shows a zero size.
    h.cacheFolder("vivaldi", 0);
    open();
    ASSERT_TRUE(h.scanPrivacy());
    const QList<QQuickItem*> cards = h.screen().findAllStartingWith(QStringLiteral("browserCard:"));
    // Two cards, Chrome above Vivaldi, each card laid out as a rounded card with a 12 radius.
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(prop(child(cards[0], "nameText")), kChrome);
    EXPECT_EQ(prop(child(cards[1], "nameText")), QStringLiteral("Vivaldi"));
    EXPECT_LT(cards[0]->mapToScene({0, 0}).y(), cards[1]->mapToScene({0, 0}).y());
    EXPECT_DOUBLE_EQ(cards[0]->property("cornerRadius").toReal(), 12);

    // Chrome's rows in scan order, with their symbols and sizes.
    const QList<QQuickItem*> rows = h.screen().findAll(QStringLiteral("privacyRow"), cards[0]);
    // Chrome's three rows come in scan order: the cache, then the Default profile's history and
    // cookies.
    ASSERT_EQ(rows.size(), 3);
    const struct
    {
        QString kind;
        fs::path file;
    } expected[] = {
        {kCache, h.caches() / "google-chrome"},
        {kHistory, h.config() / "google-chrome/Default/History"},
        {kCookies, h.config() / "google-chrome/Default/Cookies"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].kind.toStdString());
        EXPECT_EQ(prop(child(rows[i], "kindText")), expected[i].kind);
        EXPECT_EQ(prop(child(rows[i], "sizeText")),
                  Formatting::byteCount(test::findAllocatedSize(expected[i].file)));
        auto* kindSymbol = qobject_cast<QQuickItem*>(child(rows[i], "kindSymbol"));
        EXPECT_FALSE(prop(kindSymbol, "name").isEmpty());
        EXPECT_DOUBLE_EQ(kindSymbol->parentItem()->width(), 20);
        // "circle" is the unselected mark; a selected row shows "checkmark.circle.fill".
        EXPECT_EQ(prop(child(rows[i], "checkSymbol"), "name"), QStringLiteral("circle"));
    }

    // An item of 0 bytes reads "0 KB".
    QQuickItem* vivaldi = row(QStringLiteral("Vivaldi"), kCache);
    ASSERT_NE(vivaldi, nullptr);
    // A zero-byte item is formatted as "0 KB", not as bytes.
    EXPECT_EQ(prop(child(vivaldi, "sizeText")), QStringLiteral("0 KB"));

    // A click on the row toggles, and so does one on its circle (once each).
    h.screen().click(row(kChrome, kHistory));
    EXPECT_EQ(h.privacy().selectedCount(), 1);
    EXPECT_EQ(prop(child(row(kChrome, kHistory), "checkSymbol"), "name"),
              QStringLiteral("checkmark.circle.fill"));
    // The count goes from 1 back to 0. If the circle's click also reached the row, it would toggle
    // twice and leave 1 selected.
    h.screen().click(qobject_cast<QQuickItem*>(child(row(kChrome, kHistory), "selectButton")));
    EXPECT_EQ(h.privacy().selectedCount(), 0);
    EXPECT_EQ(prop(child(row(kChrome, kHistory), "checkSymbol"), "name"), QStringLiteral("circle"));
}

TEST_F(ProtectionViewTest, SelectionBarConfirmationCleanAndUndoByPriority)
{
    chrome();
    open();
    ASSERT_TRUE(h.scanPrivacy());
    // A fresh result has no selection and no clean report, so no bar is shown.
    EXPECT_EQ(barName(), QStringLiteral("none")) << "no selection and no report";

    // One item: the singular everywhere.
    h.screen().click(row(kChrome, kHistory));
    ASSERT_EQ(barName(), QStringLiteral("selectionBar"));
    // The bar's title is the model's formatted selected size; the subtitle uses the singular for
    // one item.
    EXPECT_EQ(prop(bar(), "title"), h.privacy().formattedSelected());
    EXPECT_EQ(prop(bar(), "subtitle"), QStringLiteral("1 item selected"));
    openConfirm();
    EXPECT_EQ(prop(dialog(), "title"), QStringLiteral("Move 1 item to the Trash?"));
    EXPECT_EQ(prop(dialog(), "message"),
              QStringLiteral("Browsing data goes to the Trash and can be restored."));
    // Cancel closes the dialog without changing the selection.
    h.screen().click(qobject_cast<QQuickItem*>(child(dialog(), "cancelButton")));
    ASSERT_TRUE(h.screen().settle([&] { return !dialogOpen(); }));
    EXPECT_FALSE(h.privacy().showConfirm());
    EXPECT_EQ(h.privacy().selectedCount(), 1) << "Cancel only closes";

    // Two items: the plural, and the destructive button names the size.
    h.screen().click(row(kChrome, kCookies));
    // The expected size is the allocated size of the two selected files; the cache is not
    // selected.
    const qint64 selectedBytes = test::findAllocatedSize(h.config() / "google-chrome/Default/History") +
                                 test::findAllocatedSize(h.config() / "google-chrome/Default/Cookies");
    EXPECT_EQ(prop(bar(), "subtitle"), QStringLiteral("2 items selected"));
    EXPECT_EQ(prop(bar(), "title"), Formatting::byteCount(selectedBytes));
    openConfirm();
    EXPECT_EQ(prop(dialog(), "title"), QStringLiteral("Move 2 items to the Trash?"));
    EXPECT_EQ(prop(dialog(), "destructiveText"),
              QStringLiteral("Move ") + Formatting::byteCount(selectedBytes) + QStringLiteral(" to Trash"));

    // Confirmed with the Trash held: "Clear selected" opens nothing while cleaning.
    h.trashGate().arm(FsStep::Move);
    h.screen().click(qobject_cast<QQuickItem*>(child(dialog(), "destructiveButton")));
    ASSERT_TRUE(h.screen().settle([&] { return h.trashGate().holding(); }));
    ASSERT_TRUE(h.privacy().isCleaning());
    ASSERT_TRUE(h.screen().settle([&] { return !dialogOpen(); }));
    ASSERT_EQ(barName(), QStringLiteral("selectionBar"));
    // While cleaning, "Clear selected" must not ask for confirmation. The 50 ms wait gives a
    // wrongly opened dialog time to show.
    h.screen().click(find(QStringLiteral("clearSelectedButton")));
    EXPECT_FALSE(h.privacy().showConfirm());
    h.screen().wait(50);
    EXPECT_FALSE(dialogOpen());
    h.trashGate().release();
    ASSERT_TRUE(h.screen().settle([&] { return !h.privacy().isCleaning(); }));

    // The clean's result with Undo; the items left the card.
    ASSERT_TRUE(h.privacy().lastReport().has_value());
    // The Undo bar's subtitle counts the report's trashed entries; with two items trashed it reads
    // "2 items in Trash".
    const int trashed = int(h.privacy().lastReport()->trashed.size());
    ASSERT_EQ(barName(), QStringLiteral("undoBar"));
    EXPECT_EQ(prop(bar(), "title"), QStringLiteral("Cleared ") + Formatting::byteCount(selectedBytes));
    EXPECT_EQ(prop(bar(), "subtitle"), QString::number(trashed) + QStringLiteral(" items in Trash"));
    EXPECT_EQ(prop(find(QStringLiteral("undoButton"))), QStringLiteral("Undo"));
    // Undo would be refused while the Trash is emptied, so it is off meanwhile.
    h.malwareFixture().tracker().setEmptyingTrash(true);
    EXPECT_FALSE(find(QStringLiteral("undoButton"))->isEnabled()) << "Undo is off while the Trash is emptied";
    h.malwareFixture().tracker().setEmptyingTrash(false);
    EXPECT_TRUE(find(QStringLiteral("undoButton"))->isEnabled());
    // Cleaned items leave the card: no History or Cookies row remains.
    EXPECT_EQ(row(kChrome, kHistory), nullptr);
    EXPECT_EQ(row(kChrome, kCookies), nullptr);

    // A selection with a held report shows the selection; clearing it brings Undo back.
    h.screen().click(row(kChrome, kCache));
    EXPECT_EQ(barName(), QStringLiteral("selectionBar"));
    h.screen().click(row(kChrome, kCache));
    EXPECT_EQ(barName(), QStringLiteral("undoBar"));

    // Undo restores and rescans: no report, no selection, no bar.
    h.screen().click(find(QStringLiteral("undoButton")));
    // Undo restores the files and rescans. The settle waits until the restore is done, the results
    // are back and the report is gone.
    ASSERT_TRUE(h.screen().settle([&] {
        return !h.privacy().restoring() && h.privacy().phase() == Phase::results &&
               !h.privacy().hasLastReport();
    }));
    EXPECT_EQ(barName(), QStringLiteral("none"));
    EXPECT_NE(row(kChrome, kHistory), nullptr);
}

TEST_F(ProtectionViewTest, EmptyResultsSayWhetherAScanFoundNothingOrACleanLeftNothing)
{
    open();
    ASSERT_TRUE(h.scanPrivacy());
    // With no browser data at all, the content is the empty text with the "found nothing" message.
    ASSERT_EQ(contentName(), QStringLiteral("emptyText"));
    EXPECT_EQ(prop(find(QStringLiteral("emptyText"))), QStringLiteral("No clearable browser data found."));

    h.cacheFolder("vivaldi", 0);
    ASSERT_TRUE(h.scanPrivacy());
    ASSERT_EQ(contentName(), QStringLiteral("resultsState"));
    h.screen().click(row(QStringLiteral("Vivaldi"), kCache));
    // The 0-byte Vivaldi cache formats as "0 KB" in the bar.
    EXPECT_EQ(prop(bar(), "title"), QStringLiteral("0 KB"));
    openConfirm();
    confirm();
    // Cleaning the only item leaves no rows, so the empty text switches to its after-clean message
    // while the Undo bar stays.
    ASSERT_EQ(contentName(), QStringLiteral("emptyText"));
    EXPECT_EQ(prop(find(QStringLiteral("emptyText"))),
              QStringLiteral("Cleared \u2014 nothing left to remove."));
    ASSERT_EQ(barName(), QStringLiteral("undoBar"));
    EXPECT_EQ(prop(bar(), "title"), QStringLiteral("Cleared 0 KB"));
    // One trashed item gives the singular "1 item in Trash".
    EXPECT_EQ(prop(bar(), "subtitle"), QStringLiteral("1 item in Trash"));
}

TEST_F(ProtectionViewTest, TheCelebrationWaitsForALaterCleanAndPlaysOncePerClean)
{
    chrome();
    ASSERT_TRUE(h.scanPrivacy());
    ASSERT_TRUE(h.select(kChrome, kCache));
    h.privacy().confirmClean();
    ASSERT_TRUE(h.screen().settle([&] { return !h.privacy().isCleaning(); }));
    // This clean completes before the page exists, so the page must not celebrate it when it
    // opens.
    ASSERT_EQ(h.privacy().cleanCompletions(), 1);

    open();
    QObject* celebration = privacyPart("celebration");
    ASSERT_NE(celebration, nullptr);
    EXPECT_FALSE(celebration->property("active").toBool()) << "nothing on appearance";
    // Each play turns the flag on and, after its time, off again.
    QSignalSpy changes(celebration, SIGNAL(activeChanged()));
    int plays = 0;

    for (const QString& kind : {kHistory, kCookies}) {
        SCOPED_TRACE(kind.toStdString());
        ASSERT_TRUE(h.select(kChrome, kind));
        h.privacy().confirmClean();
        ASSERT_TRUE(h.screen().settle([&] { return !h.privacy().isCleaning(); }));
        EXPECT_TRUE(celebration->property("active").toBool());
        ++plays;
        // The overlay clears itself; the next clean plays it again.
        ASSERT_TRUE(h.screen().settle([&] { return !celebration->property("active").toBool(); }));
        EXPECT_EQ(changes.count(), 2 * plays) << "one play per clean";
    }
    // Three completions: the one before the page opened plus the two in the loop.
    EXPECT_EQ(h.privacy().cleanCompletions(), 3);
}

TEST_F(ProtectionViewTest, ARunningBrowsersRefusalShowsInTheAlertAndDismissingClearsIt)
{
    chrome();
    // Chrome is reported as running, so clearing its history is refused.
    h.workspace().setRunning({RunningApplication{4242, Path("/opt/google/chrome/chrome"), {}}});
    open();
    ASSERT_TRUE(h.scanPrivacy());
    h.screen().click(row(kChrome, kHistory));
    openConfirm();
    confirm();
    QObject* alert = privacyPart("failureAlert");
    // The refusal shows as the failure alert, which may present after the clean ends.
    ASSERT_TRUE(h.screen().settle([&] { return alert->property("presented").toBool(); }));
    EXPECT_EQ(prop(alert, "message"),
              QStringLiteral(
                  "Quit Google Chrome first \u2014 its history and cookies are in use while it's open."));
    // A refused clean counts as no completion and starts no celebration.
    EXPECT_EQ(h.privacy().cleanCompletions(), 0);
    EXPECT_FALSE(privacyPart("celebration")->property("active").toBool());
    h.screen().click(qobject_cast<QQuickItem*>(child(alert, "okButton")));
    // OK clears the model's failure note, and the alert then stops presenting.
    ASSERT_TRUE(h.screen().settle([&] { return h.privacy().failureNote().isEmpty(); }));
    EXPECT_FALSE(alert->property("presented").toBool());
}

TEST_F(ProtectionViewTest, ProfileFolderNamesThatLookLikeMarkupShowAsTheirCharacters)
{
    // A folder name cannot hold "/", so no closing tag: an opening one and an entity.
    const char* names[] = {"<i>x", "a&amp;b"};
    // The Default profile plus two profiles whose folder names look like markup.
    h.chromiumProfile("google-chrome", "Default", 4'000, 4'000);
    for (const char* name : names)
        h.chromiumProfile("google-chrome", name, 4'000, 4'000);
    open();
    ASSERT_TRUE(h.scanPrivacy());
    for (const char* name : names) {
        SCOPED_TRACE(name);
        for (const QString& kind : {kHistory, kCookies}) {
            // Profile rows read the kind, an em dash, then the folder name exactly as on disk.
            QQuickItem* marked = row(kChrome, kind + QStringLiteral(" \u2014 ") + QString::fromUtf8(name));
            ASSERT_NE(marked, nullptr);
            // 0 is QML's Text.PlainText, so "<i>" and "&amp;" show as written and are not
            // interpreted.
            EXPECT_EQ(child(marked, "kindText")->property("textFormat").toInt(), 0)
                << "plain text, not markup";
        }
    }
    // The Default profile's rows keep their usual label next to the odd ones.
    EXPECT_NE(row(kChrome, QStringLiteral("History \u2014 Default")), nullptr);
}

// A threat's name that fits its row is never cut, also when a tab switch makes the Malware tab anew.
TEST_F(ProtectionViewTest, AThreatsNameThatFitsIsNeverCutAfterATabSwitch)
{
    open();
    showTab(QStringLiteral("Malware"));
    std::vector<ThreatFinding> findings;
    for (const char* name : {"CoinMiner_Stratum_Pool", "Starts a detected threat", "Adware.Generic"}) {
        // Each finding points at a folder under dataHome named after the threat, which holds one
        // 4000-byte payload file.
        const fs::path file = h.home().file(h.home().dataHome() / name / "payload", 4000);
        ThreatFinding f;
        f.threat = QString::fromUtf8(name);
        f.severity = ThreatSignature::Severity::malware;
        f.url = file.parent_path();
        f.removable = true;
        // The reported size is set here and not measured from the payload.
        f.bytes = 4096;
        f.methods = {DetectionMethod::persistenceHeuristic};
        findings.push_back(f);
    }
    ASSERT_TRUE(h.malwareFixture().scanWith(findings));
    // Lists the names shown truncated, counting a missing name as one. If there are not exactly 3
    // rows it gives a placeholder such as "<0 rows>", so an empty list cannot pass.
    const auto cut = [&] {
        QStringList names;
        const QList<QQuickItem*> rows = h.screen().findAll(QStringLiteral("threatRow"));
        for (const QQuickItem* row : rows) {
            const QObject* name = child(row, "nameText");
            if (name == nullptr || name->property("truncated").toBool())
                names << prop(name);
        }
        return rows.size() == 3 ? names : QStringList{QStringLiteral("<%1 rows>").arg(rows.size())};
    };
    // Layout may settle late, so this waits until no name is cut; on failure the cut names are
    // printed.
    ASSERT_TRUE(h.screen().settle([&] { return cut().isEmpty(); })) << cut().join(u", ").toStdString();

    // Each round makes the Malware screen anew. After a 50 ms wait, without settling, the names
    // must already fit.
    for (int round = 0; round < 3; ++round) {
        showTab(QStringLiteral("Privacy"));
        showTab(QStringLiteral("Malware"));
        h.screen().wait(50);
        EXPECT_TRUE(cut().isEmpty()) << "after switch " << round << ": " << cut().join(u", ").toStdString();
    }
}

} // namespace
} // namespace qm
