#pragma once
// Per-frame updates and timed callbacks, keyed by (target, key). A target's callbacks run
// only while it is running and not paused. Timers fire as often as their interval fits into
// the elapsed time (a 1 s timer stays exact at any frame rate).
#include <functional>
#include <string>
#include <vector>

namespace lx {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned int REPEAT_FOREVER = 0xfffffffeu;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // interval 0 = every frame; repeat = runs after the first (REPEAT_FOREVER); delay before the first.
    // target may be null (a global timer, never paused). Same (target, key) replaces the old one.
    void schedule(const Callback& callback, Node* target, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    void unscheduleAllForTarget(const Node* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Node* target) const;

    // Calls target->update(dt) every frame, after the timers.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(const Node* target);

    // Scales the time given to everything (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    void update(float dt);

private:
    struct Timer {
        Callback callback;
        Node* target = nullptr;
        std::string key;
        float interval = 0.0f;
        unsigned int repeat = 0;
        float delay = 0.0f;
        double elapsed = 0.0;
        unsigned int timesRun = 0;
        bool delayDone = false;
        bool removed = false;
    };
    struct UpdateEntry {
        Node* target = nullptr;
        bool removed = false;
    };
    static bool isActive(const Node* target);
    void runTimer(size_t index, float dt);
    // Runs the timer once; true when that was its last run.
    bool fire(size_t index, float dt);
    void compact();

    std::vector<Timer> timers_;
    std::vector<UpdateEntry> updates_;
    float timeScale_ = 1.0f;
    int updating_ = 0;
};

}  // namespace lx
