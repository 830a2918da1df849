/*
 * Builds the root node, which takes its size from the director's window when init() runs.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace lx {

Scene::Scene() {
    ignoreAnchor_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
}

Scene* Scene::create() {
    return lx::create<Scene>();
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace lx
