#include "shell/SplashScene.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/IntervalActions.h"
#include "engine/Scene.h"
#include "engine/ScreenFiles.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "play/GameResume.h"
#include "play/GameScene.h"
#include "services/GameCenter.h"
#include "shell/AppDelegate.h"
#include "ui/SceneRouter.h"

namespace {

// The largest scale each interface sheet's pictures are shown at, at rest, against their size
// in points: the dialog board's squash as it lands (1.15), a button's pop (1.2). On a window with
// fewer pixels than the art has, a sheet is then kept at no more pixels than it can show. The
// light beams of the menu are drawn wider (1.5), but they are soft gradients. The tile pictures
// of ui4 are zoomed with the board and have no limit.
struct SheetScale {
    const char* picture;
    float largest;
};
constexpr SheetScale kLargestDrawScales[] = {
    {"ui0.png", 1.2f}, {"ui1.png", 1.0f}, {"ui2.png", 1.1f}, {"ui3.png", 1.15f}};
// The splash logo springs past its size to 1.2.
constexpr float kLogoLargestScale = 1.2f;

}  // namespace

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
    logo->getTexture()->setLargestDrawScale(kLogoLargestScale);
    logo->setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.55f);
    logo->setScale(0.1f * scale);
    logo->runAction(lx::Sequence::create(lx::ScaleTo::create(0.15f, 1.2f * scale), lx::ScaleTo::create(0.1f, scale)));
    addChild(logo);
}

void SplashScene::loadSpriteSheets() {
    auto* frames = lx::SpriteFrameCache::getInstance();
    for (const char* sheet : kSpriteSheets) {
        if (!frames->isSheetLoaded(sheet)) {
            frames->addSpriteFramesWithFile(sheet);
        }
    }
    for (const SheetScale& sheet : kLargestDrawScales) {
        if (lx::Texture2D* texture = lx::TextureCache::getInstance()->getTextureForKey(sheet.picture)) {
            texture->setLargestDrawScale(sheet.largest);
        }
    }
}

void SplashScene::nextScene(float /*dt*/) {
    AppDelegate::startServices();
    // The play screen's files are asked for only when a game waits to come back: a first visit
    // in the browser fetches the home screen's alone.
    if (!lx::FileUtils::getInstance()->isFileExist(GameResume::besideProgress().path())) {
        SceneRouter::goHome();
        return;
    }
    lx::ScreenFiles::prepare(SceneRouter::kPlayFiles, [] {
        loadSpriteSheets();
        // A level left in the middle comes back as it was, before anything else.
        if (lx::Scene* resumed = GameScene::createResumedScene()) {
            SceneRouter::fadeTo(resumed);
            return;
        }
        SceneRouter::goHome();
    });
}
