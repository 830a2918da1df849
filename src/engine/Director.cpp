/*
 * Steps the engine one frame at a time and decides whether that frame has to be drawn at all.
 * Scene switches pass through setNextScene() or finishTransition(); both force a whole frame and
 * arm dropTexturesAfterDraw_, which mainLoop() acts on once a frame is drawn with no transition
 * running. Setters that affect the picture raise sceneChanged_, the flag mainLoop() tests before
 * drawing. inputQueue_ may be filled from other threads and is guarded by inputMutex_; the other
 * state has no lock.
 */
#include "engine/Director.h"

#include "engine/ActionManager.h"
#include "engine/AudioEngine.h"
#include "engine/DrawContext.h"
#include "engine/EventDispatcher.h"
#include "engine/FrameRecorder.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TransitionFade.h"

namespace lx {

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      recorder_(std::make_unique<FrameRecorder>()) {}

Director::~Director() = default;

void Director::reset() {
    Director* d = getInstance();
    // Taken out of the member first, so exit callbacks that ask for the running scene get null,
    // while this reference keeps it alive until cleanup() has returned.
    RefPtr<Scene> running = std::move(d->runningScene_);
    d->runningScene_ = nullptr;
    d->nextScene_ = nullptr;
    if (running) {
        running->onExitTransitionDidStart();
        running->onExit();
        running->cleanup();
        running = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(d->inputMutex_);
        d->inputQueue_.clear();
    }
    AutoreleasePool::getInstance().clear();
    d->eventDispatcher_->cancelAllTouches();
    d->eventDispatcher_->removeAllEventListeners();
    d->sizeListeners_.clear();
    d->eventDispatcher_->setEnabled(true);
    d->actionManager_->removeAllActions();
    d->scheduler_->unscheduleAll();
    d->scheduler_->setTimeScale(1.0f);
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    AutoreleasePool::getInstance().clear();
    d->view_ = nullptr;
    d->renderer_ = nullptr;
    d->recorder_->forgetLastFrame();
    d->contentScaleFactor_ = 1.0f;
    d->animationInterval_ = 1.0f / 60.0f;
    d->animating_ = true;
    d->endRequested_ = false;
    d->totalFrames_ = 0;
    d->totalTime_ = 0.0;
    d->clearColor_ = Color4B(0, 0, 0, 255);
    d->sceneChanged_ = true;
    d->drawEveryFrame_ = false;
    d->lastFrameDrawn_ = false;
    d->lastFrameChanged_ = false;
    d->dropTexturesAfterDraw_ = false;
}

void Director::setRenderer(Renderer* renderer) {
    renderer_ = renderer;
    // A new renderer holds no earlier frame, so a comparison with the last one could leave its
    // target undrawn.
    recorder_->forgetLastFrame();
    sceneChanged_ = true;
}

void Director::setClearColor(const Color4B& color) {
    clearColor_ = color;
    sceneChanged_ = true;
}

void Director::setOpenGLView(View* view) {
    view_ = view;
    sceneChanged_ = true;
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size(2048, 1536);
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2::ZERO;
}

void Director::setContentScaleFactor(float scale) {
    // Zero, negative and NaN scales fail the first test and leave the old factor in place.
    if (scale > 0.0f && scale != contentScaleFactor_) {
        contentScaleFactor_ = scale;
        sceneChanged_ = true;
    }
}

void Director::runWithScene(Scene* scene) {
    if (!scene)
        return;
    nextScene_ = scene;
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene)
        return;
    // With nothing running there is no frame to finish first, so the scene starts at once.
    // Otherwise a second call before the next frame overwrites the first request.
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    nextScene_ = scene;
}

// Drawn whole: what the new scene draws is what stays, and the old scene's pictures go after it.
void Director::newSceneStands() {
    showNextFrame();
    dropTexturesAfterDraw_ = true;
}

