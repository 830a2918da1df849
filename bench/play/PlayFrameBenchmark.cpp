// One frame of the play screen on a 144-tile board with half the tiles pulsing (the hint look:
// tint and scale actions on body and face), launched as the program launches it. The time is
// the update and the draw submission into a renderer that keeps nothing; the draw-call count
// is what a batching renderer issues for that frame: one call per run of quads on one texture.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "board/MTile.h"
#include "board/MTilesManager.h"
#include "common/LevelId.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/backend/headless/TestHarness.h"
#include "play/GameScene.h"
#include "play/PausableScreen.h"
#include "progress/GameInfo.h"
#include "shell/AppDelegate.h"
#include "ui/PlaySetup.h"
#include "ui/SceneRouter.h"

namespace {

// Batches a GL renderer needs for the recorded frame: a new one wherever the texture changes,
// a stencil starts or ends, or a clip or render target opens or closes.
int batchesOf(const std::vector<lx::DrawCommand>& commands) {
    int batches = 0;
    const lx::DrawCommand* previous = nullptr;
    for (const lx::DrawCommand& command : commands) {
        if (command.kind != lx::DrawCommand::Kind::Quad && command.kind != lx::DrawCommand::Kind::Triangles) {
            previous = nullptr;
            continue;
        }
        if (previous == nullptr || previous->kind != command.kind || previous->texture != command.texture ||
            previous->stencil != command.stencil) {
            ++batches;
            if (std::getenv("LUMARIX_BENCH_LIST_BATCHES") != nullptr && command.texture != nullptr) {
                std::fprintf(stderr, "batch %d: texture %dx%d%s\n", batches, command.texture->getPixelsWide(),
                             command.texture->getPixelsHigh(), command.stencil ? " (stencil)" : "");
            }
        }
        previous = &command;
    }
    return batches;
}

void BM_PlayScreenFrame144Tiles(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("lumarix-play-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    lx::TestHarness::Options options;
    options.resourceRoot = LUMARIX_TEST_ASSETS_DIR;
    options.logToSink(true);
    lx::TestHarness harness(options);
    lx::FileUtils::getInstance()->setWritablePath(data.string() + "/");

    // The store counts the levels once the search folders are set: choose the level after launch.
    AppDelegate app;
    harness.launch(app);
    harness.advance(2.0f);
    GameInfo* info = GameInfo::getInstance();
    info->firstRun = false;
    info->gameComplexity = info->complexity = 2;
    info->level = 0;
    // From the main menu straight to the play screen of level 2:0.
    SceneRouter::goToPlay(PlaySetup::of(LevelId::shipped(2, 0)));
    harness.advance(2.0f);
    const auto* game = dynamic_cast<GameScene*>(harness.runningScene()->getChildByName(PausableScreen::kNodeName));
    const auto& tiles = MTilesManager::getInstance()->getTiles();
    if (game == nullptr || tiles.empty()) {
        state.SkipWithError("the play screen did not start");
        return;
    }
    for (size_t i = 0; i < tiles.size(); i += 2) {
        tiles[i]->runHintAnimation();
    }
    harness.step();
    const int drawCalls = batchesOf(harness.renderer().commands());

    harness.renderer().setRecording(false);
    lx::Director* director = lx::Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
    }
    state.counters["tiles"] = static_cast<double>(tiles.size());
    state.counters["drawCalls"] = drawCalls;

    MTilesManager::getInstance()->endGame();
    GameInfo::destroyInstance();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_PlayScreenFrame144Tiles)->Unit(benchmark::kMicrosecond);

}  // namespace
