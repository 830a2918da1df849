/*
 * Checks how the router moves from the running scene to the home or the play screen. The scenes
 * come from makers that a test installs; the router asks the matching maker and shows the result
 * through a fade, which the tests move on by stepping a headless harness. The makers and the file
 * fetcher are set through static calls and so outlive a single test, which is why they are cleared
 * afterwards.
 */
#include "ui/SceneRouter.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/MSavedGame.h"
#include "common/LevelId.h"

#include "engine/Scene.h"
#include "engine/ScreenFiles.h"
#include "engine/TransitionFade.h"
#include "engine/backend/headless/TestHarness.h"
#include "ui/PlaySetup.h"

namespace {

// The name is how the tests later recognise which scene is running.
lx::Scene* namedScene(const std::string& name) {
    lx::Scene* scene = lx::Scene::create();
    scene->setName(name);
    return scene;
}

class SceneRouterTest : public ::testing::Test {
protected:
    void SetUp() override { harness.runScene(namedScene("start")); }
    void TearDown() override {
        // The makers installed by tests capture local variables by reference, so they must be gone
        // before another test could call them.
        SceneRouter::setHomeMaker(nullptr);
        SceneRouter::setPlayMaker(nullptr);
    }
    lx::TestHarness harness;
};

// Both ways go through the one fade to what their maker made, and without a maker stay put.
TEST_F(SceneRouterTest, EachWayFadesToItsMakersSceneOrStaysWithoutOne) {
    struct Case {
        const char* name;
        // The two ways have different signatures; wrapping them in the same two function types
        // lets one loop test both.
        std::function<bool()> go;
        std::function<void(SceneRouter::SceneMaker)> install;
    };
    const Case cases[] = {
        {"home", SceneRouter::goHome, SceneRouter::setHomeMaker},
        {"play", [] { return SceneRouter::goToPlay(PlaySetup::of(LevelId::shipped(1, 2))); },
         [](SceneRouter::SceneMaker maker) {
             // An empty maker has to be passed on as null. Wrapped in the lambda it would look
             // like an installed maker and throw when called.
             SceneRouter::setPlayMaker(maker ? SceneRouter::PlayMaker([maker](const PlaySetup&) { return maker(); })
                                             : nullptr);
         }},
    };
    for (const Case& c : cases) {
        // In the second round this is the home scene that the first round ended on.
        lx::Scene* before = harness.runningScene();
        EXPECT_FALSE(c.go()) << c.name;
        harness.step();
        EXPECT_EQ(harness.runningScene(), before) << c.name;
        EXPECT_TRUE(harness.logContains("SceneRouter: no scene to go to")) << c.name;

        c.install([&c] { return namedScene(c.name); });
        ASSERT_TRUE(c.go()) << c.name;
        harness.step();
        // During the fade the transition itself is the running scene and holds the destination as
        // its incoming scene.
        auto* fade = dynamic_cast<lx::TransitionFade*>(harness.runningScene());
        ASSERT_NE(fade, nullptr) << c.name;
        EXPECT_FLOAT_EQ(fade->getDuration(), SceneRouter::kFadeSeconds);
        EXPECT_EQ(fade->getInScene()->getName(), c.name);
        // A tenth of a second beyond the fade makes sure it is over and the destination runs on
        // its own.
        harness.advance(SceneRouter::kFadeSeconds + 0.1f);
        EXPECT_EQ(harness.runningScene()->getName(), c.name);
        c.install(nullptr);
    }
}

// Where the files come over the network, each way asks for its destination's files and makes
// its scene only once they are in; the running scene stays meanwhile.
TEST_F(SceneRouterTest, EachWayMakesItsSceneOnceItsFilesAreIn) {
    std::vector<std::pair<std::string, lx::ScreenFiles::Ready>> fetches;
    // Only records the request and keeps the callback, so the test decides when the files are in.
    lx::ScreenFiles::setFetcher([&fetches](const std::string& files, lx::ScreenFiles::Ready ready) {
        fetches.emplace_back(files, std::move(ready));
    });
    int made = 0;
    SceneRouter::setHomeMaker([&made] {
        ++made;
        return namedScene("home");
    });
    SceneRouter::setPlayMaker([&made](const PlaySetup&) {
        ++made;
        return namedScene("play");
    });
    struct Case {
        const char* scene;
        const char* files;
        std::function<bool()> go;
    };
    const Case cases[] = {
        {"home", SceneRouter::kHomeFiles, SceneRouter::goHome},
        {"play", SceneRouter::kPlayFiles, [] { return SceneRouter::goToPlay(PlaySetup::of(LevelId::shipped(0, 1))); }},
    };
    for (const Case& c : cases) {
        fetches.clear();
        made = 0;
        lx::Scene* before = harness.runningScene();
        // The call already reports success when the files have only been asked for.
        ASSERT_TRUE(c.go()) << c.scene;
        // Time for a whole fade passes, so an unchanged scene shows that no fade was started.
        harness.advance(SceneRouter::kFadeSeconds + 0.1f);
        EXPECT_EQ(harness.runningScene(), before) << c.scene;
        EXPECT_EQ(made, 0) << c.scene;
        ASSERT_EQ(fetches.size(), 1u) << c.scene;
        EXPECT_EQ(fetches[0].first, c.files);

        // Reports the files as in. The maker runs within this call, before any further step, and
        // the fade follows.
        fetches[0].second();
        EXPECT_EQ(made, 1) << c.scene;
        harness.advance(SceneRouter::kFadeSeconds + 0.1f);
        EXPECT_EQ(harness.runningScene()->getName(), c.scene);
    }
    // The fetcher refers to the local list of requests, so it must not stay installed after the
    // test.
    lx::ScreenFiles::setFetcher(nullptr);
}

// The play screen is made from what the caller handed over, whatever the store holds.
TEST_F(SceneRouterTest, ThePlayMakerReceivesTheSetUpAsHandedOver) {
    MSavedGame game;
    game.level = LevelId::shipped(2, 7);
    game.elapsed = 95;
    const PlaySetup setups[] = {
        PlaySetup::of(LevelId::shipped(2, 7)),
        PlaySetup::of(LevelId::layoutFile("/home/player/my_level.umm", 0x1234abcdull)),
        PlaySetup::resuming(LevelId::shipped(2, 7), game),
    };
    for (const PlaySetup& setup : setups) {
        // Starts empty in each round, so a maker that was not called is told apart from one that
        // got a wrong set-up.
        std::optional<PlaySetup> received;
        SceneRouter::setPlayMaker([&received](const PlaySetup& given) {
            received = given;
            return namedScene("play");
        });
        // No fetcher is set here, so the maker has already run when this returns and its argument
        // can be checked at once.
        ASSERT_TRUE(SceneRouter::goToPlay(setup)) << setup.level.describe();
        ASSERT_TRUE(received.has_value());
        EXPECT_EQ(received->level, setup.level);
        EXPECT_EQ(received->resume, setup.resume) << setup.level.describe();
        // Lets the fade finish, so the next round starts from a settled scene.
        harness.advance(SceneRouter::kFadeSeconds + 0.1f);
    }
}

}  // namespace
