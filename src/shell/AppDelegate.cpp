#include "shell/AppDelegate.h"

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "shell/PausableScreen.h"
#include "shell/Random.h"
#include "shell/SplashScene.h"

AppDelegate::Resources AppDelegate::chooseResources(float frameWidthInPixels) {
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

    director->runWithScene(SplashScene::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    auto* director = lx::Director::getInstance();
    if (lx::Scene* scene = director->getRunningScene()) {
        auto* screen = dynamic_cast<PausableScreen*>(scene->getChildByName(PausableScreen::kNodeName));
        if (screen != nullptr && !screen->isGamePaused()) {
            screen->pauseGame();
        }
    }
    director->stopAnimation();
    lx::AudioEngine::pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    lx::Director::getInstance()->startAnimation();
    lx::AudioEngine::resumeAll();
}
