/*
 * Checks the queue that stands between a backend's input calls and the scene's event listeners.
 * Listeners for touch, mouse and keys are registered first and all write into one list of strings,
 * so the list shows the order across kinds as well as within one. The static queue calls then add
 * input between frames, and a single harness step must deliver it all.
 */
#include "engine/QueuedInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

// Cuts the fraction off so that points read as plain numbers. The points queued here are whole,
// and one that came back a hair short, say 9.99, would show as 9 and fail.
std::string at(const lx::Vec2& point) {
    return std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y));
}

// Whatever a backend queues reaches the scene at the next frame, not before, in the order it
// came, each kind as what it is: the desktop's and the browser's input go through this alone.
TEST(QueuedInput, ReachesTheSceneAtTheNextFrameInOrder) {
    lx::TestHarness harness;
    harness.runScene(lx::Scene::create());
    std::vector<std::string> seen;
    lx::EventDispatcher* events = harness.director().getEventDispatcher();

    auto* touches = lx::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&seen](lx::Touch* touch, lx::Event*) {
        seen.push_back("began " + std::to_string(touch->getId()) + " " + at(touch->getLocation()));
        return true;
    };
    touches->onTouchMoved = [&seen](lx::Touch* touch, lx::Event*) {
        seen.push_back("moved " + at(touch->getLocation()));
    };
    touches->onTouchEnded = [&seen](lx::Touch* touch, lx::Event*) {
        seen.push_back("ended " + at(touch->getLocation()));
    };
    // Registered by priority and not by node, so the empty scene needs nothing in it to receive
    // input.
    events->addEventListenerWithFixedPriority(touches, 1);
    auto* mouse = lx::EventListenerMouse::create();
    mouse->onMouseMove = [&seen](lx::EventMouse* event) { seen.push_back("hover " + at(event->getLocation())); };
    mouse->onMouseScroll = [&seen](lx::EventMouse* event) {
        seen.push_back("scroll " + std::to_string(static_cast<int>(event->getScrollY())) + " " +
                       at(event->getLocation()));
    };
    events->addEventListenerWithFixedPriority(mouse, 1);
    auto* keys = lx::EventListenerKeyboard::create();
    keys->onKeyPressed = [&seen](lx::KeyCode key, lx::Event*) {
        seen.push_back(std::string("pressed ") + lx::keyCodeName(key));
    };
    keys->onKeyReleased = [&seen](lx::KeyCode key, lx::Event*) {
        seen.push_back(std::string("released ") + lx::keyCodeName(key));
    };
    events->addEventListenerWithFixedPriority(keys, 1);

    lx::QueuedInput::hover({5, 6});
    lx::QueuedInput::touch(lx::TouchPhase::Began, 3, {10, 20});
    lx::QueuedInput::touch(lx::TouchPhase::Moved, 3, {30, 40});
    lx::QueuedInput::touch(lx::TouchPhase::Ended, 3, {50, 60});
    lx::QueuedInput::scroll(2, {70, 80});
    // One call stands for a whole key stroke: the expected list holds a press and a release for
    // it.
    lx::QueuedInput::key(lx::KeyCode::H, {});
    EXPECT_TRUE(seen.empty()) << "nothing reaches the scene between frames";

    // The touch's began, moved and ended all fall into this one frame, and none replaces another.
    harness.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"hover 5,6", "began 3 10,20", "moved 30,40", "ended 50,60",
                                              "scroll 2 70,80", "pressed H", "released H"}));
}

}  // namespace
