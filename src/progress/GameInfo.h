#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "engine/Color.h"
#include "progress/FolderLock.h"
#include "progress/OwnLayoutResults.h"
#include "progress/ProgressRecord.h"

// The one store of everything that outlives a screen: the saved progress and choices (the
// fields of ProgressRecord, read and written directly by the screens) and the hand-over values
// of the game being played. Created on first use; it never saves by itself: whoever changes
// something worth keeping calls saveToFile() right after.
class GameInfo : public ProgressRecord {
public:
    // Name of the progress file in the writable folder, without its ending.
    static constexpr const char* kFileStem = "com.orvel.lumarix";
    static constexpr const char* kFileEnding = ".settings";
    // The game in progress beside it (GameResume's file).
    static constexpr const char* kGameFileEnding = ".game";
    // The desktop leaderboards' file in the same folder (LeaderboardTable's).
    static constexpr const char* kLeaderboardFileName = "leaderboard.txt";
    // The lock file beside it that keeps a second program from saving into the same folder.
    static constexpr const char* kLockEnding = ".lock";
    // A progress file larger than this is damaged or not ours (a real one holds a few bytes per
    // level: under 100 KB even with thousands of levels), and is not read.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    // Coins an unlocked level costs.
    static constexpr int kLevelPrice = 3;

    // Creates and loads the store on the first call; the same store afterwards.
    static GameInfo* getInstance();
    // False while another program holds the data folder: then nothing of this one (progress, the
    // game in progress, the services' files) is written there. True before the store exists.
    static bool mayWriteDataFolder();
    // Deletes the store; the next getInstance() creates and loads a new one.
    static void destroyInstance();

    // Defaults, level count, file path, then the progress file over the defaults; always true.
    bool init();
    // Counts, per complexity, the unbroken run of layout files from index 0.
    void setLevelsCount();
    int getLevelCount(int complexity) const;

    bool isLevelBought(int complexity, int level) const;
    // Opens the level for kLevelPrice coins; false, with nothing changed, when coins are short.
    // Does not save.
    bool buyLevel(int complexity, int level);
    bool isBgBought(int background) const;
    // Does not save.
    void buyBg(int background);
    bool isTileBought(int tileSet) const;

    // Seconds, 0 while the level is unfinished.
    int getLevelBestTime(int complexity, int level) const;
    // Stores the value as given; the caller decides whether it is better.
    void setLevelBestTime(int complexity, int level, int seconds);
    int getLevelStars(int complexity, int level) const;
    // Stores the value as given; the caller decides whether it is better.
    void setLevelStars(int complexity, int level, int stars);

    // Writes the whole progress file, atomically: the disk keeps the old file until the new
    // one is complete. Writes nothing while another program holds the data folder.
    void saveToFile();
    // Reads the progress file over the current values; a missing or damaged file leaves the
    // values that were not read, and so does anything but a regular file of at most
    // kMaxFileBytes (left in place for the next save to replace).
    void loadFromFile();
    // Reads the version-1 file held in fileBytes over the current values and hands its language
    // to I18n; another version is left unread.
    void loadv1();

    // The full name of the progress file.
    std::string filePath() const { return path + kFileEnding; }

    // The best times and crowns of the player's own layouts, in their file beside the progress
    // file (kOwnLayoutsEnding); they pay no coins and post no score.
    static constexpr const char* kOwnLayoutsEnding = ".mylayouts";
    OwnLayoutResults& ownLayoutResults() { return ownLayouts; }
    // Writes the own layouts' results atomically, as saveToFile() the progress; nothing while
    // another program holds the data folder.
    void saveOwnLayoutResults();
    std::string ownLayoutsPath() const { return path + kOwnLayoutsEnding; }

    // The writable folder followed directly by kFileStem.
    std::string path;
    // Time-bar fill colour when the last level was completed.
    lx::Color3B barColor{0, 0, 0};
    // Level index and complexity of the game being played or just finished.
    int level = 0;
    int gameComplexity = 0;
    // Seconds the last finished game took.
    int gameTime = 0;
    // Target time of the level being played, from its layout file.
    int targetTime = 0;
    // The file name of the own layout last started in this run (not kept in the progress file):
    // the level selection opens on its tab with it chosen. Empty after a shipped level.
    std::string lastOwnLayout;
    // Per complexity, the number of layout files found at start.
    std::array<int, kComplexityCount> levelCounts{};

private:
    GameInfo() = default;
    ~GameInfo() = default;
    GameInfo(const GameInfo&) = delete;
    GameInfo& operator=(const GameInfo&) = delete;

    // Lengthens the per-level lists to the level counts; longer lists keep their extra entries.
    void padListsToLevelCounts();
    // Brings back to 0 a last level that no longer exists in its complexity.
    void forgetMissingLastLevels();
    // Takes the data folder's lock, or says once that another program holds it.
    void takeDataFolder();
    // Removes the temporary files a save of ours killed half-way left in the data folder. Only
    // the lock's holder does this, right after taking it: nobody else saves there then.
    void removeLeftoverTemporaries() const;
    // True for a valid complexity and level index of the lists; logs a bad one.
    bool isLevelIndex(int complexity, int level, const char* operation) const;

    void loadOwnLayoutResults();

    OwnLayoutResults ownLayouts;
    // A results file of another version is a later game's: it is kept, not saved over.
    bool ownLayoutsOfOtherVersion = false;
    // Bytes of the file being read; empty at all other times.
    std::vector<uint8_t> fileBytes;
    // Held while this store lives; a store that could not take it never saves.
    FolderLock folderLock;
};
