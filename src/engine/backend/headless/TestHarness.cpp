/*
 * Turns test calls into engine events, each followed by a main loop step, so a test sees the
 * result as soon as the call returns. Setup resets the Director and then installs a headless view,
 * the recording renderer and the recording audio; the later calls go through that Director. Each
 * step also adds to the virtual clock and compares the new screen frame with the one before, to
 * find drawing that changed without being noted.
 */
#include "engine/backend/headless/TestHarness.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/View.h"

namespace lx {

TestHarness::TestHarness() {
    setUp(Options());
}

TestHarness::TestHarness(const Options& options) {
    setUp(options);
}

void TestHarness::setUp(const Options& options) {
    // The reset comes first so that nothing from an earlier harness survives into the view,
    // renderer and paths set below.
    Director::reset();
    if (options.captureLog)
        log_ = new LogCapture();
    Director* d = Director::getInstance();
    View* view = View::createHeadless(options.frameSize);
    view->setDesignResolutionSize(2048, 1536, ResolutionPolicy::FIXED_WIDTH);
    d->setOpenGLView(view);
    d->setContentScaleFactor(options.contentScaleFactor);
    d->setRenderer(&renderer_);
    d->setDrawEveryFrame(true);
    auto audio = std::make_unique<RecordingAudio>();
    // The raw pointer is taken before the move: the audio engine owns the backend from then on,
    // and audio() reads through this pointer while that backend is installed.
    audio_ = audio.get();
    AudioEngine::setBackend(std::move(audio));
    FileUtils* files = FileUtils::getInstance();
    if (!options.resourceRoot.empty())
        files->setResourceRoot(options.resourceRoot);
    if (!options.searchPaths.empty())
        files->setSearchPaths(options.searchPaths);
}

TestHarness::~TestHarness() {
    // The renderer is a member, so it still exists while the Director is reset here. The log
    // capture goes last and outlives the rest of the teardown.
    Director::reset();
    AudioEngine::end();
    delete log_;
}

Director& TestHarness::director() {
    return *Director::getInstance();
}

void TestHarness::runScene(Scene* scene) {
    Director* d = Director::getInstance();
    if (d->getRunningScene()) {
        d->replaceScene(scene);
    } else {
        d->runWithScene(scene);
    }
    step();
}

bool TestHarness::launch(Application& app) {
    // Kept without ownership for the background and foreground calls, so the application must
    // outlive them. The frame below is stepped even when the launch reports false.
    app_ = &app;
    bool ok = app.applicationDidFinishLaunching();
    // The app may have made its own view: keep drawing into the recorder.
    Director::getInstance()->setRenderer(&renderer_);
    step();
    return ok;
}

Scene* TestHarness::runningScene() {
    return Director::getInstance()->getRunningScene();
}

void TestHarness::advance(float seconds) {
    if (seconds <= 0.0f)
        return;
    // 0.04 s is 2.4 frames and gives 2; 0.001 s is 0.06 frames, rounds to 0 and is raised to 1.
    int count = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
    frames(count);
}

void TestHarness::step(float dt) {
    Director::getInstance()->mainLoop(dt);
    time_ += dt;
    checkChangesWereNoted();
}

// Compares the newest screen frame with the remembered one. A step that drew nothing is left out,
// since there is no new picture to judge.
void TestHarness::checkChangesWereNoted() {
    const Director* d = Director::getInstance();
    if (!d->lastFrameDrawn() || renderer_.framesDrawn() == previousFrameNumber_)
        return;
    const DrawList& frame = renderer_.lastFrame();
    // Only neighbouring frames may be compared: with 7 remembered, frame 8 qualifies but 9 does
    // not, because a change noted in frame 8 would be missed. A remembered number of 0 means there
    // is no earlier frame yet.
    const bool comparable = previousFrameNumber_ > 0 && previousFrameNumber_ + 1 == renderer_.framesDrawn();
    if (comparable && !d->lastFrameChanged() && !frame.drawsAsDoes(previousFrame_)) {
        // The first mismatch is logged and later ones only raise the counter, so the log is not
        // flooded.
        if (unnotedChanges_++ == 0)
            log("TestHarness: the picture changed with no change noted (frame %u)", renderer_.framesDrawn());
    }
    // A copy is needed because the renderer overwrites its own list at the next screen draw.
    previousFrame_ = frame;
    previousFrameNumber_ = renderer_.framesDrawn();
}

void TestHarness::frames(int count) {
    for (int i = 0; i < count; ++i)
        step();
}

void TestHarness::tap(float x, float y) {
    touchDown(x, y);
    touchUp(x, y);
}

void TestHarness::tapNode(const Node* node) {
    tap(screenCenterOf(node));
}

void TestHarness::touchDown(float x, float y, int id) {
    Director::getInstance()->getEventDispatcher()->touchBegan(id, Vec2(x, y));
    step();
}

void TestHarness::touchMove(float x, float y, int id) {
    Director::getInstance()->getEventDispatcher()->touchMoved(id, Vec2(x, y));
    step();
}

void TestHarness::touchUp(float x, float y, int id) {
    Director::getInstance()->getEventDispatcher()->touchEnded(id, Vec2(x, y));
    step();
}

void TestHarness::touchCancel(int id) {
    Director::getInstance()->getEventDispatcher()->touchCancelled(id, Vec2());
    step();
}

void TestHarness::drag(const Vec2& from, const Vec2& to, int steps, int id) {
    steps = std::max(1, steps);
    touchDown(from.x, from.y, id);
    for (int i = 1; i <= steps; ++i) {
        // Each point is worked out from the start, so rounding does not build up. From x = 0 to
        // 100 in 5 steps the moves land on 20, 40, 60, 80 and 100; with the down and the up that
        // makes 7 frames.
        Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        touchMove(p.x, p.y, id);
    }
    touchUp(to.x, to.y, id);
}

// Both fingers travel in one event call per frame, with ids 0 and 1, so listeners get them
// together; two separate drags would run one after the other.
void TestHarness::pinch(const Vec2& a0, const Vec2& b0, const Vec2& a1, const Vec2& b1, int steps) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    steps = std::max(1, steps);
    events->touchesBegan({0, 1}, {a0, b0});
    step();
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        events->touchesMoved({0, 1}, {a0 + (a1 - a0) * t, b0 + (b1 - b0) * t});
        step();
    }
    events->touchesEnded({0, 1}, {a1, b1});
    step();
}

