// The main window in a right-to-left language: the menu bar and the sidebar are the mirror image of
// their left-to-right layout (the menu titles from the right, the sidebar at the right edge with each
// row's symbol right of its title, the storage gauge under it), and Tab walks the same stops in the
// same order, which then reads from right to left. The module pages are held to the same rule by the
// right-to-left table over every page.
#include "MirrorAudit.h"
#include "ShellHarness.h"
#include "WindowRest.h"
#include "support/EventLoopWait.h"
#include "support/LayoutDirection.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace qm::test {
namespace {

QRectF inWindow(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

struct Reading
{
    std::optional<MirrorAudit> audit;
    QRectF window;
    QRectF sidebar;
    QRectF rowSymbol;
    QRectF rowTitle;
    QRectF firstMenu;
    QRectF lastMenu;
};

// The window in `direction` once its first screen's work has ended and the window has come to rest: the
// whole window read for the mirror image, and the places the test names.
Reading read(Qt::LayoutDirection direction)
{
    const LayoutDirection set(direction);
    ShellHarness shell;
    shell.answers().fullDiskAccess = true;
    Reading reading;
    if (!shell.launch())
        return reading;
    QQuickItem* root = shell.item("rootView");
    auto* sidebar = root != nullptr ? root->property("sidebar").value<QQuickItem*>() : nullptr;
    QQuickItem* row = shell.item("sidebarRow:Cleanup");
    if (sidebar == nullptr || row == nullptr || shell.menuBarItem(0) == nullptr ||
        shell.menuBarItem(3) == nullptr) {
        ADD_FAILURE() << "the root view, the sidebar or the menu bar is missing";
        return reading;
    }
    // The first screen's work ends and what it brought has appeared, so both readings show one state
    // however busy the machine is.
    drain();
    if (!cameToRest(shell.window())) {
        ADD_FAILURE() << "the window never came to rest";
        return reading;
    }
    QQuickItem* symbol = nullptr;
    QQuickItem* title = nullptr;
    for (QQuickItem* child : row->childItems()) {
        if (QString::fromLatin1(child->metaObject()->className()).startsWith(QLatin1String("SymbolImage")))
            symbol = child;
        else if (child->property("text").toString() == QLatin1String("Cleanup"))
            title = child;
    }
    if (symbol == nullptr || title == nullptr) {
        ADD_FAILURE() << "the Cleanup row's symbol or title is missing";
        return reading;
    }
    reading.audit.emplace(*shell.window());
    reading.window = QRectF(0, 0, shell.window()->width(), shell.window()->height());
    reading.sidebar = inWindow(sidebar);
    reading.rowSymbol = inWindow(symbol);
    reading.rowTitle = title->mapRectToScene(title->boundingRect());
    reading.firstMenu = inWindow(shell.menuBarItem(0));
    reading.lastMenu = inWindow(shell.menuBarItem(3));
    return reading;
}

TEST(RightToLeftShellTest, TheMenuBarAndTheSidebarMirror)
{
    // Each reading is a window of its own that starts its first screen's work as it opens, read once
    // that work has ended. Should the two still differ (a figure or a note come a moment later in one),
    // the pair is read again, at most twice: a window that does not mirror differs in every reading.
    Reading ltr;
    Reading rtl;
    QStringList faults;
    for (int attempt = 0; attempt < 3; ++attempt) {
        ltr = read(Qt::LeftToRight);
        rtl = read(Qt::RightToLeft);
        ASSERT_TRUE(ltr.audit && rtl.audit);
        faults = MirrorAudit::differences(*ltr.audit, *rtl.audit, ltr.window.width(),
                                          {QStringLiteral("ModuleStage"), QStringLiteral("AppLogo")});
        if (faults.isEmpty())
            break;
    }

    // The named places first, for a readable failure.
    EXPECT_NEAR(rtl.sidebar.right(), rtl.window.right(), 1) << "the sidebar is not at the right edge";
    EXPECT_GT(rtl.rowSymbol.left(), rtl.rowTitle.right())
        << "a sidebar row's symbol is not right of its title";
    EXPECT_GT(rtl.firstMenu.left(), rtl.lastMenu.right()) << "the menu titles do not run from the right";
    EXPECT_LT(ltr.rowSymbol.right(), ltr.rowTitle.left());
    EXPECT_LT(ltr.firstMenu.right(), ltr.lastMenu.left());

    // Everything but the page the stage shows, which is scanning its fixture home (the pages have their
    // own table), and the logo's drawing, a mark that reads the same in every language.
    EXPECT_TRUE(faults.isEmpty()) << "not mirrored right to left:\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
}

} // namespace
} // namespace qm::test
