// The menu bar's menus in the pseudo-language, every word half as long again: each menu, opened in the
// window at its default size, shows every item's text and shortcut whole, side by side and not over
// each other, and stays inside the window, once what opening it set moving has come to rest.
#include "PseudoTextAudit.h"
#include "ShellHarness.h"
#include "WindowRest.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace qm::test {
namespace {

QString lines(const QStringList& list)
{
    return QStringLiteral("\n  ") + list.join(QStringLiteral("\n  "));
}

TEST(PseudoMenusShellTest, EveryMenuShowsItsItemsAndShortcutsWhole)
{
    const PseudoCatalogue catalogue;
    ASSERT_TRUE(catalogue.loaded()) << "the pseudo-language's catalogue " << PseudoCatalogue::path()
                                    << " could not be read";
    ShellHarness shell;
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("menu " + std::to_string(i));
        QQuickItem* title = shell.menuBarItem(i);
        ASSERT_NE(title, nullptr);
        QObject* menu = title->property("menu").value<QObject*>();
        ASSERT_NE(menu, nullptr);
        shell.click(title);
        ASSERT_TRUE(waitFor([&] { return menu->property("opened").toBool(); })) << "the menu never opened";
        ASSERT_TRUE(cameToRest(shell.window())) << "the window never came to rest";

        const PseudoTextAudit audit(*shell.window(), {});
        EXPECT_GT(audit.texts(), 0);
        EXPECT_TRUE(audit.cut().isEmpty()) << "texts cut:" << lines(audit.cut()).toStdString();
        EXPECT_TRUE(audit.overlapping().isEmpty())
            << "texts over each other:" << lines(audit.overlapping()).toStdString();
        EXPECT_TRUE(audit.outside().isEmpty()) << "controls cut:" << lines(audit.outside()).toStdString();

        shell.key(Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return !menu->property("visible").toBool(); }));
    }
    shell.quit();
}

} // namespace
} // namespace qm::test
