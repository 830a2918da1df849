#include "shell/AppDelegate.h"

#include <cstdio>
#include <string_view>

#include "board/MTilesConfig.h"
#include "board/MTilesManager.h"
#include "common/LevelId.h"
#include "common/Random.h"
#include "dialogs/ShopDialog.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneDump.h"
#include "engine/View.h"
#include "i18n/I18n.h"
#include "menus/MainMenuScene.h"
#include "play/GameScene.h"
#include "play/PausableScreen.h"
#include "play/ShopHook.h"
#include "play/StoredAppearance.h"
#include "progress/GameInfo.h"
#include "services/ServicePlugins.h"
#include "shell/SplashScene.h"
#include "ui/MyMenuItem.h"
#include "ui/PlaySetup.h"
#include "ui/SceneRouter.h"

namespace {

bool openShop(lx::Node* parent, std::function<void()> onClosed) {
    // Without a parent no dialog is created at all. On false, onClosed is dropped without being
    // called, so the caller must not wait for it.
    ShopDialog* shop = parent == nullptr ? nullptr : ShopDialog::create();
    if (shop == nullptr) {
        return false;
    }
    parent->addChild(shop);
    shop->show(std::move(onClosed));
    return true;
}

// The play screen of the level, in the stored look: for a start straight into a level.
lx::Scene* levelInStoredAppearance(const PlaySetup& setup) {
    StoredAppearance::apply();
    return GameScene::createScene(setup);
}

// For the scene dump: a button of the game is named by its kind.
std::string buttonKindName(const lx::Node& node) {
    const auto* item = dynamic_cast<const MyMenuItem*>(&node);
    // The cast gives null for a node that is not a MyMenuItem, which then gets an empty name.
    return item != nullptr ? MyMenuItem::kindName(item->getKind()) : "";
}

}  // namespace

void AppDelegate::installSceneMakers() {
    // The first screen after the splash loads the interface sheets (its files are in by then).
    SceneRouter::setHomeMaker([] {
        SplashScene::loadSpriteSheets();
        return MainMenuScene::createScene();
    });
    SceneRouter::setPlayMaker([](const PlaySetup& setup) {
        SplashScene::loadSpriteSheets();
        return GameScene::createScene(setup);
    });
}

void AppDelegate::createSingletons() {
    I18n::getInstance();
    GameInfo::getInstance();
    MTilesConfig::getInstance();
    MTilesManager::getInstance();
}

void AppDelegate::startServices() {
    ServicePlugins::initialise();
    ShopHook::setOpener(openShop);
}

AppDelegate::Resources AppDelegate::chooseResources(float frameWidthInPixels) {
    // A width exactly at the limit still takes the smaller set. Folder and scale factor belong
    // together: "HD" goes with half the scale of "HDR", so changing one means changing the other.
    if (frameWidthInPixels > kHighResolutionAbove) {
        return {"HDR", 1.0f};
    }
    return {"HD", 0.5f};
}

bool AppDelegate::applicationDidFinishLaunching() {
    Random::getInstance().seedFromClock();
    // The stencil serves the clipping of the play screen's time bar. The attributes are asked
    // for before the surface exists, since a surface cannot change them afterwards.
    lx::View::setContextAttributes(lx::ContextAttributes{8, 8, 8, 8, 24, 8});

    auto* director = lx::Director::getInstance();
    if (director->getOpenGLView() == nullptr) {
        director->setOpenGLView(lx::View::create(kTitle));
    }
    director->setAnimationInterval(1.0f / 60.0f);
    auto* view = director->getOpenGLView();
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, lx::ResolutionPolicy::FIXED_WIDTH);

    const Resources resources = chooseResources(view->getFrameSize().width);
    director->setContentScaleFactor(resources.scaleFactor);
    lx::FileUtils::getInstance()->setSearchPaths({resources.folder, "sounds", "i18n", "levels"});
    createSingletons();

    installSceneMakers();
    // Ctrl+Q leaves as closing the window does: a level in play is paused (and kept) first.
    desktopKeys_.install([this] { applicationDidEnterBackground(); });
    droppedLayouts_.install();
    lx::SceneDump::setItemNamer(buttonKindName);
    director->runWithScene(startLevel_.empty() ? SplashScene::createScene() : startLevelScene());
    return true;
}

lx::Scene* AppDelegate::startLevelScene() const {
    SplashScene::loadSpriteSheets();
    startServices();
    return levelInStoredAppearance(PlaySetup::of(startLevelId()));
}

LevelId AppDelegate::startLevelId() const {
    const std::string_view fileEnding = LevelId::kLayoutEnding;
    if (startLevel_.size() > fileEnding.size() && startLevel_.ends_with(fileEnding)) {
        // Its digest is the one of the layout the play screen deals.
        return LevelId::layoutFile(startLevel_, 0);
    }
    const GameInfo* info = GameInfo::getInstance();
    int complexity = -1;
    int level = -1;
    const bool named = std::sscanf(startLevel_.c_str(), "%d:%d", &complexity, &level) == 2;
    if (named && complexity >= 0 && complexity < GameInfo::kComplexityCount && level >= 0 &&
        level < info->getLevelCount(complexity)) {
        return LevelId::shipped(complexity, level);
    }
    lx::log("AppDelegate: there is no level %s; the stored level starts", startLevel_.c_str());
    return LevelId::shipped(info->gameComplexity, info->level);
}

void AppDelegate::applicationDidEnterBackground() {
    auto* director = lx::Director::getInstance();
    if (lx::Scene* scene = director->getRunningScene()) {
        // The cast gives null when the running scene has no pausable screen, such as a menu. A
        // screen that is already paused is not paused a second time.
        auto* screen = dynamic_cast<PausableScreen*>(scene->getChildByName(PausableScreen::kNodeName));
        if (screen != nullptr && !screen->isGamePaused()) {
            screen->pauseGame();
        }
    }
    director->stopAnimation();
    lx::AudioEngine::pauseAll();
}

// Restarts animation and sound only. A game paused on the way to the background is not resumed
// here.
void AppDelegate::applicationWillEnterForeground() {
    lx::Director::getInstance()->startAnimation();
    lx::AudioEngine::resumeAll();
}
