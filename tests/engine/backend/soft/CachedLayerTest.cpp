// A layer drawn from its own picture: the picture is made again only when what its children
// draw changes, and a layer at rest shows the very pixels its children would draw themselves.
#include "engine/CachedLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/backend/headless/TestHarness.h"
#include "engine/backend/soft/SoftRenderer.h"

namespace lx {
namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 384;

// Opaque noise: a texel read one place off shows.
Texture2D* noise(int width, int height) {
    Image picture(width, height);
    uint32_t state = 7717;
    for (size_t i = 0; i < picture.data().size(); ++i) {
        state = state * 1103515245u + 12345u;
        picture.data()[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(state >> 24);
    }
    return Texture2D::createWithImage(picture);
}

class CachedLayerTest : public ::testing::Test {
protected:
    CachedLayerTest()
        : harness_(TestHarness::Options().frame(kWidth, kHeight)), surface_(static_cast<size_t>(kWidth) * kHeight) {
        renderer_.setSurface(surface_.data(), kWidth, kHeight, kWidth);
        renderer_.setKeepsLastFrame(true);
        harness_.director().setRenderer(&renderer_);
        harness_.director().setDrawEveryFrame(false);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(30, 60, 20, 255)));
        layer_ = CachedLayer::create();
        layer_->setContentSize(harness_.director().getWinSize());
        // Four points to a window pixel: whole pixels at multiples of four points.
        picture_ = Sprite::createWithTexture(noise(120, 90));
        picture_->setPosition(Vec2(800, 600));
        picture_->setScale(4.0f);
        layer_->addChild(picture_);
        hidden_ = Sprite::createWithTexture(noise(10, 10));
        hidden_->setVisible(false);
        layer_->addChild(hidden_);
        scene->addChild(layer_);
        harness_.runScene(scene);
    }
    ~CachedLayerTest() override { harness_.director().setRenderer(nullptr); }

    // A big noisy picture behind the layer, and an opaque board filling most of the layer.
    Sprite* addBehindAndBoard() {
        Sprite* behind = Sprite::createWithTexture(noise(64, 48));
        behind->setScale(40.0f);
        behind->setPosition(Vec2(1024, 768));
        layer_->getParent()->addChild(behind, -1);
        layer_->addChild(LayerColor::create(Color4B(90, 60, 30, 255), 1600, 1200), -1);
        layer_->setOpaqueArea(Rect(0, 0, 1600, 1200));
        return behind;
    }

    Image frameAfterStep() {
        harness_.step();
        return renderer_.readFrame();
    }

    TestHarness harness_;
    std::vector<uint32_t> surface_;
    SoftRenderer renderer_;
    CachedLayer* layer_ = nullptr;
    Sprite* picture_ = nullptr;
    Sprite* hidden_ = nullptr;
};

TEST_F(CachedLayerTest, AtRestItShowsWhatItsChildrenDrawThemselves) {
    const Image direct = frameAfterStep();
    layer_->setCaching(true);
    const Image cached = frameAfterStep();
    ASSERT_NE(layer_->getPicture(), nullptr);
    EXPECT_EQ(layer_->getPicture()->getPixelsWide(), 120 + 2 * CachedLayer::kClearBorder)
        << "around what its children draw, a pixel to a pixel";
    EXPECT_TRUE(cached.getData() == direct.getData());
}

TEST_F(CachedLayerTest, ThePictureIsDrawnAgainOnlyWhenWhatTheChildrenDrawChanges) {
    layer_->setCaching(true);
    frameAfterStep();
    ASSERT_EQ(layer_->getRedraws(), 1u);
    // Frames with nothing new, a move of the layer itself and a change to a hidden child.
    frameAfterStep();
    layer_->setPosition(Vec2(40, -20));
    layer_->setRotationX(3.0f);
    frameAfterStep();
    hidden_->setPosition(Vec2(500, 500));
    frameAfterStep();
    EXPECT_EQ(layer_->getRedraws(), 1u);

    picture_->setPositionX(picture_->getPositionX() + 60.0f);
    frameAfterStep();
    EXPECT_EQ(layer_->getRedraws(), 2u);
    layer_->setPosition(Vec2::ZERO);
    layer_->setRotationX(0.0f);
    const Image cached = frameAfterStep();
    layer_->setCaching(false);
    EXPECT_EQ(layer_->getPicture(), nullptr) << "its picture goes when it stops caching";
    EXPECT_TRUE(frameAfterStep().getData() == cached.getData()) << "the picture shows the child where it moved";
}

