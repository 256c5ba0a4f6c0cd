/*
 * Drives the health page through HealthScreenFixture, which supplies the facts the assessment
 * reads (volume, memory and uptime sample, battery, login items, or a ready-made result), opens
 * the page in a window, and records where buttons navigate and which recommendations were
 * dismissed. Each test builds a fresh fixture and sets its facts. It opens the page and waits for
 * an assessment through openSettled or settled(), then finds items by object name and checks their
 * properties, clicking buttons to check navigation. After a later set(), the tests trigger a
 * refresh before reading the page again. The last two tests host the score ring alone, in inline
 * QML, through ScreenHarness.
 */
#include "HealthScreenFixture.h"
#include "ScreenReaderSwitch.h"
#include "support/FormatsLocale.h"
#include "support/InstalledCatalogue.h"

#include <QAccessible>
#include <QColor>
#include <QPointer>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace qm {
namespace {

using test::HealthScreenFixture;
using Facts = HealthScreenFixture::Facts;

// Tall enough that every card of a full list lies inside the window, so it can be clicked.
const QSize kPageSize(900, 1400);
// Decimal gigabyte in bytes. Volume sizes below are built from it, so 950 * GB used of 1000 * GB
// shows as 95%.
constexpr qint64 GB = 1'000'000'000;

// Gives "<missing>" for an absent item, so a missing item fails the string comparison with a
// readable value instead of dereferencing null.
QString textOf(const QQuickItem* item)
{
    return item != nullptr ? item->property("text").toString() : QStringLiteral("<missing>");
}

// Reads one named property of a metric tile, such as value, caption, title, icon or lead, found by
// its object name. An absent tile reads as "<missing>".
QString tileText(HealthScreenFixture& f, const char* tile, const char* part)
{
    QQuickItem* item = f.screen().find(QString::fromUtf8(tile));
    return item != nullptr ? item->property(part).toString() : QStringLiteral("<missing>");
}

// Gives -1 for an absent tile, a value none of the expected severities in these tests (0 to 3)
// uses.
int tileSeverity(HealthScreenFixture& f, const char* tile)
{
    QQuickItem* item = f.screen().find(QString::fromUtf8(tile));
    return item != nullptr ? item->property("severity").toInt() : -1;
}

// A card exposes its action button as an item-valued property. A null card gives null, which is
// then handed to click as it is.
QQuickItem* buttonOf(QQuickItem* card)
{
    return card != nullptr ? card->property("button").value<QQuickItem*>() : nullptr;
}

// Builds a warning-severity recommendation with an empty first field, a fixed body and an "Open"
// action. The target defaults to none, and one test passes files to check navigation.
HealthRecommendation warning(const QString& title, HealthTarget target = HealthTarget::none)
{
    return HealthRecommendation{QString(),
                                title,
                                QStringLiteral("Something to look at."),
                                HealthSeverity::warning,
                                QStringLiteral("Open"),
                                target};
}

// Opens the page and waits for its first assessment.
void openSettled(HealthScreenFixture& f)
{
    // On a failed load the message lists the QML errors the screen collected.
    ASSERT_TRUE(f.open(kPageSize)) << f.screen().errors().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(f.settled()) << "no assessment on screen";
    // The cards' rise.
    f.screen().wait(50);
}

// The armed gate holds the assessment back, so the page can be seen in the state it shows before
// any result exists.
TEST(MacHealthViewTest, BeforeTheFirstResultOnlyTheHeaderAndTheCheckingStateShow)
{
    HealthScreenFixture f;
    f.gate().arm();
    ASSERT_TRUE(f.open(kPageSize)) << f.screen().errors().join(QLatin1Char('\n')).toStdString();
    // The gate reports holding once the page's refresh has reached it, which proves the appearance
    // started a refresh.
    ASSERT_TRUE(f.screen().settle([&] { return f.gate().holding(); })) << "the page did not refresh";
    // Generation counts refreshes of the model. Opening the page accounts for exactly one.
    EXPECT_EQ(f.model().generation(), 1) << "one refresh on appearance";

    EXPECT_EQ(f.screen().contentName(), QStringLiteral("checkingState"));
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("checkingText"))),
              QStringLiteral("Checking your computer\u2026"));
    auto* header = qobject_cast<QQuickItem*>(f.screen().pageObject("header"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->property("title").toString(), QStringLiteral("System Health"));
    EXPECT_EQ(header->property("subtitle").toString(),
              QStringLiteral(
                  "A single score for your computer, with one-tap fixes for anything that needs attention."));
    EXPECT_EQ(header->property("icon").toString(), QStringLiteral("heart.text.square"));
    // None of the result parts may exist while checking, not even hidden.
    for (const char* part : {"heroCard", "metricRow", "recommendations", "scoreRing"})
        EXPECT_EQ(f.screen().find(QString::fromUtf8(part)), nullptr) << part;
    auto* checking = f.screen().find(QStringLiteral("checkingState"));
    // The checking state fills the page's width and at least 300 pixels of height.
    EXPECT_GE(checking->height(), 300);
    EXPECT_EQ(checking->width(), f.screen().page()->width());

    // Releasing the gate lets the held assessment finish. The page then swaps the checking state
    // for the hero card.
    f.gate().release();
    ASSERT_TRUE(f.settled());
    EXPECT_NE(f.screen().find(QStringLiteral("heroCard")), nullptr);
    EXPECT_EQ(f.screen().find(QStringLiteral("checkingState")), nullptr);
    // Any QML warning during the test fails it, with the warnings listed.
    EXPECT_TRUE(f.screen().warnings().isEmpty())
        << f.screen().warnings().join(QLatin1Char('\n')).toStdString();
}

