#pragma once

// Scripted runs (the end-to-end test, demos) must be able to repeat a game tap for tap. When the
// environment names a deal seed ("LUMARIX_DEAL_SEED"), every level start deals from that seed and
// the board no longer re-seeds from the clock (nor does the main menu's sky); without it the game
// deals as it always does.
class RepeatableDeal {
public:
    static constexpr const char* kSeedVariable = "LUMARIX_DEAL_SEED";

    RepeatableDeal() = delete;

    // Seeds the random source and the board for a repeatable deal; false when no seed is set.
    static bool apply();
    // The seed from the environment; false when it is missing or not a whole number.
    static bool readSeed(long& seed);
};
