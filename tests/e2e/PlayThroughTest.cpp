// A level reached from the main menu and played to the end in the real program, in a (virtual) display, by real clicks.
// The deal is repeatable from a seed, so the same game played headless first tells where every pair lies; that run
// writes the program's input script, and the program must then finish the level with the same result in its progress
// file. The screenshots stay in the build folder for people to look at.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "PlayWorld.h"
#include "board/MGameFile.h"
#include "board/MTilesManager.h"
#include "board/RepeatableDeal.h"
#include "common/LevelId.h"
#include "dialogs/DialogTestTools.h"
#include "dialogs/PauseDialog.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "play/GameScene.h"
#include "progress/GameInfo.h"
#include "ui/MyMenuItem.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSeed = "20261223";
constexpr int kPairsBeforeHint = 3;
constexpr int kPairsBeforePause = 5;

struct RunResult {
    int status = -1;
    std::string output;
};

RunResult runProgram(const std::string& arguments) {
    // Mesa and SDL keep some allocations to the end of the process; leaks are the unit tests' job.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 ") + RepeatableDeal::kSeedVariable + "=" +
                                kSeed + " '" + LUMARIX_PROGRAM + "' " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Plays the seeded level headless and writes down, at the same moments, what the player does.
class ScriptWriter {
public:
    // The script begins with the buttons from the main menu into the level, tapped when the
    // headless run tapped them.
    ScriptWriter(PlayWorld& played, const fs::path& shots) : world(played), shotDir(shots) {
        for (const PlayWorld::Tap& entry : played.entryTaps) {
            script << at(entry.time) << " tap " << entry.point.x << " " << entry.point.y << "\n";
        }
    }

    void tap(const lx::Vec2& point) {
        script << at() << " tap " << point.x << " " << point.y << "\n";
        world.harness().tap(point);
    }
    void key(const char* name, lx::KeyCode code) {
        script << at() << " key " << name << "\n";
        world.harness().key(code);
    }
    void screenshot(const std::string& name) { script << at() << " screenshot " << (shotDir / name).string() << "\n"; }
    void wait(float seconds) { world.harness().advance(seconds); }
    void takeNextPair() {
        const auto pair = PlayWorld::nextPair();
        ASSERT_TRUE(pair.has_value()) << "the board offers no free pair";
        tap(world.screenPointOf(pair->first));
        wait(0.25f);
        tap(world.screenPointOf(pair->second));
        wait(0.4f);
    }
    std::string text() { return script.str() + "wait 0.2\nquit\n"; }

private:
    // The program applies an event before the first frame its clock reaches the event's time;
    // half a frame early names that frame beyond doubt.
    std::string at() const { return at(world.harness().now()); }
    static std::string at(double now) {
        const double frame = std::round(now / lx::TestHarness::kFrame);
        std::ostringstream time;
        time.precision(10);
        time << "at " << (frame - 0.5) / 60.0;
        return time.str();
    }

    PlayWorld& world;
    fs::path shotDir;
    std::ostringstream script;
};

class PlayThroughTest : public ::testing::Test {
protected:
    void SetUp() override {
        shots = fs::path(LUMARIX_E2E_OUTPUT_DIR);
        programData = fs::temp_directory_path() / ("lumarix-e2e-" + std::to_string(getpid()));
        fs::remove_all(programData);
        fs::create_directories(programData);
        fs::create_directories(shots);
        setenv(RepeatableDeal::kSeedVariable, kSeed, 1);
    }
    void TearDown() override {
        unsetenv(RepeatableDeal::kSeedVariable);
        fs::remove_all(programData);
    }

    fs::path shots;
    fs::path programData;
};

TEST_F(PlayThroughTest, ALevelPlayedToTheEndByClicks) {
    PlayWorld world("e2e", {});
    GameScene* game = world.game();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->hasBoard());
    // The program starts from the same progress as the headless run.
    const std::string progressName = std::string(GameInfo::kFileStem) + GameInfo::kFileEnding;
    fs::copy_file(world.world.data / progressName, programData / progressName);
    // Kept beside the script, so that scripts/compare-screens can start its runs from it too.
    fs::copy_file(world.world.data / progressName, shots / progressName, fs::copy_options::overwrite_existing);

    ScriptWriter player(world, shots);
    player.wait(1.0f);
    player.screenshot("1-start.png");
    for (int pair = 0; pair < kPairsBeforeHint; ++pair) {
        player.takeNextPair();
    }
    player.tap(lx::TestHarness::screenCenterOf(game->getHintButton()));
    player.wait(0.5f);
    player.screenshot("2-hint.png");
    for (int pair = kPairsBeforeHint; pair < kPairsBeforePause; ++pair) {
        player.takeNextPair();
    }
    player.screenshot("3-pairs.png");
    player.key("back", lx::KeyCode::Back);
    player.wait(1.5f);
    player.screenshot("4-paused.png");
    const auto pauseButtons = findAll<MyMenuItem>(findAll<PauseDialog>(world.harness().runningScene()).front());
    ASSERT_FALSE(pauseButtons.empty());
    player.tap(lx::TestHarness::screenCenterOf(pauseButtons.front()));
    player.wait(1.0f);
    const size_t turns = MTilesManager::getInstance()->getTiles().size();
    for (size_t turn = 0; turn < turns && !game->isLevelComplete(); ++turn) {
        player.takeNextPair();
    }
    ASSERT_TRUE(game->isLevelComplete());
    player.wait(2.0f);
    player.screenshot("5-end.png");
    const int bestTime = GameInfo::getInstance()->getLevelBestTime(0, 0);
    const int coins = GameInfo::getInstance()->coins;

    const fs::path scriptFile = shots / "play-through.script";
    std::ofstream(scriptFile) << player.text();
    const RunResult run = runProgram("--window 1280x960 --fixed-step --data-dir '" + programData.string() +
                                     "/' --script '" + scriptFile.string() + "'");
    if (run.status != 0 && run.output.find("SdlWindow:") != std::string::npos) {
        GTEST_SKIP() << "no display or OpenGL context here: " << run.output;
    }
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* name : {"1-start.png", "2-hint.png", "3-pairs.png", "4-paused.png", "5-end.png"}) {
        lx::Image shot;
        EXPECT_TRUE(shot.initWithFile((shots / name).string())) << name;
        EXPECT_EQ(shot.getWidth(), 1280) << name;
    }

    // The clicks finished the level: the program stored what the headless game stored.
    lx::FileUtils::getInstance()->setWritablePath(programData.string() + "/");
    world.reloadProgress();
    EXPECT_EQ(GameInfo::getInstance()->getLevelBestTime(0, 0), bestTime) << run.output;
    EXPECT_EQ(GameInfo::getInstance()->coins, coins);
    EXPECT_GT(bestTime, 0);
}

