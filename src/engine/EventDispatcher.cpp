/*
 * Turns raw input into events and hands them to registered listeners in priority order. Touch
 * calls funnel into dispatchTouches, which keeps one Touch per finger in touches_, offers the
 * touches to the single-touch listeners and passes what they leave to the all-at-once listeners;
 * keys, mouse and file drops go through dispatchEvent. Both routes loop over a list built by
 * listenersInOrder and hold references to its members, so a handler may register or remove
 * listeners meanwhile. A finger must begin here before its moves or its end are delivered.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <utility>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace lx {

namespace {

// Position of a node in the running scene's drawing order: larger draws later (on top).
// Computed as the path of child indices, compared lexicographically with the node itself
// after its negative-z children and before its others.
std::vector<long> drawPath(const Node* node) {
    // Slots are collected from the node up to the root and reversed at the end, so that comparison
    // starts at the root. The root itself adds no slot: its path is empty.
    std::vector<long> path;
    for (const Node* n = node; n->getParent(); n = n->getParent()) {
        const auto& siblings = n->getParent()->getChildren();
        long index = static_cast<long>(std::find(siblings.begin(), siblings.end(), n) - siblings.begin());
        // Children with z < 0 draw before their parent, the others after it.
        long slot = n->getLocalZOrder() < 0 ? index : index + 1 + static_cast<long>(siblings.size());
        // With three siblings, a child at index 0 with z -1 gets slot 0, and one at index 1 with z
        // 0 gets 1 + 1 + 3 = 5. Behind children stay below 3 and front children start at 4, so the
        // two groups cannot mix.
        path.push_back(slot);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// The parent itself sits between its behind and front children.
bool drawsAbove(const std::vector<long>& a, const std::vector<long>& b, const Node* na, const Node* nb) {
    // The first differing slot belongs to the two branches below the last shared ancestor, and the
    // larger one draws later: {5, 0} is above {4, 9}, whatever follows.
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return a[i] > b[i];
    }
    // Equal paths under one root mean the same node. Comparing addresses then gives false, as a
    // sort needs when an element meets itself.
    if (a.size() == b.size())
        return na > nb;
    // One is an ancestor of the other: the descendant is above when it is a front child.
    if (a.size() > b.size()) {
        // The shorter path matched completely, so nb is on na's parent chain and the climb stops
        // at nb's direct child. That child's z decides, not na's own: a node with z 5 inside a
        // child with z -1 is still below nb.
        const Node* child = na;
        while (child->getParent() != nb)
            child = child->getParent();
        return child->getLocalZOrder() >= 0;
    }
    // The mirror case must give the opposite answer, or the sort would get a contradictory order:
    // na is above when the branch leading to nb hangs behind it.
    const Node* child = nb;
    while (child->getParent() != na)
        child = child->getParent();
    return child->getLocalZOrder() < 0;
}

// The node must not be null; isListenerLive checks that before calling.
bool nodeAcceptsEvents(const Node* node) {
    if (!node->isRunning())
        return false;
    return !node->isPaused();
}

}  // namespace

// A listener retained elsewhere can outlive the dispatcher. It is marked unregistered here, since
// enlist refuses one whose registered_ is still true.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

// A null node is ignored, because enlist would take it to mean a fixed priority of 0.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (node)
        enlist(listener, node, 0);
}

// Without a node, priority 0 would land in the positive group of listenersInOrder, so it is turned
// away here without a message.
void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (priority != 0)
        enlist(listener, nullptr, priority);
}

// A listener holds one registration at a time: to change its node or priority, remove it first.
// The order_ number rises with each accepted registration and breaks ties when sorting.
void EventDispatcher::enlist(EventListener* listener, Node* node, int priority) {
    if (!listener || listener->registered_)
        return;
    listener->node_ = node;
    listener->fixedPriority_ = priority;
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->get() == listener) {
            // The fields are reset before the erase, because dropping the reference may destroy
            // the listener. A dispatch in progress still has it in its list and skips it by this
            // flag.
            listener->registered_ = false;
            listener->node_ = nullptr;
            // Claims are raw pointers stored on the listener itself, which may be kept and
            // registered again later; it must not come back holding old touches.
            if (listener->getType() == EventListener::Type::TouchOneByOne) {
                static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches.clear();
            }
            listeners_.erase(it);
            return;
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
    if (listeners_.empty())
        return;
    std::vector<RefPtr<EventListener>> keep;
    // Holds the removed listeners until the function returns, so that if this was the last
    // reference they are destroyed after listeners_ has its new content, not in the middle of the
    // loop.
    std::vector<RefPtr<EventListener>> gone;
    for (auto& listener : listeners_) {
        if (listener->node_ == node) {
            listener->registered_ = false;
            listener->node_ = nullptr;
            gone.push_back(listener);
        } else {
            keep.push_back(listener);
        }
    }
    listeners_.swap(keep);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> gone;
    // The swap empties listeners_ before any reference is dropped, so code that runs while a
    // listener is destroyed does not meet a half-cleared list.
    gone.swap(listeners_);
    for (auto& listener : gone) {
        listener->registered_ = false;
        listener->node_ = nullptr;
    }
}

// Asked right before a handler is called, not when the list is built, since an earlier handler may
// have removed or disabled this listener or paused its node. Without a node the two flags decide
// alone.
bool EventDispatcher::isListenerLive(const EventListener* listener) {
    if (!listener->registered_ || !listener->enabled_)
        return false;
    return !listener->node_ || nodeAcceptsEvents(listener->node_);
}

// Fixed priorities 2, -1 and 1 plus one node listener come out as -1, node, 1, 2. Disabled
// listeners and those of paused nodes are still included, so callers must check them. The pointers
// carry no ownership: take references before running handlers.
std::vector<EventListener*> EventDispatcher::listenersInOrder(EventListener::Type type) const {
    std::vector<EventListener*> negative, graph, positive;
    for (const auto& l : listeners_) {
        if (l->getType() != type)
            continue;
        if (l->node_) {
            // Only nodes in the running scene take part; their paths then share one root.
            if (l->node_->isRunning())
                graph.push_back(l.get());
        } else if (l->fixedPriority_ < 0) {
            negative.push_back(l.get());
        } else {
            positive.push_back(l.get());
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->fixedPriority_ != b->fixedPriority_)
            return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    };
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);
    // Each path is computed once and kept beside its listener, because building it walks to the
    // root and searches the siblings at every level; doing that in the comparison would repeat it
    // many times.
    if (graph.size() > 1) {
        std::vector<std::pair<std::vector<long>, EventListener*>> keyed;
        keyed.reserve(graph.size());
        for (EventListener* l : graph)
            keyed.emplace_back(drawPath(l->node_), l);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            // Listeners on one node have identical paths, so their registration numbers must
            // decide.
            if (a.second->node_ == b.second->node_)
                return a.second->order_ > b.second->order_;
            return drawsAbove(a.first, b.first, a.second->node_, b.second->node_);
        });
        graph.clear();
        for (auto& k : keyed)
            graph.push_back(k.second);
    }
    std::vector<EventListener*> all;
    all.reserve(negative.size() + graph.size() + positive.size());
    all.insert(all.end(), negative.begin(), negative.end());
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), positive.begin(), positive.end());
    return all;
}

// --- touches ---

void EventDispatcher::touchBegan(int id, const Vec2& location) {
    touchesBegan({id}, {location});
}

void EventDispatcher::touchMoved(int id, const Vec2& location) {
    touchesMoved({id}, {location});
}

void EventDispatcher::touchEnded(int id, const Vec2& location) {
    touchesEnded({id}, {location});
}

void EventDispatcher::touchCancelled(int id, const Vec2& location) {
    dispatchTouches(EventTouch::EventCode::CANCELLED, {id}, {location});
}

void EventDispatcher::touchesBegan(const std::vector<int>& ids, const std::vector<Vec2>& locations) {
    dispatchTouches(EventTouch::EventCode::BEGAN, ids, locations);
}

void EventDispatcher::touchesMoved(const std::vector<int>& ids, const std::vector<Vec2>& locations) {
    dispatchTouches(EventTouch::EventCode::MOVED, ids, locations);
}

void EventDispatcher::touchesEnded(const std::vector<int>& ids, const std::vector<Vec2>& locations) {
    dispatchTouches(EventTouch::EventCode::ENDED, ids, locations);
}

void EventDispatcher::cancelAllTouches() {
    // Ids and locations are copied first, because dispatchTouches erases from touches_ and would
    // invalidate this iteration.
    std::vector<int> ids;
    std::vector<Vec2> locations;
    for (auto& [id, touch] : touches_) {
        ids.push_back(id);
        locations.push_back(touch->getLocation());
    }
    if (!ids.empty())
        dispatchTouches(EventTouch::EventCode::CANCELLED, ids, locations);
}

void EventDispatcher::dispatchTouches(EventTouch::EventCode code, const std::vector<int>& ids,
                                      const std::vector<Vec2>& locations) {
    // Entries without a counterpart are ignored: three ids with two locations handle two fingers.
    size_t n = std::min(ids.size(), locations.size());
    bool finishing = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
    // These references keep finished touches alive after they leave touches_, until the handlers
    // and forgetTouch are done with them.
    std::vector<RefPtr<Touch>> touches;
    for (size_t i = 0; i < n; ++i) {
        auto it = touches_.find(ids[i]);
        if (code == EventTouch::EventCode::BEGAN) {
            if (it != touches_.end())
                continue;  // a finger already down: ignore the repeat
            RefPtr<Touch> touch = Touch::create(ids[i], locations[i]);
            touches_[ids[i]] = touch;
            touches.push_back(touch);
        } else {
            if (it == touches_.end())
                continue;  // never began (or began while input was off)
            it->second->setLocation(locations[i]);
            touches.push_back(it->second);
            // Erased before delivery, so inside an end or cancel handler activeTouchCount() no
            // longer includes this finger.
            if (finishing)
                touches_.erase(it);
        }
    }
    if (touches.empty())
        return;
    // The bookkeeping above runs even while input is off; enabled_ gates delivery alone. That way
    // a finger lifted during the pause does not stay in touches_.
    if (enabled_) {
        std::vector<Touch*> remaining = dispatchOneByOne(code, touches);
        if (code == EventTouch::EventCode::MOVED)
            addStationaryTouches(remaining, touches);
        if (!remaining.empty())
            dispatchAllAtOnce(code, remaining);
    }
    // Finished touches leave every listener, also those skipped (input off, node gone).
    if (finishing) {
        // Listeners store claims as raw pointers and `touches` may hold the last reference, so the
        // claims must go before it is released. The id is freed too, or the next finger with that
        // number would count as swallowed.
        for (auto& touch : touches) {
            forgetTouch(touch.get());
            swallowedIds_.erase(touch->getId());
        }
    }
}

// Each touch walks the whole list by itself. A begin is offered to live listeners until one
// swallows it; later codes reach just the listeners that claimed the touch.
std::vector<Touch*> EventDispatcher::dispatchOneByOne(EventTouch::EventCode code,
                                                      const std::vector<RefPtr<Touch>>& touches) {
    std::vector<EventListener*> ordered = listenersInOrder(EventListener::Type::TouchOneByOne);
    std::vector<RefPtr<EventListener>> keepAlive(ordered.begin(), ordered.end());
    std::vector<Touch*> remaining;
    for (const auto& touchRef : touches) {
        Touch* touch = touchRef.get();
        bool swallowed = false;
        for (EventListener* base : ordered) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            // After the begin, being registered is enough: a listener disabled or paused in
            // mid-touch still gets the moves and the end of what it claimed, so its gesture can
            // finish.
            if (!l->registered_ || (code == EventTouch::EventCode::BEGAN && !isListenerLive(l)))
                continue;
            EventTouch event;
            event.setEventCode(code);
            event.setTouches({touch});
            event.setCurrentTarget(l->node_);
            auto claimed = std::find(l->claimedTouches.begin(), l->claimedTouches.end(), touch);
            if (code == EventTouch::EventCode::BEGAN) {
                bool taken = l->onTouchBegan && l->onTouchBegan(touch, &event);
                // The handler may remove its own listener and still return true. A claim recorded
                // then would sit on a listener that forgetTouch no longer visits.
                if (taken && l->registered_) {
                    l->claimedTouches.push_back(touch);
                    swallowed = l->isSwallowTouches();
                }
            } else if (claimed != l->claimedTouches.end()) {
                // The claim is dropped before the handler runs, since the handler may change
                // claimedTouches, for example by removing the listener, and leave this iterator
                // invalid.
                if (code != EventTouch::EventCode::MOVED)
                    l->claimedTouches.erase(claimed);
                const auto& handler = code == EventTouch::EventCode::MOVED   ? l->onTouchMoved
                                      : code == EventTouch::EventCode::ENDED ? l->onTouchEnded
                                                                             : l->onTouchCancelled;
                if (handler)
                    handler(touch, &event);
                swallowed = l->isSwallowTouches();
            }
            // Stopping the event has the same effect as swallowing, even without a claim: the
            // touch is also kept from the all-at-once listeners.
            if (swallowed || event.isStopped()) {
                swallowed = true;
                break;
            }
        }
        // Remembered until the finger is lifted, so that a move of another finger does not bring
        // this one along as stationary.
        if (swallowed && code == EventTouch::EventCode::BEGAN)
            swallowedIds_.insert(touch->getId());
        if (!swallowed)
            remaining.push_back(touch);
    }
    return remaining;
}

// With fingers 1 and 2 down and 2 moving, remaining grows from {2} to {1, 2}. This also runs when
// every moved touch was swallowed, so the event may then carry stationary fingers alone.
void EventDispatcher::addStationaryTouches(std::vector<Touch*>& remaining,
                                           const std::vector<RefPtr<Touch>>& moved) const {
    // As on a phone, a move reports every finger that is down: the ones that did not move
    // come along with no change (a pinch needs both).
    for (const auto& entry : touches_) {
        const auto& id = entry.first;
        const auto& touch = entry.second;
        bool inEvent =
            std::any_of(moved.begin(), moved.end(), [&](const RefPtr<Touch>& t) { return t.get() == touch.get(); });
        if (inEvent || swallowedIds_.count(id))
            continue;
        touch->setLocation(touch->getLocation());
        remaining.push_back(touch.get());
    }
    // Stationary fingers were appended after the moved ones; sorting by id gives handlers the same
    // order whichever finger moved.
    std::sort(remaining.begin(), remaining.end(),
              [](const Touch* a, const Touch* b) { return a->getId() < b->getId(); });
}

// There are no claims here: liveness is checked for every code, so a listener that becomes live in
// mid-gesture gets moves and ends of touches whose begin it did not see, and one paused in between
// misses the end.
void EventDispatcher::dispatchAllAtOnce(EventTouch::EventCode code, const std::vector<Touch*>& touches) {
    std::vector<EventListener*> ordered = listenersInOrder(EventListener::Type::TouchAllAtOnce);
    std::vector<RefPtr<EventListener>> keepAlive(ordered.begin(), ordered.end());
    for (EventListener* base : ordered) {
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(base);
        if (!isListenerLive(l))
            continue;
        EventTouch event;
        event.setEventCode(code);
        event.setTouches(touches);
        event.setCurrentTarget(l->node_);
        const auto& handler = code == EventTouch::EventCode::BEGAN   ? l->onTouchesBegan
                              : code == EventTouch::EventCode::MOVED ? l->onTouchesMoved
                              : code == EventTouch::EventCode::ENDED ? l->onTouchesEnded
                                                                     : l->onTouchesCancelled;
        if (handler)
            handler(touches, &event);
        if (event.isStopped())
            break;
    }
}

void EventDispatcher::forgetTouch(const Touch* touch) {
    // Also listeners that were skipped (their node left the scene) must not keep the finished touch.
    for (auto& listener : listeners_) {
        if (listener->getType() != EventListener::Type::TouchOneByOne)
            continue;
        auto& claimed = static_cast<EventListenerTouchOneByOne*>(listener.get())->claimedTouches;
        claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
    }
}

// --- keys and wheel ---

void EventDispatcher::keyPressed(KeyCode code, KeyModifiers modifiers) {
    EventKeyboard event(code, true, modifiers);
    dispatchEvent(event, EventListener::Type::Keyboard);
}

void EventDispatcher::keyReleased(KeyCode code, KeyModifiers modifiers) {
    EventKeyboard event(code, false, modifiers);
    dispatchEvent(event, EventListener::Type::Keyboard);
}

void EventDispatcher::mouseMoved(const Vec2& location) {
    EventMouse event(location);
    dispatchEvent(event, EventListener::Type::Mouse);
}

void EventDispatcher::mouseScrolled(float scrollX, float scrollY, const Vec2& location) {
    EventMouse event(scrollX, scrollY, location);
    dispatchEvent(event, EventListener::Type::Mouse);
}

void EventDispatcher::filesDropped(std::vector<std::string> paths) {
    EventFilesDropped event(std::move(paths));
    dispatchEvent(event, EventListener::Type::FilesDropped);
}

// The casts are unchecked, so callers must pass the type that matches the event's class. One event
// object serves the whole round: its target is rewritten before each listener, and a stop set by
// one ends the loop. enabled_ is read once, so switching input off in a handler does not cut the
// round short.
void EventDispatcher::dispatchEvent(Event& event, EventListener::Type type) {
    if (!enabled_)
        return;
    std::vector<EventListener*> ordered = listenersInOrder(type);
    std::vector<RefPtr<EventListener>> keepAlive(ordered.begin(), ordered.end());
    for (EventListener* l : ordered) {
        if (!isListenerLive(l))
            continue;
        event.setCurrentTarget(l->node_);
        if (type == EventListener::Type::Keyboard) {
            auto* k = static_cast<EventListenerKeyboard*>(l);
            auto& e = static_cast<EventKeyboard&>(event);
            if (e.isPressed() && k->onKeyPressed)
                k->onKeyPressed(e.getKeyCode(), &event);
            if (!e.isPressed() && k->onKeyReleased)
                k->onKeyReleased(e.getKeyCode(), &event);
        } else if (type == EventListener::Type::Mouse) {
            auto* m = static_cast<EventListenerMouse*>(l);
            auto* mouse = static_cast<EventMouse*>(&event);
            const bool move = mouse->getMouseEventType() == EventMouse::MouseEventType::Move;
            if (!move && m->onMouseScroll)
                m->onMouseScroll(mouse);
            if (move && m->onMouseMove)
                m->onMouseMove(mouse);
        } else if (type == EventListener::Type::FilesDropped) {
            auto* d = static_cast<EventListenerFilesDropped*>(l);
            if (d->onFilesDropped)
                d->onFilesDropped(static_cast<EventFilesDropped*>(&event));
        }
        if (event.isStopped())
            break;
    }
}

}  // namespace lx
