/*
 * Runs touches, keys and the wheel through a headless harness and checks which listeners hear
 * them, in what order, and what the dispatcher still holds afterwards. Most tests build a scene,
 * run it, register listeners with the director's dispatcher and then send input. The outcome is
 * read from what the callbacks leave behind: a shared log of "name:phase" strings, tap counters or
 * captured values. Touch bookkeeping is checked through the listeners' claimed touches and the
 * dispatcher's count of active ones.
 */
#include "engine/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

using lx::Vec2;

// The callbacks hold `log` by reference and `name` by value, so the log must outlive any dispatch
// to the listener while the name may be a temporary. "began" is written even when `take` is false,
// so the log also shows who was offered a touch and declined it.
lx::EventListenerTouchOneByOne* recorder(std::vector<std::string>& log, const std::string& name, bool take,
                                         bool swallow) {
    auto* l = lx::EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [&log, name, take](lx::Touch*, lx::Event*) {
        log.push_back(name + ":began");
        return take;
    };
    l->onTouchMoved = [&log, name](lx::Touch*, lx::Event*) { log.push_back(name + ":moved"); };
    l->onTouchEnded = [&log, name](lx::Touch*, lx::Event*) { log.push_back(name + ":ended"); };
    return l;
}

// A 200 x 100 button at (x, y) in a menu placed at the origin.
lx::MenuItemSprite* button(lx::Scene* scene, float x, float y, int& taps, int z = 0) {
    auto* normal = lx::LayerColor::create(lx::Color4B(255, 255, 255, 255), 200, 100);
    // The counter is captured by reference: the caller's variable has to live as long as the
    // button can be pressed.
    auto* item = lx::MenuItemSprite::create(normal, nullptr, [&taps](lx::Ref*) { ++taps; });
    item->setPosition(x, y);
    auto* menu = lx::Menu::create(item);
    // With the menu at the origin, the item's position is also its place in the scene, so tests
    // can tap at the numbers they passed in.
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu, z);
    return item;
}

TEST(EventDispatcher, MenusComeBeforeFixedPriorityAndKeepWhatTheyTake) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    int taps = 0;
    button(scene, 500, 500, taps);
    h.runScene(scene);
    std::vector<std::string> log;
    auto* events = h.director().getEventDispatcher();
    // This listener would take the touch if it were offered, so an empty log after the first tap
    // means the menu kept it.
    events->addEventListenerWithFixedPriority(recorder(log, "game", true, false), 1);

    h.tap(500, 500);  // on the button
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(log.empty());

    h.tap(900, 900);  // beside it: the game listener gets it
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"game:began", "game:ended"}));
}

TEST(EventDispatcher, TopmostMenuFirstAndDisabledOrHiddenMenusLetTouchesThrough) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    int lower = 0, upper = 0;
    auto* lowItem = button(scene, 500, 500, lower, 1);
    auto* highItem = button(scene, 520, 500, upper, 2);
    h.runScene(scene);
    // The buttons are 200 wide and only 20 apart, so x = 510 falls on both and the z order
    // decides.
    h.tap(510, 500);
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);

    static_cast<lx::Menu*>(highItem->getParent())->setEnabled(false);
    h.tap(510, 500);
    EXPECT_EQ(lower, 1);
    // Enabled again before it is hidden, so that the next tap tests invisibility alone.
    static_cast<lx::Menu*>(highItem->getParent())->setEnabled(true);
    highItem->getParent()->setVisible(false);
    h.tap(510, 500);
    EXPECT_EQ(lower, 2);
    // The upper menu is still hidden and now the lower item is off too, so neither counter may
    // move.
    lowItem->setEnabled(false);
    h.tap(510, 500);
    EXPECT_EQ(lower, 2);
    EXPECT_EQ(upper, 1);
}

TEST(EventDispatcher, ButtonFiresOnlyWhenReleasedOnItAndShowsPressedState) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    int taps = 0;
    auto* item = button(scene, 500, 500, taps);
    auto* pressed = lx::LayerColor::create(lx::Color4B(0, 0, 0, 255), 200, 100);
    item->setSelectedImage(pressed);
    h.runScene(scene);
    h.touchDown(500, 500);
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // Sliding off already drops the pressed look, before the finger lifts; the release out here
    // then must not count as a tap.
    h.touchMove(1500, 1000);  // slid off
    EXPECT_FALSE(pressed->isVisible());
    h.touchUp(1500, 1000);
    EXPECT_EQ(taps, 0);
}

