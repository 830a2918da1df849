// Frames of the game drawn by the CPU renderer into a 1280 x 960 surface of its own, launched
// as the program launches it (headless): the animated main menu and the 144-tile play screen,
// as the game draws them (only what changed, over the last frame) and drawn whole every frame, and
// a first game's help board swaying in 3D.
// The time is the update, the draw and the pixels; "pixels" is the share of the window drawn.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "board/MTile.h"
#include "board/MTilesManager.h"
#include "common/LevelId.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/backend/headless/TestHarness.h"
#include "engine/backend/soft/SoftRenderer.h"
#include "progress/GameInfo.h"
#include "shell/AppDelegate.h"
#include "ui/PlaySetup.h"
#include "ui/SceneRouter.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 960;

enum class Screen { MainMenu, PlayHintPulse, PlayHalfTilesPulsing, PlayHelpBoard };

void frames(benchmark::State& state, Screen screen, bool whole) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("lumarix-soft-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    lx::TestHarness::Options options;
    options.resourceRoot = LUMARIX_TEST_ASSETS_DIR;
    options.frame(kWidth, kHeight).logToSink(true);
    lx::TestHarness harness(options);
    lx::FileUtils::getInstance()->setWritablePath(data.string() + "/");
    std::vector<uint32_t> surface(static_cast<size_t>(kWidth) * kHeight);
    lx::SoftRenderer renderer;
    renderer.setSurface(surface.data(), kWidth, kHeight, kWidth);
    renderer.setKeepsLastFrame(!whole);
    lx::Director* director = lx::Director::getInstance();
    {
        AppDelegate app;
        harness.launch(app);
        director->setRenderer(&renderer);
        director->setDrawEveryFrame(whole);
        harness.advance(2.0f);
        if (screen != Screen::MainMenu) {
            GameInfo* info = GameInfo::getInstance();
            info->firstRun = screen == Screen::PlayHelpBoard;  // a first game opens with the swaying help board
            info->gameComplexity = info->complexity = 2;
            info->level = 0;
            SceneRouter::goToPlay(PlaySetup::of(LevelId::shipped(2, 0)));
            harness.advance(2.0f);
            const auto& tiles = MTilesManager::getInstance()->getTiles();
            if (tiles.empty()) {
                state.SkipWithError("the play screen did not start");
                return;
            }
            const size_t every = screen == Screen::PlayHintPulse ? tiles.size() : 2;
            for (size_t i = 0; screen != Screen::PlayHelpBoard && i < tiles.size(); i += every) {
                tiles[i]->runHintAnimation();
            }
        }
        harness.advance(0.5f);
        renderer.windowShown();
        double drawn = 0.0;
        int count = 0;
        for (auto _ : state) {
            director->mainLoop(1.0f / 60.0f);
            for (const lx::SoftRenderer::WindowPart& part : renderer.windowPartsDrawn()) {
                drawn += static_cast<double>(part.width) * part.height;
            }
            drawn += renderer.windowDrawnWhole() ? static_cast<double>(kWidth) * kHeight : 0.0;
            renderer.windowShown();
            ++count;
        }
        state.counters["pixels"] = drawn / (static_cast<double>(kWidth) * kHeight * count);
        MTilesManager::getInstance()->endGame();
        director->setRenderer(nullptr);
        GameInfo::destroyInstance();
    }
    std::filesystem::remove_all(data);
}

void BM_SoftMainMenu(benchmark::State& state) {
    frames(state, Screen::MainMenu, false);
}
void BM_SoftMainMenuWhole(benchmark::State& state) {
    frames(state, Screen::MainMenu, true);
}
void BM_SoftPlayHintPulse(benchmark::State& state) {
    frames(state, Screen::PlayHintPulse, false);
}
void BM_SoftPlayHalfTilesPulsingWhole(benchmark::State& state) {
    frames(state, Screen::PlayHalfTilesPulsing, true);
}
void BM_SoftPlayHelpBoard(benchmark::State& state) {
    frames(state, Screen::PlayHelpBoard, false);
}
BENCHMARK(BM_SoftMainMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftMainMenuWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftPlayHintPulse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftPlayHalfTilesPulsingWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftPlayHelpBoard)->Unit(benchmark::kMillisecond);

}  // namespace