// What drifts behind the layer's opaque area is neither drawn nor redrawn: only the window
// around it is, while the layer leans back about its top edge.
TEST_F(CachedLayerTest, WhatItHidesIsNotRedrawn) {
    Sprite* behind = addBehindAndBoard();
    layer_->setAnchorPoint(Vec2(0.5f, 1.0f));
    layer_->setPosition(Vec2(1024, 1536));
    layer_->setRotationX(2.0f);
    layer_->setCaching(true);
    frameAfterStep();
    frameAfterStep();
    renderer_.windowShown();
    behind->setPositionX(behind->getPositionX() + 3.0f);
    frameAfterStep();
    ASSERT_FALSE(renderer_.windowDrawnWhole());
    ASSERT_FALSE(renderer_.windowPartsDrawn().empty());
    // The opaque area (a quarter of a pixel to a point) in window pixels, rows from the top, some
    // pixels in from where the lean takes its edges.
    const int left = 20;
    const int right = 380;
    const int top = 100;
    const int bottom = 370;
    for (const SoftRenderer::WindowPart& part : renderer_.windowPartsDrawn()) {
        const bool inside =
            part.x + part.width > left && part.x < right && part.y + part.height > top && part.y < bottom;
        EXPECT_FALSE(inside) << part.x << "," << part.y << " " << part.width << "x" << part.height;
    }
}

// A spot gliding on the board at rest, while the screen behind it changes everywhere: of the
// board, the window redraws only the rows where the spot was and is, not the board above and
// below them.
TEST_F(CachedLayerTest, ASpotGlidingOnTheBoardRedrawsOnlyItsRowsOfTheWindow) {
    Sprite* behind = addBehindAndBoard();
    Sprite* spot = Sprite::createWithTexture(noise(10, 10));
    spot->setScale(10.0f);
    spot->setPosition(Vec2(400, 300));
    layer_->addChild(spot);
    layer_->setCaching(true);
    frameAfterStep();
    frameAfterStep();
    renderer_.windowShown();
    behind->setPositionX(behind->getPositionX() + 3.0f);
    spot->setPositionX(spot->getPositionX() + 40.0f);
    frameAfterStep();
    ASSERT_FALSE(renderer_.windowDrawnWhole());
    EXPECT_EQ(layer_->getPartRedraws(), 1u);
    // Inside the board's edge pixels in window pixels (a quarter of a pixel to a point), rows from
    // the top; the rows of the spot's old and new places (296.5 to 321.5) and some pixels of
    // margin for its filtering.
    const int boardLeft = 1;
    const int boardRight = 399;
    const int boardTop = 85;
    const int spotTop = 287;
    const int spotBottom = 331;
    for (const SoftRenderer::WindowPart& part : renderer_.windowPartsDrawn()) {
        const bool onBoard = part.x >= boardLeft && part.x + part.width <= boardRight && part.y >= boardTop;
        const bool onSpot = part.y >= spotTop && part.y + part.height <= spotBottom;
        EXPECT_TRUE(!onBoard || onSpot) << part.x << "," << part.y << " " << part.width << "x" << part.height;
    }
}

