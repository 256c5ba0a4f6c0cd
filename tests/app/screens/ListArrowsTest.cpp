// Every list of rows moves by the arrow keys: with a row's control focused, Down and Up move the focus
// to the same control of the next and the previous row, End and Home to the last and the first row,
// Page Down and Page Up further on and back; the focus always lands on a row's control, shows its ring
// and has a name a screen reader reads. Each page with results, over its fixture.
#include "ApplicationsScreenHarness.h"
#include "FilesScreenHarness.h"
#include "FocusRingShown.h"
#include "ModulePages.h"
#include "ScreenReaderSwitch.h"
#include "SpaceLensScreenHarness.h"

#include <QAccessible>
#include <QKeySequence>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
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

// The page gives the focus to what its scan offers once the window is active (FocusFollower): waits for
// that move to happen, so it comes before the keys, and for the window to come to rest.
bool focusMovesEnded(QQuickWindow& window)
{
    QList<QQuickItem*> followers;
    for (QList<QQuickItem*> pending{window.contentItem()}; !pending.isEmpty();) {
        QQuickItem* each = pending.takeFirst();
        if (QString::fromLatin1(each->metaObject()->className()).startsWith(QLatin1String("FocusFollower")))
            followers.append(each);
        pending.append(each->childItems());
    }
    return QTest::qWaitFor(
               [&] {
                   return std::none_of(followers.cbegin(), followers.cend(), [](const QQuickItem* follower) {
                       return follower->property("pending").toBool();
                   });
               },
               5000) &&
           cameToRest(&window);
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
    ASSERT_TRUE(focusMovesEnded(window)) << "the page's focus move never happened";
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

// ---- long lists ----

// A page whose list holds more rows than its view makes at once, in a window of the page's first size.
struct LongList
{
    std::shared_ptr<void> fixture;
    QQuickWindow* window = nullptr;
    // Why the list was not reached; empty when it was.
    QString failure;
};

constexpr QSize kFirstSize(820, 672);

LongList failedList(const QString& why)
{
    return {{}, nullptr, why};
}

// 300 files that the search found.
LongList largeFiles300()
{
    auto h = std::make_shared<FilesScreenHarness>();
    h->useLargeFileSearch(
        [](const Path& root, qint64, std::optional<int>, const FileScanner::VisitSink&, std::stop_token) {
            FileScanner::LargeFiles found;
            found.entries.resize(300);
            for (std::size_t i = 0; i < found.entries.size(); ++i) {
                found.entries[i].url = root / ("file " + std::to_string(i));
                found.entries[i].name = found.entries[i].url.filename();
                found.entries[i].bytes = 300'000'000 - qint64(i);
            }
            return found;
        });
    if (!h->open(kFirstSize))
        return failedList(h->errors().join(QLatin1Char('\n')));
    h->largeFiles().scan();
    if (!h->settle([&] { return h->toolContentName() == QStringLiteral("resultsState"); }))
        return failedList(QStringLiteral("the search never showed its results"));
    return {h, h->window(), {}};
}

// 20 groups of two copies each.
LongList duplicates20()
{
    auto h = std::make_shared<FilesScreenHarness>();
    for (int group = 0; group < 20; ++group) {
        const std::string name = "copy " + std::to_string(group);
        const char fill = char('A' + group);
        h->file("One/" + name, 1'100'000 + group, fill);
        h->file("Two/" + name, 1'100'000 + group, fill);
    }
    if (!h->open(kFirstSize))
        return failedList(h->errors().join(QLatin1Char('\n')));
    if (!h->switchTo(QStringLiteral("Duplicates")))
        return failedList(QStringLiteral("the Duplicates tool never showed"));
    h->duplicates().scan();
    if (!h->settle([&] { return h->toolContentName() == QStringLiteral("resultsState"); }))
        return failedList(QStringLiteral("the search never showed its results"));
    return {h, h->window(), {}};
}

// 161 applications installed in the home.
LongList applications161()
{
    auto h = std::make_shared<ApplicationsScreenHarness>();
    for (int i = 0; i < 161; ++i) {
        const QByteArray name = "App " + QByteArray::number(i);
        h->homeApp("App" + std::to_string(i), name, "com.example.app" + QByteArray::number(i));
    }
    if (!h->open(kFirstSize))
        return failedList(h->errors().join(QLatin1Char('\n')));
    if (!h->settleInventory())
        return failedList(QStringLiteral("the inventory was never listed"));
    return {h, h->window(), {}};
}

// 300 files in the measured folder.
LongList spaceLens300()
{
    auto h = std::make_shared<SpaceLensScreenHarness>();
    for (int i = 0; i < 300; ++i)
        h->home().file("file " + std::to_string(i), 4096 * (i + 1));
    if (!h->open(kFirstSize))
        return failedList(h->errors().join(QLatin1Char('\n')));
    if (!h->settlePass())
        return failedList(QStringLiteral("the home was never measured"));
    return {h, h->window(), {}};
}

struct LongCase
{
    const char* page;
    LongList (*open)();
    // The object name of the list and of the control that stands for a row.
    const char* list;
    const char* row;
    // How many rows (delegates of the list's model) at least.
    int rows;
};

void PrintTo(const LongCase& c, std::ostream* out)
{
    *out << c.page;
}

const LongCase kLongLists[] = {
    {"LargeAndOld", largeFiles300, "fileList", "checkMark", 300},
    {"Duplicates", duplicates20, "resultsState", "checkMark", 20},
    {"Applications", applications161, "appList", "appRowButton", 161},
    {"SpaceLens", spaceLens300, "entryList", "mainButton", 300},
};

QQuickItem* namedIn(QQuickItem* under, const QString& name)
{
    for (QList<QQuickItem*> pending{under}; !pending.isEmpty();) {
        QQuickItem* each = pending.takeFirst();
        if (each->objectName() == name && each->isVisible())
            return each;
        pending.append(each->childItems());
    }
    return nullptr;
}

// The model index of the list's delegate that holds `item`, asked of the list delegate by delegate; -1
// when it is in none.
int modelIndexOf(QQuickItem* list, const QQuickItem* item)
{
    const int count = list->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QQuickItem* delegate = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, delegate), Q_ARG(int, i));
        for (const QQuickItem* each = item; delegate != nullptr && each != nullptr;
             each = each->parentItem()) {
            if (each == delegate)
                return i;
        }
    }
    return -1;
}