// The fixture's default facts raise no issue, so the list holds only the all-clear card. The
// separate allCaughtUp line stays absent because the list is not empty.
TEST(MacHealthViewTest, WithNothingNotableOnlyTheAllClearIsListed)
{
    HealthScreenFixture f;
    openSettled(f);

    EXPECT_EQ(f.cardIds(), QStringList{QStringLiteral("Everything looks great")});
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("summaryText"))),
              QStringLiteral("No issues found \u2014 your computer is in great shape."));
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("ratingText"))), QStringLiteral("Excellent"));
    EXPECT_EQ(f.screen().find(QStringLiteral("allCaughtUp")), nullptr);
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("uptimeText"))),
              QStringLiteral("Up 2d 3h \u00b7 Debian GNU/Linux 12 (bookworm)"));
    // A clean assessment scores 100, drawn in the good colour at 150 by 150.
    auto* ring = f.screen().find(QStringLiteral("scoreRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->property("score").toInt(), 100);
    EXPECT_EQ(ring->property("color").value<QColor>(), QColor(54, 210, 122)) << "the good colour";
    EXPECT_EQ(ring->width(), 150);
    EXPECT_EQ(ring->height(), 150);

    // The all-clear leads to Smart Scan.
    f.screen().click(buttonOf(f.card(QStringLiteral("Everything looks great"))));
    // navigated() accumulates every destination a click asked for, here exactly one.
    EXPECT_EQ(f.navigated(), QStringList{QStringLiteral("Smart Scan")});
    EXPECT_TRUE(f.screen().warnings().isEmpty())
        << f.screen().warnings().join(QLatin1Char('\n')).toStdString();
}

TEST(MacHealthViewTest, OpenMalwareFindingsTakeThePlaceOfEveryAllClearWordOnThePage)
{
    HealthScreenFixture f;
    openSettled(f);
    const QColor warningColour(246, 162, 60);

    // What the container tells the page after a malware scan that found threats and left them: the
    // recommendation that leads to them stands under the heading, alone.
    const QString review = QStringLiteral("Review %n detected item(s)");
    // The finding count reaches the page without a refresh, so the test waits on the card list
    // rather than on settled(). The card's id keeps the %n placeholder, while its shown title has
    // the count filled in and the plural resolved.
    f.model().setOpenMalwareFindings(3);
    ASSERT_TRUE(f.screen().settle([&] { return f.cardIds() == QStringList{review}; }));
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("summaryText"))),
              QStringLiteral("Threats found by the malware scan are still on your computer."));
    QQuickItem* card = f.card(review);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(textOf(card->property("titleText").value<QQuickItem*>()),
              QStringLiteral("Review 3 detected items"));
    f.screen().click(buttonOf(card));
    EXPECT_EQ(f.navigated(), QStringList{QStringLiteral("Protection/Malware")})
        << "the button opens the findings";
    QQuickItem* rating = f.screen().find(QStringLiteral("ratingText"));
    EXPECT_EQ(textOf(rating), QStringLiteral("Needs attention"));
    ASSERT_NE(rating, nullptr);
    // The rating takes the warning colour, the same one the Fair rating uses further down.
    EXPECT_EQ(rating->property("color").value<QColor>(), warningColour);
    EXPECT_EQ(f.screen().find(QStringLiteral("allCaughtUp")), nullptr) << "no all-clear beside threats";
    // The score ring still shows 100, so threats change the words and the rating but not the
    // score.
    EXPECT_EQ(f.screen().find(QStringLiteral("scoreRing"))->property("score").toInt(), 100)
        << "the score does not count threats";

    // Re-check judges the same facts again: still no all-clear.
    f.screen().click(f.screen().find(QStringLiteral("recheckButton")));
    // Re-check runs a new assessment on unchanged facts. The malware card must survive it.
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("ratingText"))), QStringLiteral("Needs attention"));
    EXPECT_EQ(f.screen().find(QStringLiteral("allCaughtUp")), nullptr);

    // A real issue beside the threats: both are counted; the rating stays the warning one.
    f.set([](Facts& facts) { facts.sample = HealthScreenFixture::sampleUp(15); });
    f.screen().click(f.screen().find(QStringLiteral("recheckButton")));
    ASSERT_TRUE(f.settled());
    // Two cards, the malware review and the restart reminder, so the summary switches to the
    // plural count.
    ASSERT_TRUE(f.screen().settle([&] { return f.cardIds().size() == 2; }));
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("summaryText"))),
              QStringLiteral("2 items need your attention."));
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("ratingText"))), QStringLiteral("Needs attention"));

    // The threats gone and the reminder acknowledged: the all-clear words come back.
    f.model().setOpenMalwareFindings(0);
    // Clearing the findings and acknowledging the reminder leaves no card at all. Only then do the
    // allCaughtUp line and the Excellent rating return.
    f.model().dismiss(QStringLiteral("Time to restart#2"));
    ASSERT_TRUE(f.screen().settle([&] { return f.cardIds().isEmpty(); }));
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("allCaughtUp"))),
              QStringLiteral("You're all caught up."));
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("summaryText"))),
              QStringLiteral("No issues found \u2014 your computer is in great shape."));
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("ratingText"))), QStringLiteral("Excellent"));
    EXPECT_TRUE(f.screen().warnings().isEmpty())
        << f.screen().warnings().join(QLatin1Char('\n')).toStdString();
}

