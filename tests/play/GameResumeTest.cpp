// A level left in the middle and the program started again: the splash leads back into it,
// paused, with its board, clock and history; a damaged or stale game file is dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "PlayWorld.h"
#include "board/MGameFile.h"
#include "board/MStandaloneBoard.h"
#include "board/MTilesManager.h"
#include "dialogs/DialogTestTools.h"
#include "dialogs/PauseDialog.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "play/GameFileWriter.h"
#include "play/GameResume.h"
#include "play/GameScene.h"
#include "progress/GameInfo.h"
#include "progress/KillWhileSaving.h"
#include "ui/MyMenuItem.h"

namespace {

std::string testName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

std::filesystem::path gameFileOf(PlayWorld& world) {
    return world.world.data / (std::string(GameInfo::kFileStem) + GameResume::kFileEnding);
}

// A file that cannot be opened gives an empty vector, not an error, so callers that need the bytes
// assert that the result is not empty.
std::vector<uint8_t> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The tiles and the history come from the tiles manager; the clock is kept by the scene and has to
// be added by hand. Tests compare single fields of the result, not the whole struct.
MSavedGame boardNow(const GameScene* game) {
    MSavedGame saved;
    MTilesManager::getInstance()->saveInto(saved);
    saved.elapsed = game->getElapsed();
    return saved;
}

// Counts only lines that begin with `text`. A count of 1 for both "GameResume:" and the longer
// "GameResume: the saved game in" therefore means that the refusal is the one line GameResume
// wrote.
size_t logCount(PlayWorld& world, const std::string& text) {
    const auto& lines = world.harness().logLines();
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) == 0; }));
}

}  // namespace

// Runs the program twice. The first world plays, pauses and is destroyed at the end of its block;
// the second starts from nothing but the hint count and the bytes of the game file, so whatever
// matches afterwards came through that file.
TEST(GameResume, ALevelLeftInTheMiddleComesBackPausedWithItsBoardClockAndHistory) {
    MSavedGame left;
    std::vector<uint8_t> file;
    {
        PlayWorld world(testName() + "_first", {.hints = 3});
        GameScene* game = world.game();
        ASSERT_NE(game, nullptr);
        // The hint is asked for before the pairs are taken, so that the tiles compared later have
        // been through a hint as well as removals.
        world.harness().tapNode(game->getHintButton());
        for (int pair = 0; pair < 3; ++pair) {
            const auto next = PlayWorld::nextPair();
            ASSERT_TRUE(next);
            world.takePair(*next);
            world.harness().advance(1.0f);
        }
        // Saves after a pair go through the shared writer; it has to finish before the file is
        // looked for, or the check could run ahead of the write.
        GameFileWriter::shared().finish();
        EXPECT_TRUE(std::filesystem::exists(gameFileOf(world))) << "every pair is kept";
        // Three pairs were taken and one is undone here, so the history holds three moves of which
        // two are done. That is the 2 expected of doneMoves after the restart, with one move left
        // to redo.
        game->undoCallback(nullptr);
        world.harness().advance(4.0f);
        game->pauseGame();  // as going to the background does
        left = boardNow(game);
        // No finish() comes before this read: the test relies on the pause having put the game on
        // disk by the time it returns.
        file = readAll(gameFileOf(world));
        // Three advances of 1 s and one of 4 s make at least 7 s of play.
        EXPECT_GE(left.elapsed, 7);
    }
    ASSERT_FALSE(file.empty());

    PlayWorld world(testName() + "_again", {.hints = 3, .gameFile = file});
    GameScene* game = world.game();
    ASSERT_NE(game, nullptr) << "the splash leads straight back into the level";
    EXPECT_TRUE(game->isGamePaused());
    EXPECT_EQ(findAll<PauseDialog>(world.harness().runningScene()).size(), 1u);
    const MSavedGame back = boardNow(game);
    EXPECT_EQ(back.elapsed, left.elapsed);
    EXPECT_EQ(back.tiles, left.tiles) << "faces, removed tiles and hints as they were";
    EXPECT_EQ(back.moves, left.moves);
    EXPECT_EQ(back.doneMoves, 2u);
    EXPECT_EQ(game->getUndoButton()->getOpacity(), 255) << "the history can be undone at once";

    // Play goes on from there: the clock runs on and the undone pair can be taken again.
    game->pauseBackToGameCallback();
    world.harness().advance(2.0f);
    // Exactly 2 s more than at the pause: neither the restart nor the time spent paused may count
    // as play.
    EXPECT_EQ(game->getElapsed(), left.elapsed + 2);
    game->redoCallback(nullptr);
    world.harness().advance(1.0f);
    EXPECT_EQ(MTilesManager::getInstance()->getHistory().doneCount(), 3u);

    // Leaving the level ends the game for good.
    game->pauseExitCallback();
    EXPECT_FALSE(std::filesystem::exists(gameFileOf(world)));
}