class LongListArrowsTest : public ::testing::TestWithParam<LongCase>
{
};

// In a list of any length, from a row in the middle, each key lands on the row at the model index it
// names, with its ring and its name, inside the list's view.
TEST_P(LongListArrowsTest, TheKeysReachTheRowTheyNameFromTheMiddle)
{
    const LongCase& c = GetParam();
    const ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn());
    const LongList page = c.open();
    ASSERT_TRUE(page.failure.isEmpty()) << page.failure.toStdString();
    QQuickWindow& window = *page.window;
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(focusMovesEnded(window)) << "the page's focus move never happened";
    QQuickItem* list = namedIn(window.contentItem(), QString::fromLatin1(c.list));
    ASSERT_NE(list, nullptr);
    const int count = list->property("count").toInt();
    ASSERT_GE(count, c.rows);
    const QStringList names{QString::fromLatin1(c.row)};
    const int middle = count / 2;

    // Focuses the first (or the last) row of the delegate at `index`, as a user left it there.
    const auto start = [&](int index, bool last) -> bool {
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1 /* Center */));
        QMetaObject::invokeMethod(list, "forceLayout");
        QQuickItem* delegate = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, delegate),
                                  Q_ARG(int, index));
        const QList<QQuickItem*> rows = delegate != nullptr ? rowsIn(delegate, names) : QList<QQuickItem*>();
        if (rows.isEmpty())
            return false;
        QQuickItem* row = last ? rows.last() : rows.first();
        row->forceActiveFocus(Qt::TabFocusReason);
        return cameToRest(&window) && window.activeFocusItem() == row;
    };
    // Where the focus is after a key: an empty text when on the first (last) row of the delegate at
    // `index`, shown with its ring, named and inside the view; else what is wrong.
    const auto landed = [&](int index, bool last) -> QString {
        if (!cameToRest(&window))
            return QStringLiteral("the window never came to rest");
        QQuickItem* focused = window.activeFocusItem();
        if (focused == nullptr || !names.contains(focused->objectName()))
            return QStringLiteral("the focus left the rows (on %1)")
                .arg(focused != nullptr ? focused->objectName() : QStringLiteral("nothing"));
        const int at = modelIndexOf(list, focused);
        if (at != index)
            return QStringLiteral("the focus is on the row at %1, not %2").arg(at).arg(index);
        QQuickItem* delegate = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, delegate),
                                  Q_ARG(int, index));
        const QList<QQuickItem*> rows = rowsIn(delegate, names);
        if (focused != (last ? rows.last() : rows.first()))
            return QStringLiteral("the focus is not on the %1 row of its group").arg(last ? "last" : "first");
        if (!showsFocusRing(focused))
            return QStringLiteral("the focused row shows no ring");
        if (readName(focused).trimmed().isEmpty())
            return QStringLiteral("the focused row has no name");
        const QRectF shown = focused->mapRectToItem(list, focused->boundingRect());
        if (shown.top() < -0.5 || shown.bottom() > list->height() + 0.5)
            return QStringLiteral("the focused row lies outside the view (%1 to %2 of %3)")
                .arg(shown.top())
                .arg(shown.bottom())
                .arg(list->height());
        return {};
    };

    struct Step
    {
        Qt::Key key;
        // Where the walk starts: the last row of the middle delegate, else its first.
        bool fromLast;
        // The index it lands on and whether on that delegate's last row.
        int index;
        bool last;
    };
    const Step steps[] = {
        {Qt::Key_End, false, count - 1, true},   {Qt::Key_Home, false, 0, false},
        {Qt::Key_Home, true, 0, false},          {Qt::Key_End, true, count - 1, true},
        {Qt::Key_Down, true, middle + 1, false}, {Qt::Key_Up, false, middle - 1, true},
    };
    for (const Step& step : steps) {
        const QString key = QKeySequence(step.key).toString();
        ASSERT_TRUE(start(middle, step.fromLast)) << "the row at " << middle << " took no focus";
        QTest::keyClick(&window, step.key);
        EXPECT_EQ(landed(step.index, step.last), QString()) << key.toStdString() << " from " << middle;
    }
    // Page Down and Page Up go on and back by rows the view does not show yet.
    for (const bool down : {true, false}) {
        ASSERT_TRUE(start(middle, false));
        QTest::keyClick(&window, down ? Qt::Key_PageDown : Qt::Key_PageUp);
        ASSERT_TRUE(cameToRest(&window));
        QQuickItem* focused = window.activeFocusItem();
        const int at =
            focused != nullptr && names.contains(focused->objectName()) ? modelIndexOf(list, focused) : -1;
        EXPECT_TRUE(down ? at > middle : (at >= 0 && at < middle))
            << (down ? "Page Down" : "Page Up") << " from " << middle << " went to " << at;
        if (at >= 0) {
            QQuickItem* delegate = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, delegate),
                                      Q_ARG(int, at));
            EXPECT_EQ(landed(at, focused != rowsIn(delegate, names).first()), QString())
                << (down ? "Page Down" : "Page Up");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, LongListArrowsTest, ::testing::ValuesIn(kLongLists),
                         [](const ::testing::TestParamInfo<LongCase>& info) {
                             return std::string(info.param.page);
                         });

} // namespace
} // namespace qm::test