// The back key in the real program, from the window's input to the menu: Escape drops the
// settings panel (its sound switch shows) and raises it again.
TEST_F(PlayThroughTest, EscapeOnTheMainMenuDropsTheSettingsAndRaisesThemAgain) {
    const fs::path down = programData / "down.jsonl";
    const fs::path up = programData / "up.jsonl";
    const fs::path scriptFile = programData / "escape.script";
    std::ofstream(scriptFile) << "at 2.5 key back\nwait 1.0 dump " << down.string() << "\nwait 0.1 key back\n"
                              << "wait 1.0 dump " << up.string() << "\nwait 0.1 quit\n";
    const RunResult run = runProgram("--window 1024x768 --fixed-step --data-dir '" + programData.string() +
                                     "/' --script '" + scriptFile.string() + "'");
    if (run.status != 0 && run.output.find("SdlWindow:") != std::string::npos) {
        GTEST_SKIP() << "no display or OpenGL context here: " << run.output;
    }
    ASSERT_EQ(run.status, 0) << run.output;
    const auto soundSwitchLine = [](const fs::path& dump) {
        std::ifstream in(dump);
        for (std::string line; std::getline(in, line);) {
            if (line.find(R"("item":"MenuSound")") != std::string::npos) {
                return line;
            }
        }
        return std::string();
    };
    EXPECT_NE(soundSwitchLine(down).find(R"("visible":true)"), std::string::npos) << soundSwitchLine(down);
    EXPECT_NE(soundSwitchLine(up).find(R"("visible":false)"), std::string::npos) << soundSwitchLine(up);
}

