/*
 * Draws a highlight frame around a rectangle: a bright band and, for styles that have one, a soft
 * glow outside it. surround() takes the measures from lookOf, derives the band's inner and outer
 * rectangles and paints them with drawBand for square corners or drawRoundBand for round ones. The
 * last area and radius are remembered, so repeating a call with the same values costs nothing.
 */
#include "engine/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lx {

namespace {

struct Look {
    float gap;        // between the area and the band
    float width;      // of the bright band
    float glowWidth;  // of the soft glow outside it
    Color4B band;
    Color4B glow;
};

Look lookOf(FocusRing::Style style) {
    // The negative gap pulls the band inwards: for an area 100 wide the inner edge is 84 wide, and
    // the 8 thick band ends exactly on the area's border. A glow width of 0 makes surround() skip
    // the glow.
    if (style == FocusRing::Style::Inset) {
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

void FocusRing::surround(const Rect& area, float cornerRadius) {
    // drawn_ is needed because the first call may ask for the very values the fields start with,
    // and would otherwise draw nothing.
    if (drawn_ && area == area_ && cornerRadius == cornerRadius_) {
        return;
    }
    area_ = area;
    cornerRadius_ = cornerRadius;
    drawn_ = true;
    clear();
    const Look look = lookOf(style_);
    // In the Focus style a 100 x 50 area at the origin gives an inner rectangle from -6, -6 sized
    // 112 x 62 and an outer one from -16, -16 sized 132 x 82. The glow starts where the band ends.
    const Rect inner(area.origin.x - look.gap, area.origin.y - look.gap, area.size.width + 2 * look.gap,
                     area.size.height + 2 * look.gap);
    const Rect outer(inner.origin.x - look.width, inner.origin.y - look.width, inner.size.width + 2 * look.width,
                     inner.size.height + 2 * look.width);
    if (cornerRadius <= 0.0f) {
        drawBand(inner, look.width, look.band);
        if (look.glowWidth > 0.0f) {
            drawBand(outer, look.glowWidth, look.glow);
        }
        return;
    }
    // The band keeps the picture's curve at the gap's distance, so it runs parallel to the edge.
    const float radius =
        std::min(std::max(0.0f, cornerRadius + look.gap), std::min(inner.size.width, inner.size.height) * 0.5f);
    // A corner radius of 12 becomes 18 with a gap of 6, and 4 with a gap of -8; it is held between
    // 0 and half the shorter inner side, so opposite arcs cannot overlap.
    drawRoundBand(inner, radius, look.width, look.band);
    if (look.glowWidth > 0.0f) {
        // Growing the radius by the band's width keeps the corner centres where they were, so the
        // glow's inner arc coincides with the band's outer arc.
        drawRoundBand(outer, radius + look.width, look.glowWidth, look.glow);
    }
}

void FocusRing::drawRoundBand(const Rect& inner, float radius, float width, const Color4B& color) {
    constexpr int kStepsPerCorner = 12;
    constexpr float kQuarterTurn = 1.57079632679f;
    // Corner centres from the bottom right, counter-clockwise; each corner sweeps its quarter.
    const Vec2 centres[4] = {Vec2(inner.getMaxX() - radius, inner.getMinY() + radius),
                             Vec2(inner.getMaxX() - radius, inner.getMaxY() - radius),
                             Vec2(inner.getMinX() + radius, inner.getMaxY() - radius),
                             Vec2(inner.getMinX() + radius, inner.getMinY() + radius)};
    std::vector<Vec2> near;
    std::vector<Vec2> far;
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= kStepsPerCorner; ++step) {
            // Corner 0 sweeps from -90 to 0 degrees, corner 1 from 0 to 90, and so on, in steps of
            // 7.5 degrees. Both ends are included, giving 13 points per corner and 52 in each
            // outline.
            const float angle = kQuarterTurn * (static_cast<float>(corner) - 1.0f +
                                                static_cast<float>(step) / static_cast<float>(kStepsPerCorner));
            const Vec2 direction(std::cos(angle), std::sin(angle));
            near.push_back(centres[corner] + direction * radius);
            far.push_back(centres[corner] + direction * (radius + width));
        }
    }
    // near and far match index by index, and each pair of neighbours spans a quad of two
    // triangles. The quads between one corner's last point and the next corner's first form the
    // straight sides; the modulo closes the ring.
    for (size_t k = 0; k < near.size(); ++k) {
        const size_t next = (k + 1) % near.size();
        drawTriangle(near[k], far[k], far[next], color);
        drawTriangle(near[k], far[next], near[next], color);
    }
}

// Four rectangles around `inner`, `width` thick; the side pieces run the full height so the
// corners are filled once.
void FocusRing::drawBand(const Rect& inner, float width, const Color4B& color) {
    const float left = inner.getMinX();
    const float right = inner.getMaxX();
    const float bottom = inner.getMinY();
    const float top = inner.getMaxY();
    // For an inner rectangle of 100 x 50 at the origin and width 10, the left piece runs from -10,
    // -10 to 0, 60 and the bottom one from 0, -10 to 100, 0. Overlapping corners would show as
    // denser spots in a translucent colour.
    drawSolidRect(Vec2(left - width, bottom - width), Vec2(left, top + width), color);
    drawSolidRect(Vec2(right, bottom - width), Vec2(right + width, top + width), color);
    drawSolidRect(Vec2(left, bottom - width), Vec2(right, bottom), color);
    drawSolidRect(Vec2(left, top), Vec2(right, top + width), color);
}

}  // namespace lx
