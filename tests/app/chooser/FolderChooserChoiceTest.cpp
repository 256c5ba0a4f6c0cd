// What "Scan" answers in the desktop's folder chooser, opened over the real main window under a private
// X server and worked by keys, by the pointer and by a typed path: the row the user chose in the list
// since the folder shown was entered, else the folder shown, also a folder without subfolders; and the
// same on every later opening of one picker, after a Cancel or a Scan.
#include "ShellHarness.h"
#include "app/platform/GuiFolderPicker.h"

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

// Items of the window's scene, depth first, also those of popups (which sit in the overlay).
void collect(QQuickItem* under, QList<QQuickItem*>& into)
{
    for (QQuickItem* child : under->childItems()) {
        into.append(child);
        collect(child, into);
    }
}

QList<QQuickItem*> sceneItems(QQuickWindow* window)
{
    QList<QQuickItem*> items;
    collect(window->contentItem()->parentItem() ? window->contentItem()->parentItem() : window->contentItem(),
            items);
    return items;
}

QQuickItem* visibleButton(QQuickWindow* window, const QString& text)
{
    for (QQuickItem* item : sceneItems(window)) {
        if (item->isVisible() && item->inherits("QQuickAbstractButton") &&
            item->property("text").toString() == text)
            return item;
    }
    return nullptr;
}

QQuickItem* pathBar(QQuickWindow* window)
{
    for (QQuickItem* item : sceneItems(window)) {
        if (item->inherits("QQuickFolderBreadcrumbBar") && item->isVisible())
            return item;
    }
    return nullptr;
}

// The list's row that shows `name`, or null.
QQuickItem* row(QQuickWindow* window, const QString& name)
{
    for (QQuickItem* item : sceneItems(window)) {
        if (item->isVisible() && item->inherits("QQuickFileDialogDelegate") &&
            item->property("fileName").toString() == name)
            return item;
    }
    return nullptr;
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
    GuiFolderPicker picker;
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
        // The chooser on screen: the one whose path bar is visible.
        const auto chooser = [&]() -> QObject* {
            QQuickItem* bar = pathBar(h.window());
            return bar ? bar->property("dialog").value<QObject*>() : nullptr;
        };
        QQuickItem* scan = nullptr;
        ASSERT_TRUE(test::waitFor([&] {
            scan = visibleButton(h.window(), QStringLiteral("Scan"));
            return scan != nullptr && chooser() != nullptr &&
                   GuiFolderPicker::localPath(chooser()->property("currentFolder").toUrl()) == start;
        })) << "the chooser did not show";
        // Whether the list shows the rows of the folder shown, and only those: a step has landed.
        const auto listed = [&] {
            QObject* shownBy = chooser();
            const std::optional<Path> shown =
                shownBy ? GuiFolderPicker::localPath(shownBy->property("currentFolder").toUrl())
                        : std::nullopt;
            if (!shown)
                return false;
            int subfolders = 0;
            for (const auto& entry : std::filesystem::directory_iterator(*shown)) {
                if (!entry.is_directory() || entry.path().filename().native().front() == '.')
                    continue;
                ++subfolders;
                if (row(h.window(), QString::fromStdString(entry.path().filename().native())) == nullptr)
                    return false;
            }
            int rows = 0;
            for (QQuickItem* item : sceneItems(h.window())) {
                if (item->isVisible() && item->inherits("QQuickFileDialogDelegate"))
                    ++rows;
            }
            return rows == subfolders;
        };
        ASSERT_TRUE(test::waitFor(listed)) << "the list never showed the start folder";

        for (const Step& step : o.steps) {
            switch (step.kind) {
            case Step::Key:
                h.key(step.key);
                break;
            case Step::Click:
            case Step::Open: {
                QQuickItem* target = nullptr;
                ASSERT_TRUE(test::waitFor([&] {
                    return (target = row(h.window(), QString::fromUtf8(step.text)));
                })) << "no row "
                    << step.text;
                if (step.kind == Step::Click) {
                    h.click(target);
                    break;
                }
                const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
                QTest::mouseDClick(h.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
                ASSERT_TRUE(test::waitFor([&] {
                    return GuiFolderPicker::localPath(chooser()->property("currentFolder").toUrl()) ==
                           start / step.text;
                })) << "the double-click did not open "
                    << step.text;
                break;
            }
            case Step::Type: {
                h.key(Qt::Key_L, Qt::ControlModifier);
                auto* field = pathBar(h.window())->property("textField").value<QQuickItem*>();
                ASSERT_NE(field, nullptr);
                ASSERT_TRUE(test::waitFor([&] { return field->isVisible() && field->hasActiveFocus(); }))
                    << "Ctrl+L shows no path field";
                field->setProperty("text", QString::fromStdString((home / step.text).native()));
                h.key(Qt::Key_Return);
                ASSERT_TRUE(test::waitFor([&] {
                    return GuiFolderPicker::localPath(chooser()->property("currentFolder").toUrl()) ==
                           home / step.text;
                })) << "the typed path was not taken";
                ASSERT_TRUE(test::waitFor([&] { return !field->isVisible(); }))
                    << "the path field stays, focus " << field->hasActiveFocus();
                break;
            }
            case Step::Up: {
                auto* up = pathBar(h.window())->property("upButton").value<QQuickItem*>();
                ASSERT_NE(up, nullptr);
                h.click(up);
                break;
            }
            }
            ASSERT_TRUE(test::waitFor(listed)) << "after a step, the list shows another folder";
        }
        if (o.expected == nullptr) {
            QQuickItem* cancel = visibleButton(h.window(), QStringLiteral("Cancel"));
            ASSERT_NE(cancel, nullptr);
            h.click(cancel);
            ASSERT_TRUE(test::waitFor([&] { return answered; })) << "Cancel did not close the chooser";
            EXPECT_FALSE(answer.has_value()) << "Cancel answered a folder";
        } else {
            ASSERT_TRUE(test::waitFor([&] { return scan->isEnabled(); })) << "Scan stays greyed out";
            h.click(scan);
            ASSERT_TRUE(test::waitFor([&] { return answered; })) << "Scan did not close the chooser";
            ASSERT_TRUE(answer.has_value());
            const Path expected = std::string(o.expected).empty() ? home : home / o.expected;
            EXPECT_EQ(answer->native(), expected.native());
        }
        // A closed chooser goes with its dialog, so choosers never pile up in the window.
        ASSERT_TRUE(test::waitFor([&] {
            const QList<QObject*> objects = h.window()->findChildren<QObject*>();
            return std::none_of(objects.begin(), objects.end(),
                                [](QObject* object) { return object->inherits("QQuickFolderDialogImpl"); });
        })) << "the closed chooser stays in the window";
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
