// The road a new player takes, through the real application object: splash, main menu, its
// play button, the level selection with the tutorial walked through by taps, a complexity, a
// level, a background and a tile set, and play; the choices are what the next start reads.
#include <gtest/gtest.h>

#include "board/MTilesConfig.h"
#include "engine/Scene.h"
#include "menus/MainMenuScene.h"
#include "menus/SelectGameDialog.h"
#include "play/PausableScreen.h"
#include "progress/GameInfo.h"
#include "shell/AppDelegate.h"
#include "shell/HeadlessGame.h"
#include "ui/AudioID.h"

namespace {

// Gives null while no scene runs, and also when the child is missing or of another type, so it can
// be polled from waitFor while the splash is still up.
template <typename T>
T* childOfScene(lx::TestHarness& harness, const char* name) {
    lx::Scene* scene = harness.runningScene();
    return scene == nullptr ? nullptr : dynamic_cast<T*>(scene->getChildByName(name));
}

TEST(NewPlayerRoad, FromTheMenuThroughTheTutorialIntoTheChosenLevelAndLookKeptForTheNextStart) {
    HeadlessGame world(HeadlessGame::builtAssets(), "new_player_road");
    // The music ids are static and outlive a test, so they are put back to -1 here instead of
    // keeping an id from an earlier test in the same process.
    AudioID::game_music_id = -1;
    AudioID::win_music_id = -1;
    AppDelegate app;
    lx::TestHarness& h = *world.harness;
    ASSERT_TRUE(h.launch(app));
    ASSERT_TRUE(
        world.waitFor([&h] { return childOfScene<MainMenuScene>(h, MainMenuScene::kNodeName) != nullptr; }, 5.0f));
    h.advance(0.5f);
    MainMenuScene* menu = childOfScene<MainMenuScene>(h, MainMenuScene::kNodeName);
    h.tapNode(menu->getPlayItem());
    h.advance(1.0f);
    auto* selection = menu->getChildByName<SelectGameDialog*>("SelectGameDialog");
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(selection->isTutorialOn());

    LevelTable* table = selection->getLevelTable();
    // The guide takes these taps, so the tab under them does not change the table. The 0.4 s pause
    // matters, as a tap made while the guide's circle still moves does not advance the step.
    for (int step = 0; step < SelectGameTutorial::kSteps; ++step) {
        h.tapNode(table->getTab(2));
        h.advance(0.4f);
    }
    ASSERT_FALSE(selection->isTutorialOn());
    h.tapNode(table->getTab(1));
    h.advance(0.4f);
    // A cell's index is its level, so this tap has to give level 2 and lastLevel[1] == 2 below.
    h.tapNode(table->getCells(1)[2]);
    for (AppearanceChooser* chooser : {selection->getBackgroundChooser(), selection->getTileSetChooser()}) {
        h.tapNode(chooser->getArrowsMenu()->getChildren().back());
    }
    h.advance(0.4f);
    h.tapNode(selection->getPlayItem());
    ASSERT_TRUE(world.waitFor(
        [&h] {
            return h.runningScene() != nullptr &&
                   h.runningScene()->getChildByName(PausableScreen::kNodeName) != nullptr;
        },
        3.0f));

    EXPECT_EQ(MTilesConfig::getInstance()->background, 1);
    EXPECT_EQ(MTilesConfig::getInstance()->tileSet, 1);
    GameInfo* info = GameInfo::getInstance();
    EXPECT_EQ(info->gameComplexity, 1);
    EXPECT_EQ(info->level, 2);

    // Dropping the instance makes the next getInstance() read the stored progress, as a new start
    // would. `info` must not be used after this.
    GameInfo::destroyInstance();
    const GameInfo* next = GameInfo::getInstance();
    EXPECT_EQ(next->complexity, 1);
    EXPECT_EQ(next->lastLevel[1], 2);
    EXPECT_EQ(next->background, 1);
    EXPECT_EQ(next->tileSet, 1);
}

}  // namespace
