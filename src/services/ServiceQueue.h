#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Hands the outside services' answers to the main thread. A service may post from any thread;
// the engine's scheduler drains the queue once a frame, so listeners only ever run between
// frames on the thread that owns the scene graph.
class ServiceQueue {
public:
    using Task = std::function<void()>;

    ServiceQueue() = delete;

    // Takes the calling thread as the main thread and installs the drain: called at start-up.
    static void install();
    // Queues task for the next frame and makes sure the scheduler drains the queue.
    static void post(Task task);
    // Runs every task queued so far, in order; tasks posted meanwhile wait for the next drain.
    static void drain();
    // Drops every queued task without running it (a reset engine, tests).
    static void clear();
    static size_t pendingCount();

private:
    static void ensureScheduled();
    // The thread that first used the queue (install() at start-up).
    static std::thread::id mainThread();
    static std::mutex& mutex();
    static std::vector<Task>& tasks();
};
