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
#include "support/LayoutDirection.h"

#include <QAccessible>
#include <QKeySequence>
#include <QPointer>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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
    {"Applications", "appRowButton"}, {"Cleanup", "categoryCheckbox|itemRow"},
    {"LargeAndOld", "checkMark"},     {"Duplicates", "checkMark"},
    {"SpaceLens", "mainButton"},      {"Malware", "threatRow"},
    {"Privacy", "privacyRow"},        {"Performance", "disableButton"},
};

// Whether `item` takes the focus from the keyboard: a control's focus policy says so (the Tab key stops
// only at one control of a page's rows), any other item's Tab stop.
bool takesKeys(const QQuickItem* item)
{
    const QVariant policy = item->property("focusPolicy");
    return policy.isValid() ? (policy.toInt() & Qt::TabFocus) != 0 : item->activeFocusOnTab();
}

// Every visible, enabled control that takes the keyboard's focus named one of `names` under `item`, top
// to bottom.
QList<QQuickItem*> rowsIn(QQuickItem* item, const QStringList& names)
{
    QList<QQuickItem*> found;
    QList<QQuickItem*> pending{item};
    while (!pending.isEmpty()) {
        QQuickItem* each = pending.takeFirst();
        if (!each->isVisible())
            continue;
        if (names.contains(each->objectName()) && each->isEnabled() && takesKeys(each))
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

// Makes `window` the active one, as the user's is when they press keys. The page gives the focus to
// what its scan offers once the window is active (FocusFollower): waits for that move to happen, so it
// comes before the keys, and for the window to come to rest.
bool takesTheKeys(QQuickWindow& window)
{
    window.requestActivate();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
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
    ASSERT_TRUE(takesTheKeys(window))
        << "the window never became active or the page's focus move never happened";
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
    // The object names of every control of a row, "|" between them.
    const char* controls;
};

void PrintTo(const LongCase& c, std::ostream* out)
{
    *out << c.page;
}

const LongCase kLongLists[] = {
    {"LargeAndOld", largeFiles300, "fileList", "checkMark", 300, "checkMark"},
    {"Duplicates", duplicates20, "resultsState", "checkMark", 20, "checkMark"},
    {"Applications", applications161, "appList", "appRowButton", 161, "appRowButton"},
    {"SpaceLens", spaceLens300, "entryList", "mainButton", 300, "mainButton|selectButton"},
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
    ASSERT_TRUE(takesTheKeys(window))
        << "the window never became active or the page's focus move never happened";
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

// ---- the Tab key and a row's controls ----

// Every item of the window in the order Qt Quick's Tab chain walks them (the item tree, depth first).
QList<QQuickItem*> treeOrder(QQuickItem* root)
{
    QList<QQuickItem*> order;
    QList<QQuickItem*> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem* each = pending.takeLast();
        order.append(each);
        const QList<QQuickItem*> children = each->childItems();
        for (auto child = children.crbegin(); child != children.crend(); ++child)
            pending.append(*child);
    }
    return order;
}

bool inside(const QQuickItem* item, const QQuickItem* container)
{
    for (const QQuickItem* each = item; each != nullptr; each = each->parentItem()) {
        if (each == container)
            return true;
    }
    return false;
}

// The Tab stop outside `list` that Tab (`forward`) or Backtab reaches from the list, the order going
// round the window; null when there is none.
QQuickItem* stopBeside(QQuickWindow& window, QQuickItem* list, bool forward)
{
    QList<QQuickItem*> order = treeOrder(window.contentItem());
    if (!forward)
        std::reverse(order.begin(), order.end());
    const qsizetype at = order.indexOf(list);
    for (qsizetype step = 1; step < order.size(); ++step) {
        QQuickItem* each = order[(at + step) % order.size()];
        if (!inside(each, list) && each->activeFocusOnTab() && each->isEnabled() && each->isVisible())
            return each;
    }
    return nullptr;
}

// Of `found`, the controls whose middle lies on the line of `first`, in the order their middles stand
// along the line as it reads (from the right when mirrored).
QList<QQuickItem*> onTheLineOf(QList<QQuickItem*> found, const QQuickItem* first, bool mirrored)
{
    const QRectF line = first->mapRectToScene(first->boundingRect());
    found.removeIf([&](const QQuickItem* each) {
        const QRectF r = each->mapRectToScene(each->boundingRect());
        return std::abs(r.center().y() - line.center().y()) * 2 >= std::max(r.height(), line.height());
    });
    const auto along = [&](const QQuickItem* item) {
        const qreal middle = item->mapRectToScene(item->boundingRect()).center().x();
        return mirrored ? -middle : middle;
    };
    std::stable_sort(found.begin(), found.end(),
                     [&](const QQuickItem* a, const QQuickItem* b) { return along(a) < along(b); });
    return found;
}

// The controls of the first row of the delegate at `index` (those named one of `names` on the line of
// its topmost one), in reading order.
QList<QQuickItem*> controlsOf(QQuickItem* list, int index, const QStringList& names, bool mirrored)
{
    QQuickItem* delegate = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, delegate), Q_ARG(int, index));
    const QList<QQuickItem*> found = delegate != nullptr ? rowsIn(delegate, names) : QList<QQuickItem*>();
    return found.isEmpty() ? found : onTheLineOf(found, found.first(), mirrored);
}

