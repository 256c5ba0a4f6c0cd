// The Space Lens bubble map and list row drawn from plain data in a window of this process: the fit,
// the label and check thresholds, colours, the menu by removability, the signals, identity across
// lists and which changes animate; the row's select control or lock, symbols, share bar and texts.
#include "ScreenHarness.h"
#include "app/models/SpaceLensDisplay.h"
#include "support/InstalledCatalogue.h"

#include <QFont>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

namespace qm {
namespace {

using test::ScreenHarness;

// The map over a list model that follows `bubbles` by id (as the space lens model's layout keeps its
// rows: values change in place, rows gone are removed, new ones appended), in a host that keeps the
// shared hover as the screen does and writes down what the map asks.
constexpr const char* kMapHost = R"(
import QtQuick
import Quillmere.Screens

Item {
    id: host
    property var bubbles: []
    property real mapWidth: 436
    property real mapHeight: 336
    property string hovered: ""
    property string log: ""
    readonly property alias page: map

    function sync() {
        const wanted = {}
        for (let i = 0; i < bubbles.length; ++i)
            wanted[bubbles[i].entryId] = bubbles[i]
        for (let i = rows.count - 1; i >= 0; --i) {
            const id = rows.get(i).entryId
            if (wanted[id] === undefined)
                rows.remove(i)
            else
                rows.set(i, wanted[id])
        }
        for (let i = 0; i < bubbles.length; ++i) {
            let found = false
            for (let j = 0; j < rows.count; ++j)
                found = found || rows.get(j).entryId === bubbles[i].entryId
            if (!found)
                rows.append(bubbles[i])
        }
    }
    onBubblesChanged: sync()
    Component.onCompleted: sync()
    ListModel { id: rows }

    BubbleMap {
        id: map
        width: host.mapWidth
        height: host.mapHeight
        model: rows
        hovered: host.hovered
        onHoverEntered: id => host.hovered = id
        onHoverLeft: id => { if (host.hovered === id) host.hovered = "" }
        onOpened: id => host.log += "open " + id + ";"
        onToggleSelectRequested: id => host.log += "toggle " + id + ";"
        onRevealRequested: id => host.log += "reveal " + id + ";"
    }
}
)";

// One row of the layout; `order` is its place in the packer's list.
QVariantMap bubble(const QString& id, double x, double y, double r, int colorIndex = 0, bool removable = true,
                   bool selected = false, const QString& name = QStringLiteral("Projects"),
                   const QString& sizeText = QStringLiteral("1.2 GB"), int order = 0)
{
    // The keys are the roles the map's delegates read; `order` sets the stacking, so a later entry
    // lies over an earlier one, and a `colorIndex` of -1 (used below) gets the unindexed colour.
    return {{QStringLiteral("entryId"), id},          {QStringLiteral("centerX"), x},
            {QStringLiteral("centerY"), y},           {QStringLiteral("radius"), r},
            {QStringLiteral("order"), order},         {QStringLiteral("colorIndex"), colorIndex},
            {QStringLiteral("name"), name},           {QStringLiteral("sizeText"), sizeText},
            {QStringLiteral("removable"), removable}, {QStringLiteral("selected"), selected}};
}

// Each test opens its own window holding kMapHost, whose `sync` mirrors every later write of
// `bubbles` into the ListModel by id, so a delegate found by name survives a new list while its id
// stays.
class BubbleMapTest : public ::testing::Test
{
protected:
    // The size goes into host properties, so later writes of mapWidth and mapHeight resize the map
    // through its bindings. An ASSERT inside this void helper returns only from the helper; the
    // QML errors are printed with the failure.
    void open(const QVariantList& bubbles, QSizeF mapSize = QSizeF(436, 336))
    {
        ASSERT_TRUE(h.open(kMapHost,
                           {{QStringLiteral("bubbles"), bubbles},
                            {QStringLiteral("mapWidth"), mapSize.width()},
                            {QStringLiteral("mapHeight"), mapSize.height()}},
                           QSize(600, 500)))
            << h.errors().join('\n').toStdString();
    }
    // Each delegate carries the object name "bubble:" plus its entry id, so a null result means
    // the map drew no item for that id.
    QQuickItem* bubbleItem(const QString& id) { return h.find(QStringLiteral("bubble:") + id); }
    // The map's items expose their inner parts as item-valued properties; a missing alias yields
    // null, which callers dereference directly.
    QQuickItem* part(QQuickItem* of, const char* alias) { return of->property(alias).value<QQuickItem*>(); }
    QString log() { return h.host()->property("log").toString(); }
    void setBubbles(const QVariantList& bubbles) { h.host()->setProperty("bubbles", bubbles); }
    // Calls the map's own `movingCount` function; if the invoke fails, the QVariant stays invalid
    // and reads as 0.
    int movingCount()
    {
        QVariant count;
        QMetaObject::invokeMethod(h.page(), "movingCount", Q_RETURN_ARG(QVariant, count));
        return count.toInt();
    }
    // Maps into the inset "bubbleArea", so a centre of (200, 150) is the middle of a 400 × 300
    // area regardless of the 18-point inset.
    QPointF centreOf(QQuickItem* item)
    {
        return item->mapToItem(h.find(QStringLiteral("bubbleArea")),
                               QPointF(item->width() / 2, item->height() / 2));
    }

