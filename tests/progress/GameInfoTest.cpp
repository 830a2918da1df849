/*
 * Checks how GameInfo loads the player's progress, repairs or refuses bad contents, saves it again
 * and shares its folder, all on real files in a temporary directory. The fixture builds a small
 * level set and an empty data folder, then points the process-wide singletons at them. A typical
 * test puts bytes in the settings file, often made by ProgressFile::write, calls restart() so that
 * a new GameInfo reads them, and then checks the fields, the log and the bytes on disk. The last
 * test forks children that save without pause and are killed, to show that a save replaces the
 * file whole or not at all.
 */
#include "progress/GameInfo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "i18n/I18n.h"
#include "progress/ProgressFile.h"

#include "KillWhileSaving.h"

namespace {

namespace fs = std::filesystem;

// A folder of empty layout files as the level set, and an empty writable folder.
class GameInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes running side by side out of each
        // other's folders.
        root = fs::path(::testing::TempDir()) / ("lumarix_gameinfo_" + std::to_string(::getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "assets" / "levels");
        fs::create_directories(root / "data");
        // Complexity 0: indices 0..9 and 11, so 10 levels. Complexity 1: 6 levels. Complexity 2: none.
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}) {
            addLayout(0, i);
        }
        for (int i = 0; i < 6; ++i) {
            addLayout(1, i);
        }
        // The paths must be set before restart(), since a new GameInfo looks for its settings file
        // and counts the layouts through them.
        auto* files = lx::FileUtils::getInstance();
        files->reset();
        files->setResourceRoot((root / "assets").string() + "/");
        files->setSearchPaths({"levels"});
        files->setWritablePath((root / "data").string() + "/");
        // A fixed device language makes the result the same on every machine: "fr" is what I18n
        // must report when the file gives no usable language.
        lx::Platform::setLanguageOverride("fr");
        restart();
    }

    void TearDown() override {
        // The singletons go first, while their folder and paths still exist; they outlive a test
        // otherwise and would carry its state into the next one.
        GameInfo::destroyInstance();
        I18n::destroyInstance();
        lx::Platform::setLanguageOverride("");
        lx::FileUtils::getInstance()->reset();
        fs::remove_all(root);
    }

    void addLayout(int complexity, int index) {
        std::ofstream(root / "assets" / "levels" /
                      ("level_" + std::to_string(complexity) + "_" + std::to_string(index) + ".umm"));
    }

    // What a new start of the program sees.
    GameInfo* restart() {
        // Nothing is saved here: changes made since the last saveToFile() are lost, as the tests
        // rely on. I18n goes as well, or the language of the earlier start would stay in force.
        // Pointers to the old GameInfo are dangling afterwards.
        GameInfo::destroyInstance();
        I18n::destroyInstance();
        return GameInfo::getInstance();
    }

    std::string settingsPath() const { return (root / "data" / "com.orvel.lumarix.settings").string(); }

    void writeSettings(const std::vector<uint8_t>& bytes) const {
        std::ofstream out(settingsPath(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<uint8_t> readSettings() const {
        std::ifstream in(settingsPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Keeps the expected "Can not open file" lines of every first start out of the output.
    lx::LogCapture quiet;
    fs::path root;
};

TEST_F(GameInfoTest, FirstStartHasTheDefaultsAndCountsTheUnbrokenRunOfLayouts) {
    // SetUp has already made one start, whose log went to the fixture's capture. Nothing was saved
    // since, so this second start is a first one again, now with its log at hand.
    lx::LogCapture log;
    GameInfo* info = restart();
    EXPECT_TRUE(log.contains("GameInfo: Can not open file " + settingsPath()));
    EXPECT_EQ(info->path, (root / "data" / "com.orvel.lumarix").string());

    EXPECT_EQ(info->hints, 10);
    EXPECT_EQ(info->coins, 0);
    EXPECT_EQ(info->score, 0);
    EXPECT_TRUE(info->soundOn);
    EXPECT_TRUE(info->firstRun);
    // Counting stops at the first missing index: 0 to 9 are there and 10 is not, so the answer is
    // 10 and layout 11 is never reached.
    EXPECT_EQ(info->getLevelCount(0), 10);
    EXPECT_EQ(info->getLevelCount(1), 6);
    EXPECT_EQ(info->getLevelCount(2), 0);
    for (int c = 0; c < 3; ++c) {
        for (int level = 0; level < info->getLevelCount(c); ++level) {
            EXPECT_EQ(info->isLevelBought(c, level), level < 4) << c << " " << level;
            EXPECT_EQ(info->getLevelBestTime(c, level), 0);
            EXPECT_EQ(info->getLevelStars(c, level), 0);
        }
    }
    // No layout at all, yet the four open levels are there.
    EXPECT_EQ(info->boughtLevels[2], std::vector<bool>(4, true));
    for (int bg = 0; bg < 7; ++bg) {
        EXPECT_EQ(info->isBgBought(bg), bg != 3);
    }
    for (int tiles = 0; tiles < 5; ++tiles) {
        EXPECT_TRUE(info->isTileBought(tiles));
    }
}

// The price is compared with the purse before anything changes, so a refusal leaves the coins
// alone. Three coins are just enough and leave 0, two buy nothing. The lowest int must be refused
// too, without a subtraction that would overflow.
TEST_F(GameInfoTest, BuyingALevelCostsThreeCoinsAndNeedsThem) {
    const struct {
        int coins, level;
        bool bought;
        int coinsAfter;
    } cases[] = {{3, 5, true, 0},
                 {2, 5, false, 2},
                 {10, 1, true, 7} /* an open level still costs */,
                 {std::numeric_limits<int>::min(), 5, false, std::numeric_limits<int>::min()} /* a damaged file */};
    for (const auto& c : cases) {
        // The purchase of the case before was not saved, so a restart brings back level 5 as
        // locked.
        GameInfo* info = restart();
        info->coins = c.coins;
        EXPECT_EQ(info->buyLevel(0, c.level), c.bought) << c.coins;
        EXPECT_EQ(info->coins, c.coinsAfter);
        EXPECT_EQ(info->isLevelBought(0, c.level), c.bought || c.level < 4);
    }
}

TEST_F(GameInfoTest, ProgressSurvivesARestart) {
    GameInfo* info = GameInfo::getInstance();
    info->hints = 4;
    info->coins = 17;
    info->score = 4200;
    info->tileSet = 3;
    info->background = 6;
    info->complexity = 1;
    // 9 and 5 are the last valid indices of the sets of ten and six levels, so loading has no
    // reason to move them back.
    info->lastLevel = {9, 5, 0};
    info->soundOn = false;
    info->firstRun = false;
    info->buyBg(3);
    // The level takes 3 of the 17 coins, which is why 14 come back after the restart; buyBg()
    // above took none.
    ASSERT_TRUE(info->buyLevel(1, 5));
    info->setLevelBestTime(0, 9, 83);
    info->setLevelStars(0, 9, 2);
    info->saveToFile();
    // A save goes through a temporary file that takes the place of the old one, so none may remain
    // once it has succeeded.
    for (const auto& entry : fs::directory_iterator(root / "data")) {
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();
    }

    GameInfo* again = restart();
    EXPECT_EQ(again->hints, 4);
    EXPECT_EQ(again->coins, 14);
    EXPECT_EQ(again->score, 4200);
    EXPECT_EQ(again->tileSet, 3);
    EXPECT_EQ(again->background, 6);
    EXPECT_EQ(again->complexity, 1);
    EXPECT_EQ(again->lastLevel, (std::array<int, 3>{9, 5, 0}));
    EXPECT_FALSE(again->soundOn);
    EXPECT_FALSE(again->firstRun);
    EXPECT_TRUE(again->isBgBought(3));
    EXPECT_TRUE(again->isLevelBought(1, 5));
    EXPECT_EQ(again->getLevelBestTime(0, 9), 83);
    EXPECT_EQ(again->getLevelStars(0, 9), 2);
    EXPECT_EQ(I18n::getInstance()->getLanguage(), "fr");
}

TEST_F(GameInfoTest, TheSavedLanguageComesBackThroughTheMapping) {
    const struct {
        const char* chosen;
        const char* afterRestart;
    } cases[] = {{"zh_TW", "zh"}, {"de", "de"}, {"be", "ru"}, {"br", "pt"}, {"uk", "uk"}};
    for (const auto& c : cases) {
        // The record only fills the file around the language code. The restart after the write is
        // the one under test: it turns "be" into "ru" and "br" into "pt", for example.
        GameInfo* info = restart();
        // Written as the file bytes, since choosing "be" or "br" maps it before it is saved.
        writeSettings(ProgressFile::write(*info, c.chosen));
        restart();
        EXPECT_EQ(I18n::getInstance()->getLanguage(), c.afterRestart) << c.chosen;
    }
}

// A damaged or foreign file once loaded silently: the player lost progress with no word of why.
TEST_F(GameInfoTest, AFileCutShortOrOfAnotherVersionSaysSoInOneLine) {
    ProgressRecord played;
    played.coins = 21;
    const std::vector<uint8_t> whole = ProgressFile::write(played, "ja");
    std::vector<uint8_t> otherVersion = whole;
    // The version is stored low byte first, so this turns version 1 into 2 and leaves the rest of
    // the file intact.
    otherVersion[0] = 2;
    // Without an accepted version nothing is taken from the file and the coins are 0. A file cut
    // later keeps what was read before the cut: the coins lie within the first 30 bytes, so 21
    // survives both cuts.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* line;
        int coins;
    } cases[] = {
        {"empty", {}, "is too short to hold a version", 0},
        {"one byte", {whole.begin(), whole.begin() + 1}, "is too short to hold a version", 0},
        {"another version", otherVersion, "holds another one", 0},
        {"cut in the fixed part", {whole.begin(), whole.begin() + 30}, "ends early", 21},
        {"cut in the lists", {whole.begin(), whole.end() - 5}, "ends early", 21},
    };
    for (const auto& c : cases) {
        writeSettings(c.bytes);
        lx::LogCapture log;
        GameInfo* info = restart();
        EXPECT_EQ(log.count("GameInfo: " + settingsPath()), 1u) << c.what;
        EXPECT_TRUE(log.contains(c.line)) << c.what;
        EXPECT_EQ(info->coins, c.coins) << c.what;
    }
    writeSettings(whole);
    lx::LogCapture log;
    restart();
    EXPECT_EQ(log.count("GameInfo: "), 0u) << "a whole file reads silently";
}

TEST_F(GameInfoTest, LanguageBytesThatAreNoLanguageCodeLeaveTheDeviceLanguage) {
    // The code is otherwise free text in the file, so one that cannot name a language must not
    // replace the device's "fr".
    writeSettings(ProgressFile::write(ProgressRecord{}, "./"));
    lx::LogCapture log;
    restart();
    EXPECT_EQ(I18n::getInstance()->getLanguage(), "fr");
    EXPECT_TRUE(log.contains("GameInfo: the language bytes"));
}

TEST_F(GameInfoTest, AnotherVersionKeepsTheDefaultsAndIsReplacedAtTheNextSave) {
    ProgressRecord played;
    played.hints = 1;
    auto bytes = ProgressFile::write(played, "de");
    bytes[0] = 2;
    writeSettings(bytes);
    GameInfo* info = restart();
    // The file says 1, so the default of 10 proves that its fields were not used although they
    // could be parsed.
    EXPECT_EQ(info->hints, 10);
    info->saveToFile();
    const auto saved = readSettings();
    ASSERT_GE(saved.size(), 2u);
    EXPECT_EQ(saved[0], 1);
    EXPECT_EQ(saved[1], 0);
}

TEST_F(GameInfoTest, ListsLongerThanTheLevelCountAreKeptAndWrittenBack) {
    ProgressRecord played;
    played.bestTimes[0].assign(100, 61);
    writeSettings(ProgressFile::write(played, "en"));
    GameInfo* info = restart();
    // Loading does not trim a list to the ten levels present, so times of layouts that are gone
    // for now are not lost at the next save. The stars list has one entry per level.
    EXPECT_EQ(info->bestTimes[0].size(), 100u);
    EXPECT_EQ(info->stars[0].size(), 10u);
    info->saveToFile();
    EXPECT_EQ(restart()->bestTimes[0], std::vector<uint32_t>(100, 61));
}

// Index 10 is one past the last of ten levels and becomes 0, while 5 is still valid among six.
TEST_F(GameInfoTest, ALastLevelBeyondTheLevelSetGoesBackToTheFirst) {
    ProgressRecord played;
    played.lastLevel = {10, 5, 3};
    writeSettings(ProgressFile::write(played, "en"));
    // Complexity 2 has no layouts: nothing to check its last level against, so it stays.
    EXPECT_EQ(restart()->lastLevel, (std::array<int, 3>{0, 5, 3}));
}

TEST_F(GameInfoTest, ASaveThatCannotWriteSaysSoAndKeepsTheOldFile) {
    GameInfo* info = GameInfo::getInstance();
    info->coins = 5;
    info->saveToFile();
    const auto before = readSettings();
    // A disk that takes no more than a few bytes of a file: the new contents cannot be written.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit is lowered. The hard limit stays, because a process without privileges
    // could not raise it again to restore the old value.
    const rlimit small{16, limit.rlim_max};
    // Going past the size limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored the write fails with an error instead, and that is the path saveToFile() has to
    // handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    info->coins = 6;
    lx::LogCapture log;
    info->saveToFile();
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(log.contains("GameInfo: Can not create file " + settingsPath()));
    EXPECT_EQ(readSettings(), before);
    // A failed save touches neither the old file nor the state in memory, so a later save can
    // still store the 6 coins.
    EXPECT_EQ(info->coins, 6);
}

// The four counters are the hints, the score, the coins and the second best time. 3000000000 fits
// the file's unsigned 32 bits but not an int, whose maximum is 2147483647, so it is cut to
// kMaxSeconds; the 40 beside it is untouched. One line reports them together.
TEST_F(GameInfoTest, CountersOutOfRangeAreBroughtIntoItWithOneLogLine) {
    ProgressRecord played;
    played.hints = std::numeric_limits<int>::min();
    played.score = std::numeric_limits<int>::max();
    played.coins = -5;
    played.bestTimes[1] = {40, 3000000000u};
    writeSettings(ProgressFile::write(played, "en"));
    lx::LogCapture log;
    GameInfo* info = restart();
    EXPECT_EQ(log.count("GameInfo: 4 counters in " + settingsPath() + " are out of range"), 1u);
    EXPECT_EQ(info->hints, 0);
    EXPECT_EQ(info->score, ProgressRecord::kMaxScore);
    EXPECT_EQ(info->coins, 0);
    EXPECT_EQ(info->getLevelBestTime(1, 0), 40);
    EXPECT_EQ(info->getLevelBestTime(1, 1), ProgressRecord::kMaxSeconds);
}

TEST_F(GameInfoTest, OnlyARegularFileOfBoundedSizeIsReadAndTheNextSaveReplacesTheRest) {
    const std::string settings = settingsPath();
    // Plain reading would go wrong with each of these: a pipe without a writer blocks, /dev/zero
    // has no end, and 1ull << 32 bytes would have to fit in memory. The sparse file takes up
    // almost no disk space.
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", settings); }},
        {"a sparse 4 GB file",
         [&] {
             std::ofstream(settings).close();
             fs::resize_file(settings, 1ull << 32);
         }},
        {"a folder", [&] { fs::create_directory(settings); }},
    };
    for (const auto& c : cases) {
        // This removes a link itself and not what it points to, and it also copes with the folder
        // of the last case.
        fs::remove_all(settings);
        c.make();
        lx::LogCapture log;
        GameInfo* info = restart();
        EXPECT_EQ(log.count("GameInfo: " + settings), 1u) << c.what;
        EXPECT_EQ(info->hints, 10) << c.what;
        info->hints = 4;
        info->saveToFile();
        if (fs::is_directory(settings)) {
            continue;  // nothing can replace a folder; the save says so and the game goes on
        }
        // symlink_status looks at the entry itself; a plain status would follow a remaining link
        // and report on its target.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(settings))) << c.what;
        EXPECT_EQ(restart()->hints, 4) << c.what;
    }
    EXPECT_TRUE(fs::exists("/dev/zero")) << "the link was replaced, not followed";
}

TEST_F(GameInfoTest, ALinkedProgressFileStaysALinkAndItsTargetHoldsTheProgress) {
    const fs::path elsewhere = root / "synced" / "progress.settings";
    fs::create_directories(elsewhere.parent_path());
    // The link dangles at first, since its target is not there yet. The save has to create the
    // target and must not put a regular file in the link's place.
    fs::create_symlink(elsewhere, settingsPath());
    GameInfo* info = restart();
    info->coins = 12;
    info->saveToFile();
    EXPECT_TRUE(fs::is_symlink(settingsPath()));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(elsewhere)));
    EXPECT_EQ(restart()->coins, 12);
}

