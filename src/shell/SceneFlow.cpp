#include "shell/SceneFlow.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/TransitionFade.h"
#include "i18n/I18n.h"
#include "shell/AppDelegate.h"

namespace {

// Stands for the home screen until the play screen exists: the title on the game's green.
lx::Scene* createTitleScene() {
    lx::Scene* scene = lx::Scene::create();
    auto* director = lx::Director::getInstance();
    const lx::Size visible = director->getVisibleSize();
    const lx::Vec2 origin = director->getVisibleOrigin();
    scene->addChild(lx::LayerColor::create(lx::Color4B(24, 96, 64, 255)));
    auto* i18n = I18n::getInstance();
    const int size = i18n->getFontSize("menu_play");
    if (lx::Label* title = lx::Label::createWithTTF(AppDelegate::kTitle, i18n->fontFile, 2.0f * size)) {
        title->setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
        scene->addChild(title);
    }
    return scene;
}

}  // namespace

lx::Scene* SceneFlow::createHomeScene() {
    return createTitleScene();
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

void SceneFlow::startSignIn() {}

void SceneFlow::initServices() {}
