#include "dialogs/SceneRoutes.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TransitionFade.h"

// The screens are built by their own folders; until one is part of the build the routes fall back.
#if __has_include("play/GameScene.h")
#include "play/GameScene.h"
#define LUMARIX_HAS_PLAY_SCENE 1
#endif
#if __has_include("menus/MainMenuScene.h")
#include "menus/MainMenuScene.h"
#define LUMARIX_HAS_MAIN_MENU 1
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
#ifdef LUMARIX_HAS_MAIN_MENU
    return MainMenuScene::createScene();
#else
    return SceneRoutes::playScene();
#endif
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
    lx::Director::getInstance()->replaceScene(lx::TransitionFade::create(0.3f, scene));
    return true;
}

void SceneRoutes::setPlaySceneMaker(SceneMaker maker) {
    playMaker() = std::move(maker);
}

void SceneRoutes::setMainMenuSceneMaker(SceneMaker maker) {
    mainMenuMaker() = std::move(maker);
}
