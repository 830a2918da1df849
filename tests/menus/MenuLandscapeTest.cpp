#include "menus/MenuLandscape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MenuWorld.h"
#include "board/RepeatableDeal.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "menus/MainMenuScene.h"

namespace {

class MenuLandscapeTest : public testing::Test {
protected:
    MenuLandscape* open() { return world.openMenu()->getLandscape(); }
    lx::Size visible() { return world.harness().director().getVisibleSize(); }

    MenuWorld world;
};

// The turns of the star sheets (and of any other sprite) as flips across and up.
std::vector<bool> turnsOf(const MenuLandscape* landscape) {
    std::vector<bool> turns;
    for (const lx::Node* child : landscape->getChildren()) {
        if (const auto* sprite = dynamic_cast<const lx::Sprite*>(child)) {
            turns.push_back(sprite->isFlippedX());
            turns.push_back(sprite->isFlippedY());
        }
    }
    return turns;
}

// A scripted run names a deal seed: its sky must repeat, so the stars are turned by that seed and
// not by the clock's seconds (which would give two seeds within a second the same sky).
TEST_F(MenuLandscapeTest, ADealSeedTurnsTheStarsTheSameWayEveryTime) {
    const lx::Size size = visible();
    std::vector<std::vector<bool>> skies;
    for (const char* seed : {"1", "2", "3", "1"}) {
        setenv(RepeatableDeal::kSeedVariable, seed, 1);
        MenuLandscape* landscape = MenuLandscape::create(size);
        ASSERT_NE(landscape, nullptr);
        skies.push_back(turnsOf(landscape));
    }
    unsetenv(RepeatableDeal::kSeedVariable);
    EXPECT_EQ(skies[0], skies[3]) << "the same seed, the same sky";
    EXPECT_TRUE(skies[0] != skies[1] || skies[1] != skies[2]) << "the seed, not the clock, turns them";
}

TEST_F(MenuLandscapeTest, ACloudPastTheRightEdgeByHalfItsWidthComesBackFromTheLeft) {
    MenuLandscape* landscape = open();
    for (int index = 0; index < MenuLandscape::kCloudCount; ++index) {
        SCOPED_TRACE("cloud " + std::to_string(index + 1));
        lx::Sprite* cloud = landscape->getClouds()[index];
        const float half = 0.5f * cloud->getContentSize().width;
        const float step = landscape->getCloudSpeed(index) * lx::TestHarness::kFrame;
        const float y = cloud->getPositionY();
        // Half a frame's travel short of the limit, so the next step must cross it. With a view
        // 2048 wide, half = 100 and step = 2, the cloud goes from 2147 past 2148 and is put at
        // -100, then moves to -98.
        cloud->setPositionX(visible().width + half - 0.5f * step);
        world.harness().step();
        // The cloud restarts at exactly -half; the distance by which it overshot is not carried
        // over.
        EXPECT_FLOAT_EQ(cloud->getPositionX(), -half);
        world.harness().step();
        EXPECT_NEAR(cloud->getPositionX(), -half + step, 1e-3f);
        EXPECT_FLOAT_EQ(cloud->getPositionY(), y);
    }
}

TEST_F(MenuLandscapeTest, ALanternRisingPastTheTopComesBackFromBelow) {
    MenuLandscape* landscape = open();
    for (int index = 0; index < MenuLandscape::kLanternCount; ++index) {
        SCOPED_TRACE("lantern " + std::to_string(index + 1));
        lx::Sprite* lantern = landscape->getLanterns()[index];
        const float half = 0.5f * lantern->getContentSize().height;
        const float step = landscape->getLanternSpeed(index) * lx::TestHarness::kFrame;
        // The same set-up turned upright: half a step below the height at which the lantern is
        // wholly out of view.
        lantern->setPositionY(visible().height + half - 0.5f * step);
        world.harness().step();
        EXPECT_FLOAT_EQ(lantern->getPositionY(), -half);
    }
}

TEST_F(MenuLandscapeTest, TheTwoSmokeStripsFormOneEndlessBand) {
    MenuLandscape* landscape = open();
    const auto& smoke = landscape->getSmoke();
    const float width = smoke[0]->getContentSize().width;
    for (int second = 0; second < 90; ++second) {
        world.harness().advance(1.0f);
        const float gap = std::abs(smoke[1]->getPositionX() - smoke[0]->getPositionX());
        // One strip directly follows the other, whichever has just wrapped: a strip that dropped
        // its last step's overshoot at the wrap left a sliver (up to a step, 0.8 points) between
        // them, a dark line across the smoke on a wide screen.
        ASSERT_NEAR(gap, width, 0.01f) << "after " << second + 1 << " s the strips are " << gap << " apart";
        ASSERT_LE(std::min(smoke[0]->getPositionX(), smoke[1]->getPositionX()) - 0.5f * width, 0.0f);
        ASSERT_GE(std::max(smoke[0]->getPositionX(), smoke[1]->getPositionX()) + 0.5f * width, visible().width);
    }
}

// The band drawn on a wide screen just after a strip wrapped, where a sliver between the
// strips showed the dark mountains as a line: no column of its foot is darker than both of
// the columns beside it.
TEST(MenuLandscapeDrawnTest, TheSmokeBandShowsNoSeamAfterAWrap) {
    constexpr int kWidth = 2560;
    constexpr int kHeight = 1080;
    MenuWorld world(lx::Size(kWidth, kHeight));
    MenuLandscape* landscape = world.openMenu()->getLandscape();
    const auto& smoke = landscape->getSmoke();
    const float width = smoke[0]->getContentSize().width;
    // A strip a twentieth of a point short of its wrap: the step takes it 0.78 points past.
    const float nearWrap = 1.5f * width - 0.05f;
    for (int lead = 0; lead < MenuLandscape::kSmokeCount; ++lead) {
        SCOPED_TRACE(testing::Message() << "strip " << lead + 1 << " wraps");
        smoke[lead]->setPositionX(nearWrap);
        smoke[1 - lead]->setPositionX(nearWrap - width);
        world.harness().step();
        world.harness().advance(0.4f);  // the junction drifts in from the left edge
        world.harness().renderer().setScreenCanvas(true);
        world.harness().step();
        const lx::Image shot = world.harness().renderer().screenshot();
        world.harness().renderer().setScreenCanvas(false);
        ASSERT_EQ(shot.getWidth(), kWidth);
        const std::vector<uint8_t>& rgba = shot.getData();
        const auto light = [&](int x, int y) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
        };
        // The smoke's thick foot: the lowest twentieth of the screen.
        const int top = kHeight - kHeight / 20;
        for (int x = 1; x + 1 < kWidth; ++x) {
            int darker = 0;
            for (int y = top; y < kHeight; ++y) {
                darker += light(x, y) + 6.0f < std::min(light(x - 1, y), light(x + 1, y)) ? 1 : 0;
            }
            ASSERT_LT(darker, (kHeight - top) / 2) << "a dark line down the smoke at pixel column " << x;
        }
    }
}

