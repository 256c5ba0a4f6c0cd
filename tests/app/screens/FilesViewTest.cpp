/*
 * Drives the Files page through FilesScreenHarness and checks what the Large & Old and Duplicates
 * tool screens show and enable in each phase: idle, scanning, results, empty, cleaned-all and
 * undone. Each test builds its fixture files first, opens the page through the local `open`
 * helper, then drives the models directly or the QML items by object name, and waits with `settle`
 * or `wait` for asynchronous scans, cleans and restores. The small readers return a placeholder,
 * an empty string or null when an item is absent, so a missing item fails an expectation instead
 * of dereferencing null. Some tests replace the search with a lambda, or hold file steps at the
 * harness's gate, to see states that would otherwise pass too quickly.
 */
#include "FilesScreenHarness.h"
#include "core/model/Formatting.h"
#include "support/BlockingPlace.h"
#include "support/FormatsLocale.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::FilesScreenHarness;

// The window size every test opens with; the local `open` and the re-open in the last test both
// use it.
const QSize kPageSize(900, 760);
// One size for duplicate fixture files, 1,100,000 bytes, just above the 1,000,000 bytes the
// Duplicates explanation names as its smallest size; the b and c groups use 2 * kSize.
constexpr qint64 kSize = 1'100'000;

// The "<missing>" placeholder lets a text comparison against an absent item fail with a readable
// value rather than dereference null.
QString textOf(const QQuickItem* item)
{
    return item != nullptr ? item->property("text").toString() : QStringLiteral("<missing>");
}

// Searches only beneath the current tool screen, so items of the same object name elsewhere on the
// page are not matched.
QString textIn(FilesScreenHarness& h, const char* objectName)
{
    return textOf(h.find(QString::fromLatin1(objectName), h.toolScreen()));
}

// The file row whose name reads `name`, or null.
QQuickItem* rowNamed(FilesScreenHarness& h, const QString& name)
{
    // Rows are matched by their `name` property, because every file row shares the object name
    // "fileRow"; when two rows carry the same name, the first one found is returned.
    for (QQuickItem* row : h.findAll(QStringLiteral("fileRow"), h.toolScreen())) {
        if (row->property("name").toString() == name)
            return row;
    }
    return nullptr;
}

// Both bar readers return an empty string when the tool screen shows no bar, so titles can be
// compared even in states without one.
QString barTitle(FilesScreenHarness& h)
{
    return h.bar() != nullptr ? h.bar()->property("title").toString() : QString();
}
QString barSubtitle(FilesScreenHarness& h)
{
    return h.bar() != nullptr ? h.bar()->property("subtitle").toString() : QString();
}
// Reaches objects exposed as properties of the tool screen, such as the slider, the age picker or
// the confirm dialog; null when no tool screen is on show or the property holds no object.
QObject* screenObject(FilesScreenHarness& h, const char* property)
{
    return h.toolScreen() != nullptr ? h.toolScreen()->property(property).value<QObject*>() : nullptr;
}

// Records the QML load errors as a non-fatal failure and returns false, so a caller can write
// `ASSERT_TRUE(open(h))` and still see why the page did not load.
bool open(FilesScreenHarness& h)
{
    if (!h.open(kPageSize)) {
        ADD_FAILURE() << h.errors().join(QLatin1Char('\n')).toStdString();
        return false;
    }
    return true;
}

void expectNoWarnings(FilesScreenHarness& h)
{
    // The harness's collected QML warnings are joined into the failure message, one per line.
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join(QLatin1Char('\n')).toStdString();
}

// ---- Large & Old ----

