/*
 * Actions that change a node over time, and containers that run other actions. In the simple ones,
 * create() stores the goal, startWithTarget() captures the node's present state, and update(t)
 * sets the value for progress t, where 1 is the end. Sequence, Spawn and Repeat turn their own t
 * into a local progress for each child and start and stop the children themselves, while
 * RepeatForever passes on frame time through step(). A callback in a child may stop its container,
 * so the containers hold a reference to themselves and check target_ again after updating a child.
 */
#include "engine/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace lx {

namespace {

uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// The shortest way from one angle to another, in (-180, 180].
float shortestDelta(float from, float to) {
    // From 350 to 10 the raw difference of -340 becomes 20; from 10 to 350 it becomes -20. fmod
    // first drops whole turns, so one correction is enough.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    if (delta < -180.0f)
        delta += 360.0f;
    return delta;
}

// A new autoreleased action lasting `duration`, for its create() to fill in.
template <typename Kind>
Kind* timed(float duration) {
    Kind* action = autoreleased(new Kind());
    action->initWithDuration(duration);
    return action;
}

}  // namespace

// --- MoveBy / MoveTo ---

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = timed<MoveBy>(duration);
    a->delta_ = delta;
    return a;
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // previous_ must equal the current position at the start, or the first update would take the
    // difference for a move by someone else.
    previous_ = start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_)
        return;
    // Moves running together add up: apply only the change since this action's last update.
    Vec2 current = target_->getPosition();
    // Say start_ is 0, delta_ is 100 and t = 0.5 placed the node at 50. If something else then
    // shifts it to 60, diff is 10, start_ becomes 10, and t = 0.6 gives 70 instead of pulling the
    // node back to 60.
    Vec2 diff = current - previous_;
    start_ += diff;
    Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = timed<MoveTo>(duration);
    a->end_ = position;
    return a;
}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

// The distance is worked out at each start, not in create(), so the same action can run again from
// another position. clone() therefore passes on end_ and not delta_.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

// --- ScaleTo / ScaleBy ---

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = timed<ScaleTo>(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return a;
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // The change is measured from the scale at the start, so t = 1 arrives at the end values
    // wherever the node began.
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

// Writes absolute values, unlike MoveBy: of two scale actions running together, the later write
// wins.
void ScaleTo::update(float t) {
    if (!target_)
        return;
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* a = timed<ScaleBy>(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return a;
}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, endX_, endY_);
}

// The base call captures the start scale and fills in the deltas, which are then overwritten. A
// start of 2 with a factor of 3 gives a delta of 2 * 3 - 2 = 4, so the node ends at 6.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The end values are factors here, so the change follows from the start.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

// --- RotateBy / RotateTo ---

RotateBy* RotateBy::create(float duration, float deltaDegreesZ) {
    auto* a = timed<RotateBy>(duration);
    a->delta_ = Vec3(0, 0, deltaDegreesZ);
    return a;
}

RotateBy* RotateBy::create(float duration, const Vec3& deltaDegrees) {
    auto* a = timed<RotateBy>(duration);
    a->is3D_ = true;
    a->delta_ = deltaDegrees;
    return a;
}

RotateBy* RotateBy::clone() const {
    // Picks the matching overload so that the copy keeps is3D_; the vector form would make a plain
    // Z rotation drive X and Y too.
    return is3D_ ? create(duration_, delta_) : create(duration_, delta_.z);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = Vec3(target->getRotationX(), target->getRotationY(), target->getRotation());
}

void RotateBy::update(float t) {
    if (!target_)
        return;
    // A plain Z rotation leaves X and Y alone, so other code can set them meanwhile.
    if (is3D_) {
        target_->setRotationX(start_.x + delta_.x * t);
        target_->setRotationY(start_.y + delta_.y * t);
    }
    target_->setRotation(start_.z + delta_.z * t);
}

RotateTo* RotateTo::create(float duration, float degreesZ) {
    auto* a = timed<RotateTo>(duration);
    a->end_ = Vec3(0, 0, degreesZ);
    return a;
}

RotateTo* RotateTo::create(float duration, const Vec3& degrees) {
    auto* a = timed<RotateTo>(duration);
    a->is3D_ = true;
    a->end_ = degrees;
    return a;
}

