// The platform's Quit key (Ctrl+Q) ends the program in every state of its windows: on every page, over
// every popup the window or its page opens (the Uninstall sheet, About, each confirmation, each failure
// alert), all of them modal, so a window shortcut would not reach them, and in Quillmere's own folder
// chooser's window; the menu still shows the key. Under a private X server: the offscreen platform has
// no Quit key. The key ends the program through the engine's quit, which `main` ends the event loop on.
#include "ShellHarness.h"
#include "app/navigation/Navigator.h"
#include "app/navigation/QuillmereModule.h"
#include "app/platform/GuiFolderPicker.h"

#include <QKeySequence>
#include <QQmlEngine>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace qm::test {
namespace {

// Every modal popup made below `owner` (a popup declared in an item is that item's child object), each
// with the popups it lies in, outermost first (a confirmation of the Uninstall sheet opens over the sheet).
std::vector<std::vector<QObject*>> modalPopupsOf(QObject* owner)
{
    std::vector<std::vector<QObject*>> popups;
    for (QObject* child : owner->findChildren<QObject*>()) {
        if (!child->inherits("QQuickPopup") || !child->property("modal").toBool())
            continue;
        std::vector<QObject*> chain{child};
        for (QObject* up = child->parent(); up != nullptr && up != owner; up = up->parent()) {
            if (up->inherits("QQuickPopup"))
                chain.insert(chain.begin(), up);
        }
        popups.push_back(std::move(chain));
    }
    return popups;
}

// A popup's name in a failure message: its QML type and its title, if any.
std::string describe(const QObject* popup)
{
    std::string name = popup->metaObject()->className();
    const QString title = popup->property("title").toString();
    if (!title.isEmpty())
        name += " \"" + title.toStdString() + "\"";
    return name;
}

TEST(QuitKeyTest, EndsTheProgramOnEveryPageAndOverEveryPopup)
{
    ASSERT_EQ(QKeySequence(QKeySequence::Quit), QKeySequence(QStringLiteral("Ctrl+Q")))
        << "this platform's Quit key";
    ShellHarness shell;
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    QQmlEngine* engine = qmlEngine(shell.window());
    ASSERT_NE(engine, nullptr);
    int quits = 0;
    QObject::connect(engine, &QQmlEngine::quit, shell.window(), [&] { ++quits; });
    int states = 0;
    const auto quitsFrom = [&](const std::string& state) {
        ++states;
        const int before = quits;
        shell.key(Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(quits, before + 1) << "Ctrl+Q did not quit " << state;
    };
    // Opens the popups of `chain` one over the other, presses the key, and closes them again.
    const auto quitsOver = [&](const std::vector<QObject*>& chain, const std::string& where) {
        std::string state = where + " with " + describe(chain.front());
        for (std::size_t i = 1; i < chain.size(); ++i)
            state += " and over it " + describe(chain[i]);
        state += " open";
        for (QObject* popup : chain) {
            QMetaObject::invokeMethod(popup, "open");
            ASSERT_TRUE(waitFor([&] { return popup->property("opened").toBool(); }))
                << state << ": " << describe(popup) << " never opened";
        }
        quitsFrom(state);
        for (auto popup = chain.rbegin(); popup != chain.rend(); ++popup) {
            QMetaObject::invokeMethod(*popup, "close");
            ASSERT_TRUE(waitFor([&] { return !(*popup)->property("visible").toBool(); }))
                << state << ": " << describe(*popup) << " never closed";
        }
    };

    int popups = 0;
    // The QML types of the pages' popups met, with how many of each.
    std::map<std::string, int> kinds;
    for (const QuillmereModule module : QuillmereModules::allCases) {
        const QString id = QuillmereModules::id(module);
        const std::string page = "the " + id.toStdString() + " page";
        shell.app().navigator()->select(id);
        ASSERT_TRUE(waitFor([&] {
            QQuickItem* screen = shell.stageScreen();
            return screen != nullptr && screen->isVisible() && shell.app().navigator()->selectionId() == id;
        })) << page
            << " never showed";
        quitsFrom("on " + page);
        for (const std::vector<QObject*>& chain : modalPopupsOf(shell.stageScreen())) {
            ++popups;
            std::string kind = chain.back()->metaObject()->className();
            ++kinds[kind.substr(0, kind.find("_QML"))];
            quitsOver(chain, "on " + page);
        }
    }
    // The window's own: About and the alert that says nothing opened a link.
    QObject* about = shell.windowProperty("aboutPanel").value<QObject*>();
    ASSERT_NE(about, nullptr);
    quitsOver({about}, "the window");
    quitsOver({shell.windowProperty("openFailureAlert").value<QObject*>()}, "the window");

    std::cout << "[ measured ] Ctrl+Q quit from " << states << " states, " << popups
              << " of them pages' popups:";
    for (const auto& [kind, count] : kinds)
        std::cout << " " << kind << " " << count;
    std::cout << "\n";
    // The sheet, and the confirmations and failure alerts of the pages that clean, were among them.
    EXPECT_EQ(kinds["UninstallSheet"], 1);
    EXPECT_GE(kinds["ConfirmationDialog"], 10);
    EXPECT_GE(kinds["AlertPopup"], 7);

    // The menu still shows the key, in the reader's words, beside the command.
    QQuickItem* title = shell.menuBarItem(0);
    ASSERT_NE(title, nullptr);
    QObject* menu = title->property("menu").value<QObject*>();
    ASSERT_NE(menu, nullptr);
    QQuickItem* last = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, last),
                              Q_ARG(int, menu->property("count").toInt() - 1));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->property("text").toString(), QStringLiteral("Quit Quillmere"));
    EXPECT_EQ(last->property("shortcutText").toString(),
              QKeySequence(QKeySequence::Quit).toString(QKeySequence::NativeText));
}

TEST(QuitKeyTest, EndsTheProgramFromTheFolderChoosersWindow)
{
    ShellHarness shell;
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    int quits = 0;
    QObject::connect(qmlEngine(shell.window()), &QQmlEngine::quit, shell.window(), [&] { ++quits; });
    // No desktop portal: Quillmere's own chooser, in a window of its own.
    GuiFolderPicker picker{QString()};
    bool answered = false;
    picker.choose(QStringLiteral("Choose a folder to scan"), shell.home().home(),
                  [&](const std::optional<Path>&) { answered = true; });
    QQuickWindow* chooser = nullptr;
    ASSERT_TRUE(waitFor([&] {
        chooser = picker.ownChooserWindow();
        return chooser != nullptr && chooser->isExposed();
    })) << "the chooser did not show";
    ASSERT_TRUE(QTest::qWaitForWindowActive(chooser));
    QTest::keyClick(chooser, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1) << "Ctrl+Q in the chooser's window did not quit";
    QTest::keyClick(chooser, Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return answered; })) << "Escape did not close the chooser";
}

} // namespace
} // namespace qm::test
