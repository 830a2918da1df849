#pragma once
// One triangle made ready for the pixel loops: its edges as exact integer functions on the
// sub-pixel grid (a pixel centre on an edge belongs to the triangle right of it or, on a level
// edge, to the one above it on the picture, so triangles sharing an edge touch each pixel once)
// and its interpolated quantities as planes.
#include <cstdint>

#include "engine/backend/soft/SoftRasterizer.h"

namespace lx {

// A quantity interpolated over a triangle: value = at + dx * x + dy * y (pixel coordinates).
struct SoftPlane {
    double at = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    double valueAt(double x, double y) const { return at + dx * x + dy * y; }
};

class SoftTriangle {
public:
    // The quantities it interpolates, each divided by w (the last is 1 / w).
    enum Attribute { kU, kV, kB, kG, kR, kA, kInverseW, kAttributeCount };

    // False when nothing of it can be drawn (degenerate, behind the eye, too far out).
    // rowsRunDown: memory's first row is the top of the picture (see SoftDraw).
    bool setUp(const SoftPoint& p0, const SoftPoint& p1, const SoftPoint& p2, bool rowsRunDown);
    // The pixels [x0, x1) of row y inside the triangle (x0 >= x1: none).
    void span(int y, int& x0, int& x1) const;
    const SoftPlane& plane(Attribute attribute) const { return planes_[attribute]; }
    // Whether w differs between the corners (else the planes are u, v and colour themselves).
    bool perspective() const { return perspective_; }
    int top() const { return top_; }
    int bottom() const { return bottom_; }
    int left() const { return left_; }
    int right() const { return right_; }

private:
    // Inside where a * X + b * Y + c >= bias (X, Y on the sub-pixel grid).
    struct Edge {
        int64_t a = 0;
        int64_t b = 0;
        int64_t c = 0;
        int64_t bias = 0;
    };
    Edge edges_[3];
    SoftPlane planes_[kAttributeCount];
    bool perspective_ = false;
    int top_ = 0, bottom_ = 0, left_ = 0, right_ = 0;  // pixel bounds, half-open
};

}  // namespace lx
