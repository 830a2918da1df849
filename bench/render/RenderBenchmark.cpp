// One frame of the play screen's worst case: 300 sprites from one sheet, each moving, plus ten
// labels, at 1280 x 960. Reports the CPU time of update and draw submission, draw calls, the
// whole frame with the GPU's work finished, and the program's time to its first frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/IntervalActions.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/View.h"
#include "engine/backend/sdl/SdlView.h"
#include "engine/text/TextRasterizer.h"

namespace lx {
namespace {

constexpr int kSprites = 300;
constexpr int kLabels = 10;

Texture2D* makeSheet() {
    const int size = 512;
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const size_t pixel = i / 4;
        pixels[i] = static_cast<uint8_t>(pixel % 251);
        pixels[i + 1] = static_cast<uint8_t>((pixel / size) % 241);
        pixels[i + 2] = 180;
        pixels[i + 3] = 255;
    }
    return Texture2D::createWithData(pixels.data(), size, size);
}

Scene* makeScene() {
    Scene* scene = Scene::create();
    Texture2D* sheet = makeSheet();
    for (int i = 0; i < kSprites; ++i) {
        const float cell = 64.0f;
        const int index = i % 64;
        const int sheetRow = index / 8;
        const int row = i / 20;
        auto* sprite = Sprite::createWithTexture(sheet, Rect((index % 8) * cell, sheetRow * cell, cell, cell));
        sprite->setPosition(60.0f + (i % 20) * 100.0f, 80.0f + row * 95.0f);
        sprite->runAction(RepeatForever::create(RotateBy::create(3.0f, 360.0f)));
        sprite->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(1.0f, Vec2(20, 10)), MoveBy::create(1.0f, Vec2(-20, -10)))));
        scene->addChild(sprite);
    }
    for (int i = 0; i < kLabels; ++i) {
        auto* label = Label::createWithTTF("Level " + std::to_string(i + 1) + " 00:42",
                                           "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", 48);
        label->enableOutline(Color4B(0, 0, 0, 255), 3);
        const int row = i / 5;
        label->setPosition(200.0f + (i % 5) * 400.0f, 1350.0f + row * 80.0f);
        scene->addChild(label);
    }
    return scene;
}

// The window, the director and the scene, made once for all the frame benchmarks.
struct Stage {
    bool ready = false;
    SdlView* view = nullptr;

    Stage() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return;
        }
        WindowOptions options;
        options.width = 1280;
        options.height = 960;
        options.visible = false;
        SdlView::install(options, RendererChoice::Kind::OpenGL);  // what is measured
        View* created = View::create("Lumarix benchmark");
        if (!created) {
            return;
        }
        Director* director = Director::getInstance();
        director->setOpenGLView(created);
        created->setDesignResolutionSize(2048, 1536, ResolutionPolicy::FIXED_WIDTH);
        director->setContentScaleFactor(1.0f);
        view = SdlView::current();
        SDL_GL_SetSwapInterval(0);          // measure the work, not the display's refresh
        director->setDrawEveryFrame(true);  // the drawing is what is measured
        director->runWithScene(makeScene());
        for (int i = 0; i < 3; ++i) {
            director->mainLoop(1.0f / 60.0f);  // uploads and first rasterising happen here
        }
        ready = true;
    }
};

// The stage, or null (the benchmark marked as skipped) when no GL context can be made.
Stage* readyStage(benchmark::State& state) {
    static Stage instance;
    if (!instance.ready) {
        state.SkipWithError("no window or OpenGL context");
        return nullptr;
    }
    return &instance;
}

void BM_FrameCpu(benchmark::State& state) {
    Stage* stage = readyStage(state);
    if (!stage) {
        return;
    }
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
        state.PauseTiming();
        stage->view->finish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = stage->view->glRenderer()->lastDrawCalls();
    state.counters["quads"] = stage->view->glRenderer()->lastQuads();
}
BENCHMARK(BM_FrameCpu)->Unit(benchmark::kMillisecond);

// Takes the draw lists and does nothing with them.
class NullRenderer : public Renderer {
public:
    void draw(const DrawList&, const std::vector<RedrawRect>&) override {}
    void upload(Texture2D*) override {}
    void releasePicture(Texture2D*) override {}
};

// The same frame into a renderer that does nothing: the engine's update and scene walk alone,
// so the difference to BM_FrameCpu is the GL backend with the driver.
void BM_FrameWithoutGl(benchmark::State& state) {
    Stage* stage = readyStage(state);
    if (!stage) {
        return;
    }
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    NullRenderer null;
    director->setRenderer(&null);
    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
    }
    director->setRenderer(renderer);
}
BENCHMARK(BM_FrameWithoutGl)->Unit(benchmark::kMillisecond);

void BM_WholeFrame(benchmark::State& state) {
    Stage* stage = readyStage(state);
    if (!stage) {
        return;
    }
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
        stage->view->swapBuffers();
        stage->view->finish();
    }
    state.counters["draw_calls"] = stage->view->glRenderer()->lastDrawCalls();
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program itself, from exec to its first swapped frame (as it reports with --timing).
void BM_ProgramFirstFrame(benchmark::State& state) {
    double firstFrameMs = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const std::string command =
            std::string("'") + LUMARIX_PROGRAM + "' --showcase --window 1280x960 --frames 1 --timing 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            state.SkipWithError("cannot start the program");
            return;
        }
        std::array<char, 512> line{};
        while (fgets(line.data(), line.size(), pipe)) {
            double ms = 0.0;
            double perFrame = 0.0;
            if (std::sscanf(line.data(), "lumarix: first frame after %lf ms, then %lf", &ms, &perFrame) >= 1) {
                firstFrameMs += ms;
                ++runs;
            }
        }
        pclose(pipe);
    }
    if (runs > 0) {
        state.counters["first_frame_ms"] = firstFrameMs / runs;
    }
}
BENCHMARK(BM_ProgramFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// What a label costs when its text changes (the play clock, once a second): shaping and
// drawing one line with outline and shadow, fonts already loaded.
void BM_RasterizeLabel(benchmark::State& state) {
    TextStyle style;
    style.fontPath = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
    style.fontSize = 56;
    style.outlineWidth = 3;
    style.shadow = true;
    style.shadowOffsetX = 4;
    style.shadowOffsetY = -4;
    style.shadowBlur = 3;
    int seconds = 0;
    for (auto _ : state) {
        const std::string text =
            "Time: 0" + std::to_string(seconds / 60 % 10) + ":" + std::to_string(10 + seconds % 50);
        benchmark::DoNotOptimize(TextRasterizer::rasterize(text, style));
        ++seconds;
    }
}
BENCHMARK(BM_RasterizeLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lx
