// The scene dump of the running game, as --dump-scene writes it: the application object names
// the game's buttons, and each entry's point is where a tap finds that button.
#include <gtest/gtest.h>

#include <algorithm>

#include "HeadlessGame.h"
#include "engine/Scene.h"
#include "engine/SceneDump.h"
#include "menus/MainMenuScene.h"
#include "menus/SelectGameDialog.h"
#include "shell/AppDelegate.h"

namespace {

TEST(GameSceneDumpTest, NamesTheMenusButtonsWhereATapFindsThem) {
    // The application goes last: the harness still speaks to it while it shuts down.
    AppDelegate app;
    HeadlessGame world(HeadlessGame::builtAssets(), "scene_dump");
    MainMenuScene* menu = world.launchToMainMenu(app);
    ASSERT_NE(menu, nullptr);

    const auto entries = lx::SceneDump::collect(menu->getScene());
    const auto play = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.item == "MenuPlay"; });
    ASSERT_NE(play, entries.end());
    EXPECT_EQ(play->kind, "MyMenuItem");
    EXPECT_TRUE(play->visible);
    const auto label = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.text == "Play"; });
    EXPECT_NE(label, entries.end());
    EXPECT_NE(std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.frame == "logo.png"; }),
              entries.end());
    const auto layer =
        std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.kind == "MainMenuScene"; });
    ASSERT_NE(layer, entries.end());
    EXPECT_EQ(layer->depth, 1);

    world.harness->tap(play->centre);
    world.harness->advance(1.0f);
    EXPECT_NE(menu->getChildByName<SelectGameDialog*>("SelectGameDialog"), nullptr);
}

}  // namespace
