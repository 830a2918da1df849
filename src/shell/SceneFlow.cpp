#include "shell/SceneFlow.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TransitionFade.h"
#include "play/GameScene.h"
#include "services/GameCenter.h"

// There is no main menu yet: home is the play screen of the stored complexity and level.
lx::Scene* SceneFlow::createHomeScene() {
    return GameScene::createScene();
}

void SceneFlow::replaceScene(lx::Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    lx::Director::getInstance()->replaceScene(lx::TransitionFade::create(kFadeSeconds, scene));
}

void SceneFlow::goHome() {
    replaceScene(createHomeScene());
}

void SceneFlow::startSignIn() {
    GameCenter::login();
}

void SceneFlow::initServices() {
    // The desktop stand-ins of the rating prompt, the sharing service and the rewarded videos
    // need no set-up; a platform's plug-in layer is initialised here, in that order.
}
