#pragma once

#include <array>

// The arithmetic of a finished level: its score, its crowns and where the thermometer's
// marks stand. Kept free of nodes so the rules can be checked on their own.
class EndLevelGrading {
public:
    // Time-ratio limits: up to the second earns three crowns, up to the third two, up to the last one.
    static constexpr std::array<float, 4> gradeLimits{0.0f, 0.5f, 0.85f, 1.0f};

    // Seconds saved against the target, never negative.
    static int levelScore(int targetTime, int gameTime);

    // gameTime / targetTime; infinite for a level without a positive target, which earns nothing.
    static float timeRatio(int gameTime, int targetTime);

    // Crowns (and coins) for a time ratio: 0 for a ratio above 1, of 0, or not a number.
    static int starsForRatio(float ratio);

    // This game's time becomes the best when it is faster or no best exists yet.
    static bool isNewBestTime(int gameTime, int storedBestTime);

    // Height of a mark on the bar as a fraction of the bar's top: 1 for a time of 0, 0 at or past the target.
    static float markHeightFactor(float ratio);

    // The target scaled by a grade limit and cut to whole seconds, as the range marks show it.
    static int limitSeconds(int targetTime, float limit);
};
