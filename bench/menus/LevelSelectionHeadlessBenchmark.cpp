// The level selection on the headless backend: one row of 31 cells drawn into their textures by
// the recording renderer's rasteriser, the own layouts' row over folders of 31 and 200 layouts,
// and a new dialog until its first frame.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "LevelSelectionBench.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/backend/headless/TestHarness.h"
#include "progress/GameInfo.h"

namespace {

// Engine, temporary folder and running scene shared by both benchmarks. The process id in the
// folder name keeps simultaneous runs apart.
struct Stage {
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("lumarix-menus-bench-" + std::to_string(getpid()));
    std::unique_ptr<lx::TestHarness> harness;
    lx::Scene* scene = nullptr;

    Stage() {
        std::filesystem::create_directories(data);
        lx::TestHarness::Options options;
        options.resourceRoot = LUMARIX_TEST_ASSETS_DIR;
        options.searchPaths = {"HDR", "sounds", "i18n", "levels"};
        options.logToSink(true);
        harness = std::make_unique<lx::TestHarness>(options);
        // Set before GameInfo is first asked for, so anything it writes through this path stays in
        // the temporary folder.
        lx::FileUtils::getInstance()->setWritablePath(data.string() + "/");
        for (const char* sheet : {"ui0.plist", "ui1.plist", "ui2.plist", "ui3.plist", "ui4.plist"}) {
            lx::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        GameInfo::getInstance();
        scene = lx::Scene::create();
        harness->runScene(scene);
    }
    ~Stage() {
        // The harness goes first, so the engine is no longer using the folder when it is deleted.
        harness.reset();
        std::filesystem::remove_all(data);
    }
};

Stage& stage() {
    // Built on the first call and kept until exit, so repeated runs of a benchmark reuse it and
    // its setup stays outside the timed loops.
    static Stage instance;
    return instance;
}

void BM_LevelRowHeadless(benchmark::State& state) {
    // Called only to have the engine running; buildRow takes nothing from the stage.
    stage();
    // Nothing to wait for: the cells are drawn on the CPU.
    LevelSelectionBench::buildRow(state, 0, [] {});
    state.counters["texture_MB_all_rows"] = LevelSelectionBench::cellTextureBytes() / (1024.0 * 1024.0);
}
BENCHMARK(BM_LevelRowHeadless)->Unit(benchmark::kMillisecond);

// Goal: a tab of 200 own layouts opens in at most twice the time of a complexity's row of 31
// (BM_LevelRowHeadless), its miniatures drawn as they scroll into the window.
void BM_MyLayoutsRowHeadless(benchmark::State& state) {
    stage();
    LevelSelectionBench::buildMyLayoutsRow(state, static_cast<int>(state.range(0)), [] {});
}
BENCHMARK(BM_MyLayoutsRowHeadless)->Arg(31)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SelectGameDialogOpenHeadless(benchmark::State& state) {
    Stage& s = stage();
    LevelSelectionBench::openDialog(state, s.scene, [&s] { s.harness->step(); });
}
BENCHMARK(BM_SelectGameDialogOpenHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
