// Every list of rows moves by the arrow keys: with a row's control focused, Down and Up move the focus
// to the same control of the next and the previous row, End and Home to the last and the first row,
// Page Down and Page Up further on and back; the focus always lands on a row's control, shows its ring
// and has a name a screen reader reads. Each page with results, over its fixture.
#include "FocusRingShown.h"
#include "ModulePages.h"
#include "ScreenReaderSwitch.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string_view>

namespace qm::test {
namespace {

struct ListCase
{
    // The page's name in ModulePages.
    const char* page;
    // The object names of the controls that stand for a row, "|" between names walked as one.
    const char* row;
};

void PrintTo(const ListCase& c, std::ostream* out)
{
    *out << c.page << "/" << c.row;
}

const ListCase kLists[] = {
    {"Applications", "appRowButton"}, {"Cleanup", "categoryCheckbox|itemCheckbox"},
    {"LargeAndOld", "checkMark"},     {"Duplicates", "checkMark"},
    {"SpaceLens", "mainButton"},      {"Malware", "threatRow"},
    {"Privacy", "privacyRow"},        {"Performance", "disableButton"},
};

// Every visible, enabled Tab stop named one of `names` under `item`, top to bottom.
QList<QQuickItem*> rowsIn(QQuickItem* item, const QStringList& names)
{
    QList<QQuickItem*> found;
    QList<QQuickItem*> pending{item};
    while (!pending.isEmpty()) {
        QQuickItem* each = pending.takeFirst();
        if (!each->isVisible())
            continue;
        if (names.contains(each->objectName()) && each->isEnabled() && each->activeFocusOnTab())
            found.append(each);
        pending.append(each->childItems());
    }
    std::stable_sort(found.begin(), found.end(), [](const QQuickItem* a, const QQuickItem* b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    return found;
}

QString readName(QQuickItem* item)
{
    QAccessibleInterface* iface = item != nullptr ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return iface != nullptr ? iface->text(QAccessible::Name) : QString();
}

class ListArrowsTest : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(ListArrowsTest, TheArrowsMoveTheFocusBetweenRows)
{
    const ListCase& c = GetParam();
    const ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn());
    const auto& screens = moduleScreens();
    const auto screen = std::find_if(screens.begin(), screens.end(), [&](const ModuleScreen& each) {
        return std::string_view(each.name) == c.page;
    });
    ASSERT_NE(screen, screens.end());
    // A window of the page's first size, so a long list scrolls.
    const ModulePage page = screen->open(true, QSize(820, 672));
    ASSERT_TRUE(page.failure.isEmpty()) << page.failure.toStdString();
    ASSERT_TRUE(cameToRest(page.window));
    QQuickWindow& window = *page.window;
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The page gives the focus to what its scan offers once the window is active (FocusFollower): let
    // that move happen before the keys.
    const QList<QQuickItem*> followers = [&] {
        QList<QQuickItem*> found;
        for (QList<QQuickItem*> pending{window.contentItem()}; !pending.isEmpty();) {
            QQuickItem* each = pending.takeFirst();
            if (QString::fromLatin1(each->metaObject()->className())
                    .startsWith(QLatin1String("FocusFollower")))
                found.append(each);
            pending.append(each->childItems());
        }
        return found;
    }();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::none_of(followers.cbegin(), followers.cend(), [](const QQuickItem* follower) {
                return follower->property("pending").toBool();
            });
        },
        5000))
        << "the page's focus move never happened";
    ASSERT_TRUE(cameToRest(&window));
    const QStringList names = QString::fromLatin1(c.row).split(QLatin1Char('|'));

    const QList<QQuickItem*> rows = rowsIn(window.contentItem(), names);
    ASSERT_GE(rows.size(), 2) << "the fixture shows fewer than two rows";
    rows.first()->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_EQ(window.activeFocusItem(), rows.first());
    // As a user sees it before pressing a key: the list scrolled to the focused row.
    ASSERT_TRUE(cameToRest(&window));

    // The focused control, with what a user sees and hears of it; a fault line when it is no row.
    const auto where = [&]() -> QString {
        QQuickItem* focused = window.activeFocusItem();
        if (focused == nullptr || !names.contains(focused->objectName()))
            return QStringLiteral("the focus left the rows (on %1)")
                .arg(focused != nullptr ? focused->objectName() : QStringLiteral("nothing"));
        if (!showsFocusRing(focused))
            return QStringLiteral("the focused row shows no ring");
        if (readName(focused).trimmed().isEmpty())
            return QStringLiteral("the focused row has no name");
        return {};
    };
    const auto y = [&] { return window.activeFocusItem()->mapToScene(QPointF()).y(); };

    QTest::keyClick(&window, Qt::Key_Down);
    ASSERT_EQ(where(), QString()) << "Down";
    QQuickItem* second = window.activeFocusItem();
    QString places;
    for (const QQuickItem* row : rowsIn(window.contentItem(), names))
        places += QStringLiteral(" %1@%2").arg(row == second ? "*" : "").arg(row->mapToScene(QPointF()).y());
    EXPECT_NE(second, rows.first()) << "Down stayed on the first row; rows at" << places.toStdString();
    const qreal secondY = y();
    QTest::keyClick(&window, Qt::Key_Up);
    ASSERT_EQ(where(), QString()) << "Up";
    EXPECT_EQ(window.activeFocusItem(), rows.first()) << "Up did not go back to the first row";

    QTest::keyClick(&window, Qt::Key_End);
    ASSERT_EQ(where(), QString()) << "End";
    QQuickItem* last = window.activeFocusItem();
    EXPECT_GE(y(), secondY) << "End went up";
    QTest::keyClick(&window, Qt::Key_Down);
    EXPECT_EQ(window.activeFocusItem(), last) << "Down past the last row moved the focus";
    QTest::keyClick(&window, Qt::Key_Home);
    ASSERT_EQ(where(), QString()) << "Home";
    const qreal firstY = y();
    EXPECT_EQ(readName(window.activeFocusItem()), readName(rows.first()))
        << "Home did not reach the first row";

    QTest::keyClick(&window, Qt::Key_PageDown);
    ASSERT_EQ(where(), QString()) << "Page Down";
    EXPECT_GT(y(), firstY) << "Page Down did not move down";
    QTest::keyClick(&window, Qt::Key_PageUp);
    ASSERT_EQ(where(), QString()) << "Page Up";
    EXPECT_EQ(readName(window.activeFocusItem()), readName(rows.first())) << "Page Up did not come back";
    std::cout << "[arrows] " << c.page << ": " << rows.size() << " rows of " << c.row << " made" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Lists, ListArrowsTest, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<ListCase>& info) {
                             return std::string(info.param.page);
                         });

} // namespace
} // namespace qm::test
