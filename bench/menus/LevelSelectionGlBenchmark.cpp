// The level selection through the real GL renderer in a hidden 2048 x 1536 window at "HDR": one
// row of 31 cells drawn into their off-screen textures (waiting for the GPU), a new dialog until
// its first frame, and the memory of the cell textures of all three rows. Run under a (virtual)
// display; without one the benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "LevelSelectionBench.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/View.h"
#include "engine/backend/sdl/SdlView.h"
#include "progress/GameInfo.h"

namespace {

struct Stage {
    bool ready = false;
    lx::SdlView* view = nullptr;
    lx::Scene* scene = nullptr;
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("lumarix-menus-gl-bench-" + std::to_string(getpid()));

    Stage() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return;
        }
        lx::WindowOptions options;
        options.width = 2048;
        options.height = 1536;
        options.visible = false;
        lx::SdlView::install(options, lx::RendererChoice::Kind::OpenGL);  // what is measured
        lx::View* glView = lx::View::create("Lumarix bench");
        if (glView == nullptr) {
            return;
        }
        lx::Director* director = lx::Director::getInstance();
        director->setOpenGLView(glView);
        glView->setDesignResolutionSize(2048, 1536, lx::ResolutionPolicy::FIXED_WIDTH);
        director->setContentScaleFactor(1.0f);
        std::filesystem::create_directories(data);
        lx::FileUtils::getInstance()->setResourceRoot(LUMARIX_TEST_ASSETS_DIR);
        lx::FileUtils::getInstance()->setWritablePath(data.string() + "/");
        lx::FileUtils::getInstance()->setSearchPaths({"HDR", "sounds", "i18n", "levels"});
        for (const char* sheet : {"ui0.plist", "ui1.plist", "ui2.plist", "ui3.plist", "ui4.plist"}) {
            lx::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        GameInfo::getInstance();
        view = lx::SdlView::current();
        SDL_GL_SetSwapInterval(0);
        scene = lx::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(1.0f / 60.0f);
        ready = view != nullptr;
    }
    ~Stage() { std::filesystem::remove_all(data); }
};

Stage& stage() {
    static Stage instance;
    return instance;
}

void BM_LevelRowGl(benchmark::State& state) {
    Stage& s = stage();
    if (!s.ready) {
        state.SkipWithError("no window or OpenGL context");
        return;
    }
    LevelSelectionBench::buildRow(state, 0, [&s] { s.view->finish(); });
    state.counters["texture_MB_all_rows"] = LevelSelectionBench::cellTextureBytes() / (1024.0 * 1024.0);
}
BENCHMARK(BM_LevelRowGl)->Unit(benchmark::kMillisecond);

// Goal: 200 own layouts in at most twice the time of BM_LevelRowGl's 31.
void BM_MyLayoutsRowGl(benchmark::State& state) {
    Stage& s = stage();
    if (!s.ready) {
        state.SkipWithError("no window or OpenGL context");
        return;
    }
    LevelSelectionBench::buildMyLayoutsRow(state, static_cast<int>(state.range(0)), [&s] { s.view->finish(); });
}
BENCHMARK(BM_MyLayoutsRowGl)->Arg(31)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SelectGameDialogOpenGl(benchmark::State& state) {
    Stage& s = stage();
    if (!s.ready) {
        state.SkipWithError("no window or OpenGL context");
        return;
    }
    LevelSelectionBench::openDialog(state, s.scene, [&s] {
        lx::Director::getInstance()->mainLoop(1.0f / 60.0f);
        s.view->finish();
    });
}
BENCHMARK(BM_SelectGameDialogOpenGl)->Unit(benchmark::kMillisecond);

}  // namespace