TEST(GameResume, ADamagedOrStaleGameFileIsIgnoredWithOneLineAndRemoved) {
    // A whole game of the first level as a start would deal it.
    const std::vector<uint8_t> layout = readAll(LUMARIX_TEST_ASSETS_DIR "levels/level_0_0.umm");
    ASSERT_FALSE(layout.empty());
    MSavedGame game;
    game.layoutDigest = MGameFile::digest(layout.data(), layout.size());
    // The tile count follows from the file size: a layout of 974 bytes gives (974 - 14) / 8 = 120
    // tiles. It has to agree with the layout, since the last part of this test expects the same
    // game to be accepted.
    game.layoutTiles = static_cast<uint32_t>((layout.size() - 14) / 8);
    game.tiles.assign(game.layoutTiles, MSavedTile{false, false, 0, 0, 0});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cut = MGameFile::write(game);
    // Losing the last 10 bytes leaves a correct beginning, so the file can only be refused by
    // noticing that its end is missing.
    cut.resize(cut.size() - 10);
    MSavedGame otherLayout = game;
    // One flipped bit is enough to name another layout; the rest of the game stays valid, so the
    // digest alone must lead to the refusal.
    otherLayout.layoutDigest ^= 1;
    MSavedGame goneLevel = game;
    goneLevel.level = LevelId::shipped(0, 999);
    // Edited files whose checksum was made right again, as the reader sees them only by the rules.
    MStandaloneBoard board;
    MLayout shape;
    ASSERT_TRUE(shape.load(layout.data(), layout.size()));
    board.load(shape);
    std::vector<int> free;
    int covered = -1;
    for (const MTileState& tile : board.tiles()) {
        if (tile.active) {
            free.push_back(tile.id);
        } else {
            covered = tile.id;
        }
    }
    ASSERT_GE(free.size(), 4u);
    ASSERT_GE(covered, 0);
    MSavedGame coveredRedo = game;
    // doneMoves is left as it was, so this move stands among those still to be redone. Its first
    // tile is covered, so the redo could not be played on the full board.
    coveredRedo.moves = {MMove{covered, free[0], {}, {}}};
    MSavedGame pairTwice = game;
    // Two done moves account for four removed tiles, so four are marked as destroyed. The numbers
    // then agree, and only the repeated pair shows that the history is impossible.
    for (int id : {free[0], free[1], free[2], free[3]}) {
        pairTwice.tiles[static_cast<size_t>(id)].destroyed = true;
    }
    pairTwice.moves = {MMove{free[0], free[1], {}, {}}, MMove{free[0], free[1], {}, {}}};
    pairTwice.doneMoves = 2;
    MSavedGame endless = game;
    // Each move takes two tiles, so a true history cannot have more moves than half the tile
    // count; 60003 is far beyond that for this layout.
    endless.moves.assign(60003, MMove{free[0], free[1], {}, {}});
    MSavedGame longClock = game;
    // One more second reaches the largest int and the next would overflow it, so such a clock must
    // be refused on loading and not merely counted on.
    longClock.elapsed = std::numeric_limits<int>::max() - 1;
    const Case cases[] = {
        {"not a game file", {'h', 'e', 'l', 'l', 'o'}},
        {"cut short", cut},
        {"dealt on another layout", MGameFile::write(otherLayout)},
        {"of a level no longer there", MGameFile::write(goneLevel)},
        {"a redo of a covered tile", MGameFile::write(coveredRedo)},
        {"the same pair twice among the done moves", MGameFile::write(pairTwice)},
        {"a history far longer than the board", MGameFile::write(endless)},
        {"a clock near the largest int", MGameFile::write(longClock)},
    };
    for (const Case& c : cases) {
        PlayWorld world(testName(), {.gameFile = c.bytes});
        EXPECT_EQ(logCount(world, "GameResume: the saved game in"), 1u) << c.what;
        EXPECT_EQ(logCount(world, "GameResume:"), 1u) << c.what << ": one line and no more";
        EXPECT_FALSE(std::filesystem::exists(gameFileOf(world))) << c.what;
        GameScene* fresh = world.game();
        ASSERT_NE(fresh, nullptr) << c.what << ": the game goes on through the menu";
        // A running game with its clock at 0 is a new one; a resumed game would come up paused.
        EXPECT_FALSE(fresh->isGamePaused()) << c.what;
        EXPECT_EQ(fresh->getElapsed(), 0) << c.what;
    }
    // The same bytes, whole: they do lead back; at the longest play time kept, the clock stops.
    game.elapsed = ProgressRecord::kMaxSeconds - 1;
    PlayWorld world(testName(), {.gameFile = MGameFile::write(game)});
    GameScene* resumed = world.game();
    ASSERT_NE(resumed, nullptr);
    EXPECT_TRUE(resumed->isGamePaused());
    resumed->pauseBackToGameCallback();
    world.harness().advance(3.0f);
    EXPECT_EQ(resumed->getElapsed(), ProgressRecord::kMaxSeconds);
}

