#pragma once
// The frame drawn around what the keyboard would act on (a button, a tile), or around a button
// under the mouse pointer: a bright band with a soft outer glow, just outside a rectangle of the
// parent's own space. Being a child, it moves, tilts and fades with what it surrounds.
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

    // Surrounds `area` (in the parent's space); redraws only when it changed.
    void surround(const Rect& area);
    Style getStyle() const { return style_; }
    const Rect& getArea() const { return area_; }

    // Drawn above the parent's other children.
    static constexpr int kZOrder = 10000;

public:
    explicit FocusRing(Style style) : style_(style) {}

private:
    void drawBand(const Rect& inner, float width, const Color4B& color);

    Style style_;
    Rect area_;
    bool drawn_ = false;
};

}  // namespace lx
