/*
 * Drives one tile through its select, hint and delete animations on a stepped clock and checks
 * flags, colours, scale and running actions. Flags change at the call itself, while movement and
 * the body's tint need time to pass. Selecting suspends a hint's pulse but keeps the hinted flag,
 * which is how unselecting knows to start the pulse again.
 */
#include "board/MTile.h"

#include "BoardEngineFixture.h"

namespace {

// A tile with its two sprites on the running scene, so its actions run on the clock.
class TileTest : public BoardEngineTest {
protected:
    void SetUp() override {
        BoardEngineTest::SetUp();
        tile_ = MTile::create();
        lx::Sprite* body = lx::Sprite::createWithSpriteFrameName("tiles_0_0.png");
        lx::Sprite* face = lx::Sprite::createWithSpriteFrameName("tiles_face_0_0.png");
        body->addChild(face);
        boardNode_->addChild(body);
        tile_->setSprites(body, face);
    }
    lx::Sprite* body() { return tile_->getBody(); }
    lx::Sprite* face() { return tile_->getFace(); }
    lx::RefPtr<MTile> tile_;
};

}  // namespace

TEST_F(TileTest, StartsUnsetAndKeepsItsCopiesApart) {
    MTile* fresh = MTile::create();
    EXPECT_EQ(fresh->id, -1);
    EXPECT_EQ(fresh->matchId, -1);
    EXPECT_TRUE(fresh->active && fresh->dealActive);
    EXPECT_FALSE(fresh->destroyed || fresh->dealDestroyed || fresh->hinted || fresh->selected || fresh->dealt);
    // The second argument picks the copy: true is the one used while dealing, false the one used
    // in play.
    fresh->setActive(false, true);
    EXPECT_TRUE(fresh->getActive(false));
    EXPECT_FALSE(fresh->getActive(true));
    fresh->setDestroy(true, false);
    EXPECT_FALSE(fresh->getDestroy(true));
    EXPECT_TRUE(fresh->getDestroy(false));
    fresh->runSelectAnimation();  // a tile without sprites only changes its flags
    EXPECT_TRUE(fresh->selected);
}

TEST_F(TileTest, SelectTintsAndUnselectReturnsToWhite) {
    // The odd scale shows which call touches the body: unselecting leaves 1.3 alone, selecting
    // puts it back to 1.
    body()->setScale(1.3f);
    tile_->runUnSelectAnimation();  // not selected: nothing changes
    EXPECT_FLOAT_EQ(body()->getScale(), 1.3f);
    tile_->runSelectAnimation();
    EXPECT_FLOAT_EQ(body()->getScale(), 1.0f);
    EXPECT_EQ(face()->getColor(), lx::Color3B(209, 255, 94));
    // The face has its colour at once; the body gets there by a tint that is over within this
    // quarter second.
    harness_->advance(0.25f);
    EXPECT_EQ(body()->getColor(), lx::Color3B(209, 255, 94));
    tile_->runUnSelectAnimation();
    EXPECT_EQ(face()->getColor(), lx::Color3B::WHITE);
    harness_->advance(0.25f);
    EXPECT_EQ(body()->getColor(), lx::Color3B::WHITE);
    EXPECT_FALSE(tile_->selected);
}

TEST_F(TileTest, ASelectedHintedTileStopsPulsingAndResumesWhenUnselected) {
    tile_->runHintAnimation();
    EXPECT_TRUE(tile_->hinted);
    harness_->advance(0.15f);
    EXPECT_GT(body()->getScale(), 1.0f);
    tile_->runSelectAnimation();
    EXPECT_FLOAT_EQ(body()->getScale(), 1.0f);
    EXPECT_EQ(body()->getNumberOfRunningActions(), 1u);  // the selection tint alone
    tile_->runUnSelectAnimation();
    EXPECT_TRUE(tile_->hinted);
    EXPECT_EQ(body()->getNumberOfRunningActions(), 3u);  // white tint, colour pulse, scale pulse
    // No time passes before the checks below, so ending the hint has to stop the actions and
    // restore scale and colours at once, even with the white tint still under way.
    tile_->runUnHintAnimation();
    EXPECT_FALSE(tile_->hinted);
    EXPECT_FLOAT_EQ(body()->getScale(), 1.0f);
    EXPECT_EQ(body()->getColor(), lx::Color3B::WHITE);
    EXPECT_EQ(face()->getColor(), lx::Color3B::WHITE);
    EXPECT_EQ(body()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(face()->getNumberOfRunningActions(), 0u);
}

TEST_F(TileTest, DeleteFliesToTheTargetThenBelowAndFades) {
    body()->setPosition(100, 500);
    tile_->runDeleteAnimation(lx::Vec2(300, 200));
    EXPECT_FALSE(tile_->getActive(false));
    EXPECT_TRUE(tile_->getDestroy(false));
    EXPECT_TRUE(tile_->getActive(true));
    EXPECT_FALSE(tile_->getDestroy(true));
    EXPECT_EQ(body()->getLocalZOrder(), 9999);
    // The flight has two legs of about 0.3 seconds each: to the target at scale 0.8, then down to
    // y = -200 at scale 0.6 while fading out. The tolerances leave room for a frame that does not
    // land exactly on the end of a leg.
    harness_->advance(0.3f);
    EXPECT_NEAR(body()->getPositionX(), 300.0f, 1.0f);
    EXPECT_NEAR(body()->getScale(), 0.8f, 0.02f);
    harness_->advance(0.3f);
    EXPECT_NEAR(body()->getPositionY(), -200.0f, 1.0f);
    EXPECT_NEAR(body()->getScale(), 0.6f, 0.02f);
    EXPECT_EQ(body()->getOpacity(), 0);
    EXPECT_EQ(face()->getOpacity(), 0);
}