TEST_F(MenuLandscapeTest, BeamsSweepCollapseJumpBackAndFadeInAgain) {
    MenuLandscape* landscape = open();
    lx::Sprite* beam = landscape->getLightBeams()[2];
    // Beam 3 starts at 45 degrees and turns 15 degrees a second: past 50 after a third of a
    // second, past 70 after 1.67 s. The menu has run half a second already.
    world.harness().advance(1.0f);
    // After 1.5 s the beam is at 45 + 22.5 = 67.5 degrees, past 50, where its fading has begun.
    EXPECT_GT(beam->getRotation(), 50.0f);
    EXPECT_LT(beam->getOpacity(), 255);
    world.harness().advance(0.5f);
    // Without the jump it would be at 75 degrees after 2 s, so a value below -60 shows that it has
    // started over.
    EXPECT_LT(beam->getRotation(), -60.0f);
    world.harness().advance(1.2f);
    EXPECT_EQ(beam->getOpacity(), 255);
    EXPECT_FLOAT_EQ(beam->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(beam->getScaleY(), 1.0f);

    // Looks at all beams after each of 1800 frames, so even a single frame beyond 70 degrees
    // either way fails.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        world.harness().step();
        for (lx::Sprite* each : landscape->getLightBeams()) {
            ASSERT_GE(each->getRotation(), -70.0f);
            ASSERT_LE(each->getRotation(), 70.0f);
        }
    }
}

TEST_F(MenuLandscapeTest, DuskFallsOverAHundredSeconds) {
    MenuLandscape* landscape = open();
    const float skyY = landscape->getSky()->getPositionY();
    world.harness().advance(100.0f);
    // The sky sinks 12.5 a second, 1250 in all; the tolerance of 5 equals 0.4 s of that movement.
    EXPECT_NEAR(landscape->getSky()->getPositionY(), skyY - 12.5f * 100.0f, 5.0f);
    world.harness().advance(5.0f);
    lx::Sprite* mountains = landscape->getMountains();
    ASSERT_NE(mountains, nullptr);
    // The extra five seconds let the tint finish, so the final colours can be compared exactly.
    EXPECT_EQ(mountains->getColor(), lx::Color3B(6, 6, 35));
    EXPECT_EQ(landscape->getClouds()[7]->getColor(), lx::Color3B(26, 31, 75));
    EXPECT_TRUE(world.harness().logLines().empty());
}

}  // namespace
