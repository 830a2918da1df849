#include "shell/SplashScene.h"

#include "engine/Director.h"
#include "engine/IntervalActions.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "play/GameScene.h"
#include "progress/GameInfo.h"
#include "services/GameCenter.h"
#include "shell/AppDelegate.h"
#include "ui/SceneRouter.h"

lx::Scene* SplashScene::createScene() {
    lx::Scene* scene = lx::Scene::create();
    if (scene != nullptr) {
        if (SplashScene* layer = SplashScene::create()) {
            scene->addChild(layer);
        }
    }
    return scene;
}

SplashScene::~SplashScene() = default;

bool SplashScene::init() {
    if (!lx::LayerColor::initWithColor(lx::Color4B(255, 255, 255, 255))) {
        return false;
    }
    addLogo();
    scheduleOnce([this](float dt) { nextScene(dt); }, kNextSceneDelay, "nextScene");
    // The sign-in runs while the splash shows; nothing waits for its outcome.
    GameCenter::login();
    loadSpriteSheets();
    return true;
}

void SplashScene::addLogo() {
    auto* director = lx::Director::getInstance();
    const lx::Size visible = director->getVisibleSize();
    const lx::Vec2 origin = director->getVisibleOrigin();
    const float scale = director->getContentScaleFactor();
    lx::Sprite* logo = lx::Sprite::create(kLogoFile);
    if (logo == nullptr) {
        return;
    }
    logo->setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.55f);
    logo->setScale(0.1f * scale);
    logo->runAction(lx::Sequence::create(lx::ScaleTo::create(0.15f, 1.2f * scale), lx::ScaleTo::create(0.1f, scale)));
    addChild(logo);
}

void SplashScene::loadSpriteSheets() {
    auto* frames = lx::SpriteFrameCache::getInstance();
    for (const char* sheet : kSpriteSheets) {
        frames->addSpriteFramesWithFile(sheet);
    }
}

void SplashScene::nextScene(float /*dt*/) {
    AppDelegate::startServices();
    GameInfo::getInstance();
    // A level left in the middle comes back as it was, before anything else.
    if (lx::Scene* resumed = GameScene::createResumedScene()) {
        SceneRouter::fadeTo(resumed);
        return;
    }
    SceneRouter::goHome();
}
