#pragma once

namespace lx {
class Scene;
}

// The ways between the game's scenes: what the home screen is, and the one fade every scene
// change after the splash goes through. Also the hand-off to the online services at start-up.
class SceneFlow {
public:
    // Length of the fade of every scene change.
    static constexpr float kFadeSeconds = 0.3f;

    SceneFlow() = delete;

    // The scene the splash hands over to, and where the screens' ways home lead.
    static lx::Scene* createHomeScene();
    // Replaces the running scene through the fade; a null scene changes nothing.
    static void replaceScene(lx::Scene* scene);
    // replaceScene(createHomeScene()).
    static void goHome();

    // Starts the play-games sign-in without waiting for its outcome.
    static void startSignIn();
    // Initialises the outside services once: rating prompt, social sharing, rewarded videos.
    static void initServices();
};
