/*
 * Checks that a playing video keeps key strokes to itself and lets them through again once it has
 * ended. KeyRecorder puts two listeners on the event dispatcher, one at a fixed priority and one
 * bound to a scene node, and both write to one list. The test starts a video, sends keys while it
 * plays, then runs the clock on past its end and sends one more.
 */
#include "services/VideoStandIn.h"

#include <gtest/gtest.h>

#include <vector>

#include "ServiceTestWorld.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "services/DesktopAdColony.h"

namespace {

// Keys as the screen under the video hears them: the play screen listens at fixed priority 1,
// dialogs would listen on their nodes.
class KeyRecorder {
public:
    explicit KeyRecorder(lx::Node* node) {
        lx::EventDispatcher* dispatcher = lx::Director::getInstance()->getEventDispatcher();
        screen = listener([this](lx::KeyCode code) { heard.push_back(code); });
        dispatcher->addEventListenerWithFixedPriority(screen.get(), 1);
        dialog = listener([this](lx::KeyCode code) { heard.push_back(code); });
        dispatcher->addEventListenerWithSceneGraphPriority(dialog.get(), node);
    }
    // The callbacks hold a bare this, so both listeners must leave the dispatcher before the
    // recorder dies. In the test the recorder is declared after the world and so is destroyed
    // first.
    ~KeyRecorder() {
        lx::EventDispatcher* dispatcher = lx::Director::getInstance()->getEventDispatcher();
        dispatcher->removeEventListener(screen.get());
        dispatcher->removeEventListener(dialog.get());
    }

    std::vector<lx::KeyCode> heard;

private:
    static lx::RefPtr<lx::EventListenerKeyboard> listener(std::function<void(lx::KeyCode)> record) {
        lx::RefPtr<lx::EventListenerKeyboard> keys(lx::EventListenerKeyboard::create());
        keys->onKeyPressed = [record](lx::KeyCode code, lx::Event*) { record(code); };
        keys->onKeyReleased = [record](lx::KeyCode code, lx::Event*) { record(code); };
        return keys;
    }

    lx::RefPtr<lx::EventListenerKeyboard> screen;
    lx::RefPtr<lx::EventListenerKeyboard> dialog;
};

TEST(VideoStandInTest, KeysStayWithThePlayingVideoAndReachTheScreenAgainAfterIt) {
    ServiceTestWorld world;
    lx::TestHarness& h = world.harness();
    lx::Node* underneath = lx::Node::create();
    world.scene()->addChild(underneath);
    KeyRecorder keys(underneath);

    ServicePlugins::desktopAdColony().show("item0");
    ASSERT_NE(ServicePlugins::desktopAdColony().playingVideo(), nullptr);
    h.key(lx::KeyCode::Back);
    h.key(lx::KeyCode::Plus);
    h.advance(1.0f);
    h.key(lx::KeyCode::Back);
    EXPECT_TRUE(keys.heard.empty()) << "a key went past the video to the screen under it";
    EXPECT_NE(ServicePlugins::desktopAdColony().playingVideo(), nullptr) << "the back key does not end the video";

    // One second has already run, so a further videoSeconds takes the clock past the end whatever
    // length is set.
    h.advance(ServiceSettings::current().videoSeconds);
    ASSERT_EQ(ServicePlugins::desktopAdColony().playingVideo(), nullptr);
    h.key(lx::KeyCode::Back);
    // Two listeners each hear the press and the release, so one stroke of Back leaves 2 x 2 = 4
    // entries.
    EXPECT_EQ(keys.heard, (std::vector<lx::KeyCode>(4, lx::KeyCode::Back))) << "the finished video gives the keys back";
}

}  // namespace
