/*
 * Keeps the running actions in one list, in starting order, and steps them once per update().
 * Removing an action only empties its entry through drop(); compact() erases the empty entries
 * later, outside a pass, so the indices update() walks by stay valid. countByTarget_ holds the
 * number of live entries per node and has to change together with them.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Node.h"

namespace lx {

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target)
        return;
    // Paired with the release in drop(). The target is not retained by the entry.
    action->retain();
    entries_.push_back({target, action});
    ++countByTarget_[target];
    action->startWithTarget(target);
}

void ActionManager::drop(Entry& entry) {
    if (!entry.action)
        return;
    Action* action = entry.action;
    // The entry is emptied and the count lowered before stop() and release(), so code they call
    // back into already finds the action removed.
    entry.action = nullptr;
    auto it = countByTarget_.find(entry.target);
    if (it != countByTarget_.end() && --it->second == 0)
        countByTarget_.erase(it);
    needsCompaction_ = true;
    // A removed action is stopped at once: a sequence stopped from its own callback goes no further.
    if (action->getTarget())
        action->stop();
    action->release();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (Entry& entry : entries_) {
        if (entry.action && entry.target == target && entry.action->getTag() == tag) {
            drop(entry);
            break;
        }
    }
    // During a pass the empty entries stay until the outermost update() ends.
    if (!updating_)
        compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    for (Entry& entry : entries_) {
        if (entry.action && entry.target == target && entry.action->getTag() == tag)
            drop(entry);
    }
    if (!updating_)
        compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (countByTarget_.find(target) == countByTarget_.end())
        return;
    // Entries emptied earlier can match too; drop() passes over them.
    for (Entry& entry : entries_) {
        if (entry.target == target)
            drop(entry);
    }
    if (!updating_)
        compact();
}

void ActionManager::removeAllActions() {
    for (Entry& entry : entries_)
        drop(entry);
    if (!updating_)
        compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& entry : entries_) {
        if (entry.action && entry.target == target && entry.action->getTag() == tag)
            return entry.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = countByTarget_.find(target);
    return it == countByTarget_.end() ? 0 : it->second;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& [target, count] : countByTarget_)
        n += count;
    return n;
}

void ActionManager::update(float dt) {
    // An update() called from within a step leaves the clearing up to the outer one.
    bool outer = !updating_;
    updating_ = true;
    // Actions started during this pass wait for the next frame.
    size_t count = entries_.size();
    // Goes by index because an action started by a callback can make the vector move its entries.
    for (size_t i = 0; i < count; ++i) {
        Action* action = entries_[i].action;
        Node* target = entries_[i].target;
        // The action is tested first: an emptied entry may name a node that no longer exists.
        if (!action || !target->isRunning() || target->isPaused())
            continue;
        // Both stay alive while the step runs, whatever its callbacks remove.
        target->retain();
        action->retain();
        action->step(dt);
        // A callback in step() may have removed the action already, and stop() may do so as well,
        // hence the same check twice.
        if (entries_[i].action == action && action->isDone()) {
            action->stop();
            if (entries_[i].action == action)
                drop(entries_[i]);
        }
        action->release();
        target->release();
    }
    if (outer) {
        updating_ = false;
        compact();
    }
}

void ActionManager::compact() {
    if (!needsCompaction_)
        return;
    needsCompaction_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.action; }),
                   entries_.end());
}

}  // namespace lx