// The startup-items and restart recommendations raised here are not shown. Only the all-clear card
// is listed, and the page reads as if nothing were found.
TEST(MacHealthViewTest, InformationalRecommendationsAreHiddenBesideTheAllClear)
{
    HealthScreenFixture f;
    f.set([](Facts& facts) {
        facts.loginItems = 5;
        facts.sample = HealthScreenFixture::sampleUp(7);
    });
    openSettled(f);

    // The model's result really holds three recommendations, so the hiding is done by the page,
    // not by the rules.
    ASSERT_EQ(f.model().result()->recommendations.size(), 3u)
        << "several startup items, consider a restart, all clear";
    EXPECT_EQ(f.cardIds(), QStringList{QStringLiteral("Everything looks great")});
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("summaryText"))),
              QStringLiteral("No issues found \u2014 your computer is in great shape."));
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("ratingText"))), QStringLiteral("Excellent"));
}

TEST(MacHealthViewTest, AnAcknowledgedRestartReminderLeavesAndReCheckBringsItBackInTheSameWeek)
{
    HealthScreenFixture f;
    f.set([](Facts& facts) { facts.sample = HealthScreenFixture::sampleUp(15); });
    openSettled(f);

    const QString reminder = QStringLiteral("Time to restart#2");
    // The reminder's card id carries a "#2" suffix beyond its title, and the tests match it whole.
    EXPECT_EQ(f.cardIds(), QStringList{reminder});
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("summaryText"))),
              QStringLiteral("1 item needs your attention."));
    // With one issue showing, the rating is Fair in the warning colour even though the score is
    // 90.
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("ratingText"))), QStringLiteral("Fair"))
        << "score 90, capped";
    EXPECT_EQ(f.screen().find(QStringLiteral("ratingText"))->property("color").value<QColor>(),
              QColor(246, 162, 60));

    // "Got it" acknowledges: nothing is opened, the card fades out.
    QQuickItem* card = f.card(reminder);
    // The reminder's button is an acknowledgement: it records a dismissal and navigates nowhere.
    f.screen().click(buttonOf(card));
    EXPECT_TRUE(f.navigated().isEmpty());
    EXPECT_EQ(f.model().dismissedList(), QStringList{reminder});
    auto* list = f.screen().find(QStringLiteral("recommendationList"), nullptr);
    // The list item disappears at once, while the cards' own removal is awaited next.
    EXPECT_EQ(list, nullptr) << "the emptied list hides at once";
    ASSERT_TRUE(f.screen().settle([&] { return f.cardIds().isEmpty(); }));
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("allCaughtUp"))),
              QStringLiteral("You're all caught up."));
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("summaryText"))),
              QStringLiteral("No issues found \u2014 your computer is in great shape."));
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("ratingText"))), QStringLiteral("Excellent"))
        << "the rating follows the score alone";
    // After the dismissal the score stays 90 but the rating reads Excellent, because no issue is
    // left on screen.
    EXPECT_EQ(f.screen().find(QStringLiteral("scoreRing"))->property("score").toInt(), 90);

    // Re-check, still in the third week of uptime.
    f.set([](Facts& facts) { facts.sample = HealthScreenFixture::sampleUp(20); });
    // Re-check both clears the acknowledged list and starts the second refresh. The reminder
    // therefore comes back while uptime still calls for it.
    f.screen().click(f.screen().find(QStringLiteral("recheckButton")));
    EXPECT_TRUE(f.model().dismissedList().isEmpty());
    EXPECT_EQ(f.model().generation(), 2);
    ASSERT_TRUE(f.settled());
    ASSERT_TRUE(f.screen().settle([&] { return f.cardIds() == QStringList{reminder}; }));
    EXPECT_EQ(f.screen().find(QStringLiteral("allCaughtUp")), nullptr);
    EXPECT_TRUE(f.screen().warnings().isEmpty())
        << f.screen().warnings().join(QLatin1Char('\n')).toStdString();
}

