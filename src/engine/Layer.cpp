/*
 * Sizes a node to the window once, at init, with its anchor in the middle.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace lx {

Layer::Layer() {
    ignoreAnchor_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
}

Layer* Layer::create() {
    return lx::create<Layer>();
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace lx
