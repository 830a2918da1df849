#include "common/Random.h"

#include <gtest/gtest.h>

#include <array>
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

// Written down once: whatever a platform's lrand48 does, the game's own sequence, and with it
// every seeded deal, must not drift.
TEST(Random, FirstValuesAreTheWrittenDownOnes) {
    struct Case {
        long seed;
        std::array<long, 5> first;
    };
    const Case cases[] = {
        {0, {366850414, 1610402240, 206956554, 1869309841, 1239749840}},
        {1, {89400484, 976015093, 1792756325, 721524505, 1214379247}},
        {1766451600, {1281727126, 1412759496, 1211111794, 798351577, 55666808}},
    };
    for (const Case& c : cases) {
        Random random(c.seed);
        for (long expected : c.first) {
            EXPECT_EQ(random.next(), expected) << "seed " << c.seed;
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
