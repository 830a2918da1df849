/*
 * Drives the router's two ways through a table and watches which scene the harness runs. Each way
 * is first tried without a maker, where the call must return false and the scene stay, and then
 * with one, where a fade must run and end on the made scene. Scenes are told apart by name, and
 * the scene one case ends on is where the next begins.
 */
#include "ui/SceneRouter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "engine/TransitionFade.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

lx::Scene* namedScene(const std::string& name) {
    lx::Scene* scene = lx::Scene::create();
    scene->setName(name);
    return scene;
}

class SceneRouterTest : public ::testing::Test {
protected:
    void SetUp() override { harness.runScene(namedScene("start")); }
    void TearDown() override {
        // The makers are set through static functions and would outlast the fixture, so they are
        // cleared even when a test stops early.
        SceneRouter::setHomeMaker(nullptr);
        SceneRouter::setPlayMaker(nullptr);
    }
    lx::TestHarness harness;
};

// Both ways go through the one fade to what their maker made, and without a maker stay put.
TEST_F(SceneRouterTest, EachWayFadesToItsMakersSceneOrStaysWithoutOne) {
    struct Case {
        const char* name;
        bool (*go)();
        void (*install)(SceneRouter::SceneMaker);
    };
    const Case cases[] = {
        {"home", SceneRouter::goHome, SceneRouter::setHomeMaker},
        {"play", SceneRouter::goToPlay, SceneRouter::setPlayMaker},
    };
    for (const Case& c : cases) {
        lx::Scene* before = harness.runningScene();
        EXPECT_FALSE(c.go()) << c.name;
        harness.step();
        EXPECT_EQ(harness.runningScene(), before) << c.name;
        EXPECT_TRUE(harness.logContains("SceneRouter: no scene to go to")) << c.name;

        c.install([&c] { return namedScene(c.name); });
        ASSERT_TRUE(c.go()) << c.name;
        harness.step();
        auto* fade = dynamic_cast<lx::TransitionFade*>(harness.runningScene());
        ASSERT_NE(fade, nullptr) << c.name;
        EXPECT_FLOAT_EQ(fade->getDuration(), SceneRouter::kFadeSeconds);
        EXPECT_EQ(fade->getInScene()->getName(), c.name);
        // Goes slightly past the fade's length so that rounding cannot leave it unfinished.
        harness.advance(SceneRouter::kFadeSeconds + 0.1f);
        EXPECT_EQ(harness.runningScene()->getName(), c.name);
        c.install(nullptr);
    }
}

}  // namespace