// Walks a row's `controls` (in reading order) with Left and Right from its first: back stays, onward
// goes control by control and stays at the last, back returns to the first. The faults, `on` telling
// whether the focus is on a control (empty when it is).
QStringList walkAlong(QQuickWindow& window, const QList<QPointer<QQuickItem>>& controls, bool mirrored,
                      const std::function<QString(const QPointer<QQuickItem>&)>& on)
{
    QStringList faults;
    const auto press = [&](Qt::Key key, const QPointer<QQuickItem>& expected, const QString& what) {
        QTest::keyClick(&window, key);
        const QString fault = on(expected);
        if (!fault.isEmpty())
            faults.append(what + QStringLiteral(": ") + fault);
    };
    const Qt::Key onward = mirrored ? Qt::Key_Left : Qt::Key_Right;
    const Qt::Key back = mirrored ? Qt::Key_Right : Qt::Key_Left;
    if (controls.isEmpty() || controls.first().isNull())
        return {QStringLiteral("no control in the row")};
    controls.first()->forceActiveFocus(Qt::TabFocusReason);
    press(back, controls.first(), QStringLiteral("back from a row's first control"));
    for (qsizetype i = 1; i < controls.size(); ++i)
        press(onward, controls[i], QStringLiteral("onward to control %1").arg(i));
    press(onward, controls.last(), QStringLiteral("onward from a row's last control"));
    for (qsizetype i = controls.size() - 2; i >= 0; --i)
        press(back, controls[i], QStringLiteral("back to control %1").arg(i));
    return faults;
}

class LongListTabTest : public ::testing::TestWithParam<std::tuple<LongCase, Qt::LayoutDirection>>
{
};

