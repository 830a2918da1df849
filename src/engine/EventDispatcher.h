#pragma once
// Delivers touches, keys and wheel turns to listeners in this order: fixed priority < 0,
// then scene-graph listeners (topmost node in drawing order first: button containers see a
// touch before the game's listeners), then fixed priority > 0 (1, 2, ...). Same priority:
// registered first, first. Safe against listeners added or removed while dispatching.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/RefPtr.h"
#include "engine/Touch.h"

namespace lx {

class Node;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Retains the listener. The node's listeners go with it when it is destroyed or cleaned up.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (0 is the scene graph's).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    void removeAllEventListeners();
    // Off: everything is dropped (the director turns it off during a scene transition).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // --- input, from the backend or the test harness; locations in design points ---
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    // Several fingers in one event (ids and locations side by side).
    void touchesBegan(const std::vector<int>& ids, const std::vector<Vec2>& locations);
    void touchesMoved(const std::vector<int>& ids, const std::vector<Vec2>& locations);
    void touchesEnded(const std::vector<int>& ids, const std::vector<Vec2>& locations);
    void cancelAllTouches();
    void keyPressed(KeyCode code, KeyModifiers modifiers = {});
    void keyReleased(KeyCode code, KeyModifiers modifiers = {});
    void mouseScrolled(float scrollX, float scrollY, const Vec2& location);
    // The pointer moved with no button held.
    void mouseMoved(const Vec2& location);
    // Files dropped onto the window, all of one drop.
    void filesDropped(std::vector<std::string> paths);
    size_t activeTouchCount() const { return touches_.size(); }

private:
    // Registers the listener once: for the node's place in the scene, or by its fixed priority.
    void enlist(EventListener* listener, Node* node, int priority);
    void dispatchTouches(EventTouch::EventCode code, const std::vector<int>& ids, const std::vector<Vec2>& locations);
    // The single-touch listeners; returns the touches none of them swallowed.
    std::vector<Touch*> dispatchOneByOne(EventTouch::EventCode code, const std::vector<RefPtr<Touch>>& touches);
    void addStationaryTouches(std::vector<Touch*>& remaining, const std::vector<RefPtr<Touch>>& moved) const;
    void dispatchAllAtOnce(EventTouch::EventCode code, const std::vector<Touch*>& touches);
    void dispatchEvent(Event& event, EventListener::Type type);
    std::vector<EventListener*> listenersInOrder(EventListener::Type type) const;
    static bool isListenerLive(const EventListener* listener);
    void forgetTouch(const Touch* touch);

    std::vector<RefPtr<EventListener>> listeners_;
    std::map<int, RefPtr<Touch>> touches_;
    std::set<int> swallowedIds_;  // fingers a single-touch listener took and swallowed
    unsigned int nextOrder_ = 0;
    bool enabled_ = true;
};

}  // namespace lx
