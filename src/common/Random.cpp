/*
 * Steps a 48-bit state and hands out its top 31 bits.
 */
#include "common/Random.h"

#include <cassert>
#include <ctime>

namespace {
constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask = (1ULL << 48) - 1;
}  // namespace

Random& Random::getInstance() {
    static Random instance;
    return instance;
}

Random::Random() : Random(0) {}

Random::Random(long seedValue) : state_(0) {
    seed(seedValue);
}

void Random::seed(long seedValue) {
    // The seed sits above 16 fixed low bits: seed 1 gives 0x1330E.
    state_ = ((static_cast<uint64_t>(seedValue) & 0xFFFFFFFFULL) << 16) | 0x330EULL;
}

void Random::seedFromClock() {
    seed(static_cast<long>(std::time(nullptr)));
}

long Random::next() {
    // The 64-bit product may wrap without harm, since the mask keeps just the low 48 bits.
    state_ = (kMultiplier * state_ + kIncrement) & kMask;
    return static_cast<long>(state_ >> 17);
}

int Random::nextBelow(int bound) {
    assert(bound > 0);
    return static_cast<int>(next() % bound);
}