// In a list of any length the rows are one Tab stop: from a row in the middle Tab leaves the list for
// the control after it and Backtab for the control before it, and each comes back on that row; after
// End, Tab leaves from the last row at once. A row's controls are reached by Left and Right (mirrored
// right to left), and Down from a row's second control lands on the next row's second control.
TEST_P(LongListTabTest, TheRowsAreOneTabStopAndTheArrowsGoAlongARow)
{
    const auto& [c, direction] = GetParam();
    const bool mirrored = direction == Qt::RightToLeft;
    const ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn());
    const LayoutDirection set(direction);
    const LongList page = c.open();
    ASSERT_TRUE(page.failure.isEmpty()) << page.failure.toStdString();
    QQuickWindow& window = *page.window;
    ASSERT_TRUE(takesTheKeys(window))
        << "the window never became active or the page's focus move never happened";
    QQuickItem* list = namedIn(window.contentItem(), QString::fromLatin1(c.list));
    ASSERT_NE(list, nullptr);
    const int count = list->property("count").toInt();
    ASSERT_GE(count, c.rows);
    const QStringList names = QString::fromLatin1(c.controls).split(QLatin1Char('|'));
    const int middle = count / 2;

    // The focus, as a fault line: empty when it is on `expected`, shows its ring and has a name. (A row
    // is held weakly: the list releases a row it scrolls away from.)
    const auto on = [&](const QPointer<QQuickItem>& expected) -> QString {
        if (!cameToRest(&window))
            return QStringLiteral("the window never came to rest");
        QQuickItem* focused = window.activeFocusItem();
        if (expected.isNull())
            return QStringLiteral("the control expected went with its row (the focus is on %1)")
                .arg(focused != nullptr ? focused->objectName() : QStringLiteral("nothing"));
        if (focused != expected)
            return QStringLiteral("the focus is on %1 (row %2), not on %3 (row %4)")
                .arg(focused != nullptr ? focused->objectName() : QStringLiteral("nothing"))
                .arg(focused != nullptr ? modelIndexOf(list, focused) : -1)
                .arg(expected != nullptr ? expected->objectName() : QStringLiteral("nothing"))
                .arg(expected != nullptr ? modelIndexOf(list, expected) : -1);
        if (!showsFocusRing(focused))
            return QStringLiteral("%1 shows no ring").arg(focused->objectName());
        if (readName(focused).trimmed().isEmpty())
            return QStringLiteral("%1 has no name").arg(focused->objectName());
        return {};
    };
    const auto focusRow = [&](int index) -> QQuickItem* {
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1 /* Center */));
        QMetaObject::invokeMethod(list, "forceLayout");
        const QList<QQuickItem*> controls = controlsOf(list, index, names, mirrored);
        if (controls.isEmpty())
            return nullptr;
        controls.first()->forceActiveFocus(Qt::TabFocusReason);
        return cameToRest(&window) && window.activeFocusItem() == controls.first() ? controls.first()
                                                                                   : nullptr;
    };

    QPointer<QQuickItem> row = focusRow(middle);
    ASSERT_NE(row, nullptr) << "the row at " << middle << " took no focus";
    const QPointer<QQuickItem> after = stopBeside(window, list, true);
    const QPointer<QQuickItem> before = stopBeside(window, list, false);
    ASSERT_NE(after, nullptr);
    ASSERT_NE(before, nullptr);

    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(on(after), QString()) << "Tab from the row at " << middle;
    QTest::keyClick(&window, Qt::Key_Backtab);
    EXPECT_EQ(on(row), QString()) << "Backtab from the control after the list";
    QTest::keyClick(&window, Qt::Key_Backtab);
    EXPECT_EQ(on(before), QString()) << "Backtab from the row at " << middle;
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(on(row), QString()) << "Tab from the control before the list";

    row = focusRow(middle);
    ASSERT_NE(row, nullptr);
    QTest::keyClick(&window, Qt::Key_End);
    ASSERT_TRUE(cameToRest(&window));
    const QPointer<QQuickItem> last = window.activeFocusItem();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(modelIndexOf(list, last), count - 1) << "End";
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(on(after), QString()) << "End, then Tab";
    QTest::keyClick(&window, Qt::Key_Backtab);
    EXPECT_EQ(on(last), QString()) << "End, Tab, then Backtab";

    // Along a row: the key towards the line's end goes on, the other comes back; a row of one control
    // keeps it.
    row = focusRow(middle);
    ASSERT_NE(row, nullptr);
    QList<QPointer<QQuickItem>> controls;
    for (QQuickItem* each : controlsOf(list, middle, names, mirrored))
        controls.append(each);
    EXPECT_EQ(walkAlong(window, controls, mirrored, on), QStringList());
    std::cout << "[along] " << c.page << (mirrored ? " mirrored" : "") << ": " << controls.size()
              << " controls in a row" << std::endl;
    if (controls.size() < 2)
        return;
    ASSERT_FALSE(controls[1].isNull()) << "the row went";
    controls[1]->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&window, Qt::Key_Down);
    const QList<QQuickItem*> nextRow = controlsOf(list, middle + 1, names, mirrored);
    ASSERT_GE(nextRow.size(), 2) << "the next row has no second control";
    const QPointer<QQuickItem> second = nextRow[1];
    EXPECT_EQ(on(second), QString()) << "Down from a row's second control";
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(on(after), QString()) << "Tab from a row's second control";
    QTest::keyClick(&window, Qt::Key_Backtab);
    EXPECT_EQ(on(second), QString()) << "Backtab comes back to the second control";
}

