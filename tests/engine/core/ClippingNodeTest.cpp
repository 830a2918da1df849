#include "engine/ClippingNode.h"

#include <gtest/gtest.h>

#include "engine/DrawNode.h"
#include "engine/LayerColor.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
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
    EXPECT_EQ(kinds,
              (std::vector<Kind>{Kind::BeginClip, Kind::Triangles, Kind::ClippedContent, Kind::Quad, Kind::EndClip}));
    const auto& cmds = h.renderer().commands();
    EXPECT_FLOAT_EQ(cmds[0].alphaThreshold, 0.05f);
    EXPECT_TRUE(cmds[1].stencil);
    EXPECT_EQ(cmds[1].bounds(), lx::Rect(500, 600, 100, 20));  // the stencil in the clip's space
    EXPECT_FALSE(cmds[3].stencil);
    EXPECT_EQ(cmds[3].clipDepth, 1);
}

TEST(RenderTexture, DrawsRealPixelsStoredUpsideDown) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    h.runScene(scene);
    auto* target = lx::RenderTexture::create(4, 4);
    scene->addChild(target);
    auto* bottom = lx::LayerColor::create(lx::Color4B(255, 0, 0, 255), 4, 1);  // the lowest row
    target->beginWithClear(0, 0, 1, 1);
    target->visitNode(bottom);
    target->end();
    const lx::Texture2D* texture = target->getTexture();
    EXPECT_EQ(texture->pixelAt(0, 0), 0xff0000ffu);  // first row in memory = bottom of the picture
    EXPECT_EQ(texture->pixelAt(0, 3), 0x0000ffffu);
    lx::Image upright = target->newImage();
    EXPECT_EQ(upright.getData()[(3 * 4 + 0) * 4 + 0], 255);  // the red row is last when upright
    EXPECT_TRUE(target->getSprite()->isFlippedY());

    // Half-transparent paint blends with straight alpha.
    auto* veil = lx::LayerColor::create(lx::Color4B(255, 255, 255, 128), 4, 4);
    target->begin();
    target->visitNode(veil);
    target->end();
    uint32_t mixed = texture->pixelAt(0, 3);
    EXPECT_NEAR(static_cast<int>(mixed >> 24), 128, 2);
    EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xff), 255, 1);
}

}  // namespace
