/*
 * Picks the scene a dialog leaves for and passes it to the scene flow; a maker that has been set
 * takes the place of the built-in scene until an empty one is set.
 */
#include "dialogs/SceneRoutes.h"

#include "engine/Log.h"
#include "play/GameScene.h"
#include "shell/SceneFlow.h"

namespace {

// A static inside a function is built on first use, so setting a maker does not depend on the
// initialisation order of other files.
SceneRoutes::SceneMaker& playMaker() {
    static SceneRoutes::SceneMaker maker;
    return maker;
}

SceneRoutes::SceneMaker& mainMenuMaker() {
    static SceneRoutes::SceneMaker maker;
    return maker;
}

}  // namespace

lx::Scene* SceneRoutes::playScene() {
    return playMaker() ? playMaker()() : GameScene::createScene();
}

lx::Scene* SceneRoutes::mainMenuScene() {
    return mainMenuMaker() ? mainMenuMaker()() : SceneFlow::createHomeScene();
}

bool SceneRoutes::fadeTo(lx::Scene* scene) {
    if (scene == nullptr) {
        lx::log("SceneRoutes: no scene to go to");
        return false;
    }
    SceneFlow::replaceScene(scene);
    return true;
}

void SceneRoutes::setPlaySceneMaker(SceneMaker maker) {
    playMaker() = std::move(maker);
}

void SceneRoutes::setMainMenuSceneMaker(SceneMaker maker) {
    mainMenuMaker() = std::move(maker);
}
