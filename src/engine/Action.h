#pragma once
// Actions change a node over time. A node runs them (Node::runAction); the action manager
// steps every running action by the frame's elapsed seconds. Time is carried exactly: an
// interval action is done once its elapsed time reaches its duration, and a sequence hands
// the rest of a frame on to the next action.
#include "engine/Ref.h"

namespace lx {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Called by the action manager when the node starts running the action.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped.
    virtual void stop();
    virtual bool isDone() const;
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies the state at progress t in [0, 1].
    virtual void update(float t);
    // A fresh, unstarted copy.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

public:
    Action() = default;

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float duration_ = 0.0f;
};

// Runs over its duration: step() accumulates elapsed time and calls update(elapsed / duration).
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;

protected:
    double elapsed_ = 0.0;
};

// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;

protected:
    bool done_ = false;
};

}  // namespace lx
