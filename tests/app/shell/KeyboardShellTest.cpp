// The main window worked by keys alone: every control that takes focus shows the design system's focus
// ring, the sidebar's rows take focus, move with Up and Down and open with Return or Space (so the modules
// without a shortcut are reached too), a scan starts from the keyboard, and a confirmation takes Return
// for its default button (Cancel where the action cannot be undone) and Escape for Cancel.
#include "ScreenReaderSwitch.h"
#include "ShellHarness.h"
#include "app/navigation/QuillmereModule.h"
#include "app/shell/ModuleModels.h"
#include "platform/FileSystem.h"

#include <QAccessible>
#include <QQuickItem>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qm::test {
namespace {

// What names a focus stop in a failure message: its object name, else its type.
std::string describe(const QQuickItem* item)
{
    if (item == nullptr)
        return "<nothing>";
    const QString name = item->objectName();
    return (name.isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : name).toStdString();
}

// Every module's id, in sidebar order.
QStringList moduleIds()
{
    QStringList ids;
    for (const QuillmereModule module : QuillmereModules::allCases)
        ids.append(QuillmereModules::id(module));
    return ids;
}

// Whether the item shows the focus ring: its own, or the one its frame (a parent up to three levels
// up) draws for it.
bool showsFocusRing(const QQuickItem* item)
{
    if (item == nullptr)
        return false;
    const QQuickItem* holder = item;
    for (int level = 0; level < 4 && holder != nullptr; ++level, holder = holder->parentItem()) {
        for (const QQuickItem* child : holder->childItems()) {
            if (child->objectName() == QLatin1String("focusRing") &&
                child->property("control").value<QQuickItem*>() == item)
                return child->isVisible() && child->opacity() > 0;
        }
    }
    return false;
}

class KeyboardShellTest : public ::testing::Test
{
protected:
    QQuickItem* focused() const { return shell.window()->activeFocusItem(); }
    QString selection() const { return shell.app().navigator()->selectionId(); }
    ModuleModels* models() const { return shell.models(); }
    QQuickItem* page() const { return shell.stageScreen(); }
    // Whether the page shown has come in whole (its slot's slide and fade ended) and every other page has
    // gone out of view.
    bool pageSettled() const
    {
        QQuickItem* screen = page();
        QQuickItem* slot = screen != nullptr && screen->parentItem() != nullptr
                               ? screen->parentItem()->parentItem()
                               : nullptr;
        if (slot == nullptr || slot->opacity() < 1 || slot->x() != 0 || slot->parentItem() == nullptr)
            return false;
        for (const QQuickItem* other : slot->parentItem()->childItems()) {
            if (other != slot && other->isVisible() && other->property("module").isValid())
                return false;
        }
        return true;
    }
    // Presses Tab until the focused item's name starts with `prefix` (at most 200 presses), expecting
    // every stop on the way to show the focus ring; the item reached, or null.
    QQuickItem* tabTo(const QString& prefix)
    {
        for (int i = 0; i < 200; ++i) {
            shell.key(Qt::Key_Tab);
            QQuickItem* item = focused();
            EXPECT_TRUE(showsFocusRing(item)) << "Tab stop " << describe(item) << " shows no focus ring";
            if (item != nullptr && item->objectName().startsWith(prefix))
                return item;
        }
        ADD_FAILURE() << "Tab never reached " << prefix.toStdString();
        return nullptr;
    }

