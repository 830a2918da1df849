// A whole round with the keyboard alone, through the real application object as a fresh
// install starts it: the main menu, the level selection and its guide, the level, the
// end-of-level board and on to the next level.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "menus/MainMenuScene.h"
#include "menus/SelectGameDialog.h"
#include "menus/SelectGameTutorial.h"
#include "play/GameScene.h"
#include "play/KeyboardPlayer.h"
#include "play/PausableScreen.h"
#include "progress/GameInfo.h"
#include "shell/AppDelegate.h"
#include "shell/HeadlessGame.h"
#include "ui/AudioID.h"

namespace {

GameScene* playScreen(lx::TestHarness& harness) {
    lx::Scene* scene = harness.runningScene();
    return scene == nullptr ? nullptr : dynamic_cast<GameScene*>(scene->getChildByName(PausableScreen::kNodeName));
}

TEST(KeyboardRound, AFreshInstallIsPlayedFromTheMenuToTheNextLevelByKeysAlone) {
    AudioID::game_music_id = -1;  // a new process has no music playing yet
    AudioID::win_music_id = -1;
    HeadlessGame world(HeadlessGame::builtAssets(), "keyboard_round");
    lx::TestHarness& h = *world.harness;
    AppDelegate app;
    ASSERT_TRUE(h.launch(app));
    auto menuIsUp = [&h] { return h.runningScene() && h.runningScene()->getChildByName(MainMenuScene::kNodeName); };
    ASSERT_TRUE(world.waitFor(menuIsUp, 5.0f));
    h.advance(0.5f);

    h.key(lx::KeyCode::Enter);  // play
    h.advance(1.0f);
    auto* selection = dynamic_cast<SelectGameDialog*>(h.findByName("SelectGameDialog"));
    ASSERT_NE(selection, nullptr);
    for (int step = 0; step < SelectGameTutorial::kSteps && selection->isTutorialOn(); ++step) {
        h.key(lx::KeyCode::Space);
        h.advance(0.6f);
    }
    ASSERT_FALSE(selection->isTutorialOn());
    h.key(lx::KeyCode::Enter);  // the first level
    ASSERT_TRUE(world.waitFor([&h] { return playScreen(h) != nullptr; }, 3.0f));
    GameScene* game = playScreen(h);
    h.advance(1.0f);
    if (game->isGamePaused()) {
        h.key(lx::KeyCode::Enter);  // the how-to-play board of a first game
        h.advance(1.0f);
    }
    ASSERT_FALSE(game->isGamePaused());

    ASSERT_TRUE(KeyboardPlayer(h, *game).playToTheEnd());
    EXPECT_GT(GameInfo::getInstance()->getLevelBestTime(0, 0), 0);
    h.advance(1.0f);
    h.key(lx::KeyCode::Enter);  // the end-of-level board's next button
    ASSERT_TRUE(world.waitFor([&h, game] { return playScreen(h) != nullptr && playScreen(h) != game; }, 3.0f));
    EXPECT_EQ(GameInfo::getInstance()->level, 1);
}

}  // namespace
