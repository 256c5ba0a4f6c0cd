/*
 * Checks the disk-usage screen at three levels: the model's static text helpers, a lone DiskTile
 * component built from inline QML, and the whole page driven through DiskScreenHarness over a
 * temporary home tree and a chosen volume size. The page tests fill the tree and set the volume,
 * then open the page and settle the scan. After that they find named parts under the page and
 * compare their text, geometry, opacity and properties with figures derived from the files
 * written. Some tests hold scans or trigger rescans to check the measuring state, repeated reports
 * and entrance animations. Others check hover dimming, locale-reordered sentences and clicks that
 * reveal folders through the harness workspace.
 */
#include "DiskScreenHarness.h"
#include "app/models/DiskViewModel.h"
#include "support/FormatsLocale.h"
#include "support/InstalledCatalogue.h"
#include "support/SizeOracle.h"

#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqml.h>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <memory>

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::DiskScreenHarness;

// Page size for most page tests; the default-size name test opens at 812 x 670 instead.
const QSize kPageSize(820, 700);

// A null item yields a visible placeholder, so a failed comparison prints a readable value instead
// of dereferencing null.
QString text(const QQuickItem* item)
{
    return item != nullptr ? item->property("text").toString() : QStringLiteral("<missing>");
}

// The overview's parts, found under the page.
QQuickItem* part(DiskScreenHarness& h, const char* name)
{
    // Returns null when nothing under the page carries the name, which lets tests assert that a
    // part is absent.
    return h.find(QString::fromUtf8(name), h.page());
}

