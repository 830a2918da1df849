#pragma once

#include <functional>

#include "engine/Scene.h"

// The whole-scene ways out of a dialog: a new play screen or a new main menu, reached
// through the game's 0.3 s fade.
class SceneRoutes {
public:
    using SceneMaker = std::function<lx::Scene*()>;

    // A new play screen of the stored complexity and level; null when the game has none built in.
    static lx::Scene* playScene();
    // A new main menu; the play screen stands in while the game has no main menu built in.
    static lx::Scene* mainMenuScene();
    // Replaces the running scene through a 0.3 s fade; false (logged) when there is no scene.
    static bool fadeTo(lx::Scene* scene);

    // Scene tests put their own scenes in; an empty maker brings back the game's.
    static void setPlaySceneMaker(SceneMaker maker);
    static void setMainMenuSceneMaker(SceneMaker maker);
};
