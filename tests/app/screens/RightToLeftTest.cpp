// Every module page in a right-to-left language, before a scan and with results: the page is the mirror
// image of the same page left to right, item by item (every frame, and every text where its words
// stand, reflected about the window's middle, so a row's check box stands right of its title and no
// text drifts to the other side of its control), symbols that point a way are drawn mirrored and no
// other is, and Tab walks the same items in the same order, which then reads from right to left.
#include "MirrorAudit.h"
#include "ModulePages.h"
#include "support/LayoutDirection.h"

#include <QQuickItem>

#include <gtest/gtest.h>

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

} // namespace
} // namespace qm::test