namespace {

namespace fs = std::filesystem;

// A layout file of the player's own, outside the data folder so that it outlives a run.
class OwnLayoutFile {
public:
    OwnLayoutFile()
        : folder(fs::path(::testing::TempDir()) / ("lumarix_own_layout_" + std::to_string(::getpid()))),
          path(folder / "Dragon.umm") {
        // Clears what an earlier process with the same id may have left; copy_file would otherwise
        // fail on an existing Dragon.umm.
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(LUMARIX_TEST_ASSETS_DIR "levels/level_2_5.umm", path);
    }
    ~OwnLayoutFile() { fs::remove_all(folder); }
    OwnLayoutFile(const OwnLayoutFile&) = delete;
    OwnLayoutFile& operator=(const OwnLayoutFile&) = delete;

    // Must stay declared before `path`: members are initialised in the order of their declaration,
    // and `path` is built from `folder`.
    const fs::path folder;
    const fs::path path;
};

std::vector<uint8_t> progressFileOf(PlayWorld& world) {
    return readAll(world.world.data / (std::string(GameInfo::kFileStem) + GameInfo::kFileEnding));
}

}  // namespace

// A pair taken on one's own layout, then the program killed (the file as the pair left it), or
// the pair taken back and the program quit by Ctrl+Q: the next start brings back that layout,
// board and history, and leaves the progress file as it was.
TEST(GameResume, AGameOnAnOwnLayoutComesBackOnThatLayoutKilledOrQuit) {
    // Declared outside all the worlds, so the layout file is there for every start and is deleted
    // only after the last world has gone.
    const OwnLayoutFile layout;
    struct Left {
        const char* what;
        std::vector<uint8_t> file;
        MSavedGame board;
    };
    Left killed{"killed after a pair", {}, {}};
    Left quit{"quit after taking it back", {}, {}};
    {
        PlayWorld world(testName(), {.levelFile = layout.path.string()});
        GameScene* game = world.game();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(MTilesManager::getInstance()->getTiles().size(), 120u);
        EXPECT_EQ(game->getLevel().path(), layout.path.string());
        world.takePair(*PlayWorld::nextPair());
        world.harness().advance(2.0f);
        GameFileWriter::shared().finish();
        // The kill is played by copying the file at this moment: whatever the world writes
        // afterwards cannot reach these bytes. The board is taken at the same point, to match.
        killed.file = readAll(gameFileOf(world));
        killed.board = boardNow(game);
        game->undoCallback(nullptr);
        world.harness().advance(1.0f);
        quit.board = boardNow(game);
        // The undo came after the copy above, so this file holds the same pair as a move to redo.
        // It is read without finish(), so quitting itself must have written it.
        world.harness().key(lx::KeyCode::Q, {.ctrl = true});
        quit.file = readAll(gameFileOf(world));
    }
    for (const Left* left : {&killed, &quit}) {
        ASSERT_FALSE(left->file.empty()) << left->what;
        PlayWorld world(testName(), {.gameFile = left->file});
        // Taken once the start is over and before play goes on, so the comparison at the end
        // covers leaving the pause and a second of play.
        const std::vector<uint8_t> progress = progressFileOf(world);
        GameScene* game = world.game();
        ASSERT_NE(game, nullptr) << left->what << ": the splash leads back into the layout";
        EXPECT_TRUE(game->isGamePaused()) << left->what;
        // The level is compared with its digest as well as its path, so a resumed game is tied to
        // the content of the layout and not just to the file's name.
        EXPECT_EQ(game->getLevel(), LevelId::layoutFile(layout.path.string(), left->board.layoutDigest)) << left->what;
        const MSavedGame back = boardNow(game);
        EXPECT_EQ(back.tiles, left->board.tiles) << left->what << ": the layout's tiles with their faces";
        EXPECT_EQ(back.moves, left->board.moves) << left->what;
        EXPECT_EQ(back.doneMoves, left->board.doneMoves) << left->what;
        EXPECT_EQ(GameInfo::getInstance()->gameComplexity, 0) << left->what << ": the stored level stays";
        game->pauseBackToGameCallback();
        world.harness().advance(1.0f);
        EXPECT_EQ(progressFileOf(world), progress) << left->what << ": the progress file is not written";
    }
}