INSTANTIATE_TEST_SUITE_P(Lists, LongListTabTest,
                         ::testing::Combine(::testing::ValuesIn(kLongLists),
                                            ::testing::Values(Qt::LeftToRight, Qt::RightToLeft)),
                         [](const ::testing::TestParamInfo<std::tuple<LongCase, Qt::LayoutDirection>>& info) {
                             return std::string(std::get<0>(info.param).page) +
                                    (std::get<1>(info.param) == Qt::RightToLeft ? "_Mirrored" : "");
                         });

// Every control of a page's rows, "|" between names, as the page's row keys walk them.
struct RowsCase
{
    const char* page;
    const char* controls;
};

void PrintTo(const RowsCase& c, std::ostream* out)
{
    *out << c.page;
}

// (Applications shows its results with the Uninstall sheet up: its list is held in LongListTabTest.)
const RowsCase kRowsCases[] = {
    {"Cleanup", "categoryCheckbox|itemRow|sectionHeader"},
    {"LargeAndOld", "checkMark"},
    {"Duplicates", "checkMark"},
    {"SpaceLens", "mainButton|selectButton"},
    {"Malware", "threatRow|selectButton|removeButton|revealButton"},
    {"Privacy", "privacyRow"},
    {"Performance", "disableButton"},
};

class RowsTabTest : public ::testing::TestWithParam<std::tuple<RowsCase, Qt::LayoutDirection>>
{
};