// A soft spot moving over the opaque area is drawn again in its part of the picture alone, and
// the picture is then what drawing it whole gives.
TEST_F(CachedLayerTest, AChangeInsideTheOpaqueAreaRedrawsOnlyItsPart) {
    layer_->addChild(LayerColor::create(Color4B(90, 60, 30, 255), 1600, 1200), -1);
    layer_->setOpaqueArea(Rect(0, 0, 1600, 1200));
    Image soft(16, 16);
    for (size_t i = 0; i < soft.data().size(); ++i) {
        soft.data()[i] = static_cast<uint8_t>(i % 4 == 3 ? (i * 37) % 256 : (i * 11) % 256);
    }
    Sprite* spot = Sprite::createWithTexture(Texture2D::createWithImage(soft));
    spot->setScale(9.3f);
    spot->setPosition(Vec2(300, 300));
    layer_->addChild(spot);
    layer_->setCaching(true);
    frameAfterStep();
    spot->setPosition(Vec2(341.7f, 322.2f));
    const Image inPart = frameAfterStep();
    EXPECT_EQ(layer_->getRedraws(), 2u);
    EXPECT_EQ(layer_->getPartRedraws(), 1u);
    layer_->setCaching(false);
    layer_->setCaching(true);
    const Image whole = frameAfterStep();
    EXPECT_EQ(layer_->getPartRedraws(), 1u);
    EXPECT_TRUE(inPart.getData() == whole.getData());
    // Beyond the opaque area the picture is drawn whole.
    spot->setPosition(Vec2(1590, 300));
    frameAfterStep();
    EXPECT_EQ(layer_->getPartRedraws(), 1u);
}

// A change over a drawing known to paint every pixel opaque (a panel's plain fill) is drawn again
// in its part of the picture alone, though no opaque area was given, and shows as drawing the
// picture whole does; over anything that may let the old pixels through, the picture is drawn whole.
TEST_F(CachedLayerTest, AChangeOnAnOpaqueDrawingRedrawsOnlyItsPart) {
    struct Case {
        const char* name;
        bool clearTexel;   // one pixel of the cover's picture is transparent
        uint8_t opacity;   // the cover's
        float turn;        // degrees the cover is turned
        float coverRight;  // where the cover ends, points
        bool inPart;
    };
    const Case cases[] = {
        {"an opaque picture", false, 255, 0.0f, 1400.0f, true},
        {"a picture with one transparent pixel", true, 255, 0.0f, 1400.0f, false},
        {"an opaque picture faded a little", false, 250, 0.0f, 1400.0f, false},
        {"an opaque picture turned", false, 255, 10.0f, 1400.0f, false},
        // The change with its margin reaches x = 904, a pixel (four points) past the cover's last whole one.
        {"a cover ending just inside the change's margin", false, 255, 0.0f, 900.0f, false},
    };
    Image soft(16, 16);
    for (size_t i = 0; i < soft.data().size(); ++i) {
        soft.data()[i] = static_cast<uint8_t>(i % 4 == 3 ? (i * 37) % 256 : (i * 11) % 256);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> fill(size_t{8} * 8 * 4, 255);
        fill[4 * 9 + 3] = c.clearTexel ? 0 : 255;
        Sprite* cover = Sprite::createWithTexture(Texture2D::createWithData(fill.data(), 8, 8));
        cover->setAnchorPoint(Vec2(1.0f, 0.5f));
        cover->setScaleX((c.coverRight - 200.0f) / 8.0f);
        cover->setScaleY(100.0f);
        cover->setPosition(Vec2(c.coverRight, 600.0f));
        cover->setOpacity(c.opacity);
        cover->setRotation(c.turn);
        cover->setColor(Color3B(40, 90, 160));
        layer_->addChild(cover, 1);
        Sprite* spot = Sprite::createWithTexture(Texture2D::createWithImage(soft));
        spot->setScale(9.0f);
        spot->setPosition(Vec2(700.0f, 500.0f));
        layer_->addChild(spot, 2);
        layer_->setCaching(true);
        frameAfterStep();
        const unsigned int partsBefore = layer_->getPartRedraws();
        spot->setPosition(Vec2(824.0f, 522.2f));
        const Image moved = frameAfterStep();
        EXPECT_EQ(layer_->getPartRedraws() - partsBefore, c.inPart ? 1u : 0u);
        layer_->setCaching(false);
        layer_->setCaching(true);
        EXPECT_TRUE(frameAfterStep().getData() == moved.getData());
        cover->removeFromParent();
        spot->removeFromParent();
        layer_->setCaching(false);
    }
}

