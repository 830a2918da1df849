// Files dropped onto the window reach the game as the engine's drop event: layout files go into
// the layouts folder beside the progress file, one line on screen says what happened, and an open
// level selection hears of the new files.
#include "shell/DroppedLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "HeadlessGame.h"
#include "board/MLayoutFolder.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "i18n/I18n.h"
#include "progress/GameInfo.h"
#include "shell/AppDelegate.h"

namespace {

namespace fs = std::filesystem;

// Each test runs the whole application on the headless engine, sends a list of paths through the
// event dispatcher and then compares four traces of it: the stored files, the text on the running
// scene, the log lines and the number of change notices. The fixture owns the folder the files are
// dropped from, which is apart from the game's own data folder, and builds it afresh for each
// test. Its listener counts the notices in a member, so it is registered only for the fixture's
// lifetime.
class DroppedLayoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dropped = fs::path(::testing::TempDir()) / ("lumarix_dropped_" + std::to_string(::getpid()));
        // What an earlier process with the same id left must go first: copy_file without options
        // fails when its target exists.
        fs::remove_all(dropped);
        fs::create_directories(dropped);
        fs::copy_file(LUMARIX_TEST_ASSETS_DIR "levels/level_0_1.umm", dropped / "Dragon.umm");
        // The four rows of six match h4 and w6, and each 12 above a 43 makes a two-by-two block:
        // three blocks on top, two below. The temporary stream closes at the end of the statement,
        // so the file is complete before it is dropped.
        std::ofstream(dropped / "kyodai.layout")
            << "kmahjongg-layout-v1.1\nw6\nh4\nd1\n121212\n434343\n1212..\n4343..\n";
        std::ofstream(dropped / "notes.txt") << "not a layout";
        heard = MLayoutFolder::addChangeListener([this] { ++changes; });
    }
    // The listener holds this fixture's address, so it must be gone before the fixture is
    // destroyed, or a later change would write into freed memory.
    void TearDown() override {
        MLayoutFolder::removeChangeListener(heard);
        fs::remove_all(dropped);
    }

    std::string file(const char* name) const { return (dropped / name).string(); }
    static fs::path folderOf(const HeadlessGame& world) { return world.data / MLayoutFolder::kFolderName; }
    // A missing folder counts as 0, because iterating over it would throw; 0 therefore doesn't
    // tell a missing folder from an empty one.
    static size_t filesIn(const fs::path& folder) {
        return fs::is_directory(folder) ? static_cast<size_t>(std::distance(fs::directory_iterator(folder), {})) : 0;
    }
    // Looked up anew at each call, since a later drop or the passing of time changes what hangs on
    // the scene. Null means no line is showing.
    static lx::Label* notice(HeadlessGame& world) {
        lx::Scene* scene = world.harness->runningScene();
        lx::Node* notice = scene == nullptr ? nullptr : scene->getChildByName(DroppedLayouts::kNoticeName);
        return notice == nullptr ? nullptr : notice->getChildByName<lx::Label*>(DroppedLayouts::kNoticeTextName);
    }
    // Only lines that begin with `start` count, not those that merely contain it.
    static size_t logCount(HeadlessGame& world, const std::string& start) {
        const auto& lines = world.harness->logLines();
        return static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(start) == 0; }));
    }
    static void drop(HeadlessGame& world, std::vector<std::string> paths) {
        lx::Director::getInstance()->getEventDispatcher()->filesDropped(std::move(paths));
        // Half a second of virtual time lets the drop's effects appear before the checks.
        world.harness->advance(0.5f);
    }

    fs::path dropped;
    int heard = 0;
    int changes = 0;
};

}  // namespace

