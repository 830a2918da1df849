/*
 * Two tests run scenes with no window: one checks tapping, lookup, visibility and frame counts,
 * the other compares pixels from two renderers. Each builds its scene completely before runScene,
 * which already takes one frame to enter it. After that, tapNode, advance and step move the
 * director on by further frames, half a second being thirty of them.
 */
#include "engine/backend/headless/TestHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/backend/soft/SoftRenderer.h"

namespace {

TEST(TestHarness, TapsNodesFindsThemAndCountsTime) {
    lx::TestHarness h(lx::TestHarness::Options().frame(1920, 1080));
    auto* scene = lx::Scene::create();
    int taps = 0;
    auto* item = lx::MenuItemSprite::create(lx::LayerColor::create(lx::Color4B::WHITE, 100, 40), nullptr,
                                            [&](lx::Ref*) { ++taps; });
    item->setName("play");
    item->setPosition(300, 900);  // near the top of a 1152-point-high screen
    // Scaling makes the 100 by 40 item 50 by 20 points, so the tap has to land on the node as
    // transformed.
    item->setScale(0.5f);
    auto* menu = lx::Menu::create(item);
    menu->setPosition(lx::Vec2::ZERO);
    scene->addChild(menu);
    h.runScene(scene);

    EXPECT_EQ(h.findByName("play"), item);
    EXPECT_TRUE(lx::TestHarness::isShown(item));
    h.tapNode(item);
    EXPECT_EQ(taps, 1);
    // The menu is hidden, not the item, so isShown has to take the ancestors into account.
    menu->setVisible(false);
    EXPECT_FALSE(lx::TestHarness::isShown(item));

    // Read after the tap, because the tap's own two frames would otherwise count towards the half
    // second.
    double before = h.now();
    h.advance(0.5f);
    EXPECT_NEAR(h.now() - before, 0.5, 1e-6);
    EXPECT_EQ(h.director().getTotalFrames(), 33u);  // 1 to enter, 2 for the tap, 30 for half a second
}

// A headless screenshot is the picture the CPU renderer shows in a window: translucent and
// tilted sprites, a clip and an off-screen picture included.
TEST(TestHarness, AScreenshotIsWhatTheCpuRendererShows) {
    constexpr int kWidth = 320;
    constexpr int kHeight = 240;
    lx::TestHarness h(lx::TestHarness::Options().frame(kWidth, kHeight));
    h.renderer().setScreenCanvas(true);
    auto* scene = lx::Scene::create();
    scene->addChild(lx::LayerColor::create(lx::Color4B(30, 60, 90, 255)));
    std::vector<uint8_t> ramp(size_t{64} * 64 * 4);
    for (size_t i = 0; i < ramp.size(); ++i) {
        // Every fourth byte is a constant alpha of 200; the others climb by 7 and wrap, so byte 37
        // holds 259 % 256 = 3.
        ramp[i] = static_cast<uint8_t>(i % 4 == 3 ? 200 : (i * 7) % 256);
    }
    auto* sprite = lx::Sprite::createWithTexture(lx::Texture2D::createWithData(ramp.data(), 64, 64));
    sprite->setPosition(700, 500);
    sprite->setScale(5.0f);
    sprite->setRotationX(25.0f);
    scene->addChild(sprite);
    auto* stencil = lx::DrawNode::create();
    stencil->drawSolidCircle(lx::Vec2::ZERO, 300.0f, 32, lx::Color4B::WHITE);
    auto* clip = lx::ClippingNode::create(stencil);
    clip->setPosition(1500, 700);
    clip->addChild(lx::LayerColor::create(lx::Color4B(240, 200, 40, 180), 500, 500));
    scene->addChild(clip);
    auto* target = lx::RenderTexture::create(200, 120);
    target->beginWithClear(0, 0.5f, 0, 1);
    target->visitNode(lx::LayerColor::create(lx::Color4B(200, 40, 40, 128), 100, 60));
    target->end();
    target->setPosition(400, 1200);
    scene->addChild(target);
    h.runScene(scene);
    const lx::Image shot = h.renderer().screenshot();

    std::vector<uint32_t> window(static_cast<size_t>(kWidth) * kHeight);
    lx::SoftRenderer soft;
    soft.setSurface(window.data(), kWidth, kHeight, kWidth);
    h.director().setRenderer(&soft);
    h.step();
    // The harness's renderer goes back before the test ends: soft is declared after h and so
    // destroyed first, which would leave the director pointing at a dead renderer.
    h.director().setRenderer(&h.renderer());
    ASSERT_EQ(shot.getWidth(), kWidth);
    EXPECT_EQ(shot.getData(), soft.readFrame().getData());
}

}  // namespace
