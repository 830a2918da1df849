// The play screen's worst case: 300 tile sprites, each running two actions, stepped one frame
// at a time (actions + timers), and the same with the draw pass into a renderer that keeps nothing.
#include <benchmark/benchmark.h>

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EaseActions.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

constexpr int kSprites = 300;

lx::Scene* tileScene() {
    auto* scene = lx::Scene::create();
    auto* board = lx::Node::create();
    scene->addChild(board);
    for (int i = 0; i < kSprites; ++i) {
        auto* tile = lx::Sprite::createWithTexture(lx::Texture2D::placeholder());
        // Twenty tiles to a row, fifteen rows: tile 47 falls in row 2, column 7, at x = 100 + 7 *
        // 90 = 730 and y = 100 + 2 * 90 = 280.
        const int row = i / 20;
        tile->setPosition(static_cast<float>(100 + (i % 20) * 90), static_cast<float>(100 + row * 90));
        // Five z orders taken in turn, so tiles aren't drawn in the order they are added: tile 5
        // (z 0) goes beneath tile 4 (z 4).
        board->addChild(tile, i % 5);
        // The second move undoes the first, so each 0.8 s round ends where it began and tiles
        // don't drift, however long the run.
        tile->runAction(lx::RepeatForever::create(
            lx::Sequence::create(lx::EaseSineInOut::create(lx::MoveBy::create(0.4f, lx::Vec2(30, 10))),
                                 lx::MoveBy::create(0.4f, lx::Vec2(-30, -10)))));
        // Nothing raises the opacity again: from the second round on, the fade runs from 200 to
        // 200.
        tile->runAction(lx::RepeatForever::create(lx::Sequence::create(
            lx::ScaleTo::create(0.3f, 1.1f), lx::ScaleTo::create(0.3f, 1.0f), lx::FadeTo::create(0.2f, 200))));
    }
    return scene;
}

void BM_UpdateFrame300Sprites(benchmark::State& state) {
    lx::TestHarness h(lx::TestHarness::Options().logToSink(true));
    h.runScene(tileScene());
    lx::Director* d = lx::Director::getInstance();
    for (auto _ : state) {
        // Stepping these two directly, not through mainLoop, leaves the draw pass out of the time.
        d->getScheduler()->update(1.0f / 60.0f);
        d->getActionManager()->update(1.0f / 60.0f);
    }
    state.counters["actions"] = static_cast<double>(d->getActionManager()->getNumberOfRunningActions());
}
BENCHMARK(BM_UpdateFrame300Sprites)->Unit(benchmark::kMicrosecond);

void BM_WholeFrame300Sprites(benchmark::State& state) {
    lx::TestHarness h(lx::TestHarness::Options().logToSink(true));
    h.renderer().setRecording(false);
    h.runScene(tileScene());
    lx::Director* d = lx::Director::getInstance();
    for (auto _ : state)
        d->mainLoop(1.0f / 60.0f);
}
BENCHMARK(BM_WholeFrame300Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace
