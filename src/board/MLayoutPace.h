#pragma once

class MLayout;
class Random;

// A level's target time from a measured pace of play, the rule the shipped levels' targets come
// from: an automatic good player clears the layout several times, dealt as the game deals it,
// always taking the free matching pair that frees the most new tiles. Each pair costs it
// kTakeSeconds plus kLookSeconds for every free tile per free matching pair (the search), a
// reshuffle kReshuffleSeconds; the target is the median game over kGoodShare, rounded up to
// 10 s, so a good player finishes in 45 % of it (three crowns).
class MLayoutPace {
public:
    static constexpr double kTakeSeconds = 1.0;
    static constexpr double kLookSeconds = 0.45;
    static constexpr double kReshuffleSeconds = 2.0;
    static constexpr double kGoodShare = 0.45;
    static constexpr int kGames = 15;

    // The target time in seconds (10 to 65530) of a layout that passes MLayout::problems().
    static int targetTime(const MLayout& layout, Random& random);
    // The good player's median time in seconds; 0 when no game could be dealt.
    static double goodPlayerSeconds(const MLayout& layout, Random& random);
};
