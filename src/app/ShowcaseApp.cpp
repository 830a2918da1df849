/*
 * Sets up the window, the design size and the asset folders, then runs the showcase scene. Going
 * to the background stops the animation and pauses the sound, and coming back undoes both.
 */
#include "app/ShowcaseApp.h"

#include "app/ShowcaseScene.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/View.h"

namespace lx {

bool ShowcaseApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // A view that is already set is kept; without one, a failed window ends the launch.
    if (!director->getOpenGLView()) {
        View::setContextAttributes(ContextAttributes{});
        View* view = View::create("Lumarix");
        if (!view) {
            return false;
        }
        director->setOpenGLView(view);
    }
    director->setAnimationInterval(1.0f / 60.0f);
    View* view = director->getOpenGLView();
    view->setDesignResolutionSize(2048, 1536, ResolutionPolicy::FIXED_WIDTH);
    // A frame exactly 1024 wide still takes the "HD" art at half scale.
    const bool large = view->getFrameSize().width > 1024;
    director->setContentScaleFactor(large ? 1.0f : 0.5f);
    FileUtils::getInstance()->setSearchPaths({large ? "HDR" : "HD", "sounds", "i18n", "levels"});
    director->runWithScene(ShowcaseScene::create());
    return true;
}

void ShowcaseApp::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    AudioEngine::pauseAll();
}

void ShowcaseApp::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    AudioEngine::resumeAll();
}

}  // namespace lx