void Director::setNextScene() {
    RefPtr<Scene> next = std::move(nextScene_);
    // Emptied before any callback runs, so a replaceScene() made from onEnter() or onExit() stays
    // pending for the next frame instead of being lost.
    nextScene_ = nullptr;
    newSceneStands();
    auto* transition = dynamic_cast<TransitionFade*>(next.get());
    RefPtr<Scene> old = runningScene_;
    runningScene_ = next;
    if (transition) {
        // The transition drives the old scene's exit and the new one's entry itself.
        transition->setOutScene(old.get());
        transition->onEnter();
        transition->onEnterTransitionDidFinish();
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::finishTransition(Scene* transition, Scene* inScene) {
    // A transition that is no longer the running scene may not swap its inner scene in.
    if (runningScene_.get() != transition)
        return;
    // Keep the transition alive until the end of the frame: it is still being stepped.
    transition->retain();
    transition->autorelease();
    runningScene_ = inScene;
    newSceneStands();
    transition->onExit();
    transition->cleanup();
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    animating_ = true;
    sceneChanged_ = true;  // what was on screen may be gone (a hidden window, a lost surface)
}

void Director::queueInput(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(inputMutex_);
    inputQueue_.push_back(std::move(work));
}

void Director::mainLoop(float dt) {
    lastFrameDrawn_ = false;
    lastFrameChanged_ = false;
    // A pending scene and queued input are left untouched while stopped; the first frame after
    // startAnimation() handles them.
    if (!animating_) {
        AutoreleasePool::getInstance().clear();
        return;
    }
    if (nextScene_)
        setNextScene();
    std::vector<std::function<void()>> input;
    {
        // Swapped out under the lock and run without it, so work that calls queueInput() does not
        // deadlock; what it adds waits for the next frame.
        std::lock_guard<std::mutex> lock(inputMutex_);
        input.swap(inputQueue_);
    }
    for (auto& work : input)
        work();
    scheduler_->update(dt);
    // The scale is read after the timers ran, so one set by a timer already applies to this
    // frame's actions: dt 0.016 at scale 0.5 steps them by 0.008.
    actionManager_->update(dt * scheduler_->getTimeScale());
    if (nextScene_ && !runningScene_)
        setNextScene();
    if (dynamic_cast<TransitionFade*>(runningScene_.get()))
        sceneChanged_ = true;  // the fade draws by its own clock
    lastFrameChanged_ = sceneChanged_;
    if ((sceneChanged_ || drawEveryFrame_) && renderer_) {
        // Cleared before drawing, so a change noted during the visit still asks for the next
        // frame.
        sceneChanged_ = false;
        drawScene();
        lastFrameDrawn_ = drawEveryFrame_ || recorder_->lastFrameSent();
        if (dropTexturesAfterDraw_ && !dynamic_cast<TransitionFade*>(runningScene_.get())) {
            // The new scene stands and has drawn everything it shows: the pictures of the scene
            // before are freed (and read again should a later screen show them).
            dropTexturesAfterDraw_ = false;
            renderer_->dropUndrawnFilePictures();
        }
    }
    // Counts stepped frames, including those that drew nothing; dt is added unscaled.
    ++totalFrames_;
    totalTime_ += dt;
    AutoreleasePool::getInstance().clear();
}

void Director::showNextFrame() {
    sceneChanged_ = true;
    recorder_->forgetLastFrame();
}

int Director::addVisibleSizeListener(VisibleSizeListener listener) {
    // Ids count up from 1 and reset() does not rewind them, so an old id cannot remove a newer
    // listener.
    const int id = nextSizeListener_++;
    sizeListeners_[id] = std::move(listener);
    return id;
}

void Director::removeVisibleSizeListener(int id) {
    sizeListeners_.erase(id);
}

void Director::visibleSizeChanged() {
    const Size visible = getVisibleSize();
    // A listener may remove itself (its screen goes) while being told.
    const std::map<int, VisibleSizeListener> listeners = sizeListeners_;
    for (const auto& [id, listener] : listeners) {
        // With ids 1, 2 and 3, if listener 1 removes 2, the copy still holds 2 but this test skips
        // it. A listener added meanwhile is not in the copy and waits for the next change.
        if (sizeListeners_.count(id) != 0) {
            listener(visible);
        }
    }
}

void Director::drawScene() {
    if (!renderer_)
        return;
    FrameInfo frame;
    frame.winSize = getWinSize();
    frame.frameSize = view_ ? view_->getFrameSize() : frame.winSize;
    frame.clearColor = clearColor_;
    frameList_.restart(frame);
    if (runningScene_) {
        DrawContext context(frameList_, frame.winSize);
        runningScene_->visit(context, Mat4::IDENTITY, true);
    }
    renderer_->prepare(frameList_, dropTexturesAfterDraw_);
    if (drawEveryFrame_) {
        // This path bypasses the recorder, whose memory of the last frame would be stale once
        // drawEveryFrame_ is turned off.
        recorder_->forgetLastFrame();
        wholeFrame_ = frame;
        renderer_->draw(frameList_, {});
    } else {
        recorder_->present(frameList_, *renderer_);
    }
}

const FrameInfo& Director::lastFrameInfo() const {
    return drawEveryFrame_ ? wholeFrame_ : recorder_->lastFrame();
}

}  // namespace lx
