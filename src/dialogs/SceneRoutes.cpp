#include "dialogs/SceneRoutes.h"

#include "engine/Log.h"
#include "shell/SceneFlow.h"

// The play screen is built by its own folder; until it is part of the build there is no play route.
#if __has_include("play/GameScene.h")
#include "play/GameScene.h"
#define LUMARIX_HAS_PLAY_SCENE 1
#endif

namespace {

SceneRoutes::SceneMaker& playMaker() {
    static SceneRoutes::SceneMaker maker;
    return maker;
}

SceneRoutes::SceneMaker& mainMenuMaker() {
    static SceneRoutes::SceneMaker maker;
    return maker;
}

lx::Scene* builtInPlayScene() {
#ifdef LUMARIX_HAS_PLAY_SCENE
    return GameScene::createScene();
#else
    return nullptr;
#endif
}

lx::Scene* builtInMainMenu() {
    return SceneFlow::createHomeScene();
}

}  // namespace

lx::Scene* SceneRoutes::playScene() {
    return playMaker() ? playMaker()() : builtInPlayScene();
}

lx::Scene* SceneRoutes::mainMenuScene() {
    return mainMenuMaker() ? mainMenuMaker()() : builtInMainMenu();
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
