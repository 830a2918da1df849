#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The fields of the progress store that live in the progress file, with the values a first start
// begins with. GameInfo derives from it so every screen reads and writes them as plain fields.
struct ProgressRecord {
    static constexpr int kComplexityCount = 3;
    static constexpr int kBackgroundCount = 7;
    static constexpr int kTileSetCount = 5;
    // Levels 0 to 3 of every complexity are open from the start.
    static constexpr int kOpenLevels = 4;
    // The only format version there is.
    static constexpr int16_t kVersion = 1;
    // Ceilings of the counters, far above what play can earn (a level pays at most 3 coins, a
    // video 30 hints, a level's score is its unused seconds) and low enough that no addition
    // near them can overflow. A stored value beyond its range is brought into it on reading.
    static constexpr int kMaxHints = 1000000;
    static constexpr int kMaxCoins = 1000000;
    static constexpr int kMaxScore = 1000000000;
    // The longest play time kept, in seconds (some 31 years): a level's clock stops there, and a
    // saved game claiming more is not one play made.
    static constexpr int kMaxSeconds = 1000000000;

    // value + amount held within [0, ceiling], without overflowing on the way.
    static int boundedSum(int value, int amount, int ceiling);
    // Counter changes (amount may be negative) that stay within the counters' ranges.
    void addHints(int amount) { hints = boundedSum(hints, amount, kMaxHints); }
    void addCoins(int amount) { coins = boundedSum(coins, amount, kMaxCoins); }
    void addScore(int amount) { score = boundedSum(score, amount, kMaxScore); }

    int16_t version = kVersion;
    // Tutorial still pending.
    bool firstRun = true;
    // One switch for sound effects and music together.
    bool soundOn = true;
    int hints = 10;
    int score = 0;
    int coins = 0;
    int tileSet = 0;
    int background = 0;
    // Complexity last chosen in the level selection.
    int complexity = 0;
    // Per complexity, the level last started in it.
    std::array<int, kComplexityCount> lastLevel{};
    // Per complexity and level: best time in seconds, 0 while the level is unfinished.
    std::array<std::vector<uint32_t>, kComplexityCount> bestTimes;
    // Per complexity and level: the level may be played.
    std::array<std::vector<bool>, kComplexityCount> boughtLevels{openLevels(), openLevels(), openLevels()};
    // Background 3 is earned through the background video.
    std::vector<bool> boughtBgs{true, true, true, false, true, true, true};
    std::vector<bool> boughtTiles = std::vector<bool>(kTileSetCount, true);
    // Per complexity and level: best stars earned, 0..3.
    std::array<std::vector<uint32_t>, kComplexityCount> stars;

private:
    static std::vector<bool> openLevels() { return std::vector<bool>(kOpenLevels, true); }
};
