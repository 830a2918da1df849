/*
 * Turns local rectangles, triangles and world points into target-space vertices and appends the
 * shapes to the draw list. Flat geometry is placed by the transform alone; the rest goes through
 * projectPoint(), which applies the perspective and records the relative depth in w. unproject()
 * runs the same camera backwards, so both must take the eye distance from eyeDistanceFor() or
 * touches and pictures would drift apart.
 */
#include "engine/DrawContext.h"

#include <cmath>
#include <vector>

#include "engine/DrawList.h"

namespace lx {

DrawContext::DrawContext(DrawList& list, const Size& targetSize)
    : list_(list), targetSize_(targetSize), eyeZ_(eyeDistanceFor(targetSize)) {}

float DrawContext::eyeDistanceFor(const Size& targetSize) {
    // The phone engine's default camera distance for a 60° field of view.
    return targetSize.height / 1.1566f;
}

Vertex DrawContext::projectPoint(const Vec3& world, const Size& targetSize) {
    Vertex v;
    float eye = eyeDistanceFor(targetSize);
    float cx = targetSize.width * 0.5f, cy = targetSize.height * 0.5f;
    // Perspective about the target's centre, normalised so the plane z = 0 maps 1:1.
    float depth = eye - world.z;
    if (depth < 1e-3f)
        depth = 1e-3f;  // behind the eye: clamp rather than flip
    // With a height of 1156.6 the eye stands 1000 away. In a target 2000 wide, world x 1500 at z
    // 500 has depth 500 and k 2, so it lands at 1000 + 500 * 2 = 2000 with w 0.5.
    float k = eye / depth;
    v.x = cx + (world.x - cx) * k;
    v.y = cy + (world.y - cy) * k;
    v.w = depth / eye;
    return v;
}

Vertex DrawContext::project(const Vec3& world) const {
    return projectPoint(world, targetSize_);
}

Vec2 DrawContext::unproject(const Vec2& targetPoint, const Mat4& worldToNode, const Size& targetSize) {
    Vec3 screen(targetPoint.x, targetPoint.y, 0.0f);
    Vec3 s = worldToNode.transformPoint(screen);
    if (worldToNode.isFlat())
        return {s.x, s.y};
    Vec3 eye(targetSize.width * 0.5f, targetSize.height * 0.5f, eyeDistanceFor(targetSize));
    Vec3 e = worldToNode.transformPoint(eye);
    float dz = e.z - s.z;
    if (std::fabs(dz) < 1e-6f)
        return {s.x, s.y};  // the ray runs along the node's plane
    // Eye and target point are both in node space here, and t is where the ray between them
    // reaches z = 0. With e.z 1000 and s.z 200, dz is 800 and t is 1.25: the plane lies beyond the
    // target point.
    float t = e.z / dz;
    return {e.x + (s.x - e.x) * t, e.y + (s.y - e.y) * t};
}

void DrawContext::drawRect(Texture2D* texture, const Mat4& transform, const Rect& rect, float u0, float v0, float u1,
                           float v1, const Color4B& color) {
    // v0 belongs to the top edge, so the bottom corners take v1: u 0..0.5 and v 0..0.25 give (0,
    // 0.25) at bottom-left and (0.5, 0) at top-right.
    Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    drawRectUV(texture, transform, rect, uv, color);
}

namespace {

// A transform within the plane and without perspective: what nearly every node has.
bool inPlane(const Mat4& transform) {
    const float* m = transform.m;
    // Elements 3, 7 and 15 make up w for a point at z = 0; with 0, 0 and 1 it is 1 everywhere, so
    // no division is needed.
    return transform.isFlat() && m[3] == 0.0f && m[7] == 0.0f && m[15] == 1.0f;
}

// The rectangle's corners (bottom-left, bottom-right, top-right, top-left) where transformPoint
// places them, its terms for z and w adding nothing here: the same sums in the same order, from
// eight products the corners share. Their w stays 1.
void placeInPlane(const Mat4& transform, const Rect& rect, Vertex* v) {
    const float* m = transform.m;
    const float x0 = rect.getMinX();
    const float x1 = rect.getMaxX();
    const float y0 = rect.getMinY();
    const float y1 = rect.getMaxY();
    const float acrossX0 = m[0] * x0;
    const float acrossX1 = m[0] * x1;
    const float upX0 = m[1] * x0;
    const float upX1 = m[1] * x1;
    const float acrossY0 = m[4] * y0;
    const float acrossY1 = m[4] * y1;
    const float upY0 = m[5] * y0;
    const float upY1 = m[5] * y1;
    // Scale 2 and offset (10, 20) put the top-right corner of a 4 by 3 rectangle at the origin at
    // (8 + 10, 6 + 20) = (18, 26).
    v[0].x = acrossX0 + acrossY0 + m[12];
    v[0].y = upX0 + upY0 + m[13];
    v[1].x = acrossX1 + acrossY0 + m[12];
    v[1].y = upX1 + upY0 + m[13];
    v[2].x = acrossX1 + acrossY1 + m[12];
    v[2].y = upX1 + upY1 + m[13];
    v[3].x = acrossX0 + acrossY1 + m[12];
    v[3].y = upX0 + upY1 + m[13];
}

}  // namespace

void DrawContext::drawRectUV(Texture2D* texture, const Mat4& transform, const Rect& rect, const Vec2 uv[4],
                             const Color4B& color) {
    list_.addQuadWith(texture, [&](Vertex* v) {
        if (inPlane(transform)) {
            placeInPlane(transform, rect, v);
        } else {
            const Vec2 corners[4] = {{rect.getMinX(), rect.getMinY()},
                                     {rect.getMaxX(), rect.getMinY()},
                                     {rect.getMaxX(), rect.getMaxY()},
                                     {rect.getMinX(), rect.getMaxY()}};
            const bool flat = transform.isFlat();
            for (int i = 0; i < 4; ++i) {
                if (flat) {
                    const Vec2 p = transform.transformPoint(corners[i]);
                    v[i].x = p.x;
                    v[i].y = p.y;
                } else {
                    v[i] = project(transform.transformPoint(Vec3(corners[i].x, corners[i].y, 0.0f)));
                }
            }
        }
        for (int i = 0; i < 4; ++i) {
            v[i].u = uv[i].x;
            v[i].v = uv[i].y;
            v[i].color = color;
        }
    });
}

// count is the number of points, not of triangles, and the array must hold that many. Texture
// coordinates stay as the vertices were created.
void DrawContext::drawTriangles(const Mat4& transform, const Vec2* points, int count, const Color4B& color) {
    std::vector<Vertex> vertices(static_cast<size_t>(count));
    bool flat = transform.isFlat();
    for (int i = 0; i < count; ++i) {
        Vertex& v = vertices[static_cast<size_t>(i)];
        if (flat) {
            Vec2 p = transform.transformPoint(points[i]);
            v.x = p.x;
            v.y = p.y;
        } else {
            v = project(transform.transformPoint(Vec3(points[i].x, points[i].y, 0.0f)));
        }
        v.color = color;
    }
    list_.addTriangles(vertices.data(), count);
}

}  // namespace lx