// The game file names a layout file that was removed, changed or damaged since: one line, the
// file goes, the progress file is not touched and the game goes on through the menu.
TEST(GameResume, AGameOnAnOwnLayoutGoneOrChangedIsRefusedWithOneLine) {
    const OwnLayoutFile layout;
    std::vector<uint8_t> file;
    {
        PlayWorld world(testName(), {.levelFile = layout.path.string()});
        ASSERT_NE(world.game(), nullptr);
        world.takePair(*PlayWorld::nextPair());
        world.harness().advance(1.0f);
        GameFileWriter::shared().finish();
        file = readAll(gameFileOf(world));
    }
    ASSERT_FALSE(file.empty());
    // `change` spoils the layout file after the game was saved, and `reason` is the part of the
    // log line that tells this refusal from the others.
    const struct {
        const char* what;
        std::function<void()> change;
        const char* reason;
    } cases[] = {
        {"removed", [&] { fs::remove(layout.path); }, "is not there"},
        {"another layout under its name",
         [&] {
             // The replacement is a sound layout, so it loads without complaint and only its
             // content tells it from the one the game was played on.
             fs::copy_file(LUMARIX_TEST_ASSETS_DIR "levels/level_2_4.umm", layout.path,
                           fs::copy_options::overwrite_existing);
         },
         "has changed since"},
        {"damaged", [&] { std::ofstream(layout.path, std::ios::binary) << "not a layout"; }, "not a usable layout"},
        {"a folder in its place",
         [&] {
             // The file has to go first, since a directory cannot be created where a file stands.
             // The folder is then expected to be reported just as a missing file is.
             fs::remove(layout.path);
             fs::create_directory(layout.path);
         },
         "is not there"},
    };
    for (const auto& c : cases) {
        // Each case starts from the original layout again. The path may hold nothing, a changed
        // file or a folder; remove_all copes with each, and copy_file without options would fail
        // on an existing file.
        fs::remove_all(layout.path);
        fs::copy_file(LUMARIX_TEST_ASSETS_DIR "levels/level_2_5.umm", layout.path);
        c.change();
        PlayWorld world(testName(), {.hints = 4, .gameFile = file});
        EXPECT_EQ(logCount(world, "GameResume: the saved game in"), 1u) << c.what;
        EXPECT_EQ(logCount(world, "GameResume:"), 1u) << c.what << ": one line and no more";
        EXPECT_TRUE(world.harness().logContains(c.reason)) << c.what;
        // The refusal must come before the tiles manager is given the layout, so it has nothing to
        // report even when the file is damaged.
        EXPECT_EQ(logCount(world, "MTilesManager:"), 0u) << c.what;
        EXPECT_FALSE(std::filesystem::exists(gameFileOf(world))) << c.what;
        GameScene* fresh = world.game();
        ASSERT_NE(fresh, nullptr) << c.what << ": the game goes on through the menu";
        EXPECT_TRUE(fresh->getLevel().isShipped()) << c.what;
        EXPECT_EQ(GameInfo::getInstance()->hints, 4) << c.what << ": the progress stays as it was";
    }
}

namespace {

// Step n of a saving loop: every part of the game says n, so half a file would show as parts
// that disagree.
MSavedGame stepGame(int n) {
    // The game is worked out from n alone. A reader can therefore take n from `elapsed`, build the
    // same step again and compare every field with what was loaded.
    MSavedGame game;
    game.elapsed = n;
    game.layoutTiles = 144;
    // The product wraps modulo 2^64, which is well defined for unsigned numbers. As the factor is
    // odd, different steps always get different digests.
    game.layoutDigest = static_cast<uint64_t>(n) * 0x9e3779b97f4a7c15ull;
    // Even and odd steps switch between the two kinds of level, so both are written under the
    // kills: step 1000 is shipped(1, 1000), step 1001 is "/step/1001.umm".
    game.level = n % 2 == 0 ? LevelId::shipped(n % 3, n)
                            : LevelId::layoutFile("/step/" + std::to_string(n) + ".umm", game.layoutDigest);
    game.tiles.assign(144, MSavedTile{false, false, n % 36, n % 36, n % 4});
    // At most 59 moves, which use tiles 0 to 117 and so stay within the 144. Step 1000 gives 1000
    // % 60 = 40 moves, and tiles 0 to 79 are destroyed.
    game.doneMoves = static_cast<size_t>(n % 60);
    for (int k = 0; k < static_cast<int>(game.doneMoves); ++k) {
        game.tiles[static_cast<size_t>(k) * 2].destroyed = true;
        game.tiles[static_cast<size_t>(k) * 2 + 1].destroyed = true;
        game.moves.push_back(MMove{2 * k, 2 * k + 1, {}, {}});
    }
    return game;
}

// The body of the saving process: it has no way out of its loop and ends only by a signal, so
// nothing after the call is ever run.
[[noreturn]] void saveForever(const std::string& path, int firstStep) {
    ::alarm(20);  // ends by itself should the parent never come to kill it
    GameResume file(path);
    for (int n = firstStep;; ++n) {
        file.save(stepGame(n));
    }
}

}  // namespace

