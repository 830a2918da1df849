// Starting the program on a level's play screen: the splash and menus skipped, the progress as
// it is, a level named by complexity and index or by a layout file.
#include <gtest/gtest.h>

#include <string>

#include "HeadlessGame.h"
#include "board/MTilesManager.h"
#include "common/LevelId.h"
#include "engine/Scene.h"
#include "play/GameScene.h"
#include "play/PausableScreen.h"
#include "progress/GameInfo.h"
#include "shell/AppDelegate.h"

namespace {

// Each case launches a new app in a new world, then checks three things that must agree: the play
// screen is running, the stored progress names the level, and the screen's own LevelId is the
// expected one.
TEST(StartLevel, TheFirstScreenIsThatLevelsPlayScreen) {
    const std::string shippedFile = std::string(LUMARIX_TEST_ASSETS_DIR) + "levels/level_2_5.umm";
    struct Case {
        std::string level;
        int complexity;  // the stored level afterwards
        int index;
        const char* log;  // a line the start must log, or null
    };
    // A pair that names no level is logged and leaves the stored 0:0 in force. A layout file also
    // leaves it at 0:0, as a file has no complexity and index to store.
    const Case cases[] = {
        {"1:3", 1, 3, nullptr},
        {"2:5", 2, 5, nullptr},
        {"9:9", 0, 0, "AppDelegate: there is no level 9:9; the stored level starts"},
        {"0:100000", 0, 0, "AppDelegate: there is no level 0:100000; the stored level starts"},
        {shippedFile, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        HeadlessGame world(HeadlessGame::builtAssets(), "start_level");
        AppDelegate app;
        // The level has to be set before launch, because the first running scene is already
        // expected to be its play screen.
        app.setStartLevel(c.level);
        ASSERT_TRUE(world.harness->launch(app)) << c.level;
        lx::Scene* scene = world.harness->runningScene();
        ASSERT_NE(scene, nullptr) << c.level;
        auto* game = dynamic_cast<GameScene*>(scene->getChildByName(PausableScreen::kNodeName));
        ASSERT_NE(game, nullptr) << c.level << ": the first frame is not the play screen";
        EXPECT_TRUE(game->hasBoard()) << c.level;
        EXPECT_EQ(GameInfo::getInstance()->gameComplexity, c.complexity) << c.level;
        EXPECT_EQ(GameInfo::getInstance()->level, c.index) << c.level;
        if (c.log != nullptr) {
            EXPECT_TRUE(world.harness->logContains(c.log)) << c.level;
        }
        if (c.level == shippedFile) {
            // The stored pair is 0:0 for this case too, so the tile count is what shows that the
            // file was dealt.
            EXPECT_EQ(MTilesManager::getInstance()->getTiles().size(), 120u)
                << "the file's layout is dealt, not level 0:2's 40 tiles";
            EXPECT_EQ(game->getLevel(),
                      LevelId::layoutFile(shippedFile, MTilesManager::getInstance()->getLayoutDigest()));
            EXPECT_NE(game->getLevel().digest(), 0u);
        } else {
            // For 9:9 and 0:100000 this expects shipped level 0:0, the fallback, and not the pair
            // asked for.
            EXPECT_EQ(game->getLevel(), LevelId::shipped(c.complexity, c.index));
        }
    }
}

}  // namespace
