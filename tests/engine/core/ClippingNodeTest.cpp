/*
 * Checks clipping and drawing into textures in two ways. Some tests read the list of commands that
 * the headless renderer recorded for a frame, and so check order and nesting. The others draw into
 * a small RenderTexture and read single pixels back, and so check what alpha, threshold and
 * blending do to the picture.
 */
#include "engine/ClippingNode.h"

#include <gtest/gtest.h>

#include "engine/DrawNode.h"
#include "engine/LayerColor.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

using Kind = lx::DrawCommand::Kind;

TEST(ClippingNode, StencilIsDrawnFirstThenTheClippedChildren) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    auto* stencil = lx::DrawNode::create();
    stencil->drawSolidRect(lx::Vec2(0, 0), lx::Vec2(100, 20), lx::Color4B::WHITE);
    auto* clip = lx::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.05f);
    clip->setPosition(500, 600);
    clip->addChild(lx::LayerColor::create(lx::Color4B(0, 255, 0, 255), 300, 20));
    scene->addChild(clip);
    h.runScene(scene);

    std::vector<Kind> kinds;
    for (const auto& c : h.renderer().commands())
        kinds.push_back(c.kind);
    // ClippedContent marks the change from stencil to content: the Triangles before it come from
    // the DrawNode and the Quad after it from the colour layer.
    EXPECT_EQ(kinds,
              (std::vector<Kind>{Kind::BeginClip, Kind::Triangles, Kind::ClippedContent, Kind::Quad, Kind::EndClip}));
    const auto& cmds = h.renderer().commands();
    EXPECT_FLOAT_EQ(cmds[0].alphaThreshold, 0.05f);
    EXPECT_TRUE(cmds[1].stencil);
    // The stencil is not added as a child, yet it follows the clip's position: its corner (0, 0)
    // lands on (500, 600).
    EXPECT_EQ(cmds[1].bounds(), lx::Rect(500, 600, 100, 20));  // the stencil in the clip's space
    EXPECT_FALSE(cmds[3].stencil);
    EXPECT_EQ(cmds[3].clipDepth, 1);
}

// Paints a full-size red layer through a clip whose stencil is a picture with a transparent
// left column and an opaque right column, and returns which columns came out red.
std::vector<bool> redColumns(float threshold, bool inverted) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    h.runScene(scene);
    // Both pixels are white and differ only in alpha, so nothing but alpha can decide which column
    // shows.
    const uint8_t mask[] = {255, 255, 255, 0, 255, 255, 255, 255};  // 2 x 1: alpha 0 | 255
    auto* stencil = lx::Sprite::createWithTexture(lx::Texture2D::createWithData(mask, 2, 1));
    stencil->setAnchorPoint(lx::Vec2::ZERO);
    // Stretches the one-row picture to two rows, so that it covers the 2 x 2 target from the
    // corner set by the anchor.
    stencil->setScale(1.0f, 2.0f);
    auto* clip = lx::ClippingNode::create(stencil);
    clip->setAlphaThreshold(threshold);
    clip->setInverted(inverted);
    clip->addChild(lx::LayerColor::create(lx::Color4B(255, 0, 0, 255), 2, 2));
    auto* target = lx::RenderTexture::create(2, 2);
    scene->addChild(target);
    target->beginWithClear(0, 0, 0, 0);
    // The clip is drawn directly and is not part of the scene. Only the target was added there.
    target->visitNode(clip);
    target->end();
    // A pixel reads as 0xRRGGBBAA, so 0xff0000ff is opaque red. Where the clip hides the layer,
    // the transparent clear colour stays and the comparison is false.
    return {target->getTexture()->pixelAt(0, 0) == 0xff0000ffu, target->getTexture()->pixelAt(1, 0) == 0xff0000ffu};
}

TEST(ClippingNode, ChildrenShowWhereTheStencilsAlphaIsAboveTheThreshold) {
    EXPECT_EQ(redColumns(0.5f, false), (std::vector<bool>{false, true}));
    EXPECT_EQ(redColumns(0.5f, true), (std::vector<bool>{true, false}));
    // Threshold 1 counts every pixel the stencil's geometry covers, transparent or not.
    EXPECT_EQ(redColumns(1.0f, false), (std::vector<bool>{true, true}));
}

TEST(ClippingNode, StencilMayAlsoBeAChild) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    auto* tube = lx::LayerColor::create(lx::Color4B(0, 0, 255, 255), 10, 10);
    auto* clip = lx::ClippingNode::create(tube);
    clip->addChild(tube);
    scene->addChild(clip);
    h.runScene(scene);
    int entered = 0;
    // The node is drawn twice in a frame, once as stencil and once as content, but it must be
    // updated only once.
    tube->schedule([&](float) { ++entered; }, "tick");
    h.step();
    EXPECT_EQ(entered, 1);
    std::vector<Kind> kinds;
    for (const auto& c : h.renderer().commands())
        kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::BeginClip, Kind::Quad, Kind::ClippedContent, Kind::Quad, Kind::EndClip}));
    // Holds a reference, so that the node can still be asked for its state after the clip has left
    // the scene.
    lx::RefPtr<lx::Node> keep(tube);
    clip->removeFromParent();
    EXPECT_FALSE(tube->isRunning());
}

TEST(RenderTexture, DrawsRealPixelsStoredUpsideDown) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    h.runScene(scene);
    auto* target = lx::RenderTexture::create(4, 4);
    scene->addChild(target);
    auto* bottom = lx::LayerColor::create(lx::Color4B(255, 0, 0, 255), 4, 1);  // the lowest row
    // Clears to opaque blue, which reads as 0x0000ffff in the rows that the red layer does not
    // reach.
    target->beginWithClear(0, 0, 1, 1);
    target->visitNode(bottom);
    target->end();
    const lx::Texture2D* texture = target->getTexture();
    EXPECT_EQ(texture->pixelAt(0, 0), 0xff0000ffu);  // first row in memory = bottom of the picture
    EXPECT_EQ(texture->pixelAt(0, 3), 0x0000ffffu);
    lx::Image upright = target->newImage();
    // The index is (row * width + column) * 4 + channel: row 3, column 0, red is byte 48.
    EXPECT_EQ(upright.getData()[(3 * 4 + 0) * 4 + 0], 255);  // the red row is last when upright
    EXPECT_TRUE(target->getSprite()->isFlippedY());

    // Half-transparent paint blends with straight alpha.
    auto* veil = lx::LayerColor::create(lx::Color4B(255, 255, 255, 128), 4, 4);
    // begin() without a clear keeps the earlier picture, and the veil is mixed with the blue that
    // is already there.
    target->begin();
    target->visitNode(veil);
    target->end();
    uint32_t mixed = texture->pixelAt(0, 3);
    // White at alpha 128 over blue: red rises from 0 to 255 * 128 / 255 = 128, while blue is 255
    // in both layers and stays 255.
    EXPECT_NEAR(static_cast<int>(mixed >> 24), 128, 2);
    EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xff), 255, 1);
}

}  // namespace
