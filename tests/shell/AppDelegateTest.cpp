/*
 * Tests the application shell: which art folder and scale it picks for a frame width, what a
 * launch sets up, and what happens on the way to the background and back. Apart from the width
 * test, each case calls launch with a frame size, which builds a temporary folder tree and a
 * headless harness and starts a real AppDelegate in it. The checks then read the engine's shared
 * objects or the harness's audio log. Those shared objects outlive a test, so TearDown destroys
 * the game's own before the folders are deleted.
 */
#include "shell/AppDelegate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "board/MTilesConfig.h"
#include "board/MTilesManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/backend/headless/TestHarness.h"
#include "i18n/I18n.h"
#include "play/PausableScreen.h"
#include "progress/FolderLock.h"
#include "progress/GameInfo.h"

namespace {

namespace fs = std::filesystem;

// The limit is 1024 inclusive: 1024 still takes the small art at half scale, and 1025 is the first
// width to take the full size. Both scales are exact in binary, so comparing floats for equality
// is sound.
TEST(AppDelegateTest, ArtFolderAndScaleFollowTheFrameWidth) {
    const struct {
        float width;
        const char* folder;
        float scale;
    } cases[] = {{640, "HD", 0.5f}, {1024, "HD", 0.5f}, {1025, "HDR", 1.0f}, {1080, "HDR", 1.0f}, {2048, "HDR", 1.0f}};
    for (const auto& c : cases) {
        const auto resources = AppDelegate::chooseResources(c.width);
        EXPECT_EQ(resources.folder, c.folder) << c.width;
        EXPECT_EQ(resources.scaleFactor, c.scale) << c.width;
    }
}

// Launches on a given frame with an empty asset tree and a writable folder of its own.
class LaunchedApp : public ::testing::Test {
protected:
    // beforeLaunch runs once the writable folder is set.
    void launch(lx::Size frame, const std::function<void()>& beforeLaunch = nullptr) {
        // Process id and test name keep parallel runs out of each other's folders, and the removal
        // below clears what an aborted run with the same id may have left.
        root = fs::path(::testing::TempDir()) / ("lumarix_app_" + std::to_string(::getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "data");
        lx::TestHarness::Options options;
        options.frameSize = frame;
        options.resourceRoot = root.string() + "/";
        harness = std::make_unique<lx::TestHarness>(options);
        // Has to come before beforeLaunch and the launch itself, because both open the progress
        // store, which is kept in this folder. The closing slash is needed as file names are
        // simply appended.
        lx::FileUtils::getInstance()->setWritablePath((root / "data").string() + "/");
        if (beforeLaunch) {
            beforeLaunch();
        }
        ASSERT_TRUE(harness->launch(app));
    }
    void TearDown() override {
        // The harness goes first, while the objects its scenes may use still exist, and the folder
        // last, once GameInfo no longer holds its lock in it.
        harness.reset();
        MTilesManager::destroyInstance();
        MTilesConfig::destroyInstance();
        GameInfo::destroyInstance();
        I18n::destroyInstance();
        fs::remove_all(root);
    }

    fs::path root;
    AppDelegate app;
    std::unique_ptr<lx::TestHarness> harness;
};

TEST_F(LaunchedApp, SetsTheDesignResolutionScaleAndSearchFoldersForASmallFrame) {
    launch({1024, 768});
    auto* director = lx::Director::getInstance();
    EXPECT_EQ(director->getContentScaleFactor(), 0.5f);
    // The design size stays at 2048 by 1536 even on a 1024 frame; the scale of 0.5 makes up for
    // the art being half as large.
    EXPECT_EQ(director->getVisibleSize().width, 2048);
    EXPECT_EQ(director->getVisibleSize().height, 1536);
    EXPECT_EQ(director->getAnimationInterval(), 1.0f / 60.0f);
    EXPECT_EQ(lx::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{"HD", "sounds", "i18n", "levels"}));
    const auto attributes = lx::View::getContextAttributes();
    EXPECT_EQ(attributes.stencil, 8);
    EXPECT_EQ(attributes.depth, 24);
}

TEST_F(LaunchedApp, AWideFrameTakesTheFullSizeArtFirst) {
    launch({1080, 1920});
    EXPECT_EQ(lx::Director::getInstance()->getContentScaleFactor(), 1.0f);
    // The same name in the art folder and in "levels": the art folder wins.
    fs::create_directories(root / "HDR");
    // The folders are filled after the launch, so this also relies on files being looked up when
    // asked for and not listed at startup.
    fs::create_directories(root / "levels");
    std::ofstream(root / "HDR" / "twice.umm") << "art";
    std::ofstream(root / "levels" / "twice.umm") << "level";
    EXPECT_EQ(lx::FileUtils::getInstance()->getStringFromFile("twice.umm"), "art");
}

// The progress is read and the data folder held from the launch on, not from whatever screen
// first asks for the store.
TEST_F(LaunchedApp, ReadsTheProgressAndHoldsTheDataFolderFromTheLaunch) {
    launch({1024, 768}, [] {
        GameInfo::getInstance()->coins = 7;
        GameInfo::getInstance()->saveToFile();
        // Without destroying the store, the later getInstance would return this same object with
        // its 7 coins, whether or not the launch had read the file.
        GameInfo::destroyInstance();
    });
    // This must be checked before getInstance is called below, since that call would create the
    // store itself if the launch had not, and hide the difference.
    FolderLock second;
    EXPECT_EQ(second.acquire((root / "data").string() + "/" + GameInfo::kFileStem + GameInfo::kLockEnding),
              FolderLock::State::Taken);
    EXPECT_EQ(GameInfo::getInstance()->coins, 7);
}

// Stands in for the play screen: counts the pause requests and pauses like the real one.
class FakePlayScreen : public lx::Layer, public PausableScreen {
public:
    // Supplies the static create used below, as for the engine's own nodes.
    LX_CREATE(FakePlayScreen)
    bool isGamePaused() const override { return paused; }
    void pauseGame() override {
        // Counted apart from the flag, because a second request would leave paused unchanged and
        // go unnoticed.
        ++pauseRequests;
        paused = true;
    }
    bool paused = false;
    int pauseRequests = 0;
};

TEST_F(LaunchedApp, GoingToTheBackgroundPausesTheGameOnceAndStopsLoopAndAudio) {
    launch({2048, 1536});
    lx::Scene* scene = lx::Scene::create();
    FakePlayScreen* screen = FakePlayScreen::create();
    // The shell finds the screen by this node name in the running scene, so the name matters as
    // much as the type.
    scene->addChild(screen, 0, PausableScreen::kNodeName);
    harness->runScene(scene);

    harness->enterBackground();
    EXPECT_EQ(screen->pauseRequests, 1);
    EXPECT_FALSE(lx::Director::getInstance()->isAnimating());
    harness->enterForeground();
    EXPECT_TRUE(lx::Director::getInstance()->isAnimating());
    // Returning restarts the loop and the sound but not the game, which stays in its pause until
    // the player ends it.
    EXPECT_TRUE(screen->paused);

    // Already in its pause dialog: no second one.
    harness->enterBackground();
    EXPECT_EQ(screen->pauseRequests, 1);
    harness->enterForeground();

    const auto& calls = harness->audio().calls();
    // Two trips to the background give two of each audio call, although the screen was asked to
    // pause only once: audio does not depend on the game's pause state.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.what == "pauseAll"; }), 2);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.what == "resumeAll"; }), 2);
}

TEST_F(LaunchedApp, WithoutAPlayScreenTheBackgroundOnlyStopsLoopAndAudio) {
    launch({2048, 1536});
    lx::Scene* scene = lx::Scene::create();
    // A node that only carries the name is no play screen.
    scene->addChild(lx::Layer::create(), 0, PausableScreen::kNodeName);
    harness->runScene(scene);
    // Drops whatever starting the scene may have logged, so the single call expected below can
    // only come from entering the background.
    harness->audio().clearCalls();

    harness->enterBackground();
    EXPECT_FALSE(lx::Director::getInstance()->isAnimating());
    ASSERT_EQ(harness->audio().calls().size(), 1u);
    EXPECT_EQ(harness->audio().calls()[0].what, "pauseAll");
    harness->enterForeground();
    EXPECT_TRUE(lx::Director::getInstance()->isAnimating());
}

}  // namespace
