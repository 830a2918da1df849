/*
 * Draws a ring around a rectangle in a look picked by style. The area grown by the gap is the
 * inner edge of the band, and that grown by the band's width is the inner edge of the glow; each
 * is painted outward from the rectangle given. The last area is remembered, so asking again for
 * the same one draws nothing.
 */
#include "engine/FocusRing.h"

namespace lx {

namespace {

// lookOf fills these by position, so reordering the floats would silently swap their values.
struct Look {
    float gap;        // between the area and the band
    float width;      // of the bright band
    float glowWidth;  // of the soft glow outside it
    Color4B band;
    Color4B glow;
};

Look lookOf(FocusRing::Style style) {
    if (style == FocusRing::Style::Inset) {
        // The gap of -8 cancels the width of 8, so the band's outer edge falls on the area's own
        // edge.
        return {-8.0f, 8.0f, 0.0f, Color4B(255, 214, 64, 255), Color4B(0, 0, 0, 0)};
    }
    if (style == FocusRing::Style::Focus) {
        return {6.0f, 10.0f, 14.0f, Color4B(255, 214, 64, 255), Color4B(255, 240, 170, 110)};
    }
    return {4.0f, 5.0f, 8.0f, Color4B(255, 255, 255, 200), Color4B(255, 255, 255, 70)};
}

}  // namespace

FocusRing* FocusRing::create(Style style) {
    auto* ring = new FocusRing(style);
    return initialized(ring, ring->init());
}

void FocusRing::surround(const Rect& area) {
    // Without drawn_, a first area equal to the all-zero default of area_ would never be drawn.
    if (drawn_ && area == area_) {
        return;
    }
    area_ = area;
    drawn_ = true;
    clear();
    const Look look = lookOf(style_);
    const Rect inner(area.origin.x - look.gap, area.origin.y - look.gap, area.size.width + 2 * look.gap,
                     area.size.height + 2 * look.gap);
    drawBand(inner, look.width, look.band);
    // With Focus, an area from x 0 to 100 has its band starting at -6 and 106, and its glow at -16
    // and 116.
    const Rect outer(inner.origin.x - look.width, inner.origin.y - look.width, inner.size.width + 2 * look.width,
                     inner.size.height + 2 * look.width);
    if (look.glowWidth > 0.0f) {
        drawBand(outer, look.glowWidth, look.glow);
    }
}

// Four rectangles around `inner`, `width` thick; the side pieces run the full height so the
// corners are filled once.
void FocusRing::drawBand(const Rect& inner, float width, const Color4B& color) {
    const float left = inner.getMinX();
    const float right = inner.getMaxX();
    const float bottom = inner.getMinY();
    const float top = inner.getMaxY();
    drawSolidRect(Vec2(left - width, bottom - width), Vec2(left, top + width), color);
    drawSolidRect(Vec2(right, bottom - width), Vec2(right + width, top + width), color);
    drawSolidRect(Vec2(left, bottom - width), Vec2(right, bottom), color);
    drawSolidRect(Vec2(left, top), Vec2(right, top + width), color);
}

}  // namespace lx
