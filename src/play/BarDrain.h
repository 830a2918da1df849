#pragma once
// The time bar's drain: a move whose travel so far lands on whole pixels of the window. The bar
// drains a small part of a pixel each frame; drawn where it really stands, it would redraw its
// corner of the window every frame for a change nobody can see. On whole pixels the frames between
// two steps draw just what the one before did, and the engine leaves them undrawn.
#include "engine/IntervalActions.h"

class BarDrain : public lx::MoveTo {
public:
    static BarDrain* create(float duration, const lx::Vec2& position);
    BarDrain* clone() const override;
    void update(float t) override;
};
