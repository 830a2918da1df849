/*
 * Turns frame time into progress for the two kinds of finite action. An interval action sums dt
 * and an instant one finishes on its first step; both hand their progress to update(), where a
 * concrete action changes its node. Starting an action again resets that progress.
 */
#include "engine/Action.h"

#include <algorithm>

namespace lx {

namespace {
// Frame times are floats: a duration counts as reached within this margin.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Action::startWithTarget(Node* target) {
    originalTarget_ = target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0.0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = 1.0f;
    // Uses the same margin as isDone(), so the step that finishes the action passes exactly 1.
    // With a duration of 2, an elapsed 0.5 gives 0.25; a zero duration gives 1 at once.
    if (duration_ > 0.0f && elapsed_ + kTimeEpsilon < duration_) {
        t = static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    }
    update(t);
}

bool ActionInterval::isDone() const {
    return elapsed_ + kTimeEpsilon >= duration_;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

}  // namespace lx
