/*
 * Works out score, crowns and mark positions from a game time and a target time; the functions
 * keep no state, and starsForRatio and markHeightFactor take the kind of ratio timeRatio returns.
 */
#include "dialogs/EndLevelGrading.h"

#include <algorithm>
#include <cmath>
#include <limits>

int EndLevelGrading::levelScore(int targetTime, int gameTime) {
    // The subtraction runs in 64 bits, so extreme times cannot overflow before the cap cuts the
    // result to int.
    const long long saved = static_cast<long long>(targetTime) - gameTime;
    return saved > 0 ? static_cast<int>(std::min<long long>(saved, std::numeric_limits<int>::max())) : 0;
}

float EndLevelGrading::timeRatio(int gameTime, int targetTime) {
    if (targetTime <= 0) {
        return std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(gameTime) / static_cast<float>(targetTime);
}

int EndLevelGrading::starsForRatio(float ratio) {
    // Written as positive tests so that a ratio that is not a number falls through to 0.
    if (ratio > gradeLimits[0] && ratio <= gradeLimits[1]) {
        return 3;
    }
    if (ratio > gradeLimits[1] && ratio <= gradeLimits[2]) {
        return 2;
    }
    if (ratio > gradeLimits[2] && ratio <= gradeLimits[3]) {
        return 1;
    }
    return 0;
}

bool EndLevelGrading::isNewBestTime(int gameTime, int storedBestTime) {
    return storedBestTime == 0 || gameTime < storedBestTime;
}

float EndLevelGrading::markHeightFactor(float ratio) {
    // std::clamp would hand NaN back unchanged, so it is caught first.
    if (std::isnan(ratio)) {
        return 0.0f;
    }
    return 1.0f - std::clamp(ratio, 0.0f, 1.0f);
}

int EndLevelGrading::limitSeconds(int targetTime, float limit) {
    // Cut, not rounded: a target of 90 s at 0.85 gives 76.5, returned as 76.
    return static_cast<int>(static_cast<float>(targetTime) * limit);
}