    ScreenHarness h;
};

TEST_F(BubbleMapTest, OneBubbleFillsTheInsetAreaWithItsCheckUpperRight)
{
    // 436 × 336 less 18 on every side: an area of 400 × 300.
    open({bubble(QStringLiteral("a"), 0, 0, 100, 3, true, true)});
    QQuickItem* a = bubbleItem(QStringLiteral("a"));
    ASSERT_NE(a, nullptr);
    // The circle of radius 100 is scaled to the shorter side less 28: 300 − 28 = 272, a scale of
    // 1.36.
    EXPECT_DOUBLE_EQ(a->property("diameter").toDouble(), 272);
    const QPointF centre = centreOf(a);
    EXPECT_NEAR(centre.x(), 200, 1e-9);
    EXPECT_NEAR(centre.y(), 150, 1e-9);
    QQuickItem* check = part(a, "checkMark");
    ASSERT_TRUE(check->isVisible());
    EXPECT_DOUBLE_EQ(check->width(), 24);
    const QPointF checkCentre = check->mapToItem(a, QPointF(12, 12));
    // The check sits on the upper-right diagonal at 0.6 of the radius from the centre: 136 × 0.6 =
    // 81.6 right and 81.6 up, measured from the bubble's own centre at (136, 136).
    EXPECT_NEAR(checkCentre.x() - 136, 81.6, 1e-9);
    EXPECT_NEAR(checkCentre.y() - 136, -81.6, 1e-9);
    // Name 15 and size line 12 points (the fonts carry the same points-per-pixel factor).
    const double namePoints = part(a, "nameLabel")->property("font").value<QFont>().pointSizeF();
    const double sizePoints = part(a, "sizeLabel")->property("font").value<QFont>().pointSizeF();
    // Only the ratio is compared because both sizes carry the same factor: 15 / 12 = 1.25.
    EXPECT_NEAR(namePoints / sizePoints, 15.0 / 12.0, 1e-9);
    EXPECT_TRUE(part(a, "sizeLabel")->isVisible());
    EXPECT_EQ(part(a, "sizeLabel")->property("text").toString(), QStringLiteral("1.2 GB"));
    // Selected: a white rim 3 wide, the shadow at 0.6 of the tint.
    EXPECT_EQ(part(a, "rim")->property("border").value<QObject*>()->property("width").toDouble(), 3);
    // The row's colorIndex of 3 passes through SpaceLensDisplay::entryColor to become the tint.
    EXPECT_EQ(a->property("tint").value<QColor>(), SpaceLensDisplay::entryColor(3));
    EXPECT_DOUBLE_EQ(a->property("shadowOpacity").toDouble(), 0.6);
}

TEST_F(BubbleMapTest, LabelSizeLineAndCheckAppearOnlyAboveTheirDiameters)
{
    // A circle of radius 64 fills (side − 36 − 28) points: diameters 50, 82 and 34 exactly, then just above.
    struct Case
    {
        double d;
        bool label, sizeLine, check;
    };
    // Every threshold is strict. At 34 the check is hidden and at 35 it shows. At 50 the label is
    // hidden and at 51 it shows. At 82 the size line is hidden and at 83 it shows.
    const Case cases[] = {{34, false, false, false}, {35, false, false, true}, {50, false, false, true},
                          {51, true, false, true},   {82, true, false, true},  {83, true, true, true}};
    open({bubble(QStringLiteral("a"), 0, 0, 64, 0, true, true)}, QSizeF(200, 200));
    for (const Case& c : cases) {
        // A side of d + 64 makes the fitted diameter exactly d: for d = 34 the side is 98, and 98
        // − 36 − 28 = 34. The item is looked up again after both writes.
        h.host()->setProperty("mapWidth", c.d + 64);
        h.host()->setProperty("mapHeight", c.d + 64);
        QQuickItem* a = bubbleItem(QStringLiteral("a"));
        ASSERT_NE(a, nullptr);
        // Exact equality holds because the sizes are whole points and a resize does not animate,
        // as a later test shows.
        EXPECT_EQ(a->property("diameter").toDouble(), c.d) << c.d;
        // The label threshold is checked on the name label's parent item, the part whose
        // visibility switches at 50.
        EXPECT_EQ(part(a, "nameLabel")->parentItem()->isVisible(), c.label) << c.d;
        EXPECT_EQ(part(a, "sizeLabel")->isVisible(), c.sizeLine) << c.d;
        EXPECT_EQ(part(a, "checkMark")->isVisible(), c.check) << c.d;
    }
}

TEST_F(BubbleMapTest, NothingIsDrawnWithoutBubblesOrRoom)
{
    open({});
    // An empty list leaves the host's ListModel without rows, so no delegate exists.
    EXPECT_EQ(h.findAllStartingWith(QStringLiteral("bubble:")).size(), 0);
    setBubbles({bubble(QStringLiteral("a"), 0, 0, 100), bubble(QStringLiteral("b"), 160, 0, 50)});
    EXPECT_EQ(h.findAllStartingWith(QStringLiteral("bubble:")).size(), 2);
    // 28 points or less inside the inset on one axis: no scale, nothing drawn.
    h.host()->setProperty("mapWidth", 64);
    // 64 − 36 = 28 leaves nothing for the circle, so the fit's scale is 0 or less and no delegate
    // is found; at 65 one point remains and both bubbles come back.
    EXPECT_LE(h.page()->property("fit").toMap().value(QStringLiteral("scale")).toDouble(), 0);
    EXPECT_EQ(h.findAllStartingWith(QStringLiteral("bubble:")).size(), 0);
    h.host()->setProperty("mapWidth", 65);
    EXPECT_EQ(h.findAllStartingWith(QStringLiteral("bubble:")).size(), 2);
}

TEST_F(BubbleMapTest, BubblesKeepTheirItemsByIdAndMoveOnlyForANewList)
{
    const QString name = QStringLiteral("Projects");
    const QString size = QStringLiteral("1 GB");
    open({bubble(QStringLiteral("a"), 0, 0, 100, 0, true, false, name, size, 0),
          bubble(QStringLiteral("b"), 160, 0, 50, 1, true, false, name, size, 1)});
    QQuickItem* b = bubbleItem(QStringLiteral("b"));
    ASSERT_NE(b, nullptr);
    EXPECT_GT(b->z(), bubbleItem(QStringLiteral("a"))->z()) << "later bubbles lie over earlier ones";

    // A new layout: b grows and is listed first; the same item moves there.
    setBubbles({bubble(QStringLiteral("b"), 0, 0, 100, 0, true, false, name, size, 0),
                bubble(QStringLiteral("a"), -160, 0, 50, 1, true, false, name, size, 1)});
    // Same pointer: the host's sync set b's row in place instead of removing and appending it, so
    // the delegate was kept.
    EXPECT_EQ(bubbleItem(QStringLiteral("b")), b);
    // A new list turns layout animation on, and both bubbles start moving toward their new
    // targets.
    EXPECT_GT(h.page()->property("animatesLayout").toBool(), false);
    EXPECT_EQ(movingCount(), 2);
    // b now has order 0 and drops below a, so stacking follows `order`, not the model row, which
    // sync left where it was.
    EXPECT_LT(b->z(), bubbleItem(QStringLiteral("a"))->z());
    // Waits until nothing animates; after that the shown diameter has reached its target.
    EXPECT_TRUE(h.settle([&] { return movingCount() == 0; }));
    EXPECT_NEAR(b->property("diameter").toDouble(), b->property("targetDiameter").toDouble(), 1e-9);

    // A resize jumps: no bubble is moving, each already stands where the new fit puts it.
    h.host()->setProperty("mapWidth", 600);
    h.host()->setProperty("mapHeight", 420);
    // Checked at once after the resize: no bubble is moving, and the shown values equal the
    // targets exactly.
    EXPECT_EQ(movingCount(), 0);
    EXPECT_EQ(b->property("diameter").toDouble(), b->property("targetDiameter").toDouble());
    EXPECT_EQ(b->property("centreX").toDouble(), b->property("targetCentreX").toDouble());
}

// A bubble's name and size are one message: a translator may put the size first.
TEST_F(BubbleMapTest, TheNameAndTheSizeAreOneSentenceATranslatorOrders)
{
    // The reordered catalogue stays installed only while `reordered` lives, which covers the whole
    // test.
    const test::InstalledCatalogue reordered(QStringLiteral(QM_REORDERED_CATALOGUE));
    ASSERT_TRUE(reordered.loaded()) << QM_REORDERED_CATALOGUE;
    open({bubble(QStringLiteral("a"), 0, 0, 100, 0, true, false, QStringLiteral("Library"),
                 QStringLiteral("12 Mo"))});
    QQuickItem* a = bubbleItem(QStringLiteral("a"));
    ASSERT_NE(a, nullptr);
    // The reordered translation puts the size first, so the tooltip must be one translated message
    // over both values, not two joined strings.
    EXPECT_EQ(a->property("toolTipText").toString(), QStringLiteral("12 Mo : Library"));
}

TEST_F(BubbleMapTest, ClickOpensAndTheMenuFollowsRemovability)
{
    open({bubble(QStringLiteral("a"), 0, 0, 100, 0, true, false),
          bubble(QStringLiteral("b"), 160, 0, 50, -1, false, false, QStringLiteral("Library"),
                 QStringLiteral("\u2014 can't read"))});
    QQuickItem* a = bubbleItem(QStringLiteral("a"));
    QQuickItem* b = bubbleItem(QStringLiteral("b"));
    ASSERT_NE(b, nullptr);
    // A colorIndex of -1 with removable false is drawn in the unindexed colour.
    EXPECT_EQ(b->property("tint").value<QColor>(), SpaceLensDisplay::unindexedColor());
    // The name and the size text are joined by " — ", and this size text begins with its own dash,
    // so two dashes appear.
    EXPECT_EQ(b->property("toolTipText").toString(), QStringLiteral("Library \u2014 \u2014 can't read"));

    // A left click only emits `opened` with the bubble's id.
    h.click(a);
    EXPECT_EQ(log(), QStringLiteral("open a;"));

    auto* menu = h.page()->property("menu").value<QObject*>();
    ASSERT_NE(menu, nullptr);
    // Reads the menu's entries through its `itemAt` method; a null entry records an empty string,
    // so a missing entry still shows in the comparison.
    const auto menuTexts = [&] {
        QStringList texts;
        const int count = menu->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            texts.append(item != nullptr ? item->property("text").toString() : QString());
        }
        return texts;
    };
    // Clicks at the centre in scene coordinates, since QTest delivers to the window; the menu
    // opens asynchronously, so the helper waits for `opened`.
    const auto rightClick = [&](QQuickItem* target) {
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(h.window(), Qt::RightButton, Qt::NoModifier, centre.toPoint());
        EXPECT_TRUE(h.settle([&] { return menu->property("opened").toBool(); }));
    };
    rightClick(a);
    EXPECT_EQ(menuTexts(),
              QStringList({QStringLiteral("Select for removal"), QStringLiteral("Show in File Manager")}));
    QQuickItem* select = h.find(QStringLiteral("selectMenuItem"));
    ASSERT_NE(select, nullptr);
    // Choosing the select entry closes the menu and emits toggleSelectRequested for the bubble
    // under the right click.
    h.click(select);
    EXPECT_TRUE(h.settle([&] { return !menu->property("opened").toBool(); }));
    EXPECT_EQ(log(), QStringLiteral("open a;toggle a;"));

