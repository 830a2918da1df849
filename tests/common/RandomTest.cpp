#include "common/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The platform's own generator is the reference the game's deals must reproduce.
TEST(Random, MatchesTheLrand48SequenceForAnySeed) {
    for (long seedValue : {0L, 1L, 42L, 1766451600L, -7L, 0x1234567890L}) {
        Random random(seedValue);
        srand48(seedValue);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(random.next(), lrand48()) << "seed " << seedValue << " draw " << i;
        }
    }
}

TEST(Random, ReseedingRepeatsTheSequence) {
    Random random(99);
    long first = random.next();
    random.next();
    random.seed(99);
    EXPECT_EQ(random.next(), first);
}

TEST(Random, NextBelowStaysInRange) {
    Random random(5);
    for (int i = 0; i < 1000; ++i) {
        int value = random.nextBelow(36);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 36);
    }
}
