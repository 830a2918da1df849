#pragma once

#include <functional>

#include "ui/PlaySetup.h"

namespace lx {
class Scene;
}

// The one way between the game's scenes. Screens ask for a destination; the application object
// installs the maker of each destination at launch, and scene tests install their own stubs.
// Every change of scene after the splash goes through the same fade, once the destination's
// files are in (lx::ScreenFiles: at once on the desktop, fetched first in the browser).
class SceneRouter {
public:
    using SceneMaker = std::function<lx::Scene*()>;
    using PlayMaker = std::function<lx::Scene*(const PlaySetup&)>;

    // Length of the fade of every scene change.
    static constexpr float kFadeSeconds = 0.3f;
    // The names of the destinations' file lists (with the boards opened over them) in the
    // browser's site.
    static constexpr const char* kHomeFiles = "menu";
    static constexpr const char* kPlayFiles = "play";

    SceneRouter() = delete;

    // Home: where the splash hands over to and where the screens' ways home lead.
    static void setHomeMaker(SceneMaker maker);
    // Play: a new play screen made from the set-up (a level chosen, restarted or next, a game
    // come back to).
    static void setPlayMaker(PlayMaker maker);

    // A new scene of the destination; null when no maker is installed or the maker failed.
    static lx::Scene* homeScene();
    static lx::Scene* playScene(const PlaySetup& setup);

    // Fades to a new scene of the destination, made once its files are in; false (logged) when
    // no maker is installed. A maker that fails is logged when its turn comes.
    static bool goHome();
    static bool goToPlay(const PlaySetup& setup);
    // Replaces the running scene through the fade; false (logged) when the scene is null.
    static bool fadeTo(lx::Scene* scene);

private:
    static bool goOnceFilesAreIn(const char* files, bool hasMaker, const SceneMaker& make);
};
