#include "services/ServiceQueue.h"

#include <thread>

#include "engine/Director.h"
#include "engine/Scheduler.h"

namespace {

constexpr const char* kDrainKey = "ServiceQueue.drain";

}  // namespace

std::mutex& ServiceQueue::mutex() {
    static std::mutex lock;
    return lock;
}

std::vector<ServiceQueue::Task>& ServiceQueue::tasks() {
    static std::vector<Task> queued;
    return queued;
}

void ServiceQueue::post(Task task) {
    {
        std::lock_guard<std::mutex> guard(mutex());
        tasks().push_back(std::move(task));
    }
    // Only the main thread may touch the scheduler; a service thread's task is picked up by the
    // drain that the main thread installed.
    if (std::this_thread::get_id() == mainThread()) {
        ensureScheduled();
    }
}

void ServiceQueue::install() {
    mainThread();
    ensureScheduled();
}

std::thread::id ServiceQueue::mainThread() {
    static const std::thread::id first = std::this_thread::get_id();
    return first;
}

void ServiceQueue::ensureScheduled() {
    lx::Scheduler* scheduler = lx::Director::getInstance()->getScheduler();
    // A reset engine forgets every timer, so the drain is installed again when it is missing.
    if (!scheduler->isScheduled(kDrainKey, nullptr)) {
        scheduler->schedule([](float) { drain(); }, nullptr, 0.0f, lx::Scheduler::REPEAT_FOREVER, 0.0f, kDrainKey);
    }
}

void ServiceQueue::drain() {
    std::vector<Task> ready;
    {
        std::lock_guard<std::mutex> guard(mutex());
        ready.swap(tasks());
    }
    for (Task& task : ready) {
        task();
    }
}

void ServiceQueue::clear() {
    std::lock_guard<std::mutex> guard(mutex());
    tasks().clear();
}

size_t ServiceQueue::pendingCount() {
    std::lock_guard<std::mutex> guard(mutex());
    return tasks().size();
}
