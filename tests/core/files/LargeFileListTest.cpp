/*
 * Tests LargeFileList, which keeps a capped ranking of the largest files offered to it. `run`
 * feeds offers into one or more lists, totals their offered counts, joins their rankings under the
 * cap and turns each kept key back into a relative path. A table of cap-three cases checks which
 * files survive ties and newcomers, and how many candidates get built. A randomised test compares
 * any split and offer order against a stable sort in walk order, and a long ascending run covers
 * the cap's worst case.
 */
#include "core/files/LargeFileList.h"

#include "core/files/WalkOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace qm {
namespace {

struct Offer
{
    std::string path;
    qint64 bytes;
};

// `capped` is set when the lists together were offered more files than the cap, even if no kept
// file changed.
struct Outcome
{
    std::vector<std::string> order;
    bool capped = false;
};

// Offers every file to the list of its `lists` index (one list per walking thread), then joins them.
Outcome run(std::size_t cap, const std::vector<Offer>& offers, const std::vector<int>& listOf = {},
            int* made = nullptr)
{
    // The list count is one past the largest index in `listOf`: for example, {0, 2, 1} gives three
    // lists. An empty `listOf` sends every offer to a single list.
    const int lists = listOf.empty() ? 1 : *std::max_element(listOf.begin(), listOf.end()) + 1;
    std::vector<LargeFileList> perThread(std::size_t(lists), LargeFileList{cap});
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const Offer& o = offers[i];
        // The list calls the factory only when it keeps the file, so `made` counts built
        // candidates. In the "smaller newcomer" case there are four offers but `made` is 3.
        perThread[listOf.empty() ? 0 : std::size_t(listOf[i])].add(o.bytes, o.path, [&] {
            if (made)
                ++*made;
            return LargeFileList::Candidate{WalkOrder::key(o.path), o.bytes, 0, false};
        });
    }
    Outcome out;
    std::vector<std::vector<LargeFileList::Candidate>> ranked;
    qint64 offered = 0;
    for (LargeFileList& list : perThread) {
        offered += list.offered();
        ranked.push_back(list.ranked());
    }
    // The flag compares offered files, not kept ones. Three offers under a cap of three stay
    // uncapped, and a fourth marks the outcome capped.
    out.capped = offered > qint64(cap);
    // `joined` merges the per-list rankings and keeps at most `cap` candidates.
    for (const LargeFileList::Candidate& c : LargeFileList::joined(std::move(ranked), cap))
        out.order.push_back(WalkOrder::relativePath(c.key));
    return out;
}

TEST(LargeFileListTest, CapOfThreeKeepsTheFirstInSizeAndWalkOrder)
{
    struct Case
    {
        const char* what;
        std::vector<Offer> offers;
        std::vector<std::string> expected;
        bool capped;
        int made; // candidates built: a dropped newcomer builds none
    };
    // In the equal-minima case, a, b and c are all 5. The newcomer d of size 6 evicts c, the last
    // in walk order among the 5s, giving d, a, b.
    const std::vector<Case> cases{
        {"below the cap", {{"r/a", 10}, {"r/b", 30}}, {"r/b", "r/a"}, false, 2},
        {"exactly full is not capped",
         {{"r/a", 10}, {"r/b", 30}, {"r/c", 20}},
         {"r/b", "r/c", "r/a"},
         false,
         3},
        {"an equal newcomer met later is dropped but marks the list",
         {{"r/a", 10}, {"r/b", 30}, {"r/c", 20}, {"r/d", 10}},
         {"r/b", "r/c", "r/a"},
         true,
         3},
        {"an equal newcomer met earlier takes the place of the one met later",
         {{"r/d", 10}, {"r/b", 30}, {"r/c", 20}, {"r/a", 10}},
         {"r/b", "r/c", "r/a"},
         true,
         4},
        {"a smaller newcomer is dropped",
         {{"r/a", 10}, {"r/b", 30}, {"r/c", 20}, {"r/d", 5}},
         {"r/b", "r/c", "r/a"},
         true,
         3},
        {"a larger newcomer replaces the smallest",
         {{"r/a", 10}, {"r/b", 30}, {"r/c", 20}, {"r/d", 25}},
         {"r/b", "r/d", "r/c"},
         true,
         4},
        {"a larger newcomer pushes out the last met of equal minima",
         {{"r/a", 5}, {"r/b", 5}, {"r/c", 5}, {"r/d", 6}},
         {"r/d", "r/a", "r/b"},
         true,
         4},
        {"equal sizes in walk order, not offer order",
         {{"r/z", 8}, {"r/y", 9}, {"r/x", 8}},
         {"r/y", "r/x", "r/z"},
         false,
         3},
        {"components compare one by one: a/b before a-c/d",
         {{"r/a-c/d", 8}, {"r/a/b", 8}, {"r/b", 1}},
         {"r/a/b", "r/a-c/d", "r/b"},
         false,
         3},
        {"a folder's own file before its sub-folders' files",
         {{"r/a/b", 8}, {"r/a-c", 8}, {"r/z", 8}},
         {"r/a-c", "r/z", "r/a/b"},
         false,
         3},
    };
    for (const Case& c : cases) {
        int made = 0;
        const Outcome out = run(3, c.offers, {}, &made);
        EXPECT_EQ(out.order, c.expected) << c.what;
        EXPECT_EQ(out.capped, c.capped) << c.what;
        EXPECT_EQ(made, c.made) << c.what;
    }
}

