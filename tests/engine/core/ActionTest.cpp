/*
 * Checks the timing and the end values of node actions by running them in a headless scene and
 * reading the node back after a known time. Apart from the easing curves, which are plain
 * functions, each test builds its own Stage, starts actions on its node, moves time on with step()
 * or advance() and compares. A step lasts 1/60 s, so the expected frames and positions can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/EaseActions.h"
#include "engine/Easing.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

using lx::Vec2;

// The harness is a member, so it is already built when the constructor body creates the scene and
// the node. The node is in the running scene before a test starts, and actions therefore begin to
// count time at once.
struct Stage {
    lx::TestHarness harness;
    lx::Scene* scene = nullptr;
    lx::Node* node = nullptr;
    Stage() {
        scene = lx::Scene::create();
        node = lx::Node::create();
        scene->addChild(node);
        harness.runScene(scene);
    }
};

// The parts last 0.15 s + 0.1 s = 0.25 s, which is 15 frames at 1/60 s. The callback takes no
// time, so it has to fire in the same frame in which the second scaling ends, not one frame later.
TEST(Actions, SequenceEndsExactlyAfterItsTotalDuration) {
    Stage s;
    int doneAtFrame = -1;
    // Declared outside the loop because the callback captures it by reference and copies the frame
    // number that is current when it fires.
    int frame = 0;
    s.node->runAction(lx::Sequence::create(lx::ScaleTo::create(0.15f, 1.2f), lx::ScaleTo::create(0.1f, 1.0f),
                                           lx::CallFunc::create([&] { doneAtFrame = frame; })));
    for (frame = 1; frame <= 30; ++frame) {
        s.harness.step();
        if (frame == 9) {
            EXPECT_NEAR(s.node->getScale(), 1.2f, 1e-5);  // 0.15 s in: the first part is done
        }
    }
    EXPECT_EQ(doneAtFrame, 15);
    EXPECT_FLOAT_EQ(s.node->getScale(), 1.0f);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

TEST(Actions, RelativeMovesAddUpExactly) {
    Stage s;
    s.node->setPosition(100, 100);
    // Both moves run at the same time on different axes and with different lengths. Each must add
    // its own share without overwriting the other's: 100 + 300 = 400 across and 100 - 50 = 50 up.
    s.node->runAction(lx::MoveBy::create(0.5f, Vec2(300, 0)));
    s.node->runAction(lx::MoveBy::create(0.3f, Vec2(0, -50)));
    s.harness.advance(1.0f);
    EXPECT_FLOAT_EQ(s.node->getPositionX(), 400);
    EXPECT_FLOAT_EQ(s.node->getPositionY(), 50);

    // Repeated relative moves do not drift.
    s.node->runAction(lx::Repeat::create(lx::MoveBy::create(0.1f, Vec2(10, 0)), 12));
    // Twelve rounds of 0.1 s need 1.2 s, so 2 s is enough. The node starts at 400 and gains 12 *
    // 10 = 120.
    s.harness.advance(2.0f);
    EXPECT_NEAR(s.node->getPositionX(), 520, 1e-3);
}

TEST(Actions, RepeatForeverCarriesTimeOverAndNeverEnds) {
    Stage s;
    s.node->runAction(lx::RepeatForever::create(lx::RotateBy::create(1.0f, 360)));
    s.harness.advance(2.5f);
    // 2.5 s at 360 degrees a second make 900 degrees, and 900 - 2 * 360 = 180. Taking the
    // remainder keeps the check valid whether or not the node stores full turns.
    EXPECT_NEAR(std::fmod(s.node->getRotation(), 360.0f), 180.0f, 0.01f);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 1u);
}

TEST(Actions, RepeatRunsItsActionTheGivenNumberOfTimes) {
    Stage s;
    int calls = 0;
    // The rounds end at 0.1, 0.2 and 0.3 s. After 0.25 s two calls have been made, and the extra
    // second shows that the count stops at three.
    s.node->runAction(lx::Repeat::create(
        lx::Sequence::create(lx::DelayTime::create(0.1f), lx::CallFunc::create([&] { ++calls; })), 3));
    s.harness.advance(0.25f);
    EXPECT_EQ(calls, 2);
    s.harness.advance(1.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

TEST(Actions, ToActionsAndTheirEnds) {
    Stage s;
    s.node->setRotation(350);
    s.node->setOpacity(0);
    s.node->setColor(lx::Color3B(255, 255, 255));
    // Spawn runs its parts side by side, so the five properties change during the same 0.2 s.
    s.node->runAction(lx::Spawn::create(lx::RotateTo::create(0.2f, 10), lx::FadeIn::create(0.2f),
                                        lx::TintTo::create(0.2f, 100, 50, 0), lx::MoveTo::create(0.2f, Vec2(5, 6)),
                                        lx::ScaleTo::create(0.2f, 2.0f, 3.0f)));
    s.harness.advance(0.1f);
    // From 350 to 10 the short way is +20 degrees, so halfway the rotation is 350 + 10 = 360. The
    // long way would be -340 and give 180 here.
    EXPECT_NEAR(s.node->getRotation(), 360.0f, 0.01f);  // the short way round
    s.harness.advance(0.2f);
    // The rotation is not wrapped back into one turn: it ends at 350 + 20 = 370, which looks the
    // same as the requested 10.
    EXPECT_NEAR(s.node->getRotation(), 370.0f, 0.01f);
    EXPECT_EQ(s.node->getOpacity(), 255);
    EXPECT_EQ(s.node->getColor(), lx::Color3B(100, 50, 0));
    EXPECT_EQ(s.node->getPosition(), Vec2(5, 6));
    EXPECT_FLOAT_EQ(s.node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(s.node->getScaleY(), 3.0f);

    s.node->runAction(lx::RotateBy::create(0.5f, lx::Vec3(-20, 0, 0)));
    s.harness.advance(0.5f);
    EXPECT_FLOAT_EQ(s.node->getRotationX(), -20.0f);
}

TEST(Actions, EasingCurvesAtSamplePoints) {
    namespace e = lx::easing;
    struct Case {
        const char* name;
        float value;
        float expected;
    };
    // The values follow from the formulas. With rate 2, easeIn is 0.5^2 = 0.25 and easeOut is the
    // square root of 0.25 = 0.5. easeInOut joins two halves: 0.5 * (2 * 0.25)^2 = 0.125, and its
    // mirror image 1 - 0.125 = 0.875. The back curves leave the range 0 to 1 on purpose, by the
    // same 0.0876975 at either end.
    const Case cases[] = {
        {"sineInOut 0.25", e::sineInOut(0.25f), 0.1464466f},
        {"sineInOut 0.5", e::sineInOut(0.5f), 0.5f},
        {"easeIn 0.5 rate 2", e::easeIn(0.5f, 2.0f), 0.25f},
        {"easeOut 0.25 rate 2", e::easeOut(0.25f, 2.0f), 0.5f},
        {"easeInOut 0.25 rate 2", e::easeInOut(0.25f, 2.0f), 0.125f},
        {"easeInOut 0.75 rate 2", e::easeInOut(0.75f, 2.0f), 0.875f},
        {"backIn 0.5", e::backIn(0.5f), -0.0876975f},
        {"backOut 0.5", e::backOut(0.5f), 1.0876975f},
        {"elasticOut 0.5 period 0.3", e::elasticOut(0.5f, 0.3f), 1.015625f},
        {"elasticOut 1", e::elasticOut(1.0f, 0.3f), 1.0f},
        {"bounceOut 0.5", e::bounceOut(0.5f), 0.765625f},
        {"bounceOut 0.9", e::bounceOut(0.9f), 0.988125f},
        {"bounceOut 1", e::bounceOut(1.0f), 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, c.expected, 1e-4) << c.name;
}

TEST(Actions, EaseWrapsTheActionAndLandsOnTheEnd) {
    Stage s;
    // The ease bends the progress handed to the inner move. Halfway, backOut(0.5) = 1.0876975, so
    // x is 100 * 1.0876975, beyond the target, and progress must not be clamped to 1.
    s.node->runAction(lx::EaseBackOut::create(lx::MoveTo::create(1.0f, Vec2(100, 0))));
    s.harness.advance(0.5f);
    EXPECT_NEAR(s.node->getPositionX(), 108.76975f, 0.01f);  // the overshoot
    s.harness.advance(0.5f);
    EXPECT_FLOAT_EQ(s.node->getPositionX(), 100.0f);
    s.node->runAction(lx::EaseElasticOut::create(lx::MoveTo::create(1.0f, Vec2(0, 0)), 0.3f));
    s.harness.advance(1.0f);
    EXPECT_FLOAT_EQ(s.node->getPositionX(), 0.0f);
}

TEST(Actions, StopAllActionsStopsOnlyThatNodesAndTagsFindThem) {
    Stage s;
    auto* other = lx::Node::create();
    s.scene->addChild(other);
    // runAction returns the action it was given, so the tag can still be set once the action is
    // running.
    auto* tagged = s.node->runAction(lx::DelayTime::create(5));
    tagged->setTag(42);
    s.node->runAction(lx::MoveBy::create(5, Vec2(1, 1)));
    other->runAction(lx::MoveBy::create(5, Vec2(1, 1)));
    EXPECT_EQ(s.node->getActionByTag(42), tagged);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 2u);
    s.node->stopActionByTag(42);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 1u);
    // One action is left on this node by now. The other node's action lasts 5 s as well, and no
    // time passes in this test, so an action can only disappear by being stopped.
    s.node->stopAllActions();
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
}

TEST(Actions, PauseHoldsActionsAndRemovalStopsThem) {
    Stage s;
    // The speed is 60 points a second: 0.5 s gives 30, the paused second adds nothing, and another
    // 0.25 s gives 45. If the pause were counted, the move would have ended at 60.
    s.node->runAction(lx::MoveBy::create(1.0f, Vec2(60, 0)));
    s.harness.advance(0.5f);
    s.node->pause();
    s.harness.advance(1.0f);
    EXPECT_NEAR(s.node->getPositionX(), 30.0f, 1e-3);
    s.node->resume();
    s.harness.advance(0.25f);
    EXPECT_NEAR(s.node->getPositionX(), 45.0f, 1e-3);

    // Removing (with cleanup) stops the node's actions; a callback may remove its own node.
    int calls = 0;
    // The callback removes the node whose sequence is still being stepped. The second callback
    // must then not run, so calls stays at 1. The check after it reads only the counter, not the
    // node.
    s.node->runAction(lx::Sequence::create(lx::DelayTime::create(0.1f), lx::CallFunc::create([&] {
                                               ++calls;
                                               s.node->removeFromParent();
                                           }),
                                           lx::CallFunc::create([&] { ++calls; })));
    s.harness.advance(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST(Actions, ActionsWaitUntilTheNodeEntersTheScene) {
    Stage s;
    lx::RefPtr<lx::Node> later = lx::Node::create();  // kept alive outside the scene
    later->runAction(lx::MoveBy::create(0.5f, Vec2(10, 0)));
    // Waits twice the length of the move. Had its clock started at runAction, x would already be
    // 10; instead the full 0.5 s is counted from addChild.
    s.harness.advance(1.0f);
    EXPECT_EQ(later->getPositionX(), 0.0f);
    s.scene->addChild(later.get());
    s.harness.advance(0.5f);
    EXPECT_FLOAT_EQ(later->getPositionX(), 10.0f);
}

}  // namespace