TEST(EventDispatcher, SwallowingAndPriorityOrder) {
    lx::TestHarness h;
    h.runScene(lx::Scene::create());
    auto* events = h.director().getEventDispatcher();
    std::vector<std::string> log;
    // Added in the order 3, 1, 2, so a log in the order 1, 2, 3 can only come from the priorities.
    events->addEventListenerWithFixedPriority(recorder(log, "third", true, false), 3);
    events->addEventListenerWithFixedPriority(recorder(log, "first", false, true), 1);
    events->addEventListenerWithFixedPriority(recorder(log, "second", true, false), 2);
    h.tap(10, 10);
    // "first" did not take it, so swallowing does not apply; "second" takes without swallowing.
    EXPECT_EQ(log,
              (std::vector<std::string>{"first:began", "second:began", "third:began", "second:ended", "third:ended"}));

    log.clear();
    // Priority -1 runs before the three listeners still registered. Since this one both takes and
    // swallows, they do not even log a "began".
    auto* swallower = recorder(log, "top", true, true);
    events->addEventListenerWithFixedPriority(swallower, -1);
    h.tap(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "top:ended"}));
    events->removeEventListener(swallower);
}

TEST(EventDispatcher, TouchLocationsDeltaAndMultiTouch) {
    lx::TestHarness h;
    h.runScene(lx::Scene::create());
    auto* events = h.director().getEventDispatcher();
    Vec2 start, previous, delta;
    auto* single = lx::EventListenerTouchOneByOne::create();
    single->onTouchBegan = [](lx::Touch*, lx::Event*) { return true; };
    // Each move overwrites the three values, so after a drag they describe its last step.
    single->onTouchMoved = [&](lx::Touch* t, lx::Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        delta = t->getDelta();
    };
    events->addEventListenerWithFixedPriority(single, 1);
    size_t most = 0;
    auto* multi = lx::EventListenerTouchAllAtOnce::create();
    multi->onTouchesMoved = [&](const std::vector<lx::Touch*>& touches, lx::Event*) {
        most = std::max(most, touches.size());
    };
    events->addEventListenerWithFixedPriority(multi, 2);

    // Two steps cover (100, 100) to (150, 125) to (200, 150). The last one therefore has (150,
    // 125) as its previous place and (50, 25) as its delta, while the start stays at (100, 100).
    h.drag(Vec2(100, 100), Vec2(200, 150), 2);
    EXPECT_EQ(start, Vec2(100, 100));
    EXPECT_EQ(previous, Vec2(150, 125));
    EXPECT_EQ(delta, Vec2(50, 25));
    h.pinch(Vec2(100, 100), Vec2(300, 300), Vec2(50, 50), Vec2(350, 350));
    EXPECT_EQ(most, 2u);
    EXPECT_EQ(events->activeTouchCount(), 0u);
}

TEST(EventDispatcher, AMoveReportsEveryFingerDownAsAPhoneDoes) {
    lx::TestHarness h;
    h.runScene(lx::Scene::create());
    auto* events = h.director().getEventDispatcher();
    std::vector<size_t> sizes;
    // Starts at a value no still finger has, so (0, 0) later proves that finger 0 was really
    // reported.
    Vec2 stillDelta(-1, -1);
    auto* multi = lx::EventListenerTouchAllAtOnce::create();
    multi->onTouchesMoved = [&](const std::vector<lx::Touch*>& touches, lx::Event*) {
        sizes.push_back(touches.size());
        for (lx::Touch* t : touches) {
            if (t->getId() == 0)
                stillDelta = t->getDelta();
        }
    };
    events->addEventListenerWithFixedPriority(multi, 1);
    h.touchDown(100, 100, 0);
    h.touchDown(300, 300, 1);
    h.touchMove(320, 320, 1);  // one finger per event, as a desktop backend sends them
    EXPECT_EQ(sizes, (std::vector<size_t>{2}));
    EXPECT_EQ(stillDelta, Vec2(0, 0));

    // A finger a swallowing listener took stays out of the others' moves.
    auto* taker = lx::EventListenerTouchOneByOne::create();
    taker->setSwallowTouches(true);
    // Claims finger 2 alone; fingers 0 and 1 stay with the listener for all touches.
    taker->onTouchBegan = [](lx::Touch* t, lx::Event*) { return t->getId() == 2; };
    events->addEventListenerWithFixedPriority(taker, -1);
    h.touchDown(500, 500, 2);
    // Three fingers are down, but the claimed one is left out, so the move carries two.
    h.touchMove(330, 330, 1);
    EXPECT_EQ(sizes.back(), 2u);
    h.touchUp(330, 330, 1);
    h.touchUp(100, 100, 0);
    h.touchUp(500, 500, 2);
    EXPECT_TRUE(taker->claimedTouches.empty());
    EXPECT_EQ(events->activeTouchCount(), 0u);
}