TEST(GameResume, ASaverKilledAtAnyMomentLeavesAWholeGameBehind) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("lumarix_game_kill_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "com.orvel.lumarix.game").string();
    // A whole game is in place before the first kill, so even a saver killed before its first
    // write leaves something to load.
    ASSERT_TRUE(GameResume(path).save(stepGame(0)));
    int previous = 0;
    int changes = 0;
    // Each saver starts 1000 steps above the one before: kill 0 at 1000, kill 1 at 2000. The steps
    // found can then only grow from kill to kill, as long as no saver gets through 1000 saves in
    // its life.
    killWhileSaving(
        200, 11, [&](int kill) { saveForever(path, (kill + 1) * 1000); },
        [&](int kill) {
            const std::optional<MSavedGame> game = GameResume(path).load();
            ASSERT_TRUE(game) << "the file was torn by kill " << kill;
            const int n = game->elapsed;
            // `elapsed` says which step the file claims to be; comparing with that whole step
            // shows up a mixture of two saves, which could still load.
            ASSERT_EQ(*game, stepGame(n)) << "kill " << kill;
            ASSERT_GE(n, previous) << "an older game came back after kill " << kill;
            changes += n != previous ? 1 : 0;
            previous = n;
        });
    EXPECT_GT(changes, 0);  // the kills met the saver at work, not only before its first write
    std::filesystem::remove_all(folder);
}

// Program A holds the data folder and keeps its game there; program B, started on the same
// folder, plays on but must neither replace A's game file nor remove it, whatever B does.
TEST(GameResume, ASecondProgramOnTheFolderNeitherWritesNorRemovesTheGameFile) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("lumarix_game_second_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Has to be set before GameInfo is created below, so that program B looks for its files and
    // its lock in this folder.
    lx::FileUtils::getInstance()->setWritablePath(folder.string() + "/");
    const std::string lockPath = (folder / (std::string(GameInfo::kFileStem) + GameInfo::kLockEnding)).string();
    // One process can play both programs because flock belongs to the open file description: a
    // second open of the same lock file is refused just as another process would be. The
    // descriptor must stay open until B has been tried.
    const int programA = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(programA, 0);
    ASSERT_EQ(::flock(programA, LOCK_EX | LOCK_NB), 0);
    const std::string path = (folder / (std::string(GameInfo::kFileStem) + GameResume::kFileEnding)).string();
    ASSERT_TRUE(GameResume(path).save(stepGame(5)));  // A's game, before B starts
    const std::vector<uint8_t> gameOfA = readAll(path);

    lx::LogCapture log;
    // An instance left from earlier would never meet A's lock; dropping it makes the next
    // getInstance() a real start.
    GameInfo::destroyInstance();
    GameInfo::getInstance();  // program B starts
    EXPECT_TRUE(log.contains("GameInfo: another Lumarix is using the data folder"));
    GameResume file = GameResume::besideProgress();
    EXPECT_FALSE(file.save(stepGame(7)));
    // This save is handed to the writer, so finish() has to follow before the file is compared; a
    // write still waiting would go unnoticed.
    file.saveSoon(stepGame(8));
    GameFileWriter::shared().finish();
    file.remove();
    // Discarding still logs its reason, but the line must say only "is ignored" and not "is
    // ignored and removed", since A's file stays.
    file.discard("its level is not in this game");
    EXPECT_EQ(readAll(path), gameOfA);
    EXPECT_TRUE(log.contains("GameResume: the saved game in " + path + " is ignored: its level"));
    EXPECT_FALSE(log.contains("GameResume: the saved game in " + path + " is ignored and removed"));

    ::close(programA);
    // The instance tied to this folder goes before the path is reset and the folder deleted, so a
    // later test creates its own on its own path.
    GameInfo::destroyInstance();
    lx::FileUtils::getInstance()->reset();
    std::filesystem::remove_all(folder);
}
