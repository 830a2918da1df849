#pragma once
// The frame drawn around what the keyboard would act on (a button, a tile), or around a button
// under the mouse pointer: a bright band with a soft outer glow, just outside a rectangle of the
// parent's own space, its corners rounded as the button's picture is (a round button gets a
// round ring). Being a child, it moves, tilts and fades with what it surrounds.
#include "engine/DrawNode.h"

namespace lx {

class FocusRing : public DrawNode {
public:
    enum class Style {
        Focus,  // keyboard focus: a wide gold band
        Hover,  // mouse pointer: a thin pale band
        Inset,  // keyboard focus on a tile: a gold band just inside the area, no glow over the neighbours
    };
    static FocusRing* create(Style style);

    // Surrounds `area` (in the parent's space) whose corners are rounded by `cornerRadius`
    // (0: square; half the shorter side: a circle or a pill); redraws only when either changed.
    void surround(const Rect& area, float cornerRadius = 0.0f);
    Style getStyle() const { return style_; }
    const Rect& getArea() const { return area_; }

    // Drawn above the parent's other children.
    static constexpr int kZOrder = 10000;

public:
    explicit FocusRing(Style style) : style_(style) {}

private:
    void drawBand(const Rect& inner, float width, const Color4B& color);
    // The band between the rounded outline of `inner` (corner radius `radius`) and the one
    // `width` further out.
    void drawRoundBand(const Rect& inner, float radius, float width, const Color4B& color);

    Style style_;
    Rect area_;
    float cornerRadius_ = 0.0f;
    bool drawn_ = false;
};

}  // namespace lx
