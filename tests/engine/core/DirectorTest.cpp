/*
 * Drives the Director one frame at a time through a headless harness, so scene changes, queued
 * work and pausing can be checked at exact frames. Scenes append their lifecycle calls to one
 * shared list, and the tests compare that list with the expected order. The list outlives a single
 * test, so a test that compares it has to clear it first. Other tests read the visible size, the
 * recorded draw commands and the audio calls from the harness.
 */
#include "engine/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/TransitionFade.h"
#include "engine/View.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

std::vector<std::string> events;

// Each override calls the base class before it logs, so an entry means the engine's own handling
// of that step has returned.
class Tracked : public lx::Scene {
public:
    static Tracked* create(const std::string& name) {
        auto* s = lx::create<Tracked>();
        s->label = name;
        return s;
    }
    void onEnter() override {
        lx::Scene::onEnter();
        events.push_back(label + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        lx::Scene::onEnterTransitionDidFinish();
        events.push_back(label + ":entered");
    }
    void onExitTransitionDidStart() override {
        lx::Scene::onExitTransitionDidStart();
        events.push_back(label + ":leaving");
    }
    void onExit() override {
        lx::Scene::onExit();
        events.push_back(label + ":exit");
    }
    std::string label;
};

TEST(Director, FixedWidthKeepsTheFullWidth) {
    struct Case {
        float w, h, visibleHeight;
    };
    // The width is pinned to 2048 and the height follows the window's shape: 1920x1080 gives 2048
    // * 1080 / 1920 = 1152, and the tall 800x1280 gives 3276.8.
    for (Case c : {Case{2048, 1536, 1536}, Case{1920, 1080, 1152}, Case{1024, 768, 1536}, Case{800, 1280, 3276.8f}}) {
        lx::TestHarness h(lx::TestHarness::Options().frame(c.w, c.h));
        lx::Director& d = h.director();
        EXPECT_FLOAT_EQ(d.getVisibleSize().width, 2048) << c.w << "x" << c.h;
        EXPECT_NEAR(d.getVisibleSize().height, c.visibleHeight, 0.01) << c.w << "x" << c.h;
        EXPECT_EQ(d.getVisibleOrigin(), lx::Vec2::ZERO);
        EXPECT_EQ(d.getWinSize(), d.getVisibleSize());
        // A window pixel maps to design points, y up.
        lx::Vec2 p = d.getOpenGLView()->convertFrameToDesign(0, c.h);
        EXPECT_NEAR(p.x, 0, 1e-3);
        EXPECT_NEAR(p.y, 0, 1e-3);
    }
}

TEST(Director, FadeReplacesTheSceneAtItsEndInThePhoneEngineOrder) {
    lx::TestHarness h;
    events.clear();
    auto* first = Tracked::create("menu");
    h.runScene(first);
    auto* second = Tracked::create("game");
    auto* layer = lx::Layer::create();
    layer->setName("GameScene");
    second->addChild(layer);
    // Running the first scene has logged its own entry, which is dropped here so that the lists
    // below start with the replacement.
    events.clear();
    h.director().replaceScene(lx::TransitionFade::create(0.3f, second));
    h.step();
    EXPECT_EQ(events, (std::vector<std::string>{"menu:leaving", "game:enter"}));
    EXPECT_NE(h.runningScene(), second);
    // The new scene has entered but is not the running one until the fade ends, so a lookup by
    // name from the running scene misses its layer.
    EXPECT_EQ(h.runningScene()->getChildByName("GameScene"), nullptr);
    h.frames(16);  // 17 frames: not yet 0.3 s
    EXPECT_NE(h.runningScene(), second);
    h.frames(1);  // 18 frames = 0.3 s
    EXPECT_EQ(h.runningScene(), second);
    EXPECT_EQ(events, (std::vector<std::string>{"menu:leaving", "game:enter", "menu:exit", "game:entered"}));
    EXPECT_EQ(h.runningScene()->getChildByName("GameScene"), layer);
    // Another second of frames must add no event: the old scene exits once and the new one
    // finishes entering once.
    h.advance(1);
    EXPECT_EQ(events.size(), 4u);
}

TEST(Director, FadeGoesThroughBlackAndBlocksInput) {
    lx::TestHarness h;
    h.runScene(Tracked::create("a"));
    h.director().replaceScene(lx::TransitionFade::create(1.0f, Tracked::create("b")));
    h.step();
    EXPECT_FALSE(h.director().getEventDispatcher()->isEnabled());
    // With the step above this makes 30 frames of 1/60 s, half of the one-second fade.
    h.frames(29);
    // 30 frames in: the middle, where the black layer is opaque.
    const auto& cmds = h.renderer().commands();
    ASSERT_FALSE(cmds.empty());
    // The last command is drawn on top, so its colour is what covers both scenes.
    EXPECT_EQ(h.renderer().verticesOf(cmds.back())[0].color, lx::Color4B(0, 0, 0, 255));
    // Ends at about 1.1 s, past the fade, so input must be enabled again.
    h.advance(0.6f);
    EXPECT_TRUE(h.director().getEventDispatcher()->isEnabled());
}

TEST(Director, PlainReplaceTakesEffectNextFrame) {
    lx::TestHarness h;
    events.clear();
    h.runScene(Tracked::create("a"));
    auto* b = Tracked::create("b");
    h.director().replaceScene(b);
    EXPECT_NE(h.runningScene(), b);
    h.step();
    EXPECT_EQ(h.runningScene(), b);
    // Without a transition the old scene exits before the new one enters; in a fade the new one
    // enters first.
    EXPECT_EQ(events,
              (std::vector<std::string>{"a:enter", "a:entered", "a:leaving", "a:exit", "b:enter", "b:entered"}));
}

TEST(Director, WorkQueuedFromAnotherThreadRunsAtTheNextFrameOnTheMainThread) {
    lx::TestHarness h;
    h.runScene(lx::Scene::create());
    std::thread::id ranOn;
    std::thread poster([&] { h.director().runOnMainThread([&] { ranOn = std::this_thread::get_id(); }); });
    poster.join();
    // A default-constructed id stands for no thread, so this shows the work is still waiting after
    // its poster has ended. The join also makes reading the variable here free of a race.
    EXPECT_EQ(ranOn, std::thread::id());
    h.step();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

class App : public lx::Application {
public:
    bool applicationDidFinishLaunching() override {
        lx::Director::getInstance()->runWithScene(lx::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {
        lx::Director::getInstance()->stopAnimation();
        lx::AudioEngine::pauseAll();
    }
    void applicationWillEnterForeground() override {
        lx::Director::getInstance()->startAnimation();
        lx::AudioEngine::resumeAll();
    }
};

TEST(Director, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    lx::TestHarness h;
    App app;
    ASSERT_TRUE(h.launch(app));
    EXPECT_EQ(lx::Application::getInstance(), &app);
    auto* node = lx::Node::create();
    h.runningScene()->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    h.enterBackground();
    // Counted after the switch to the background, so only frames drawn while paused could change
    // it.
    unsigned int frames = h.renderer().framesDrawn();
    h.advance(1);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(h.renderer().framesDrawn(), frames);
    EXPECT_EQ(h.audio().calls().back().what, "pauseAll");
    h.enterForeground();
    // Returning to the foreground runs one frame by itself, and the second spent paused is not
    // made up with extra ticks.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(h.audio().calls().back().what, "resumeAll");
}

}  // namespace