    ShellHarness shell;
};

// From the first Tab, every module is reached through the sidebar with Up, Down, Return and Space, the
// two without a shortcut (Disk, Cloud Cleanup) included; the focused row shows the ring.
TEST_F(KeyboardShellTest, EveryModuleIsReachedThroughTheSidebarByKeys)
{
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    ASSERT_NE(tabTo(QStringLiteral("sidebarRow:")), nullptr);
    const QStringList modules = moduleIds();
    for (int i = 0; i < modules.size(); ++i)
        shell.key(Qt::Key_Up);
    ASSERT_EQ(focused(), shell.item(("sidebarRow:" + modules.first().toStdString()).c_str()))
        << "Up stops at the first row";

    for (int i = 0; i < modules.size(); ++i) {
        const QString& module = modules[i];
        ASSERT_EQ(describe(focused()), "sidebarRow:" + module.toStdString());
        EXPECT_TRUE(showsFocusRing(focused())) << module.toStdString();
        shell.key(i % 2 == 0 ? Qt::Key_Return : Qt::Key_Space);
        EXPECT_EQ(selection(), module) << "the row opens its module";
        EXPECT_EQ(describe(focused()), "sidebarRow:" + module.toStdString()) << "the row keeps the focus";
        shell.key(Qt::Key_Down);
    }
    EXPECT_EQ(describe(focused()), "sidebarRow:" + modules.last().toStdString())
        << "Down stops at the last row";
}

// On every module's page as it first shows, each stop of the Tab chain (the whole circle from the
// page's sidebar row back to it, the only row on the way) shows the one focus ring.
TEST_F(KeyboardShellTest, EveryFocusStopOfEveryPageShowsTheFocusRing)
{
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    for (const QString& module : moduleIds()) {
        QQuickItem* row = shell.item(("sidebarRow:" + module.toStdString()).c_str());
        ASSERT_NE(row, nullptr) << module.toStdString();
        row->forceActiveFocus(Qt::TabFocusReason);
        shell.key(Qt::Key_Space);
        ASSERT_EQ(selection(), module);
        ASSERT_TRUE(waitFor([&] { return pageSettled(); }))
            << module.toStdString() << "'s page never settled";
        QSet<QQuickItem*> seen;
        bool backOnRow = false;
        for (int i = 0; i < 200 && !backOnRow; ++i) {
            shell.key(Qt::Key_Tab);
            QQuickItem* item = focused();
            backOnRow = item == row;
            if (backOnRow || seen.contains(item))
                break;
            seen.insert(item);
            EXPECT_TRUE(showsFocusRing(item))
                << module.toStdString() << ": focus stop " << describe(item) << " shows no focus ring";
        }
        EXPECT_TRUE(backOnRow) << module.toStdString() << ": the Tab circle never came back to the row";
    }
}

// On the Cleanup page: a scan started with Space on the focused Scan button; the Trash's confirmation
// opened with Space, closed by Escape without emptying; opened again, where Return, pressed twice,
// cancels, since emptying cannot be undone; opened once more and confirmed with Return on the Empty
// Trash button reached with Backtab.
TEST_F(KeyboardShellTest, AScanAndAConfirmationByKeysAlone)
{
    shell.answers().fullDiskAccess = true;
    const Path files = shell.home().dataHome() / "Trash" / "files";
    ASSERT_TRUE(FileSystem().createDirectories(files).ok());
    ASSERT_TRUE(FileSystem().createExclusive(files / "old.txt", QByteArray("x")).ok());
    ASSERT_TRUE(shell.launch());
    ModuleModels* m = models();
    ASSERT_NE(m, nullptr);

    QQuickItem* row = tabTo(QStringLiteral("sidebarRow:"));
    ASSERT_NE(row, nullptr);
    while (focused() != shell.item("sidebarRow:Cleanup")) {
        const QString before = describe(focused()).c_str();
        shell.key(Qt::Key_Down);
        ASSERT_NE(describe(focused()), before.toStdString()) << "Down never reached Cleanup";
    }
    shell.key(Qt::Key_Return);
    ASSERT_EQ(selection(), QStringLiteral("Cleanup"));

    ASSERT_NE(tabTo(QStringLiteral("idleScanButton")), nullptr);
    shell.key(Qt::Key_Space);
    EXPECT_EQ(m->cleanup()->generation(), 1) << "Space on the Scan button starts the scan";
    ASSERT_TRUE(waitFor([&] { return m->cleanup()->phase() != CleanupViewModel::Phase::scanning; }));
    ASSERT_TRUE(waitFor([&] { return !m->cleanup()->trashIsEmpty(); }));

    ASSERT_NE(tabTo(QStringLiteral("emptyTrashButton")), nullptr);
    shell.key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return m->cleanup()->showEmptyConfirm(); }));
    ASSERT_TRUE(waitFor([&] { return describe(focused()) == "cancelButton"; }))
        << "Cancel, the default button of a permanent action, takes the focus: " << describe(focused());
    EXPECT_TRUE(showsFocusRing(focused()));
    shell.key(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !m->cleanup()->showEmptyConfirm(); })) << "Escape cancels";
    EXPECT_TRUE(std::filesystem::exists(files / "old.txt"));

    ASSERT_NE(tabTo(QStringLiteral("emptyTrashButton")), nullptr);
    shell.key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return m->cleanup()->showEmptyConfirm(); }));
    ASSERT_TRUE(waitFor([&] { return describe(focused()) == "cancelButton"; }));
    shell.key(Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return !m->cleanup()->showEmptyConfirm(); })) << "Return cancels";
    QTest::qWait(50);
    EXPECT_TRUE(std::filesystem::exists(files / "old.txt")) << "two presses of Return empty nothing";

    ASSERT_NE(tabTo(QStringLiteral("emptyTrashButton")), nullptr);
    shell.key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return m->cleanup()->showEmptyConfirm(); }));
    ASSERT_TRUE(waitFor([&] { return describe(focused()) == "cancelButton"; }));
    shell.key(Qt::Key_Backtab);
    ASSERT_EQ(describe(focused()), "destructiveButton");
    shell.key(Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return !std::filesystem::exists(files / "old.txt"); }))
        << "Return on the focused Empty Trash button empties the Trash";
    EXPECT_FALSE(m->cleanup()->showEmptyConfirm());
}

// Return and Enter press the focused button, as Space does: a page's button, and a confirmation's
// Cancel, which is the default button of the Trash's permanent emptying. Once the confirmation is gone,
// the button that opened it has the focus again and shows its ring.
TEST_F(KeyboardShellTest, ReturnAndEnterPressTheFocusedButton)
{
    shell.answers().fullDiskAccess = true;
    const Path files = shell.home().dataHome() / "Trash" / "files";
    ASSERT_TRUE(FileSystem().createDirectories(files).ok());
    ASSERT_TRUE(FileSystem().createExclusive(files / "old.txt", QByteArray("x")).ok());
    ASSERT_TRUE(shell.launch());
    ModuleModels* m = models();
    ASSERT_NE(m, nullptr);
    shell.app().navigator()->select(QStringLiteral("Cleanup"));

    QQuickItem* scan = tabTo(QStringLiteral("idleScanButton"));
    ASSERT_NE(scan, nullptr);
    shell.key(Qt::Key_Return);
    EXPECT_EQ(m->cleanup()->generation(), 1) << "Return on the Scan button starts the scan";
    ASSERT_TRUE(waitFor([&] { return m->cleanup()->phase() != CleanupViewModel::Phase::scanning; }));
    ASSERT_TRUE(waitFor([&] { return !m->cleanup()->trashIsEmpty(); }));

    for (const Qt::Key key : {Qt::Key_Enter, Qt::Key_Return}) {
        QQuickItem* opener = tabTo(QStringLiteral("emptyTrashButton"));
        ASSERT_NE(opener, nullptr);
        shell.key(key);
        ASSERT_TRUE(waitFor([&] { return m->cleanup()->showEmptyConfirm(); }))
            << "the key opens the confirmation";
        ASSERT_TRUE(waitFor([&] { return describe(focused()) == "cancelButton"; }));
        if (key == Qt::Key_Enter) {
            shell.key(Qt::Key_Escape);
        } else {
            // From the destructive button back to Cancel: Return presses what holds the focus.
            shell.key(Qt::Key_Backtab);
            ASSERT_EQ(describe(focused()), "destructiveButton");
            shell.key(Qt::Key_Tab);
            ASSERT_EQ(describe(focused()), "cancelButton");
            shell.key(Qt::Key_Return);
        }
        EXPECT_TRUE(waitFor([&] { return !m->cleanup()->showEmptyConfirm(); }));
        EXPECT_TRUE(std::filesystem::exists(files / "old.txt")) << "Cancel empties nothing";
        EXPECT_TRUE(waitFor([&] { return focused() == opener; })) << "the focus is back on the button";
        EXPECT_TRUE(showsFocusRing(opener)) << "the button that opened the confirmation shows its ring";
    }
}