TEST_F(GameInfoTest, ASecondProgramOnTheFolderSaysSoAndSavesNothing) {
    GameInfo::getInstance()->coins = 3;
    GameInfo::getInstance()->saveToFile();
    const auto before = readSettings();
    // The other program: its own descriptor of the lock file, as a second process would have.
    const std::string lockPath = (root / "data" / "com.orvel.lumarix.lock").string();
    // The running GameInfo holds the lock, so it has to go before the other descriptor can take
    // it.
    GameInfo::destroyInstance();
    const int other = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    // An flock lock belongs to the open file description, so a second open() conflicts even within
    // one process. LOCK_NB makes a lock that is still held fail at once instead of hanging the
    // test.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    lx::LogCapture log;
    GameInfo* second = restart();
    EXPECT_TRUE(log.contains("GameInfo: another Lumarix is using the data folder")) << "one clear line";
    EXPECT_EQ(second->coins, 3) << "it still reads the progress";
    second->coins = 9;
    second->saveToFile();
    EXPECT_EQ(readSettings(), before);
    ::close(other);
    // Once the other program is gone, the next start saves again.
    GameInfo* alone = restart();
    alone->coins = 9;
    alone->saveToFile();
    EXPECT_EQ(restart()->coins, 9);
}

// Temporary files that saves killed half-way left: the program holding the folder removes its
// own after taking the lock; a second copy, and files of other names, leave them be.
TEST_F(GameInfoTest, TheLockHolderRemovesOnlyItsOwnLeftoverTemporaries) {
    const fs::path data = root / "data";
    // A leftover is known by one of the game's own file names followed by ".tmp." and exactly six
    // letters or digits.
    const std::vector<std::string> ours = {"com.orvel.lumarix.settings.tmp.Ab12Cd", "com.orvel.lumarix.game.tmp.XyZ789",
                                           "leaderboard.txt.tmp.QQ0000", "com.orvel.lumarix.mylayouts.tmp.k3Lm9P"};
    // Each name misses the pattern in one way: eight characters at the end, a foreign file name, a
    // dash among the six, and no temporary suffix at all.
    const std::vector<std::string> others = {"com.orvel.lumarix.settings.tmp.toolong7", "notes.txt.tmp.Ab12Cd",
                                             "com.orvel.lumarix.settings.tmp.Ab-2Cd", "com.orvel.lumarix.settings"};
    for (const auto& name : ours) {
        std::ofstream(data / name) << "half a save";
    }
    for (const auto& name : others) {
        std::ofstream(data / name) << "not ours";
    }
    // The name fits the pattern, but it is a folder, and only files may be removed.
    fs::create_directory(data / "com.orvel.lumarix.game.tmp.Folder");
    auto present = [&](const std::vector<std::string>& names) {
        return std::all_of(names.begin(), names.end(), [&](const std::string& n) { return fs::exists(data / n); });
    };
    auto absent = [&](const std::vector<std::string>& names) {
        return std::none_of(names.begin(), names.end(), [&](const std::string& n) { return fs::exists(data / n); });
    };
    const std::string lockPath = (data / "com.orvel.lumarix.lock").string();
    GameInfo::destroyInstance();
    const int other = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    restart();
    EXPECT_TRUE(present(ours)) << "a second copy removes nothing: they may be the holder's saves under way";
    EXPECT_FALSE(GameInfo::mayWriteDataFolder());
    ::close(other);
    // Closing the other descriptor released its lock, so this start gets it and may clean up.
    restart();
    EXPECT_TRUE(GameInfo::mayWriteDataFolder());
    EXPECT_TRUE(absent(ours));
    EXPECT_TRUE(present(others));
    EXPECT_TRUE(fs::is_directory(data / "com.orvel.lumarix.game.tmp.Folder"));
}

