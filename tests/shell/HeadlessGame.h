#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "board/MTilesManager.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/backend/headless/TestHarness.h"
#include "i18n/I18n.h"
#include "menus/MainMenuScene.h"
#include "play/GameFileWriter.h"
#include "progress/GameInfo.h"
#include "shell/AppDelegate.h"

// The headless engine with a writable folder of its own. On the way out it ends the board (as
// every way off the play screen does) and forgets the singletons, so the next test starts as a
// fresh run of the program would.
class HeadlessGame {
public:
    HeadlessGame(const lx::TestHarness::Options& options, const std::string& name)
        : data(std::filesystem::path(::testing::TempDir()) / ("lumarix_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        harness = std::make_unique<lx::TestHarness>(options);
        lx::FileUtils::getInstance()->setWritablePath(data.string() + "/");
    }
    ~HeadlessGame() {
        MTilesManager::getInstance()->endGame();
        GameFileWriter::shared().finish();  // nothing may still be writing into the folder
        harness.reset();
        GameInfo::destroyInstance();
        I18n::destroyInstance();
        std::filesystem::remove_all(data);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Options for the built assets at the full art scale.
    static lx::TestHarness::Options builtAssets() {
        lx::TestHarness::Options options;
        options.resourceRoot = LUMARIX_TEST_ASSETS_DIR;
        return options;
    }

    // Steps the virtual clock until `done` says so or `seconds` have passed; whether it is done.
    bool waitFor(const std::function<bool()>& done, float seconds) {
        for (float waited = 0.0f; waited < seconds && !done(); waited += lx::TestHarness::kFrame) {
            harness->step();
        }
        return done();
    }

    // Launches `app` and lets the splash hand over: the main menu then up, or null.
    MainMenuScene* launchToMainMenu(AppDelegate& app) {
        if (!harness->launch(app)) {
            return nullptr;
        }
        harness->advance(1.5f);
        lx::Scene* scene = harness->runningScene();
        return scene == nullptr ? nullptr : scene->getChildByName<MainMenuScene*>(MainMenuScene::kNodeName);
    }

    const std::filesystem::path data;
    std::unique_ptr<lx::TestHarness> harness;
};