// The sidebar is one Tab stop: Tab comes in on the selected row and goes on to the page, Backtab comes
// back to that row, and from a row reached with the arrows Tab leaves the sidebar at once.
TEST_F(KeyboardShellTest, TheSidebarIsOneTabStop)
{
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    shell.app().navigator()->select(QStringLiteral("Cleanup"));
    ASSERT_TRUE(waitFor([&] { return pageSettled(); }));
    const auto onSidebar = [&] { return describe(focused()).starts_with("sidebarRow:"); };

    ASSERT_NE(tabTo(QStringLiteral("sidebarRow:")), nullptr);
    EXPECT_EQ(describe(focused()), "sidebarRow:Cleanup") << "Tab comes in on the selected row";
    shell.key(Qt::Key_Tab);
    EXPECT_FALSE(onSidebar()) << "the next Tab leaves the sidebar, not for " << describe(focused());
    shell.key(Qt::Key_Backtab);
    EXPECT_EQ(describe(focused()), "sidebarRow:Cleanup") << "Backtab comes back to the selected row";
    shell.key(Qt::Key_Backtab);
    EXPECT_FALSE(onSidebar()) << "Backtab leaves the sidebar too, not for " << describe(focused());

    for (const Qt::Key arrow : {Qt::Key_Up, Qt::Key_Down}) {
        ASSERT_NE(tabTo(QStringLiteral("sidebarRow:")), nullptr);
        shell.key(arrow);
        shell.key(arrow);
        ASSERT_TRUE(onSidebar());
        ASSERT_NE(describe(focused()), "sidebarRow:Cleanup") << "the arrows move through the rows";
        shell.key(Qt::Key_Tab);
        EXPECT_FALSE(onSidebar()) << "Tab leaves from the row the arrows reached, not for "
                                  << describe(focused());
        EXPECT_EQ(selection(), QStringLiteral("Cleanup"));
    }

    // One whole circle of Tab meets one row.
    int rows = 0;
    QQuickItem* start = focused();
    for (int i = 0; i < 200; ++i) {
        shell.key(Qt::Key_Tab);
        rows += onSidebar() ? 1 : 0;
        if (focused() == start)
            break;
    }
    EXPECT_EQ(rows, 1);
}

