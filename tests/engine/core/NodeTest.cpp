/*
 * Checks how a node's position, anchor, scale, rotation and tilt turn into boxes and world points,
 * and how a tree of nodes is drawn and kept alive. Each test builds a harness first and then its
 * nodes, whose creation reference sits in a pool that the harness's step drains. The geometry
 * checks call the conversions directly, while the drawing checks hand a scene to the harness and
 * read the recorded commands, quads and vertices back from its renderer. The commands come in
 * drawing order, so their sequence and colours are the evidence.
 */
#include "engine/Node.h"

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

using lx::Rect;
using lx::Size;
using lx::Vec2;

lx::Node* box(float w, float h) {
    auto* node = lx::Node::create();
    node->setContentSize(Size(w, h));
    return node;
}

// Compares each coordinate on its own, so the allowed error is per axis and not a distance. Round
// trips through an inverse pass a looser eps, 1e-2 or 0.05, to leave room for rounding on the way
// there and back.
void expectNear(const Vec2& a, const Vec2& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST(Node, BoundingBoxFollowsAnchorScaleAndRotation) {
    lx::TestHarness h;
    auto* node = box(100, 50);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(200, 300);
    node->setScale(2.0f);
    // Scaled by 2 the box is 200 x 100, and half of each taken from the position (200, 300) puts
    // its corner at (100, 250).
    EXPECT_EQ(node->getBoundingBox(), Rect(100, 250, 200, 100));

    node->setScale(1.0f, -1.0f);  // mirrored on y: the box stays where it was
    EXPECT_EQ(node->getBoundingBox(), Rect(150, 275, 100, 50));

    node->setScale(1.0f);
    node->setRotation(90);  // clockwise: width and height swap about the anchor
    Rect r = node->getBoundingBox();
    EXPECT_NEAR(r.getMinX(), 175, 1e-3);
    EXPECT_NEAR(r.getMinY(), 250, 1e-3);
    EXPECT_NEAR(r.size.width, 50, 1e-3);
    EXPECT_NEAR(r.size.height, 100, 1e-3);

    node->setRotation(0);
    // With the anchor at the lower right corner the whole width lies to the left of the position:
    // 200 - 100 = 100, and y stays 300. The rotation is undone first, or the quarter turn would
    // still swap the sides.
    node->setAnchorPoint(Vec2(1, 0));
    EXPECT_EQ(node->getBoundingBox(), Rect(100, 300, 100, 50));
}

TEST(Node, ClockwiseRotationAndWorldConversionsInvert) {
    lx::TestHarness h;
    auto* parent = box(400, 400);
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->setPosition(1000, 700);
    // Unequal scales above a child turned by 45 degrees shear it, so the way back must invert the
    // whole chain of transforms; undoing one rotation and one scale would not do.
    parent->setScale(2.0f, 0.5f);
    parent->setRotation(30);
    auto* child = box(50, 50);
    child->setPosition(100, 60);
    child->setRotation(-45);
    child->setScale(1.5f);
    parent->addChild(child);

    // Positive rotation is clockwise: a point to the right of the anchor moves down.
    auto* spinner = box(0, 0);
    spinner->setRotation(90);
    expectNear(spinner->convertToWorldSpace(Vec2(10, 0)), Vec2(0, -10));

    for (Vec2 local : {Vec2(0, 0), Vec2(10, 20), Vec2(-30, 45), Vec2(50, 50)}) {
        Vec2 world = child->convertToWorldSpace(local);
        expectNear(child->convertToNodeSpace(world), local, 1e-2f);
    }
    // The anchor of a node sits at its position in the parent.
    expectNear(child->convertToWorldSpaceAR(Vec2::ZERO), parent->convertToWorldSpace(Vec2(100, 60)));
}

TEST(Node, LayersArePlacedByTheirCornerAndScaleAboutTheirCentre) {
    lx::TestHarness h;
    auto* layer = lx::Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(2048, 1536));
    layer->setPosition(100, 50);
    expectNear(layer->convertToWorldSpace(Vec2::ZERO), Vec2(100, 50));
    // Back at the origin, the layer's centre has the same coordinates locally and in the world, so
    // the check below can compare the point with itself; the corner would go to (512, 384).
    layer->setPosition(0, 0);
    layer->setScale(0.5f);
    // The centre stays put.
    expectNear(layer->convertToWorldSpace(Vec2(1024, 768)), Vec2(1024, 768));
}

