// The background rule with the real play screen: the game launched as the program does it,
// played past the splash and the menus, then sent to the background in the states that matter.
#include <gtest/gtest.h>

#include <algorithm>

#include "HeadlessGame.h"
#include "dialogs/PauseDialog.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "menus/MainMenuScene.h"
#include "play/GameScene.h"
#include "play/PausableScreen.h"
#include "play/PlayWorld.h"
#include "progress/GameInfo.h"
#include "shell/AppDelegate.h"

namespace {

int countPauseDialogs(const lx::Node* node) {
    int count = dynamic_cast<const PauseDialog*>(node) != nullptr ? 1 : 0;
    for (const lx::Node* child : node->getChildren()) {
        count += countPauseDialogs(child);
    }
    return count;
}

class BackgroundDuringPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A returning player (the first-run help would otherwise hold the game).
        world = std::make_unique<PlayWorld>("background", PlayWorld::Start{});
        harness = &world->harness();
        game = world->game();
        ASSERT_NE(game, nullptr) << "the way from the splash through the menus did not reach the play screen";
        ASSERT_TRUE(game->hasBoard());
    }
    void TearDown() override { world.reset(); }
    void backgroundAndBack() {
        harness->enterBackground();
        harness->enterForeground();
        harness->advance(1.0f);
    }

    std::unique_ptr<PlayWorld> world;
    lx::TestHarness* harness = nullptr;
    GameScene* game = nullptr;
};

TEST_F(BackgroundDuringPlayTest, OpensOnePauseDialogAndNoSecond) {
    backgroundAndBack();
    EXPECT_TRUE(game->isGamePaused());
    EXPECT_EQ(countPauseDialogs(harness->runningScene()), 1);
    backgroundAndBack();
    EXPECT_EQ(countPauseDialogs(harness->runningScene()), 1);
}

TEST_F(BackgroundDuringPlayTest, OpensNoneWhileTheHintPanelIsOpen) {
    // With no hints left the hint button opens the panel.
    GameInfo::getInstance()->hints = 0;
    game->hintCallback(nullptr);
    harness->advance(0.5f);
    ASSERT_TRUE(game->isHintPanelOpen());
    backgroundAndBack();
    EXPECT_FALSE(game->isGamePaused());
    EXPECT_EQ(countPauseDialogs(harness->runningScene()), 0);
}

}  // namespace

namespace {

TEST(BackgroundOnTheMainMenuTest, OnlyStopsTheFrameLoopAndTheAudio) {
    // The application goes last: the harness still speaks to it while it shuts down.
    AppDelegate app;
    HeadlessGame world(HeadlessGame::builtAssets(), "menu_background");
    MainMenuScene* menu = world.launchToMainMenu(app);
    ASSERT_NE(menu, nullptr);
    lx::Scene* scene = menu->getScene();
    const size_t children = menu->getChildrenCount();

    world.harness->enterBackground();
    EXPECT_FALSE(lx::Director::getInstance()->isAnimating());
    world.harness->enterForeground();
    world.harness->advance(0.5f);
    EXPECT_EQ(world.harness->runningScene(), scene);
    EXPECT_EQ(menu->getChildrenCount(), children);
    EXPECT_TRUE(menu->getMainMenu()->isEnabled());
    const auto& calls = world.harness->audio().calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.what == "pauseAll"; }), 1);
}

}  // namespace