// Work that ends while a sidebar row holds the focus leaves the focus there: a scan started with Ctrl+R
// from the Cleanup row. Started from the page, the same scan's end takes the focus to the page's Clean.
TEST_F(KeyboardShellTest, TheEndOfAScanLeavesAFocusedSidebarRowAlone)
{
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(FileSystem().createDirectories(shell.home().cacheHome()).ok());
    ASSERT_TRUE(
        FileSystem().createExclusive(shell.home().cacheHome() / "big.bin", QByteArray(90'000, 'x')).ok());
    ASSERT_TRUE(shell.launch());
    ModuleModels* m = models();
    ASSERT_NE(m, nullptr);
    QQuickItem* row = shell.item("sidebarRow:Cleanup");
    ASSERT_NE(row, nullptr);
    row->forceActiveFocus(Qt::TabFocusReason);
    shell.key(Qt::Key_Return);
    ASSERT_EQ(selection(), QStringLiteral("Cleanup"));
    ASSERT_TRUE(waitFor([&] { return pageSettled(); }));

    shell.key(Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(m->cleanup()->generation(), 1) << "Ctrl+R starts the scan";
    ASSERT_TRUE(waitFor([&] { return m->cleanup()->phase() == CleanupViewModel::Phase::results; }));
    ASSERT_TRUE(waitFor([&] { return shell.item("cleanButton") != nullptr; }));
    // The page's move, had it been made, follows the end at once; the scan's own end is long past.
    QCoreApplication::processEvents();
    EXPECT_EQ(focused(), row) << "the focus went to " << describe(focused());

    ASSERT_NE(tabTo(QStringLiteral("headerScanButton")), nullptr);
    shell.key(Qt::Key_Space);
    EXPECT_EQ(m->cleanup()->generation(), 2);
    EXPECT_TRUE(waitFor([&] { return describe(focused()) == "cleanButton"; }))
        << "the focus is on " << describe(focused());
    EXPECT_TRUE(showsFocusRing(focused()));
}

// What a screen reader is told of focus moves: the role and the name of each element that took it.
std::vector<std::pair<QAccessible::Role, QString>>& focusEvents()
{
    static std::vector<std::pair<QAccessible::Role, QString>> events;
    return events;
}

void recordFocus(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::Focus)
        return;
    QAccessibleInterface* iface = event->accessibleInterface();
    focusEvents().emplace_back(iface != nullptr ? iface->role() : QAccessible::NoRole,
                               iface != nullptr ? iface->text(QAccessible::Name) : QString());
}

// A Go menu shortcut takes the focus to the page it opens, from a sidebar row or from another page: the
// reader is told once, by the page's title read as a heading, and no sidebar row keeps a ring; the next
// Tab goes on into the page. The sidebar's own keys keep the focus on its rows.
TEST_F(KeyboardShellTest, AShortcutTakesTheFocusToThePageItOpens)
{
    const ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn());
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    QQuickItem* first = tabTo(QStringLiteral("sidebarRow:"));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(describe(first), "sidebarRow:Smart Scan");
    const QStringList modules = moduleIds();
    QAccessible::installUpdateHandler(recordFocus);
    for (const int digit : {3, 9, 1}) {
        focusEvents().clear();
        shell.key(Qt::Key(Qt::Key_0 + digit), Qt::ControlModifier);
        const QString module = modules[digit - 1];
        ASSERT_EQ(selection(), module);
        ASSERT_TRUE(waitFor([&] { return pageSettled(); }));
        const QString title = QuillmereModules::title(QuillmereModules::allCases[digit - 1]);
        EXPECT_EQ(describe(focused()), "pageHeading") << "Ctrl+" << digit;
        EXPECT_TRUE(page() != nullptr && focused() != nullptr &&
                    focused()->parentItem() == page()->parentItem()->parentItem())
            << "Ctrl+" << digit << ": the focus is not on the page opened";
        ASSERT_EQ(focusEvents().size(), 1u) << "Ctrl+" << digit;
        EXPECT_EQ(focusEvents().front().first, QAccessible::Heading) << "Ctrl+" << digit;
        EXPECT_EQ(focusEvents().front().second, title) << "Ctrl+" << digit;
        for (const QString& other : modules) {
            QQuickItem* row = shell.item(("sidebarRow:" + other.toStdString()).c_str());
            EXPECT_FALSE(showsFocusRing(row)) << "Ctrl+" << digit << ": " << other.toStdString();
        }
    }
    QAccessible::installUpdateHandler(nullptr);
    shell.key(Qt::Key_Tab);
    EXPECT_FALSE(describe(focused()).starts_with("sidebarRow:"))
        << "Tab from the heading went to " << describe(focused());
    EXPECT_TRUE(page() != nullptr && focused() != nullptr && page()->isAncestorOf(focused()))
        << "Tab from the heading went to " << describe(focused());

    // The sidebar's arrows and Return keep the focus on its rows.
    ASSERT_NE(tabTo(QStringLiteral("sidebarRow:")), nullptr);
    shell.key(Qt::Key_Down);
    shell.key(Qt::Key_Return);
    EXPECT_EQ(selection(), modules[1]);
    EXPECT_EQ(describe(focused()), "sidebarRow:" + modules[1].toStdString());
    EXPECT_TRUE(showsFocusRing(focused()));
}

} // namespace
} // namespace qm::test