TEST(DiskViewTextsTest, SharesAndHelpTexts)
{
    struct Case
    {
        qint64 part;
        qint64 total;
        const char* expected;
    };
    // Shows the rules percentText keeps. A zero or negative total gives an em dash. Any share
    // under one percent, including zero and 995 of 100,000 (0.995%), gives "<1%" rather than
    // rounding up. 25 and 15 of 1000 (2.5% and 1.5%) round up to 3% and 2%. Shares over the total
    // stop at 100%.
    const Case cases[] = {
        {5, 0, "\u2014"},     {5, -3, "\u2014"},    {1, 1000, "<1%"}, {995, 100'000, "<1%"}, {25, 1000, "3%"},
        {2000, 1000, "100%"}, {1000, 1000, "100%"}, {10, 1000, "1%"}, {15, 1000, "2%"},      {0, 1000, "<1%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiskViewModel::percentText(c.part, c.total), QString::fromUtf8(c.expected))
            << c.part << " of " << c.total;
    {
        // A share below one percent is written with the locale's digits, as the others are.
        const test::FormatsLocale arabic(QLocale(QLocale::Arabic, QLocale::Egypt));
        // U+0661 and U+0663 are the Arabic-Indic digits one and three, so the "<1" form is
        // localised the same way as a plain share.
        EXPECT_EQ(DiskViewModel::percentText(1, 1000), QStringLiteral("<\u0661%"));
        EXPECT_EQ(DiskViewModel::percentText(25, 1000), QStringLiteral("\u0663%"));
    }

    // The folder category carries a path and the remainder carries std::nullopt. Only a category
    // with a path gets the click sentence in its help text.
    const DiskCategory folder{"Music", 25'000, 0x8AD9C0, Path("/h/Music"), "music.note"};
    const DiskCategory remainder{"System & Other", 25'000, 0x8E97AB, std::nullopt, "gearshape"};
    // 25,000 of 1,000,000 bytes is 2.5%, which rounds to the 3% in the expected text.
    EXPECT_EQ(DiskViewModel::helpText(folder, 1'000'000),
              QStringLiteral("Music: 25 KB \u2014 3% of used space. Click to show in your file manager."));
    EXPECT_EQ(DiskViewModel::helpText(remainder, 1'000'000),
              QStringLiteral("System & Other: 25 KB \u2014 3% of used space"));
    // With zero used space the share becomes the em dash from percentText, so the sentence reads
    // with two dashes in a row.
    EXPECT_EQ(DiskViewModel::helpText(remainder, 0),
              QStringLiteral("System & Other: 25 KB \u2014 \u2014 of used space"));
}

// A tile shows its icon, name and size line only where its frame has room for them.
TEST(DiskViewTileTest, LabelsFollowTheFrame)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The tile is built from QML text with an empty URL, so the test needs no file on disk. It
    // imports the application module that registers DiskTile.
    component.setData(R"(
import QtQuick
import Quillmere.Screens
DiskTile {
    name: "A"
    tileColor: "#9A8AE8"
    symbol: "doc.text"
    hasFolder: true
    sizeLine: "12 GB \u00b7 40%"
    helpText: "Documents"
    revealed: true
})",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    // On failure the component's error string says why creation returned null.
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    auto* tile = qobject_cast<QQuickItem*>(object.get());
    struct Case
    {
        QRectF frame;
        bool icon, name, sizeLine;
    };
    // Each row gives a frame and whether the icon, name and size line should show. A 55.9 x 200
    // frame shows nothing while 56 x 26 shows the name, so a tall frame does not make up for too
    // little width.
    const Case cases[] = {
        {{0, 0, 100, 40}, false, true, false}, {{0, 0, 120, 50}, false, true, true},
        {{0, 0, 80, 70}, true, true, false},   {{0, 0, 50, 100}, false, false, false},
        {{0, 0, 110, 46}, false, true, true},  {{0, 0, 72, 64}, true, true, false},
        {{0, 0, 56, 26}, false, true, false},  {{0, 0, 55.9, 200}, false, false, false},
    };
    for (const Case& c : cases) {
        tile->setProperty("frame", c.frame);
        const auto shows = [&](const char* alias) {
            // Icon visibility is read through the tile's alias property to the icon item, as well
            // as through showsIcon, so the flag and the drawn item are checked to agree.
            return tile->property(alias).value<QQuickItem*>()->isVisible();
        };
        EXPECT_EQ(tile->property("showsIcon").toBool(), c.icon) << c.frame.width() << "x" << c.frame.height();
        EXPECT_EQ(shows("icon"), c.icon) << c.frame.width() << "x" << c.frame.height();
        EXPECT_EQ(tile->property("showsName").toBool(), c.name) << c.frame.width() << "x" << c.frame.height();
        EXPECT_EQ(tile->property("showsSizeLine").toBool(), c.sizeLine)
            << c.frame.width() << "x" << c.frame.height();
    }
    // A name wider than the tile even one step down the type scale still shows, on one line cut at its
    // end inside the tile; with room it shows whole.
    tile->setProperty("name", QStringLiteral("Documents"));
    // The name item is taken once here. The later checks reuse it across frame changes, which
    // relies on the tile keeping the same item.
    auto* name = tile->property("nameText").value<QQuickItem*>();
    tile->setProperty("frame", QRectF(0, 0, 56, 26));
    EXPECT_TRUE(tile->property("showsName").toBool());
    EXPECT_TRUE(name->isVisible());
    EXPECT_TRUE(name->property("truncated").toBool());
    EXPECT_EQ(name->property("lineCount").toInt(), 1);
    // Half a pixel of slack allows for fractional text metrics.
    EXPECT_LE(name->property("contentWidth").toDouble(), name->width() + 0.5)
        << "the name runs past the tile";
    tile->setProperty("frame", QRectF(0, 0, 200, 60));
    EXPECT_TRUE(tile->property("showsName").toBool());
    EXPECT_FALSE(name->property("truncated").toBool());
    // Every tile the name condition holds for draws its name inside itself, the smallest too: frames of
    // 56 x 26 and 60 x 30 (tiles of 50 x 20 and 54 x 24) up to 120 x 50, the size line with it.
    // In a window, so the name's column lays out.
    QQuickWindow window;
    // Text layout needs a window: without one, the column holding the name would not be polished
    // and its geometry would be stale.
    tile->setParentItem(window.contentItem());
    window.resize(200, 100);
    window.show();
    for (const QRectF frame : {QRectF(0, 0, 56, 26), QRectF(0, 0, 60, 30), QRectF(0, 0, 80, 34),
                               QRectF(0, 0, 100, 40), QRectF(0, 0, 110, 46), QRectF(0, 0, 120, 50)}) {
        tile->setProperty("frame", frame);
        // Waits for the name's parent column to finish polishing before its position is mapped
        // into the tile.
        ASSERT_TRUE(QQuickTest::qWaitForPolish(name->parentItem()));
        const QRectF inTile = name->mapRectToItem(tile, QRectF(0, 0, name->width(), name->height()));
        EXPECT_TRUE(QRectF(0, 0, tile->width(), tile->height()).contains(inTile))
            << "a " << frame.width() << " x " << frame.height() << " frame (tile " << tile->width() << " x "
            << tile->height() << ") draws its name at y " << inTile.top() << ".." << inTile.bottom();
    }

    tile->setParentItem(nullptr);
    tile->setProperty("frame", QRectF(10, 20, 100, 40));
    // The tile sits inside its frame, inset by 3 on every side: (10, 20, 100, 40) becomes x 13, y
    // 23, width 100 − 6 = 94, height 40 − 6 = 34.
    EXPECT_EQ(QRectF(tile->x(), tile->y(), tile->width(), tile->height()), QRectF(13, 23, 94, 34));
    tile->setProperty("frame", QRectF(10, 20, 4, 5));
    // A 4 x 5 frame would give −2 x −1 after the inset; the size is clamped to zero instead.
    EXPECT_EQ(tile->width(), 0);
    EXPECT_EQ(tile->height(), 0);
}

class DiskViewTest : public ::testing::Test
{
protected:
    // Each test gets a fresh harness, so trees, volumes and scan state never carry over between
    // tests.
    DiskScreenHarness h;
};

TEST_F(DiskViewTest, MeasuresOnAppearanceThenShowsTheOverview)
{
    h.tree().file(h.home() / "Documents/report", 3'000'000);
    h.tree().file(h.home() / "Music/song", 1); // a sliver of the volume: its segment is 2 wide
    // A 10 GB volume with 4 GB free, as the page later reports. Used space is 10 − 4 = 6 GB.
    h.setVolume(VolumeSpace{10'000'000'000, 4'000'000'000, 4'000'000'000});
    // Scans are held so the page can be observed in its measuring state before any report arrives.
    h.holdScans(true);
    ASSERT_TRUE(h.open(kPageSize)) << h.errors().join('\n').toStdString();

    // Measuring until the report arrives; the Rescan button waits with it.
    ASSERT_TRUE(h.settle([&] { return h.holding(); }));
    EXPECT_EQ(h.model().generation(), 1) << "the page loads on appearance";
    EXPECT_NE(part(h, "measuringState"), nullptr);
    EXPECT_EQ(text(part(h, "measuringTitle")), QStringLiteral("Measuring your folders\u2026"));
    EXPECT_EQ(text(part(h, "measuringNote")),
              QStringLiteral("Large libraries (Photos, Applications) can take a moment."));
    QQuickItem* rescan = part(h, "rescanButton");
    ASSERT_NE(rescan, nullptr);
    EXPECT_FALSE(rescan->isEnabled());
    // Both a direct load and a Rescan click happen while the scan is held. The generation staying
    // at 1 shows that duplicate starts are absorbed.
    h.model().load();
    h.click(rescan);
    EXPECT_EQ(h.model().generation(), 1) << "two starts while measuring start one scan";

    h.holdScans(false);
    ASSERT_TRUE(h.settleScan());
    EXPECT_TRUE(rescan->isEnabled());
    EXPECT_EQ(part(h, "measuringState"), nullptr);
    // 6 GB is the volume total minus free space, not the 3 MB measured in the tree.
    EXPECT_EQ(text(part(h, "usedText")), QStringLiteral("6 GB"));
    EXPECT_EQ(text(part(h, "usedTrail")), QStringLiteral("used"));
    EXPECT_EQ(part(h, "usedLead"), nullptr) << "no words before the figure in English";
    EXPECT_EQ(text(part(h, "freeText")), QStringLiteral("4 GB free of 10 GB"));
    QQuickItem* bar = part(h, "storageBar");
    ASSERT_NE(bar, nullptr);
    // Accessible.name is an attached property, so it is read through QQmlProperty with the bar's
    // QML context.
    EXPECT_EQ(QQmlProperty(bar, QStringLiteral("Accessible.name"), qmlContext(bar)).read().toString(),
              QStringLiteral("Storage bar: 6 GB used, 4 GB free of 10 GB"));
    EXPECT_EQ(part(h, "emptyBar"), nullptr);

    // One segment per category, System & Other included, in report order; the song's is 2 wide.
    const QVariantList categories = h.model().categories();
    // The remainder category comes first in report order, ahead of the folders.
    ASSERT_EQ(categories.size(), 3);
    EXPECT_EQ(categories[0].toMap()["name"], QStringLiteral("System & Other"));
    EXPECT_EQ(categories[1].toMap()["name"], QStringLiteral("Documents"));
    EXPECT_EQ(categories[2].toMap()["name"], QStringLiteral("Music"));
    QQuickItem* music = part(h, "segment:Music");
    QQuickItem* documents = part(h, "segment:Documents");
    QQuickItem* remainder = part(h, "segment:System & Other");
    ASSERT_TRUE(music && documents && remainder);
    // A 1-byte folder still gets a 2-wide segment, the minimum that the Documents check below also
    // applies through std::max.
    EXPECT_EQ(music->width(), 2);
    const qint64 docBytes = test::findAllocatedSize(h.home() / "Documents");
    // The Documents width is the bar width scaled by the allocated size on disk (from SizeOracle)
    // over the 10 GB total. The allocated size can differ from the 3,000,000 bytes written.
    EXPECT_NEAR(documents->width(), std::max(2.0, bar->width() * double(docBytes) / 10e9), 1e-6);
    EXPECT_LT(remainder->x(), documents->x());
    // Adjacent segments leave a one-pixel gap: Music starts one pixel after Documents ends.
    EXPECT_EQ(documents->x() + documents->width() + 1, music->x()) << "1 apart";
    QQuickItem* filler = part(h, "freeSegment");
    ASSERT_NE(filler, nullptr);
    // The free-space segment runs to the bar's right edge, so rounding in the used segments never
    // leaves a gap.
    EXPECT_NEAR(filler->x() + filler->width(), bar->width(), 1e-6) << "the free space takes the rest";

    // Tiles for the folders only; chips for every category and the free space.
    EXPECT_NE(part(h, "tile:Documents"), nullptr);
    EXPECT_NE(part(h, "tile:Music"), nullptr);
    // The remainder has no folder, so it gets a chip but no treemap tile.
    EXPECT_EQ(part(h, "tile:System & Other"), nullptr);
    // Each tile sits in its treemap rectangle inset by 3.
    QQuickItem* map = part(h, "treemap");
    ASSERT_NE(map, nullptr);
    // One frame per folder category. The first frame belongs to Documents, the larger folder.
    const QVariantList frames = h.model().tileFrames(map->width(), map->height());
    ASSERT_EQ(frames.size(), 2);
    const QVariantMap docFrame = frames[0].toMap();
    QQuickItem* docTile = part(h, "tile:Documents");
    // The same 3-pixel inset as in the tile test: x + 3 and width − 6.
    EXPECT_DOUBLE_EQ(docTile->x(), docFrame["x"].toDouble() + 3);
    EXPECT_DOUBLE_EQ(docTile->width(), docFrame["width"].toDouble() - 6);
    EXPECT_DOUBLE_EQ(docTile->height(), docFrame["height"].toDouble() - 6);
    QQuickItem* otherChip = part(h, "chip:System & Other");
    ASSERT_NE(otherChip, nullptr);
    // The remainder chip has no path, so its help text lacks the click sentence that the Music
    // chip ends with.
    EXPECT_FALSE(otherChip->property("helpText")
                     .toString()
                     .endsWith(QStringLiteral("Click to show in your file manager.")));
    EXPECT_TRUE(part(h, "chip:Music")
                    ->property("helpText")
                    .toString()
                    .endsWith(QStringLiteral(". Click to show in your file manager.")));
    EXPECT_EQ(part(h, "chip:Free")->property("helpText").toString(), QStringLiteral("Free space: 4 GB"));
    EXPECT_EQ(part(h, "incompleteNote"), nullptr);
    EXPECT_EQ(part(h, "mapEmpty"), nullptr);
    // The page must load and lay out without QML warnings.
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// The used space is one sentence a language writes its own way: a catalogue that puts the words first
// ("Utilisé : 5,5 Go") gets them drawn before the figure, small, with the figure larger and written in
// the formats locale, on one baseline.
TEST_F(DiskViewTest, TheUsedSpaceIsOneSentenceInTheReadersLanguage)
{
    // The catalogue places the words before the figure. The test stops early if it is not
    // installed.
    const test::InstalledCatalogue french(QStringLiteral(QM_REORDERED_CATALOGUE));
    ASSERT_TRUE(french.loaded()) << QM_REORDERED_CATALOGUE;
    const test::FormatsLocale locale(QLocale(QLocale::French, QLocale::France));
    h.tree().file(h.home() / "Documents/report", 3'000'000);
    // 10 GB minus 4.5 GB free gives the 5.5 GB that French formatting writes as "5,5 Go".
    h.setVolume(VolumeSpace{10'000'000'000, 4'500'000'000, 4'500'000'000});
    ASSERT_TRUE(h.open(kPageSize));
    ASSERT_TRUE(h.settleScan());
    QQuickItem* lead = part(h, "usedLead");
    QQuickItem* used = part(h, "usedText");
    ASSERT_NE(lead, nullptr);
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(text(lead), QStringLiteral("Utilis\u00e9\u00a0:"));
    // French formatting uses a decimal comma and a no-break space before the unit.
    EXPECT_EQ(text(used), QStringLiteral("5,5\u00a0Go"));
    EXPECT_EQ(part(h, "usedTrail"), nullptr) << "no words after the figure";
    // The right edge of the lead must lie left of the figure's left edge in scene coordinates.
    EXPECT_LT(lead->mapToScene(QPointF(lead->width(), 0)).x(), used->mapToScene(QPointF()).x())
        << "the words stand before the figure";
    EXPECT_GT(used->property("font").value<QFont>().pointSizeF(),
              lead->property("font").value<QFont>().pointSizeF())
        << "the figure is drawn larger";
    // Both items are mapped to the scene at their baselineOffset. A half-pixel tolerance allows
    // for fractional font metrics.
    EXPECT_NEAR(lead->mapToScene(QPointF(0, lead->property("baselineOffset").toReal())).y(),
                used->mapToScene(QPointF(0, used->property("baselineOffset").toReal())).y(), 0.5)
        << "one baseline";
}

TEST_F(DiskViewTest, AnUnreadableVolumeShowsZeroTotalsDashesAndAnEmptyBar)
{
    h.tree().file(h.home() / "Downloads/file", 40'000);
    // No volume figures at all: the totals fall back to zero and no segments can be drawn.
    h.setVolume(std::nullopt);
    ASSERT_TRUE(h.open(kPageSize));
    ASSERT_TRUE(h.settleScan());
    EXPECT_EQ(text(part(h, "usedText")), QStringLiteral("0 KB"));
    EXPECT_EQ(text(part(h, "freeText")), QStringLiteral("0 KB free of 0 KB"));
    EXPECT_NE(part(h, "emptyBar"), nullptr);
    EXPECT_EQ(part(h, "segment:Downloads"), nullptr);
    QQuickItem* chip = part(h, "chip:Downloads");
    ASSERT_NE(chip, nullptr);
    // A zero total makes each share the em dash, so a size line ends with " · —".
    EXPECT_TRUE(chip->property("sizeLine").toString().endsWith(QStringLiteral(" \u00b7 \u2014")))
        << chip->property("sizeLine").toString().toStdString();
    // The measured 40,000 bytes exceed a volume of zero, which the page reports as an incomplete
    // measurement.
    EXPECT_NE(part(h, "incompleteNote"), nullptr) << "a measured byte against no volume is overcounted";
    EXPECT_EQ(
        text(part(h, "incompleteText")),
        QStringLiteral("Some folders couldn't be fully measured \u2014 the split is approximate and the "
                       "difference is folded into \u201cSystem & Other.\u201d"));
}

TEST_F(DiskViewTest, NothingToMapShowsTheEmptyState)
{
    // An empty home tree gives no folder categories to map.
    ASSERT_TRUE(h.open(kPageSize));
    ASSERT_TRUE(h.settleScan());
    QQuickItem* empty = part(h, "mapEmpty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->property("title").toString(),
              QStringLiteral("Your folders are practically empty \u2014 nothing to map."));
    // The remainder chip still appears with an empty map.
    EXPECT_NE(part(h, "chip:System & Other"), nullptr);
}

TEST_F(DiskViewTest, AnEqualReportDoesNotReplayTheEntranceAndADifferentOneDoes)
{
    h.tree().file(h.home() / "Documents/report", 300'000);
    // The second open argument is false here and true in the tests that expect tiles standing at
    // once. With motion on, entrances can be counted.
    ASSERT_TRUE(h.open(kPageSize, false));
    ASSERT_TRUE(h.settleScan());
    const int first = h.page()->property("entrances").toInt();
    // The entrance counter rises once on appearance and once on the first report, so it starts at
    // 2.
    EXPECT_EQ(first, 2) << "once on appearance, once for the first report";
    // Waits for the Documents tile to finish entering before the rescan, so any later change can
    // be pinned on the new report.
    ASSERT_TRUE(h.settle([&] { return part(h, "tile:Documents")->property("entrance").toDouble() == 1; }));

    h.click(part(h, "rescanButton"));
    // Rescan starts a second scan generation.
    EXPECT_EQ(h.model().generation(), 2);
    ASSERT_TRUE(h.settle([&] { return !h.model().scanning(); }));
    // The unchanged tree gives an identical report, which must not replay the entrance or reset
    // the tile's progress.
    EXPECT_EQ(h.page()->property("entrances").toInt(), first) << "an equal report changes nothing";
    EXPECT_TRUE(h.page()->property("revealed").toBool());
    EXPECT_EQ(part(h, "tile:Documents")->property("entrance").toDouble(), 1);

    // A new folder joins the map: the Documents tile stays the same tile and glides to its new place.
    QQuickItem* documents = part(h, "tile:Documents");
    const double widthBefore = documents->width();
    // Adding Music changes the report, so the page runs one more entrance.
    h.tree().file(h.home() / "Music/song", 80'000);
    h.model().load();
    ASSERT_TRUE(h.settle([&] { return !h.model().scanning(); }));
    EXPECT_EQ(h.page()->property("entrances").toInt(), first + 1);
    ASSERT_NE(part(h, "tile:Music"), nullptr);
    // The same item pointer proves the tile was reused, not rebuilt. Its frame animates from the
    // old place to the new one.
    EXPECT_EQ(part(h, "tile:Documents"), documents) << "the tile keeps its identity";
    EXPECT_TRUE(documents->property("animatesFrame").toBool());
    QQuickItem* map = part(h, "treemap");
    const QVariantMap frame = h.model().tileFrames(map->width(), map->height())[0].toMap();
    // Once settled, the width equals the new frame's width minus the 6-pixel inset. It is smaller
    // because Music now shares the map.
    ASSERT_TRUE(h.settle([&] { return documents->width() == frame["width"].toDouble() - 6; }));
    EXPECT_LT(documents->width(), widthBefore);
    EXPECT_TRUE(h.settle([&] { return !documents->property("animatesFrame").toBool(); }));
}

TEST_F(DiskViewTest, WithReduceMotionTilesStandAtOnce)
{
    h.tree().file(h.home() / "Documents/report", 300'000);
    h.tree().file(h.home() / ".config/prefs", 100'000);
    // True turns motion off, so tiles must be fully opaque and unscaled as soon as the scan
    // settles.
    ASSERT_TRUE(h.open(kPageSize, true));
    ASSERT_TRUE(h.settleScan());
    for (const char* name : {"tile:Documents", "tile:App Data"}) {
        QQuickItem* tile = part(h, name);
        ASSERT_NE(tile, nullptr) << name;
        EXPECT_EQ(tile->opacity(), 1) << name;
        EXPECT_EQ(tile->scale(), 1) << name;
    }
}

// In the module stage of the default window, over a lived-in home whose smaller folders get narrow
// tiles, every tile that shows a name shows it whole: one size down, closer to the tile's sides, or
// smaller still, before anything is cut.
TEST_F(DiskViewTest, TileNamesShowWholeAtTheDefaultSize)
{
    const struct
    {
        const char* path;
        qint64 bytes;
    } files[] = {
        {".cache/blob", 40'000'000},
        {"Documents/thesis.pdf", 20'000'000},
        {"Pictures/2024/holiday.jpg", 2'400'000},
        {"Downloads/installer.deb", 2'000'000},
        {"Music/album/track.flac", 1'500'000},
        {"Videos/clip.mp4", 1'200'000},
        {"Desktop/note.txt", 700'000},
    };
    for (const auto& f : files)
        h.tree().file(h.home() / f.path, f.bytes);
    // A 200 MB volume with 130 MB free against about 68 MB of files, so the smaller folders get
    // narrow tiles.
    h.setVolume(VolumeSpace{200'000'000, 130'000'000, 130'000'000});
    ASSERT_TRUE(h.open(QSize(812, 670), true));
    ASSERT_TRUE(h.settleScan());
    // A short wait lets text layout settle after the scan before names are measured.
    h.wait(100);
    int named = 0;
    // The loop looks tiles up by category name, which differs from some folder names: Pictures is
    // listed as Photos and Videos as Movies.
    for (const char* name : {"App Data", "Documents", "Photos", "Downloads", "Music", "Movies", "Desktop"}) {
        QQuickItem* tile = part(h, (std::string("tile:") + name).c_str());
        ASSERT_NE(tile, nullptr) << name;
        const QRectF frame = tile->property("frame").toRectF();
        // Tiles too small for a name are skipped. At least six of the seven must still show one.
        if (!tile->property("showsName").toBool())
            continue;
        ++named;
        const auto* nameText = tile->property("nameText").value<QQuickItem*>();
        EXPECT_FALSE(nameText->property("truncated").toBool())
            << name << " in a tile of " << frame.width() << "x" << frame.height();
        EXPECT_LE(nameText->property("contentWidth").toDouble(), nameText->width() + 0.5) << name;
    }
    EXPECT_GE(named, 6);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// Hover follows the last writer: a late leave of the old tile does not clear the new one.
TEST_F(DiskViewTest, HoverKeepsTheLastWriterAndDimsTheRest)
{
    h.tree().file(h.home() / "Documents/report", 300'000);
    h.tree().file(h.home() / ".config/prefs", 100'000);
    ASSERT_TRUE(h.open(kPageSize, true));
    ASSERT_TRUE(h.settleScan());
    QQuickItem* documents = part(h, "tile:Documents");
    QQuickItem* library = part(h, "tile:App Data");
    ASSERT_TRUE(documents && library);

    // The calls run in this order on purpose: the Documents leave arrives after App Data has
    // entered and must not clear it.
    QMetaObject::invokeMethod(documents, "hoverEntered", Q_ARG(QString, QStringLiteral("Documents")));
    QMetaObject::invokeMethod(library, "hoverEntered", Q_ARG(QString, QStringLiteral("App Data")));
    QMetaObject::invokeMethod(documents, "hoverLeft", Q_ARG(QString, QStringLiteral("Documents")));
    EXPECT_EQ(h.page()->property("hovered").toString(), QStringLiteral("App Data"));
    // A hovered tile dims every other tile to 0.55 and every other bar segment to 0.35.
    EXPECT_DOUBLE_EQ(documents->opacity(), 0.55);
    EXPECT_DOUBLE_EQ(library->opacity(), 1);
    EXPECT_DOUBLE_EQ(part(h, "segment:Documents")->opacity(), 0.35);
    EXPECT_DOUBLE_EQ(part(h, "segment:App Data")->opacity(), 1);
    EXPECT_EQ(library->property("isHovered").toBool(), true);

    QMetaObject::invokeMethod(library, "hoverLeft", Q_ARG(QString, QStringLiteral("App Data")));
    // The last leave clears the hover to an empty string and restores full opacity.
    EXPECT_EQ(h.page()->property("hovered").toString(), QString());
    EXPECT_DOUBLE_EQ(documents->opacity(), 1);
    EXPECT_DOUBLE_EQ(part(h, "segment:Documents")->opacity(), 1);

    // The real pointer, too: resting on a chip names it.
    QQuickItem* chip = part(h, "chip:Documents");
    ASSERT_NE(chip, nullptr);
    // On a loaded machine the layout may still be settling; point only once the chip lies in the window.
    const auto centre = [&] { return chip->mapToScene(QPointF(chip->width() / 2, chip->height() / 2)); };
    // The chip's centre must lie inside the window before a real pointer move is sent, or the move
    // would miss it.
    ASSERT_TRUE(h.settle([&] {
        const QPointF c = centre();
        return c.x() >= 0 && c.y() >= 0 && c.x() < h.window()->width() && c.y() < h.window()->height();
    }));
    QTest::mouseMove(h.window(), centre().toPoint());
    EXPECT_TRUE(
        h.settle([&] { return h.page()->property("hovered").toString() == QStringLiteral("Documents"); }));
}

// A click shows the folder as listed: the link, not where it leads, byte for byte.
TEST_F(DiskViewTest, AClickRevealsTheListedFolder)
{
    // A folder name that is not valid UTF-8, so the revealed path is checked as raw bytes.
    const fs::path inner = h.home() / "Documents" / test::TempTree::nonUtf8Name();
    h.tree().file(inner / "memo", 600'000);
    h.tree().file(h.home() / "Documents/report", 300'000);
    // Desktop is a symlink to the inner folder. Clicking it must reveal the link's own path, not
    // its target.
    h.tree().symlink(inner, h.home() / "Desktop");
    ASSERT_TRUE(h.open(kPageSize, true));
    ASSERT_TRUE(h.settleScan());

    h.click(part(h, "tile:Desktop"));
    ASSERT_EQ(h.workspace().revealed().size(), 1u);
    // Native strings are compared so that byte-level differences in the path are caught.
    EXPECT_EQ(h.workspace().revealed()[0].native(), h.home().native() + "/Desktop");

    h.click(part(h, "chip:Documents"));
    ASSERT_EQ(h.workspace().revealed().size(), 2u);
    EXPECT_EQ(h.workspace().revealed()[1].native(), h.home().native() + "/Documents");

    h.click(part(h, "chip:System & Other"));
    h.click(part(h, "chip:Free"));
    // Neither the remainder nor the free space has a folder, so clicking their chips adds nothing
    // to the revealed list.
    EXPECT_EQ(h.workspace().revealed().size(), 2u) << "nothing to show for the remainder or the free space";
}

} // namespace
} // namespace qm
