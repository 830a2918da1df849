/*
 * Keeps one finger's start, previous and current points; each move first shifts the current point
 * into previous_.
 */
#include "engine/Touch.h"

namespace lx {

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new Touch();
    touch->id_ = id;
    touch->location_ = touch->previous_ = touch->start_ = location;
    touch->autorelease();
    return touch;
}

void Touch::setLocation(const Vec2& location) {
    previous_ = location_;
    location_ = location;
}

}  // namespace lx
