// What "Scan" answers in Quillmere's own folder chooser (where no desktop portal answers), opened over
// the real main window under a private X server and worked by keys, by the pointer and by a typed path:
// the row the user chose in the list since the folder shown was entered, else the folder shown, also a
// folder without subfolders; and the same on every later opening of one picker, after a Cancel or a Scan.
#include "ShellHarness.h"
#include "app/platform/FolderChooserDialog.h"
#include "app/platform/GuiFolderPicker.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qm {
namespace {

// The list's row that shows `name`, or null.
QQuickItem* row(QQuickWindow* chooser, const QString& name)
{
    auto* list = chooser->property("list").value<QQuickItem*>();
    for (QQuickItem* item : list->property("contentItem").value<QQuickItem*>()->childItems()) {
        if (item->isVisible() && item->property("modelData").toString() == name)
            return item;
    }
    return nullptr;
}

QQuickItem* control(QQuickWindow* chooser, const char* name)
{
    return chooser->property(name).value<QQuickItem*>();
}

// A click at the middle of `target`, in the chooser's window.
void click(QQuickWindow* chooser, QQuickItem* target, bool twice = false)
{
    const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    if (twice)
        QTest::mouseDClick(chooser, Qt::LeftButton, Qt::NoModifier, centre);
    else
        QTest::mouseClick(chooser, Qt::LeftButton, Qt::NoModifier, centre);
}

// One thing the user does in the chooser.
struct Step
{
    enum Kind { Key, Click, Open, Type, Up } kind;
    Qt::Key key = Qt::Key_unknown;
    // The row clicked or opened (double-clicked), or the path typed (below the home folder).
    const char* text = "";
};

// One opening of the chooser, ended by "Scan" or by "Cancel".
struct Opening
{
    // Where the chooser opens, below the home folder.
    const char* start;
    std::vector<Step> steps;
    // What "Scan" answers, below the home folder ("" for the home folder itself); null: "Cancel" instead.
    const char* expected;
};

struct Case
{
    const char* name;
    // The openings, one after the other, all on one picker.
    std::vector<Opening> openings;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class FolderChooserChoiceTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(FolderChooserChoiceTest, ScanAnswersTheRowChosenElseTheFolderShown)
{
    const Case& c = GetParam();
    test::ShellHarness h;
    h.answers().fullDiskAccess = true;
    const Path home = h.home().home();
    for (const char* folder : {"Documents/Backup", "Documents/Notes", "Empty", "Music"})
        std::filesystem::create_directories(home / folder);
    ASSERT_TRUE(h.launch());
    // No desktop portal: Quillmere's own chooser.
    GuiFolderPicker picker{QString()};
    for (std::size_t opening = 0; opening < c.openings.size(); ++opening) {
        const Opening& o = c.openings[opening];
        SCOPED_TRACE(std::string(c.name) + ", opening " + std::to_string(opening + 1));
        bool answered = false;
        std::optional<Path> answer;
        const Path start = std::string(o.start).empty() ? home : home / o.start;
        picker.choose(QStringLiteral("Choose a folder to scan"), start,
                      [&](const std::optional<Path>& folder) {
                          answered = true;
                          answer = folder;
                      });
        QQuickWindow* chooser = nullptr;
        ASSERT_TRUE(test::waitFor([&] {
            chooser = picker.ownChooserWindow();
            return chooser != nullptr && chooser->isExposed();
        })) << "the chooser did not show";
        EXPECT_EQ(chooser->transientParent(), h.window()) << "the chooser is shown over the main window";
        auto* dialog = qobject_cast<FolderChooserDialog*>(chooser->property("chooser").value<QObject*>());
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(chooser));
        // Whether the list shows the rows of the folder shown, and only those: a step has landed.
        const auto listed = [&] {
            if (dialog->reading())
                return false;
            const Path shown = dialog->shownPath();
            int subfolders = 0;
            for (const auto& entry : std::filesystem::directory_iterator(shown)) {
                if (!entry.is_directory() || entry.path().filename().native().front() == '.')
                    continue;
                ++subfolders;
                if (row(chooser, QString::fromStdString(entry.path().filename().native())) == nullptr)
                    return false;
            }
            return control(chooser, "list")->property("count").toInt() == subfolders;
        };
        ASSERT_TRUE(test::waitFor(listed)) << "the list never showed the start folder";

        for (const Step& step : o.steps) {
            switch (step.kind) {
            case Step::Key:
                ASSERT_TRUE(test::waitFor([&] {
                    return chooser->isActive() && chooser->activeFocusItem() != nullptr;
                })) << "the chooser lost the focus";
                QTest::keyClick(chooser, step.key);
                break;
            case Step::Click:
            case Step::Open: {
                QQuickItem* target = nullptr;
                ASSERT_TRUE(test::waitFor([&] {
                    return (target = row(chooser, QString::fromUtf8(step.text)));
                })) << "no row "
                    << step.text;
                click(chooser, target, step.kind == Step::Open);
                if (step.kind == Step::Open) {
                    ASSERT_TRUE(test::waitFor([&] { return dialog->shownPath() == start / step.text; }))
                        << "the double-click did not open " << step.text;
                }
                break;
            }
            case Step::Type: {
                QTest::keyClick(chooser, Qt::Key_L, Qt::ControlModifier);
                QQuickItem* field = control(chooser, "pathField");
                ASSERT_TRUE(test::waitFor([&] { return field->hasActiveFocus(); }))
                    << "Ctrl+L reaches no path field";
                field->setProperty("text", QString::fromStdString((home / step.text).native()));
                QTest::keyClick(chooser, Qt::Key_Return);
                ASSERT_TRUE(test::waitFor([&] { return dialog->shownPath() == home / step.text; }))
                    << "the typed path was not taken";
                break;
            }
            case Step::Up:
                click(chooser, control(chooser, "upButton"));
                break;
            }
            ASSERT_TRUE(test::waitFor(listed)) << "after a step, the list shows another folder";
        }
        if (o.expected == nullptr) {
            click(chooser, control(chooser, "cancelButton"));
            ASSERT_TRUE(test::waitFor([&] { return answered; })) << "Cancel did not close the chooser";
            EXPECT_FALSE(answer.has_value()) << "Cancel answered a folder";
        } else {
            QQuickItem* scan = control(chooser, "acceptButton");
            ASSERT_TRUE(test::waitFor([&] { return scan->isEnabled(); })) << "Scan stays greyed out";
            click(chooser, scan);
            ASSERT_TRUE(test::waitFor([&] { return answered; })) << "Scan did not close the chooser";
            ASSERT_TRUE(answer.has_value());
            const Path expected = std::string(o.expected).empty() ? home : home / o.expected;
            EXPECT_EQ(answer->native(), expected.native());
        }
        // A closed chooser goes with its window, so choosers never pile up.
        ASSERT_TRUE(test::waitFor([&] {
            const QWindowList windows = QGuiApplication::topLevelWindows();
            return picker.ownChooserWindow() == nullptr &&
                   std::none_of(windows.begin(), windows.end(),
                                [](QWindow* window) { return window->property("chooser").isValid(); });
        })) << "the closed chooser stays";
    }
}

// Where "Cancel" ends an opening.
constexpr const char* kCancelled = nullptr;

const Case kCases[] = {
    {"AtOnce", {{"", {}, ""}}},
    {"ArrowDown", {{"", {{Step::Key, Qt::Key_Down}}, "Documents"}}},
    {"ArrowDownTwice", {{"", {{Step::Key, Qt::Key_Down}, {Step::Key, Qt::Key_Down}}, "Empty"}}},
    {"ClickedRow", {{"", {{Step::Click, {}, "Music"}}, "Music"}}},
    {"ClickedFirstRow", {{"", {{Step::Click, {}, "Documents"}}, "Documents"}}},
    {"OpenedRow", {{"", {{Step::Open, {}, "Documents"}}, "Documents"}}},
    {"TypedPath", {{"", {{Step::Type, {}, "Documents"}}, "Documents"}}},
    {"TypedPathThenArrow",
     {{"", {{Step::Type, {}, "Documents"}, {Step::Key, Qt::Key_Down}}, "Documents/Backup"}}},
    {"TypedPathThenClick",
     {{"", {{Step::Type, {}, "Documents"}, {Step::Click, {}, "Notes"}}, "Documents/Notes"}}},
    {"EmptyFolder", {{"Empty", {}, "Empty"}}},
    {"TypedEmptyFolder", {{"", {{Step::Type, {}, "Empty"}}, "Empty"}}},
    {"GoneUp", {{"Documents", {{Step::Up}}, ""}}},
    {"ClickedThenGoneUp", {{"Documents", {{Step::Click, {}, "Notes"}, {Step::Up}}, ""}}},
    {"GoneUpThenArrow", {{"Documents", {{Step::Up}, {Step::Key, Qt::Key_Down}}, "Documents"}}},
    // A second opening of the same picker answers what was done in it, never what the first left.
    {"CancelledThenAtOnce", {{"", {}, kCancelled}, {"Music", {}, "Music"}}},
    {"CancelledThenClickedRow", {{"", {}, kCancelled}, {"", {{Step::Click, {}, "Music"}}, "Music"}}},
    {"CancelledThenOpenedRow", {{"", {}, kCancelled}, {"", {{Step::Open, {}, "Documents"}}, "Documents"}}},
    {"CancelledThenArrowDown", {{"", {}, kCancelled}, {"", {{Step::Key, Qt::Key_Down}}, "Documents"}}},
    {"CancelledThenTypedPath", {{"", {}, kCancelled}, {"", {{Step::Type, {}, "Documents"}}, "Documents"}}},
    {"ChosenThenClickedRow",
     {{"", {{Step::Click, {}, "Music"}}, "Music"}, {"", {{Step::Click, {}, "Documents"}}, "Documents"}}},
    {"ChosenThenOpenedRow",
     {{"", {{Step::Open, {}, "Music"}}, "Music"}, {"", {{Step::Open, {}, "Documents"}}, "Documents"}}},
    {"ChosenThenArrowDown",
     {{"", {{Step::Key, Qt::Key_Down}}, "Documents"},
      {"Documents", {{Step::Key, Qt::Key_Down}}, "Documents/Backup"}}},
    {"ChosenThenTypedPath",
     {{"", {{Step::Type, {}, "Music"}}, "Music"}, {"Music", {{Step::Type, {}, "Documents"}}, "Documents"}}},
};

INSTANTIATE_TEST_SUITE_P(Choices, FolderChooserChoiceTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace qm
