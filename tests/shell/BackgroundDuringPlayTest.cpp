// The background rule with the real play screen: the game launched as the program does it,
// played past the splash, then sent to the background in the states that matter.
#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "dialogs/PauseDialog.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "play/GameScene.h"
#include "play/PausableScreen.h"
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
        world = std::make_unique<HeadlessGame>(HeadlessGame::builtAssets(), "background");
        harness = world->harness.get();
        // A returning player: the first-run help would otherwise hold the game.
        GameInfo::getInstance()->firstRun = false;
        GameInfo::getInstance()->saveToFile();
        GameInfo::destroyInstance();

        ASSERT_TRUE(harness->launch(app));
        harness->advance(1.5f);
        lx::Scene* scene = harness->runningScene();
        ASSERT_NE(scene, nullptr);
        game = dynamic_cast<GameScene*>(scene->getChildByName(PausableScreen::kNodeName));
        ASSERT_NE(game, nullptr) << "the splash did not hand over to the play screen";
        ASSERT_TRUE(game->hasBoard());
    }
    void TearDown() override { world.reset(); }
    void backgroundAndBack() {
        harness->enterBackground();
        harness->enterForeground();
        harness->advance(1.0f);
    }

    AppDelegate app;
    std::unique_ptr<HeadlessGame> world;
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