TEST_F(GameInfoTest, OutOfRangeIndicesAreRefusedWithALogLine) {
    GameInfo* info = GameInfo::getInstance();
    lx::LogCapture log;
    EXPECT_FALSE(info->isLevelBought(0, 10));
    EXPECT_EQ(info->getLevelBestTime(3, 0), 0);
    info->setLevelStars(-1, 0, 3);
    // Nine coins would pay for a level, so the refusal below can only come from the index: 6 is
    // one past the last of six levels.
    info->coins = 9;
    EXPECT_FALSE(info->buyLevel(1, 6));
    EXPECT_EQ(info->coins, 9);
    EXPECT_FALSE(info->isBgBought(7));
    EXPECT_EQ(log.count("GameInfo: "), 4u);
}

// Step n of a saving loop: every field says n, so a torn file shows up as fields that
// disagree or lists of the wrong length.
void applyStep(GameInfo& info, int n) {
    info.hints = n;
    info.score = n;
    info.coins = n;
    // The lengths vary with n as well: step 4001 gives 21 best times, and 25 stars entries of
    // value 1. At 20 or more they exceed the level counts, so loading has no need to lengthen
    // them.
    info.bestTimes[0].assign(20 + static_cast<std::size_t>(n % 50), static_cast<uint32_t>(n));
    info.stars[1].assign(20 + static_cast<std::size_t>(n % 37), static_cast<uint32_t>(n % 4));
}

