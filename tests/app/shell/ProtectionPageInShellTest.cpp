#include "ShellHarness.h"
#include "app/shell/ModuleModels.h"

#include <QPointer>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace qm::test {
namespace {

QString text(const QObject* object, const char* property = "text")
{
    return object != nullptr ? object->property(property).toString() : QStringLiteral("<missing>");
}

// The Protection page as the root view shows it: with the container's privacy and malware models and
// the focused values the menu bar reads.
class ProtectionPageInShellTest : public ::testing::Test
{
protected:
    QQuickItem* page() const { return shell.stageScreen(); }
    ModuleModels* models() const { return shell.models(); }
    QObject* scanAction() const { return shell.object("scanAction"); }
    QString tab() const { return text(page(), "tab"); }

    ShellHarness shell;
};

TEST_F(ProtectionPageInShellTest, TheMenusScanFollowsTheTabAndEveryVisitOpensOnPrivacy)
{
    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    ModuleModels* m = models();
    ASSERT_NE(m, nullptr);

    shell.key(Qt::Key_4, Qt::ControlModifier);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->property("privacy").value<QObject*>(), m->privacy());
    EXPECT_EQ(page()->property("malware").value<QObject*>(), m->malware());
    EXPECT_EQ(tab(), QStringLiteral("Privacy"));
    EXPECT_EQ(text(scanAction()), QStringLiteral("Scan Privacy"));
    EXPECT_TRUE(scanAction()->property("enabled").toBool());
    shell.key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(m->privacy()->generation(), 1);
    EXPECT_EQ(m->malware()->generation(), 0);

    shell.click(shell.item("tabSegment:Malware"));
    ASSERT_EQ(tab(), QStringLiteral("Malware"));
    EXPECT_EQ(text(scanAction()), QStringLiteral("Scan Malware"));
    shell.key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(m->malware()->generation(), 1);
    EXPECT_EQ(m->privacy()->generation(), 1);

    // Back to Privacy on the same visit: the menu and Ctrl+R follow.
    shell.click(shell.item("tabSegment:Privacy"));
    ASSERT_EQ(tab(), QStringLiteral("Privacy"));
    EXPECT_EQ(text(scanAction()), QStringLiteral("Scan Privacy"));
    shell.key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(m->privacy()->generation(), 2);
    EXPECT_EQ(m->malware()->generation(), 1);
    shell.click(shell.item("tabSegment:Malware"));
    ASSERT_EQ(tab(), QStringLiteral("Malware"));

    // Left on its Malware tab: once the page has faded out, the next module's command still stands.
    const QPointer<QQuickItem> left = page();
    shell.key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(text(scanAction()), QStringLiteral("Scan Cleanup"));
    ASSERT_TRUE(waitFor([&] { return !left->isVisible(); }));
    EXPECT_EQ(text(scanAction()), QStringLiteral("Scan Cleanup"));

    // The next visit opens on Privacy again, with its command.
    shell.key(Qt::Key_4, Qt::ControlModifier);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(tab(), QStringLiteral("Privacy"));
    EXPECT_EQ(text(scanAction()), QStringLiteral("Scan Privacy"));
}

// Threats a malware scan left on the computer are one press away from System Health: its recommendation
// opens Protection on the Malware tab, with the findings, though every visit from the sidebar opens on
// Privacy.
TEST_F(ProtectionPageInShellTest, TheHealthRecommendationOpensTheMalwareTabWithItsFindings)
{
    namespace fs = std::filesystem;
    const fs::path miner = shell.home().home() / ".local" / "share" / "pulse-sync" / "pulse-sync";
    fs::create_directories(miner.parent_path());
    std::ofstream(miner, std::ios::binary) << "#!/bin/sh\nexec xmrig -o stratum+tcp://pool.example:3333\n";
    fs::permissions(miner, fs::perms::owner_all, fs::perm_options::add);
    const fs::path entry = shell.home().home() / ".config" / "autostart" / "pulse-sync.desktop";
    fs::create_directories(entry.parent_path());
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Pulse sync\nExec=" << miner.string()
                         << "\n";

    shell.answers().fullDiskAccess = true;
    ASSERT_TRUE(shell.launch());
    ModuleModels* m = models();
    ASSERT_NE(m, nullptr);
    shell.key(Qt::Key_4, Qt::ControlModifier);
    shell.click(shell.item("tabSegment:Malware"));
    ASSERT_EQ(tab(), QStringLiteral("Malware"));
    shell.key(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !m->malware()->findings().empty(); }))
        << "the planted miner was not found";
    const QString count = text(shell.item("findingsCount"));

    shell.key(Qt::Key_2, Qt::ControlModifier);
    // The page's own card: the Smart Scan page, kept hidden, has one of the same name.
    const auto onPage = [&](const QString& name) {
        const std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* under) -> QQuickItem* {
            for (QQuickItem* child : under->childItems()) {
                if (child->objectName() == name)
                    return child;
                if (QQuickItem* found = find(child))
                    return found;
            }
            return nullptr;
        };
        return shell.stageScreen() != nullptr ? find(shell.stageScreen()) : nullptr;
    };
    QQuickItem* card = nullptr;
    ASSERT_TRUE(waitFor([&] {
        card = onPage(QStringLiteral("recommendationCard:Review %n detected item(s)"));
        return card != nullptr && card->isVisible();
    })) << "System Health leads nowhere beside open findings";
    shell.click(card->property("button").value<QQuickItem*>());

    ASSERT_TRUE(waitFor([&] { return shell.stageScreen() != nullptr && tab() == QStringLiteral("Malware"); }))
        << "landed on " << tab().toStdString();
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* shown = shell.item("findingsCount");
        return shown != nullptr && shown->isVisible() && text(shown) == count;
    })) << "the tab does not show the findings";

    // The sidebar's next visit still opens on Privacy.
    shell.key(Qt::Key_3, Qt::ControlModifier);
    shell.key(Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(tab(), QStringLiteral("Privacy"));
}

} // namespace
} // namespace qm::test
