// Every screen and dialog a player meets, opened at one window shape and then resized live to
// each of 4:3, 16:9, 21:9, 32:9 and portrait (a tablet's and a phone's): no two things a player
// can press (the buttons, and the thermometer beside them) may overlap, and none may hang over
// the edge of the view. The menu's landscape reaches the screen's foot, and its dialogs are as
// large as the screen allows.
// The resize comes after the screen opened, so what is checked is the refit, not a fresh build.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/BaseDialog.h"
#include "dialogs/DialogMotion.h"
#include "dialogs/ShopDialog.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "menus/MainMenuScene.h"
#include "menus/MenuLandscape.h"
#include "menus/SelectGameDialog.h"
#include "menus/SettingsPanel.h"
#include "play/GameScene.h"
#include "play/PlayWorld.h"
#include "progress/GameInfo.h"
#include "ui/MyMenuItem.h"

namespace {

// A thing a player can press, and its box on the screen.
struct Touchable {
    std::string name;
    lx::Rect box;
};

// The box round a rectangle of a node's space, taken to the scene's points by `toScreen`.
lx::Rect boundsOf(const lx::Rect& local, const std::function<lx::Vec2(const lx::Vec2&)>& toScreen) {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    bool first = true;
    for (const lx::Vec2 corner :
         {lx::Vec2(local.getMinX(), local.getMinY()), lx::Vec2(local.getMaxX(), local.getMinY()),
          lx::Vec2(local.getMinX(), local.getMaxY()), lx::Vec2(local.getMaxX(), local.getMaxY())}) {
        const lx::Vec2 point = toScreen(corner);
        left = first ? point.x : std::min(left, point.x);
        right = first ? point.x : std::max(right, point.x);
        bottom = first ? point.y : std::min(bottom, point.y);
        top = first ? point.y : std::max(top, point.y);
        first = false;
    }
    return lx::Rect(left, bottom, right - left, top - bottom);
}

// The node's box in the scene's points, after every move, scale and turn above it.
lx::Rect screenBox(const lx::Node* node) {
    return boundsOf(lx::Rect(lx::Vec2::ZERO, node->getContentSize()),
                    [node](const lx::Vec2& point) { return node->convertToWorldSpace(point); });
}

// The window a clipping node shows: its stencil's drawn shape or picture, placed by the stencil's
// own transform inside the clipping node (a stencil has no parent of its own).
lx::Rect stencilBox(const lx::ClippingNode* clipping) {
    const lx::Node* stencil = clipping->getStencil();
    const auto* shape = dynamic_cast<const lx::DrawNode*>(stencil);
    const lx::Rect local =
        shape != nullptr ? shape->getDrawnBounds() : lx::Rect(lx::Vec2::ZERO, stencil->getContentSize());
    return boundsOf(local, [clipping, stencil](const lx::Vec2& point) {
        const lx::Vec2 inClip = stencil->getParent() == nullptr
                                    ? stencil->convertToWorldSpace(point)
                                    : clipping->convertToNodeSpace(stencil->convertToWorldSpace(point));
        return clipping->convertToWorldSpace(inClip);
    });
}

lx::Rect intersection(const lx::Rect& a, const lx::Rect& b) {
    const float left = std::max(a.getMinX(), b.getMinX());
    const float right = std::min(a.getMaxX(), b.getMaxX());
    const float bottom = std::max(a.getMinY(), b.getMinY());
    const float top = std::min(a.getMaxY(), b.getMaxY());
    return lx::Rect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
}

// Shown: it and every node above it visible, and drawn with some opacity.
bool isShown(const lx::Node* node) {
    for (const lx::Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return node->getDisplayedOpacity() > 0;
}

std::string describe(const lx::Node* node) {
    if (const auto* item = dynamic_cast<const MyMenuItem*>(node)) {
        return std::string(MyMenuItem::kindName(item->getKind())) +
               (item->getName().empty() ? "" : " " + item->getName());
    }
    return node->getName().empty() ? "button" : node->getName();
}

// Inside a scrolled, clipped list a button is seen only through its window: its box is cut to
// the window, and one scrolled out of it is not there for the player.
void collect(lx::Node* node, const std::optional<lx::Rect>& clip, std::vector<Touchable>& found) {
    if (!node->isVisible()) {
        return;
    }
    std::optional<lx::Rect> window = clip;
    if (auto* clipping = dynamic_cast<lx::ClippingNode*>(node); clipping != nullptr && clipping->getStencil()) {
        const lx::Rect stencil = stencilBox(clipping);
        window = clip ? intersection(*clip, stencil) : stencil;
    }
    if (auto* item = dynamic_cast<lx::MenuItem*>(node); item != nullptr && isShown(item)) {
        lx::Rect box = screenBox(item);
        if (window) {
            box = intersection(box, *window);
        }
        if (box.size.width > 0.0f && box.size.height > 0.0f) {
            found.push_back({describe(item), box});
        }
    }
    for (lx::Node* child : node->getChildren()) {
        collect(child, window, found);
    }
}

std::string text(const lx::Rect& box) {
    std::ostringstream out;
    out << "(" << box.getMinX() << ", " << box.getMinY() << ") to (" << box.getMaxX() << ", " << box.getMaxY() << ")";
    return out.str();
}

// Overlaps of less than a point either way are edges that touch, not overlaps.
constexpr float kTolerance = 1.0f;

void expectNothingOverlaps(lx::TestHarness& harness, const char* screen) {
    SCOPED_TRACE(screen);
    std::vector<Touchable> found;
    lx::Scene* scene = harness.runningScene();
    ASSERT_NE(scene, nullptr);
    collect(scene, std::nullopt, found);
    if (auto* game = dynamic_cast<GameScene*>(scene->getChildByName(PausableScreen::kNodeName));
        game != nullptr && isShown(game->getThermometer())) {
        found.push_back({"thermometer", screenBox(game->getThermometer())});
    }
    ASSERT_FALSE(found.empty());
    const lx::Size visible = lx::Director::getInstance()->getVisibleSize();
    const lx::Rect view(-kTolerance, -kTolerance, visible.width + 2 * kTolerance, visible.height + 2 * kTolerance);
    for (size_t a = 0; a < found.size(); ++a) {
        const lx::Rect& box = found[a].box;
        // Wholly outside, it has gone away (the header and the hint button leave the finished
        // level that way); partly outside, it is cut by the screen's edge.
        const lx::Rect seen = intersection(box, view);
        const bool away = seen.size.width <= 0.0f || seen.size.height <= 0.0f;
        EXPECT_TRUE(away || (seen.size.width >= box.size.width - 0.01f && seen.size.height >= box.size.height - 0.01f))
            << found[a].name << " leaves the view: " << text(box);
        for (size_t b = a + 1; b < found.size() && !away; ++b) {
            const lx::Rect both = intersection(box, found[b].box);
            EXPECT_FALSE(both.size.width > kTolerance && both.size.height > kTolerance)
                << found[a].name << " " << text(box) << " overlaps " << found[b].name << " " << text(found[b].box);
        }
    }
}

struct Shape {
    const char* name;
    lx::Size frame;
};

const Shape kShapes[] = {
    {"4:3", {1024, 768}},   {"16:9", {1920, 1080}},    {"21:9", {2560, 1080}},
    {"32:9", {3840, 1080}}, {"portrait", {768, 1024}}, {"phone", {720, 1280}},
};

// The menu's landscape ends in drifting smoke: its foot on the screen's bottom edge, or a strip
// of the mountains' base and the sunset shows under it.
void expectSmokeAtTheFoot(const MainMenuScene* menu) {
    for (const lx::Sprite* smoke : menu->getLandscape()->getSmoke()) {
        EXPECT_LE(screenBox(smoke).getMinY(), kTolerance) << "the smoke floats above the screen's foot";
    }
}

// A dialog over the menu, where no header or hint button needs room, is as large as the screen
// lets it be: a short screen shrinks it only to leave its ropes some room above.
void expectBoardAsLargeAsTheScreenAllows(const BaseDialog* dialog) {
    ASSERT_NE(dialog, nullptr);
    const lx::Sprite* board = dialog->getBoard();
    const float room = lx::Director::getInstance()->getVisibleSize().height - 2.0f * DialogMotion::kMenuMargin;
    const float largest = std::min(board->getContentSize().height, room);
    EXPECT_GE(board->getBoundingBox().size.height, largest - kTolerance) << "the board is smaller than it need be";
}

class ScreenLayoutTest : public testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        PlayWorld::Start start;
        start.frame = otherShape();
        start.hints = 0;  // the hint button then offers the shop
        world = std::make_unique<PlayWorld>(
            std::string("layout_") + std::to_string(static_cast<int>(GetParam().frame.width)), start);
        ASSERT_NE(world->game(), nullptr);
    }
    void TearDown() override { world.reset(); }

