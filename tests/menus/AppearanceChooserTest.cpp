/*
 * Drives the background and tile set choosers of the select-game dialog with taps and passing
 * time, then compares the shown item, the stored GameInfo and where the miniatures stand. Each
 * test gives SelectGameWorld a function that sets the stored state, and lets time run before it
 * measures what slides or shakes.
 */
#include "menus/AppearanceChooser.h"

#include <cmath>

#include <gtest/gtest.h>

#include "SelectGameWorld.h"
#include "progress/GameInfo.h"

namespace {

void returningPlayer(GameInfo& info) {
    info.firstRun = false;
}

// Relies on the order of the menu's children: left arrow first, right arrow last.
lx::Node* arrow(AppearanceChooser* chooser, bool right) {
    const auto& arrows = chooser->getArrowsMenu()->getChildren();
    return right ? arrows.back() : arrows.front();
}

TEST(AppearanceChooser, ArrowsWrapAroundBothStrips) {
    // Backgrounds run from 0 to 6 and tile sets from 0 to 4; a step past one end comes out at the
    // other. The last case is a plain step inside the strip.
    const struct {
        const char* name;
        bool tileSets;
        int start;
        bool right;
        int expected;
    } cases[] = {
        {"background 6 right", false, 6, true, 0}, {"background 0 left", false, 0, false, 6},
        {"tile set 4 right", true, 4, true, 0},    {"tile set 0 left", true, 0, false, 4},
        {"tile set 1 right", true, 1, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectGameWorld w([&c](GameInfo& info) {
            info.firstRun = false;
            (c.tileSets ? info.tileSet : info.background) = c.start;
        });
        AppearanceChooser* chooser = c.tileSets ? w.dialog()->getTileSetChooser() : w.dialog()->getBackgroundChooser();
        ASSERT_EQ(chooser->getShownItem(), c.start);
        w.tap(arrow(chooser, c.right));
        w.harness().advance(0.5f);
        EXPECT_EQ(chooser->getShownItem(), c.expected);
        EXPECT_EQ(c.tileSets ? w.info().tileSet : w.info().background, c.expected);
        // The shown miniature sits on the frame's centre, its neighbours one frame width away.
        const auto& minis = chooser->getMinis();
        const float frameWidth = chooser->getFrame()->getContentSize().width;
        // With item 2 shown, miniature 0 belongs at -2 frame widths, 2 at 0 and 3 at +1. The cast
        // to float also keeps the subtraction from wrapping round as an unsigned value.
        for (size_t i = 0; i < minis.size(); ++i) {
            EXPECT_NEAR(minis[i]->getPositionX(), (static_cast<float>(i) - c.expected) * frameWidth, 0.01f);
        }
    }
}

TEST(AppearanceChooser, LockedBackgroundIsDarkenedAndPlayShakesItsChooserOnce) {
    SelectGameWorld w(returningPlayer);
    AppearanceChooser* backgrounds = w.dialog()->getBackgroundChooser();
    EXPECT_EQ(backgrounds->getMinis()[3]->getColor(), lx::Color3B(143, 102, 3));
    EXPECT_NE(backgrounds->getBuyMenu(3), nullptr);
    EXPECT_EQ(backgrounds->getBuyMenu(2), nullptr);
    for (int i = 0; i < 3; ++i) {
        w.tap(arrow(backgrounds, true));
    }
    w.harness().advance(0.5f);
    ASSERT_EQ(backgrounds->getShownItem(), 3);
    // The locked background is stored as the choice all the same; it is Play that refuses it.
    EXPECT_EQ(w.info().background, 3);

    const lx::Vec2 place = backgrounds->getPosition();
    w.tap(w.dialog()->getPlayItem());
    EXPECT_EQ(backgrounds->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(w.dialog()->getTileSetChooser()->getNumberOfRunningActions(), 0u);
    // A press during the shake does not restart it: it still ends 0.24 s after the first.
    w.harness().advance(0.1f);
    w.tap(w.dialog()->getPlayItem());
    // Half a shake has passed since the second press, so a restarted one would still be running
    // here.
    w.harness().advance(0.12f);
    EXPECT_EQ(backgrounds->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(backgrounds->getPositionX(), place.x, 0.01f);
    w.harness().advance(0.5f);
    EXPECT_EQ(w.playScenes, 0);

    // Its buy button leads to the shop.
    w.tap(backgrounds->getBuyMenu(3)->getChildren().front());
    w.harness().advance(0.6f);
    EXPECT_EQ(w.shopOpenings, 1);
    EXPECT_EQ(w.closings, 1);
}

TEST(AppearanceChooser, OnlyTheShownItemsBuyButtonTakesTaps) {
    SelectGameWorld w([](GameInfo& info) {
        info.firstRun = false;
        info.background = 2;
    });
    AppearanceChooser* backgrounds = w.dialog()->getBackgroundChooser();
    // Item 3 is the neighbour of the shown one: its button exists, but stays dead until the arrow
    // brings the item up.
    EXPECT_FALSE(backgrounds->getBuyMenu(3)->isEnabled());
    w.tap(arrow(backgrounds, true));
    EXPECT_TRUE(backgrounds->getBuyMenu(3)->isEnabled());
}

}  // namespace
