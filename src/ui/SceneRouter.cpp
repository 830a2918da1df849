/*
 * Keeps one maker function for each destination and turns a request to go there into a faded
 * change of scene. A request first checks that a maker is installed, then hands the destination's
 * file list and a callback to lx::ScreenFiles; the callback makes the scene and passes it to
 * fadeTo. The makers must therefore be installed before the first request.
 */
#include "ui/SceneRouter.h"

#include <utility>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ScreenFiles.h"
#include "engine/TransitionFade.h"

namespace {

// A static inside a function is built on first use, so a maker can be installed even while other
// globals are still being initialised.
SceneRouter::SceneMaker& homeMaker() {
    static SceneRouter::SceneMaker maker;
    return maker;
}

SceneRouter::PlayMaker& playMaker() {
    static SceneRouter::PlayMaker maker;
    return maker;
}

lx::Scene* make(const SceneRouter::SceneMaker& maker) {
    return maker ? maker() : nullptr;
}

}  // namespace

void SceneRouter::setHomeMaker(SceneMaker maker) {
    homeMaker() = std::move(maker);
}

void SceneRouter::setPlayMaker(PlayMaker maker) {
    playMaker() = std::move(maker);
}

lx::Scene* SceneRouter::homeScene() {
    return make(homeMaker());
}

lx::Scene* SceneRouter::playScene(const PlaySetup& setup) {
    const PlayMaker& maker = playMaker();
    return maker ? maker(setup) : nullptr;
}

bool SceneRouter::goHome() {
    return goOnceFilesAreIn(kHomeFiles, static_cast<bool>(homeMaker()), [] { return homeScene(); });
}

bool SceneRouter::goToPlay(const PlaySetup& setup) {
    // The set-up is captured by value because the callback may run after the caller's object has
    // gone.
    return goOnceFilesAreIn(kPlayFiles, static_cast<bool>(playMaker()), [setup] { return playScene(setup); });
}

bool SceneRouter::goOnceFilesAreIn(const char* files, bool hasMaker, const SceneMaker& make) {
    if (!hasMaker) {
        lx::log("SceneRouter: no scene to go to");
        return false;
    }
    lx::ScreenFiles::prepare(files, [make] { fadeTo(make()); });
    return true;
}

bool SceneRouter::fadeTo(lx::Scene* scene) {
    if (scene == nullptr) {
        lx::log("SceneRouter: no scene to go to");
        return false;
    }
    lx::Director::getInstance()->replaceScene(lx::TransitionFade::create(kFadeSeconds, scene));
    return true;
}
