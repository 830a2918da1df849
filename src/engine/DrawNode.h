#pragma once
// Filled shapes in the node's own space; the node colour and opacity multiply them.
#include <vector>

#include "engine/Node.h"

namespace lx {

class DrawNode : public Node {
public:
    static DrawNode* create();
    bool init() override;

    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color);
    // A convex or concave simple polygon (triangulated by ear clipping).
    void drawSolidPoly(const std::vector<Vec2>& points, const Color4B& color);
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    void drawSolidCircle(const Vec2& center, float radius, int segments, const Color4B& color);
    void clear();

    void draw(DrawContext& context, const Mat4& transform) override;
    // The smallest rectangle holding all that is drawn, in the node's own space; empty when nothing is.
    Rect getDrawnBounds() const;

public:
    DrawNode();

protected:
    struct ColoredPoint {
        Vec2 p;
        Color4B color;
    };
    std::vector<ColoredPoint> triangles_;
};

}  // namespace lx
