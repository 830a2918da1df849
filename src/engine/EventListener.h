#pragma once
// Listeners: register them with the EventDispatcher, either attached to a node (scene-graph
// priority: topmost in drawing order first, only while the node is running and not paused)
// or with a fixed priority (lower first; all after the scene-graph ones when > 0).
#include <functional>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"

namespace lx {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, Mouse, FilesDropped };
    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Set by the dispatcher.
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned int order_ = 0;  // registration order (tie-break)
};

// One touch at a time. onTouchBegan answers whether the listener takes the touch; only a
// taken touch reaches its moved/ended/cancelled. With swallowing, a taken touch is kept from
// every listener after this one.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // The touches this listener has taken and not yet seen end.
    std::vector<Touch*> claimedTouches;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool swallow_ = false;
};

// Every touch not swallowed above, several at once (pinch).
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();
    std::function<void(EventMouse*)> onMouseScroll;
    // The pointer moved with no button held (desktop only).
    std::function<void(EventMouse*)> onMouseMove;

private:
    EventListenerMouse() : EventListener(Type::Mouse) {}
};

// Files dropped onto the window (desktop only).
class EventListenerFilesDropped : public EventListener {
public:
    static EventListenerFilesDropped* create();
    std::function<void(EventFilesDropped*)> onFilesDropped;

private:
    EventListenerFilesDropped() : EventListener(Type::FilesDropped) {}
};

}  // namespace lx
