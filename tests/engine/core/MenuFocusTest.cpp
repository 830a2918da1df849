#include "engine/MenuFocus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/FocusRing.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/backend/headless/TestHarness.h"

namespace lx {
namespace {

constexpr KeyModifiers kShift{true, false, false};

// A dialog of buttons named after their place, each press written down in `presses`.
struct Dialog {
    Layer* layer = nullptr;
    Menu* menu = nullptr;
    MenuFocus* focus = nullptr;
    std::vector<MenuItem*> items;
};

Dialog makeDialog(Node* parent, const std::vector<std::pair<std::string, Vec2>>& buttons,
                  std::vector<std::string>& presses) {
    Dialog dialog;
    dialog.layer = Layer::create();
    dialog.menu = Menu::create();
    dialog.menu->setPosition(Vec2::ZERO);
    for (const auto& [name, place] : buttons) {
        MenuItem* item = MenuItem::create([&presses, name = name](Ref*) { presses.push_back(name); });
        item->setContentSize(Size(200, 100));
        item->setPosition(place);
        item->setName(name);
        dialog.menu->addChild(item);
        dialog.items.push_back(item);
    }
    dialog.layer->addChild(dialog.menu);
    dialog.focus = MenuFocus::create();
    dialog.layer->addChild(dialog.focus);
    parent->addChild(dialog.layer);
    return dialog;
}

std::string focusedName(const Dialog& dialog) {
    MenuItem* item = dialog.focus->getFocusedItem();
    return item != nullptr ? item->getName() : "none";
}

// Two rows of two, added out of reading order; one button alone below.
const std::vector<std::pair<std::string, Vec2>> kGrid = {
    {"bottomRight", {1300, 600}}, {"topLeft", {700, 900}}, {"topRight", {1300, 900}},
    {"bottomLeft", {700, 620}},   {"alone", {1000, 300}},
};

class MenuFocusTest : public ::testing::Test {
protected:
    TestHarness h{TestHarness::Options()};
    Scene* scene = Scene::create();
    std::vector<std::string> presses;
};

TEST_F(MenuFocusTest, KeysMoveTheRingInReadingOrderAndByDirection) {
    const Dialog dialog = makeDialog(scene, kGrid, presses);
    h.runScene(scene);
    struct Step {
        KeyCode key;
        KeyModifiers modifiers;
        const char* focused;
    };
    for (const Step& step : {
             Step{KeyCode::Tab, {}, "topLeft"},  // the first key only shows the ring
             Step{KeyCode::Tab, {}, "topRight"},
             Step{KeyCode::Tab, {}, "bottomLeft"},  // rows within half a button count as one
             Step{KeyCode::Tab, {}, "bottomRight"}, Step{KeyCode::Tab, {}, "alone"},
             Step{KeyCode::Tab, {}, "topLeft"},  // round at the end
             Step{KeyCode::Tab, kShift, "alone"},
             Step{KeyCode::Up, {}, "bottomRight"},  // nearest that way, sideways counting double
             Step{KeyCode::Left, {}, "bottomLeft"}, Step{KeyCode::Up, {}, "topLeft"},
             Step{KeyCode::Right, {}, "topRight"},
             Step{KeyCode::Right, {}, "bottomLeft"},  // nothing that way: the next in reading order
             Step{KeyCode::Down, {}, "alone"},
             Step{KeyCode::Down, {}, "topLeft"},  // nothing below: on in reading order, round the end
             Step{KeyCode::Up, {}, "alone"},      // nothing above: back in reading order
         }) {
        h.key(step.key, step.modifiers);
        EXPECT_EQ(focusedName(dialog), step.focused) << keyCodeName(step.key);
    }
    EXPECT_TRUE(presses.empty());
}

TEST_F(MenuFocusTest, EnterAndSpacePressTheFocusedButtonAndTheRingSitsOnIt) {
    const Dialog dialog = makeDialog(scene, kGrid, presses);
    h.runScene(scene);
    h.key(KeyCode::Enter);  // no ring and no default button: shows the ring first
    EXPECT_TRUE(presses.empty());
    EXPECT_EQ(focusedName(dialog), "topLeft");
    h.key(KeyCode::Enter);
    h.key(KeyCode::Tab);
    h.key(KeyCode::Space);
    EXPECT_EQ(presses, (std::vector<std::string>{"topLeft", "topRight"}));

    MenuItem* focused = dialog.focus->getFocusedItem();
    ASSERT_NE(focused, nullptr);
    int rings = 0;
    for (Node* child : focused->getChildren()) {
        if (auto* ring = dynamic_cast<FocusRing*>(child)) {
            ++rings;
            EXPECT_EQ(ring->getStyle(), FocusRing::Style::Focus);
            EXPECT_EQ(ring->getArea(), Rect(Vec2::ZERO, focused->getContentSize()));
        }
    }
    EXPECT_EQ(rings, 1);
    EXPECT_EQ(dialog.items[1]->getChildrenCount(), 0u);  // the ring left the button it was on
}

TEST_F(MenuFocusTest, EnterPressesTheDefaultButtonWhileNoneHasTheRing) {
    const Dialog dialog = makeDialog(scene, kGrid, presses);
    dialog.focus->setDefaultItem(dialog.items[4]);
    h.runScene(scene);
    h.key(KeyCode::Enter);
    EXPECT_EQ(presses, std::vector<std::string>{"alone"});
    h.key(KeyCode::Down);  // the ring starts on the default button
    EXPECT_EQ(focusedName(dialog), "alone");
}

TEST_F(MenuFocusTest, TurnedOffHiddenAndRemovedButtonsAreSkippedAndLoseTheRing) {
    const Dialog dialog = makeDialog(scene, kGrid, presses);
    h.runScene(scene);
    dialog.items[1]->setEnabled(false);  // topLeft
    dialog.items[2]->setVisible(false);  // topRight
    h.key(KeyCode::Tab);
    EXPECT_EQ(focusedName(dialog), "bottomLeft");
    dialog.menu->removeChild(dialog.items[3]);
    EXPECT_EQ(focusedName(dialog), "none");
    h.key(KeyCode::Space);  // the ring starts again rather than pressing a button that went away
    EXPECT_TRUE(presses.empty());
    EXPECT_EQ(focusedName(dialog), "bottomRight");
    dialog.menu->setEnabled(false);  // a closing dialog: no button left, the keys still stop here
    h.step();
    EXPECT_EQ(dialog.items[0]->getChildrenCount(), 0u) << "the ring leaves a button that was turned off";
    h.key(KeyCode::Tab);
    h.key(KeyCode::Enter);
    EXPECT_EQ(focusedName(dialog), "none");
    EXPECT_TRUE(presses.empty());
}

// The newest dialog hears the keys; the screen under it hears none of the ones the dialog takes.
TEST_F(MenuFocusTest, TheTopmostDialogTakesTheKeysAndEscapeRunsItsBackAction) {
    std::vector<KeyCode> screenKeys;
    auto* screenListener = EventListenerKeyboard::create();
    screenListener->onKeyPressed = [&](KeyCode code, Event*) { screenKeys.push_back(code); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(screenListener, 1);

    Dialog below = makeDialog(scene, kGrid, presses);
    Dialog above = makeDialog(scene, {{"ok", {1000, 700}}, {"close", {1600, 1000}}}, presses);
    int belowBacks = 0;
    int aboveBacks = 0;
    below.focus->setBackAction([&] { ++belowBacks; });
    above.focus->setBackAction([&] {
        ++aboveBacks;
        above.layer->removeFromParent();
    });
    h.runScene(scene);

    h.key(KeyCode::Tab);
    EXPECT_EQ(focusedName(above), "close");
    EXPECT_EQ(focusedName(below), "none");
    h.key(KeyCode::H);  // not a dialog key: it goes on to the screen
    h.key(KeyCode::Back);
    EXPECT_EQ(aboveBacks, 1);
    EXPECT_EQ(belowBacks, 0);
    h.key(KeyCode::Tab);
    EXPECT_EQ(focusedName(below), "topLeft");
    h.key(KeyCode::Back);
    EXPECT_EQ(belowBacks, 1);
    EXPECT_EQ(screenKeys, std::vector<KeyCode>{KeyCode::H});
    Director::getInstance()->getEventDispatcher()->removeEventListener(screenListener);
}

TEST_F(MenuFocusTest, TheButtonUnderThePointerWearsTheHoverRingWhileItsMenuIsOn) {
    const Dialog dialog = makeDialog(scene, kGrid, presses);
    h.runScene(scene);
    h.hover(700, 900);
    EXPECT_EQ(dialog.menu->getHoveredItem(), dialog.items[1]);
    ASSERT_EQ(dialog.items[1]->getChildrenCount(), 1u);
    EXPECT_EQ(static_cast<FocusRing*>(dialog.items[1]->getChildren().front())->getStyle(), FocusRing::Style::Hover);
    h.hover(1300, 900);
    EXPECT_EQ(dialog.menu->getHoveredItem(), dialog.items[2]);
    EXPECT_EQ(dialog.items[1]->getChildrenCount(), 0u);
    h.hover(50, 50);
    EXPECT_EQ(dialog.menu->getHoveredItem(), nullptr);
    h.hover(1300, 900);
    dialog.menu->setEnabled(false);
    EXPECT_EQ(dialog.menu->getHoveredItem(), nullptr);
    h.hover(700, 900);
    EXPECT_EQ(dialog.menu->getHoveredItem(), nullptr);
}

// The corners of the triangles a ring drew, for checking its shape (read through a member
// pointer that only a class of the family may name).
struct RingShape : FocusRing {
    static std::vector<Vec2> corners(const FocusRing* ring) {
        constexpr auto kTriangles = &RingShape::triangles_;
        std::vector<Vec2> points;
        for (const auto& point : static_cast<const DrawNode*>(ring)->*kTriangles) {
            points.push_back(point.p);
        }
        return points;
    }
};

TEST_F(MenuFocusTest, TheHoverAndFocusRingsFollowARoundButtonsShape) {
    const Dialog dialog = makeDialog(scene, kGrid, presses);
    MenuItem* round = dialog.items[1];
    round->setContentSize(Size(100, 100));
    round->setOutlineRadius(50);
    h.runScene(scene);
    const Vec2 centre(50, 50);
    h.hover(700, 900);
    ASSERT_EQ(round->getChildrenCount(), 1u);
    auto* hoverRing = static_cast<FocusRing*>(round->getChildren().front());
    dialog.focus->handleKey(KeyCode::Tab, {});  // the first key shows the ring on the top left, the round one
    FocusRing* focusRing = nullptr;
    for (Node* child : round->getChildren()) {
        if (static_cast<FocusRing*>(child)->getStyle() == FocusRing::Style::Focus) {
            focusRing = static_cast<FocusRing*>(child);
        }
    }
    ASSERT_NE(focusRing, nullptr);
    for (const FocusRing* ring : {hoverRing, focusRing}) {
        const std::vector<Vec2> points = RingShape::corners(ring);
        ASSERT_FALSE(points.empty());
        float nearest = 1e9f;
        float farthest = 0.0f;
        for (const Vec2& p : points) {
            nearest = std::min(nearest, p.distance(centre));
            farthest = std::max(farthest, p.distance(centre));
        }
        // A circle around the button: nothing reaches further from the centre than the middle
        // of the drawn box's side, where a square's corner lies 1.41 times as far.
        EXPECT_GT(nearest, 50.0f) << "outside the button";
        EXPECT_LE(farthest, ring->getDrawnBounds().size.width * 0.5f + 0.5f);
    }
    // A square button keeps its square ring.
    h.hover(1300, 900);
    const auto* square = static_cast<FocusRing*>(dialog.items[2]->getChildren().front());
    const Rect bounds = square->getDrawnBounds();
    const std::vector<Vec2> points = RingShape::corners(square);
    EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const Vec2& p) {
        return p == Vec2(bounds.getMinX(), bounds.getMinY());
    })) << "its outer corner is drawn";
}

}  // namespace
}  // namespace lx