RotateTo* RotateTo::clone() const {
    return is3D_ ? create(duration_, end_) : create(duration_, end_.z);
}

// The base call must come first, as it fills start_. The angle is not wrapped back: from 350 to 10
// the delta is 20, and the last update sets 370. Without is3D_, the X and Y deltas stay zero.
void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    delta_ = Vec3(is3D_ ? shortestDelta(start_.x, end_.x) : 0.0f, is3D_ ? shortestDelta(start_.y, end_.y) : 0.0f,
                  shortestDelta(start_.z, end_.z));
}

// --- TintTo ---

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = timed<TintTo>(duration);
    a->to_ = color;
    return a;
}

TintTo* TintTo::clone() const {
    return create(duration_, to_);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_)
        return;
    // Each channel is blended and rounded on its own.
    target_->setColor(Color3B(lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)));
}

// --- fades ---

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = timed<FadeTo>(duration);
    a->to_ = opacity;
    return a;
}

FadeTo* FadeTo::clone() const {
    return create(duration_, to_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_)
        target_->setOpacity(lerpByte(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = timed<FadeIn>(duration);
    // Only the goal is fixed here, which is why clone() needs nothing but the duration.
    a->to_ = 255;
    return a;
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    auto* a = timed<FadeOut>(duration);
    a->to_ = 0;
    return a;
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

// Changes nothing on the node; in a Sequence its duration simply holds back the actions after it.
DelayTime* DelayTime::create(float duration) {
    return timed<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

// --- Sequence ---

Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Sequence();
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        // Null entries are skipped in both lists, so actions_ and ends_ keep matching indexes.
        if (!action)
            continue;
        a->actions_.emplace_back(action);
        total += action->getDuration();
        // Each entry is the time at which that action ends: durations 1, 2 and 0.5 give 1, 3 and
        // 3.5. The sum is kept in double to limit rounding drift.
        a->ends_.push_back(total);
    }
    a->initWithDuration(static_cast<float>(total));
    return autoreleased(a);
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    // The children are cloned too, as each holds the progress of its own run and can not be shared
    // between two sequences.
    for (const auto& action : actions_)
        copies.push_back(action->clone());
    return createWithArray(copies);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // -1 means that no child has begun. Children are started by update() when their turn comes, so
    // each captures the node as the one before left it.
    current_ = -1;
    currentStopped_ = false;
}

void Sequence::stop() {
    // Only a child that was started and not yet stopped gets stop(), so update() and this method
    // never both stop the same run.
    if (current_ >= 0 && !currentStopped_)
        actions_[static_cast<size_t>(current_)]->stop();
    current_ = -1;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = target_;
    if (!target)
        return;
    // Where we are on the whole timeline; t == 1 finishes everything.
    double now = t >= 1.0f ? duration_ : static_cast<double>(t) * duration_;
    RefPtr<Sequence> keep(this);  // a callback may stop this sequence
    // One call may cross several children. With durations 1 and 2, t = 0.5 is time 1.5: the first
    // child is started if needed, set to 1 and stopped, then the second starts and gets (1.5 - 1)
    // / 2 = 0.25.
    for (size_t i = 0; i < actions_.size(); ++i) {
        double start = i == 0 ? 0.0 : ends_[i - 1];
        double end = ends_[i];
        if (static_cast<int>(i) < current_ || (static_cast<int>(i) == current_ && currentStopped_))
            continue;
        // The small tolerance absorbs rounding in t * duration_, so a child is not held back a
        // frame at its boundary. At t = 1 no child is skipped, even if the frame jumped over it.
        if (static_cast<int>(i) > current_ && now + 1e-6 < start && t < 1.0f)
            break;
        FiniteTimeAction* action = actions_[i].get();
        if (static_cast<int>(i) != current_) {
            current_ = static_cast<int>(i);
            currentStopped_ = false;
            action->startWithTarget(target);
        }
        double length = end - start;
        bool finished = now + 1e-6 >= end || t >= 1.0f;
        // A child without length has no fraction to compute and goes straight to 1, which also
        // avoids a division by zero.
        float local = length > 0.0 ? static_cast<float>(std::clamp((now - start) / length, 0.0, 1.0)) : 1.0f;
        action->update(finished ? 1.0f : local);
        if (target_ != target)
            return;  // stopped from inside the update
        if (!finished)
            break;
        action->stop();
        // Keeps current_ on the finished child while marking it done, so the next update moves
        // past it.
        currentStopped_ = true;
    }
}

// --- Spawn ---

Spawn* Spawn::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Spawn();
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (!action)
            continue;
        a->actions_.emplace_back(action);
        longest = std::max(longest, action->getDuration());
    }
    // The group lasts as long as its longest child; shorter ones finish early in update().
    a->initWithDuration(longest);
    return autoreleased(a);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions_)
        copies.push_back(action->clone());
    return createWithArray(copies);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Reset before the children start, one flag for each. stop() and update() index this list, so
    // it must match actions_.
    finished_.assign(actions_.size(), false);
    for (auto& action : actions_)
        action->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i])
            actions_[i]->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!target_)
        return;
    RefPtr<Spawn> keep(this);
    double now = static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i])
            continue;
        double length = actions_[i]->getDuration();
        // With durations 1 and 2, t = 0.5 is time 1: the first child is done and the second is at
        // 0.5.
        bool done = t >= 1.0f || now >= length;
        float local = done || length <= 0.0 ? 1.0f : static_cast<float>(now / length);
        actions_[i]->update(local);
        // If the child's update stopped this group, stop() has already stopped that child, as its
        // flag was still false; a second stop is avoided here.
        if (done && target_) {
            actions_[i]->stop();
            finished_[i] = true;
        }
    }
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* a = new Repeat();
    a->inner_ = action;
    // A count of zero is raised to one, so the action runs at least once.
    a->times_ = std::max(1u, times);
    a->initWithDuration(action ? action->getDuration() * static_cast<float>(a->times_) : 0.0f);
    return autoreleased(a);
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (inner_)
        inner_->startWithTarget(target);
}