TEST(LargeFileListTest, AnySplitIntoListsAndAnyOfferOrderKeepTheSameFiles)
{
    // Paths written down in the order a one-thread sorted walk meets them.
    const std::vector<std::string> walked{
        "r/A",     "r/a",      "r/a-c", "r/b",     "r/z",        "r/a/b",     "r/a/c",    "r/a/x/1",
        "r/a/x/2", "r/a-c0/d", "r/b/a", "r/b/b/c", "r/b/b/c0/q", "r/b\xff/a", "r/\xff/x",
    };
    // A fixed seed makes a failing round repeat with the same cap, sizes and split.
    std::mt19937 random(20261212);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t cap = 1 + random() % 8;
        // Few distinct sizes, so that ties and equal newcomers are common.
        const qint64 sizes = 1 + random() % 5;
        std::vector<Offer> offers;
        for (const std::string& path : walked) {
            // About a quarter of the paths are left out of each round. Sizes range from 0 to
            // `sizes` − 1.
            if (random() % 4 != 0)
                offers.push_back({path, qint64(random() % sizes)});
        }
        // The files of the walk's order, largest first; a stable sort keeps that order among equals.
        std::vector<Offer> byRank = offers;
        std::stable_sort(byRank.begin(), byRank.end(),
                         [](const Offer& a, const Offer& b) { return a.bytes > b.bytes; });
        Outcome expected;
        for (std::size_t i = 0; i < byRank.size() && i < cap; ++i)
            expected.order.push_back(byRank[i].path);
        // The outcome is expected capped exactly when more files were offered than the cap.
        expected.capped = offers.size() > cap;

        // The expectation is built before the shuffle. Any order the lists produce must therefore
        // come from the walk keys, not from offer order.
        std::shuffle(offers.begin(), offers.end(), random);
        std::vector<int> listOf;
        const int lists = 1 + int(random() % 4);
        for (std::size_t i = 0; i < offers.size(); ++i)
            listOf.push_back(int(random() % unsigned(lists)));
        const Outcome got = run(cap, offers, listOf);
        ASSERT_EQ(got.order, expected.order) << "round " << round << ", cap " << cap << ", lists " << lists;
        ASSERT_EQ(got.capped, expected.capped) << "round " << round;
    }
}

TEST(LargeFileListTest, AscendingSizesBeyondTheCapKeepTheLargest)
{
    // The cap's worst case: every newcomer displaces the smallest.
    constexpr std::size_t kCap = 1000;
    std::vector<Offer> offers;
    for (int i = 0; i < 5000; ++i)
        offers.push_back({"r/" + std::to_string(i), qint64(i)});
    const Outcome out = run(kCap, offers);
    ASSERT_EQ(out.order.size(), kCap);
    EXPECT_TRUE(out.capped);
    EXPECT_EQ(out.order.front(), "r/4999");
    // Sizes 0 to 4999 under a cap of 1000 keep 4000 to 4999, largest first.
    EXPECT_EQ(out.order.back(), "r/4000");
}

} // namespace
} // namespace qm
