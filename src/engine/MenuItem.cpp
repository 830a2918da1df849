/*
 * Holds a button's callback with its enabled and pressed flags; the flags change no picture here,
 * so a subclass that draws states overrides the setters.
 */
#include "engine/MenuItem.h"

#include "engine/RefPtr.h"

namespace lx {

MenuItem::MenuItem() {
    anchor_ = Vec2(0.5f, 0.5f);
    cascades_ = true;
}

MenuItem* MenuItem::create(const MenuCallback& callback) {
    auto* item = new MenuItem();
    return initialized(item, item->initWithCallback(callback));
}

bool MenuItem::init() {
    return initWithCallback(nullptr);
}

bool MenuItem::initWithCallback(const MenuCallback& callback) {
    if (!Node::init())
        return false;
    callback_ = callback;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_)
        return;
    // The callback may remove this button (and its menu): keep both alive until it returns.
    RefPtr<MenuItem> keep(this);
    // Runs a copy, so a callback that calls setCallback on this button doesn't destroy the
    // function while it is still executing.
    MenuCallback callback = callback_;
    callback(this);
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

Rect MenuItem::rect() const {
    return getBoundingBox();
}

}  // namespace lx