// Channels off by more than `levels` between two frames.
int channelsOffBy(const Image& a, const Image& b, int levels) {
    int off = 0;
    for (size_t i = 0; i < a.getData().size(); ++i) {
        off += std::abs(a.getData()[i] - b.getData()[i]) > levels ? 1 : 0;
    }
    return off;
}

// A board hanging on a rope that runs up out of the window: the picture holds the board alone
// (the rope, behind it, is drawn as it is), and at rest the frame is the one the children draw.
TEST_F(CachedLayerTest, ThePictureHoldsTheBoardAloneAndTheRopeIsDrawnBehindIt) {
    Sprite* rope = Sprite::createWithTexture(noise(4, 64));
    rope->setScale(8.0f);
    rope->setPosition(Vec2(760, 1400));  // up to 1656, beyond the window's top (1536)
    layer_->addChild(rope, -1);
    const Rect board = picture_->getBoundingBox();
    layer_->setPictureBounds(board);
    const Image direct = frameAfterStep();
    layer_->setCaching(true);
    const Image cached = frameAfterStep();
    ASSERT_NE(layer_->getPicture(), nullptr);
    // Four points to a pixel.
    EXPECT_EQ(layer_->getPicture()->getPixelsWide(), 120 + 2 * CachedLayer::kClearBorder);
    EXPECT_EQ(layer_->getPicture()->getPixelsHigh(), 90 + 2 * CachedLayer::kClearBorder);
    EXPECT_TRUE(cached.getData() == direct.getData());
    // Without the bounds the picture reaches from the board's foot to the window's top, along the rope.
    layer_->setPictureBounds(Rect());
    frameAfterStep();
    const int boardFoot = static_cast<int>(board.getMinY()) / 4;
    EXPECT_EQ(layer_->getPicture()->getPixelsHigh(), kHeight - boardFoot + 2 * CachedLayer::kClearBorder);
}

// Soft edges and a fade: what was drawn over the picture's clear pixels carries its alpha in its
// colours, and is blended so (blended as straight alpha, its rims came out darker).
TEST_F(CachedLayerTest, TranslucentDrawingsShowAsTheyDoDrawnDirectly) {
    Image glow(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint8_t* texel = &glow.data()[(static_cast<size_t>(y) * 32 + x) * 4];
            texel[0] = 250;
            texel[1] = static_cast<uint8_t>(8 * x);
            texel[2] = 40;
            texel[3] = static_cast<uint8_t>(std::min(255, 16 * std::min({x, y, 31 - x, 31 - y})));
        }
    }
    Sprite* spot = Sprite::createWithTexture(Texture2D::createWithImage(glow));
    spot->setScale(6.0f);
    spot->setPosition(Vec2(300, 1100));
    spot->setOpacity(170);
    layer_->addChild(spot);
    const Image direct = frameAfterStep();
    layer_->setCaching(true);
    const Image cached = frameAfterStep();
    ASSERT_NE(layer_->getPicture(), nullptr);
    EXPECT_EQ(channelsOffBy(cached, direct, 1), 0) << "a level of rounding at most";
    // The picture faded whole against each child faded on its own (they do not overlap).
    layer_->setOpacity(100);
    const Image fadedCached = frameAfterStep();
    layer_->setCaching(false);
    layer_->setCascadesColorAndOpacity(true);
    const Image fadedDirect = frameAfterStep();
    EXPECT_GT(channelsOffBy(fadedDirect, direct, 8), 10000) << "the fade shows";
    EXPECT_EQ(channelsOffBy(fadedCached, fadedDirect, 1), 0);
}

TEST_F(CachedLayerTest, DrawingEveryFrameWholeDrawsTheChildrenThemselves) {
    harness_.director().setDrawEveryFrame(true);
    layer_->setCaching(true);
    frameAfterStep();
    EXPECT_EQ(layer_->getPicture(), nullptr);
    EXPECT_EQ(layer_->getRedraws(), 0u);
}

}  // namespace
}  // namespace lx