// Checks that an acknowledged card is kept while it fades, instead of being removed at once.
TEST(MacHealthViewTest, TheCardOfAnAcknowledgedRecommendationFadesOutOverAFifthOfASecond)
{
    HealthScreenFixture f;
    f.set([](Facts& facts) {
        facts.sample = HealthScreenFixture::sampleUp(15);
        facts.loginItems = 9;
    });
    openSettled(f);
    // Further wait so both cards are in place before their order is read.
    f.screen().wait(600);
    ASSERT_EQ(f.cardIds(),
              (QStringList{QStringLiteral("Lots of startup items"), QStringLiteral("Time to restart#2")}));

    QQuickItem* list = f.screen().find(QStringLiteral("recommendationList"));
    ASSERT_NE(list, nullptr);
    // 200 ms, the fifth of a second in the test name.
    EXPECT_EQ(list->property("removeDuration").toInt(), 200);
    // QPointer turns into null if the card item is deleted, so the checks below can tell "removed"
    // from "fading".
    const QPointer<QQuickItem> card = f.card(QStringLiteral("Time to restart#2"));
    f.screen().click(buttonOf(card));
    // Not dropped at once: it stays on screen while it fades.
    ASSERT_TRUE(f.screen().settle([&] { return card.isNull() || card->opacity() < 1.0; }));
    ASSERT_FALSE(card.isNull()) << "the card was dropped instead of fading out";
    EXPECT_GT(card->opacity(), 0.0);
    // The card leaves once the fade ends, and the other card stays.
    ASSERT_TRUE(f.screen().settle([&] { return f.card(QStringLiteral("Time to restart#2")) == nullptr; }));
    EXPECT_EQ(f.cardIds(), QStringList{QStringLiteral("Lots of startup items")});
}

// A default-constructed MacHealth stands for a volume that could not be read. The tile shows a
// dash and a caption, with severity 0.
TEST(MacHealthViewTest, AnUnreadableVolumeShowsADashAndSaysSo)
{
    HealthScreenFixture f;
    f.set([](Facts& facts) { facts.volume = MacHealth{}; });
    openSettled(f);
    EXPECT_EQ(tileText(f, "storageTile", "value"), QStringLiteral("\u2014"));
    EXPECT_EQ(tileText(f, "storageTile", "caption"), QStringLiteral("Couldn't read disk"));
    EXPECT_EQ(tileSeverity(f, "storageTile"), 0);

    // The other tiles, for the record.
    EXPECT_EQ(tileText(f, "memoryTile", "value"), QStringLiteral("38%"));
    EXPECT_EQ(tileText(f, "memoryTile", "caption"), QStringLiteral("6 GB of 16 GB"));
    EXPECT_EQ(tileText(f, "batteryTile", "value"), QStringLiteral("\u2014"));
    EXPECT_EQ(tileText(f, "batteryTile", "caption"), QStringLiteral("No battery"));
    EXPECT_EQ(tileText(f, "storageTile", "title"), QStringLiteral("Storage"));
    EXPECT_EQ(tileText(f, "memoryTile", "icon"), QStringLiteral("memorychip"));
    EXPECT_EQ(tileText(f, "startupTile", "icon"), QStringLiteral("power"));
}

TEST(MacHealthViewTest, TheStartupTileCountsLoginItems)
{
    // One row per login-item count. The caption is singular only at 1, so 0 and 8 read in the
    // plural, and the severity rises from 1 to 2 between 8 and 9 items.
    const struct
    {
        int count;
        const char* caption;
        int severity;
    } rows[] = {
        {1, "login item", 1},
        {8, "login items", 1},
        {9, "login items", 2},
        {0, "login items", 1},
    };
    HealthScreenFixture f;
    openSettled(f);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count);
        f.set([&](Facts& facts) { facts.loginItems = row.count; });
        // The changed facts only reach the tile through a refresh, which is awaited before
        // reading.
        f.model().refresh();
        ASSERT_TRUE(f.settled());
        EXPECT_EQ(tileText(f, "startupTile", "value"), QString::number(row.count));
        EXPECT_EQ(tileText(f, "startupTile", "caption"), QString::fromUtf8(row.caption));
        EXPECT_EQ(tileSeverity(f, "startupTile"), row.severity);
    }
}