TEST(FilesViewTest, LargeAndOldControlsIdleAndScanningTexts)
{
    // Default harness: no fixture files and full disk access granted, so the banner is absent and
    // the page sits on its first tool.
    FilesScreenHarness h;
    ASSERT_TRUE(open(h));
    EXPECT_EQ(h.page()->property("tool").toString(), QStringLiteral("Large & Old"));
    EXPECT_EQ(h.toolScreen()->objectName(), QStringLiteral("largeFilesView"));
    EXPECT_EQ(h.toolContentName(), QStringLiteral("idleState"));
    EXPECT_EQ(textIn(h, "idleTitle"), QStringLiteral("Find your biggest files"));
    EXPECT_EQ(textIn(h, "idleMessage"), QStringLiteral("Choose a folder, set a minimum size, then scan."));
    EXPECT_EQ(h.find(QStringLiteral("idleMedallion"))->property("symbol").toString(),
              QStringLiteral("doc.text.magnifyingglass"));
    EXPECT_EQ(h.find(QStringLiteral("idleMedallion"))->property("tint").value<QColor>(),
              QColor(62, 201, 186));
    // The folder shown defaults to the fixture home, compared in its display form.
    EXPECT_EQ(textIn(h, "folderPath"), FileSystem::displayName(h.home().home()));
    EXPECT_EQ(h.find(QStringLiteral("fullDiskAccessBanner")), nullptr) << "access granted";
    EXPECT_EQ(h.bar(), nullptr);
    EXPECT_TRUE(h.find(QStringLiteral("scanButton"))->isEnabled());

    // The slider: 10 to 2000 in steps of 10, the value text truncated.
    QObject* slider = screenObject(h, "minSizeSlider");
    ASSERT_NE(slider, nullptr);
    // The slider's bounds and step; the model's setter moves the slider, so the clamping can be
    // tested from each end.
    EXPECT_EQ(slider->property("from").toDouble(), 10);
    EXPECT_EQ(slider->property("to").toDouble(), 2000);
    EXPECT_EQ(slider->property("stepSize").toDouble(), 10);
    EXPECT_EQ(textIn(h, "minSizeText"), QStringLiteral("\u2265 100 MB"));
    // The slider's own methods are invoked by name; from the default 100 one step of 10 gives 110.
    QMetaObject::invokeMethod(slider, "increase");
    EXPECT_EQ(slider->property("value").toDouble(), 110);
    // With the model at the top bound, increase leaves the value at 2000; the bottom bound is
    // checked the same way from 10.
    h.largeFiles().setMinMB(2000);
    QMetaObject::invokeMethod(slider, "increase");
    EXPECT_EQ(slider->property("value").toDouble(), 2000) << "never above 2000";
    h.largeFiles().setMinMB(10);
    QMetaObject::invokeMethod(slider, "decrease");
    EXPECT_EQ(slider->property("value").toDouble(), 10) << "never below 10";
    // A fractional threshold of 250.7 reads 250, not 251, so the text truncates rather than
    // rounds.
    h.largeFiles().setMinMB(250.7);
    EXPECT_EQ(textIn(h, "minSizeText"), QStringLiteral("\u2265 250 MB"));

    // The age choices in order, each writing its months.
    QObject* box = h.find(QStringLiteral("agePicker"));
    ASSERT_NE(box, nullptr);
    // The labels are read from the "label" key of each choice map, in list order.
    QStringList labels;
    for (const QVariant& choice : screenObject(h, "agePicker")->property("choices").toList())
        labels.append(choice.toMap().value(QStringLiteral("label")).toString());
    EXPECT_EQ(labels, (QStringList{"Any age", "3 months", "6 months", "1 year", "2 years"}));
    // Writing months in the model selects the matching choice: 12 months shows as "1 year".
    h.largeFiles().setOlderThanMonths(12);
    EXPECT_EQ(box->property("displayText").toString(), QStringLiteral("1 year"));

    // The scanning subtitle in the locale's grouping, plural even for 0 and 1.
    QVariant text;
    // checkedText is a function on the tool screen; it returns a QVariant holding the subtitle,
    // here with the en_US thousands separator the harness sets.
    QMetaObject::invokeMethod(h.toolScreen(), "checkedText", Q_RETURN_ARG(QVariant, text),
                              Q_ARG(QVariant, 1234));
    EXPECT_EQ(text.toString(), QStringLiteral("1,234 files checked"));
    // A count of 1 also takes "files", so the wording does not change with the count.
    QMetaObject::invokeMethod(h.toolScreen(), "checkedText", Q_RETURN_ARG(QVariant, text),
                              Q_ARG(QVariant, 1));
    EXPECT_EQ(text.toString(), QStringLiteral("1 files checked"));

    // The thresholds are reset to any age and the 10 MB floor before the scan starts.
    h.largeFiles().setOlderThanMonths(0);
    h.largeFiles().setMinMB(10);
    // No event is handled before the checks, so the search's answer cannot come in between.
    h.largeFiles().scan();
    // The state is read right after scan() with no event processed, so the screen must enter
    // scanning within the call, and the count still reads 0.
    ASSERT_EQ(h.toolContentName(), QStringLiteral("scanningState"));
    QQuickItem* indicator = h.find(QStringLiteral("scanningIndicator"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->property("title").toString(), QStringLiteral("Scanning for large files"));
    EXPECT_EQ(indicator->property("subtitle").toString(), QStringLiteral("0 files checked"));
    EXPECT_EQ(indicator->property("symbol").toString(), QStringLiteral("magnifyingglass"));
    // The scan button stays off for the whole scanning state.
    EXPECT_FALSE(h.find(QStringLiteral("scanButton"))->isEnabled());
    // Emitting Cancel's clicked signal directly skips hit-testing; the idle state is checked with
    // no events processed, so cancelling takes effect at once.
    QMetaObject::invokeMethod(h.find(QStringLiteral("cancelButton")), "clicked");
    EXPECT_EQ(h.toolContentName(), QStringLiteral("idleState"));
    expectNoWarnings(h);
}

// The thresholds live in the model: a Large & Old screen made again (after the other tool, or a
// visit elsewhere) shows the age and size in force, for every age choice.
TEST(FilesViewTest, LargeAndOldMadeAgainShowsTheThresholdsInForce)
{
    FilesScreenHarness h;
    ASSERT_TRUE(open(h));
    // Each pair is a month count and the label the picker must show; zero months reads "Any age".
    const std::vector<std::pair<int, QString>> ages = {
        {3, "3 months"}, {6, "6 months"}, {12, "1 year"}, {24, "2 years"}, {0, "Any age"}};
    for (const auto& [months, label] : ages) {
        h.largeFiles().setOlderThanMonths(months);
        // The size is derived from the months so every round sets a different value: 3 gives 60, 6
        // gives 90, 12 gives 150, 24 gives 270, 0 gives 30.
        h.largeFiles().setMinMB(months * 10 + 30);
        // Switching away and back makes the Large & Old screen again, so what it shows can only
        // come from the model.
        ASSERT_TRUE(h.switchTo(QStringLiteral("Duplicates")));
        ASSERT_TRUE(h.switchTo(QStringLiteral("Large & Old")));
        QObject* box = screenObject(h, "agePicker");
        ASSERT_NE(box, nullptr);
        // On the remade screen the displayed label is read from the picker's inner "box" object.
        box = box->property("box").value<QObject*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->property("displayText").toString(), label) << months << " months";
        EXPECT_EQ(textIn(h, "minSizeText"),
                  QStringLiteral("\u2265 ") + QString::number(months * 10 + 30) + QStringLiteral(" MB"))
            << months << " months";
        EXPECT_EQ(screenObject(h, "minSizeSlider")->property("value").toDouble(), months * 10 + 30)
            << months << " months";
    }
    expectNoWarnings(h);
}

