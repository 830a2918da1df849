#include "engine/Node.h"

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

TEST(Node, BoundingBoxFollowsAnchorAndScale) {
    lx::TestHarness h;
    auto* node = lx::Node::create();
    node->setContentSize(lx::Size(100, 50));
    node->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
    node->setPosition(200, 300);
    node->setScale(2.0f);
    lx::Rect box = node->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 100);
    EXPECT_FLOAT_EQ(box.getMinY(), 250);
    EXPECT_FLOAT_EQ(box.size.width, 200);
    EXPECT_FLOAT_EQ(box.size.height, 100);
}

}  // namespace
