/*
 * Checks the harness itself: finding a node by name, tapping it, telling whether it is shown, and
 * counting simulated time and frames.
 */
#include "engine/backend/headless/TestHarness.h"

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"

namespace {

TEST(TestHarness, TapsNodesFindsThemAndCountsTime) {
    lx::TestHarness h(lx::TestHarness::Options().frame(1920, 1080));
    auto* scene = lx::Scene::create();
    int taps = 0;
    auto* item = lx::MenuItemSprite::create(lx::LayerColor::create(lx::Color4B::WHITE, 100, 40), nullptr,
                                            [&](lx::Ref*) { ++taps; });
    item->setName("play");
    item->setPosition(300, 900);  // near the top of a 1152-point-high screen
    item->setScale(0.5f);
    auto* menu = lx::Menu::create(item);
    // With the menu at zero, the item's position in the menu is also its position on the screen.
    menu->setPosition(lx::Vec2::ZERO);
    scene->addChild(menu);
    h.runScene(scene);

    EXPECT_EQ(h.findByName("play"), item);
    EXPECT_TRUE(lx::TestHarness::isShown(item));
    h.tapNode(item);
    EXPECT_EQ(taps, 1);
    // The item's own flag stays on, so isShown has to look at the parents as well.
    menu->setVisible(false);
    EXPECT_FALSE(lx::TestHarness::isShown(item));

    double before = h.now();
    h.advance(0.5f);
    EXPECT_NEAR(h.now() - before, 0.5, 1e-6);
    EXPECT_EQ(h.director().getTotalFrames(), 33u);  // 1 to enter, 2 for the tap, 30 for half a second
}

}  // namespace