TEST(FilesViewTest, LargeAndOldListSelectsCleansAndUndoes)
{
    FilesScreenHarness h;
    // A name cannot hold "/", so the markup is an unclosed one.
    h.file("<b>x<br>", 1'400'000, 'a');
    // A name shaped like a format placeholder must still show literally, checked when its row is
    // looked up by the name "%1".
    h.file("%1", 1'300'000, 'b');
    // A name whose bytes are not valid UTF-8; its row is later found by FileSystem::displayName of
    // the same path.
    h.file(std::string("a\xff"), 1'200'000, 'c');
    // hardLink makes Docs/shared2 a second name for the same data, giving five listed rows, two of
    // them linked.
    const fs::path linked = h.file("shared", 1'100'000, 'd');
    h.home().hardLink(linked, "Docs/shared2");
    ASSERT_TRUE(open(h));
    // A 1 MB minimum, so every fixture file from 1,100,000 to 1,400,000 bytes qualifies.
    h.largeFiles().setMinMB(1);
    h.largeFiles().scan();
    ASSERT_TRUE(h.settle([&] { return h.toolContentName() == QStringLiteral("resultsState"); }));
    h.wait(50);

    EXPECT_EQ(h.findAll(QStringLiteral("fileRow"), h.toolScreen()).size(), 5);
    EXPECT_EQ(h.find(QStringLiteral("incompleteNote"), h.toolScreen()), nullptr);
    // Names are plain text; a name that is not UTF-8 shows its decoded form.
    QQuickItem* bold = rowNamed(h, QStringLiteral("<b>x<br>"));
    ASSERT_NE(bold, nullptr);
    // nameText is the row's text item; its format must be plain text so the markup-like name is
    // not rendered as rich text.
    EXPECT_EQ(bold->property("nameText").value<QQuickItem*>()->property("textFormat").toInt(), Qt::PlainText);
    // The subtitle is the containing folder's display name, Docs for every fixture file here.
    EXPECT_EQ(bold->property("subtitle").toString(), FileSystem::displayName(h.home().path("Docs")));
    // The size is compared with byteCount of the file's bytes rather than a literal, so the test
    // does not fix the formatting.
    EXPECT_EQ(bold->property("size").toString(), Formatting::byteCount(1'400'000));
    ASSERT_NE(rowNamed(h, QStringLiteral("%1")), nullptr);
    QQuickItem* odd = rowNamed(h, FileSystem::displayName(Path(std::string("a\xff"))));
    ASSERT_NE(odd, nullptr);

    // A linked row ignores taps on the row and on its mark.
    QQuickItem* shared = rowNamed(h, QStringLiteral("shared"));
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->property("linked").toBool());
    EXPECT_EQ(textOf(shared->property("subtitleText").value<QQuickItem*>()),
              QStringLiteral("Linked copy \u2014 frees no space"));
    // Both the row body and its link mark are clicked; neither may select the linked file, and
    // with nothing selected no bar shows.
    h.click(shared);
    h.click(h.find(QStringLiteral("linkMark"), shared));
    EXPECT_EQ(h.largeFiles().selectedCount(), 0);
    EXPECT_EQ(h.bar(), nullptr);

    // The odd name toggles its own row.
    h.click(odd);
    // Clicking the row body selects it.
    ASSERT_EQ(h.largeFiles().selectedCount(), 1);
    EXPECT_TRUE(odd->property("isSelected").toBool());
    // Every model entry is checked: only the one whose raw name is the non-UTF-8 bytes is
    // selected.
    for (const FileEntry& file : h.largeFiles().files())
        EXPECT_EQ(file.isSelected, file.name.native() == std::string("a\xff")) << file.name;
    // The selection bar's title is the total selected size: one file of 1,200,000 bytes.
    EXPECT_EQ(barTitle(h), Formatting::byteCount(1'200'000));
    EXPECT_EQ(barSubtitle(h), QStringLiteral("1 file selected"));
    // The confirm dialog's title follows the selection before the dialog is shown.
    EXPECT_EQ(screenObject(h, "cleanConfirm")->property("title").toString(),
              QStringLiteral("Move 1 file to the Trash?"));
    // Clicking the check mark inside a row selects as well, giving two selected files.
    h.click(h.find(QStringLiteral("checkMark"), bold));
    EXPECT_EQ(barSubtitle(h), QStringLiteral("2 files selected"));
    QObject* confirm = screenObject(h, "cleanConfirm");
    EXPECT_EQ(confirm->property("title").toString(), QStringLiteral("Move 2 files to the Trash?"));
    // The destructive button names the total through the model's own formatting of the selected
    // size.
    EXPECT_EQ(confirm->property("destructiveText").toString(),
              QStringLiteral("Move ") + h.largeFiles().formattedSelected() + QStringLiteral(" to Trash"));
    EXPECT_EQ(confirm->property("message").toString(),
              QStringLiteral("Files go to the Trash and can be restored."));

    // moveButton asks the model for the confirm; the dialog's shown property follows showConfirm.
    h.click(h.find(QStringLiteral("moveButton")));
    ASSERT_TRUE(h.largeFiles().showConfirm());
    EXPECT_TRUE(confirm->property("shown").toBool());
    // The click waits until the destructive button is visible and has width.
    ASSERT_TRUE(h.settle([&] {
        auto* button = confirm->property("destructiveButton").value<QQuickItem*>();
        return button != nullptr && button->isVisible() && button->width() > 0;
    }));
    h.click(confirm->property("destructiveButton").value<QQuickItem*>());
    EXPECT_FALSE(h.largeFiles().showConfirm()) << "closing the dialog clears the request";
    // Cleaning is asynchronous: first wait for it to end, then for the list to drop the two
    // trashed rows, 5 - 2 = 3.
    ASSERT_TRUE(h.settle([&] { return !h.largeFiles().cleaning(); }));
    ASSERT_TRUE(h.settle([&] { return h.findAll(QStringLiteral("fileRow"), h.toolScreen()).size() == 3; }));
    // After the clean the bar becomes the freed bar, titled with the model's freed total and
    // counting the trashed files.
    EXPECT_EQ(barTitle(h), QStringLiteral("Freed ") + h.largeFiles().formattedFreed());
    EXPECT_EQ(barSubtitle(h), QStringLiteral("2 files in Trash"));

    // A selection hides the freed bar; clearing it brings it back.
    h.click(rowNamed(h, QStringLiteral("%1")));
    EXPECT_EQ(h.bar()->objectName(), QStringLiteral("selectionBar"));
    h.click(rowNamed(h, QStringLiteral("%1")));
    EXPECT_EQ(h.bar()->objectName(), QStringLiteral("freedBar"));

    expectNoWarnings(h);
}

