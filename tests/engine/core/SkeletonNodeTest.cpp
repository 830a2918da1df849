/*
 * Checks that a skeleton text becomes a tree of nodes whose poses follow a looping timeline, and
 * that bad text leaves the node empty with a single log line. The first test steps a headless
 * harness through known times and compares the poses with values worked out from the keys. The
 * second feeds in damaged texts one by one, then a file name that does not exist.
 */
#include "engine/SkeletonNode.h"

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

// A key line gives bone, time in seconds, x, y, rotation, x and y scale, opacity and easing. On a
// bone line the two numbers before the last are the anchor. In the first second the wing goes from
// y 20 to 40 and from rotation 0 to 30.
constexpr const char* kDragon = R"(lumarix-skeleton 1
# a body with a wing that flaps
duration 2.0
bone body - - 100 50 0.5 0.5 0
bone wing body - 10 20 0 0.5 1      # frame "-": an empty node
key body 0 100 50 0 1 1 255 linear
key wing 0 10 20 0 1 1 255 linear
key wing 1 10 40 30 2 1 128 sine
key wing 2 10 20 0 1 1 255 linear
)";

TEST(SkeletonNode, BuildsBonesAndLoopsTheTimeline) {
    lx::TestHarness h;
    auto* skeleton = lx::create<lx::SkeletonNode>();
    ASSERT_TRUE(skeleton->initWithText(kDragon, "dragon"));
    EXPECT_EQ(skeleton->getBoneCount(), 2u);
    lx::Node* wing = skeleton->getBone("wing");
    ASSERT_NE(wing, nullptr);
    EXPECT_EQ(wing->getParent(), skeleton->getBone("body"));
    EXPECT_EQ(wing->getAnchorPoint(), lx::Vec2(0, 0.5f));

    auto* scene = lx::Scene::create();
    scene->addChild(skeleton);
    h.runScene(scene);
    skeleton->playLoop();
    h.advance(0.5f);  // sine ease at the half: 0.5 of the way
    EXPECT_NEAR(wing->getPositionY(), 30.0f, 0.01f);
    EXPECT_NEAR(wing->getRotation(), 15.0f, 0.01f);
    h.advance(0.5f);
    EXPECT_NEAR(wing->getScaleX(), 2.0f, 1e-4);
    EXPECT_EQ(wing->getOpacity(), 128);
    h.advance(1.5f);  // 2.5 s: looped back to 0.5 s
    EXPECT_NEAR(skeleton->getCurrentTime(), 0.5f, 1e-3);
    EXPECT_NEAR(wing->getPositionY(), 30.0f, 0.01f);
    skeleton->stop();
    h.advance(0.5f);
    EXPECT_NEAR(skeleton->getCurrentTime(), 0.5f, 1e-3);
}

TEST(SkeletonNode, DamagedFilesGiveAnEmptyNodeAndOneLine) {
    const char* damaged[] = {
        "",
        "lumarix-skeleton 2\nduration 1\n",
        "lumarix-skeleton 1\nbone a - - 0 0 0 0 0\n",              // no duration
        "lumarix-skeleton 1\nduration 1\nbone a b - 0 0 0 0 0\n",  // unknown parent
        "lumarix-skeleton 1\nduration 1\nbone a - - 0 0 0 0 0\nkey b 0 0 0 0 1 1 255 linear\n",
        "lumarix-skeleton 1\nduration 1\nbone a - - 0 0 0 0 0\nkey a 0 0 0 0 1 1 255 bouncy\n",
        "lumarix-skeleton 1\nduration 1\nbone a - - nan 0 0 0 0\n",
        "lumarix-skeleton 1\nduration -3\n",
    };
    for (const char* text : damaged) {
        // A fresh harness for each text starts with an empty log, so the one line counted below
        // belongs to this text alone.
        lx::TestHarness h;
        auto* skeleton = lx::create<lx::SkeletonNode>();
        EXPECT_FALSE(skeleton->initWithText(text, "bad.csb")) << text;
        EXPECT_EQ(skeleton->getChildrenCount(), 0u);
        ASSERT_EQ(h.logLines().size(), 1u) << text;
        EXPECT_EQ(h.logLines()[0].rfind("SkeletonNode: ", 0), 0u);
        skeleton->playLoop();  // harmless
    }
    lx::TestHarness h;
    // Unlike initWithText, which returns false, create still hands back a node, just one without
    // bones.
    auto* missing = lx::SkeletonNode::create("nowhere.csb");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getBoneCount(), 0u);
    EXPECT_TRUE(h.logContains("SkeletonNode: file not found: nowhere.csb"));
}

}  // namespace