    // Where each screen is opened before the live resize to the shape under test.
    lx::Size otherShape() const { return GetParam().frame.width == 1920 ? lx::Size(1024, 768) : lx::Size(1920, 1080); }
    void resizeTo(const lx::Size& frame) {
        lx::Director::getInstance()->getOpenGLView()->setFrameSize(frame.width, frame.height);
        harness().advance(0.5f);
    }
    // Opens a screen at the other shape, resizes to the shape under test and checks it.
    void check(const char* screen, const std::function<void()>& open) {
        resizeTo(otherShape());
        open();
        resizeTo(GetParam().frame);
        expectNothingOverlaps(harness(), screen);
    }
    lx::TestHarness& harness() { return world->harness(); }
    MyMenuItem* findItem(lx::Node* node, MyMenuItemType kind) {
        if (auto* item = dynamic_cast<MyMenuItem*>(node); item != nullptr && item->getKind() == kind) {
            return item;
        }
        for (lx::Node* child : node->getChildren()) {
            if (MyMenuItem* found = findItem(child, kind)) {
                return found;
            }
        }
        return nullptr;
    }

    std::unique_ptr<PlayWorld> world;
};

TEST_P(ScreenLayoutTest, NoTwoButtonsOverlapOrLeaveTheViewAfterALiveResize) {
    check("play screen", [] {});
    check("pause board", [this] {
        harness().key(lx::KeyCode::P);
        harness().advance(1.5f);
    });
    harness().key(lx::KeyCode::Back);  // resume
    harness().advance(1.0f);
    check("help", [this] {
        harness().key(lx::KeyCode::F1);
        harness().advance(1.5f);
    });
    harness().key(lx::KeyCode::Back);
    harness().advance(1.0f);
    check("hint offer", [this] {
        harness().tapNode(world->game()->getHintButton());
        harness().advance(1.0f);
    });
    check("shop over the play screen", [this] {
        MyMenuItem* buy = findItem(world->game(), GameBuyHint);
        ASSERT_NE(buy, nullptr);
        harness().tapNode(buy);
        harness().advance(1.5f);
        ASSERT_NE(harness().findByName("ShopDialog"), nullptr);
    });
    harness().key(lx::KeyCode::Back);
    harness().advance(1.5f);
    check("end of the level", [this] {
        ASSERT_TRUE(world->playToTheEnd());
        harness().advance(3.0f);
    });

    harness().key(lx::KeyCode::Back);  // the end board closes into the main menu
    ASSERT_NE(world->waitForMainMenu(), nullptr);
    check("main menu", [] {});
    expectSmokeAtTheFoot(world->mainMenu());
    check("settings", [this] {
        harness().key(lx::KeyCode::Back);
        harness().advance(1.0f);
        ASSERT_TRUE(world->mainMenu()->getSettingsPanel()->isOpen());
    });
    EXPECT_TRUE(world->mainMenu()->getSettingsPanel()->isOpen()) << "the panel stays down through the resize";
    harness().key(lx::KeyCode::Back);
    harness().advance(1.0f);
    check("level selection", [this] {
        harness().key(lx::KeyCode::Enter);
        harness().advance(1.5f);
        ASSERT_NE(harness().findByName("SelectGameDialog"), nullptr);
    });
    expectBoardAsLargeAsTheScreenAllows(dynamic_cast<BaseDialog*>(harness().findByName("SelectGameDialog")));
    harness().key(lx::KeyCode::Back);
    harness().advance(1.0f);
    check("shop over the main menu", [this] {
        harness().tapNode(world->mainMenu()->getShopItem());
        harness().advance(1.5f);
        ASSERT_NE(harness().findByName("ShopDialog"), nullptr);
    });
    expectBoardAsLargeAsTheScreenAllows(dynamic_cast<BaseDialog*>(harness().findByName("ShopDialog")));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutTest, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ':', 'x');
                             return name;
                         });

}  // namespace
