// Frames of the game drawn by the CPU renderer into a surface of its own (1280 x 960 unless a
// size is given), launched as the program launches it (headless): the animated main menu, the
// level selection open over it (at rest, its level row gliding after flicks and run by a held
// arrow) and the 144-tile play screen, as the game draws them (only what changed, over the last
// frame) and drawn whole every frame, and a first game's help board swaying in 3D.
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
#include "engine/KeyCode.h"
#include "engine/backend/headless/TestHarness.h"
#include "engine/backend/soft/SoftRenderer.h"
#include "menus/LevelTable.h"
#include "menus/SelectGameDialog.h"
#include "progress/GameInfo.h"
#include "shell/AppDelegate.h"
#include "ui/PlaySetup.h"
#include "ui/SceneRouter.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 960;
// A flick across the level row every so many frames, one way then the other.
constexpr int kFramesAFlick = 75;

enum class Screen {
    MainMenu,
    LevelSelection,
    LevelRowGlide,
    LevelRowArrow,
    PlayHintPulse,
    PlayHalfTilesPulsing,
    PlayHelpBoard
};

bool isLevelSelection(Screen screen) {
    return screen == Screen::LevelSelection || screen == Screen::LevelRowGlide || screen == Screen::LevelRowArrow;
}

// The level selection opened from the main menu as a new player opens it, its guide stepped through.
LevelTable* openLevelSelection(lx::TestHarness& harness) {
    harness.key(lx::KeyCode::Enter);
    harness.advance(2.0f);
    for (int step = 0; step < 4; ++step) {
        harness.key(lx::KeyCode::Enter);
        harness.advance(0.5f);
    }
    auto* dialog = dynamic_cast<SelectGameDialog*>(harness.findByName("SelectGameDialog"));
    return dialog != nullptr ? dialog->getLevelTable() : nullptr;
}

void startPlay(lx::TestHarness& harness, Screen screen) {
    GameInfo* info = GameInfo::getInstance();
    info->firstRun = screen == Screen::PlayHelpBoard;  // a first game opens with the swaying help board
    info->gameComplexity = info->complexity = 2;
    info->level = 0;
    SceneRouter::goToPlay(PlaySetup::of(LevelId::shipped(2, 0)));
    harness.advance(2.0f);
    const auto& tiles = MTilesManager::getInstance()->getTiles();
    const size_t every = screen == Screen::PlayHintPulse ? tiles.size() : 2;
    for (size_t i = 0; screen != Screen::PlayHelpBoard && i < tiles.size(); i += every) {
        tiles[i]->runHintAnimation();
    }
}

// What the player does to the level row before frame `frame` of the measurement.
void moveRow(lx::TestHarness& harness, Screen screen, LevelTable* table, int frame) {
    const lx::Vec2 middle = lx::TestHarness::screenCenterOf(table->getClip());
    if (screen == Screen::LevelRowGlide && frame % kFramesAFlick == 0) {
        const float reach = table->getViewSize().width / 4 * ((frame / kFramesAFlick) % 2 == 0 ? -1.0f : 1.0f);
        harness.drag(middle, lx::Vec2(middle.x + reach, middle.y), 3);
    }
    if (screen == Screen::LevelRowArrow && frame == 0) {
        const lx::Vec2 arrow = lx::TestHarness::screenCenterOf(table->getRightArrow(table->getShownComplexity()));
        harness.touchDown(arrow.x, arrow.y);
    }
}

void frames(benchmark::State& state, Screen screen, bool whole) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("lumarix-soft-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    lx::TestHarness::Options options;
    options.resourceRoot = LUMARIX_TEST_ASSETS_DIR;
    options.frame(width, height).logToSink(true);
    lx::TestHarness harness(options);
    lx::FileUtils::getInstance()->setWritablePath(data.string() + "/");
    std::vector<uint32_t> surface(static_cast<size_t>(width) * static_cast<size_t>(height));
    lx::SoftRenderer renderer;
    renderer.setSurface(surface.data(), width, height, width);
    renderer.setKeepsLastFrame(!whole);
    lx::Director* director = lx::Director::getInstance();
    {
        AppDelegate app;
        harness.launch(app);
        director->setRenderer(&renderer);
        director->setDrawEveryFrame(whole);
        harness.advance(2.0f);
        LevelTable* table = isLevelSelection(screen) ? openLevelSelection(harness) : nullptr;
        if (screen != Screen::MainMenu && !isLevelSelection(screen)) {
            startPlay(harness, screen);
        }
        if ((isLevelSelection(screen) && table == nullptr) ||
            (screen >= Screen::PlayHintPulse && MTilesManager::getInstance()->getTiles().empty())) {
            state.SkipWithError("the screen did not open");
            return;
        }
        harness.advance(0.5f);
        renderer.windowShown();
        double drawn = 0.0;
        int count = 0;
        for (auto _ : state) {
            if (table != nullptr) {
                state.PauseTiming();
                moveRow(harness, screen, table, count);
                state.ResumeTiming();
            }
            director->mainLoop(1.0f / 60.0f);
            for (const lx::SoftRenderer::WindowPart& part : renderer.windowPartsDrawn()) {
                drawn += static_cast<double>(part.width) * part.height;
            }
            drawn += renderer.windowDrawnWhole() ? static_cast<double>(width) * height : 0.0;
            renderer.windowShown();
            ++count;
        }
        state.counters["pixels"] = drawn / (static_cast<double>(width) * height * count);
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
void BM_SoftLevelSelection(benchmark::State& state) {
    frames(state, Screen::LevelSelection, false);
}
void BM_SoftLevelRowGlide(benchmark::State& state) {
    frames(state, Screen::LevelRowGlide, false);
}
void BM_SoftLevelRowArrow(benchmark::State& state) {
    frames(state, Screen::LevelRowArrow, false);
}
// The window's width and height: 1280 x 960, and for the moving screens also the largest size
// the footprint script measures.
void oneSize(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({kWidth, kHeight})->Unit(benchmark::kMillisecond);
}
void twoSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({kWidth, kHeight})->Args({2560, 1440})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_SoftMainMenu)->Apply(twoSizes);
BENCHMARK(BM_SoftMainMenuWhole)->Apply(oneSize);
BENCHMARK(BM_SoftLevelSelection)->Apply(twoSizes);
BENCHMARK(BM_SoftLevelRowGlide)->Apply(twoSizes);
BENCHMARK(BM_SoftLevelRowArrow)->Apply(twoSizes);
BENCHMARK(BM_SoftPlayHintPulse)->Apply(oneSize);
BENCHMARK(BM_SoftPlayHalfTilesPulsingWhole)->Apply(oneSize);
BENCHMARK(BM_SoftPlayHelpBoard)->Apply(oneSize);

}  // namespace
