/*
 * Moves a node to an end point in whole window pixels, with an optional tint run alongside.
 * update() rounds the distance covered to the pixel grid and feeds that same rounded progress to
 * both the move and the tint, so the two stay in step.
 */
#include "play/BarDrain.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/View.h"

namespace {

// The length of one window pixel in points (the game's scene is drawn unscaled).
float pointsPerPixel() {
    const lx::Director* director = lx::Director::getInstance();
    const lx::View* view = director->getOpenGLView();
    const float pixelsWide = view ? view->getFrameSize().width : 0.0f;
    return pixelsWide > 0.0f ? director->getWinSize().width / pixelsWide : 1.0f;
}

}  // namespace

BarDrain* BarDrain::create(float duration, const lx::Vec2& position, lx::FiniteTimeAction* tint) {
    auto* drain = new BarDrain();
    drain->initWithDuration(duration);
    drain->end_ = position;
    drain->tint_ = tint;
    return lx::autoreleased(drain);
}

BarDrain* BarDrain::clone() const {
    return create(duration_, end_, tint_ ? tint_->clone() : nullptr);
}

void BarDrain::startWithTarget(lx::Node* target) {
    lx::MoveTo::startWithTarget(target);
    if (tint_) {
        tint_->startWithTarget(target);
    }
}

void BarDrain::stop() {
    if (tint_) {
        tint_->stop();
    }
    lx::MoveTo::stop();
}

void BarDrain::update(float t) {
    const float length = delta_.length();
    float shown = t;
    if (t < 1.0f && length > 0.0f) {
        const float step = pointsPerPixel();
        // With a length of 100 and pixels of 0.5 points, t = 0.333 rounds 66.6 pixels to 67 and
        // shows 0.335. Rounding up near the end could pass 1, hence the cap.
        shown = std::min(std::round(t * length / step) * step / length, 1.0f);
    }  // else the end exactly, wherever the pixels fall
    lx::MoveTo::update(shown);
    if (tint_) {
        const float tintDuration = tint_->getDuration();
        // The tint keeps its own duration: half as long as the move, it is finished halfway.
        tint_->update(tintDuration > 0.0f ? std::min(shown * duration_ / tintDuration, 1.0f) : 1.0f);
    }
}