TEST(Node, TiltAboutXIsInPerspectiveAndTouchesInvertIt) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    auto* card = box(800, 600);
    card->setAnchorPoint(Vec2(0.5f, 0.5f));
    card->setPosition(1024, 768);
    card->setRotationX(30);
    scene->addChild(card);
    h.runScene(scene);

    // Top towards the viewer: the top edge looks wider than the bottom edge.
    Vec2 topLeft = card->convertToWorldSpace(Vec2(0, 600)), topRight = card->convertToWorldSpace(Vec2(800, 600));
    Vec2 bottomLeft = card->convertToWorldSpace(Vec2(0, 0)), bottomRight = card->convertToWorldSpace(Vec2(800, 0));
    EXPECT_GT(topRight.x - topLeft.x, 800.0f);
    EXPECT_LT(bottomRight.x - bottomLeft.x, 800.0f);
    // The centre line through the anchor does not move.
    expectNear(card->convertToWorldSpace(Vec2(400, 300)), Vec2(1024, 768));

    for (Vec2 local : {Vec2(0, 0), Vec2(800, 600), Vec2(123, 456), Vec2(700, 20)}) {
        expectNear(card->convertToNodeSpace(card->convertToWorldSpace(local)), local, 0.05f);
    }
    // The drawn quad uses the same projection.
    auto* sprite = lx::Sprite::createWithTexture(lx::Texture2D::placeholder());
    // Anchored at its corner, left at the card's origin and given the card's size, the sprite
    // covers the card exactly, so its corners must land where the card's conversions put them.
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setContentSize(Size(800, 600));
    card->addChild(sprite);
    h.step();
    auto quads = h.renderer().quadsWithTexture(lx::Texture2D::placeholder());
    ASSERT_EQ(quads.size(), 1u);
    const lx::Vertex& corner = h.renderer().verticesOf(*quads[0])[2];
    expectNear(Vec2(corner.x, corner.y), topRight, 0.05f);
    EXPECT_GT(corner.w, 0.0f);
    EXPECT_LT(corner.w, 1.0f);  // nearer the eye than the screen plane
}

TEST(Node, ChildrenDrawByZThenAddOrderAndNegativeZBehindTheParent) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    auto* parent = lx::LayerColor::create(lx::Color4B(10, 0, 0, 255), 10, 10);
    // The red channel carries the layer's number, which is how the recorded vertices tell the
    // layers apart; the parent is 10.
    auto layer = [](uint8_t id) { return lx::LayerColor::create(lx::Color4B(id, 0, 0, 255), 10, 10); };
    parent->addChild(layer(2), 1);
    parent->addChild(layer(3), 1);
    parent->addChild(layer(1), -1);
    parent->addChild(layer(4), 5);
    auto* moved = layer(5);
    parent->addChild(moved, 0);
    parent->reorderChild(moved, 1);  // a reorder counts as added last among equals
    scene->addChild(parent);
    h.runScene(scene);

    std::vector<int> order;
    for (const auto& c : h.renderer().commands())
        order.push_back(h.renderer().verticesOf(c).front().color.r);
    // The layer at z -1 goes before the parent; the three at z 1 follow as 2, 3, 5, since the
    // reorder put 5 last; z 5 ends the list. The scene itself records no command.
    EXPECT_EQ(order, (std::vector<int>{1, 10, 2, 3, 5, 4}));
}

TEST(Node, OpacityAndColourDoNotCascade) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    auto* parent = lx::LayerColor::create(lx::Color4B(255, 255, 255, 255), 10, 10);
    auto* child = lx::LayerColor::create(lx::Color4B(200, 200, 200, 255), 10, 10);
    parent->addChild(child);
    scene->addChild(parent);
    parent->setOpacity(100);
    parent->setColor(lx::Color3B(255, 0, 0));
    h.runScene(scene);
    const auto& commands = h.renderer().commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(h.renderer().verticesOf(commands[0])[0].color, lx::Color4B(255, 0, 0, 100));
    EXPECT_EQ(h.renderer().verticesOf(commands[1])[0].color, lx::Color4B(200, 200, 200, 255));
}

TEST(Node, LifeCycleAndOwnership) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    h.runScene(scene);
    auto* child = box(1, 1);
    child->setName("kid");
    child->setTag(7);
    scene->addChild(child);
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(scene->getChildByName("kid"), child);
    EXPECT_EQ(scene->getChildByTag(7), child);
    EXPECT_EQ(child->getScene(), scene);

    // Taken before the removal: without this handle the child would lose its parent's reference
    // and then the pool's, and be gone by the checks after the step.
    lx::RefPtr<lx::Node> keep(child);
    child->removeFromParent();
    h.step();
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);  // only our handle is left (the pool was drained)
}

}  // namespace
