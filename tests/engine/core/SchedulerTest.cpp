#include "engine/Scheduler.h"

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

class Ticker : public lx::Node {
public:
    LX_CREATE(Ticker)
    void update(float dt) override {
        ++updates;
        total += dt;
    }
    int updates = 0;
    double total = 0;
};

TEST(Scheduler, UpdateIntervalAndOnceTimers) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    auto* node = Ticker::create();
    scene->addChild(node);
    h.runScene(scene);

    int seconds = 0, once = 0;
    float onceArg = 0;
    node->scheduleUpdate();
    node->schedule([&](float) { ++seconds; }, 1.0f, "clock");
    node->scheduleOnce(
        [&](float dt) {
            ++once;
            onceArg = dt;
        },
        0.9f, "next");
    h.advance(0.85f);
    EXPECT_EQ(once, 0);
    h.advance(3.2f);
    EXPECT_EQ(once, 1);
    EXPECT_NEAR(onceArg, 0.9f, 1e-6);
    EXPECT_FALSE(node->isScheduled("next"));
    EXPECT_EQ(seconds, 4);  // 4.05 s
    EXPECT_EQ(node->updates, 243);
    EXPECT_NEAR(node->total, 243.0 / 60.0, 1e-4);

    node->unschedule("clock");
    h.advance(2.0f);
    EXPECT_EQ(seconds, 4);
}

TEST(Scheduler, PauseStopsOnlyThatNodesCallbacks) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    auto* a = Ticker::create();
    auto* child = Ticker::create();
    a->addChild(child);
    scene->addChild(a);
    h.runScene(scene);
    int ticksA = 0;
    a->schedule([&](float) { ++ticksA; }, 0.5f, "tick");
    a->scheduleUpdate();
    child->scheduleUpdate();
    a->pause();
    h.advance(1.0f);
    EXPECT_EQ(ticksA, 0);
    EXPECT_EQ(a->updates, 0);
    EXPECT_EQ(child->updates, 60);
    a->resume();
    h.advance(1.0f);
    EXPECT_EQ(ticksA, 2);
}

TEST(Scheduler, CallbacksMayUnscheduleAndRescheduleThemselves) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    auto* node = lx::Node::create();
    scene->addChild(node);
    h.runScene(scene);
    int runs = 0;
    std::function<void(float)> again = [&](float) {
        ++runs;
        if (runs < 3)
            node->scheduleOnce(again, 0.1f, "again");
    };
    node->scheduleOnce(again, 0.1f, "again");
    h.advance(1.0f);
    EXPECT_EQ(runs, 3);

    node->schedule([&](float) { node->removeFromParent(); }, 0.0f, "self");
    h.advance(0.1f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace

// A timer's callback may hold the last reference to a node that has timers of its own: when the
// timer goes, that node dies and unschedules its own, which must neither free a callback twice
// nor lose the other timers.
TEST(Scheduler, ACallbackHoldingTheLastReferenceToANodeGoesCleanly) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    auto* owner = Ticker::create();
    auto* bystander = Ticker::create();
    scene->addChild(owner);
    scene->addChild(bystander);
    h.runScene(scene);
    int ticks = 0;
    bystander->schedule([&](float) { ++ticks; }, "tick");
    {
        lx::RefPtr<Ticker> held(Ticker::create());
        held->schedule([](float) {}, "own");  // never runs: the node is not in the scene
        owner->schedule([held](float) {}, "holder");
    }
    h.step();  // the frame's autoreleases go: only the callback holds the node
    ticks = 0;
    owner->removeFromParent();  // its timers go, and the held node with them
    h.advance(0.5f);
    EXPECT_EQ(ticks, 30);
    EXPECT_TRUE(bystander->isScheduled("tick"));
}