// The Startup tile's count and its words are one sentence: a catalogue that writes the words first gets
// them over the figure, the rest under the title, and the figure in the formats locale.
TEST(MacHealthViewTest, TheStartupTileReadsItsCountAsTheLanguageWritesIt)
{
    // Installs a translation catalogue whose sentence puts the words before the count, so the tile
    // must move them into its lead line.
    const test::InstalledCatalogue french(QStringLiteral(QM_REORDERED_CATALOGUE));
    ASSERT_TRUE(french.loaded()) << QM_REORDERED_CATALOGUE;
    // Formats follow the French locale separately from the catalogue. 1234 is grouped with a
    // narrow no-break space.
    const test::FormatsLocale locale(QLocale(QLocale::French, QLocale::France));
    HealthScreenFixture f;
    f.set([](Facts& facts) { facts.loginItems = 1234; });
    openSettled(f);
    EXPECT_EQ(tileText(f, "startupTile", "lead"), QStringLiteral("Au d\u00e9marrage\u00a0:"));
    EXPECT_EQ(tileText(f, "startupTile", "value"), QStringLiteral("1\u202f234"));
    EXPECT_EQ(tileText(f, "startupTile", "caption"), QStringLiteral("\u00e9l\u00e9ments"));
    QQuickItem* tile = f.screen().find(QStringLiteral("startupTile"));
    ASSERT_NE(tile, nullptr);
    auto* lead = tile->property("leadText").value<QQuickItem*>();
    auto* value = tile->property("valueText").value<QQuickItem*>();
    ASSERT_NE(lead, nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(lead->isVisible());
    // The bottom of the lead text must lie no lower than the top of the value, with half a pixel
    // of slack for rounding.
    EXPECT_LT(lead->mapToScene(QPointF(0, lead->height())).y(), value->mapToScene(QPointF()).y() + 0.5)
        << "the words before the figure stand over it";
    // The other tiles have no words before their value.
    EXPECT_FALSE(f.screen()
                     .find(QStringLiteral("memoryTile"))
                     ->property("leadText")
                     .value<QQuickItem*>()
                     ->isVisible());
}

// Each rule's recommendation is raised by one fact below. Clicking the cards in order shows where
// each leads.
TEST(MacHealthViewTest, EachTargetTheRulesProduceOpensItsModule)
{
    HealthScreenFixture f;
    // A battery that is present but at 60% of its capacity raises the worn-battery recommendation.
    BatteryInfo worn = BatteryInfo::unavailable();
    worn.isPresent = true;
    worn.healthPercent = 60;
    worn.chargePercent = 50;
    f.set([&](Facts& facts) {
        facts.volume = MacHealth{950 * GB, 1000 * GB, 50 * GB};
        facts.sample = HealthScreenFixture::sampleUp(14);
        // Using all of the memory raises the memory-pressure recommendation.
        facts.sample.usedRAM = facts.sample.totalRAM;
        facts.battery = worn;
        facts.loginItems = 9;
    });
    openSettled(f);
    // Extra wait so all five cards are in place before their ids are read in order.
    f.screen().wait(700);

    const QStringList ids{QStringLiteral("Disk is almost full"), QStringLiteral("Battery is worn out"),
                          QStringLiteral("Memory is under pressure"), QStringLiteral("Lots of startup items"),
                          QStringLiteral("Time to restart#2")};
    ASSERT_EQ(f.cardIds(), ids);
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("summaryText"))),
              QStringLiteral("5 items need your attention."));
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("ratingText"))), QStringLiteral("Needs attention"));
    // With five issues the score falls to 20 and the storage tile reaches severity 3.
    EXPECT_EQ(f.screen().find(QStringLiteral("scoreRing"))->property("score").toInt(), 20);
    EXPECT_EQ(tileText(f, "storageTile", "value"), QStringLiteral("95%"));
    EXPECT_EQ(tileSeverity(f, "storageTile"), 3);
    EXPECT_EQ(tileText(f, "batteryTile", "value"), QStringLiteral("60%"));
    EXPECT_EQ(tileText(f, "batteryTile", "caption"), QStringLiteral("maximum capacity"));

    // Each row's expected list is cumulative, since navigated() keeps every earlier destination.
    // Both startup items and memory lead to Performance, hence the repeat.
    const struct
    {
        // Refers into ids, which outlives the loop.
        const QString& id;
        QStringList navigated;
    } rows[] = {
        {ids[0], {QStringLiteral("Cleanup")}},
        {ids[1], {QStringLiteral("Cleanup"), QStringLiteral("Battery")}},
        {ids[2], {QStringLiteral("Cleanup"), QStringLiteral("Battery"), QStringLiteral("Performance")}},
        {ids[3],
         {QStringLiteral("Cleanup"), QStringLiteral("Battery"), QStringLiteral("Performance"),
          QStringLiteral("Performance")}},
        // The restart reminder leads nowhere: it is only acknowledged.
        {ids[4],
         {QStringLiteral("Cleanup"), QStringLiteral("Battery"), QStringLiteral("Performance"),
          QStringLiteral("Performance")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id.toStdString());
        f.screen().click(buttonOf(f.card(row.id)));
        EXPECT_EQ(f.navigated(), row.navigated);
    }
    // Only the restart reminder was dismissed. The cards that navigate are not acknowledged by the
    // click.
    EXPECT_EQ(f.model().dismissedList(), QStringList{ids[4]});
    EXPECT_TRUE(f.screen().warnings().isEmpty())
        << f.screen().warnings().join(QLatin1Char('\n')).toStdString();
}