TEST(FilesViewTest, LargeAndOldAllMovedThenUndoListsThemAgain)
{
    FilesScreenHarness h;
    // A single file, so moving it empties the list and the cleaned-all state appears.
    h.file(std::string("a\xff"), 1'200'000, 'c');
    ASSERT_TRUE(open(h));
    h.largeFiles().setMinMB(1);
    h.largeFiles().scan();
    ASSERT_TRUE(h.settle([&] { return h.toolContentName() == QStringLiteral("resultsState"); }));
    h.wait(50);
    h.click(rowNamed(h, FileSystem::displayName(Path(std::string("a\xff")))));
    ASSERT_EQ(h.largeFiles().selectedCount(), 1);
    // The clean is started on the model directly, without the dialog.
    h.largeFiles().confirmClean();
    ASSERT_TRUE(h.settle([&] { return !h.largeFiles().cleaning(); }));
    ASSERT_EQ(h.toolContentName(), QStringLiteral("cleanedAllState"));
    EXPECT_EQ(h.find(QStringLiteral("cleanedAllView"))->property("title").toString(),
              QStringLiteral("All matched files moved to the Trash"));
    // The last report carries the freed figure; it must not read 0 KB, since the file took real
    // space.
    ASSERT_TRUE(h.largeFiles().lastReport().has_value());
    EXPECT_EQ(barTitle(h), QStringLiteral("Freed ") + h.largeFiles().lastReport()->formattedFreed());
    EXPECT_NE(h.largeFiles().lastReport()->formattedFreed(), QStringLiteral("0 KB"));
    EXPECT_EQ(barSubtitle(h), QStringLiteral("1 file in Trash"));

    // Undo drops the bar before the restore finishes; the results state returns only once the file
    // is listed again.
    h.click(h.find(QStringLiteral("undoButton")));
    EXPECT_EQ(h.bar(), nullptr) << "the offer goes at once";
    ASSERT_TRUE(h.settle([&] { return h.toolContentName() == QStringLiteral("resultsState"); }));
    h.wait(50);
    EXPECT_NE(rowNamed(h, FileSystem::displayName(Path(std::string("a\xff")))), nullptr)
        << "restored and listed";
    // The file is back at its original path under its raw name.
    EXPECT_TRUE(fs::exists(h.home().path(std::string("Docs/a\xff"))));
    expectNoWarnings(h);
}

TEST(FilesViewTest, LargeAndOldEmptyAndIncompleteTexts)
{
    // Each case fixes how many files the stubbed search returns and whether it reports itself
    // incomplete, with the content state and text expected.
    struct Case
    {
        const char* what;
        int files;
        bool incomplete;
        const char* content;
        const char* text;
    };
    // The first two cases return no files and differ only in the incomplete flag; the third
    // returns two files marked incomplete, so the list shows with its note.
    const Case cases[] = {
        {"nothing", 0, false, "emptyState", "No files matched. Try a smaller minimum size."},
        {"nothing readable", 0, true, "emptyState",
         "No files matched in the folders Quillmere could read \u2014 some were permission-denied, so there "
         "may be "
         "large files it couldn't see. Check folder permissions and scan again."},
        {"a partial list", 2, true, "resultsState",
         "Some folders couldn't be read, or there were more matches than Quillmere shows \u2014 this list "
         "may be "
         "incomplete."},
    };
    for (const Case& c : cases) {
        FilesScreenHarness h;
        // The stub ignores the size, age, progress sink and stop token, and names its files f0, f1
        // and so on under the searched root, each of 200,000,000 bytes.
        h.useLargeFileSearch([&c](const Path& root, qint64, std::optional<int>, const FileScanner::VisitSink&,
                                  std::stop_token) {
            FileScanner::LargeFiles found;
            for (int i = 0; i < c.files; ++i) {
                FileEntry entry;
                entry.url = root / ("f" + std::to_string(i));
                entry.name = entry.url.filename();
                entry.bytes = 200'000'000;
                found.entries.push_back(entry);
            }
            found.incomplete = c.incomplete;
            return found;
        });
        ASSERT_TRUE(open(h));
        h.largeFiles().scan();
        // Waits on the model's phase rather than the content name, since results may show as
        // either emptyState or resultsState.
        ASSERT_TRUE(h.settle([&] { return h.largeFiles().phaseName() == QStringLiteral("results"); }))
            << c.what;
        EXPECT_EQ(h.toolContentName(), QString::fromLatin1(c.content)) << c.what;
        // The empty state carries its words in emptyText's text property, a partial list in
        // incompleteNote's message property.
        const char* holder = c.files == 0 ? "emptyText" : "incompleteNote";
        const QQuickItem* item = h.find(QString::fromLatin1(holder), h.toolScreen());
        ASSERT_NE(item, nullptr) << c.what;
        EXPECT_EQ(item->property(c.files == 0 ? "text" : "message").toString(), QString::fromUtf8(c.text))
            << c.what;
        // Nothing is selected, so no bar shows in any case.
        EXPECT_EQ(h.bar(), nullptr) << c.what;
        expectNoWarnings(h);
    }
}

