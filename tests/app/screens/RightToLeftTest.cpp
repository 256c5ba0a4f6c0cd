// Every module page in a right-to-left language, before a scan and with results: the page is the mirror
// image of the same page left to right, item by item (every frame, and every text where its words
// stand, reflected about the window's middle, so a row's check box stands right of its title and no
// text drifts to the other side of its control), symbols that point a way are drawn mirrored and no
// other is, and Tab walks the same items in the same order, which then reads from right to left.
#include "MirrorAudit.h"
#include "ModulePages.h"
#include "ScreenReaderSwitch.h"
#include "app/platform/FolderChooserDialog.h"
#include "app/platform/GuiFolderPicker.h"
#include "support/EventLoopWait.h"
#include "support/LayoutDirection.h"
#include "support/TempTree.h"

#include <QAccessible>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>

namespace qm::test {
namespace {

// What the design keeps as it is in both directions: the Space Lens map, whose bubbles stand where the
// packing puts them, as on a map, and the scan ring's sweep, which turns clockwise as a clock does.
const QStringList kUnmirrored{QStringLiteral("BubbleMap"), QStringLiteral("SweepLayer")};

// Whether both readings show the same items, wherever they stand.
bool samePage(const MirrorAudit& ltr, const MirrorAudit& rtl)
{
    if (ltr.shapes().size() != rtl.shapes().size())
        return false;
    for (qsizetype i = 0; i < ltr.shapes().size(); ++i) {
        if (ltr.shapes()[i].path != rtl.shapes()[i].path)
            return false;
    }
    return true;
}

QString lines(const QStringList& list)
{
    return QStringLiteral("\n  ") + list.join(QStringLiteral("\n  "));
}

class RightToLeftTest : public ::testing::TestWithParam<std::tuple<ModuleScreen, bool>>
{
protected:
    // The page in `direction`, read once it has come to rest; empty shapes, with a test failure, when it
    // did not get there.
    static std::optional<MirrorAudit> read(const ModuleScreen& screen, bool withResults,
                                           Qt::LayoutDirection direction)
    {
        const LayoutDirection set(direction);
        const ModulePage page = screen.open(withResults, screen.wholePage);
        if (!page.failure.isEmpty() || page.window == nullptr) {
            ADD_FAILURE() << page.failure.toStdString();
            return std::nullopt;
        }
        if (!cameToRest(page.window)) {
            ADD_FAILURE() << "the page never came to rest";
            return std::nullopt;
        }
        return MirrorAudit(*page.window);
    }
};

TEST_P(RightToLeftTest, ThePageIsTheMirrorImageOfItsLeftToRightLayout)
{
    const auto& [screen, withResults] = GetParam();
    const char* state = withResults ? "with results" : "before a scan";
    // A page held before a scan may come to rest with a check finished in one opening and not yet in
    // the other (Smart Scan's recommendations): such a pair is not the same page, and is opened again.
    std::optional<MirrorAudit> ltr;
    std::optional<MirrorAudit> rtl;
    for (int attempt = 0; attempt < 3; ++attempt) {
        ltr = read(screen, withResults, Qt::LeftToRight);
        rtl = read(screen, withResults, Qt::RightToLeft);
        ASSERT_TRUE(ltr && rtl);
        if (samePage(*ltr, *rtl))
            break;
    }

    const QStringList faults =
        MirrorAudit::differences(*ltr, *rtl, qreal(screen.wholePage.width()), kUnmirrored);
    qsizetype symbols = 0;
    qsizetype pointing = 0;
    for (const MirrorAudit::Shape& shape : rtl->shapes()) {
        symbols += shape.symbol.isEmpty() ? 0 : 1;
        pointing += shape.flipped ? 1 : 0;
    }
    std::cout << "[right to left] " << screen.name << ", " << state << ": " << ltr->shapes().size()
              << " items, " << symbols << " symbols (" << pointing << " mirrored), "
              << rtl->focusChain().size() << " Tab stops, " << faults.size() << " faults" << std::endl;
    // A page that showed nothing would pass.
    EXPECT_GT(ltr->shapes().size(), 20) << screen.name << ", " << state;
    EXPECT_TRUE(faults.isEmpty()) << screen.name << ", " << state
                                  << ": not mirrored right to left:" << lines(faults).toStdString();
}

INSTANTIATE_TEST_SUITE_P(ModulePages, RightToLeftTest,
                         ::testing::Combine(::testing::ValuesIn(moduleScreens()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<ModuleScreen, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_WithResults" : "_BeforeAScan");
                         });

// The shown item named `name` under `item` in the item tree, or null.
QQuickItem* itemNamed(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

// Quillmere's own folder chooser (where no desktop portal lends one), a window of its own: the mirror
// image of itself left to right, its folder names at the leading edge of their rows.
TEST(RightToLeftWindows, TheFolderChooserIsTheMirrorImageOfItsLeftToRightLayout)
{
    TempTree tree;
    for (const char* folder : {"home/Documents/Backup", "home/Music", "home/Projekte mit langem Namen"})
        std::filesystem::create_directories(tree.root() / folder);
    const Path home = tree.root() / "home";
    const auto read = [&](Qt::LayoutDirection direction) -> std::optional<MirrorAudit> {
        const LayoutDirection set(direction);
        GuiFolderPicker picker{QString()};
        picker.choose(QStringLiteral("Choose a folder to scan"), home, [](const std::optional<Path>&) {});
        if (!settle([&] { return picker.ownChooserWindow() != nullptr; }))
            return std::nullopt;
        QQuickWindow* window = picker.ownChooserWindow();
        auto* dialog = qobject_cast<FolderChooserDialog*>(window->property("chooser").value<QObject*>());
        if (dialog == nullptr || !settle([&] { return !dialog->reading(); }) || !cameToRest(window))
            return std::nullopt;
        MirrorAudit audit(*window);
        std::cout << "[right to left] folder chooser, " << (direction == Qt::RightToLeft ? "rtl" : "ltr")
                  << ": " << audit.shapes().size() << " items in " << window->width() << " x "
                  << window->height() << std::endl;
        return audit;
    };
    const std::optional<MirrorAudit> ltr = read(Qt::LeftToRight);
    const std::optional<MirrorAudit> rtl = read(Qt::RightToLeft);
    ASSERT_TRUE(ltr && rtl) << "the chooser did not open or read its folder";
    EXPECT_GT(ltr->shapes().size(), 10);
    const QStringList faults = MirrorAudit::differences(*ltr, *rtl, 560);
    EXPECT_TRUE(faults.isEmpty()) << "not mirrored right to left:" << lines(faults).toStdString();
}

// What a screen reader is told of where the Disk page's storage bar stands is where it is drawn, inside
// the window, right to left as left to right: the bar is drawn mirrored inside its own rectangle.
TEST(RightToLeftWindows, TheStorageBarIsReadWhereItIsDrawn)
{
    const ScreenReaderSwitch reader;
    ASSERT_TRUE(reader.isOn());
    const auto& screens = moduleScreens();
    const auto disk = std::find_if(screens.begin(), screens.end(), [](const ModuleScreen& screen) {
        return QLatin1String(screen.name) == "Disk";
    });
    ASSERT_NE(disk, screens.end());
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        const LayoutDirection set(direction);
        const ModulePage page = disk->open(true, disk->wholePage);
        ASSERT_TRUE(page.failure.isEmpty()) << page.failure.toStdString();
        ASSERT_TRUE(cameToRest(page.window));
        QQuickItem* bar = itemNamed(page.window->contentItem(), QStringLiteral("storageBar"));
        ASSERT_NE(bar, nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(bar);
        ASSERT_NE(iface, nullptr);
        const QRect read = iface->rect();
        const QRect window = page.window->geometry();
        const QRectF drawn = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()))
                                 .translated(page.window->position());
        std::cout << "[right to left] storage bar read at x " << read.left() << ".." << read.right()
                  << ", drawn at " << drawn.left() << ".." << drawn.right() << ", window " << window.left()
                  << ".." << window.right() << std::endl;
        EXPECT_TRUE(window.contains(read)) << "the bar is read outside the window";
        EXPECT_LE(std::abs(read.left() - drawn.left()), 1.0);
        EXPECT_LE(std::abs(read.width() - drawn.width()), 1.0);
    }
}

} // namespace
} // namespace qm::test