TEST(MacHealthViewTest, ConstructedResultsCountEveryVisibleIssueAndReachFiles)
{
    HealthScreenFixture f;
    // A ready-made result bypasses the rules. Its score of 52 with twelve warnings reads Fair, and
    // every card is listed and counted.
    HealthAssessment::Result twelve{52, {}};
    for (int i = 0; i < 12; ++i)
        twelve.recommendations.push_back(warning(QStringLiteral("Issue ") + QString::number(i + 1)));
    f.set([&](Facts& facts) { facts.result = twelve; });
    openSettled(f);
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("summaryText"))),
              QStringLiteral("12 items need your attention."));
    EXPECT_EQ(f.cardIds().size(), 12);
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("ratingText"))), QStringLiteral("Fair"));

    // A result with the files target shows that this target navigates to Files.
    const HealthAssessment::Result one{88, {warning(QStringLiteral("Tidy your files"), HealthTarget::files)}};
    f.set([&](Facts& facts) { facts.result = one; });
    f.model().refresh();
    ASSERT_TRUE(f.settled());
    ASSERT_TRUE(
        f.screen().settle([&] { return f.cardIds() == QStringList{QStringLiteral("Tidy your files")}; }));
    EXPECT_EQ(textOf(f.screen().find(QStringLiteral("summaryText"))),
              QStringLiteral("1 item needs your attention."));
    f.screen().click(buttonOf(f.card(QStringLiteral("Tidy your files"))));
    EXPECT_EQ(f.navigated(), QStringList{QStringLiteral("Files")});
    // A navigating card is not dismissed by its click.
    EXPECT_TRUE(f.model().dismissedList().isEmpty());
}

TEST(MacHealthViewTest, ThePageRefreshesWhenTheApplicationBecomesActiveAndOnEveryAppearance)
{
    HealthScreenFixture f;
    openSettled(f);
    EXPECT_EQ(f.model().generation(), 1);

    // Going inactive or to the background does not refresh. Only a return to Active does.
    f.activity().setState(AppActivity::State::Inactive);
    f.activity().setState(AppActivity::State::Background);
    EXPECT_EQ(f.model().generation(), 1) << "leaving refreshes nothing";
    f.activity().setState(AppActivity::State::Active);
    EXPECT_EQ(f.model().generation(), 2);
    ASSERT_TRUE(f.settled());

    // No timer: time passing refreshes nothing.
    f.clock().advance(std::chrono::minutes(10));
    f.screen().wait(100);
    EXPECT_EQ(f.model().generation(), 2);

    // Shown again (the shell makes the page anew each time).
    f.screen().close();
    ASSERT_TRUE(f.open(kPageSize));
    EXPECT_EQ(f.model().generation(), 3);
    EXPECT_EQ(f.screen().contentName(), QStringLiteral("resultState"))
        << "the last assessment stays on screen";
}

