// The play screen's 144-tile frame drawn by the real GL renderer in a hidden 1280 x 960 window,
// half the tiles pulsing: the CPU time of update and draw submission, and the draw calls the
// renderer issued. Run under a (virtual) display; without one the benchmark is skipped.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "board/MTile.h"
#include "board/MTilesManager.h"
#include "common/LevelId.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "engine/backend/sdl/SdlView.h"
#include "play/GameScene.h"
#include "play/PausableScreen.h"
#include "progress/GameInfo.h"
#include "shell/AppDelegate.h"
#include "ui/PlaySetup.h"
#include "ui/SceneRouter.h"

namespace {

GameScene* runningGame() {
    lx::Scene* scene = lx::Director::getInstance()->getRunningScene();
    return scene == nullptr ? nullptr : dynamic_cast<GameScene*>(scene->getChildByName(PausableScreen::kNodeName));
}

void frames(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
        lx::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
}

// The game launched into a hidden window and moved on to the 144-tile level, made once.
struct Stage {
    bool ready = false;
    lx::SdlView* view = nullptr;
    AppDelegate app;
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("lumarix-play-gl-bench-" + std::to_string(getpid()));

    Stage() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return;
        }
        lx::WindowOptions options;
        options.width = 1280;
        options.height = 960;
        options.visible = false;
        lx::SdlView::install(options, lx::RendererChoice::Kind::OpenGL);  // what is measured
        std::filesystem::create_directories(data);
        lx::FileUtils::getInstance()->setResourceRoot(LUMARIX_TEST_ASSETS_DIR);
        lx::FileUtils::getInstance()->setWritablePath(data.string() + "/");
        if (!app.applicationDidFinishLaunching() || lx::Director::getInstance()->getOpenGLView() == nullptr) {
            return;
        }
        view = lx::SdlView::current();
        SDL_GL_SetSwapInterval(0);
        lx::Director::getInstance()->setDrawEveryFrame(true);  // the drawing is what is measured
        frames(2.0f);
        GameInfo* info = GameInfo::getInstance();
        info->firstRun = false;
        info->gameComplexity = info->complexity = 2;
        info->level = 0;
        // From the main menu straight to the play screen of level 2:0.
        SceneRouter::goToPlay(PlaySetup::of(LevelId::shipped(2, 0)));
        frames(2.0f);
        const auto& tiles = MTilesManager::getInstance()->getTiles();
        if (runningGame() == nullptr || tiles.empty()) {
            return;
        }
        for (size_t i = 0; i < tiles.size(); i += 2) {
            tiles[i]->runHintAnimation();
        }
        frames(0.1f);
        ready = view != nullptr;
    }
    ~Stage() { std::filesystem::remove_all(data); }
};

void BM_PlayScreenFrameGl144Tiles(benchmark::State& state) {
    static Stage stage;
    if (!stage.ready) {
        state.SkipWithError("no window, OpenGL context or play screen");
        return;
    }
    lx::Director* director = lx::Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
        state.PauseTiming();
        stage.view->finish();
        state.ResumeTiming();
    }
    state.counters["tiles"] = static_cast<double>(MTilesManager::getInstance()->getTiles().size());
    state.counters["draw_calls"] = stage.view->glRenderer()->lastDrawCalls();
}
BENCHMARK(BM_PlayScreenFrameGl144Tiles)->Unit(benchmark::kMicrosecond);

}  // namespace
