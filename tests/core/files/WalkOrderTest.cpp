/*
 * Checks that WalkOrder::key turns relative paths into strings whose byte order matches the order
 * a one-thread sorted DirectoryWalk visits them. The walk of the fixture is the reference; each
 * key must map back to its path through relativePath, and before must compare a raw path with a
 * key as the walk order does. Shuffling and sorting the keys must then reproduce the walk order.
 */
#include "core/files/WalkOrder.h"

#include "core/cleaning/DirectoryWalk.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace qm {
namespace {

TEST(WalkOrderTest, SortsPathsAsAOneThreadSortedWalkMeetsThem)
{
    // Names where a byte compare of whole paths and the walk disagree: '-' and '.' sort before '/',
    // a folder's files come before its sub-folders' contents, bytes above 0x7f after ASCII.
    test::TempTree tree;
    // The literal "a\xff" "0" is split because a hex escape takes every following hex digit, so
    // "\xff0" would not be 0xff followed by '0'.
    for (const char* file : {"a-c", "a.txt", "A", "b", "a/b", "a/a-c", "a/a/z", "a/a/y/x", "a-c0/d",
                             "a-c0/e/f", "ab/c", "b0/a", "\xc3\xa9t\xc3\xa9/x", "a\xff/b",
                             "a\xff"
                             "0"}) {
        tree.file(file, 1);
    }
    tree.folder("empty/inner");
    tree.folder("a/empty");

    DirectoryWalk::Limits limits;
    limits.sortedNames = true;
    std::vector<std::string> walked;
    const Result<void> ran = DirectoryWalk(limits).run(tree.root(), {},
                                                       [&](const DirectoryWalk::Entry& entry) {
                                                           walked.emplace_back(entry.path);
                                                           return DirectoryWalk::Action::Continue;
                                                       },
                                                       {});
    ASSERT_TRUE(ran.ok());
    // Fails if the fixture yields a different number of entries than the 27 it is built to give.
    ASSERT_EQ(walked.size(), 27u) << "the fixture";

    const std::string prefix = tree.root().native() + "/";
    std::vector<std::string> keys;
    for (const std::string& path : walked) {
        // Every walked path must begin with the root and a slash before the prefix is cut off.
        ASSERT_EQ(path.compare(0, prefix.size(), prefix), 0) << path;
        const std::string relative = path.substr(prefix.size());
        keys.push_back(WalkOrder::key(relative));
        EXPECT_EQ(WalkOrder::relativePath(keys.back()), relative) << "the path back from its key";
    }
    for (std::size_t i = 1; i < keys.size(); ++i)
        EXPECT_LT(keys[i - 1], keys[i]) << walked[i - 1] << " then " << walked[i];
    // A path against a key, without the path's key, in every pair.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // before must be true exactly when path i comes strictly earlier than j, so it is false
        // when i equals j.
        for (std::size_t j = 0; j < keys.size(); ++j)
            EXPECT_EQ(WalkOrder::before(walked[i].substr(prefix.size()), keys[j]), i < j)
                << walked[i] << " against " << walked[j];
    }

    // The fixed seed makes the shuffles the same on each run; the keys are strictly increasing, so
    // a sort has only one possible result.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> shuffled = keys;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        std::sort(shuffled.begin(), shuffled.end());
        ASSERT_EQ(shuffled, keys) << "round " << round;
    }
}

} // namespace
} // namespace qm
