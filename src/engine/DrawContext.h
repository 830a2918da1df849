#pragma once
// State of one draw pass: the draw list it fills, the target size and the camera. Nodes emit
// their geometry through it so every vertex gets the same perspective projection.
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Mat4.h"

namespace lx {

class DrawList;
class Texture2D;
struct Vertex;

class DrawContext {
public:
    // The camera looks down -z from (w/2, h/2, h / 1.1566) at the target: flat content maps
    // 1:1 to target points, content lifted or tilted out of the plane is in perspective.
    DrawContext(DrawList& list, const Size& targetSize);

    DrawList& list() { return list_; }
    const Size& targetSize() const { return targetSize_; }

    // World point (z towards the viewer) to target point plus clip w.
    Vertex project(const Vec3& world) const;
    // Draws the local rectangle `rect` through `transform` with texture coordinates
    // (u0,v0) at the rect's top-left and (u1,v1) at its bottom-right.
    void drawRect(Texture2D* texture, const Mat4& transform, const Rect& rect, float u0, float v0, float u1, float v1,
                  const Color4B& color);
    // Same with explicit UVs per corner (bottom-left, bottom-right, top-right, top-left): rotated frames.
    void drawRectUV(Texture2D* texture, const Mat4& transform, const Rect& rect, const Vec2 uv[4],
                    const Color4B& color);
    // Untextured triangles in local space.
    void drawTriangles(const Mat4& transform, const Vec2* points, int count, const Color4B& color);

    // The inverse of project for a target point: where its ray meets the plane z = 0 of `worldToNode`.
    static Vec2 unproject(const Vec2& targetPoint, const Mat4& worldToNode, const Size& targetSize);
    static float eyeDistanceFor(const Size& targetSize);
    static Vertex projectPoint(const Vec3& world, const Size& targetSize);

private:
    DrawList& list_;
    Size targetSize_;
    float eyeZ_;
};

}  // namespace lx
