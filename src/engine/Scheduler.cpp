/*
 * Runs timers and per-frame updates from two vectors. Unscheduling only marks an entry as removed,
 * and compact erases the marked ones; while updating_ is above zero that erasing waits, so the
 * indexes held by update, runTimer and fire stay valid. A frame scales dt, runs the timers, then
 * the node updates, and compacts last.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Node.h"

namespace lx {

Scheduler::~Scheduler() = default;

bool Scheduler::isActive(const Node* target) {
    return !target || (target->isRunning() && !target->isPaused());
}

void Scheduler::schedule(const Callback& callback, Node* target, float interval, unsigned int repeat, float delay,
                         const std::string& key) {
    // The old timer is marked before the new one is added, so the new one survives. Replaced from
    // inside a callback, it sits past the count taken by update and first runs next frame.
    unschedule(key, target);
    Timer timer;
    timer.callback = callback;
    timer.target = target;
    timer.key = key;
    timer.interval = std::max(0.0f, interval);
    timer.repeat = repeat;
    timer.delay = std::max(0.0f, delay);
    // Without a delay the first run waits one interval. With delay 2 and interval 1 the runs come
    // at 2, 3, 4 seconds.
    timer.delayDone = delay <= 0.0f;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    for (Timer& timer : timers_) {
        if (!timer.removed && timer.target == target && timer.key == key)
            timer.removed = true;
    }
    if (!updating_)
        compact();
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    for (Timer& timer : timers_) {
        if (timer.target == target)
            timer.removed = true;
    }
    // This also compacts, which clears the timers marked above.
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    for (Timer& timer : timers_)
        timer.removed = true;
    for (UpdateEntry& entry : updates_)
        entry.removed = true;
    if (!updating_)
        compact();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return !t.removed && t.target == target && t.key == key; });
}

void Scheduler::scheduleUpdate(Node* target) {
    for (const UpdateEntry& entry : updates_) {
        if (!entry.removed && entry.target == target)
            return;
    }
    updates_.push_back({target, false});
}

void Scheduler::unscheduleUpdate(const Node* target) {
    for (UpdateEntry& entry : updates_) {
        if (entry.target == target)
            entry.removed = true;
    }
    if (!updating_)
        compact();
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    // A counter, not a flag: if a callback calls update again, only the outermost call compacts.
    ++updating_;
    // Timers added while running start next frame.
    size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i)
        runTimer(i, dt);
    // Counted after the timers ran, so an update scheduled by a timer runs this frame, and one
    // scheduled by another update waits for the next.
    size_t updates = updates_.size();
    for (size_t i = 0; i < updates; ++i) {
        // A copy, because update may schedule another node and move the vector.
        UpdateEntry entry = updates_[i];
        if (entry.removed || !isActive(entry.target))
            continue;
        // Keeps the node alive if its own update drops the last other reference.
        entry.target->retain();
        entry.target->update(dt);
        entry.target->release();
    }
    --updating_;
    if (!updating_)
        compact();
}

void Scheduler::runTimer(size_t index, float dt) {
    if (timers_[index].removed || !isActive(timers_[index].target))
        return;
    Node* target = timers_[index].target;
    if (target)
        target->retain();
    // Reached only for an active target, so paused time is not counted.
    timers_[index].elapsed += dt;
    // Index access throughout: callbacks may add timers and move the vector.
    while (!timers_[index].removed) {
        Timer& t = timers_[index];
        double due = t.delayDone ? t.interval : t.delay;
        if (due <= 0.0) {
            // A per-frame callback (interval 0) runs once a frame with the frame's time.
            float elapsed = static_cast<float>(t.elapsed);
            t.elapsed = 0.0;
            fire(index, elapsed);
            break;
        }
        // The small tolerance lets a timer fire when rounding leaves the sum just short of due.
        if (t.elapsed + 1e-6 < due)
            break;
        // The surplus is carried over: interval 0.5 with 1.2 elapsed fires twice and keeps 0.2.
        t.elapsed = std::max(0.0, t.elapsed - due);
        if (fire(index, static_cast<float>(due)))
            break;
    }
    if (target)
        target->release();
}

bool Scheduler::fire(size_t index, float dt) {
    Timer& t = timers_[index];
    t.delayDone = true;
    ++t.timesRun;
    // repeat counts the runs after the first: with repeat 2, the third run makes timesRun 3 and is
    // the last. The result is kept in a local because t may dangle once the callback has added a
    // timer.
    bool last = t.repeat != REPEAT_FOREVER && t.timesRun > t.repeat;
    if (last)
        t.removed = true;
    Callback callback = t.callback;  // the callback may unschedule itself
    callback(dt);
    return last;
}

void Scheduler::compact() {
    // A callback may hold the last reference to a node, whose destructor unschedules its own
    // timers and compacts again: the callbacks of removed timers die only once the list is whole.
    std::vector<Callback> gone;
    for (Timer& timer : timers_) {
        if (timer.removed && timer.callback)
            gone.push_back(std::move(timer.callback));
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.removed; }),
                  timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return e.removed; }),
                   updates_.end());
}

}  // namespace lx