    // A protected bubble's menu holds only "Show in File Manager".
    rightClick(b);
    EXPECT_EQ(menuTexts(), QStringList({QStringLiteral("Show in File Manager")}));
    h.click(h.find(QStringLiteral("revealMenuItem")));
    EXPECT_TRUE(h.settle([&] { return !menu->property("opened").toBool(); }));
    EXPECT_EQ(log(), QStringLiteral("open a;toggle a;reveal b;"));

    // Selected: the item reads "Deselect". The select item comes back even after a collection.
    qmlEngine(h.page())->collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The new list keeps a, now selected, and drops b, so a's menu must read "Deselect".
    setBubbles({bubble(QStringLiteral("a"), 0, 0, 100, 0, true, true)});
    rightClick(a);
    EXPECT_EQ(menuTexts(), QStringList({QStringLiteral("Deselect"), QStringLiteral("Show in File Manager")}));
    // Any QML warning raised while the menu's entries changed fails here.
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST_F(BubbleMapTest, HoverGrowsTheBubbleAndBrightensItsRim)
{
    open({bubble(QStringLiteral("a"), 0, 0, 100, 0), bubble(QStringLiteral("b"), 160, 0, 50, 1)});
    QQuickItem* a = bubbleItem(QStringLiteral("a"));
    const QPointF centre = a->mapToScene(QPointF(a->width() / 2, a->height() / 2));
    // A first move to the corner gives the pointer a starting point, so the move onto the centre
    // counts as entering.
    QTest::mouseMove(h.window(), QPoint(1, 1));
    QTest::mouseMove(h.window(), centre.toPoint());
    // The map reports hover through hoverEntered, the host stores the id, and the map's `hovered`
    // binding feeds it back; the growth follows that shared value.
    EXPECT_TRUE(h.settle([&] { return h.host()->property("hovered").toString() == QStringLiteral("a"); }));
    EXPECT_TRUE(h.settle([&] { return a->scale() == 1.05; }));
    // While hovered, the rim is 2 wide at about 0.9 alpha and the shadow blur is 18; when hover
    // ends the rim returns to 1.
    EXPECT_EQ(a->property("rimWidth").toDouble(), 2);
    EXPECT_NEAR(a->property("rimColor").value<QColor>().alphaF(), 0.9, 0.01);
    EXPECT_DOUBLE_EQ(a->property("shadowBlur").toDouble(), 18);
    // The corner of its square frame lies outside the disc: not hovered there.
    const QPointF corner = a->mapToScene(QPointF(2, 2));
    QTest::mouseMove(h.window(), corner.toPoint());
    // A point inside the square but outside the disc counts as leaving: the map emits hoverLeft,
    // and the host clears `hovered` because it still held this id.
    EXPECT_TRUE(h.settle([&] { return h.host()->property("hovered").toString().isEmpty(); }));
    EXPECT_TRUE(h.settle([&] { return a->scale() == 1.0; }));
    EXPECT_EQ(a->property("rimWidth").toDouble(), 1);
}

// ---- list row ----

constexpr const char* kRowHost = R"(
import QtQuick
import Quillmere.Screens

Item {
    id: host
    readonly property alias page: row
    property string log: ""
    SpaceListRow {
        id: row
        width: 320
        name: "Projects"
        sizeText: "1.2 GB"
        onOpened: host.log += "open;"
        onToggleSelectRequested: host.log += "toggle;"
        onHoverReported: inside => host.log += (inside ? "in;" : "out;")
    }
}
)";

