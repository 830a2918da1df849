#pragma once

#include <cstdint>

// The game's one source of randomness: the 48-bit linear congruential generator of
// lrand48/srand48, so a deal repeats exactly from its seed on every platform.
class Random {
public:
    // The generator every part of the game draws from.
    static Random& getInstance();

    // Starts as seed(0) would.
    Random();
    explicit Random(long seedValue);

    // Same state as srand48(seedValue): the low 32 bits of the seed count.
    void seed(long seedValue);
    // Seeds from the wall clock in whole seconds, as the game does at launch and after a deal.
    void seedFromClock();
    // The next value in [0, 2^31), as lrand48 returns it.
    long next();
    // next() mod bound, for bound > 0.
    int nextBelow(int bound);

private:
    uint64_t state_;
};
