/*
 * Drives the cleanup page end to end over a fixture home held by CleanupScreenHarness. Files are
 * made under the home and the page is opened. Clicks, screen-reader actions, clock advances and
 * app-activity changes then move the model through idle, scanning, results, cleaning, undo and
 * emptying the Trash. Gates on the scan's and the Trash's file-system steps hold the work mid-step
 * so passing states can be read, then release it. The helpers find page items by object name and
 * read them without dereferencing null, so a missing item fails an expectation instead of
 * crashing. buildJunk must run before open so the scan sees the files.
 */
#include "CleanupScreenHarness.h"
#include "ScreenReaderSwitch.h"
#include "core/model/Formatting.h"
#include "platform/Workspace.h"
#include "support/PrivilegeDrop.h"
#include "support/SizeOracle.h"

#include <QAccessible>
#include <QColor>
#include <QDateTime>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

// Shows texts as text in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Phase = CleanupViewModel::Phase;

// Returns "<missing>" for null, so a lookup that found nothing shows in the failure message
// instead of crashing.
QString prop(const QObject* object, const char* name = "text")
{
    return object != nullptr ? object->property(name).toString() : QStringLiteral("<missing>");
}

// Null yields an invalid QColor, which sameColour never accepts.
QColor colour(const QObject* object, const char* name = "color")
{
    return object != nullptr ? object->property(name).value<QColor>() : QColor();
}

// Reads an object-valued property, the way page items expose their named parts; null in gives null
// out.
QObject* child(const QObject* object, const char* property)
{
    return object != nullptr ? object->property(property).value<QObject*>() : nullptr;
}

// Null and non-items count as hidden, so a part that is not a QQuickItem never passes a visibility
// check.
bool visible(const QObject* object)
{
    const auto* item = qobject_cast<const QQuickItem*>(object);
    return item != nullptr && item->isVisible();
}

// Whether `actual` is `expected` to within one step of 8 bits in every component.
bool sameColour(const QColor& actual, const QColor& expected)
{
    // The tolerance is one 8-bit step: an alpha of 0.64 stored as 163/255 ≈ 0.639 still matches.
    const auto close = [](float a, float b) { return std::abs(a - b) <= 1.0f / 255; };
    return actual.isValid() && close(actual.redF(), expected.redF()) &&
           close(actual.greenF(), expected.greenF()) && close(actual.blueF(), expected.blueF()) &&
           close(actual.alphaF(), expected.alphaF());
}

QColor rgba(int r, int g, int b, double a = 1)
{
    // Turns 8-bit components into floats so these constants compare with colours read from QML
    // through sameColour.
    return QColor::fromRgbF(float(r / 255.0), float(g / 255.0), float(b / 255.0), float(a));
}

// White text at three alphas; tertiary marks a section with nothing selected, primary one with a
// selection.
const QColor kSecondary = QColor::fromRgbF(1, 1, 1, 0.64f);
const QColor kTertiary = QColor::fromRgbF(1, 1, 1, 0.42f);
const QColor kPrimary = QColor::fromRgbF(1, 1, 1, 0.96f);
const QColor kOrange = rgba(255, 159, 10);
const QColor kRed = rgba(255, 69, 58);

// The page over a fixture home. Names that a markup or format-string reading would change stand among
// the junk: "<b>x&lt;" among the caches and "%2 %1.log" among the logs.
class CleanupViewTest : public ::testing::Test
{
protected:
    // Runs after every test body, including those stopped by a failed ASSERT, so a QML warning is
    // always checked.
    ~CleanupViewTest() override
    {
        // Anything QML could not evaluate fails the test that caused it.
        EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join(QLatin1Char('\n')).toStdString();
    }

