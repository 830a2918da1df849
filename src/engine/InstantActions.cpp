/*
 * Implements actions whose effect happens in update, whatever time value it is given. create
 * stores the parameters, if there are any, and passes the new object to autoreleased; clone goes
 * back through create with the same parameters. The actions that work on a node reach it through
 * target_ and do nothing while that is null.
 */
#include "engine/InstantActions.h"

#include "engine/Node.h"

namespace lx {

CallFunc* CallFunc::create(const std::function<void()>& function) {
    auto* a = new CallFunc();
    a->function_ = function;
    return autoreleased(a);
}

CallFunc* CallFunc::clone() const {
    return create(function_);
}

void CallFunc::update(float) {
    // Calling an empty std::function throws std::bad_function_call, so an action without a
    // function does nothing.
    if (!function_)
        return;
    // Copy first: the function may stop this action and destroy its own closure.
    std::function<void()> f = function_;
    f();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    auto* a = new CallFuncN();
    a->function_ = function;
    return autoreleased(a);
}

CallFuncN* CallFuncN::clone() const {
    return create(function_);
}

void CallFuncN::update(float) {
    if (!function_ || !target_)
        return;
    // Copied for the same reason as in CallFunc: the call may destroy this action, and function_
    // with it.
    std::function<void(Node*)> f = function_;
    f(target_);
}

Show* Show::create() {
    return autoreleased(new Show());
}
Show* Show::clone() const {
    return create();
}
void Show::update(float) {
    if (target_)
        target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
Hide* Hide::clone() const {
    return create();
}
void Hide::update(float) {
    if (target_)
        target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}
RemoveSelf* RemoveSelf::clone() const {
    return create();
}
void RemoveSelf::update(float) {
    if (target_)
        target_->removeFromParentAndCleanup(true);
}

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->position_ = position;
    return autoreleased(a);
}
Place* Place::clone() const {
    return create(position_);
}
void Place::update(float) {
    if (target_)
        target_->setPosition(position_);
}

}  // namespace lx