// The ring alone, its score set directly.
constexpr const char* kRingHostQml = R"(
import QtQuick
import Quillmere.Screens

Item {
    property int score: 0
    readonly property alias page: ring
    HealthScoreRing {
        id: ring
        objectName: "scoreRing"
        width: 150
        height: 150
        score: parent.score
        color: "#36d27a"
    }
}
)";

// The ring's figures are written in the formats locale's digits, the highest score too, on screen and
// in what a reader hears.
TEST(HealthScoreRingTest, ItsFiguresTakeTheLocalesDigits)
{
    // The screen-reader switch turns accessibility on, so the ring has an accessible interface to
    // query.
    const test::ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn());
    test::ScreenHarness h;
    // Under the Egyptian Arabic formats locale both the caption and the accessible name must use
    // that locale's digits, including for 100.
    const test::FormatsLocale arabic(QLocale(QLocale::Arabic, QLocale::Egypt));
    ASSERT_TRUE(h.open(kRingHostQml, {}, QSize(200, 200)))
        << h.errors().join(QLatin1Char('\n')).toStdString();
    // The host's score is bound into the ring, so setting it on the host updates the ring.
    h.host()->setProperty("score", 57);
    QQuickItem* ring = h.page();
    EXPECT_EQ(textOf(ring->property("captionText").value<QQuickItem*>()),
              QStringLiteral("out of \u0661\u0660\u0660"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(ring);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name),
              QStringLiteral("Health score \u0665\u0667 out of \u0661\u0660\u0660"));
}

TEST(HealthScoreRingTest, DrawsAtLeastADotAndClosesAtOneHundred)
{
    const struct
    {
        int score;
        double fraction;
        bool closed;
    } rows[] = {{0, 0.001, false}, {57, 0.57, false}, {100, 1.0, true}, {1, 0.01, false}};
    test::ScreenHarness h;
    ASSERT_TRUE(h.open(kRingHostQml, {}, QSize(200, 200)))
        << h.errors().join(QLatin1Char('\n')).toStdString();
    QQuickItem* ring = h.page();
    auto* gauge = ring->property("ring").value<QQuickItem*>();
    ASSERT_NE(gauge, nullptr);
    // Fixed drawing parameters: a 13 pixel line, a 700 ms ease, and an arc that fades from the
    // ring colour to the same colour at 0.6 alpha.
    EXPECT_EQ(gauge->property("lineWidth").toDouble(), 13);
    EXPECT_EQ(gauge->property("duration").toInt(), 700);
    EXPECT_EQ(gauge->property("arcStartColor").value<QColor>(), QColor(54, 210, 122));
    EXPECT_EQ(gauge->property("arcEndColor").value<QColor>(),
              QColor::fromRgbF(54 / 255.0f, 210 / 255.0f, 122 / 255.0f, 0.6f));
    EXPECT_NEAR(gauge->property("shadowColor").value<QColor>().alphaF(), 0.5, 1e-3);
    EXPECT_EQ(textOf(ring->property("captionText").value<QQuickItem*>()), QStringLiteral("out of 100"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.score);
        h.host()->setProperty("score", row.score);
        // drawnFraction jumps to the target at once. shownFraction eases there over the duration,
        // hence the settle.
        EXPECT_DOUBLE_EQ(gauge->property("drawnFraction").toDouble(), row.fraction);
        // The arc eases to its new length.
        ASSERT_TRUE(h.settle([&] { return gauge->property("shownFraction").toDouble() == row.fraction; }));
        EXPECT_EQ(gauge->property("fullCircle").toBool(), row.closed);
        // An open score draws the arc item and a full score swaps it for fullArc, never both.
        EXPECT_EQ(h.find(QStringLiteral("arc")) != nullptr, !row.closed) << "the open arc";
        EXPECT_EQ(h.find(QStringLiteral("fullArc")) != nullptr, row.closed) << "the closed ring";
        EXPECT_EQ(textOf(ring->property("scoreText").value<QQuickItem*>()), QString::number(row.score));
    }
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace qm
