/*
 * Plays a scene change as a scene of its own, drawing one of two scenes beneath a colour layer.
 * onEnter starts a sequence on that layer, which calls switchScenes halfway through and finish at
 * the end. finished_ tells onExit and cleanup whether finish has already let the old scene go or
 * whether they must do it. setOutScene has to come before onEnter, or the old scene misses its
 * first callback.
 */
#include "engine/TransitionFade.h"

#include "engine/Director.h"
#include "engine/DrawContext.h"
#include "engine/EventDispatcher.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/LayerColor.h"

namespace lx {

TransitionFade::TransitionFade() = default;

TransitionFade::~TransitionFade() = default;

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    return initialized(t, t->initWithDuration(duration, scene, color));
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!scene || !Scene::init())
        return false;
    inScene_ = scene;
    duration_ = duration < 0.0f ? 0.0f : duration;
    // Alpha 0 leaves the old scene fully visible at first; order 1 is the layer's place among this
    // scene's own children.
    fadeLayer_ = LayerColor::create(Color4B(color, 0));
    addChild(fadeLayer_, 1);
    return true;
}

void TransitionFade::setOutScene(Scene* scene) {
    outScene_ = scene;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    if (outScene_)
        outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
    inSceneShown_ = false;
    float half = duration_ / 2.0f;
    fadeLayer_->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([this] { switchScenes(); }),
                                           FadeOut::create(half), CallFunc::create([this] { finish(); })));
}

void TransitionFade::switchScenes() {
    inSceneShown_ = true;
}

void TransitionFade::finish() {
    if (finished_)
        return;
    finished_ = true;
    // Holds a reference so this object outlives the calls below, even if they let go of the
    // transition.
    RefPtr<TransitionFade> keep(this);
    if (outScene_) {
        outScene_->onExit();
        outScene_->cleanup();
    }
    outScene_ = nullptr;
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    Scene* in = inScene_.get();
    Director::getInstance()->finishTransition(this, in);
    in->onEnterTransitionDidFinish();
}

void TransitionFade::onExit() {
    Scene::onExit();
    if (!finished_) {
        // Replaced before it ended: let both scenes go.
        Director::getInstance()->getEventDispatcher()->setEnabled(true);
        if (outScene_)
            outScene_->onExit();
        // onEnter has already entered the new scene, so it needs a matching exit; one that is not
        // running is skipped.
        if (inScene_ && inScene_->isRunning())
            inScene_->onExit();
    }
}

void TransitionFade::cleanup() {
    Scene::cleanup();
    // After a normal finish the new scene lives on, so only an interrupted change cleans up both.
    if (!finished_) {
        if (outScene_)
            outScene_->cleanup();
        if (inScene_)
            inScene_->cleanup();
        outScene_ = nullptr;
    }
}

void TransitionFade::visit(DrawContext& context, const Mat4& parentTransform, bool parentDirty) {
    Scene* shown = inSceneShown_ ? inScene_.get() : outScene_.get();
    if (shown)
        shown->visit(context, parentTransform, parentDirty);
    // Neither scene is a child here, so drawing this scene's children last lays the colour over
    // the shown one.
    Scene::visit(context, parentTransform, parentDirty);
}

}  // namespace lx