void Repeat::stop() {
    // Once all runs are complete, update() has already stopped the inner action.
    if (inner_ && completed_ < times_)
        inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    Node* target = target_;
    if (!target || !inner_)
        return;
    RefPtr<Repeat> keep(this);  // a callback inside may stop this action
    // Time is counted in runs: with three runs, t = 0.5 gives 1.5, so the first run is finished
    // and the second gets 0.5.
    double now = t >= 1.0f ? static_cast<double>(times_) : static_cast<double>(t) * times_;
    // Finish every run the time has passed, starting the next one each time.
    while (completed_ < times_ && now + 1e-6 >= completed_ + 1.0) {
        inner_->update(1.0f);
        if (target_ != target)
            return;
        inner_->stop();
        ++completed_;
        // The last run is not followed by a new start, which would capture state and leave an
        // action running that nobody stops.
        if (completed_ < times_)
            inner_->startWithTarget(target);
    }
    if (completed_ < times_)
        inner_->update(static_cast<float>(now - completed_));
}

bool Repeat::isDone() const {
    // The count can reach its goal slightly before the duration is over because of the tolerance
    // in update().
    return completed_ >= times_ || ActionInterval::isDone();
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* a = new RepeatForever();
    a->inner_ = action;
    a->initWithDuration(action ? action->getDuration() : 0.0f);
    return autoreleased(a);
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_)
        inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_)
        inner_->stop();
    ActionInterval::stop();
}

// Works from frame time instead of a fraction of a total, as there is no end to measure against;
// the inner action keeps the clock.
void RepeatForever::step(float dt) {
    Node* target = target_;
    if (!target || !inner_)
        return;
    RefPtr<RepeatForever> keep(this);
    inner_->step(dt);
    // Restart as often as the frame covers, carrying the extra time (bounded for 0-length actions).
    for (int guard = 0; guard < 1000 && target_ == target && inner_->isDone(); ++guard) {
        // Read before the restart, which begins a new run. An inner action of 1 second that has
        // reached 1.3 hands 0.3 to the next run, so the rhythm does not slip with the frame rate.
        double extra = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target);
        // A run without length would be done again at once, so it is restarted only once a frame.
        if (inner_->getDuration() <= 0.0f)
            break;
        // An action may report that it is done a hair before its duration, as Repeat can, so a
        // negative remainder is raised to zero.
        inner_->step(static_cast<float>(std::max(0.0, extra)));
    }
}

}  // namespace lx