// One window holds the row; each case rewrites the properties of that same item.
TEST(SpaceListRowTest, SelectOrLockSymbolsShareBarAndTexts)
{
    ScreenHarness h;
    ASSERT_TRUE(h.open(kRowHost, {}, QSize(400, 100))) << h.errors().join('\n').toStdString();
    QQuickItem* row = h.page();
    const auto part = [&](const char* alias) { return row->property(alias).value<QQuickItem*>(); };
    // A known entry colour makes the folder symbol distinguishable, since only a folder's symbol
    // is expected to take the tint.
    const QColor tint = SpaceLensDisplay::entryColor(4);
    row->setProperty("color", tint);

    struct Case
    {
        const char* what;
        bool directory, unreadable, removable;
        double fraction;
        double fill; // -1: the full track
        const char* percent;
    };
    // A fill of -2 means track × fraction, as the expectation below computes it; 3 is the width a
    // zero share still gets. The test expects 0.125 to read "13%".
    const Case cases[] = {
        {"a removable folder", true, false, true, 0.125, -2, "13%"},
        {"a protected file with no share", false, false, false, 0, 3, "0%"},
        {"the whole folder", true, false, true, 1, -1, "100%"},
        {"an unreadable folder", true, true, false, 0, 3, "0%"},
    };
    for (const Case& c : cases) {
        row->setProperty("isDirectory", c.directory);
        row->setProperty("unreadable", c.unreadable);
        row->setProperty("isRemovable", c.removable);
        row->setProperty("fraction", c.fraction);
        row->setProperty("sizeText",
                         c.unreadable ? QStringLiteral("\u2014 can't read") : QStringLiteral("1.2 GB"));
        // Waits for a polish so the share fill's width follows the new fraction before it is read.
        QQuickTest::qWaitForPolish(h.window());
        EXPECT_EQ(part("selectButton")->isVisible(), c.removable) << c.what;
        // The select button and the lock exclude each other: removable shows the button, protected
        // shows the lock.
        EXPECT_EQ(part("lock")->isVisible(), !c.removable) << c.what;
        EXPECT_EQ(part("kindSymbol")->property("name").toString(),
                  c.directory ? QStringLiteral("folder.fill") : QStringLiteral("doc"))
            << c.what;
        EXPECT_EQ(part("kindSymbol")->property("color").value<QColor>() == tint, c.directory) << c.what;
        EXPECT_EQ(part("chevron")->isVisible(), c.directory) << c.what;
        EXPECT_EQ(part("shareLine")->isVisible(), !c.unreadable) << c.what;
        EXPECT_EQ(part("sizeLabel")->property("text").toString(),
                  c.unreadable ? QStringLiteral("\u2014 can't read") : QStringLiteral("1.2 GB"))
            << c.what;
        // An unreadable row hides its share line, so its width and percent are not checked.
        if (c.unreadable)
            continue;
        const double track = part("shareFill")->parentItem()->width();
        // A track wider than 50 keeps 12.5% of it above the 3-point width of a zero share, so the
        // cases can be told apart.
        ASSERT_GT(track, 50) << c.what;
        // With a track of 200, for example, the first case expects 25, the whole folder 200, and a
        // zero share 3.
        const double expected = c.fill == -1 ? track : c.fill == -2 ? track * c.fraction : c.fill;
        EXPECT_DOUBLE_EQ(part("shareFill")->width(), expected) << c.what;
        EXPECT_EQ(part("percentText")->property("text").toString(), QString::fromLatin1(c.percent)) << c.what;
    }
    // The lock's tooltip is reached through the row's `lockTip` property.
    EXPECT_EQ(row->property("lockTip").value<QObject*>()->property("text").toString(),
              QStringLiteral("Protected \u2014 drill in to remove individual items"));

    // The select control shows the state; its press and the main button's only report.
    row->setProperty("isRemovable", true);
    row->setProperty("isSelected", true);
    // The button's content item is a symbol whose name follows isSelected: "checkmark.circle.fill"
    // when selected.
    EXPECT_EQ(part("selectButton")->property("contentItem").value<QQuickItem*>()->property("name").toString(),
              QStringLiteral("checkmark.circle.fill"));
    h.click(part("selectButton"));
    h.click(part("nameText"));
    // The pointer entered the row on its way to the first click.
    EXPECT_EQ(h.host()->property("log").toString(), QStringLiteral("in;toggle;open;"));
    // Pressing the select button only emits its signal, so isSelected stays what the test wrote.
    EXPECT_TRUE(row->property("isSelected").toBool()) << "the row keeps no selection of its own";

    // Hover reports entering and leaving; the highlight follows `isHovered` only.
    QTest::mouseMove(h.window(), QPoint(390, 95));
    EXPECT_TRUE(
        h.settle([&] { return h.host()->property("log").toString().endsWith(QStringLiteral("open;out;")); }));
    QTest::mouseMove(h.window(), row->mapToScene(QPointF(200, 10)).toPoint());
    EXPECT_TRUE(
        h.settle([&] { return h.host()->property("log").toString().endsWith(QStringLiteral("out;in;")); }));
    QQuickItem* highlight = h.find(QStringLiteral("rowHighlight"));
    // The pointer is inside the row, but isHovered is still false, so the highlight stays
    // transparent until that property is set.
    EXPECT_EQ(highlight->property("color").value<QColor>().alpha(), 0);
    row->setProperty("isHovered", true);
    EXPECT_NEAR(highlight->property("color").value<QColor>().alphaF(), 0.1, 0.01);
}

} // namespace
} // namespace qm
