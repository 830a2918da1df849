/*
 * Shows a timed full-screen layer with a countdown and a bar, then reports that it was watched.
 * init() builds the nodes, blocks input and schedules update(), which adds up the frame times and
 * calls finish() once the duration is reached. The layer holds references to its input listeners
 * and has to remove them itself, in finish() or, if it is destroyed earlier, in the destructor. In
 * that second case the callback is not run.
 */
#include "services/VideoStandIn.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "i18n/TranslatedLabel.h"

namespace {

const lx::Color4B kBackdrop(12, 10, 24, 255);
const lx::Color4B kBarTrack(60, 52, 80, 255);
const lx::Color4B kBarFill(247, 212, 148, 255);
constexpr float kBarWidthShare = 0.6f;
constexpr float kBarHeight = 40.0f;

}  // namespace

VideoStandIn* VideoStandIn::create(const std::string& title, float seconds, std::function<void()> onWatched) {
    return lx::create<VideoStandIn>(title, seconds, std::move(onWatched));
}

VideoStandIn::~VideoStandIn() {
    unblockInput();
}

bool VideoStandIn::init(const std::string& title, float seconds, std::function<void()> onWatched) {
    const lx::Size visible = lx::Director::getInstance()->getVisibleSize();
    if (!lx::LayerColor::initWithColor(kBackdrop, visible.width, visible.height)) {
        return false;
    }
    setName(kNodeName);
    // A negative length counts as zero. It is set before the countdown label and the bar are made,
    // since both are computed from it. With zero the bar starts full and the first update() ends
    // the video.
    duration = std::max(0.0f, seconds);
    watchedCallback = std::move(onWatched);

    lx::Label* heading = TranslatedLabel::createWithText(title, 90.0f);
    heading->setMaxWidth(visible.width * 0.92f);
    heading->setPosition(visible.width * 0.5f, visible.height * 0.68f);
    addChild(heading);
    countdown = TranslatedLabel::createWithText(std::to_string(secondsLeft()), 260.0f);
    countdown->setTextColor(kBarFill);
    countdown->setPosition(visible.width * 0.5f, visible.height * 0.47f);
    addChild(countdown);
    progress = lx::DrawNode::create();
    addChild(progress);
    drawProgress();

    blockInput();
    scheduleUpdate();
    return true;
}

// The video owns the screen while it plays: nothing under it may be tapped, and a key (the back
// key above all) must not pause or close the screen the player is watching the video for.
void VideoStandIn::blockInput() {
    lx::EventDispatcher* dispatcher = lx::Director::getInstance()->getEventDispatcher();
    touchBlocker = lx::EventListenerTouchOneByOne::create();
    touchBlocker->setSwallowTouches(true);
    touchBlocker->onTouchBegan = [](lx::Touch*, lx::Event*) { return true; };
    dispatcher->addEventListenerWithFixedPriority(touchBlocker.get(), -100);
    keyBlocker = lx::EventListenerKeyboard::create();
    keyBlocker->onKeyPressed = [](lx::KeyCode, lx::Event* event) { event->stopPropagation(); };
    keyBlocker->onKeyReleased = [](lx::KeyCode, lx::Event* event) { event->stopPropagation(); };
    dispatcher->addEventListenerWithFixedPriority(keyBlocker.get(), -100);
}

// Each listener is reset once removed, so the destructor's call after finish() does nothing.
void VideoStandIn::unblockInput() {
    lx::EventDispatcher* dispatcher = lx::Director::getInstance()->getEventDispatcher();
    if (touchBlocker) {
        dispatcher->removeEventListener(touchBlocker.get());
        touchBlocker.reset();
    }
    if (keyBlocker) {
        dispatcher->removeEventListener(keyBlocker.get());
        keyBlocker.reset();
    }
}

int VideoStandIn::secondsLeft() const {
    // Rounds up, so 2.5 seconds left shows 3. The small subtraction absorbs float error from the
    // summed frame times: 2.00003 left shows 2 and not 3. At the end ceil(-0.0001) becomes 0,
    // never a negative number.
    return static_cast<int>(std::ceil(std::max(0.0f, duration - elapsed) - 1e-4f));
}

void VideoStandIn::update(float dt) {
    if (finished) {
        return;
    }
    elapsed += dt;
    countdown->setString(std::to_string(secondsLeft()));
    drawProgress();
    if (elapsed >= duration) {
        finish();
    }
}

void VideoStandIn::drawProgress() {
    const lx::Size size = getContentSize();
    const float left = size.width * (1.0f - kBarWidthShare) * 0.5f;
    const float width = size.width * kBarWidthShare;
    const float bottom = size.height * 0.3f;
    // The cap matters on the last frame, which usually overshoots the duration; a zero duration
    // skips the division and counts as full. On a layer 1000 wide the track runs from 200 to 800,
    // and halfway through the fill ends at 500.
    const float share = duration > 0.0f ? std::min(1.0f, elapsed / duration) : 1.0f;
    progress->clear();
    // The track goes first so that the fill lies over it.
    progress->drawSolidRect(lx::Vec2(left, bottom), lx::Vec2(left + width, bottom + kBarHeight), kBarTrack);
    progress->drawSolidRect(lx::Vec2(left, bottom), lx::Vec2(left + width * share, bottom + kBarHeight), kBarFill);
}

void VideoStandIn::finish() {
    // Set before anything else, so that a further update() returns at once and the callback runs a
    // single time.
    finished = true;
    unscheduleUpdate();
    // Input is released and the layer removed before the callback runs, so whatever the callback
    // opens is not covered or blocked by this layer.
    unblockInput();
    // Keep this layer alive through its own removal: the callback may open or close nodes.
    lx::RefPtr<VideoStandIn> self(this);
    removeFromParent();
    if (watchedCallback) {
        watchedCallback();
    }
}