[[noreturn]] void saveForever(int firstStep) {
    // Ends by itself should the parent never come to kill it.
    ::alarm(20);
    // Runs in the forked child, which works on its copy of the parent's GameInfo and shares the
    // lock the parent took.
    GameInfo* info = GameInfo::getInstance();
    for (int n = firstStep;; ++n) {
        applyStep(*info, n);
        info->saveToFile();
    }
}

TEST_F(GameInfoTest, ASaverKilledAtAnyMomentLeavesTheOldOrTheNewState) {
    // A complete file must exist before the first kill, as a child may die before it has saved
    // anything.
    applyStep(*GameInfo::getInstance(), 0);
    GameInfo::getInstance()->saveToFile();
    int previous = 0;
    int changes = 0;
    killWhileSaving(
        200, 5, [](int kill) { saveForever((kill + 1) * 4000); },  // within the counters' ceilings
        [&](int kill) {
            ProgressRecord onDisk;
            // The raw bytes are parsed before GameInfo sees them, so a tear cannot be hidden by
            // what loading repairs.
            const auto bytes = readSettings();
            const auto read = ProgressFile::read(bytes.data(), bytes.size(), onDisk);
            ASSERT_TRUE(read.versionAccepted && !read.cutShort) << "torn file after kill " << kill;
            GameInfo* info = restart();
            const int n = info->hints;
            ASSERT_EQ(info->score, n) << "kill " << kill;
            ASSERT_EQ(info->coins, n) << "kill " << kill;
            ASSERT_EQ(info->bestTimes[0], std::vector<uint32_t>(20 + static_cast<std::size_t>(n % 50), n))
                << "kill " << kill;
            ASSERT_EQ(onDisk.stars[1].size(), 20 + static_cast<std::size_t>(n % 37)) << "kill " << kill;
            // Round 0 starts at step 4000 and round 1 at 8000. A child gets at most 4 ms, far too
            // short for 4000 saves, so the steps on disk can only grow from round to round.
            ASSERT_GE(n, previous) << "an older state came back after kill " << kill;
            changes += n != previous ? 1 : 0;
            previous = n;
        });
    // The kills must have met the saver at work, not only before its first write.
    EXPECT_GT(changes, 0);
}

}  // namespace
