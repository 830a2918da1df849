#pragma once
// The time bar's drain: a move whose travel so far lands on whole pixels of the window, with the
// bar's tint (if given) kept in step with it. The bar drains a small part of a pixel each frame;
// drawn where it really stands, it would redraw its corner of the window every frame for a change
// nobody can see, and the tint, stepping a colour unit at its own moments, would add as many. On
// whole pixels, with the tint changing only as the bar steps, the frames in between draw just
// what the one before did, and the engine leaves them undrawn.
#include "engine/IntervalActions.h"
#include "engine/Ref.h"

class BarDrain : public lx::MoveTo {
public:
    // tint: run on the same node from the same moment; it may be shorter than the drain.
    static BarDrain* create(float duration, const lx::Vec2& position, lx::FiniteTimeAction* tint = nullptr);
    BarDrain* clone() const override;
    void startWithTarget(lx::Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    lx::RefPtr<lx::FiniteTimeAction> tint_;
};