TEST(EventDispatcher, ATouchOfANodeThatLeftTheSceneIsForgottenWhenItEnds) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    // The extra reference keeps the node alive once the scene lets go of it.
    lx::RefPtr<lx::Node> owner = lx::Node::create();
    scene->addChild(owner.get());
    h.runScene(scene);
    std::vector<std::string> log;
    auto* listener = recorder(log, "node", true, true);
    h.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner.get());
    h.touchDown(5, 5);
    owner->removeFromParentAndCleanup(false);  // kept alive, out of the scene
    // The listener hears no "ended" for a node outside the scene, yet its claim on the touch must
    // still be dropped.
    h.touchUp(5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"node:began"}));
    EXPECT_TRUE(listener->claimedTouches.empty());
}

TEST(EventDispatcher, ListenersOfPausedNodesAndKeysAndWheel) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    auto* owner = lx::Node::create();
    scene->addChild(owner);
    h.runScene(scene);
    auto* events = h.director().getEventDispatcher();
    std::vector<std::string> log;
    events->addEventListenerWithSceneGraphPriority(recorder(log, "node", true, true), owner);
    owner->pause();
    h.tap(1, 1);
    EXPECT_TRUE(log.empty());
    owner->resume();
    h.tap(1, 1);
    // One tap after resuming gives two entries, "began" and "ended"; the paused tap left none.
    EXPECT_EQ(log.size(), 2u);

    std::vector<lx::KeyCode> keys;
    auto* keyboard = lx::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [&](lx::KeyCode code, lx::Event*) { keys.push_back(code); };
    events->addEventListenerWithSceneGraphPriority(keyboard, owner);
    float scrolled = 0;
    auto* mouse = lx::EventListenerMouse::create();
    mouse->onMouseScroll = [&](lx::EventMouse* e) { scrolled += e->getScrollY(); };
    events->addEventListenerWithFixedPriority(mouse, 1);
    h.key(lx::KeyCode::Back);
    h.wheel(-2, 500, 500);
    EXPECT_EQ(keys, (std::vector<lx::KeyCode>{lx::KeyCode::Back}));
    EXPECT_EQ(scrolled, -2);

    owner->removeFromParent();  // the node's listeners go with it
    h.key(lx::KeyCode::Back);
    EXPECT_EQ(keys.size(), 1u);
}

TEST(EventDispatcher, TouchEndingWhileInputIsOffIsForgotten) {
    lx::TestHarness h;
    h.runScene(lx::Scene::create());
    auto* events = h.director().getEventDispatcher();
    std::vector<std::string> log;
    auto* listener = recorder(log, "game", true, false);
    events->addEventListenerWithFixedPriority(listener, 1);
    h.touchDown(5, 5);
    events->setEnabled(false);  // as during a fade
    // The end is not delivered, which is why the final log has two "began" in a row, but the touch
    // must not stay claimed or active.
    h.touchUp(5, 5);
    events->setEnabled(true);
    EXPECT_TRUE(listener->claimedTouches.empty());
    EXPECT_EQ(events->activeTouchCount(), 0u);
    h.tap(5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"game:began", "game:began", "game:ended"}));
}

TEST(EventDispatcher, MenuCallbackMayRemoveItsOwnMenu) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    int taps = 0;
    auto* item = button(scene, 500, 500, taps);
    // Replaces the callback that `button` installed, so the counter goes up only here.
    item->setCallback([&](lx::Ref* sender) {
        ++taps;
        // The sender is the item and its parent the menu, which is thus removed while its own
        // touch is still being handled. The second tap then finds nothing to press.
        static_cast<lx::Node*>(sender)->getParent()->removeFromParent();
    });
    h.runScene(scene);
    h.tap(500, 500);
    h.tap(500, 500);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST(EventDispatcher, MenuPassesItsOpacityAndColourToItsButtons) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    int taps = 0;
    auto* item = button(scene, 500, 500, taps);
    auto* menu = item->getParent();
    h.runScene(scene);
    menu->setOpacity(128);
    menu->setColor(lx::Color3B(255, 0, 0));
    h.step();
    const auto& cmds = h.renderer().commands();
    ASSERT_EQ(cmds.size(), 1u);
    // The button's image is opaque white, so the tint shows unchanged: red 255, green and blue 0,
    // and the menu's opacity of 128 as alpha.
    EXPECT_EQ(h.renderer().verticesOf(cmds[0])[0].color, lx::Color4B(255, 0, 0, 128));
}

}  // namespace
