#include "shell/SceneFlow.h"

#include "board/MTilesConfig.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TransitionFade.h"
#include "play/GameScene.h"
#include "progress/GameInfo.h"
#include "services/GameCenter.h"
#include "services/ServicePlugins.h"
#include "shell/Utils.h"

namespace {

// What the level selection's play button does before the play screen: the stored tile set and
// background become the board's, with the tile set's geometry and extra sheet.
void applyStoredAppearance() {
    GameInfo* info = GameInfo::getInstance();
    MTilesConfig* config = MTilesConfig::getInstance();
    config->tileSet = info->tileSet;
    config->background = info->background;
    config->loadConfig();
    if (config->tileSet == 2 || config->tileSet == 4) {
        lx::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tile" + Utils::intToStr(config->tileSet) +
                                                                     ".plist");
    }
}

}  // namespace

// There is no main menu yet: home is the play screen of the stored complexity and level, in the
// stored appearance.
lx::Scene* SceneFlow::createHomeScene() {
    applyStoredAppearance();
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
    ServicePlugins::initialise();
}
