#pragma once

#include <functional>

#include "engine/Scene.h"

// The whole-scene ways out of a dialog: a new play screen or a new main menu, reached
// through the game's one scene fade.
class SceneRoutes {
public:
    using SceneMaker = std::function<lx::Scene*()>;

    // A new play screen of the stored complexity and level.
    static lx::Scene* playScene();
    // A new main menu: the game's home scene.
    static lx::Scene* mainMenuScene();
    // Replaces the running scene through the fade; false (logged) when there is no scene.
    static bool fadeTo(lx::Scene* scene);

    // Scene tests put their own scenes in; an empty maker brings back the game's.
    static void setPlaySceneMaker(SceneMaker maker);
    static void setMainMenuSceneMaker(SceneMaker maker);
};