TEST(FilesViewTest, TwoHundredThousandFilesMakeABoundedNumberOfRows)
{
    FilesScreenHarness h;
    // 200,000 entries whose sizes fall by one byte per index, so f0 is the largest.
    h.useLargeFileSearch(
        [](const Path& root, qint64, std::optional<int>, const FileScanner::VisitSink&, std::stop_token) {
            FileScanner::LargeFiles found;
            found.entries.resize(200'000);
            for (std::size_t i = 0; i < found.entries.size(); ++i) {
                found.entries[i].url = root / ("f" + std::to_string(i));
                found.entries[i].name = found.entries[i].url.filename();
                found.entries[i].bytes = 200'000'000 - qint64(i);
            }
            return found;
        });
    ASSERT_TRUE(open(h));
    h.largeFiles().scan();
    ASSERT_TRUE(h.settle([&] { return h.toolContentName() == QStringLiteral("resultsState"); }));
    h.wait(50);
    EXPECT_EQ(h.largeFiles().fileCount(), 200'000);
    // Fewer than 100 rows for 200,000 entries means the list only makes rows for the area in view.
    const qsizetype rows = h.findAll(QStringLiteral("fileRow"), h.toolScreen()).size();
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, 100) << "rows are made only as they scroll in";

    // A toggle far down keeps the list's rows.
    QQuickItem* first = rowNamed(h, QStringLiteral("f0"));
    ASSERT_NE(first, nullptr);
    // The entry far out of view is toggled by id through the model, since its row does not exist
    // to be clicked.
    h.largeFiles().toggle(h.largeFiles().files()[150'000].id);
    EXPECT_EQ(rowNamed(h, QStringLiteral("f0")), first) << "no row was rebuilt";
    EXPECT_EQ(barSubtitle(h), QStringLiteral("1 file selected"));
}

// ---- Duplicates ----

TEST(FilesViewTest, DuplicatesStatesGroupCardsAndBars)
{
    FilesScreenHarness h;
    // Three a copies of kSize and three c copies of twice kSize, of which link1 and link3 share
    // storage, giving two groups.
    h.file("a1", kSize, 'a');
    h.file("a2", kSize, 'a');
    h.file("a3", kSize, 'a');
    h.file("link1", 2 * kSize, 'c');
    h.file("c2", 2 * kSize, 'c');
    h.file("link3", 2 * kSize, 'c');
    ASSERT_TRUE(open(h));
    ASSERT_TRUE(h.switchTo(QStringLiteral("Duplicates")));
    EXPECT_EQ(h.toolScreen()->objectName(), QStringLiteral("duplicatesView"));
    EXPECT_EQ(h.toolContentName(), QStringLiteral("idleState"));
    EXPECT_EQ(textIn(h, "idleTitle"), QStringLiteral("Find duplicate files"));
    EXPECT_EQ(textIn(h, "idleMessage"),
              QStringLiteral("Choose a folder and scan for byte-identical copies."));
    EXPECT_EQ(textIn(h, "explanation"), QStringLiteral("Finds byte-identical files 1 MB and larger."));
    EXPECT_EQ(h.find(QStringLiteral("idleMedallion"))->property("symbol").toString(),
              QStringLiteral("doc.on.doc"));
    EXPECT_EQ(h.find(QStringLiteral("idleMedallion"))->property("tint").value<QColor>(),
              QColor(62, 201, 186));
    EXPECT_EQ(h.bar(), nullptr);

    // A search held at its first file: the indicator in the tool's colour; Cancel goes back to the
    // start page.
    h.gate().arm(FsStep::Open);
    // The scan is started by a click and the state read at once, so scanning begins within the
    // click.
    h.click(h.find(QStringLiteral("scanButton")));
    ASSERT_EQ(h.toolContentName(), QStringLiteral("scanningState"));
    QQuickItem* indicator = h.find(QStringLiteral("scanningIndicator"));
    EXPECT_EQ(indicator->property("title").toString(), QStringLiteral("Finding duplicate files"));
    // The subtitle is compared with the model's own progress label at the held step.
    EXPECT_EQ(indicator->property("subtitle").toString(), h.duplicates().progressLabel());
    EXPECT_EQ(indicator->property("symbol").toString(), QStringLiteral("doc.on.doc"));
    EXPECT_EQ(indicator->property("tint").value<QColor>(), QColor(62, 201, 186));
    EXPECT_FALSE(h.find(QStringLiteral("scanButton"))->isEnabled());
    QMetaObject::invokeMethod(h.find(QStringLiteral("cancelButton")), "clicked");
    EXPECT_EQ(h.toolContentName(), QStringLiteral("idleState"));
    // The held job is released only after Cancel, then the test waits until the gate holds
    // nothing, so the cancelled search ends before the next one starts.
    h.gate().release();
    ASSERT_TRUE(h.settle([&] { return !h.gate().holding(); }));

    // The gate is no longer armed, so this scan runs through to its results.
    h.click(h.find(QStringLiteral("scanButton")));
    ASSERT_TRUE(h.settle([&] { return h.toolContentName() == QStringLiteral("resultsState"); }));
    h.wait(50);

    // One card each for the a and c groups.
    const QList<QQuickItem*> cards = h.findAll(QStringLiteral("groupCard"), h.toolScreen());
    ASSERT_EQ(cards.size(), 2);
    // The c group: three copies, the linked ones counted, priced by its first file.
    QQuickItem* c2 = rowNamed(h, QStringLiteral("c2"));
    ASSERT_NE(c2, nullptr);
    // The c card is the one whose subtree holds the c2 row.
    QQuickItem* c = nullptr;
    for (QQuickItem* card : cards) {
        if (card->isAncestorOf(c2))
            c = card;
    }
    ASSERT_NE(c, nullptr);
    // The expected price is the first file of the group that holds c2; if c2 were missing it would
    // stay -1 and the header check would fail.
    qint64 firstBytes = -1;
    for (const DuplicateGroup& group : h.duplicates().groups()) {
        for (const FileEntry& file : group.files) {
            if (file.name.native() == "c2")
                firstBytes = group.files.front().bytes;
        }
    }
    EXPECT_EQ(textOf(h.find(QStringLiteral("groupHeader"), c)), QStringLiteral("3 copies \u00b7 ") +
                                                                    Formatting::byteCount(firstBytes) +
                                                                    QStringLiteral(" each"));
    // Two link marks in the c card: link1 and link3.
    EXPECT_EQ(h.findAll(QStringLiteral("linkMark"), c).size(), 2);

    // The preselection shows its bar; the summary counts sets and reclaimable bytes.
    EXPECT_EQ(textIn(h, "summaryText"), QStringLiteral("2 duplicate sets \u00b7 ") +
                                            Formatting::byteCount(h.duplicates().totalWasted()) +
                                            QStringLiteral(" reclaimable"));
    // The bar's count and the confirm title both follow the model's selectedCount.
    EXPECT_EQ(barSubtitle(h),
              QString::number(h.duplicates().selectedCount()) + QStringLiteral(" duplicates selected"));
    EXPECT_EQ(screenObject(h, "cleanConfirm")->property("title").toString(),
              QStringLiteral("Move ") + QString::number(h.duplicates().selectedCount()) +
                  QStringLiteral(" duplicates to the Trash?"));
    EXPECT_EQ(screenObject(h, "cleanConfirm")->property("message").toString(),
              QStringLiteral("Selected copies go to the Trash and can be restored."));

    // Down to one: singular in the bar and the title.
    while (h.duplicates().selectedCount() > 1) {
        for (const DuplicateGroup& g : h.duplicates().groups()) {
            const auto it = std::find_if(g.files.begin(), g.files.end(),
                                         [](const FileEntry& f) { return f.isSelected && !f.sharesInode; });
            if (it != g.files.end()) {
                h.click(rowNamed(h, FileSystem::displayName(it->name)));
                break;
            }
        }
    }
    EXPECT_EQ(barSubtitle(h), QStringLiteral("1 duplicate selected"));
    EXPECT_EQ(screenObject(h, "cleanConfirm")->property("title").toString(),
              QStringLiteral("Move 1 duplicate to the Trash?"));

    // That one cleaned: the freed bar; a selection hides it and clearing the selection brings it back.
    h.duplicates().confirmClean();
    ASSERT_TRUE(h.settle([&] { return !h.duplicates().cleaning(); }));
    // The freed bar replaces the selection bar once cleaning ends, which may take further events.
    ASSERT_TRUE(h.settle([&] { return h.bar() && h.bar()->objectName() == QStringLiteral("freedBar"); }));
    EXPECT_EQ(barSubtitle(h), QStringLiteral("1 file in Trash"));
    // Selects the first copy that is not its group's first file, is unselected and shares no
    // storage, then stops.
    const auto pickOne = [&] {
        for (const DuplicateGroup& g : h.duplicates().groups())
            for (const FileEntry& f : g.files)
                if (&f != &g.files.front() && !f.isSelected && !f.sharesInode)
                    return h.duplicates().toggle(f.id);
    };
    pickOne();
    ASSERT_TRUE(h.settle([&] { return h.bar() && h.bar()->objectName() == QStringLiteral("selectionBar"); }));
    // Unselecting every selected file through the model clears the selection, so the freed bar
    // returns.
    for (const FileEntry& f : h.duplicates().selectedFiles())
        h.duplicates().toggle(f.id);
    ASSERT_TRUE(h.settle([&] { return h.bar() && h.bar()->objectName() == QStringLiteral("freedBar"); }));

    // Clean everything that frees space: all moved, then Undo searches again.
    for (const DuplicateGroup& g : h.duplicates().groups())
        for (const FileEntry& f : g.files)
            if (&f != &g.files.front() && !f.isSelected && !f.sharesInode)
                h.duplicates().toggle(f.id);
    h.duplicates().confirmClean();
    ASSERT_TRUE(h.settle([&] { return !h.duplicates().cleaning(); }));
    ASSERT_EQ(h.toolContentName(), QStringLiteral("cleanedAllState"));
    EXPECT_EQ(h.find(QStringLiteral("cleanedAllView"))->property("title").toString(),
              QStringLiteral("All duplicates moved to the Trash"));
    EXPECT_EQ(barTitle(h), QStringLiteral("Freed ") + h.duplicates().formattedFreed());
    // The subtitle counts every file trashed so far, from the model's trashedCount.
    EXPECT_EQ(barSubtitle(h),
              QString::number(h.duplicates().trashedCount()) + QStringLiteral(" files in Trash"));
    // As with Large & Old, the bar goes at once and the results return after the restore.
    h.click(h.find(QStringLiteral("undoButton")));
    EXPECT_EQ(h.bar(), nullptr);
    ASSERT_TRUE(h.settle([&] { return h.toolContentName() == QStringLiteral("resultsState"); }));
    expectNoWarnings(h);
}

// The smallest size the search takes is a figure of the sentence, written in the formats locale's digits.
TEST(FilesViewTest, TheDuplicatesExplanationWritesItsSizeInTheLocalesDigits)
{
    FilesScreenHarness h;
    // The formats locale is held while `arabic` lives; it is made before open, so the page is
    // built under it.
    const test::FormatsLocale arabic(QLocale(QLocale::Arabic, QLocale::Egypt));
    ASSERT_TRUE(open(h));
    ASSERT_TRUE(h.switchTo(QStringLiteral("Duplicates")));
    // The expected size is formatted under the same locale; the check for 0x0661 confirms it is
    // written in the locale's own digits rather than Latin ones.
    const QString size = Formatting::byteCount(1'000'000);
    EXPECT_TRUE(size.contains(QChar(0x0661))) << size.toStdString();
    EXPECT_EQ(textIn(h, "explanation"),
              QStringLiteral("Finds byte-identical files ") + size + QStringLiteral(" and larger."));
}

// A folder inside the searched one that stops answering is left out within the read limit, and each tool
// says so beside its results.
TEST(FilesViewTest, AFolderInsideThatStopsAnsweringIsLeftOutAndSaid)
{
    // The same scenario runs once per tool, each with its own harness.
    for (const bool duplicates : {false, true}) {
        SCOPED_TRACE(duplicates ? "Duplicates" : "Large & Old");
        FilesScreenHarness h;
        h.file("a1", kSize, 'a');
        h.file("a2", kSize, 'a');
        // a3 sits in Docs/stuck; `stuck` is that folder, the place that will not answer.
        const fs::path stuck = h.home().file("Docs/stuck/a3", kSize, 'a').parent_path();
        // A read limit of 300 ms, far below the 30 s the folder is blocked, so the scan gives up
        // on it first.
        h.scanning().readLimit = std::chrono::milliseconds(300);
        test::BlockingPlace place(stuck, std::chrono::seconds(30));
        // Walks into the folder are held from before the page opens until the release after the
        // checks.
        place.holdWalks();
        ASSERT_TRUE(open(h));
        // Large & Old needs a 1 MB minimum to list files of kSize; the Duplicates scan runs
        // without one.
        FileToolViewModel* model = &h.largeFiles();
        if (duplicates) {
            ASSERT_TRUE(h.switchTo(QStringLiteral("Duplicates")));
            model = &h.duplicates();
        } else {
            h.largeFiles().setMinMB(1);
        }
        model->scan();
        ASSERT_TRUE(h.settle([&] { return model->phaseName() == QStringLiteral("results"); }));
        // Only a1 and a2 are found: a3, inside the stuck folder, is neither listed nor in the
        // single group.
        EXPECT_EQ(duplicates ? h.duplicates().groups().front().files.size() : h.largeFiles().files().size(),
                  std::size_t(2))
            << "a file inside the folder that did not answer was listed";
        QQuickItem* note = h.find(QStringLiteral("unansweredNote"), h.toolScreen());
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->property("message").toString(),
                  QStringLiteral("1 folder did not answer and was left out."));
        // Releasing before the harness goes lets the held walk return, since the destructor waits
        // for every pool job.
        place.release();
        expectNoWarnings(h);
    }
}

TEST(FilesViewTest, DuplicatesEmptyIncompleteAndLinkedOnlyTexts)
{
    // The two note texts: the list's note when groups were found, the limit note when none were.
    const QString partial = QStringLiteral("Some folders couldn't be read, or there were more matches than "
                                           "Quillmere shows \u2014 this list may be "
                                           "incomplete.");
    const QString limit =
        QStringLiteral("Some folders couldn't be read, or the scan hit its size limit \u2014 a duplicate "
                       "whose copies live there "
                       "wouldn't be found. Check those folders' permissions or scan a narrower folder.");
    {
        FilesScreenHarness h;
        // A single file cannot form a group, so the search completes with the plain empty text and
        // no note.
        h.file("solo", kSize, 'a');
        ASSERT_TRUE(open(h));
        ASSERT_TRUE(h.switchTo(QStringLiteral("Duplicates")));
        h.duplicates().scan();
        ASSERT_TRUE(h.settle([&] { return h.toolContentName() == QStringLiteral("emptyState"); }));
        EXPECT_EQ(textIn(h, "emptyText"), QStringLiteral("No duplicates found."));
        EXPECT_EQ(h.find(QStringLiteral("incompleteNote"), h.toolScreen()), nullptr);
        expectNoWarnings(h);
    }
    for (const bool withGroups : {false, true}) {
        // Over the candidate cap, the search says it could not finish: with nothing found, in the
        // empty state's words and the limit note; with a group found (the cap reached after the a
        // copies), in the list's note.
        SCOPED_TRACE(withGroups ? "a group found" : "nothing found");
        FilesScreenHarness h;
        h.file("a1", kSize, 'a');
        h.file("a2", kSize, 'a');
        if (withGroups) {
            h.file("b1", 2 * kSize, 'b');
            h.file("b2", 2 * kSize, 'b');
        }
        // Two a files with a cap of 1 pass the cap before any group; four files with a cap of 3
        // group the a pair first.
        h.scanning().maxDuplicateCandidates = withGroups ? 3 : 1;
        ASSERT_TRUE(open(h));
        ASSERT_TRUE(h.switchTo(QStringLiteral("Duplicates")));
        h.duplicates().scan();
        ASSERT_TRUE(h.settle([&] { return h.duplicates().phaseName() == QStringLiteral("results"); }));
        // Both cases finish incomplete; the group count tells them apart.
        ASSERT_TRUE(h.duplicates().scanIncomplete());
        ASSERT_EQ(h.duplicates().groupCount(), withGroups ? 1 : 0);
        if (withGroups) {
            ASSERT_TRUE(h.settle([&] { return h.toolContentName() == QStringLiteral("resultsState"); }));
        } else {
            ASSERT_TRUE(h.settle([&] { return h.toolContentName() == QStringLiteral("emptyState"); }));
            EXPECT_EQ(textIn(h, "emptyText"),
                      QStringLiteral("No duplicates found in the folders Quillmere could read."));
        }
        QQuickItem* note = h.find(QStringLiteral("incompleteNote"), h.toolScreen());
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->property("message").toString(), withGroups ? partial : limit);
        expectNoWarnings(h);
    }
    {
        // The finder never lists a group whose only copies besides the keeper are linked, so the list's
        // "0 KB" comes from copies that take no blocks: sparse files, whose allocated size is 0.
        FilesScreenHarness h;
        // Each file is made empty and grown to 2 * kSize with resize_file, which leaves a hole
        // taking no blocks on file systems with sparse files.
        for (const char* name : {"hole1", "hole2"}) {
            const fs::path hole = h.file(name, 0);
            fs::resize_file(hole, 2 * kSize);
        }
        ASSERT_TRUE(open(h));
        ASSERT_TRUE(h.switchTo(QStringLiteral("Duplicates")));
        h.duplicates().scan();
        ASSERT_TRUE(h.settle([&] { return h.toolContentName() == QStringLiteral("resultsState"); }));
        h.wait(50);
        // One set and 0 KB reclaimable; the header prices each copy at 0 KB.
        EXPECT_EQ(textIn(h, "summaryText"), QStringLiteral("1 duplicate set \u00b7 0 KB reclaimable"));
        EXPECT_EQ(textOf(h.find(QStringLiteral("groupHeader"), h.toolScreen())),
                  QStringLiteral("2 copies \u00b7 0 KB each"));
        EXPECT_EQ(textOf(h.find(QStringLiteral("groupWasted"), h.toolScreen())),
                  QStringLiteral("0 KB reclaimable"));
        expectNoWarnings(h);
    }
}

// ---- both ----

// Over a tool's listed results with a selection: Scan and the selection bar's Move to Trash are off
// while a clean is held at its move, and again while an undo is; `selectAgain` picks something after
// the clean, so the bar shows during the undo.
template <typename Model, typename SelectAgain>
void expectScanAndMoveOffDuringACleanAndAnUndo(FilesScreenHarness& h, Model& model, SelectAgain selectAgain)
{
    // The scan button is fetched once and the same item is checked through the clean and the undo.
    QQuickItem* scan = h.find(QStringLiteral("scanButton"));
    ASSERT_NE(scan, nullptr);
    // Arming Move holds the clean at its first move, so the disabled buttons can be seen while
    // cleaning is under way.
    h.gate().arm(FsStep::Move);
    model.confirmClean();
    ASSERT_TRUE(h.settle([&] { return h.gate().holding(); }));
    EXPECT_FALSE(scan->isEnabled()) << "during a clean";
    EXPECT_FALSE(h.find(QStringLiteral("moveButton"))->isEnabled()) << "during a clean";
    h.gate().release();
    // After release, wait for cleaning to end; Scan comes back on.
    ASSERT_TRUE(h.settle([&] { return !model.cleaning(); }));
    EXPECT_TRUE(scan->isEnabled());

    // The caller selects a file again, so the selection bar and its Move button exist during the
    // undo.
    selectAgain();
    h.gate().arm(FsStep::Move);
    // undoLast sets restoring before it returns; the restore is then held at its move by the gate
    // armed again.
    model.undoLast();
    ASSERT_TRUE(model.restoring());
    ASSERT_TRUE(h.settle([&] { return h.gate().holding(); }));
    EXPECT_FALSE(scan->isEnabled()) << "during an undo";
    ASSERT_NE(h.find(QStringLiteral("moveButton")), nullptr);
    EXPECT_FALSE(h.find(QStringLiteral("moveButton"))->isEnabled()) << "during an undo";
    h.gate().release();
    // Waits for both the restore to end and the results phase to return before Scan is checked.
    ASSERT_TRUE(h.settle([&] { return !model.restoring() && model.phaseName() == "results"; }));
    EXPECT_TRUE(h.find(QStringLiteral("scanButton"))->isEnabled());
    expectNoWarnings(h);
}

TEST(FilesViewTest, ScanAndMoveAreDisabledDuringACleanAndDuringAnUndo)
{
    {
        SCOPED_TRACE("Large & Old");
        FilesScreenHarness h;
        // Two files over 1 MB: big1 is selected for the clean, big2 again for the undo.
        h.file("big1", 1'300'000, 'a');
        h.file("big2", 1'200'000, 'b');
        ASSERT_TRUE(open(h));
        h.largeFiles().setMinMB(1);
        h.largeFiles().scan();
        ASSERT_TRUE(h.settle([&] { return h.toolContentName() == QStringLiteral("resultsState"); }));
        h.wait(50);
        h.click(rowNamed(h, QStringLiteral("big1")));
        expectScanAndMoveOffDuringACleanAndAnUndo(h, h.largeFiles(),
                                                  [&] { h.click(rowNamed(h, QStringLiteral("big2"))); });
    }
    {
        SCOPED_TRACE("Duplicates");
        FilesScreenHarness h;
        for (const char* name : {"a1", "a2", "a3"})
            h.file(name, kSize, 'a');
        ASSERT_TRUE(open(h));
        ASSERT_TRUE(h.switchTo(QStringLiteral("Duplicates")));
        h.duplicates().scan();
        ASSERT_TRUE(h.settle([&] { return h.toolContentName() == QStringLiteral("resultsState"); }));
        h.wait(50);
        ASSERT_EQ(h.duplicates().groups().size(), 1u);
        // The clean takes the second copy; the third is chosen again for the undo.
        const FileEntry third = h.duplicates().groups()[0].files[2];
        // The third copy starts selected; unselecting it leaves the second for the clean.
        ASSERT_TRUE(third.isSelected);
        h.duplicates().toggle(third.id);
        expectScanAndMoveOffDuringACleanAndAnUndo(h, h.duplicates(),
                                                  [&] { h.duplicates().toggle(third.id); });
    }
}

TEST(FilesViewTest, BecomingActiveRefreshesTheBannerButTheInitialStateDoesNot)
{
    using State = AppActivity::State;
    // Each tool is checked from each non-active state with a fresh harness, starting without full
    // disk access so the banner shows.
    for (const QString& tool : {QStringLiteral("Large & Old"), QStringLiteral("Duplicates")}) {
        for (const State from : {State::Background, State::Inactive}) {
            FilesScreenHarness h;
            h.setFullDiskAccess(false);
            ASSERT_TRUE(open(h));
            ASSERT_TRUE(h.switchTo(tool));
            // The probe count after opening; the later counts are compared with it.
            const int asked = h.probes();
            ASSERT_NE(h.find(QStringLiteral("fullDiskAccessBanner"), h.toolScreen()), nullptr);
            EXPECT_EQ(h.find(QStringLiteral("fullDiskAccessBanner"), h.toolScreen())
                          ->property("message")
                          .toString(),
                      QStringLiteral(
                          "Folders your user may not read are skipped, so some files may be missing here."));
            // Access is granted now, but the banner only changes when the probe is asked again.
            h.setFullDiskAccess(true);
            h.activity().setState(from);
            h.drain();
            EXPECT_EQ(h.probes(), asked) << "leaving the active state asks nothing";
            EXPECT_NE(h.find(QStringLiteral("fullDiskAccessBanner"), h.toolScreen()), nullptr);
            // Returning to Active asks the probe again and, with access now granted, the banner
            // goes.
            h.activity().setState(State::Active);
            h.drain();
            EXPECT_GT(h.probes(), asked);
            EXPECT_EQ(h.find(QStringLiteral("fullDiskAccessBanner"), h.toolScreen()), nullptr)
                << tool.toStdString() << " from " << int(from);
        }
    }
}

TEST(FilesViewTest, ThePageOpensOnLargeAndOldAndPublishesTheScanOfTheToolInView)
{
    FilesScreenHarness h;
    ASSERT_TRUE(open(h));
    // The page header's title item reads Files.
    EXPECT_EQ(textOf(h.find(QStringLiteral("pageHeader"))->property("titleText").value<QQuickItem*>()),
              QStringLiteral("Files"));
    EXPECT_EQ(h.page()->property("tool").toString(), QStringLiteral("Large & Old"));
    // scanTarget names the tool whose scan the scan command runs.
    EXPECT_EQ(h.focused().scanTarget(), QStringLiteral("Large & Old"));
    ASSERT_NE(h.find(QStringLiteral("segment:Large & Old")), nullptr);
    ASSERT_NE(h.find(QStringLiteral("segment:Duplicates")), nullptr);
    // The Large & Old segment lies left of the Duplicates segment in scene coordinates.
    EXPECT_LT(h.find(QStringLiteral("segment:Large & Old"))->mapToScene({0, 0}).x(),
              h.find(QStringLiteral("segment:Duplicates"))->mapToScene({0, 0}).x());

    // The scan command starts the scan of the tool in view only.
    ASSERT_TRUE(h.focused().runScanCommand());
    EXPECT_EQ(h.largeFiles().phaseName(), QStringLiteral("scanning"));
    // Cancelled so Large & Old is idle when the Duplicates scan is checked.
    h.largeFiles().cancel();

    ASSERT_TRUE(h.switchTo(QStringLiteral("Duplicates")));
    EXPECT_EQ(h.toolScreen()->objectName(), QStringLiteral("duplicatesView"));
    EXPECT_EQ(h.focused().scanTarget(), QStringLiteral("Duplicates"));
    ASSERT_TRUE(h.focused().runScanCommand());
    EXPECT_EQ(h.duplicates().phaseName(), QStringLiteral("scanning"));
    EXPECT_EQ(h.largeFiles().phaseName(), QStringLiteral("idle"));
    // The Duplicates scan is left to finish before the page is opened again.
    ASSERT_TRUE(h.settle([&] { return h.duplicates().phaseName() == QStringLiteral("results"); }));

    // A page made anew starts on Large & Old again.
    ASSERT_TRUE(h.open(kPageSize));
    EXPECT_EQ(h.page()->property("tool").toString(), QStringLiteral("Large & Old"));
    EXPECT_EQ(h.toolScreen()->objectName(), QStringLiteral("largeFilesView"));
}

} // namespace
} // namespace qm