TEST_F(DroppedLayoutsTest, LayoutsComeIntoTheFolderAndTheLineNamesThem) {
    HeadlessGame world(HeadlessGame::builtAssets(), "dropped_added");
    AppDelegate app;
    ASSERT_NE(world.launchToMainMenu(app), nullptr);
    drop(world, {file("Dragon.umm"), file("kyodai.layout"), file("notes.txt")});
    EXPECT_TRUE(fs::exists(folderOf(world) / "Dragon.umm"));
    EXPECT_TRUE(fs::exists(folderOf(world) / "kyodai.umm"));
    EXPECT_EQ(filesIn(folderOf(world)), 2u);
    EXPECT_EQ(changes, 1) << "one drop, one refresh of the level selection";
    EXPECT_EQ(logCount(world, "DroppedLayouts: "), 3u) << "a line a file";
    EXPECT_TRUE(world.harness->logContains("DroppedLayouts: " + file("notes.txt") + " is not brought in: it is not"));
    lx::Label* line = notice(world);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getString(), I18n::getInstance()->getTranslate("drop_added") + " Dragon, kyodai");

    // The same file again comes in beside the first, and the new line replaces the old one.
    drop(world, {file("Dragon.umm")});
    EXPECT_TRUE(fs::exists(folderOf(world) / "Dragon 2.umm"));
    EXPECT_EQ(notice(world)->getString(), I18n::getInstance()->getTranslate("drop_added") + " Dragon 2");
    // The drop has already advanced 0.5 s, so this ends half a second past the line's full time.
    world.harness->advance(DroppedLayouts::kNoticeSeconds);
    EXPECT_EQ(notice(world), nullptr) << "the line goes by itself";
}

TEST_F(DroppedLayoutsTest, NothingToBringInIsSaidWithTheReason) {
    HeadlessGame world(HeadlessGame::builtAssets(), "dropped_refused");
    AppDelegate app;
    ASSERT_NE(world.launchToMainMenu(app), nullptr);
    drop(world, {file("notes.txt"), (dropped / "missing.map").string(), dropped.string()});
    EXPECT_EQ(filesIn(folderOf(world)), 0u);
    EXPECT_EQ(changes, 0);
    ASSERT_NE(notice(world), nullptr);
    // Of the three refused paths, the line names just the first, with its reason.
    EXPECT_EQ(notice(world)->getString(), I18n::getInstance()->getTranslate("drop_refused") +
                                              " notes.txt: it is not a layout file (.umm, .layout or .map)");
}

// Program A holds the data folder; this one, started on it too, writes nothing into it.
TEST_F(DroppedLayoutsTest, WithoutTheFolderLockNothingIsWrittenAndThatIsSaidOnce) {
    HeadlessGame world(HeadlessGame::builtAssets(), "dropped_locked");
    const std::string lock = (world.data / (std::string(GameInfo::kFileStem) + GameInfo::kLockEnding)).string();
    // The data folder is new, so the lock file may have to be created here.
    const int programA = ::open(lock.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(programA, 0);
    // A flock belongs to the open file, not to the process, so a second open of the same file
    // conflicts even within this test. It is taken before the launch so that the game finds it
    // held.
    ASSERT_EQ(::flock(programA, LOCK_EX | LOCK_NB), 0);
    AppDelegate app;
    ASSERT_NE(world.launchToMainMenu(app), nullptr);
    drop(world, {file("Dragon.umm"), file("kyodai.layout")});
    // Checks the folder itself, as a count of 0 would also pass for an empty one.
    EXPECT_FALSE(fs::exists(folderOf(world)));
    EXPECT_EQ(changes, 0);
    // Two files were dropped, yet one line is logged, unlike the line for each file when the
    // folder is free.
    EXPECT_EQ(logCount(world, "DroppedLayouts: "), 1u);
    EXPECT_TRUE(world.harness->logContains("DroppedLayouts: another Lumarix is using the data folder"));
    ASSERT_NE(notice(world), nullptr);
    EXPECT_EQ(notice(world)->getString(), I18n::getInstance()->getTranslate("drop_locked"));
    ::close(programA);
}
