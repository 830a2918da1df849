// The main menu on the headless backend, launched as the program launches it: one frame of the
// dusk (every drift, beam and tint, and the draw submission into a renderer that keeps nothing),
// and the splash's hand-over, from a new menu scene until its first frame.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/backend/headless/TestHarness.h"
#include "menus/MainMenuScene.h"
#include "progress/GameInfo.h"
#include "shell/AppDelegate.h"

namespace {

struct Stage {
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("lumarix-main-menu-bench-" + std::to_string(getpid()));
    std::unique_ptr<lx::TestHarness> harness;
    AppDelegate app;
    bool ready = false;
    // Pictures the menu draws in one frame, to show the frame was drawn whole.
    double quadsPerFrame = 0.0;

    Stage() {
        std::filesystem::create_directories(data);
        lx::TestHarness::Options options;
        options.resourceRoot = LUMARIX_TEST_ASSETS_DIR;
        options.logToSink(true);
        harness = std::make_unique<lx::TestHarness>(options);
        lx::FileUtils::getInstance()->setWritablePath(data.string() + "/");
        harness->launch(app);
        harness->advance(2.0f);
        lx::Scene* scene = harness->runningScene();
        ready = scene != nullptr && scene->getChildByName(MainMenuScene::kNodeName) != nullptr;
        lx::Director::getInstance()->setDrawEveryFrame(true);  // the drawing is what is measured
        harness->step();
        quadsPerFrame = static_cast<double>(harness->renderer().screenQuads().size());
        harness->renderer().setRecording(false);
    }
    ~Stage() {
        harness.reset();
        GameInfo::destroyInstance();
        std::filesystem::remove_all(data);
    }
};

Stage& stage() {
    static Stage instance;
    return instance;
}

void BM_MainMenuFrame(benchmark::State& state) {
    if (!stage().ready) {
        state.SkipWithError("the splash did not hand over to the main menu");
        return;
    }
    lx::Director* director = lx::Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
    }
    state.counters["quads"] = stage().quadsPerFrame;
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

// What the hand-over costs beyond the fade: the menu is built (landscape, buttons and their
// labels, panel, dragon) and its first frame runs.
void BM_MainMenuBuiltToFirstFrame(benchmark::State& state) {
    Stage& s = stage();
    if (!s.ready) {
        state.SkipWithError("the splash did not hand over to the main menu");
        return;
    }
    for (auto _ : state) {
        s.harness->runScene(MainMenuScene::createScene());
    }
}
BENCHMARK(BM_MainMenuBuiltToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