// Two real programs on one data folder: A takes a pair on a level, B starts on the same folder
// on another level and quits with Ctrl+Q, A is killed. B, without the folder's lock, must have
// neither replaced nor removed A's game, so the next start brings back A's level with its pair.
TEST_F(PlayThroughTest, ASecondProgramOnTheFolderLeavesTheFirstOnesGameAlone) {
    PlayWorld world("second-copy", {});
    GameScene* game = world.game();
    ASSERT_NE(game, nullptr);
    const auto pair = PlayWorld::nextPair();
    ASSERT_TRUE(pair.has_value());
    const lx::Vec2 first = world.screenPointOf(pair->first);
    const lx::Vec2 second = world.screenPointOf(pair->second);
    const std::string progressName = std::string(GameInfo::kFileStem) + GameInfo::kFileEnding;
    fs::copy_file(world.world.data / progressName, programData / progressName);
    const fs::path gameFile = programData / (std::string(GameInfo::kFileStem) + GameInfo::kGameFileEnding);
    const std::string dataDir = " --window 1024x768 --fixed-step --data-dir '" + programData.string() + "/'";

    const fs::path scriptA = programData / "a.script";
    std::ofstream(scriptA) << "at 1.5 tap " << first.x << " " << first.y << "\nat 1.8 tap " << second.x << " "
                           << second.y << "\nat 3600 quit\n";
    const std::string commandA = std::string("ASAN_OPTIONS=detect_leaks=0 ") + RepeatableDeal::kSeedVariable + "=" +
                                 kSeed + " exec '" + LUMARIX_PROGRAM + "' --level 0:0 --script '" + scriptA.string() +
                                 "'" + dataDir + " >'" + (programData / "a.log").string() + "' 2>&1";
    const pid_t programA = fork();
    ASSERT_GE(programA, 0);
    if (programA == 0) {
        execl("/bin/sh", "sh", "-c", commandA.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    auto savedGame = [&]() -> std::optional<MSavedGame> {
        std::ifstream in(gameFile, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        MSavedGame saved;
        std::string error;
        return MGameFile::read(bytes.data(), bytes.size(), saved, error) ? std::optional(saved) : std::nullopt;
    };
    auto aTookItsPair = [&] {
        const auto saved = savedGame();
        return saved && saved->doneMoves == 1;
    };
    for (int wait = 0; wait < 600 && !aTookItsPair(); ++wait) {
        usleep(100000);
    }
    if (!aTookItsPair()) {
        kill(programA, SIGKILL);
        waitpid(programA, nullptr, 0);
        std::ifstream log(programData / "a.log");
        const std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        if (said.find("SdlWindow:") != std::string::npos) {
            GTEST_SKIP() << "no display or OpenGL context here: " << said;
        }
        FAIL() << "program A never saved its pair: " << said;
    }

    const fs::path scriptB = programData / "b.script";
    std::ofstream(scriptB) << "at 1.5 key ctrl+q\nat 5 quit\n";
    const RunResult b = runProgram("--level 0:1 --script '" + scriptB.string() + "'" + dataDir);
    kill(programA, SIGKILL);
    waitpid(programA, nullptr, 0);
    EXPECT_EQ(b.status, 0) << b.output;
    EXPECT_NE(b.output.find("GameInfo: another Lumarix is using the data folder"), std::string::npos) << b.output;
    const auto left = savedGame();
    ASSERT_TRUE(left.has_value()) << "A's game is gone";
    EXPECT_EQ(left->level, LevelId::shipped(0, 0));
    EXPECT_EQ(left->doneMoves, 1u);

    const fs::path dump = programData / "resumed.jsonl";
    const fs::path scriptC = programData / "c.script";
    std::ofstream(scriptC) << "at 2 dump " << dump.string() << "\nat 2.1 quit\n";
    const RunResult c = runProgram("--script '" + scriptC.string() + "'" + dataDir);
    ASSERT_EQ(c.status, 0) << c.output;
    std::ifstream shown(dump);
    const std::string nodes((std::istreambuf_iterator<char>(shown)), std::istreambuf_iterator<char>());
    EXPECT_NE(nodes.find(R"("kind":"GameScene")"), std::string::npos);
    EXPECT_NE(nodes.find(R"("kind":"PauseDialog")"), std::string::npos);
    const auto kept = savedGame();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->level, LevelId::shipped(0, 0)) << "the start brought back another level than A's";
    EXPECT_EQ(kept->doneMoves, 1u);
}

// A file dropped onto the real program's window, through SDL's queue and the engine's drop event:
// the layout comes into the layouts folder beside the progress file, and the window says so.
TEST_F(PlayThroughTest, ALayoutDroppedOntoTheWindowComesIntoTheLayoutsFolder) {
    const fs::path layout = programData / "dropped" / "kyodai.layout";
    fs::create_directories(layout.parent_path());
    std::ofstream(layout) << "kmahjongg-layout-v1.1\nw6\nh4\nd1\n121212\n434343\n1212..\n4343..\n";
    const fs::path scriptFile = programData / "drop.script";
    std::ofstream(scriptFile) << "at 2.5 drop " << layout.string() << "\nwait 0.6 screenshot "
                              << (shots / "drop.png").string() << "\nwait 0.1 quit\n";
    const RunResult run = runProgram("--window 1280x960 --fixed-step --data-dir '" + programData.string() +
                                     "/' --script '" + scriptFile.string() + "'");
    if (run.status != 0 && run.output.find("SdlWindow:") != std::string::npos) {
        GTEST_SKIP() << "no display or OpenGL context here: " << run.output;
    }
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(programData / "layouts" / "kyodai.umm")) << run.output;
    EXPECT_NE(run.output.find("DroppedLayouts: " + layout.string() + " is brought in as"), std::string::npos)
        << run.output;
}

}  // namespace