void TestHarness::key(KeyCode code, KeyModifiers modifiers) {
    keyDown(code, modifiers);
    keyUp(code, modifiers);
}

void TestHarness::keyDown(KeyCode code, KeyModifiers modifiers) {
    Director::getInstance()->getEventDispatcher()->keyPressed(code, modifiers);
    step();
}

void TestHarness::keyUp(KeyCode code, KeyModifiers modifiers) {
    Director::getInstance()->getEventDispatcher()->keyReleased(code, modifiers);
    step();
}

void TestHarness::hover(float x, float y) {
    Director::getInstance()->getEventDispatcher()->mouseMoved(Vec2(x, y));
    step();
}

void TestHarness::wheel(float scrollY, float x, float y) {
    Director::getInstance()->getEventDispatcher()->mouseScrolled(0.0f, scrollY, Vec2(x, y));
    step();
}

void TestHarness::enterBackground() {
    // Without a launched application this only steps a frame.
    if (app_)
        app_->applicationDidEnterBackground();
    step();
}

void TestHarness::enterForeground() {
    if (app_)
        app_->applicationWillEnterForeground();
    step();
}

RecordingAudio& TestHarness::audio() {
    return *audio_;
}

const std::vector<std::string>& TestHarness::logLines() const {
    // Static, so that a reference can be returned when capture is off.
    static const std::vector<std::string> none;
    return log_ ? log_->lines() : none;
}

bool TestHarness::logContains(const std::string& text) const {
    return log_ && log_->contains(text);
}

void TestHarness::clearLog() {
    if (log_)
        log_->clear();
}

Vec2 TestHarness::screenPointOf(const Node* node, const Vec2& local) {
    return node->convertToWorldSpace(local);
}

// The centre is taken in the node's own space and then converted, so it follows the node's
// transforms. The node must not be null.
Vec2 TestHarness::screenCenterOf(const Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

bool TestHarness::isShown(const Node* node) {
    if (!node || !node->isRunning())
        return false;
    // One hidden ancestor is enough to hide the node, so the walk goes up to the root. Opacity and
    // position off screen are not looked at.
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible())
            return false;
    }
    return true;
}

namespace {

// A node is tested before its children, and one child's whole subtree before the next sibling.
// When names repeat, a parent therefore wins over its descendants.
Node* findIn(Node* node, const std::string& name) {
    if (node->getName() == name)
        return node;
    for (Node* child : node->getChildren()) {
        if (Node* found = findIn(child, name))
            return found;
    }
    return nullptr;
}

}  // namespace

Node* TestHarness::findByName(const std::string& name) {
    Scene* scene = runningScene();
    // Null both when no scene is running and when no node has the name.
    return scene ? findIn(scene, name) : nullptr;
}

}  // namespace lx
