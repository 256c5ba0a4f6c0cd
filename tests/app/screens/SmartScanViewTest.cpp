/*
 * Drives the smart-scan page in a real window through a harness and checks what it draws: the ring
 * and headline while scanning and after results, the circular button's Clean, Re-scan and none
 * states, the clean confirmation, the undo bar, the failure alert, the glance tiles, the
 * recommendation cards, the explore cards, and how the layout fits at the default and smallest
 * window sizes. Scans are replaced by functions that return fixed categories. Thread gates, armed
 * before the page opens, hold a scan, a file move or a health refresh at a chosen step so a test
 * can read the page part way through. Most tests share a fixture whose destructor fails any test
 * that left QML warnings; the explore and fit tests build one harness per case and check warnings
 * themselves.
 */
#include "SmartScanScreenHarness.h"
#include "WindowRest.h"
#include "app/navigation/QuillmereModule.h"
#include "support/FormatsLocale.h"
#include "support/InstalledCatalogue.h"
#include "support/ThreadGate.h"

#include <QColor>
#include <QQmlContext>
#include <QQmlProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>

// Shows texts as text in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Phase = SmartScanViewModel::Phase;
using Facts = test::HealthModelFixture::Facts;

// Tall enough that every section lies inside the window, so each can be clicked without scrolling.
const QSize kPageSize(1040, 1700);
// A decimal gigabyte, so byte readings can be written as round figures: 620 * GB of 1000 * GB
// below reads back as "620 GB of 1 TB".
constexpr qint64 GB = 1'000'000'000;

// Returns "<missing>" for a null object, so a failed lookup shows up as a mismatching string in
// the assertion's output instead of a crash; the default property is text, which most labels
// carry.
QString prop(const QObject* object, const char* name = "text")
{
    return object != nullptr ? object->property(name).toString() : QStringLiteral("<missing>");
}

// Follows a property that holds an object; a null object passes straight through, so chained
// child() calls stop at the first missing link and yield null.
QObject* child(const QObject* object, const char* property)
{
    return object != nullptr ? object->property(property).value<QObject*>() : nullptr;
}

// Counts only a shown QQuickItem as visible; a null object or a non-item is not visible, which
// lets tests assert on sections that may not have been created at all.
bool visible(const QObject* object)
{
    const auto* item = qobject_cast<const QQuickItem*>(object);
    return item != nullptr && item->isVisible();
}

// Gives each item a fresh id and a path under a folder the test never writes, so the view can show
// sizes and selection without any file behind them; the optional field is left empty.
ScanItem fakeItem(const QString& name, qint64 bytes, bool selected)
{
    return ScanItem{
        QUuid::createUuid(), Path("/nowhere") / name.toStdString(), name, bytes, std::nullopt, selected};
}

// A scan that finds what `categories` holds, without touching the disk.
SmartScanViewModel::ScanFunction scanFinding(std::vector<JunkCategory> categories)
{
    // Captures the categories by value, so the returned function keeps its own copy after the
    // argument is gone and can be called as often as the page scans.
    return [categories](const CleanupScanner&, const std::vector<JunkKind>&,
                        const CleanupScanner::Progress& progress, std::stop_token) {
        // Reports full progress once with an empty message before returning the results.
        progress(1.0, QString());
        return categories;
    };
}

// Fills every recommendation with an empty first field and the same detail line; the tests tell
// cards apart by title alone, since card object names end in the title.
HealthRecommendation recommendation(const QString& title, HealthSeverity severity, HealthTarget target,
                                    const QString& action)
{
    return HealthRecommendation{QString(), title,  QStringLiteral("Something to look at."),
                                severity,  action, target};
}

class SmartScanViewTest : public ::testing::Test
{
protected:
    ~SmartScanViewTest() override
    {
        // Anything QML could not evaluate fails the test that caused it.
        EXPECT_TRUE(h.screen().warnings().isEmpty())
            << h.screen().warnings().join(QLatin1Char('\n')).toStdString();
    }

