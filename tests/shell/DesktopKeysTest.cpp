/*
 * Checks the desktop shortcuts on a real play screen: sound, full screen and quitting. The fixture
 * builds a PlayWorld for each test and makes sure it reached the game. The tests send keys through
 * the harness and then read the game's state, reloading the progress where the point is that
 * something was saved.
 */
#include "shell/DesktopKeys.h"

#include <gtest/gtest.h>

#include <memory>

#include "board/MTilesManager.h"
#include "dialogs/DialogTestTools.h"
#include "dialogs/PauseDialog.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "play/GameScene.h"
#include "play/PlayWorld.h"
#include "progress/GameInfo.h"

namespace {

// The second flag is Ctrl and the third is Alt.
constexpr lx::KeyModifiers kCtrl{false, true, false};
constexpr lx::KeyModifiers kAlt{false, false, true};

class DesktopKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<PlayWorld>(::testing::UnitTest::GetInstance()->current_test_info()->name(),
                                            PlayWorld::Start{});
        ASSERT_NE(world->game(), nullptr);
    }
    void TearDown() override { world.reset(); }
    std::unique_ptr<PlayWorld> world;
};

TEST_F(DesktopKeysTest, MSwitchesTheSoundAndSavesIt) {
    const bool before = GameInfo::getInstance()->soundOn;
    world->harness().key(lx::KeyCode::M);
    // Reloading after the key replaces the progress in memory, so the check sees what was saved
    // and not just what was switched.
    world->reloadProgress();
    EXPECT_EQ(GameInfo::getInstance()->soundOn, !before) << "saved at once";
    world->harness().key(lx::KeyCode::M);
    EXPECT_EQ(GameInfo::getInstance()->soundOn, before);
    world->harness().key(lx::KeyCode::M, kCtrl);
    EXPECT_EQ(GameInfo::getInstance()->soundOn, before) << "Ctrl+M is not the sound key";
}

TEST_F(DesktopKeysTest, F11AndAltEnterSwitchFullScreen) {
    lx::View* view = lx::Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isFullscreen());
    world->harness().key(lx::KeyCode::F11);
    EXPECT_TRUE(view->isFullscreen());
    // Alt+Enter undoes what F11 did, so the two keys work on the same state.
    world->harness().key(lx::KeyCode::Enter, kAlt);
    EXPECT_FALSE(view->isFullscreen());
    EXPECT_EQ(MTilesManager::getInstance()->getFirstSelected(), nullptr) << "Alt+Enter took no tile";
}

// Ctrl+Q leaves as the window's close does: the level pauses first, the progress is saved.
TEST_F(DesktopKeysTest, CtrlQPausesSavesAndEnds) {
    // This sets the value in memory only. Finding 7 again after the reload shows that quitting
    // wrote it.
    GameInfo::getInstance()->hints = 7;
    world->harness().key(lx::KeyCode::Q, kCtrl);
    EXPECT_TRUE(lx::Director::getInstance()->isEndRequested());
    EXPECT_TRUE(world->game()->isGamePaused());
    // Exactly one dialog: quitting must not open the pause dialog twice.
    EXPECT_EQ(findAll<PauseDialog>(world->harness().runningScene()).size(), 1u);
    world->reloadProgress();
    EXPECT_EQ(GameInfo::getInstance()->hints, 7);
}

}  // namespace
