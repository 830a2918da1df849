/*
 * Each create() makes one kind of listener, whose private constructor fixes its type, and returns
 * it through autoreleased(); a caller that wants to keep an unregistered listener must therefore
 * hold its own reference.
 */
#include "engine/EventListener.h"

namespace lx {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne());
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return autoreleased(new EventListenerTouchAllAtOnce());
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return autoreleased(new EventListenerKeyboard());
}

EventListenerMouse* EventListenerMouse::create() {
    return autoreleased(new EventListenerMouse());
}

EventListenerFilesDropped* EventListenerFilesDropped::create() {
    return autoreleased(new EventListenerFilesDropped());
}

}  // namespace lx
