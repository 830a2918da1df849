/*
 * Checks the end-of-level grading as plain arithmetic on whole seconds, without a scene or a
 * dialog. A time is first divided by the level's target; that ratio picks the number of stars and
 * the height of a mark, while the score is worked out from the seconds themselves. The table holds
 * times on both sides of the star limits, so a limit moved by a second or made exclusive fails
 * here.
 */
#include "dialogs/EndLevelGrading.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct GradeCase {
    int target;
    int time;
    int stars;
    int score;
};

class EndLevelGradingTable : public testing::TestWithParam<GradeCase> {};

TEST_P(EndLevelGradingTable, StarsAndScoreFollowTheTimeAgainstTheTarget) {
    const GradeCase& c = GetParam();
    EXPECT_EQ(EndLevelGrading::starsForRatio(EndLevelGrading::timeRatio(c.time, c.target)), c.stars);
    EXPECT_EQ(EndLevelGrading::levelScore(c.target, c.time), c.score);
}

// A limit belongs to the better grade: with a target of 120, 60 s is a ratio of 0.5 and still
// earns 3, 102 s is 0.85 and earns 2, 120 s is 1.0 and earns 1. The score is the seconds left, 120
// - 61 = 59, and stops at 0 for 121.
INSTANTIATE_TEST_SUITE_P(Limits, EndLevelGradingTable,
                         testing::Values(GradeCase{120, 60, 3, 60}, GradeCase{120, 61, 2, 59},
                                         GradeCase{120, 102, 2, 18}, GradeCase{120, 103, 1, 17},
                                         GradeCase{120, 120, 1, 0}, GradeCase{120, 121, 0, 0},
                                         GradeCase{120, 1, 3, 119}, GradeCase{100, 85, 2, 15},
                                         GradeCase{100, 86, 1, 14},
                                         // A game of 0 s earns nothing: the ratio is not above 0.
                                         GradeCase{120, 0, 0, 120},
                                         // A level without a positive target grades no crowns and no score.
                                         GradeCase{0, 0, 0, 0}, GradeCase{0, 30, 0, 0}, GradeCase{-5, 1, 0, 0}));

TEST(EndLevelGrading, RatioThatIsNotANumberEarnsNothing) {
    EXPECT_EQ(EndLevelGrading::starsForRatio(std::nanf("")), 0);
    EXPECT_EQ(EndLevelGrading::starsForRatio(-0.2f), 0);
}

TEST(EndLevelGrading, ScoreDoesNotOverflowForHugeTargets) {
    // Subtracting -10 in plain int would pass the largest int, which is undefined in C++, so the
    // result has to stop at 2147483647.
    EXPECT_EQ(EndLevelGrading::levelScore(2147483647, -10), 2147483647);
}

TEST(EndLevelGrading, FasterOrFirstTimeBecomesTheBest) {
    // A stored best of 0 stands for no time yet, so 50 s beats it; an equal time does not count as
    // a new best.
    EXPECT_TRUE(EndLevelGrading::isNewBestTime(50, 0));
    EXPECT_TRUE(EndLevelGrading::isNewBestTime(49, 50));
    EXPECT_FALSE(EndLevelGrading::isNewBestTime(50, 50));
    EXPECT_FALSE(EndLevelGrading::isNewBestTime(51, 50));
}

TEST(EndLevelGrading, MarksStandLowerForSlowerTimesAndStopAtTheBottom) {
    EXPECT_FLOAT_EQ(EndLevelGrading::markHeightFactor(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(EndLevelGrading::markHeightFactor(0.25f), 0.75f);
    EXPECT_FLOAT_EQ(EndLevelGrading::markHeightFactor(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(EndLevelGrading::markHeightFactor(3.0f), 0.0f);
    EXPECT_FLOAT_EQ(EndLevelGrading::markHeightFactor(EndLevelGrading::timeRatio(10, 0)), 0.0f);
}

TEST(EndLevelGrading, RangeLimitsAreCutToWholeSeconds) {
    EXPECT_EQ(EndLevelGrading::limitSeconds(120, 0.5f), 60);
    EXPECT_EQ(EndLevelGrading::limitSeconds(120, 0.85f), 102);
    EXPECT_EQ(EndLevelGrading::limitSeconds(125, 0.5f), 62);
    EXPECT_EQ(EndLevelGrading::limitSeconds(125, 0.85f), 106);
    EXPECT_EQ(EndLevelGrading::limitSeconds(125, 1.0f), 125);
}

}  // namespace
