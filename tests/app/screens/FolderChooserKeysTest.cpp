// Quillmere's own folder chooser (where no desktop portal lends one) worked by keys alone, offscreen:
// which control holds the focus, which folder is shown and what "Scan" answers after each sequence of
// keys; and, read as a screen reader reads it, every control named and every button and row pressable.
#include "AccessibilityAudit.h"
#include "ScreenReaderSwitch.h"
#include "app/platform/FolderChooserDialog.h"
#include "app/platform/GuiFolderPicker.h"
#include "support/EventLoopWait.h"
#include "support/TempTree.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qm {
namespace {

// A home with folders to list, and entries the list must leave out: a hidden folder, a link to a
// folder, a file. "Documents" holds a folder whose name is not UTF-8.
class ChooserHome
{
public:
    // Builds the home folder every test lists. From the cases, home's rows run Documents, Empty,
    // Music, and Documents holds three rows, the last being the folder with the non-UTF-8 name.
    ChooserHome()
    {
        // create_directories also makes "home" and "Documents" on the way. The escaped bytes make
        // a folder name that is not valid UTF-8; its row is expected to read with U+FFFD
        // replacement characters.
        for (const char* folder :
             {"Documents/Backup", "Documents/Notes", "Documents/r\xe9sum\xe9", "Empty", "Music", ".hidden"})
            std::filesystem::create_directories(home() / folder);
        // "Linked" is a link to Music, so home also holds a folder that is reached only through a
        // link.
        std::filesystem::create_directory_symlink(home() / "Music", home() / "Linked");
        // The path is relative to the tree's root, so the file lands beside the folders in home.
        m_tree.fileWithContent("home/file.txt", "text");
    }
    // Every relative path in a case ("", "Documents", "Documents/Backup") is resolved from here
    // through below().
    Path home() const { return m_tree.root() / "home"; }

private:
    // Each test declares the fixture before the picker, so the tree is destroyed after the picker.
    test::TempTree m_tree;
};

// The chooser a picker without a portal opens, once it has read its first folder.
struct OpenChooser
{
    // Left null when the chooser never opened; callers check only this field.
    QQuickWindow* window = nullptr;
    // Found through the window's "chooser" property, not created here.
    FolderChooserDialog* dialog = nullptr;
};

// Waits in four steps: the window appears, its dialog is found, the window becomes active, and the
// first folder has been read. Any failed step returns an empty OpenChooser. Waiting for the read
// means the rows already exist when the first key is sent.
OpenChooser openOwnChooser(GuiFolderPicker& picker)
{
    OpenChooser open;
    // If settle reports failure, both fields stay null.
    if (!test::settle([&] { return picker.ownChooserWindow() != nullptr; }))
        return open;
    open.window = picker.ownChooserWindow();
    // qobject_cast gives null when the property holds no FolderChooserDialog. The next check turns
    // that into an empty result.
    open.dialog = qobject_cast<FolderChooserDialog*>(open.window->property("chooser").value<QObject*>());
    if (open.dialog == nullptr || !QTest::qWaitForWindowActive(open.window) ||
        !test::settle([&] { return !open.dialog->reading(); }))
        return {};
    return open;
}

// What holds the focus, as the table names it: "list", "up", "path", "scan", "cancel", or
// "row:<text>" for a row of the list.
std::string focusName(QQuickWindow* window)
{
    // Null when the window has no active focus, reported as "nothing".
    QQuickItem* focus = window->activeFocusItem();
    if (focus == nullptr)
        return "nothing";
    // Maps each window property that holds a fixed control to the short name the cases use.
    const struct
    {
        const char* property;
        const char* name;
    } controls[] = {{"list", "list"},
                    {"upButton", "up"},
                    {"pathField", "path"},
                    {"acceptButton", "scan"},
                    {"cancelButton", "cancel"}};
    for (const auto& control : controls) {
        if (window->property(control.property).value<QQuickItem*>() == focus)
            return control.name;
    }
    // Only list rows carry modelData, so this tells a row apart from the other controls. Its text
    // is the row's name as the list shows it.
    if (focus->property("modelData").isValid())
        return "row:" + focus->property("modelData").toString().toStdString();
    // Anything else is named by its class, so a failing case shows what took the focus.
    return "other " + std::string(focus->metaObject()->className());
}

// One key of a sequence, or a text typed key by key ("@" stands for the home folder).
struct Key
{
    // Ignored when `typed` is set.
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // When non-null, the text is sent one character at a time instead of `key`.
    const char* typed = nullptr;
};

// Builds the text form of Key, so the case table can mix typed text with single keys.
Key typed(const char* text)
{
    return Key{Qt::Key_unknown, Qt::NoModifier, text};
}

// Open checks the focus, the shown folder and what Scan would answer. Scanned checks the folder
// that was answered. Cancelled checks that no folder was answered.
enum class End { Open, Scanned, Cancelled };

struct Case
{
    // Becomes the test's suffix and is all PrintTo shows.
    const char* name;
    // Where the chooser opens, below the home folder.
    const char* start;
    std::vector<Key> keys;
    // What holds the focus after the keys (while the chooser is still open).
    const char* focus;
    // The folder shown, below the home folder.
    const char* shown;
    // What "Scan" answers (or answered), below the home folder; null when the keys cancelled.
    const char* scans;
    // Cases that leave this out in the table stay Open.
    End end = End::Open;
};

// gtest prints the parameter with this, so failures show the case name rather than the raw struct.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// An empty relative path yields home unchanged, so "" in a case means the home folder itself.
// `relative` must not be null; the Cancelled branch never passes its null `scans` here.
Path below(const Path& home, const char* relative)
{
    return std::string(relative).empty() ? home : home / relative;
}

class FolderChooserKeysTest : public ::testing::TestWithParam<Case>
{
};

// Opens the chooser at the case's start, sends its keys one by one, then checks the state the
// case's End names. Once an answer arrives, the window must close.
TEST_P(FolderChooserKeysTest, KeysMoveTheFocusTheFolderAndWhatScanAnswers)
{
    const Case& c = GetParam();
    ChooserHome fixture;
    const Path home = fixture.home();
    GuiFolderPicker picker{QString()};
    bool answered = false;
    std::optional<Path> answer;
    // The callback may run later, from the event loop; `answered` records that it ran at all,
    // since a cancel answers an empty optional.
    picker.choose(QStringLiteral("Choose a folder to scan"), below(home, c.start),
                  [&](const std::optional<Path>& folder) {
                      answered = true;
                      answer = folder;
                  });
    const OpenChooser open = openOwnChooser(picker);
    ASSERT_NE(open.window, nullptr) << "Quillmere's own chooser did not open";
    // Checked for every case before any key, so every sequence starts from the list.
    EXPECT_EQ(focusName(open.window), "list") << "the list has the focus on opening";

    for (const Key& key : c.keys) {
        // Stops a sequence that closed the chooser early instead of sending its remaining keys to
        // a window that is gone.
        ASSERT_FALSE(answered) << "the chooser closed before its last key";
        if (key.typed != nullptr) {
            std::string text = key.typed;
            // "@" expands to home's native path: "@/Documents" becomes "<home>/Documents". Text
            // without "@", such as "Music", is typed as it stands and resolves against the shown
            // folder.
            if (!text.empty() && text.front() == '@')
                text = home.native() + text.substr(1);
            for (const char character : text)
                QTest::keyClick(open.window, character);
        } else {
            QTest::keyClick(open.window, key.key, key.modifiers);
        }
        // Return may start reading a folder or close the chooser. Checking `answered` first keeps
        // the dialog from being asked once it has answered.
        ASSERT_TRUE(test::settle([&] { return answered || !open.dialog->reading(); }));
    }

    switch (c.end) {
    case End::Open:
        ASSERT_FALSE(answered);
        EXPECT_EQ(focusName(open.window), c.focus);
        // The shown folder and the accepted folder differ. With Down, Return, Down from home, the
        // shown folder is Documents and Scan would take Documents/Backup.
        EXPECT_EQ(open.dialog->shownPath().native(), below(home, c.shown).native());
        // folderToAccept is the chosen row when one is chosen, else the shown folder. With no key
        // pressed it is home, so `scans` is "".
        EXPECT_EQ(open.dialog->folderToAccept().native(), below(home, c.scans).native());
        break;
    case End::Scanned:
        ASSERT_TRUE(test::settle([&] { return answered; }));
        ASSERT_TRUE(answer.has_value()) << "the keys scanned nothing";
        // Return with no row chosen answers the shown folder, for example home itself in
        // ReturnWithNoRowScans.
        EXPECT_EQ(answer->native(), below(home, c.scans).native());
        break;
    case End::Cancelled:
        ASSERT_TRUE(test::settle([&] { return answered; }));
        EXPECT_FALSE(answer.has_value()) << "a cancelled chooser answered a folder";
        break;
    }
    // Covers both Scanned and Cancelled cases: the picker must drop its window after answering.
    if (answered) {
        EXPECT_TRUE(test::settle([&] { return picker.ownChooserWindow() == nullptr; }))
            << "the chooser stays after answering";
    }
}

// Short names keep each case's key list on one line.
constexpr Qt::Key Down = Qt::Key_Down;
constexpr Qt::Key Up = Qt::Key_Up;
constexpr Qt::Key Return = Qt::Key_Return;
constexpr Qt::Key Tab = Qt::Key_Tab;
constexpr Qt::Key Backspace = Qt::Key_Backspace;

// Fields in order: name, start, keys, focus, shown, scans, end. Scanned and Cancelled cases leave
// focus and shown empty because they are not checked. Tab walks list, up, path, scan, cancel and
// back to the list; Backtab goes the other way.
const Case kCases[] = {
    {"OpensOnTheListWithNoRowChosen", "", {}, "list", "", ""},
    {"DownChoosesTheFirstRow", "", {{Down}}, "row:Documents", "", "Documents"},
    {"DownDownUp", "", {{Down}, {Down}, {Up}}, "row:Documents", "", "Documents"},
    {"EndChoosesTheLastRow", "", {{Qt::Key_End}}, "row:Music", "", "Music"},
    {"EndThenHome", "", {{Qt::Key_End}, {Qt::Key_Home}}, "row:Documents", "", "Documents"},
    {"ReturnEntersTheRowChosen", "", {{Down}, {Return}}, "list", "Documents", "Documents"},
    {"EnteredThenDown", "", {{Down}, {Return}, {Down}}, "row:Backup", "Documents", "Documents/Backup"},
    {"BackspaceGoesUp", "Documents", {{Backspace}}, "list", "", ""},
    {"AltUpGoesUp", "Documents", {{Up, Qt::AltModifier}}, "list", "", ""},
    {"AltUpFromARow", "Documents", {{Down}, {Up, Qt::AltModifier}}, "list", "", ""},
    {"GoneUpThenDown", "Documents", {{Qt::Key_Backspace}, {Down}}, "row:Documents", "", "Documents"},
    {"ANameThatIsNotText",
     "Documents",
     {{Qt::Key_End}},
     "row:r\uFFFDsum\uFFFD",
     "Documents",
     "Documents/r\xe9sum\xe9"},
    {"ReturnWithNoRowScans", "", {{Return}}, "", "", "", End::Scanned},
    {"ReturnInAFolderWithoutSubfolders", "Empty", {{Return}}, "", "", "Empty", End::Scanned},
    {"EnteredThenReturnScans", "", {{Down}, {Return}, {Return}}, "", "", "Documents", End::Scanned},
    {"EscapeCancels", "", {{Down}, {Qt::Key_Escape}}, "", "", nullptr, End::Cancelled},
    {"CtrlLGoesToThePath", "", {{Qt::Key_L, Qt::ControlModifier}}, "path", "", ""},
    {"TypedPathShowsItAndKeepsTheFocus",
     "",
     {{Qt::Key_L, Qt::ControlModifier}, typed("@/Documents"), {Return}},
     "path",
     "Documents",
     "Documents"},
    {"TypedPathThenTabIsScan",
     "",
     {{Qt::Key_L, Qt::ControlModifier}, typed("@/Documents"), {Return}, {Tab}},
     "scan",
     "Documents",
     "Documents"},
    {"TypedFolderWithoutSubfoldersThenTabReturnScansIt",
     "",
     {{Qt::Key_L, Qt::ControlModifier}, typed("@/Empty"), {Return}, {Tab}, {Return}},
     "",
     "",
     "Empty",
     End::Scanned},
    {"TypedPathThenDownChoosesItsFirstRow",
     "",
     {{Qt::Key_L, Qt::ControlModifier}, typed("@/Documents"), {Return}, {Down}},
     "row:Backup",
     "Documents",
     "Documents/Backup"},
    {"TypedRelativePath",
     "",
     {{Qt::Key_L, Qt::ControlModifier}, typed("Music"), {Return}},
     "path",
     "Music",
     "Music"},
    {"TabReachesUp", "", {{Tab}}, "up", "", ""},
    {"TabTabReachesThePath", "", {{Tab}, {Tab}}, "path", "", ""},
    {"TabThriceReachesScan", "", {{Tab}, {Tab}, {Tab}}, "scan", "", ""},
    {"TabFourTimesReachesCancel", "", {{Tab}, {Tab}, {Tab}, {Tab}}, "cancel", "", ""},
    {"TabWalksBackToTheList", "", {{Tab}, {Tab}, {Tab}, {Tab}, {Tab}}, "list", "", ""},
    {"BacktabReachesCancel", "", {{Qt::Key_Backtab}}, "cancel", "", ""},
    {"ReturnOnUpGoesUp", "Documents", {{Tab}, {Return}}, "up", "", ""},
    {"SpaceOnCancelCancels", "", {{Qt::Key_Backtab}, {Qt::Key_Space}}, "", "", nullptr, End::Cancelled},
    {"ChosenRowThenScanByKeys",
     "",
     {{Down}, {Down}, {Tab}, {Tab}, {Tab}, {Return}},
     "",
     "",
     "Empty",
     End::Scanned},
};

// Uses each case's name as the test name, so names must stay unique and made of letters only.
INSTANTIATE_TEST_SUITE_P(Keys, FolderChooserKeysTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The chooser as a screen reader finds it: every control named, every text read, and each button and
// row acting on a screen reader's press.
TEST(FolderChooserScreenReaderTest, EveryControlIsNamedAndEveryButtonAndRowIsPressable)
{
    // Held for the whole test, so the window is built while accessibility is on.
    const test::ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn()) << "the platform's accessibility could not be switched on";
    ChooserHome fixture;
    const Path home = fixture.home();
    GuiFolderPicker picker{QString()};
    bool answered = false;
    std::optional<Path> answer;
    picker.choose(QStringLiteral("Choose a folder to scan"), home / "Documents",
                  [&](const std::optional<Path>& folder) {
                      answered = true;
                      answer = folder;
                  });
    const OpenChooser open = openOwnChooser(picker);
    ASSERT_NE(open.window, nullptr);

    {
        // Scoped so the audit ends before the presses below change the window.
        test::AccessibilityAudit audit(*open.window);
        EXPECT_TRUE(audit.unnamedControls().isEmpty())
            << "controls without a name:\n  "
            << audit.unnamedControls().join(QStringLiteral("\n  ")).toStdString();
        // Prints the counts even on success, so the log shows how much was audited.
        std::cout << "[accessibility] folder chooser: " << audit.controls() << " controls, "
                  << audit.unnamedControls().size() << " without a name; " << audit.exposedTexts()
                  << " texts read, " << audit.hiddenTexts().size() << " not read" << std::endl;
        EXPECT_TRUE(audit.hiddenTexts().isEmpty())
            << "texts not read:\n  " << audit.hiddenTexts().join(QStringLiteral("\n  ")).toStdString();
        // Up, the path, the list's three rows, Scan and Cancel.
        EXPECT_GE(audit.controls(), 7);
    }

    // Returns false when the item has no accessible interface or no action interface, so the
    // assertion can say which press is missing.
    const auto press = [](QObject* item) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(item);
        if (control == nullptr || control->actionInterface() == nullptr)
            return false;
        control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        return true;
    };
    // A row's press chooses it.
    QQuickItem* notes = nullptr;
    // The list's rows are the children of its contentItem. The row is found by its name, not by
    // its position.
    const auto* list = open.window->property("list").value<QQuickItem*>();
    for (QQuickItem* item : list->property("contentItem").value<QQuickItem*>()->childItems()) {
        if (item->property("modelData").toString() == QStringLiteral("Notes"))
            notes = item;
    }
    ASSERT_NE(notes, nullptr);
    ASSERT_TRUE(press(notes)) << "a row has no press action";
    // A row's press only chooses it; the chooser stays open and Scan would now take
    // Documents/Notes.
    EXPECT_EQ(open.dialog->folderToAccept().native(), (home / "Documents/Notes").native());
    // Up's press goes up; Scan's press answers.
    ASSERT_TRUE(press(open.window->property("upButton").value<QObject*>()));
    // Going up starts a read of home. After it, no row is chosen, so Scan takes home itself.
    ASSERT_TRUE(test::settle([&] { return open.dialog->shownPath() == home && !open.dialog->reading(); }));
    ASSERT_TRUE(press(open.window->property("acceptButton").value<QObject*>()));
    ASSERT_TRUE(test::settle([&] { return answered; })) << "Scan ignores a screen reader's press";
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->native(), home.native());

    // Cancel's press cancels.
    answered = false;
    // The same picker opens again after answering, which shows an answered opening leaves it
    // reusable.
    picker.choose(QStringLiteral("Choose a folder to scan"), home, [&](const std::optional<Path>& folder) {
        answered = true;
        answer = folder;
    });
    const OpenChooser again = openOwnChooser(picker);
    ASSERT_NE(again.window, nullptr);
    // Cancel answers an empty optional, which the callback stores in `answer`.
    ASSERT_TRUE(press(again.window->property("cancelButton").value<QObject*>()));
    ASSERT_TRUE(test::settle([&] { return answered; })) << "Cancel ignores a screen reader's press";
    EXPECT_FALSE(answer.has_value());
}