    // Caches: big.bin and the folder com.acme.cache; logs: app.log. All preselected by the scanner.
    void buildJunk()
    {
        // Each buildJunk file gets distinct filler content; the three paths kept here are the
        // three items the scanner reports.
        big = h.home().fileWithContent(".cache/big.bin", QByteArray(90'000, 'b'));
        // parent_path keeps the cache folder rather than the file written into it, because the
        // folder is the item that is expected to go to the Trash and come back.
        acme =
            h.home().fileWithContent(".cache/com.acme.cache/data.bin", QByteArray(30'000, 'a')).parent_path();
        log = h.home().fileWithContent(".npm/_logs/app.log", QByteArray(9'000, 'l'));
    }

    void open()
    {
        // On a load failure the screen's errors are printed one per line as the failure message.
        ASSERT_TRUE(h.open(kPageSize)) << h.screen().errors().join(QLatin1Char('\n')).toStdString();
    }
    // Opens the page, which starts the first scan, and waits for its results and the health assessment.
    void openToResults()
    {
        open();
        // Both conditions must hold at once: the scan reaching its results and the health model
        // having an assessment, which are separate pieces of state on two models.
        ASSERT_TRUE(h.settle([&] { return h.model().phase() == Phase::results && h.health().hasResult(); }))
            << "the first scan or the health refresh never ended";
    }

    // The lookup is by object name through the harness; null when no such item exists.
    QQuickItem* find(const QString& name) const { return h.find(name); }
    QString text(const QString& name) const { return prop(find(name)); }
    // Looks up an object the page exposes under an alias, such as ring or cleanConfirm, rather
    // than by object name.
    QObject* page(const char* alias) const { return h.screen().pageObject(alias); }
    QString pageText(const char* property) const { return prop(h.screen().page(), property); }
    // The four hero texts as drawn: ring title, ring subtitle, headline, sub-headline.
    QStringList hero() const
    {
        // The ring's titles are child text objects of the ring, read through its properties; the
        // headline and sub-headline are found by name.
        QObject* ring = page("ring");
        return {prop(child(ring, "titleText")), prop(child(ring, "subtitleText")),
                text(QStringLiteral("headline")), text(QStringLiteral("subhead"))};
    }
    // What the circular button shows: "none", "Clean" or "Re-scan".
    QString circularButton() const
    {
        // A missing button maps to "none", the value the tests expect while scanning, while
        // cleaning and while the undo offer stands with nothing selected.
        QQuickItem* button = find(QStringLiteral("circularButton"));
        return button != nullptr ? prop(button) : QStringLiteral("none");
    }
    QString contentName() const { return h.screen().contentName(); }
    QString tile(const char* name, const char* part) const
    {
        return prop(find(QString::fromUtf8(name)), part);
    }
    QString exploreSubtitle(const QString& module) const
    {
        return prop(find(QStringLiteral("exploreCard:") + module), "subtitle");
    }
    QStringList cardIds() const
    {
        QStringList ids;
        // Strips the "recommendationCard:" prefix from each card's object name;
        // "recommendationCard:Time to restart" gives "Time to restart". The order is whatever
        // findAllStartingWith returns.
        for (const QQuickItem* card : h.screen().findAllStartingWith(QStringLiteral("recommendationCard:")))
            ids.append(card->objectName().mid(int(qstrlen("recommendationCard:"))));
        return ids;
    }
    // Selects or deselects the category `kind` with its card's toggle.
    void toggle(const QString& kind)
    {
        // A missing card fails this helper at once and reports which kind was asked for.
        QObject* card = find(QStringLiteral("categoryCard:") + kind);
        ASSERT_NE(card, nullptr) << kind.toStdString();
        // Invokes the card's toggle method directly, so no click position inside the card is
        // needed.
        QMetaObject::invokeMethod(card, "toggle");
    }
    // Presses the circular button, expects the confirmation and confirms it.
    void cleanThroughTheConfirmation()
    {
        // The confirmation is opened by the circular button, so the button must show Clean when
        // this helper is called.
        h.click(find(QStringLiteral("circularButton")));
        QObject* dialog = page("cleanConfirm");
        // Waits for the dialog's opened flag before reaching its destructive button, so the press
        // lands on an open dialog.
        ASSERT_TRUE(h.settle([&] { return dialog->property("opened").toBool(); }));
        h.click(qobject_cast<QQuickItem*>(child(dialog, "destructiveButton")));
    }

    // One harness per fixture test: it owns the window, the models, the fake home folder, the fake
    // clock and the gates used below.
    test::SmartScanScreenHarness h;
    // Paths written by buildJunk, kept to check that each is gone after a clean and back after
    // Undo.
    fs::path big, acme, log;
};

// The ring's found size is one sentence in the reader's language: with a French catalogue ("Trouvé :
// %1 %2", units after a no-break space) the ring draws the words before the figure over it, the figure
// large in the formats locale, and the catalogue's own unit under it; a screen reader hears the three
// lines in their order. While scanning, the percentage is the formats locale's too.
TEST_F(SmartScanViewTest, TheRingDrawsTheFoundSentenceAsTheLanguageWritesIt)
{
    // The catalogue object installs the translation for its lifetime, which spans the whole test.
    const test::InstalledCatalogue french(QStringLiteral(QM_REORDERED_CATALOGUE));
    ASSERT_TRUE(french.loaded()) << QM_REORDERED_CATALOGUE;
    // The formats locale is set apart from the language, so figures follow one and words the
    // other.
    const test::FormatsLocale locale(QLocale(QLocale::Arabic, QLocale::Egypt));
    // The gate is armed before the page opens, so the scan started by open stops at pass until the
    // test releases it.
    test::ThreadGate atThird;
    atThird.arm();
    h.setScan([&](const CleanupScanner&, const std::vector<JunkKind>&,
                  const CleanupScanner::Progress& progress, std::stop_token) {
        // A third of the way: the ring's percentage is read while the scan is held right after
        // this report.
        progress(1.0 / 3, QString());
        atThird.pass();
        // 1'234'567 bytes is drawn as a megabyte figure with one digit after the separator, in the
        // formats locale's digits, with the unit taken from the catalogue.
        return std::vector<JunkCategory>{{JunkKind::userCaches, {fakeItem("one", 1'234'567, true)}, false}};
    });
    open();
    ASSERT_TRUE(h.settle([&] { return atThird.holding(); }));
    QObject* ring = page("ring");
    // The progress reaches the page through the event loop.
    ASSERT_TRUE(h.settle([&] { return prop(child(ring, "titleText")) == QStringLiteral("\u0663\u0663%"); }))
        << prop(child(ring, "titleText")).toStdString();
    // While scanning, only the percentage shows; the lead words are hidden and reported as "false"
    // through the visible property.
    EXPECT_EQ(prop(child(ring, "leadText"), "visible"), QStringLiteral("false"));
    // Lets the scan return its one category so the page reaches results.
    atThird.release();
    ASSERT_TRUE(h.settle([&] { return h.model().phase() == Phase::results; }));

    EXPECT_EQ(prop(child(ring, "leadText")), QStringLiteral("Trouv\u00e9\u00a0:"));
    EXPECT_EQ(prop(child(ring, "leadText"), "visible"), QStringLiteral("true"));
    EXPECT_EQ(prop(child(ring, "titleText")), QStringLiteral("\u0661\u066b\u0662"));
    EXPECT_EQ(prop(child(ring, "subtitleText")), QStringLiteral("Mo"));
    auto* quickRing = qobject_cast<QQuickItem*>(ring);
    // Accessible.name is an attached property, so it is read through QQmlProperty in the ring's
    // QML context; it joins the lead, the figure and the unit with spaces in the order they are
    // drawn.
    EXPECT_EQ(
        QQmlProperty(quickRing, QStringLiteral("Accessible.name"), qmlContext(quickRing)).read().toString(),
        QStringLiteral("Trouv\u00e9\u00a0: \u0661\u066b\u0662 Mo"));
}

TEST_F(SmartScanViewTest, TheHeroFollowsTheScanFromItsFirstProgressToItsResults)
{
    // Three gates mark the scan's start and its two progress reports; arming each before open
    // makes the scan thread stop at every one in turn.
    test::ThreadGate atStart, atThird, atTwoThirds;
    atStart.arm();
    atThird.arm();
    atTwoThirds.arm();
    h.setScan([&](const CleanupScanner&, const std::vector<JunkKind>&,
                  const CleanupScanner::Progress& progress, std::stop_token) {
        atStart.pass();
        progress(1.0 / 3, QString());
        atThird.pass();
        progress(2.0 / 3, QString());
        atTwoThirds.pass();
        // Three items in two categories: 1'200'000 and 300'000 bytes of caches, only the first
        // selected, and 4'000 bytes of logs, selected.
        return std::vector<JunkCategory>{{JunkKind::userCaches,
                                          {fakeItem("one", 1'200'000, true), fakeItem("two", 300'000, false)},
                                          false},
                                         {JunkKind::logs, {fakeItem("three", 4'000, true)}, false}};
    });
    open();

    // Before any progress: 0% and the scanning texts, Re-scan off, no results and no bottom bar.
    ASSERT_TRUE(h.settle([&] { return atStart.holding(); }));
    // Before the first progress report the ring shows 0% and the hero shows its scanning texts.
    EXPECT_EQ(hero(), (QStringList{QStringLiteral("0%"), QStringLiteral("scanning"),
                                   QStringLiteral("Scanning your computer\u2026"),
                                   QStringLiteral("Looking through caches, logs and saved state")}));
    QObject* ring = page("ring");
    EXPECT_TRUE(ring->property("isScanning").toBool());
    // While scanning, the ring is 150 square with a 12-wide line.
    EXPECT_EQ(ring->property("lineWidth").toReal(), 12);
    EXPECT_EQ(qobject_cast<QQuickItem*>(ring)->width(), 150);
    EXPECT_EQ(qobject_cast<QQuickItem*>(ring)->height(), 150);
    EXPECT_FALSE(find(QStringLiteral("rescanButton"))->isEnabled());
    // The headline, the one-line sub-headline and Re-scan stack 10 apart (4 more above the button).
    QQuickItem* headline = find(QStringLiteral("headline"));
    QQuickItem* subhead = find(QStringLiteral("subhead"));
    QQuickItem* rescan = find(QStringLiteral("rescanButton"));
    const qreal subheadTop = subhead->mapToScene(QPointF()).y();
    // Scene positions are compared: the sub-headline's top minus the headline's top is the
    // headline's height plus a spacing of 10.
    EXPECT_EQ(subheadTop - headline->mapToScene(QPointF()).y(), headline->height() + 10);
    // Re-scan sits 14 below the sub-headline, the 10 of the stack plus 4 more.
    EXPECT_EQ(rescan->mapToScene(QPointF()).y() - subheadTop, subhead->height() + 14);
    // Less than twice the headline's height means the sub-headline did not wrap to a second line.
    EXPECT_LT(subhead->height(), 2 * headline->height()) << "one line";
    // No results section exists yet, so the content name is empty.
    EXPECT_EQ(contentName(), QString());
    EXPECT_EQ(circularButton(), QStringLiteral("none"));
    EXPECT_EQ(find(QStringLiteral("undoActionBar")), nullptr);

    atStart.release();
    ASSERT_TRUE(h.settle([&] { return atThird.holding(); }));
    // 1/3 is drawn as 33%; the text reaches the page through the event loop, so it is waited for
    // rather than read at once.
    ASSERT_TRUE(h.settle([&] { return hero().first() == QStringLiteral("33%"); }))
        << hero().first().toStdString();
    // The ring's progress property keeps the raw fraction, not the rounded percentage.
    EXPECT_NEAR(ring->property("progress").toReal(), 1.0 / 3, 1e-9);
    atThird.release();
    ASSERT_TRUE(h.settle([&] { return atTwoThirds.holding(); }));
    // 2/3 is 66.67%, drawn as 67%, so the percentage is rounded rather than cut off.
    ASSERT_TRUE(h.settle([&] { return hero().first() == QStringLiteral("67%"); }))
        << hero().first().toStdString();
    atTwoThirds.release();

    // Results with categories: the found size split over the ring, the total in the sub-headline.
    ASSERT_TRUE(h.settle([&] { return h.model().phase() == Phase::results; }));
    // The found size counts every item, selected or not: 1'200'000 + 300'000 + 4'000 = 1'504'000
    // bytes, drawn as 1.5 MB, over 3 items.
    EXPECT_EQ(hero(),
              (QStringList{QStringLiteral("1.5"), QStringLiteral("MB found"), QStringLiteral("Scan complete"),
                           QStringLiteral("1.5 MB found \u00b7 3 items")}));
    EXPECT_FALSE(ring->property("isScanning").toBool());
    // At results the ring is full, whatever the last progress report was.
    EXPECT_EQ(ring->property("progress").toReal(), 1);
    EXPECT_TRUE(find(QStringLiteral("rescanButton"))->isEnabled());
    EXPECT_EQ(contentName(), QStringLiteral("categoryGrid"));
    // 992 wide: five columns of at least 158, 12 apart, once the column layout has given the grid
    // its width (at the window's next polish).
    QQuickItem* grid = find(QStringLiteral("categoryGrid"));
    ASSERT_NE(grid, nullptr);
    // The grid gets its width at a later polish, so it is awaited before the columns are read.
    EXPECT_TRUE(h.settle([&] { return grid->width() > 0; }));
    // In 992, five columns of 158 with four gaps of 12 take 5*158 + 4*12 = 838, while six would
    // take 6*158 + 5*12 = 1008, more than 992, so five is the most that fit.
    EXPECT_EQ(grid->property("columns").toInt(), 5);
    EXPECT_GE(find(QStringLiteral("categoryCard:logs"))->width(), 158);
    EXPECT_NE(find(QStringLiteral("categoryCard:userCaches")), nullptr);
    EXPECT_NE(find(QStringLiteral("categoryCard:logs")), nullptr);
    EXPECT_EQ(circularButton(), QStringLiteral("Clean"));
}

TEST_F(SmartScanViewTest, CleaningEverythingShowsTheSparklesUntilTheOfferEndsThenNothingToClean)
{
    buildJunk();
    openToResults();
    // The scanner preselects all three items, so the clean below moves every one of them.
    ASSERT_EQ(h.model().selectedCount(), 3);

    cleanThroughTheConfirmation();
    // Waits until cleaning has stopped and a report exists; the freed text is taken from the model
    // so the hero and the undo bar are checked against the same string.
    ASSERT_TRUE(h.settle([&] { return !h.model().isCleaning() && h.model().hasLastReport(); }));
    const QString freed = h.model().lastReportFreed();
    EXPECT_EQ(hero(),
              (QStringList{QStringLiteral("0"), QStringLiteral("just cleaned"), QStringLiteral("All clean"),
                           QStringLiteral("Freed ") + freed +
                               QStringLiteral(" \u00b7 3 items moved to the Trash")}));
    EXPECT_EQ(contentName(), QStringLiteral("cleanedState"));
    QObject* cleaned = find(QStringLiteral("cleanedState"));
    EXPECT_EQ(prop(cleaned, "icon"), QStringLiteral("sparkles"));
    EXPECT_EQ(prop(child(cleaned, "titleText")), QStringLiteral("All moved to the Trash"));
    EXPECT_EQ(
        prop(child(cleaned, "messageText")),
        QStringLiteral("Everything found in this scan was cleaned. Use Undo below if you didn't mean to."));
    // While the undo offer stands the circular button is absent, leaving the undo bar as the only
    // action.
    EXPECT_EQ(circularButton(), QStringLiteral("none")) << "only the undo bar while the offer stands";
    QObject* bar = find(QStringLiteral("undoActionBar"));
    EXPECT_EQ(prop(bar, "title"), QStringLiteral("Freed ") + freed);
    EXPECT_EQ(prop(bar, "subtitle"), QStringLiteral("3 items in Trash"));
    // A clean that moved items turns the celebration on.
    EXPECT_TRUE(page("celebration")->property("active").toBool()) << "the clean is celebrated";
    // All three paths, the cache folder included, are gone from the fake home after the clean.
    for (const fs::path& gone : {big, acme, log})
        EXPECT_FALSE(fs::exists(gone)) << gone;

    // Advancing the fake clock by 15 s ends the undo offer: the bar goes, the sub-headline falls
    // back to nothing to clean, and Re-scan returns.
    h.clock().advance(15s);
    EXPECT_EQ(find(QStringLiteral("undoActionBar")), nullptr);
    EXPECT_EQ(hero(),
              (QStringList{QStringLiteral("0"), QStringLiteral("just cleaned"), QStringLiteral("All clean"),
                           QStringLiteral("Nothing to clean right now.")}));
    EXPECT_EQ(circularButton(), QStringLiteral("Re-scan"));
    // With the offer gone, nothing points to an Undo that is no longer below.
    ASSERT_EQ(contentName(), QStringLiteral("cleanedState"));
    // Once the offer is gone the cleaned state's message drops its sentence about Undo.
    EXPECT_EQ(prop(child(find(QStringLiteral("cleanedState")), "messageText")),
              QStringLiteral("Everything found in this scan was cleaned."));
}

TEST_F(SmartScanViewTest, NothingFoundShowsTheTidyStateAndReScanScans)
{
    // No junk is written for this test, so the first scan finds nothing and the tidy state shows.
    openToResults();
    EXPECT_EQ(hero(),
              (QStringList{QStringLiteral("0"), QStringLiteral("all clean"), QStringLiteral("All clean"),
                           QStringLiteral("Nothing to clean right now.")}));
    EXPECT_EQ(contentName(), QStringLiteral("tidyState"));
    QObject* tidy = find(QStringLiteral("tidyState"));
    EXPECT_EQ(prop(tidy, "icon"), QStringLiteral("checkmark.seal.fill"));
    EXPECT_EQ(prop(child(tidy, "titleText")), QStringLiteral("Your computer is tidy"));
    EXPECT_EQ(prop(child(tidy, "messageText")),
              QStringLiteral("No reclaimable junk found in caches, logs or saved state."));
    ASSERT_EQ(circularButton(), QStringLiteral("Re-scan"));
    QQuickItem* button = find(QStringLiteral("circularButton"));
    // The Re-scan button is drawn round, 92 across, in a fixed tint.
    EXPECT_EQ(button->property("diameter").toReal(), 92);
    EXPECT_EQ(button->property("tint").value<QColor>(), QColor(142, 124, 243));

    // Each scan started raises the generation by one; it is read right after the click, so the
    // scan must start without waiting for the event loop.
    const int before = h.model().generation();
    h.click(button);
    EXPECT_EQ(h.model().generation(), before + 1);
    ASSERT_TRUE(h.settle([&] { return h.model().phase() == Phase::results; }));
    // The Re-scan button under the hero starts another scan just as the circular button did,
    // raising the generation again.
    h.click(find(QStringLiteral("rescanButton")));
    EXPECT_EQ(h.model().generation(), before + 2);
}

TEST_F(SmartScanViewTest, TheCircularButtonFollowsSelectionOfferAndCleaning)
{
    buildJunk();
    openToResults();
    // Each row reaches its state from the state the row before left, so the order of the rows
    // matters; the button text is checked after every step.
    struct Row
    {
        const char* state;
        std::function<void()> reach;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {"results, all selected, no offer", [] {}, "Clean"},
        {"nothing selected, no offer",
         [&] {
             // Toggling both category cards deselects all three items, and with no offer the
             // button offers a new scan.
             toggle(QStringLiteral("userCaches"));
             toggle(QStringLiteral("logs"));
         },
         "Re-scan"},
        // Cleans the logs only: the caches stay, unselected, under the offer.
        {"nothing selected, offer standing",
         [&] {
             // Selects the logs again and cleans them alone through the dialog, leaving the caches
             // unselected under the undo offer.
             toggle(QStringLiteral("logs"));
             cleanThroughTheConfirmation();
             ASSERT_TRUE(h.settle([&] { return h.model().hasLastReport() && !h.model().isCleaning(); }));
         },
         "none"},
        {"something selected, offer standing", [&] { toggle(QStringLiteral("userCaches")); }, "Clean"},
        {"cleaning",
         [&] {
             // The trash gate is armed on the move step, so the clean started next stops mid-move
             // and the model stays in its cleaning state.
             h.trashGate().arm(FsStep::Move);
             // Calls confirmClean directly, skipping the dialog, on the caches the row before
             // selected.
             h.model().confirmClean();
             ASSERT_TRUE(h.settle([&] { return h.trashGate().holding(); }));
         },
         "none"},
    };
    // Runs the rows in order; a failed ASSERT inside a row's step returns only from that lambda,
    // and the loop goes on.
    for (const Row& row : rows) {
        row.reach();
        EXPECT_EQ(circularButton(), QString::fromUtf8(row.expected)) << row.state;
    }

    // While cleaning the button is hidden; a press that still arrives under its stale "Clean" opens nothing.
    EXPECT_TRUE(h.model().isCleaning());
    EXPECT_FALSE(find(QStringLiteral("undoButton"))->isEnabled()) << "Undo waits for the clean";
    EXPECT_FALSE(find(QStringLiteral("rescanButton"))->isEnabled());
    // The action button is taken by its page alias, since the circular button item is not shown
    // while cleaning.
    QObject* button = page("actionButton");
    // Emits the button's clicked signal directly, as a press arriving after the button was hidden
    // would; no confirmation may open.
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_FALSE(h.model().showConfirm());
    // Releases the held move so the clean can finish.
    h.trashGate().release();
    ASSERT_TRUE(h.settle([&] { return !h.model().isCleaning(); }));

    // Everything cleaned, offer standing, nothing selected: a stale "Re-scan" press does not scan either.
    ASSERT_EQ(circularButton(), QStringLiteral("none"));
    const int generation = h.model().generation();
    // A stale press of the hidden button must not start a scan: the generation stays the same.
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_EQ(h.model().generation(), generation);
}

TEST_F(SmartScanViewTest, TheConfirmationCountsTheSelectedItemsAndTheirSize)
{
    // One preselected cache item of 0 bytes, and two unselected logs of 1'234'567 and 1'000 bytes.
    h.setScan(scanFinding(
        {{JunkKind::userCaches, {fakeItem("empty", 0, true)}, false},
         {JunkKind::logs, {fakeItem("a.log", 1'234'567, false), fakeItem("b.log", 1'000, false)}, false}}));
    openToResults();
    // Only the zero-byte item is selected, yet it still counts, so the button offers Clean.
    EXPECT_EQ(h.model().selectedCount(), 1);
    EXPECT_EQ(circularButton(), QStringLiteral("Clean"));

    QObject* dialog = page("cleanConfirm");
    h.click(find(QStringLiteral("circularButton")));
    ASSERT_TRUE(h.settle([&] { return dialog->property("opened").toBool(); }));
    EXPECT_TRUE(h.model().showConfirm());
    EXPECT_EQ(prop(dialog, "title"), QStringLiteral("Move 1 item to the Trash?"));
    // A zero-byte selection still shows a size on the destructive button, in KB.
    EXPECT_EQ(prop(dialog, "destructiveText"), QStringLiteral("Move 0 KB to Trash"))
        << "a zero-byte selection";
    EXPECT_EQ(prop(dialog, "message"),
              QStringLiteral("Items go to the Trash and can be restored. Nothing is permanently deleted."));
    // Cancel closes the dialog and clears the model's confirmation flag.
    h.click(qobject_cast<QQuickItem*>(child(dialog, "cancelButton")));
    ASSERT_TRUE(h.settle([&] { return !dialog->property("opened").toBool(); }));
    EXPECT_FALSE(h.model().showConfirm());

    // Selecting the logs adds 1'234'567 + 1'000 = 1'235'567 bytes to the empty item: three items,
    // drawn as 1.2 MB.
    toggle(QStringLiteral("logs"));
    h.click(find(QStringLiteral("circularButton")));
    ASSERT_TRUE(h.settle([&] { return dialog->property("opened").toBool(); }));
    EXPECT_EQ(prop(dialog, "title"), QStringLiteral("Move 3 items to the Trash?"));
    EXPECT_EQ(prop(dialog, "destructiveText"), QStringLiteral("Move 1.2 MB to Trash"));
}

TEST_F(SmartScanViewTest, TheUndoBarCountsItsItemsAndDismissKeepsItAway)
{
    buildJunk();
    openToResults();
    // The logs alone: one item.
    toggle(QStringLiteral("userCaches"));
    cleanThroughTheConfirmation();
    ASSERT_TRUE(h.settle([&] { return h.model().hasLastReport() && !h.model().isCleaning(); }));
    QObject* bar = find(QStringLiteral("undoActionBar"));
    EXPECT_EQ(prop(bar, "title"), QStringLiteral("Freed ") + h.model().lastReportFreed());
    EXPECT_EQ(prop(bar, "subtitle"), QStringLiteral("1 item in Trash"));
    EXPECT_EQ(text(QStringLiteral("undoButton")), QStringLiteral("Undo"));
    EXPECT_EQ(prop(find(QStringLiteral("undoButton")), "symbol"), QStringLiteral("arrow.uturn.backward"));
    // Undo would be refused while the Trash is emptied, so it is off meanwhile.
    h.tracker().setEmptyingTrash(true);
    EXPECT_FALSE(find(QStringLiteral("undoButton"))->isEnabled()) << "Undo is off while the Trash is emptied";
    h.tracker().setEmptyingTrash(false);
    EXPECT_TRUE(find(QStringLiteral("undoButton"))->isEnabled());
    QQuickItem* dismiss = find(QStringLiteral("dismissUndoButton"));
    // Accessible.name is read through QQmlProperty in the button's QML context, since it is an
    // attached property.
    EXPECT_EQ(QQmlProperty(dismiss, QStringLiteral("Accessible.name"), qmlContext(dismiss)).read().toString(),
              QStringLiteral("Dismiss"));

    // Dismissing hides the bar at once and drops the model's report.
    h.click(dismiss);
    EXPECT_EQ(find(QStringLiteral("undoActionBar")), nullptr) << "hidden at once";
    // Dismissing only ends the offer; the moved log stays in the Trash.
    EXPECT_FALSE(fs::exists(log)) << "the item stays in the Trash";
    // Advancing the clock past the offer's time shows that a dismissed bar does not come back.
    h.clock().advance(15s);
    EXPECT_EQ(find(QStringLiteral("undoActionBar")), nullptr) << "it does not come back when its time ends";
    EXPECT_FALSE(h.model().hasLastReport());
}

TEST_F(SmartScanViewTest, UndoHidesTheBarScansAndEndsOnFreshResults)
{
    buildJunk();
    openToResults();
    cleanThroughTheConfirmation();
    ASSERT_TRUE(h.settle([&] { return h.model().hasLastReport() && !h.model().isCleaning(); }));

    // The scan gate is armed on the listing step, so the scan that Undo starts is held while the
    // page is read.
    h.scanGate().arm(FsStep::List);
    // Undo hides the bar at once, restores the moved items and starts a scan.
    h.click(find(QStringLiteral("undoButton")));
    EXPECT_EQ(find(QStringLiteral("undoActionBar")), nullptr) << "hidden at once";
    ASSERT_TRUE(h.settle([&] { return h.scanGate().holding(); }));
    EXPECT_EQ(text(QStringLiteral("headline")), QStringLiteral("Scanning your computer\u2026"));
    EXPECT_EQ(circularButton(), QStringLiteral("none"));
    h.scanGate().release();
    ASSERT_TRUE(h.settle([&] { return h.model().phase() == Phase::results; }));
    EXPECT_EQ(text(QStringLiteral("headline")), QStringLiteral("Scan complete"));
    // After Undo, each of the three paths exists again in the fake home.
    for (const fs::path& back : {big, acme, log})
        EXPECT_TRUE(fs::exists(back)) << back;
}

TEST_F(SmartScanViewTest, AFailedCleanRaisesTheSharedAlertUntilOK)
{
    buildJunk();
    openToResults();
    // Deselecting the caches leaves only the log selected.
    toggle(QStringLiteral("userCaches"));
    // Gone before the clean reaches it.
    fs::remove(log);
    cleanThroughTheConfirmation();

    // The alert is shared by the page; its popup is a child object whose opened flag shows it.
    QObject* alert = page("failureAlert");
    QObject* popup = child(alert, "popup");
    ASSERT_TRUE(h.settle([&] { return popup->property("opened").toBool(); }));
    EXPECT_EQ(prop(popup, "title"), QStringLiteral("Couldn't remove everything"));
    const QString message = prop(child(popup, "messageText"));
    EXPECT_FALSE(message.isEmpty());
    // The popup's message is the model's failure note, drawn unchanged.
    EXPECT_EQ(message, h.model().failureNote());
    // Nothing was moved, so the celebration stays off.
    EXPECT_FALSE(page("celebration")->property("active").toBool()) << "nothing was moved";

    // OK closes the popup and clears the note, so the alert will not open again for it.
    h.click(qobject_cast<QQuickItem*>(child(alert, "okButton")));
    ASSERT_TRUE(h.settle([&] { return !popup->property("opened").toBool(); }));
    EXPECT_TRUE(h.model().failureNote().isEmpty()) << "OK clears the note";
}

TEST_F(SmartScanViewTest, TheGlanceSaysCheckingUntilTheFirstAssessmentThenWhatItCouldNotRead)
{
    // Facts the glance cannot read: an empty volume, no used memory and zero total memory.
    h.healthFacts().set([](Facts& facts) {
        facts.volume = MacHealth{};
        facts.sample.usedRAM = std::nullopt;
        facts.sample.totalRAM = 0;
    });
    // Holds the health refresh, so the tiles can be read before any assessment exists.
    h.healthFacts().gate().arm();
    open();
    ASSERT_TRUE(h.settle([&] { return h.healthFacts().gate().holding(); }));

    EXPECT_EQ(tile("glanceStorage", "value"), QStringLiteral("\u2014"));
    EXPECT_EQ(tile("glanceStorage", "caption"), QStringLiteral("Checking\u2026"));
    EXPECT_EQ(tile("glanceMemory", "value"), QStringLiteral("\u2014"));
    EXPECT_EQ(tile("glanceMemory", "caption"), QStringLiteral("\u2014 of \u2014"));
    EXPECT_EQ(tile("glanceHealth", "value"), QStringLiteral("\u2014"));
    EXPECT_EQ(tile("glanceHealth", "caption"), QStringLiteral("Checking\u2026"));
    // Severity 0 marks the health tile as unknown before any assessment.
    EXPECT_EQ(find(QStringLiteral("glanceHealth"))->property("severity").toInt(), 0) << "unknown";
    // The battery tile shows no battery with these facts, before and after the assessment alike.
    EXPECT_EQ(tile("glanceBattery", "caption"), QStringLiteral("No battery"));
    EXPECT_FALSE(visible(page("recommendations"))) << "no section at all before the first assessment";

    h.healthFacts().gate().release();
    ASSERT_TRUE(h.settle([&] { return h.health().hasResult(); }));
    // After the assessment, storage stays a dash and its caption says the disk could not be read.
    EXPECT_EQ(tile("glanceStorage", "value"), QStringLiteral("\u2014"));
    EXPECT_EQ(tile("glanceStorage", "caption"), QStringLiteral("Couldn't read disk"));
    // The health tile shows the model's score and rating once an assessment exists.
    EXPECT_EQ(tile("glanceHealth", "value"), QString::number(h.health().score()));
    EXPECT_EQ(tile("glanceHealth", "caption"), h.health().displayRating());
    EXPECT_TRUE(visible(page("recommendations")));
}

TEST_F(SmartScanViewTest, TheGlanceShowsTheReadings)
{
    // 620 of 1000 GB used with 380 GB free, so storage shows 620/1000 = 62% and "620 GB of 1 TB".
    h.healthFacts().set([](Facts& facts) { facts.volume = MacHealth{620 * GB, 1000 * GB, 380 * GB}; });
    openToResults();
    EXPECT_EQ(tile("glanceStorage", "value"), QStringLiteral("62%"));
    EXPECT_EQ(tile("glanceStorage", "caption"), QStringLiteral("620 GB of 1 TB"));
    // Memory comes from the fixture's default sample: 6 of 16 GiB is 37.5%, drawn as 38%.
    EXPECT_EQ(tile("glanceMemory", "value"), QStringLiteral("38%")) << "6 of 16 GiB";
    EXPECT_EQ(tile("glanceMemory", "caption"), QStringLiteral("6 GB of 16 GB"));
    EXPECT_EQ(tile("glanceHealth", "value"), QStringLiteral("100"));
    EXPECT_EQ(tile("glanceHealth", "caption"), QStringLiteral("Excellent"));
    // Severity 1 marks the health tile as good at a score of 100.
    EXPECT_EQ(find(QStringLiteral("glanceHealth"))->property("severity").toInt(), 1) << "good";
    // All four glance tiles share the storage tile's width.
    for (const char* name : {"glanceStorage", "glanceMemory", "glanceBattery", "glanceHealth"})
        EXPECT_EQ(find(QString::fromUtf8(name))->width(), find(QStringLiteral("glanceStorage"))->width())
            << name;
}

TEST_F(SmartScanViewTest, RecommendationsLeaveOutSmartScanAndActOnTheirTargets)
{
    // A fixed assessment with a score of 70 and four recommendations of differing target and
    // severity.
    HealthAssessment::Result result;
    result.score = 70;
    result.recommendations = {
        recommendation(QStringLiteral("Junk to clear"), HealthSeverity::warning, HealthTarget::smartScan,
                       QStringLiteral("Scan")),
        recommendation(QStringLiteral("Disk is almost full"), HealthSeverity::critical, HealthTarget::cleanup,
                       QStringLiteral("Free up space")),
        recommendation(QStringLiteral("Time to restart"), HealthSeverity::warning, HealthTarget::none,
                       QStringLiteral("Got it")),
        recommendation(QStringLiteral("Several startup items"), HealthSeverity::good,
                       HealthTarget::performance, QStringLiteral("Review")),
    };
    h.healthFacts().set([&](Facts& facts) { facts.result = result; });
    openToResults();
    // Only two cards: the one aimed at Smart Scan itself is left out, and the good-severity one
    // gets no card.
    ASSERT_TRUE(h.settle([&] { return cardIds().size() == 2; }));
    EXPECT_EQ(cardIds(),
              (QStringList{QStringLiteral("Disk is almost full"), QStringLiteral("Time to restart")}));
    // With warning or critical cards shown, the all-clear row stays hidden.
    EXPECT_FALSE(visible(find(QStringLiteral("allClearRow"))));

    // "Got it" dismisses in the health model and opens nothing; the card fades out.
    QQuickItem* restart = find(QStringLiteral("recommendationCard:Time to restart"));
    // "Got it" belongs to the recommendation with no target: it opens no module and records the
    // title as dismissed.
    h.click(qobject_cast<QQuickItem*>(child(restart, "button")));
    EXPECT_TRUE(h.navigated().isEmpty());
    EXPECT_EQ(h.health().dismissedList(), QStringList{QStringLiteral("Time to restart")});
    // The card fades out, so its removal is waited for rather than checked at once.
    ASSERT_TRUE(h.settle([&] { return cardIds() == QStringList{QStringLiteral("Disk is almost full")}; }));

    // "Free up space" opens Cleanup and the card stays.
    QQuickItem* disk = find(QStringLiteral("recommendationCard:Disk is almost full"));
    // A recommendation with a target opens its module, and nothing more is dismissed.
    h.click(qobject_cast<QQuickItem*>(child(disk, "button")));
    EXPECT_EQ(h.navigated(), QStringList{QStringLiteral("Cleanup")});
    EXPECT_EQ(h.health().dismissedList(), QStringList{QStringLiteral("Time to restart")});
    // Waits 300 ms and then checks the disk card is still there, so a card that only navigated
    // does not fade away later.
    h.screen().wait(300);
    EXPECT_EQ(cardIds(), QStringList{QStringLiteral("Disk is almost full")});
}

TEST_F(SmartScanViewTest, OnlyGoodRecommendationsShowTheAllClearRow)
{
    // Several startup items and a gentle restart reminder: both good, like the all-clear itself.
    h.healthFacts().set([](Facts& facts) {
        // Five login items and the fixture's sampleUp(7) give three recommendations, all of good
        // severity.
        facts.loginItems = 5;
        facts.sample = test::HealthModelFixture::sampleUp(7);
    });
    openToResults();
    ASSERT_EQ(h.health().result()->recommendations.size(), 3u);
    // Good recommendations get no cards, so the all-clear row is all the section shows.
    EXPECT_TRUE(cardIds().isEmpty());
    ASSERT_TRUE(visible(find(QStringLiteral("allClearRow"))));
    EXPECT_EQ(text(QStringLiteral("allClearText")),
              QStringLiteral("You're all caught up \u2014 no issues need fixing."));
    // The all-clear symbol is drawn in a fixed green.
    EXPECT_EQ(find(QStringLiteral("allClearSymbol"))->property("color").value<QColor>(),
              QColor(54, 210, 122));
    EXPECT_EQ(prop(find(QStringLiteral("allClearSymbol")), "name"), QStringLiteral("checkmark.circle.fill"));
}

TEST_F(SmartScanViewTest, OpenMalwareFindingsTakeTheAllClearRowsPlaceAndLeadToThem)
{
    openToResults();
    ASSERT_TRUE(visible(find(QStringLiteral("allClearRow"))));

    // The recommendation that leads to the findings takes the all-clear's place, and opens them.
    h.health().setOpenMalwareFindings(2);
    // The card's object name keeps the untranslated plural source with %n, while its drawn title
    // has the count filled in.
    const QString review = QStringLiteral("Review %n detected item(s)");
    ASSERT_TRUE(h.settle([&] { return cardIds() == QStringList{review}; }));
    QQuickItem* card = find(QStringLiteral("recommendationCard:") + review);
    ASSERT_NE(card, nullptr);
    // With two findings the plural title reads "Review 2 detected items".
    EXPECT_EQ(prop(card->property("titleText").value<QQuickItem*>(), "text"),
              QStringLiteral("Review 2 detected items"));
    h.click(qobject_cast<QQuickItem*>(child(card, "button")));
    // The card's button opens the malware findings inside Protection.
    EXPECT_EQ(h.navigated(), QStringList{QStringLiteral("Protection/Malware")});
    const QQuickItem* row = find(QStringLiteral("allClearRow"));
    EXPECT_FALSE(visible(row)) << "no check and no \"all caught up\" beside threats";
    // Each part may be gone or only hidden; either passes.
    for (const char* part : {"allClearSymbol", "allClearText"}) {
        const QQuickItem* item = find(QString::fromUtf8(part));
        EXPECT_TRUE(item == nullptr || !item->isVisible()) << part;
    }
    // With threats open the health caption asks for attention, while the score stays at 100.
    EXPECT_EQ(tile("glanceHealth", "caption"), QStringLiteral("Needs attention"));
    EXPECT_EQ(tile("glanceHealth", "value"), QStringLiteral("100")) << "the score does not count threats";

    // Clearing the findings brings the all-clear row back with its usual text.
    h.health().setOpenMalwareFindings(0);
    EXPECT_TRUE(visible(find(QStringLiteral("allClearRow"))));
    EXPECT_EQ(text(QStringLiteral("allClearText")),
              QStringLiteral("You're all caught up \u2014 no issues need fixing."));
}

// A removable finding of 5000 bytes under a folder that is never written; the name keeps findings
// apart.
ThreatFinding finding(const QString& name)
{
    ThreatFinding f;
    f.threat = name;
    f.location = QStringLiteral("LaunchAgents");
    f.url = Path("/nowhere") / name.toStdString();
    f.removable = true;
    f.bytes = 5000;
    return f;
}

TEST(SmartScanExploreTest, EachCardSaysWhatItsModulesKnow)
{
    using Harness = test::SmartScanScreenHarness;
    // Each row says which explore card to read, how to reach the state, and the subtitle expected
    // there.
    struct Row
    {
        const char* state;
        const char* card;
        std::function<bool(Harness&)> reach;
        QString expected;
    };
    // Starts a model's scan and waits until done says it finished; generic over the model, so each
    // module passes its own phase check.
    const auto runScan = [](Harness& h, auto& model, auto done) {
        model.scan();
        return h.settle([&] { return done(model); });
    };
    // Hands the harness a list of `findings` threats before scanning, then waits for the malware
    // results.
    const auto malwareScan = [runScan](int findings) {
        return [runScan, findings](Harness& h) {
            std::vector<ThreatFinding> list;
            for (int i = 0; i < findings; ++i)
                list.push_back(finding(QStringLiteral("Threat ") + QString::number(i)));
            h.pushMalwareScan(list);
            return runScan(h, h.malware(),
                           [](MalwareViewModel& m) { return m.phase() == MalwareViewModel::Phase::results; });
        };
    };
    // Sets how many large files the harness reports, then scans and waits for the results.
    const auto largeFiles = [runScan](int count) {
        return [runScan, count](Harness& h) {
            h.setLargeFileCount(count);
            return runScan(h, h.largeFiles(), [](LargeFilesViewModel& m) {
                return m.phase() == LargeFilesViewModel::Phase::results;
            });
        };
    };
    // Writes two 1'100'000-byte files with the same filler, so the duplicate scan finds one spare
    // copy, drawn as 1.1 MB.
    const auto duplicates = [runScan](Harness& h) {
        for (const char* name : {"Docs/a.bin", "Docs/copy of a.bin"})
            h.home().file(name, 1'100'000, 'd');
        return runScan(h, h.duplicates(), [](DuplicatesViewModel& m) {
            return m.phase() == DuplicatesViewModel::Phase::results;
        });
    };
    // The Protection line when no threat scan has run; the version shown is the definitions
    // version, 7 here.
    const QString rules = QStringLiteral("Built-in checks \u00b7 rules v7");
    const std::vector<Row> rows = {
        {"disk without a report", "Disk", [](Harness&) { return true; },
         QStringLiteral("See what's filling your disk")},
        {"disk with a report", "Disk",
         [](Harness& h) {
             // Loads the disk report and waits until it exists and the disk model has stopped
             // scanning.
             h.disk().load();
             return h.settle([&] { return h.disk().hasReport() && !h.disk().scanning(); });
         },
         QStringLiteral("600 GB of 1 TB used")},
        {"one large file", "Files", largeFiles(1), QStringLiteral("1 large file found")},
        {"three large files", "Files", largeFiles(3), QStringLiteral("3 large files found")},
        {"duplicates only", "Files", duplicates, QStringLiteral("1.1 MB in duplicate copies")},
        {"neither", "Files", [](Harness&) { return true; },
         QStringLiteral("Find large files and duplicate copies")},
        {"both: the large files win", "Files", [=](Harness& h) { return duplicates(h) && largeFiles(1)(h); },
         QStringLiteral("1 large file found")},
        {"never scanned for threats", "Protection", [](Harness&) { return true; }, rules},
        {"no threats", "Protection", malwareScan(0), QStringLiteral("No threats found \u00b7 ") + rules},
        {"one threat", "Protection", malwareScan(1), QStringLiteral("1 item flagged")},
        {"three threats", "Protection", malwareScan(3), QStringLiteral("3 items flagged")},
        {"cloud not yet checked", "Cloud Cleanup", [](Harness&) { return true; },
         QStringLiteral("Free up space used by cloud files")},
        {"cloud unavailable", "Cloud Cleanup",
         [](Harness& h) {
             // With no cloud folder set up, the cloud scan ends in the unavailable phase.
             h.cloud().scan();
             return h.settle([&] { return h.cloud().phase() == CloudCleanupViewModel::Phase::unavailable; });
         },
         QStringLiteral("No cloud drive set up")},
        {"cloud results of nothing stored locally", "Cloud Cleanup",
         [](Harness& h) {
             // A cloud folder with nothing stored locally ends in results of 0 KB.
             h.setCloudFolder(true);
             h.cloud().scan();
             return h.settle([&] { return h.cloud().phase() == CloudCleanupViewModel::Phase::results; });
         },
         QStringLiteral("0 KB stored locally")},
    };
    // Each row gets its own harness, so no scan from one row carries into the next.
    for (const Row& row : rows) {
        Harness h;
        ASSERT_TRUE(h.open(kPageSize)) << h.screen().errors().join(QLatin1Char('\n')).toStdString();
        // Waits for the definitions status, which the Protection rows show as rules v7.
        ASSERT_TRUE(h.settle([&] { return h.malware().defsVersion() == 7; }))
            << "the definitions status never loaded";
        ASSERT_TRUE(row.reach(h)) << row.state;
        QQuickItem* card = h.find(QStringLiteral("exploreCard:") + QString::fromUtf8(row.card));
        ASSERT_NE(card, nullptr) << row.state;
        EXPECT_EQ(prop(card, "subtitle"), row.expected) << row.state;
        // The card's subtitle property and the drawn subtitle text are both checked, so the card
        // passes the text on unchanged.
        EXPECT_EQ(prop(child(card, "subtitleText")), row.expected) << row.state;
        // The card's accessible name is its title, a colon and a space, then the subtitle.
        EXPECT_EQ(prop(card, "accessibleName"), prop(card, "title") + QStringLiteral(": ") + row.expected)
            << row.state;
        EXPECT_TRUE(h.screen().warnings().isEmpty())
            << row.state << ": " << h.screen().warnings().join(QLatin1Char('\n')).toStdString();
    }
}

TEST(SmartScanExploreTest, ACloudScanUnderWayAsksToFreeUpSpace)
{
    test::SmartScanScreenHarness h;
    test::ThreadGate question;
    h.setCloudFolder(true);
    h.cloudFile("movie.mov", 4096);
    question.arm();
    // The gate is passed from the drive's dataless question, so the cloud scan is held part way
    // through.
    h.cloudDrive().onDatalessQuestion([&](const Path&) { question.pass(); });
    ASSERT_TRUE(h.open(kPageSize)) << h.screen().errors().join(QLatin1Char('\n')).toStdString();
    h.cloud().scan();
    ASSERT_TRUE(h.settle([&] { return question.holding(); }));
    EXPECT_EQ(h.cloud().phase(), CloudCleanupViewModel::Phase::scanning);
    // While the cloud scan is under way, the card keeps its unscanned subtitle.
    EXPECT_EQ(prop(h.find(QStringLiteral("exploreCard:Cloud Cleanup")), "subtitle"),
              QStringLiteral("Free up space used by cloud files"));
    question.release();
    ASSERT_TRUE(h.settle([&] { return h.cloud().phase() == CloudCleanupViewModel::Phase::results; }));
    h.drain();
}

TEST_F(SmartScanViewTest, ExploreCardsOpenTheirModulesAndFillTheWidth)
{
    openToResults();
    const QStringList modules{QStringLiteral("Disk"), QStringLiteral("Files"), QStringLiteral("Protection"),
                              QStringLiteral("Cloud Cleanup")};
    for (const QString& module : modules) {
        QQuickItem* card = find(QStringLiteral("exploreCard:") + module);
        ASSERT_NE(card, nullptr) << module.toStdString();
        // Each card carries a 34-wide medallion, a chevron and a lift that scales by 1.025.
        EXPECT_EQ(child(card, "medallion")->property("size").toReal(), 34);
        EXPECT_EQ(prop(child(card, "medallion"), "symbol"),
                  QuillmereModules::systemImage(*QuillmereModules::fromRawValue(module)));
        EXPECT_EQ(prop(child(card, "chevron"), "name"), QStringLiteral("chevron.right"));
        EXPECT_EQ(child(card, "lift")->property("liftScale").toReal(), 1.025);
        // Clicking each card in turn navigates to its module; the list below keeps that order.
        h.click(card);
    }
    EXPECT_EQ(h.navigated(), modules);
    EXPECT_EQ(prop(find(QStringLiteral("exploreCard:Cloud Cleanup")), "title"),
              QStringLiteral("Cloud Cleanup"));

    // 1040 wide less 48 of padding fits four columns of at least 230: the four cards share one row.
    QObject* explore = page("explore");
    // 1040 - 48 = 992 leaves 992/4 = 248 per column before any gap, over 230, so four columns fit.
    EXPECT_EQ(explore->property("columns").toInt(), 4);
    for (const QString& module : modules) {
        QQuickItem* card = find(QStringLiteral("exploreCard:") + module);
        EXPECT_EQ(card->y(), 0) << module.toStdString();
        EXPECT_GE(card->width(), 230) << module.toStdString();
    }
    // Where three would fit the cards stand two by two, never three over a lone one.
    explore->setProperty("width", 740);
    EXPECT_EQ(explore->property("columns").toInt(), 2);
    explore->setProperty("width", 480);
    EXPECT_EQ(explore->property("columns").toInt(), 2);
    explore->setProperty("width", 460);
    // 460 is too narrow for two columns of 230 with a gap between them, so the cards stack in one
    // column.
    EXPECT_EQ(explore->property("columns").toInt(), 1);
}

TEST_F(SmartScanViewTest, TheFirstAppearanceScansLaterOnesOnlyRefresh)
{
    // Counts health refreshes from before the page opens.
    QSignalSpy refreshes(&h.health(), &MacHealthViewModel::generationChanged);
    openToResults();
    // The first appearance scans once and refreshes health once.
    EXPECT_EQ(h.model().generation(), 1) << "the first appearance scans";
    EXPECT_EQ(refreshes.count(), 1);
    ASSERT_TRUE(h.settle([&] { return h.malware().defsVersion() == 7; }))
        << "the definitions status was loaded";
    // Every opening reads the definitions status at least once.
    const int reads = h.definitionLoads();
    EXPECT_GE(reads, 1);

    // Leaving and coming back: no scan, but the health model and the definitions status again.
    h.close();
    open();
    EXPECT_EQ(h.model().generation(), 1);
    EXPECT_EQ(refreshes.count(), 2);
    ASSERT_TRUE(h.settle([&] { return h.definitionLoads() == reads + 1; }));
}

TEST_F(SmartScanViewTest, BecomingActiveReProbesAccessAndRefreshesHealthAndNothingElseDoes)
{
    // Without full disk access the page shows a banner saying closed folders are left out.
    h.setFullDiskAccess(false);
    openToResults();
    ASSERT_TRUE(visible(find(QStringLiteral("fullDiskAccessBanner"))));
    QQuickItem* banner = find(QStringLiteral("fullDiskAccessBanner"));
    EXPECT_EQ(prop(banner, "message"),
              QStringLiteral(
                  "Quillmere scans only what your user may read, so folders closed to it are left out of "
                  "this scan."));

    QSignalSpy refreshes(&h.health(), &MacHealthViewModel::generationChanged);
    const int probes = h.accessProbes();
    h.setFullDiskAccess(true);
    // Inactive and background states change nothing: access is not probed, health is not refreshed
    // and the banner stays.
    for (AppActivity::State state : {AppActivity::State::Inactive, AppActivity::State::Background}) {
        h.activity().setState(state);
        EXPECT_EQ(h.accessProbes(), probes);
        EXPECT_EQ(refreshes.count(), 0);
        EXPECT_NE(find(QStringLiteral("fullDiskAccessBanner")), nullptr);
    }
    // Only becoming active probes access again and refreshes health; the granted access removes
    // the banner.
    h.activity().setState(AppActivity::State::Active);
    EXPECT_EQ(h.accessProbes(), probes + 1);
    EXPECT_EQ(refreshes.count(), 1);
    EXPECT_EQ(find(QStringLiteral("fullDiskAccessBanner")), nullptr) << "access granted meanwhile";
    // The scan generation stays at 1: becoming active never starts a scan.
    EXPECT_EQ(h.model().generation(), 1) << "becoming active scans nothing";
}

// The module stage in the default 1040 by 700 window (less the 228-wide sidebar and the menu bar, 28 high
// in the built program) and in the smallest one (1000 wide, 660 high below the menu bar).
const QSize kDefaultPageSize(812, 672);
// 1000 wide less the 228 sidebar is 772.
const QSize kMinimumPageSize(772, 660);

// Every visible text item under `item`, depth first.
void collectTexts(QQuickItem* item, std::vector<QQuickItem*>& texts)
{
    // Stops at a hidden or fully transparent item and skips its whole subtree.
    if (item == nullptr || !item->isVisible() || item->opacity() <= 0)
        return;
    // Matches by class name, so any item that inherits QQuickText counts as text.
    if (item->inherits("QQuickText"))
        texts.push_back(item);
    for (QQuickItem* childItem : item->childItems())
        collectTexts(childItem, texts);
}

QRectF sceneRect(const QQuickItem* item)
{
    // Maps the item's own bounds into scene coordinates, so items in different parents can be
    // compared.
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Opens the page in a window of `size` and waits for the first scan's results and the health assessment.
::testing::AssertionResult showResults(test::SmartScanScreenHarness& h, QSize size)
{
    // Returns an AssertionResult, so callers can ASSERT on it with their own case name and go on
    // looping over cases.
    if (!h.open(size))
        return ::testing::AssertionFailure() << h.screen().errors().join(QLatin1Char('\n')).toStdString();
    if (!h.settle([&] { return h.model().phase() == Phase::results && h.health().hasResult(); }))
        return ::testing::AssertionFailure() << "the first scan or the health refresh never ended";
    return ::testing::AssertionSuccess();
}

TEST(SmartScanFitTest, ExploreTextsShowWholeAtTheDefaultSize)
{
    test::SmartScanScreenHarness h;
    ASSERT_TRUE(h.open(kDefaultPageSize)) << h.screen().errors().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(h.settle([&] { return h.malware().defsVersion() == 7; }));
    // For each explore card, the subtitle must not be cut off, must take at most two lines, and
    // the title must fit whole.
    const auto expectWhole = [&](const char* state) {
        for (const char* module : {"Disk", "Files", "Protection", "Cloud Cleanup"}) {
            QQuickItem* card = h.find(QStringLiteral("exploreCard:") + QString::fromUtf8(module));
            ASSERT_NE(card, nullptr) << module;
            QObject* subtitle = child(card, "subtitleText");
            EXPECT_FALSE(subtitle->property("truncated").toBool())
                << state << ", " << module << ": " << prop(subtitle).toStdString();
            EXPECT_LE(subtitle->property("lineCount").toInt(), 2) << state << ", " << module;
            EXPECT_TRUE(child(card, "titleText")->property("fitsWhole").toBool()) << state << ", " << module;
        }
    };
    expectWhole("before any scan");
    // The longest Protection line.
    h.pushMalwareScan({});
    h.malware().scan();
    ASSERT_TRUE(h.settle([&] { return h.malware().phase() == MalwareViewModel::Phase::results; }));
    ASSERT_EQ(prop(h.find(QStringLiteral("exploreCard:Protection")), "subtitle"),
              QStringLiteral("No threats found \u00b7 Built-in checks \u00b7 rules v7"));
    expectWhole("after a malware scan");
    EXPECT_TRUE(h.screen().warnings().isEmpty())
        << h.screen().warnings().join(QLatin1Char('\n')).toStdString();
}

TEST(SmartScanFitTest, TheCircularButtonCoversNoTextAtTheDefaultAndSmallestSizes)
{
    struct Case
    {
        const char* name;
        QSize size;
        bool nearlyFull;
    };
    // Two window sizes, each with a recommendation card or with the all-clear row.
    const Case cases[] = {
        {"default size, a recommendation", kDefaultPageSize, true},
        {"default size, all clear", kDefaultPageSize, false},
        {"smallest size, a recommendation", kMinimumPageSize, true},
        {"smallest size, all clear", kMinimumPageSize, false},
    };
    for (const Case& c : cases) {
        test::SmartScanScreenHarness h;
        h.home().fileWithContent(".cache/big.bin", QByteArray(90'000, 'b'));
        // 462 of 494 GB used with 32 GB free makes the disk nearly full, which brings a
        // recommendation card.
        if (c.nearlyFull)
            h.healthFacts().set([](Facts& facts) {
                facts.volume = MacHealth{462'000'000'000, 494'000'000'000, 32'000'000'000};
            });
        ASSERT_TRUE(showResults(h, c.size)) << c.name;
        QQuickItem* button = h.find(QStringLiteral("circularButton"));
        ASSERT_NE(button, nullptr) << c.name;
        ASSERT_EQ(prop(button), QStringLiteral("Clean")) << c.name;
        auto* scroll = qobject_cast<QQuickItem*>(h.screen().pageObject("scroll"));
        ASSERT_NE(scroll, nullptr);
        const QRectF buttonRect = sceneRect(button);
        // How far the content can scroll; zero when it all fits, so the three positions below fall
        // on the top.
        const qreal end = std::max(0.0, scroll->property("contentHeight").toReal() - scroll->height());
        // Checks the top, the middle and the end of the scroll range.
        for (const qreal at : {0.0, end / 2, end}) {
            scroll->setProperty("contentY", at);
            // Waits 50 ms so the content settles at the new position before texts are collected.
            h.screen().wait(50);
            std::vector<QQuickItem*> texts;
            collectTexts(scroll, texts);
            ASSERT_FALSE(texts.empty());
            const QRectF viewport = sceneRect(scroll);
            for (const QQuickItem* text : texts) {
                // Only the part of a text inside the scroll viewport counts, since text scrolled
                // out of view may lie under the button.
                const QRectF shown = sceneRect(text).intersected(viewport);
                // A text that shows must not meet the button's rectangle at all.
                EXPECT_TRUE(shown.isEmpty() || !shown.intersects(buttonRect))
                    << c.name << ", scrolled to " << at << ": the button covers \""
                    << prop(text).toStdString() << '"';
            }
        }
        EXPECT_TRUE(h.screen().warnings().isEmpty()) << c.name;
    }
}

// At rest, as the page first shows, the scroll area's last line lies whole inside it and above the round
// button, at the default and the smallest size: the edge above the button cuts no text in half, and
// moves up from the button only as far as the line it would have cut. The all-clear line, which that
// edge cut at the default size, shows whole or not at all, over the results list and over the tidy state.
TEST(SmartScanFitTest, AtRestTheLastLineShowsWholeAboveTheCircularButton)
{
    struct Case
    {
        const char* name;
        QSize size;
        bool junk;
    };
    const Case cases[] = {
        {"default size, the results list", kDefaultPageSize, true},
        {"default size, tidy", kDefaultPageSize, false},
        {"smallest size, the results list", kMinimumPageSize, true},
        {"smallest size, tidy", kMinimumPageSize, false},
    };
    for (const Case& c : cases) {
        test::SmartScanScreenHarness h;
        if (c.junk)
            h.home().fileWithContent(".cache/big.bin", QByteArray(90'000, 'b'));
        ASSERT_TRUE(showResults(h, c.size)) << c.name;
        // Waits for the window to come to rest, so positions are read as the page first settles.
        ASSERT_TRUE(test::cameToRest(h.screen().window())) << c.name;
        QQuickItem* button = h.find(QStringLiteral("circularButton"));
        ASSERT_NE(button, nullptr) << c.name;
        ASSERT_EQ(prop(button), c.junk ? QStringLiteral("Clean") : QStringLiteral("Re-scan")) << c.name;
        auto* scroll = qobject_cast<QQuickItem*>(h.screen().pageObject("scroll"));
        ASSERT_NE(scroll, nullptr);
        // At rest the content has not scrolled.
        ASSERT_EQ(scroll->property("contentY").toReal(), 0.0) << c.name << ": not at rest";
        const QRectF viewport = sceneRect(scroll);
        const qreal buttonTop = sceneRect(button).top();
        // The scroll area must end at or above the button's top.
        EXPECT_LE(viewport.bottom(), buttonTop) << c.name << ": the scroll area reaches under the button";
        std::vector<QQuickItem*> texts;
        collectTexts(scroll, texts);
        const QQuickItem* allClear = h.find(QStringLiteral("allClearText"));
        ASSERT_NE(allClear, nullptr) << c.name;
        // The all-clear text must be among the visible texts collected.
        ASSERT_NE(std::find(texts.begin(), texts.end(), allClear), texts.end()) << c.name;
        // The edge lies at the button, or at the top of the line that did not fit above it.
        bool edgeAtALine = viewport.bottom() >= buttonTop - 0.5;
        for (const QQuickItem* text : texts) {
            const QRectF whole = sceneRect(text);
            const QRectF shown = whole.intersected(viewport);
            // A text whose top lies within half a pixel of the viewport's bottom is the line that
            // did not fit, and the edge stops there.
            if (std::abs(whole.top() - viewport.bottom()) < 0.5)
                edgeAtALine = true;
            // Every text is either wholly outside the viewport or wholly inside it and above the
            // button.
            EXPECT_TRUE(shown.isEmpty() || (shown == whole && whole.bottom() <= buttonTop))
                << c.name << ": \"" << prop(text).toStdString() << "\" lies at " << whole.top() << ".."
                << whole.bottom() << ", the scroll area ends at " << viewport.bottom()
                << " and the button begins at " << buttonTop;
        }
        EXPECT_TRUE(edgeAtALine) << c.name << ": the scroll area ends at " << viewport.bottom()
                                 << ", above the button at " << buttonTop << " and at no line";
        const QRectF line = sceneRect(allClear);
        const QRectF lineShown = line.intersected(viewport);
        // The all-clear line shows whole or not at all.
        EXPECT_TRUE(lineShown.isEmpty() || lineShown == line)
            << c.name << ": the all-clear line lies at " << line.top() << ".." << line.bottom()
            << ", the scroll area ends at " << viewport.bottom() << " and the button begins at " << buttonTop;
        EXPECT_TRUE(h.screen().warnings().isEmpty()) << c.name;
    }
}

} // namespace
} // namespace qm
