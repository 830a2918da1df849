/*
 * Checks that adding to a progress counter keeps it between zero and a ceiling, first through the
 * shared boundedSum and then through the hint, coin and score adders, each with its own limit.
 */
#include "progress/ProgressRecord.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ProgressRecordTest, CounterAdditionsStayWithinZeroAndTheCeiling) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Several rows would overflow a plain int addition: kMax + 1 must give kMax, and kMin - 1 must
    // give 0. A start outside the range is brought back too, so -5 + 3 gives 0.
    const struct {
        int value, amount, ceiling, expected;
    } cases[] = {
        {10, -1, 100, 9},       {0, -1, 100, 0},    {100, 1, 100, 100},    {99, 30, 100, 100}, {kMax, 1, kMax, kMax},
        {kMax, kMax, 100, 100}, {kMin, -1, 100, 0}, {kMin, kMax, kMax, 0}, {-5, 3, 100, 0},    {5, kMin, 100, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressRecord::boundedSum(c.value, c.amount, c.ceiling), c.expected)
            << c.value << " + " << c.amount << " up to " << c.ceiling;
    }
}

TEST(ProgressRecordTest, EachCounterStopsAtItsOwnCeiling) {
    ProgressRecord record;
    record.hints = ProgressRecord::kMaxHints - 10;
    record.coins = ProgressRecord::kMaxCoins;
    record.score = ProgressRecord::kMaxScore - 1;
    record.addHints(30);
    record.addCoins(3);
    record.addScore(std::numeric_limits<int>::max());
    EXPECT_EQ(record.hints, ProgressRecord::kMaxHints);
    EXPECT_EQ(record.coins, ProgressRecord::kMaxCoins);
    EXPECT_EQ(record.score, ProgressRecord::kMaxScore);
    record.hints = 0;
    record.addHints(-1);
    EXPECT_EQ(record.hints, 0);
}

}  // namespace
