#pragma once
// Events handed to listeners. A listener may stop an event from reaching the listeners after it.
#include <string>
#include <utility>
#include <vector>

#include "engine/Geometry.h"
#include "engine/KeyCode.h"

namespace lx {

class Node;
class Touch;

class Event {
public:
    enum class Type { Touch, Keyboard, Mouse, FilesDropped, Custom };
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node the listener handling the event is attached to (null for fixed priority).
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch() : Event(Type::Touch) {}
    void setEventCode(EventCode code) { code_ = code; }
    void setTouches(const std::vector<Touch*>& touches) { touches_ = touches; }

private:
    EventCode code_ = EventCode::BEGAN;
    std::vector<Touch*> touches_;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode code, bool pressed, KeyModifiers modifiers = {})
        : Event(Type::Keyboard), code_(code), pressed_(pressed), modifiers_(modifiers) {}
    KeyCode getKeyCode() const { return code_; }
    bool isPressed() const { return pressed_; }
    const KeyModifiers& getModifiers() const { return modifiers_; }

private:
    KeyCode code_;
    bool pressed_;
    KeyModifiers modifiers_;
};

// The mouse wheel (the game zooms with it; scrollY > 0: wheel turned away from the user), or
// the pointer moving with no button held (hover highlights; a mouse move hides keyboard rings).
class EventMouse : public Event {
public:
    enum class MouseEventType { Scroll, Move };
    EventMouse(float scrollX, float scrollY, const Vec2& location)
        : Event(Type::Mouse), scrollX_(scrollX), scrollY_(scrollY), location_(location) {}
    // A pointer move to `location`.
    explicit EventMouse(const Vec2& location)
        : Event(Type::Mouse), mouseType_(MouseEventType::Move), scrollX_(0), scrollY_(0), location_(location) {}
    MouseEventType getMouseEventType() const { return mouseType_; }
    float getScrollX() const { return scrollX_; }
    float getScrollY() const { return scrollY_; }
    // Pointer position in design points.
    Vec2 getLocation() const { return location_; }

private:
    MouseEventType mouseType_ = MouseEventType::Scroll;
    float scrollX_;
    float scrollY_;
    Vec2 location_;
};

// Files dropped onto the window from the desktop, all of one drop together, by their paths.
class EventFilesDropped : public Event {
public:
    explicit EventFilesDropped(std::vector<std::string> paths) : Event(Type::FilesDropped), paths_(std::move(paths)) {}
    const std::vector<std::string>& getPaths() const { return paths_; }

private:
    std::vector<std::string> paths_;
};

}  // namespace lx
