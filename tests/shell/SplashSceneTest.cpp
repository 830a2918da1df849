#include "shell/SplashScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessGame.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ScreenFiles.h"
#include "engine/Sprite.h"
#include "engine/TransitionFade.h"
#include "menus/MainMenuScene.h"
#include "shell/AppDelegate.h"
#include "ui/SceneRouter.h"

namespace {

namespace fs = std::filesystem;

// The splash on the built assets, at either art scale, with a writable folder of its own.
class SplashSceneTest : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override {
        auto options = HeadlessGame::builtAssets();
        options.contentScaleFactor = GetParam();
        options.searchPaths = {GetParam() < 1.0f ? "HD" : "HDR", "sounds", "i18n", "levels"};
        game = std::make_unique<HeadlessGame>(options, "splash");
        harness = game->harness.get();
        // The splash hands over to home, which the application object sets up at launch.
        AppDelegate::installSceneMakers();
        harness->runScene(SplashScene::createScene());
    }
    void TearDown() override { game.reset(); }

    SplashScene* splash() {
        lx::Scene* scene = harness->runningScene();
        return scene == nullptr || scene->getChildren().empty()
                   ? nullptr
                   : dynamic_cast<SplashScene*>(scene->getChildren().front());
    }
    lx::Sprite* logo() {
        SplashScene* layer = splash();
        return layer == nullptr || layer->getChildren().empty()
                   ? nullptr
                   : dynamic_cast<lx::Sprite*>(layer->getChildren().front());
    }

    std::unique_ptr<HeadlessGame> game;
    lx::TestHarness* harness = nullptr;
};

TEST_P(SplashSceneTest, TheLogoSpringsPastFullSizeAndSettles) {
    const float scale = GetParam();
    ASSERT_NE(splash(), nullptr);
    EXPECT_EQ(splash()->getColor(), lx::Color3B(255, 255, 255));
    lx::Sprite* sprite = logo();
    ASSERT_NE(sprite, nullptr);
    const lx::Size visible = lx::Director::getInstance()->getVisibleSize();
    EXPECT_NEAR(sprite->getPosition().x, 0.5f * visible.width, 0.01f);
    EXPECT_NEAR(sprite->getPosition().y, 0.55f * visible.height, 0.01f);

    // One frame of the 0.15 s rise from a tenth has run since the start.
    EXPECT_NEAR(sprite->getScale(), scale * (0.1f + 1.1f / 9.0f), 0.001f);
    harness->advance(0.15f - lx::TestHarness::kFrame);
    EXPECT_NEAR(sprite->getScale(), 1.2f * scale, 0.01f);
    harness->advance(0.1f);
    EXPECT_NEAR(sprite->getScale(), 1.0f * scale, 0.001f);
    harness->advance(0.2f);
    EXPECT_NEAR(sprite->getScale(), 1.0f * scale, 0.001f);
}

TEST_P(SplashSceneTest, HandsOverOnceThroughAThreeTenthsFade) {
    harness->advance(0.85f);
    ASSERT_NE(splash(), nullptr);

    harness->advance(0.1f);
    auto* fade = dynamic_cast<lx::TransitionFade*>(harness->runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.3f);
    lx::Scene* home = fade->getInScene();

    ASSERT_NE(home, nullptr);
    EXPECT_NE(home->getChildByName(MainMenuScene::kNodeName), nullptr);
    harness->advance(0.3f);
    EXPECT_EQ(harness->runningScene(), home);
    harness->advance(2.0f);
    EXPECT_EQ(harness->runningScene(), home);
    // The store was created on the way: it looked for its file in the writable folder.
    EXPECT_TRUE(
        harness->logContains("GameInfo: Can not open file " + game->data.string() + "/com.orvel.lumarix.settings"));
}

// Where files come screen by screen, the splash waits for those of the screen it hands over to:
// the home screen's on a first run, the play screen's when a game was left in the middle. A
// stored game that does not come back (damaged here) still leads home, after its files.
TEST_P(SplashSceneTest, WaitsForTheFilesOfTheScreenItHandsOverTo) {
    struct Case {
        const char* name;
        const char* storedGame;  // null: none
        std::vector<std::string> fetched;
    };
    const Case cases[] = {
        {"first run", nullptr, {SceneRouter::kHomeFiles}},
        {"a damaged stored game", "not a game", {SceneRouter::kPlayFiles, SceneRouter::kHomeFiles}},
    };
    for (const Case& c : cases) {
        if (splash() == nullptr) {
            harness->runScene(SplashScene::createScene());  // the case before went home
        }
        const fs::path gameFile = game->data / "com.orvel.lumarix.game";
        fs::remove(gameFile);
        if (c.storedGame != nullptr) {
            std::ofstream(gameFile) << c.storedGame;
        }
        std::vector<std::string> fetched;
        std::vector<lx::ScreenFiles::Ready> waiting;
        lx::ScreenFiles::setFetcher([&](const std::string& screen, lx::ScreenFiles::Ready ready) {
            fetched.push_back(screen);
            waiting.push_back(std::move(ready));
        });
        harness->advance(SplashScene::kNextSceneDelay + 0.5f);
        ASSERT_NE(splash(), nullptr) << c.name << ": the splash stays while the files come";
        // Each fetch ends when the test says so; a screen that does not come back asks for the next.
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            auto ready = std::move(waiting[i]);
            ready();
        }
        lx::ScreenFiles::setFetcher(nullptr);
        EXPECT_EQ(fetched, c.fetched) << c.name;
        harness->advance(SceneRouter::kFadeSeconds + 0.1f);
        ASSERT_NE(harness->runningScene(), nullptr);
        EXPECT_NE(harness->runningScene()->getChildByName(MainMenuScene::kNodeName), nullptr) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(ArtScales, SplashSceneTest, ::testing::Values(1.0f, 0.5f));

// The splash's first frame draws no interface sheet and waits for none; the screen it hands over
// to loads all five, in order.
TEST(SplashSheetsTest, TheScreenAfterTheSplashLoadsTheFiveInterfaceSheetsInOrder) {
    // An empty asset tree: every sheet is missing, and the log tells the order they were asked for.
    const fs::path empty = fs::path(::testing::TempDir()) / ("lumarix_nosheets_" + std::to_string(::getpid()));
    fs::create_directories(empty);
    lx::TestHarness::Options options;
    options.resourceRoot = empty.string() + "/";
    lx::TestHarness harness(options);
    AppDelegate::installSceneMakers();
    harness.runScene(SplashScene::createScene());
    harness.advance(SplashScene::kNextSceneDelay - 0.1f);
    for (const char* sheet : SplashScene::kSpriteSheets) {
        EXPECT_FALSE(harness.logContains(sheet)) << sheet << " was asked for while the splash showed";
    }
    harness.advance(0.2f);

    std::vector<std::size_t> order;
    for (const char* sheet : SplashScene::kSpriteSheets) {
        const auto& lines = harness.logLines();
        auto it = std::find_if(lines.begin(), lines.end(),
                               [sheet](const std::string& line) { return line.find(sheet) != std::string::npos; });
        ASSERT_NE(it, lines.end()) << sheet;
        order.push_back(static_cast<std::size_t>(it - lines.begin()));
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    fs::remove_all(empty);
}

}  // namespace
