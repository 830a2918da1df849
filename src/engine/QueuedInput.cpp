/*
 * Wraps each input event in a closure and queues it with the director, so the dispatcher is called
 * when the queue runs and not when the event is read. The dispatcher is looked up inside the
 * closure, at that later moment.
 */
#include "engine/QueuedInput.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace lx {

namespace {

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

}  // namespace

void QueuedInput::touch(TouchPhase phase, int id, const Vec2& design) {
    // Captured by value: design is a reference to the caller's point, which may be gone when the
    // closure runs.
    Director::getInstance()->queueInput([phase, id, design] {
        switch (phase) {
            case TouchPhase::Began:
                dispatcher()->touchBegan(id, design);
                break;
            case TouchPhase::Moved:
                dispatcher()->touchMoved(id, design);
                break;
            case TouchPhase::Ended:
                dispatcher()->touchEnded(id, design);
                break;
        }
    });
}

void QueuedInput::hover(const Vec2& design) {
    Director::getInstance()->queueInput([design] { dispatcher()->mouseMoved(design); });
}

void QueuedInput::scroll(float steps, const Vec2& design) {
    Director::getInstance()->queueInput([steps, design] { dispatcher()->mouseScrolled(0, steps, design); });
}

void QueuedInput::key(KeyCode key, KeyModifiers modifiers) {
    // Press and release share one closure, so no other queued input can come between them.
    Director::getInstance()->queueInput([key, modifiers] {
        dispatcher()->keyPressed(key, modifiers);
        dispatcher()->keyReleased(key, modifiers);
    });
}

}  // namespace lx