// On every page with rows, as the sidebar is: a whole circle of Tab meets the rows once, from outside
// them and from the row the arrows reached, coming back to that row; Backtab likewise. A row's
// controls are reached by Left and Right (mirrored right to left), and Down from a row's second control
// lands on the same control of a row below.
TEST_P(RowsTabTest, TheRowsAreOneTabStop)
{
    const auto& [c, direction] = GetParam();
    const bool mirrored = direction == Qt::RightToLeft;
    const ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn());
    const LayoutDirection set(direction);
    const auto& screens = moduleScreens();
    const auto screen = std::find_if(screens.begin(), screens.end(), [&](const ModuleScreen& each) {
        return std::string_view(each.name) == c.page;
    });
    ASSERT_NE(screen, screens.end());
    const ModulePage page = screen->open(true, kFirstSize);
    ASSERT_TRUE(page.failure.isEmpty()) << page.failure.toStdString();
    ASSERT_TRUE(cameToRest(page.window));
    QQuickWindow& window = *page.window;
    ASSERT_TRUE(takesTheKeys(window))
        << "the window never became active or the page's focus move never happened";
    const QStringList names = QString::fromLatin1(c.controls).split(QLatin1Char('|'));
    const auto isRow = [&](const QQuickItem* item) {
        return item != nullptr && names.contains(item->objectName());
    };
    const QList<QQuickItem*> rows = rowsIn(window.contentItem(), names);
    ASSERT_GE(rows.size(), 2) << "the fixture shows fewer than two rows";

    // Presses `key` round the window, from the stop the first press reaches until it comes back there:
    // the row controls met on the way round; empty when it never came back.
    const auto circle = [&](Qt::Key key) -> QList<QQuickItem*> {
        QTest::keyClick(&window, key);
        QQuickItem* start = window.activeFocusItem();
        QList<QQuickItem*> met;
        for (int i = 0; i < 300; ++i) {
            QQuickItem* focused = window.activeFocusItem();
            if (isRow(focused)) {
                met.append(focused);
                EXPECT_TRUE(showsFocusRing(focused)) << "a row Tab came in on shows no ring";
            }
            QTest::keyClick(&window, key);
            if (window.activeFocusItem() == start)
                return met;
        }
        return {};
    };

    // From a control outside the rows: one row on the way round.
    if (isRow(window.activeFocusItem()))
        QTest::keyClick(&window, Qt::Key_Backtab);
    ASSERT_FALSE(isRow(window.activeFocusItem()));
    ASSERT_TRUE(cameToRest(&window));
    EXPECT_EQ(circle(Qt::Key_Tab).size(), 1) << "a circle of Tab from outside the rows";

    // From the row the arrows reached, forward and back: out of the rows at once, and round to it.
    rows.first()->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&window, Qt::Key_Down);
    ASSERT_TRUE(cameToRest(&window));
    const QPointer<QQuickItem> reached = window.activeFocusItem();
    ASSERT_TRUE(isRow(reached));
    ASSERT_NE(reached, rows.first()) << "Down moved nowhere";
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        const std::string what = QKeySequence(key).toString().toStdString();
        ASSERT_FALSE(reached.isNull());
        reached->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, key);
        EXPECT_FALSE(isRow(window.activeFocusItem())) << what << " from a row went to another row";
        const QList<QQuickItem*> met = circle(key);
        EXPECT_EQ(met.size(), 1) << "a circle of " << what << " from a row met " << met.size()
                                 << " row controls";
        EXPECT_EQ(met.value(0), reached.data()) << what << " came back to another row";
    }

    // Along the first row that has two controls.
    const QList<QQuickItem*> all = rowsIn(window.contentItem(), names);
    const auto lineOf = [&](const QQuickItem* first) { return onTheLineOf(all, first, mirrored); };
    QList<QQuickItem*> line;
    for (QQuickItem* row : all) {
        line = lineOf(row);
        if (line.size() >= 2)
            break;
    }
    std::cout << "[rows] " << c.page << (mirrored ? " mirrored" : "") << ": " << all.size()
              << " row controls, " << line.size() << " along a row" << std::endl;
    if (line.size() < 2)
        return;
    QList<QPointer<QQuickItem>> controls;
    for (QQuickItem* each : line)
        controls.append(each);
    EXPECT_EQ(walkAlong(window, controls, mirrored,
                        [&](const QPointer<QQuickItem>& expected) -> QString {
                            QQuickItem* focused = window.activeFocusItem();
                            if (focused != expected.data())
                                return QStringLiteral("the focus is on %1")
                                    .arg(focused != nullptr ? focused->objectName()
                                                            : QStringLiteral("nothing"));
                            return showsFocusRing(focused) ? QString() : QStringLiteral("no ring");
                        }),
              QStringList());

    // Down from a row's second control, where a row below has that control too.
    QQuickItem* second = nullptr;
    for (QQuickItem* row : all) {
        const QList<QQuickItem*> each = lineOf(row);
        const auto below = [&](const QQuickItem* other) {
            return other->objectName() == each[1]->objectName() &&
                   other->mapToScene(QPointF()).y() > each[1]->mapToScene(QPointF()).y();
        };
        if (each.size() >= 2 && std::any_of(all.cbegin(), all.cend(), below)) {
            second = each[1];
            break;
        }
    }
    if (second == nullptr)
        return;
    second->forceActiveFocus(Qt::TabFocusReason);
    const qreal y = second->mapToScene(QPointF()).y();
    QTest::keyClick(&window, Qt::Key_Down);
    ASSERT_TRUE(cameToRest(&window));
    QQuickItem* focused = window.activeFocusItem();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), second->objectName()) << "Down from a row's second control";
    EXPECT_GT(focused->mapToScene(QPointF()).y(), y) << "Down from a row's second control";
    EXPECT_TRUE(showsFocusRing(focused));
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_FALSE(isRow(window.activeFocusItem())) << "Tab from a row's second control stayed in the rows";
    QTest::keyClick(&window, Qt::Key_Backtab);
    EXPECT_EQ(window.activeFocusItem(), focused) << "Backtab did not come back to the second control";
}

INSTANTIATE_TEST_SUITE_P(Pages, RowsTabTest,
                         ::testing::Combine(::testing::ValuesIn(kRowsCases),
                                            ::testing::Values(Qt::LeftToRight, Qt::RightToLeft)),
                         [](const ::testing::TestParamInfo<std::tuple<RowsCase, Qt::LayoutDirection>>& info) {
                             return std::string(std::get<0>(info.param).page) +
                                    (std::get<1>(info.param) == Qt::RightToLeft ? "_Mirrored" : "");
                         });

} // namespace
} // namespace qm::test
