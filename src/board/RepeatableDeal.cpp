/*
 * Takes a deal seed from the environment and, when it is valid, seeds the random source and stops
 * the board re-seeding from the clock.
 */
#include "board/RepeatableDeal.h"

#include <cerrno>
#include <cstdlib>

#include "board/MTilesManager.h"
#include "common/Random.h"
#include "engine/Log.h"

bool RepeatableDeal::readSeed(long& seed) {
    const char* text = std::getenv(kSeedVariable);
    if (text == nullptr || *text == '\0') {
        return false;
    }
    char* end = nullptr;
    // strtol never resets errno, so an old error would otherwise reject a good seed.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // Refuses out-of-range numbers, trailing characters as in "12x", and negatives.
    if (errno != 0 || *end != '\0' || value < 0) {
        lx::log("RepeatableDeal: %s is not a seed, dealing from the clock", kSeedVariable);
        return false;
    }
    seed = value;
    return true;
}

bool RepeatableDeal::apply() {
    long seed = 0;
    if (!readSeed(seed)) {
        return false;
    }
    Random::getInstance().seed(seed);
    MTilesManager::getInstance()->setReseedFromClock(false);
    return true;
}
