/*
 * Turns shapes into coloured triangles kept in the node's own space, three consecutive points to a
 * triangle. Rectangles, polygons and circles all end in drawTriangle, circles by way of the
 * polygon code. The triangles stay until clear, and each draw transforms and tints a fresh copy
 * for the context's list, so the stored points and colours never change with the node's transform,
 * colour or opacity.
 */
#include "engine/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/DrawContext.h"
#include "engine/DrawList.h"

namespace lx {

namespace {

// Twice the signed area of triangle o, a, b: positive when b lies to the left of the line from o
// to a. For (0,0), (1,0), (0,1) it is 1.
float cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Needs a, b, c counter-clockwise. A point on an edge or corner counts as inside.
bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

}  // namespace

DrawNode::DrawNode() = default;

DrawNode* DrawNode::create() {
    return lx::create<DrawNode>();
}

bool DrawNode::init() {
    return Node::init();
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
    noteChange();
    triangles_.push_back({a, color});
    triangles_.push_back({b, color});
    triangles_.push_back({c, color});
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color) {
    Vec2 b(destination.x, origin.y), d(origin.x, destination.y);
    drawTriangle(origin, b, destination, color);
    drawTriangle(origin, destination, d, color);
}

void DrawNode::drawSolidPoly(const std::vector<Vec2>& points, const Color4B& color) {
    if (points.size() < 3)
        return;
    // Ear clipping on a counter-clockwise copy.
    std::vector<Vec2> poly = points;
    // The sum is twice the signed area, negative for clockwise points: (0,0), (0,1), (1,0) gives
    // -1 and is reversed. The corner tests below rely on counter-clockwise order.
    float area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2& p = poly[i];
        const Vec2& q = poly[(i + 1) % poly.size()];
        area += p.x * q.y - q.x * p.y;
    }
    if (area < 0)
        std::reverse(poly.begin(), poly.end());
    size_t guard = poly.size() * poly.size();
    while (poly.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vec2& a = poly[(i + poly.size() - 1) % poly.size()];
            const Vec2& b = poly[i];
            const Vec2& c = poly[(i + 1) % poly.size()];
            // Skips corners that bend inwards or lie on a straight line; neither can be cut off as
            // an ear.
            if (cross(a, b, c) <= 0)
                continue;
            bool ear = true;
            for (size_t j = 0; j < poly.size() && ear; ++j) {
                const Vec2& p = poly[j];
                // Compared by address, so another point with the same coordinates as a corner is
                // still tested, and it blocks the ear.
                if (&p == &a || &p == &b || &p == &c)
                    continue;
                if (insideTriangle(p, a, b, c))
                    ear = false;
            }
            if (!ear)
                continue;
            // Must come before the erase: a, b and c refer into poly, and erasing shifts the
            // points under them. For the same reason the scan then starts over from the first
            // corner.
            drawTriangle(a, b, c, color);
            poly.erase(poly.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped)
            break;  // degenerate: draw what is left as a fan
    }
    // Normally three points remain and this draws one triangle.
    for (size_t i = 1; i + 1 < poly.size(); ++i)
        drawTriangle(poly[0], poly[i], poly[i + 1], color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, int segments, const Color4B& color) {
    // Fewer than 3 segments would enclose nothing, so a triangle is the least drawn. With 4
    // segments and radius 10 the corners lie at (10,0), (0,10), (-10,0) and (0,-10) from the
    // centre.
    if (segments < 3)
        segments = 3;
    std::vector<Vec2> points;
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
        points.emplace_back(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
    }
    drawSolidPoly(points, color);
}

void DrawNode::clear() {
    // Clearing an already empty node reports no change.
    if (!triangles_.empty())
        noteChange();
    triangles_.clear();
}

Rect DrawNode::getDrawnBounds() const {
    if (triangles_.empty()) {
        return Rect();
    }
    float minX = triangles_.front().p.x;
    float maxX = minX;
    float minY = triangles_.front().p.y;
    float maxY = minY;
    for (const ColoredPoint& point : triangles_) {
        minX = std::min(minX, point.p.x);
        maxX = std::max(maxX, point.p.x);
        minY = std::min(minY, point.p.y);
        maxY = std::max(maxY, point.p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void DrawNode::draw(DrawContext& context, const Mat4& transform) {
    if (triangles_.empty())
        return;
    uint8_t opacity = getDisplayedOpacity();
    Color3B tint = getDisplayedColor();
    std::vector<Vertex> vertices(triangles_.size());
    bool flat = transform.isFlat();
    for (size_t i = 0; i < triangles_.size(); ++i) {
        const ColoredPoint& cp = triangles_[i];
        Vertex& v = vertices[i];
        // A flat transform sets only x and y, leaving w at its default of 1; otherwise project
        // supplies the whole vertex.
        if (flat) {
            Vec2 p = transform.transformPoint(cp.p);
            v.x = p.x;
            v.y = p.y;
        } else {
            v = context.project(transform.transformPoint(Vec3(cp.p.x, cp.p.y, 0.0f)));
        }
        // Set after the position, because the projected case overwrites the entire vertex.
        // Division rounds down: a channel of 200 under a tint of 128 becomes 100.
        v.color =
            Color4B(static_cast<uint8_t>(cp.color.r * tint.r / 255), static_cast<uint8_t>(cp.color.g * tint.g / 255),
                    static_cast<uint8_t>(cp.color.b * tint.b / 255), static_cast<uint8_t>(cp.color.a * opacity / 255));
    }
    context.list().addTriangles(vertices.data(), static_cast<int>(vertices.size()));
}

}  // namespace lx