// Each opening answers what was done in it; a newer opening replaces one still open, which never answers.
TEST(FolderChooserOpeningsTest, EveryOpeningAnswersItsOwnChoice)
{
    ChooserHome fixture;
    const Path home = fixture.home();
    GuiFolderPicker picker{QString()};
    std::vector<std::optional<Path>> answers;
    // Keeps every answer in arrival order, so a stray answer from a replaced opening would show up
    // as an extra entry.
    const auto record = [&](const std::optional<Path>& folder) { answers.push_back(folder); };

    picker.choose(QStringLiteral("Choose"), home, record);
    OpenChooser open = openOwnChooser(picker);
    ASSERT_NE(open.window, nullptr);
    // End chooses Music in the first opening, which is about to be replaced.
    QTest::keyClick(open.window, Qt::Key_End);
    // Replaced while open: never answers.
    picker.choose(QStringLiteral("Choose"), home, record);
    open = openOwnChooser(picker);
    ASSERT_NE(open.window, nullptr);
    // The replaced opening's choice of Music is not carried over: nothing is chosen, so Scan would
    // take home.
    EXPECT_EQ(open.dialog->folderToAccept().native(), home.native()) << "the new opening starts afresh";
    QTest::keyClick(open.window, Qt::Key_Down);
    // Down then Return enters Documents. The next Return, with no row chosen, scans Documents,
    // giving the first answer.
    QTest::keyClick(open.window, Qt::Key_Return);
    ASSERT_TRUE(test::settle([&] { return !open.dialog->reading(); }));
    QTest::keyClick(open.window, Qt::Key_Return);
    // Exactly one answer here means the replaced opening stayed silent.
    ASSERT_TRUE(test::settle([&] { return answers.size() == 1; }));

    picker.choose(QStringLiteral("Choose"), home / "Documents", record);
    open = openOwnChooser(picker);
    ASSERT_NE(open.window, nullptr);
    // Escape at once gives the second answer, an empty one.
    QTest::keyClick(open.window, Qt::Key_Escape);
    ASSERT_TRUE(test::settle([&] { return answers.size() == 2; }));

    picker.choose(QStringLiteral("Choose"), home / "Documents", record);
    open = openOwnChooser(picker);
    ASSERT_NE(open.window, nullptr);
    // Return at Documents, with rows listed but none chosen, scans Documents.
    QTest::keyClick(open.window, Qt::Key_Return);
    ASSERT_TRUE(test::settle([&] { return answers.size() == 3; }));
    // Lets any late, unexpected answer arrive before the final count.
    QTest::qWait(50);

    // Three openings answered and one was replaced, so exactly three answers are expected.
    ASSERT_EQ(answers.size(), 3U);
    ASSERT_TRUE(answers[0].has_value());
    EXPECT_EQ(answers[0]->native(), (home / "Documents").native());
    EXPECT_FALSE(answers[1].has_value());
    ASSERT_TRUE(answers[2].has_value());
    EXPECT_EQ(answers[2]->native(), (home / "Documents").native());
}

} // namespace
} // namespace qm
