/*
 * Checks that Processors takes the running count from the fourth field of a loadavg line and gives
 * it less one for the caller. It never goes below zero, and malformed or empty text gives zero.
 */
#include "platform/Processors.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(ProcessorsTest, OthersRunnableAreTheRunningCountLessTheCaller)
{
    struct Case
    {
        const char* loadavg;
        int expected;
    };
    // For "3/467" the running count is 3, and less the caller that gives 2. "0/80" would give -1
    // and is held at 0.
    const Case cases[] = {
        {"0.52 0.58 0.59 3/467 12345\n", 2},
        {"27.10 21.37 15.38 31/902 99\n", 30},
        {"0.00 0.00 0.00 1/80 1\n", 0},
        {"0.00 0.00 0.00 0/80 1\n", 0}, // never below none
        {"0.52 0.58 0.59 x/467 12345\n", 0},
        {"0.52 0.58 0.59 3 467\n", 0},
        {"0.52 0.58 3/467\n", 0}, // the count must be the fourth field
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Processors::othersRunnableIn(c.loadavg), c.expected) << c.loadavg;
    // The live reading depends on the machine, so only its floor is checked.
    EXPECT_GE(Processors::othersRunnable(), 0);
}

} // namespace
} // namespace qm
