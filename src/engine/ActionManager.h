#pragma once
// Steps the running actions of every node, in the order they were started. Safe against
// actions, nodes and callbacks that stop or remove things while being stepped.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace lx {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it on target.
    void addAction(Action* action, Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    // Steps every action whose node is running and not paused.
    void update(float dt);

private:
    struct Entry {
        Node* target;
        Action* action;  // retained; null once removed
    };
    std::vector<Entry> entries_;
    std::unordered_map<const Node*, size_t> countByTarget_;
    bool updating_ = false;
    bool needsCompaction_ = false;
    void compact();
    void drop(Entry& entry);
};

}  // namespace lx