    // Caches (preselected): big.bin and "<b>x&lt;"; logs (preselected): "%2 %1.log"; developer caches
    // (not preselected): npm's index-v5. Sizes far apart, so the largest-first order is certain.
    void buildJunk()
    {
        // The sizes are far apart, 90 000 > 30 000 > 20 000 > 9 000, so ordering by allocated size
        // cannot tie.
        big = h.home().file(".cache/big.bin", 90'000);
        markup = h.home().file(".cache/<b>x&lt;", 30'000);
        log = h.home().file(".npm/_logs/%2 %1.log", 9'000);
        // Days apart from now, so the words do not depend on how long the test takes.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Three days and one hour back reads "3 days ago"; one day and one hour reads "yesterday",
        // as a later test expects.
        h.home().setMtime(markup, now.addDays(-3).addSecs(-3600));
        h.home().setMtime(log, now.addDays(-1).addSecs(-3600));
        // The developer-cache item is the index-v5 directory, not the file inside it, so its row
        // is named after the directory and its size is measured over the directory.
        npm = h.home().file(".npm/_cacache/index-v5/entry", 20'000).parent_path();
    }

    // A failed open is a fatal failure inside this helper only; the QML errors are printed with
    // it.
    void open() { ASSERT_TRUE(h.open(QSize(820, 1500))) << h.errors().join(QLatin1Char('\n')).toStdString(); }

    QQuickItem* find(const QString& name, const QQuickItem* under = nullptr) const
    {
        return h.find(name, under);
    }
    QString text(const QString& name) const { return prop(find(name)); }
    // The page's main area is a loader named "content", and the object name of its loaded item
    // names the state, such as "idleState" or "resultsState"; the result is empty while nothing is
    // loaded.
    QString contentName() const
    {
        auto* loader = qobject_cast<QQuickItem*>(h.pageObject("content"));
        auto* item = loader != nullptr ? loader->property("item").value<QQuickItem*>() : nullptr;
        return item != nullptr ? item->objectName() : QString();
    }
    // Works like contentName for the bottom-bar loader, but gives "none" when nothing is loaded so
    // tests compare with a word.
    QString barName() const
    {
        auto* loader = qobject_cast<QQuickItem*>(h.pageObject("bottomBar"));
        auto* item = loader != nullptr ? loader->property("item").value<QQuickItem*>() : nullptr;
        return item != nullptr ? item->objectName() : QStringLiteral("none");
    }
    QObject* card() const { return h.pageObject("trashCard"); }
    QQuickItem* section(const QString& kind) const { return find(QStringLiteral("section:") + kind); }
    // The shown row of `name` in the section `kind`, or null.
    QQuickItem* row(const QString& kind, const QString& name) const
    {
        QQuickItem* s = section(kind);
        const int count = s != nullptr ? s->property("rowCount").toInt() : 0;
        for (int i = 0; i < count; ++i) {
            QVariant result;
            // Rows come from the section's `rowAt`, so only rows it currently holds are searched;
            // a collapsed section has a rowCount of 0 and every lookup returns null.
            QMetaObject::invokeMethod(s, "rowAt", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, i));
            auto* each = result.value<QQuickItem*>();
            if (each != nullptr && prop(child(each, "nameText")) == name)
                return each;
        }
        return nullptr;
    }
    // Clicks the header only when collapsed, since a click folds an open section; the final check
    // fails the helper if the section did not open.
    void expand(const QString& kind)
    {
        QQuickItem* s = section(kind);
        ASSERT_NE(s, nullptr) << kind.toStdString();
        if (!s->property("expanded").toBool())
            h.click(qobject_cast<QQuickItem*>(child(s, "header")));
        ASSERT_TRUE(s->property("expanded").toBool()) << kind.toStdString();
    }
    void scanToResults()
    {
        // Waits on the model's phase and then on the page, which may still show the scanning state
        // for a moment after the model reaches results.
        h.model().scan(false);
        ASSERT_TRUE(h.settle([&] { return h.model().phase() == Phase::results; })) << "the scan never ended";
        ASSERT_TRUE(h.settle([&] { return contentName() != QStringLiteral("scanningState"); }));
    }
    // Presses the clean button, checks the confirmation and confirms it.
    void cleanThroughTheConfirmation()
    {
        // Waits for the dialog to open before confirming; the clean itself runs after this
        // returns, so callers wait for its outcome.
        h.click(find(QStringLiteral("cleanButton")));
        QObject* dialog = h.pageObject("cleanConfirm");
        ASSERT_TRUE(h.settle([&] { return dialog->property("opened").toBool(); }));
        h.click(qobject_cast<QQuickItem*>(child(dialog, "destructiveButton")));
    }
    // Over the fixture's junk: scans, leaves only npm's log selected and cleans it through the
    // confirmation.
    void cleanTheNpmLogAlone()
    {
        buildJunk();
        open();
        scanToResults();
        // Everything is deselected first, so the log is the only selected item once its row is
        // clicked.
        h.click(find(QStringLiteral("deselectAllButton")));
        expand(QStringLiteral("logs"));
        h.click(row(QStringLiteral("logs"), QStringLiteral("npm \u00B7 %2 %1.log")));
        cleanThroughTheConfirmation();
    }
    // The trash card's subtitle, which carries its count and size or its state.
    QString trashSubtitle() const { return prop(child(card(), "subtitleText")); }

    test::CleanupScreenHarness h;
    fs::path big, markup, log, npm;
};

TEST_F(CleanupViewTest, FirstVisitShowsTheIdleStateAndMeasuresTheTrash)
{
    open();
    EXPECT_EQ(prop(h.pageObject("header"), "title"), QStringLiteral("Cleanup"));
    EXPECT_EQ(
        prop(h.pageObject("header"), "subtitle"),
        QStringLiteral("Remove system junk \u2014 caches, logs, build caches, and files left behind by apps "
                       "you removed."));
    EXPECT_EQ(prop(find(QStringLiteral("trashFirstBadge"))),
              QStringLiteral("Trash-first \u00b7 everything is reversible"));

    // Before any scan, the content shows the idle state, there is no bottom bar, and the bar's
    // loader has no height.
    EXPECT_EQ(contentName(), QStringLiteral("idleState"));
    EXPECT_EQ(text(QStringLiteral("idleTitle")), QStringLiteral("Scan for junk"));
    EXPECT_EQ(text(QStringLiteral("idleScanButton")), QStringLiteral("Scan for junk"));
    EXPECT_EQ(prop(find(QStringLiteral("idleScanButton")), "symbol"), QStringLiteral("magnifyingglass"));
    EXPECT_FALSE(visible(child(h.pageObject("header"), "trailingItem"))) << "no header button before a scan";
    EXPECT_EQ(find(QStringLiteral("headerScanButton")), nullptr);
    EXPECT_EQ(barName(), QStringLiteral("none"));
    EXPECT_EQ(qobject_cast<QQuickItem*>(h.pageObject("bottomBar"))->height(), 0);

    // The page measured the Trash when it appeared: it is missing, so empty and readable.
    ASSERT_TRUE(h.settle([&] {
        return trashSubtitle() == QStringLiteral("Empty \u2014 nothing to reclaim");
    })) << trashSubtitle().toStdString();
    EXPECT_EQ(prop(child(card(), "titleText")), QStringLiteral("Trash"));
    EXPECT_EQ(prop(child(card(), "iconItem"), "name"), QStringLiteral("trash.fill"));
    EXPECT_TRUE(sameColour(colour(child(card(), "iconItem")), kSecondary));
    QObject* emptyButton = child(card(), "emptyTrashButton");
    EXPECT_TRUE(visible(emptyButton));
    // With nothing to empty, the button shows but is disabled, at a fill opacity of 0.28.
    EXPECT_FALSE(emptyButton->property("enabled").toBool());
    EXPECT_DOUBLE_EQ(emptyButton->property("fillOpacity").toDouble(), 0.28);
    EXPECT_EQ(prop(child(card(), "emptyTrashTip")),
              QStringLiteral("Permanently delete everything in the Trash to reclaim disk space"));

    // The idle button starts the scan.
    h.click(find(QStringLiteral("idleScanButton")));
    // One click starts exactly one scan, since generation counts the scans started.
    EXPECT_EQ(h.model().generation(), 1);
    ASSERT_TRUE(h.settle([&] { return h.model().phase() == Phase::results; }));
}

TEST_F(CleanupViewTest, AScanShowsItsProgressThenSectionsWithNamesAsPlainText)
{
    buildJunk();
    open();
    // Arming the listing step keeps the scan running until release, so the scanning state can be
    // read.
    h.scanGate().arm(FsStep::List);
    h.click(find(QStringLiteral("idleScanButton")));
    ASSERT_TRUE(h.settle([&] { return h.scanGate().holding(); }));
    ASSERT_TRUE(h.settle([&] { return contentName() == QStringLiteral("scanningState"); }));
    // The label mirrors the model's progressLabel and ends with an ellipsis character.
    EXPECT_EQ(text(QStringLiteral("progressLabel")), h.model().progressLabel());
    EXPECT_TRUE(text(QStringLiteral("progressLabel")).endsWith(QChar(0x2026)));
    EXPECT_TRUE(visible(find(QStringLiteral("cancelScanButton"))));
    EXPECT_EQ(text(QStringLiteral("cancelScanButton")), QStringLiteral("Cancel"));
    // The header button appears only once a scan has started, and it is disabled with a spinner
    // while the scan runs.
    QQuickItem* scanButton = find(QStringLiteral("headerScanButton"));
    ASSERT_NE(scanButton, nullptr) << "the header button shows once a scan has started";
    EXPECT_FALSE(scanButton->isEnabled());
    EXPECT_TRUE(visible(find(QStringLiteral("headerSpinner"), scanButton)));
    EXPECT_EQ(barName(), QStringLiteral("none"));
    h.scanGate().release();
    ASSERT_TRUE(h.settle([&] { return contentName() == QStringLiteral("resultsState"); }));
    EXPECT_TRUE(scanButton->isEnabled());
    EXPECT_FALSE(visible(find(QStringLiteral("headerSpinner"), scanButton)));
    EXPECT_EQ(prop(scanButton), QStringLiteral("Scan"));

    // The expected sizes are the allocated bytes the harness measures, and the found total sums
    // all four items across every category.
    const qint64 bigBytes = test::findAllocatedSize(big);
    const qint64 markupBytes = test::findAllocatedSize(markup);
    const qint64 logBytes = test::findAllocatedSize(log);
    const qint64 npmBytes = test::findAllocatedSize(npm);
    EXPECT_EQ(text(QStringLiteral("foundText")),
              Formatting::byteCount(bigBytes + markupBytes + logBytes + npmBytes) + QStringLiteral(" found"));
    EXPECT_EQ(text(QStringLiteral("selectAllButton")), QStringLiteral("Select all"));
    EXPECT_EQ(text(QStringLiteral("deselectAllButton")), QStringLiteral("Deselect all"));

    // One section per category, in the model's order, each summing itself up.
    struct Expected
    {
        QString kind, title, summary, size, checkbox, icon;
        QColor sizeColour;
    };
    // A preselected category reads "N items"; one with nothing selected reads "0 of N ...
    // selected" and shows its size in tertiary.
    const std::vector<Expected> sections{
        {"userCaches", "User Caches", "2 items", Formatting::byteCount(bigBytes + markupBytes),
         "checkmark.square.fill", "internaldrive", kPrimary},
        {"logs", "Application Logs", "1 item", Formatting::byteCount(logBytes), "checkmark.square.fill",
         "doc.text", kPrimary},
        {"developerCaches", "Developer Caches", "0 of 1 item selected", Formatting::byteCount(npmBytes),
         "square", "hammer", kTertiary},
    };
    auto* repeater = child(find(QStringLiteral("resultsState")), "sections");
    ASSERT_NE(repeater, nullptr);
    // Three sections for this fixture, compared below in the model's order.
    EXPECT_EQ(repeater->property("count").toInt(), 3);
    for (const Expected& e : sections) {
        QQuickItem* s = section(e.kind);
        ASSERT_NE(s, nullptr) << e.kind.toStdString();
        EXPECT_EQ(prop(child(s, "titleText")), e.title) << e.kind.toStdString();
        EXPECT_EQ(prop(child(s, "summaryText")), e.summary) << e.kind.toStdString();
        EXPECT_EQ(prop(child(s, "sizeText")), e.size) << e.kind.toStdString();
        EXPECT_TRUE(sameColour(colour(child(s, "sizeText")), e.sizeColour)) << e.kind.toStdString();
        EXPECT_EQ(prop(s, "checkboxSymbol"), e.checkbox) << e.kind.toStdString();
        EXPECT_EQ(prop(child(s, "iconItem"), "name"), e.icon) << e.kind.toStdString();
        EXPECT_FALSE(visible(child(s, "warningItem"))) << e.kind.toStdString();
        // Sections open collapsed, with no rows built.
        EXPECT_FALSE(s->property("expanded").toBool()) << "sections start collapsed";
        EXPECT_EQ(s->property("rowCount").toInt(), 0);
    }
    EXPECT_EQ(prop(child(section(QStringLiteral("logs")), "headerTip")),
              QStringLiteral("Diagnostic logs written by apps. Safe to remove; not needed for normal use."));

    // Names and sizes of the rows, with markup and format characters shown as they are.
    expand(QStringLiteral("userCaches"));
    expand(QStringLiteral("logs"));
    QQuickItem* caches = section(QStringLiteral("userCaches"));
    ASSERT_EQ(caches->property("rowCount").toInt(), 2);
    QQuickItem* markupRow = row(QStringLiteral("userCaches"), QStringLiteral("<b>x&lt;"));
    QQuickItem* logRow = row(QStringLiteral("logs"), QStringLiteral("npm \u00B7 %2 %1.log"));
    ASSERT_NE(markupRow, nullptr);
    ASSERT_NE(logRow, nullptr);
    for (QQuickItem* each : {markupRow, logRow}) {
        // Plain text format keeps "<b>x&lt;" and "%2 %1.log" as written instead of reading them as
        // markup.
        EXPECT_EQ(child(each, "nameText")->property("textFormat").toInt(), int(Qt::PlainText));
        EXPECT_EQ(child(each, "dateText")->property("textFormat").toInt(), int(Qt::PlainText));
        EXPECT_TRUE(visible(child(each, "dateText"))) << "a found item has its modification date";
    }
    // These words follow from the modification times set in buildJunk.
    EXPECT_EQ(prop(child(markupRow, "dateText")), QStringLiteral("3 days ago"));
    EXPECT_EQ(prop(child(logRow, "dateText")), QStringLiteral("yesterday"));
    EXPECT_EQ(prop(child(markupRow, "sizeLabel")), Formatting::byteCount(markupBytes));
    // A selected row shows a filled circle, an unselected one an empty "circle".
    EXPECT_EQ(prop(child(markupRow, "checkbox"), "name"), QStringLiteral("checkmark.circle.fill"));
    QVariant firstDivider, lastDivider;
    // dividerAt gives the divider under the row at that index: row 0 shows one, and the last row's
    // is hidden.
    QMetaObject::invokeMethod(caches, "dividerAt", Q_RETURN_ARG(QVariant, firstDivider), Q_ARG(QVariant, 0));
    QMetaObject::invokeMethod(caches, "dividerAt", Q_RETURN_ARG(QVariant, lastDivider), Q_ARG(QVariant, 1));
    EXPECT_TRUE(visible(firstDivider.value<QObject*>())) << "rows are separated";
    EXPECT_FALSE(visible(lastDivider.value<QObject*>())) << "nothing follows the last row";

    // A row click flips that item; the section keeps its expansion through the model's new list.
    h.click(markupRow);
    // With one of two deselected, the summary reads "1 of 2", the checkbox shows the mixed symbol,
    // and the size counts only the selected bytes, those of big.bin.
    EXPECT_EQ(prop(child(caches, "summaryText")), QStringLiteral("1 of 2 items selected"));
    EXPECT_EQ(prop(caches, "checkboxSymbol"), QStringLiteral("minus.square.fill"));
    EXPECT_EQ(prop(child(caches, "sizeText")), Formatting::byteCount(bigBytes));
    EXPECT_TRUE(caches->property("expanded").toBool());
    EXPECT_EQ(section(QStringLiteral("userCaches")), caches) << "the same section, not a new one";
    // The model publishes a new list after a toggle, so the row is looked up again instead of
    // reused.
    markupRow = row(QStringLiteral("userCaches"), QStringLiteral("<b>x&lt;"));
    ASSERT_NE(markupRow, nullptr);
    EXPECT_EQ(prop(child(markupRow, "checkbox"), "name"), QStringLiteral("circle"));

    // The checkbox selects a partly selected category whole, then deselects it, and never folds it.
    QQuickItem* checkbox = qobject_cast<QQuickItem*>(child(caches, "checkbox"));
    // From mixed, the first click selects the whole category; the second clears it, and the full
    // size then shows in tertiary.
    h.click(checkbox);
    EXPECT_EQ(prop(caches, "checkboxSymbol"), QStringLiteral("checkmark.square.fill"));
    EXPECT_EQ(prop(child(caches, "summaryText")), QStringLiteral("2 items"));
    h.click(checkbox);
    EXPECT_EQ(prop(caches, "checkboxSymbol"), QStringLiteral("square"));
    EXPECT_EQ(prop(child(caches, "summaryText")), QStringLiteral("0 of 2 items selected"));
    EXPECT_EQ(prop(child(caches, "sizeText")), Formatting::byteCount(bigBytes + markupBytes));
    EXPECT_TRUE(sameColour(colour(child(caches, "sizeText")), kTertiary));
    EXPECT_TRUE(caches->property("expanded").toBool());

    // The header folds it again.
    h.click(qobject_cast<QQuickItem*>(child(caches, "header")));
    EXPECT_FALSE(caches->property("expanded").toBool());
    // Folding drops the rows, so rowCount returns to 0.
    EXPECT_EQ(caches->property("rowCount").toInt(), 0);
}

TEST_F(CleanupViewTest, TheSelectionBarAndTheConfirmationCountInWords)
{
    buildJunk();
    open();
    scanToResults();
    // Caches and logs come preselected, so the selection bar shows right after the scan.
    EXPECT_EQ(barName(), QStringLiteral("selectionBar")) << "caches and logs come preselected";

    h.click(find(QStringLiteral("deselectAllButton")));
    EXPECT_EQ(h.model().selectedCount(), 0);
    EXPECT_EQ(barName(), QStringLiteral("none")) << "nothing selected, no undo offer";
    EXPECT_EQ(h.model().phase(), Phase::results);

    expand(QStringLiteral("userCaches"));
    expand(QStringLiteral("developerCaches"));
    struct Step
    {
        QString kind, name;
        qint64 bytes;
        QString count, title;
    };
    // The steps add up: first markup alone, then markup plus the developer-cache directory; the
    // size and count texts follow the growing selection.
    const qint64 markupBytes = test::findAllocatedSize(markup);
    const qint64 npmBytes = test::findAllocatedSize(npm);
    const std::vector<Step> steps{
        {"userCaches", "<b>x&lt;", markupBytes, "1 item selected", "Move 1 item to the Trash?"},
        {"developerCaches", "npm \u00b7 index-v5", markupBytes + npmBytes, "2 items selected",
         "Move 2 items to the Trash?"},
    };
    QObject* dialog = h.pageObject("cleanConfirm");
    for (const Step& step : steps) {
        h.click(row(step.kind, step.name));
        ASSERT_EQ(barName(), QStringLiteral("selectionBar")) << step.count.toStdString();
        const QString size = Formatting::byteCount(step.bytes);
        EXPECT_EQ(text(QStringLiteral("selectedSizeText")), size);
        EXPECT_EQ(text(QStringLiteral("selectedCountText")), step.count);
        EXPECT_EQ(text(QStringLiteral("cleanButton")), QStringLiteral("Clean ") + size);
        EXPECT_EQ(prop(find(QStringLiteral("cleanButton")), "symbol"), QStringLiteral("trash"));
        QQuickItem* cleanButton = find(QStringLiteral("cleanButton"));
        // The button's right edge, in scene coordinates, sits 24 points in from the page's width.
        EXPECT_DOUBLE_EQ(cleanButton->mapToScene(QPointF(cleanButton->width(), 0)).x(),
                         h.page()->width() - 24)
            << "the button sits at the trailing end of the bar";

        h.click(find(QStringLiteral("cleanButton")));
        ASSERT_TRUE(h.settle([&] { return dialog->property("opened").toBool(); }))
            << step.count.toStdString();
        // An open dialog sets the model's showConfirm flag; closing it clears the flag again.
        EXPECT_TRUE(h.model().showConfirm());
        EXPECT_EQ(prop(dialog, "title"), step.title);
        EXPECT_EQ(prop(child(dialog, "titleText")), step.title);
        EXPECT_EQ(prop(child(dialog, "destructiveButton")),
                  QStringLiteral("Move ") + size + QStringLiteral(" to Trash"));
        EXPECT_EQ(prop(child(dialog, "cancelButton")), QStringLiteral("Cancel"));
        EXPECT_EQ(
            prop(child(dialog, "messageText")),
            QStringLiteral("Items go to the Trash and can be restored. Nothing is permanently deleted."));
        auto* buttons = qobject_cast<QQuickItem*>(child(dialog, "buttonColumn"));
        ASSERT_NE(buttons, nullptr);
        // The destructive button lies above the cancel button in the button column.
        EXPECT_LT(qobject_cast<QQuickItem*>(child(dialog, "destructiveButton"))->y(),
                  qobject_cast<QQuickItem*>(child(dialog, "cancelButton"))->y())
            << "the destructive button comes first";
        h.click(qobject_cast<QQuickItem*>(child(dialog, "cancelButton")));
        ASSERT_TRUE(h.settle([&] { return !dialog->property("opened").toBool(); }));
        EXPECT_FALSE(h.model().showConfirm()) << "closing the dialog clears the flag";
        EXPECT_EQ(h.model().phase(), Phase::results) << "Cancel cleans nothing";
    }
    // After every Cancel, the markup file is still in place.
    EXPECT_TRUE(fs::exists(markup));

    // Select all counts all four items, including the developer cache that was not preselected.
    h.click(find(QStringLiteral("selectAllButton")));
    EXPECT_EQ(text(QStringLiteral("selectedCountText")), QStringLiteral("4 items selected"));
}

// A screen reader's press (the accessible press action, not a click) on Select all selects every row of
// every category, the one not preselected too, and on Deselect all clears them.
TEST_F(CleanupViewTest, AReadersPressSelectsAndDeselectsEveryRow)
{
    // The switch keeps the accessibility layer on for the test's life, so accessible interfaces
    // and their actions exist.
    const test::ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn());
    buildJunk();
    open();
    scanToResults();
    const auto press = [&](const char* name) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(find(QString::fromLatin1(name)));
        ASSERT_NE(iface, nullptr) << name;
        ASSERT_NE(iface->actionInterface(), nullptr) << name;
        // The press action runs the button's handler without any pointer event.
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Processes events so the model's selection change reaches the page before the reads.
        QCoreApplication::processEvents();
    };
    ASSERT_LT(h.model().selectedCount(), 4) << "the developer caches come unselected";
    press("selectAllButton");
    EXPECT_EQ(h.model().selectedCount(), 4);
    EXPECT_EQ(text(QStringLiteral("selectedCountText")), QStringLiteral("4 items selected"));
    press("deselectAllButton");
    EXPECT_EQ(h.model().selectedCount(), 0);
}

TEST_F(CleanupViewTest, ACleanOffersUndoUntilASelectionReplacesItAndTheOfferEnds)
{
    buildJunk();
    // An item already in the Trash keeps Empty Trash enabled, and later shows that the offer's
    // expiry leaves it alone.
    const fs::path earlier = h.home().file(h.trashFiles() / "earlier.bin", 5'000);
    open();
    // Waits for the card's measurement before scanning, so the count is 1.
    ASSERT_TRUE(h.settle([&] { return h.model().trashCount() == 1; }));
    scanToResults();
    QObject* emptyButton = child(card(), "emptyTrashButton");
    EXPECT_TRUE(emptyButton->property("enabled").toBool());

    h.click(find(QStringLiteral("deselectAllButton")));
    expand(QStringLiteral("userCaches"));
    h.click(row(QStringLiteral("userCaches"), QStringLiteral("big.bin")));
    const qint64 bigBytes = test::findAllocatedSize(big);

    // Held in the middle of the move: the cleaning bar, with the scan and Empty Trash buttons off.
    h.trashGate().arm(FsStep::Move);
    cleanThroughTheConfirmation();
    ASSERT_TRUE(h.settle([&] { return h.trashGate().holding(); }));
    ASSERT_TRUE(h.settle([&] { return barName() == QStringLiteral("cleaningBar"); }));
    EXPECT_EQ(text(QStringLiteral("cleaningText")), QStringLiteral("Moving items to Trash\u2026"));
    EXPECT_EQ(contentName(), QStringLiteral("resultsState")) << "the results stay under the cleaning bar";
    EXPECT_FALSE(find(QStringLiteral("headerScanButton"))->isEnabled());
    EXPECT_FALSE(emptyButton->property("enabled").toBool());
    EXPECT_FALSE(h.pageObject("celebration")->property("active").toBool());
    h.trashGate().release();

    // After release, the bar switches to the undo offer, the clean is celebrated, and big.bin is
    // gone from its place.
    ASSERT_TRUE(h.settle([&] { return barName() == QStringLiteral("undoBar"); }));
    EXPECT_EQ(text(QStringLiteral("undoText")), QStringLiteral("Freed ") + Formatting::byteCount(bigBytes) +
                                                    QStringLiteral(" \u2014 1 item in Trash"));
    EXPECT_EQ(text(QStringLiteral("undoButton")), QStringLiteral("Undo"));
    QQuickItem* dismiss = find(QStringLiteral("dismissUndoButton"));
    EXPECT_EQ(QQmlProperty(dismiss, QStringLiteral("Accessible.name"), qmlContext(dismiss)).read().toString(),
              QStringLiteral("Dismiss"));
    EXPECT_TRUE(h.pageObject("celebration")->property("active").toBool()) << "the clean is celebrated";
    EXPECT_EQ(h.model().cleanCompletions(), 1);
    EXPECT_FALSE(fs::exists(big));
    // The Trash now holds two items, so Empty Trash is enabled again.
    EXPECT_TRUE(emptyButton->property("enabled").toBool());

    // A selection takes the bar; clearing it brings the offer back while it lasts.
    h.click(row(QStringLiteral("userCaches"), QStringLiteral("<b>x&lt;")));
    EXPECT_EQ(barName(), QStringLiteral("selectionBar"));
    EXPECT_TRUE(h.model().hasUndoOffer());
    h.click(find(QStringLiteral("deselectAllButton")));
    EXPECT_EQ(barName(), QStringLiteral("undoBar"));

    // The harness clock moves 15 s ahead; the undo bar goes, and earlier.bin is untouched.
    h.clock().advance(15s);
    EXPECT_EQ(barName(), QStringLiteral("none")) << "the offer ends 15 s after the clean";
    EXPECT_TRUE(fs::exists(earlier));
}

TEST_F(CleanupViewTest, CleaningEverythingThenUndoRescansWithoutACancelButton)
{
    buildJunk();
    open();
    scanToResults();
    h.click(find(QStringLiteral("selectAllButton")));
    cleanThroughTheConfirmation();
    // With every item cleaned, the content shows cleanedAllState instead of empty results.
    ASSERT_TRUE(h.settle([&] { return contentName() == QStringLiteral("cleanedAllState"); }));
    QQuickItem* done = find(QStringLiteral("cleanedAllState"));
    EXPECT_EQ(prop(child(done, "titleText")), QStringLiteral("All clean"));
    EXPECT_EQ(
        prop(child(done, "messageText")),
        QStringLiteral("Everything you selected was moved to the Trash. Use Undo below to restore it."));
    EXPECT_EQ(prop(done, "icon"), QStringLiteral("checkmark.seal.fill"));
    EXPECT_EQ(text(QStringLiteral("scanAgainButton")), QStringLiteral("Scan again"));
    ASSERT_EQ(barName(), QStringLiteral("undoBar"));
    EXPECT_TRUE(text(QStringLiteral("undoText")).endsWith(QStringLiteral(" \u2014 4 items in Trash")));

    // The restore is followed by a scan the page cannot cancel.
    h.scanGate().arm(FsStep::List);
    h.click(find(QStringLiteral("undoButton")));
    ASSERT_TRUE(h.settle([&] { return h.scanGate().holding(); }));
    ASSERT_TRUE(h.settle([&] { return contentName() == QStringLiteral("scanningState"); }));
    EXPECT_TRUE(h.model().isPostUndoRescan());
    EXPECT_EQ(find(QStringLiteral("cancelScanButton")), nullptr) << "no Cancel during the automatic rescan";
    EXPECT_TRUE(visible(find(QStringLiteral("headerSpinner"))));
    EXPECT_EQ(barName(), QStringLiteral("none"));
    h.scanGate().release();
    ASSERT_TRUE(h.settle([&] { return contentName() == QStringLiteral("resultsState"); }));
    // Every item is back at its place.
    for (const fs::path& back : {big, markup, log, npm})
        EXPECT_TRUE(fs::exists(back)) << back;

    // A scan the user starts can be cancelled again.
    h.scanGate().arm(FsStep::List);
    h.click(find(QStringLiteral("headerScanButton")));
    ASSERT_TRUE(h.settle([&] { return h.scanGate().holding(); }));
    ASSERT_TRUE(h.settle([&] { return visible(find(QStringLiteral("cancelScanButton"))); }));
    h.click(find(QStringLiteral("cancelScanButton")));
    // Checked right after the click with no settle: cancelling leaves the results in view at once.
    EXPECT_EQ(contentName(), QStringLiteral("resultsState")) << "cancelled with categories on screen";
    h.scanGate().release();
}

// A rescan's bar starts empty: it does not run back from the last scan's full bar.
TEST_F(CleanupViewTest, ARescanStartsItsBarAtZeroWithoutRunningBack)
{
    buildJunk();
    open();
    scanToResults();
    // A finished scan leaves the progress at 1.0, the value the next bar must not animate down
    // from.
    ASSERT_EQ(h.model().progress(), 1.0);

    h.scanGate().arm(FsStep::List);
    h.click(find(QStringLiteral("headerScanButton")));
    ASSERT_TRUE(h.settle([&] { return contentName() == QStringLiteral("scanningState"); }));
    QQuickItem* bar = find(QStringLiteral("scanProgress"));
    ASSERT_NE(bar, nullptr);
    // On the first read of the scanning state, both the value and the fill width are 0.
    EXPECT_EQ(bar->property("shownProgress").toDouble(), 0.0) << "the bar starts at 0";
    EXPECT_EQ(bar->property("shownFillWidth").toDouble(), 0.0);
    ASSERT_TRUE(h.settle([&] { return h.scanGate().holding(); }));
    h.wait(100);
    // After 100 ms held at the listing step, the shown progress equals the model's exactly.
    EXPECT_EQ(bar->property("shownProgress").toDouble(), h.model().progress())
        << "and stays where the scan is";
    h.scanGate().release();
    ASSERT_TRUE(h.settle([&] { return contentName() == QStringLiteral("resultsState"); }));
}

TEST_F(CleanupViewTest, NothingFoundShowsTheEmptyStateAndScansAgain)
{
    // Opened without buildJunk, so the home holds no junk.
    open();
    scanToResults();
    ASSERT_EQ(contentName(), QStringLiteral("emptyState"));
    QQuickItem* empty = find(QStringLiteral("emptyState"));
    EXPECT_EQ(prop(child(empty, "titleText")), QStringLiteral("Nothing to clean"));
    EXPECT_EQ(prop(child(empty, "messageText")),
              QStringLiteral("Your caches, logs, saved state and developer build caches are already tidy."));
    EXPECT_TRUE(sameColour(colour(empty, "symbolColor"), rgba(62, 207, 142)));
    EXPECT_EQ(barName(), QStringLiteral("none"));
    h.click(find(QStringLiteral("scanAgainButton")));
    // Generation 2 counts the scan from scanToResults plus this "Scan again" click.
    EXPECT_EQ(h.model().generation(), 2);
    ASSERT_TRUE(h.settle([&] { return contentName() == QStringLiteral("emptyState"); }));
}

TEST_F(CleanupViewTest, AnIncompleteCategoryWithoutItemsStillShowsTheResults)
{
    // The test is skipped unless the process can drop privileges.
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    const fs::path caches = h.home().folder(".cache");
    h.home().file(caches / "hidden.bin", 8'000);
    // .cache at 0700 keeps the dropped process out, while it can still read the home itself, as
    // the next check confirms.
    h.home().chmod(caches, 0700);
    open();
    {
        test::DroppedPrivileges dropped;
        ASSERT_TRUE(FileSystem().list(h.home().home()).ok()) << "the dropped process reads the home";
        // The scan runs inside the scope, so it sees the home as the dropped process; privileges
        // come back when `dropped` is destroyed.
        scanToResults();
    }
    // A category that found nothing but could not be read fully still gives the results state,
    // with a warning, not the empty state.
    ASSERT_EQ(contentName(), QStringLiteral("resultsState"));
    EXPECT_EQ(text(QStringLiteral("foundText")), QStringLiteral("0 KB found"));
    QQuickItem* s = section(QStringLiteral("userCaches"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(prop(child(s, "summaryText")), QStringLiteral("0 items"));
    EXPECT_EQ(prop(child(s, "sizeText")), QStringLiteral("0 KB"));
    EXPECT_TRUE(sameColour(colour(child(s, "sizeText")), kTertiary));
    EXPECT_EQ(prop(s, "checkboxSymbol"), QStringLiteral("square"));
    EXPECT_TRUE(visible(child(s, "warningItem")));
    EXPECT_EQ(prop(child(s, "warningTip")),
              QStringLiteral(
                  "Couldn't fully scan this \u2014 some items may be missing (a location couldn't be read, "
                  "or the installed-app list was incomplete)."));
    expand(QStringLiteral("userCaches"));
    // Expanding the section builds no rows.
    EXPECT_EQ(s->property("rowCount").toInt(), 0) << "an empty list";
    EXPECT_EQ(barName(), QStringLiteral("none"));
}

TEST_F(CleanupViewTest, TheTrashCardCountsConfirmsAndEmpties)
{
    // A zero-byte file makes the size read "0 KB".
    h.home().file(h.trashFiles() / "empty.txt", 0);
    open();
    ASSERT_TRUE(h.settle([&] { return h.model().trashCount() == 1; }));
    EXPECT_EQ(trashSubtitle(), QStringLiteral("1 item \u00b7 0 KB \u2014 frees space permanently"));
    EXPECT_TRUE(sameColour(colour(child(card(), "iconItem")), kRed));
    QObject* emptyButton = child(card(), "emptyTrashButton");
    EXPECT_TRUE(emptyButton->property("enabled").toBool());
    // When enabled, the button fills at 0.85, against 0.28 when disabled.
    EXPECT_DOUBLE_EQ(emptyButton->property("fillOpacity").toDouble(), 0.85);
    // A screen reader hears the Trash's count and size with the button, as the card shows them beside it.
    const auto spoken = [](QObject* item) {
        // Accessible.description is an attached property, so it is read through QQmlProperty in
        // the item's context.
        return QQmlProperty::read(item, QStringLiteral("Accessible.description"), qmlContext(item))
            .toString();
    };
    EXPECT_EQ(spoken(emptyButton), trashSubtitle());

    QObject* dialog = h.pageObject("emptyConfirm");
    h.click(qobject_cast<QQuickItem*>(emptyButton));
    ASSERT_TRUE(h.settle([&] { return dialog->property("opened").toBool(); }));
    EXPECT_EQ(prop(dialog, "title"), QStringLiteral("Permanently delete 1 item in the Trash?"));
    EXPECT_EQ(prop(child(dialog, "destructiveButton")), QStringLiteral("Empty Trash (0 KB)"));
    EXPECT_EQ(prop(dialog, "message"),
              QStringLiteral("This frees 0 KB but can't be undone \u2014 the items are gone for good."));
    h.click(qobject_cast<QQuickItem*>(child(dialog, "cancelButton")));
    ASSERT_TRUE(h.settle([&] { return !dialog->property("opened").toBool(); }));
    EXPECT_FALSE(h.model().showEmptyConfirm());
    EXPECT_TRUE(fs::exists(h.trashFiles() / "empty.txt"));

    // Something trashed elsewhere shows when the application comes back to the front.
    h.home().file(h.trashFiles() / "more.bin", 9'000);
    // A file added behind the page's back is not counted; drain runs the pending work to prove
    // nothing re-measures.
    h.drain();
    EXPECT_EQ(h.model().trashCount(), 1) << "nothing re-measures without a reason";
    h.activity().setState(AppActivity::State::Inactive);
    h.drain();
    EXPECT_EQ(h.model().trashCount(), 1) << "losing focus measures nothing";
    // Only a return to Active re-measures, which brings the count to 2.
    h.activity().setState(AppActivity::State::Active);
    ASSERT_TRUE(h.settle([&] { return h.model().trashCount() == 2; }));
    // The size is measured over the whole files folder, both items together.
    const QString size = Formatting::byteCount(test::findAllocatedSize(h.trashFiles()));
    EXPECT_EQ(trashSubtitle(),
              QStringLiteral("2 items \u00b7 ") + size + QStringLiteral(" \u2014 frees space permanently"));
    EXPECT_EQ(spoken(emptyButton), trashSubtitle());

    h.click(qobject_cast<QQuickItem*>(emptyButton));
    ASSERT_TRUE(h.settle([&] { return dialog->property("opened").toBool(); }));
    EXPECT_EQ(prop(dialog, "title"), QStringLiteral("Permanently delete 2 items in the Trash?"));
    EXPECT_EQ(prop(child(dialog, "destructiveButton")),
              QStringLiteral("Empty Trash (") + size + QStringLiteral(")"));
    h.click(qobject_cast<QQuickItem*>(child(dialog, "destructiveButton")));
    // Waits until the model has stopped emptying and counts nothing.
    ASSERT_TRUE(h.settle([&] { return !h.model().emptyingTrash() && h.model().trashCount() == 0; }));
    h.drain();
    EXPECT_FALSE(h.model().showEmptyConfirm());
    // Afterwards the subtitle reports what was reclaimed, the icon is back to secondary, and the
    // button is disabled.
    EXPECT_EQ(trashSubtitle(), QStringLiteral("Trash emptied \u2014 ") + size + QStringLiteral(" reclaimed"));
    EXPECT_TRUE(sameColour(colour(child(card(), "iconItem")), kSecondary));
    EXPECT_FALSE(emptyButton->property("enabled").toBool());
    EXPECT_FALSE(fs::exists(h.trashFiles() / "more.bin"));
}

TEST_F(CleanupViewTest, ARestrictedTrashOffersTheFileManagerAndAccessInstead)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    h.home().file(h.trashFiles() / "old.bin", 4'000);
    // The files folder at 0700 belongs to the privileged owner.
    h.home().chmod(h.trashFiles(), 0700);
    open();
    ASSERT_TRUE(h.settle([&] { return h.model().trashCount() == 1; })) << "readable before the drop";
    // The trash folder becomes nobody's own, its `files/` stays root's.
    h.home().chown(h.home().dataHome() / "Trash");
    {
        test::DroppedPrivileges dropped;
        ASSERT_TRUE(FileSystem().list(h.home().dataHome() / "Trash").ok())
            << "the dropped process reads Trash/";
        // Going to Background and back to Active re-measures as the dropped process, which can
        // list Trash/ but not files/, so the model marks the Trash restricted.
        h.activity().setState(AppActivity::State::Background);
        h.activity().setState(AppActivity::State::Active);
        ASSERT_TRUE(h.settle([&] { return h.model().trashRestricted(); }));
        // Drains inside the scope, so the measurement's results land before privileges return.
        h.drain();
    }
    EXPECT_EQ(prop(child(card(), "iconItem"), "name"), QStringLiteral("lock.fill"));
    EXPECT_TRUE(sameColour(colour(child(card(), "iconItem")), kOrange));
    EXPECT_EQ(
        trashSubtitle(),
        QStringLiteral("Quillmere may not read the Trash to empty it \u2014 open it in your file manager"));
    EXPECT_FALSE(visible(child(card(), "emptyTrashButton")));
    EXPECT_FALSE(visible(child(card(), "spinner")));
    QObject* fileManager = child(card(), "openInFileManagerButton");
    ASSERT_TRUE(visible(fileManager));
    EXPECT_EQ(prop(fileManager), QStringLiteral("Open in File Manager"));
    EXPECT_EQ(child(card(), "enableAccessButton"), nullptr)
        << "no setting grants access here: no button for one";

    // The button asks the workspace to open the files folder's URL; the harness's workspace
    // records the request instead, and no confirmation opens.
    h.click(qobject_cast<QQuickItem*>(fileManager));
    ASSERT_EQ(h.workspace().opened().size(), 1u);
    EXPECT_EQ(h.workspace().opened()[0], Workspace::fileUrl(h.trashFiles()));
    EXPECT_FALSE(h.model().showEmptyConfirm());
}

TEST_F(CleanupViewTest, EmptyTrashWaitsWhileAnUndoMovesItemsBack)
{
    // A fatal failure inside the helper also stops this test.
    ASSERT_NO_FATAL_FAILURE(cleanTheNpmLogAlone());
    ASSERT_TRUE(
        h.settle([&] { return barName() == QStringLiteral("undoBar") && h.model().trashCount() == 1; }));
    QObject* emptyButton = child(card(), "emptyTrashButton");
    EXPECT_TRUE(emptyButton->property("enabled").toBool());

    // Holds the restore at its move.
    h.trashGate().arm(FsStep::Move);
    h.click(find(QStringLiteral("undoButton")));
    ASSERT_TRUE(h.settle([&] { return h.trashGate().holding(); }));
    EXPECT_TRUE(h.model().restoring());
    EXPECT_FALSE(emptyButton->property("enabled").toBool()) << "nothing is emptied under a restore";
    // While the restore is held, the item is still counted.
    EXPECT_EQ(h.model().trashCount(), 1) << "the card still counts the item";
    h.trashGate().release();
    ASSERT_TRUE(h.settle([&] { return !h.model().restoring() && h.model().phase() == Phase::results; }));
    // Once the restore ends, the Trash counts nothing and the log is back.
    ASSERT_TRUE(h.settle([&] { return h.model().trashCount() == 0; }));
    EXPECT_TRUE(fs::exists(log));
}

TEST_F(CleanupViewTest, EmptyTrashWaitsWhileAnotherModuleRestores)
{
    ASSERT_NO_FATAL_FAILURE(cleanTheNpmLogAlone());
    ASSERT_TRUE(h.settle([&] { return h.model().trashCount() == 1; }));
    // Dismissing the undo offer leaves the item in the Trash and lets Empty Trash be enabled
    // again.
    h.model().dismissUndo();
    QObject* emptyButton = child(card(), "emptyTrashButton");
    ASSERT_TRUE(h.settle([&] { return emptyButton->property("enabled").toBool(); }));

    // An undo of another page holds the shared tracker.
    std::optional<RestoreTracker::Token> restore(h.tracker().hold());
    h.wait(50);
    EXPECT_FALSE(h.model().restoring());
    EXPECT_TRUE(h.model().anyRestoring());
    EXPECT_FALSE(emptyButton->property("enabled").toBool()) << "nothing is emptied under a restore";
    // A request to empty while the token is held shows no confirmation.
    h.model().requestEmptyTrash();
    h.wait(100);
    EXPECT_FALSE(h.model().showEmptyConfirm());

    // Releasing the token ends the hold, and the button is enabled again.
    restore.reset();
    EXPECT_FALSE(h.model().anyRestoring());
    EXPECT_TRUE(h.settle([&] { return emptyButton->property("enabled").toBool(); }));
}

// The shared alert's title says which way the failure went: an undo that could not put an item back
// (its copy gone from the Trash) does not say a removal failed.
TEST_F(CleanupViewTest, AFailedUndoIsTitledAsOne)
{
    ASSERT_NO_FATAL_FAILURE(cleanTheNpmLogAlone());
    ASSERT_TRUE(h.settle([&] { return barName() == QStringLiteral("undoBar"); }));
    // Clearing the Trash's files folder leaves the undo nothing to move back.
    for (const fs::directory_entry& entry : fs::directory_iterator(h.trashFiles()))
        fs::remove_all(entry.path());

    h.click(find(QStringLiteral("undoButton")));
    QObject* alert = h.pageObject("failureAlert");
    QObject* popup = child(alert, "popup");
    ASSERT_TRUE(h.settle([&] { return popup->property("opened").toBool(); }));
    // This title differs from the failed clean's "Couldn't remove everything".
    EXPECT_EQ(prop(popup, "title"), QStringLiteral("Couldn't put everything back"));
    EXPECT_EQ(prop(child(popup, "messageText")), h.model().failureNote());
    // The log stays missing, since its copy in the Trash is gone.
    EXPECT_FALSE(fs::exists(log));
}

TEST_F(CleanupViewTest, AFailedCleanRaisesTheSharedAlertUntilOK)
{
    buildJunk();
    open();
    scanToResults();
    h.click(find(QStringLiteral("deselectAllButton")));
    expand(QStringLiteral("userCaches"));
    h.click(row(QStringLiteral("userCaches"), QStringLiteral("<b>x&lt;")));
    // Gone before the clean reaches it.
    fs::remove(markup);
    cleanThroughTheConfirmation();

    QObject* alert = h.pageObject("failureAlert");
    QObject* popup = child(alert, "popup");
    ASSERT_TRUE(h.settle([&] { return popup->property("opened").toBool(); }));
    EXPECT_EQ(prop(popup, "title"), QStringLiteral("Couldn't remove everything"));
    const QString message = prop(child(popup, "messageText"));
    // The message starts with the count line, then the name exactly as written, followed by the
    // reason.
    EXPECT_TRUE(message.startsWith(QStringLiteral("1 item couldn't be moved to the Trash.\n<b>x&lt;: ")))
        << message.toStdString();
    EXPECT_EQ(message, h.model().failureNote());
    // Plain text, so the name is not read as markup in the alert.
    EXPECT_EQ(child(popup, "messageText")->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_EQ(prop(child(alert, "okButton")), QStringLiteral("OK"));
    EXPECT_FALSE(h.pageObject("celebration")->property("active").toBool()) << "nothing was moved";
    EXPECT_EQ(barName(), QStringLiteral("selectionBar")) << "the failed item stays selected";

    h.click(qobject_cast<QQuickItem*>(child(alert, "okButton")));
    ASSERT_TRUE(h.settle([&] { return !popup->property("opened").toBool(); }));
    // OK clears the model's failure note.
    EXPECT_TRUE(h.model().failureNote().isEmpty()) << "OK clears the note";
}

} // namespace
} // namespace qm
