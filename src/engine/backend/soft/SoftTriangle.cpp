/*
 * Prepares one triangle for a row-by-row fill. setUp snaps the corners to the sub-pixel grid and
 * derives integer edge functions, pixel bounds and attribute planes from those same snapped
 * corners, so coverage and colour agree. span then intersects a row with the three edges, and
 * depends on a setUp that returned true.
 */
#include "engine/backend/soft/SoftTriangle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/backend/soft/SoftFixedPoint.h"

namespace lx {

using namespace soft;

namespace {

// Corners farther out than this (a perspective far behind the eye) leave the triangle undrawn:
// it keeps the edge products inside 64 bits.
constexpr float kFarthestCorner = 1 << 19;

}  // namespace

bool SoftTriangle::setUp(const SoftPoint& p0, const SoftPoint& p1, const SoftPoint& p2, bool rowsRunDown) {
    const SoftPoint* points[3] = {&p0, &p1, &p2};
    int64_t xs[3];
    int64_t ys[3];
    for (int i = 0; i < 3; ++i) {
        const SoftPoint& p = *points[i];
        // Written as a negation so that a NaN coordinate or w fails too. Both false returns come
        // before any member is written, so the members then still describe the previous triangle.
        if (!(std::fabs(p.x) < kFarthestCorner && std::fabs(p.y) < kFarthestCorner && p.w > 0.0f)) {
            return false;
        }
        xs[i] = snapped(p.x);
        ys[i] = snapped(p.y);
    }
    int64_t area = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (xs[2] - xs[0]) * (ys[1] - ys[0]);
    if (area == 0) {
        return false;
    }
    // Forces a positive area, so the inside of each edge is its positive side. The point pointers
    // swap along with the coordinates to keep attributes with their corners.
    if (area < 0) {
        std::swap(xs[1], xs[2]);
        std::swap(ys[1], ys[2]);
        std::swap(points[1], points[2]);
        area = -area;
    }
    for (int i = 0; i < 3; ++i) {
        const int from = i;
        const int to = (i + 1) % 3;
        Edge& edge = edges_[i];
        edge.a = ys[from] - ys[to];
        edge.b = xs[to] - xs[from];
        edge.c = (ys[to] - ys[from]) * xs[from] - (xs[to] - xs[from]) * ys[from];
        // A left edge stays left when the rows are flipped; a level edge above the triangle in
        // memory is above it on the picture only when the rows run down.
        const bool left = edge.a > 0;
        const bool aboveInMemory = edge.a == 0 && edge.b > 0;
        const bool belowInMemory = edge.a == 0 && edge.b < 0;
        const bool bottomOnPicture = rowsRunDown ? belowInMemory : aboveInMemory;
        // Two triangles sharing an edge see it with opposite signs, so one gets 0 and the other 1;
        // a centre exactly on it (value 0) passes only the first.
        edge.bias = (left || bottomOnPicture) ? 0 : 1;
    }
    left_ = static_cast<int>(floorDiv(std::min({xs[0], xs[1], xs[2]}), kSub));
    right_ = static_cast<int>(floorDiv(std::max({xs[0], xs[1], xs[2]}), kSub)) + 1;
    top_ = static_cast<int>(floorDiv(std::min({ys[0], ys[1], ys[2]}), kSub));
    bottom_ = static_cast<int>(floorDiv(std::max({ys[0], ys[1], ys[2]}), kSub)) + 1;

    // With equal w the division would cancel out, so the raw values are kept and the 1 / w plane
    // is 1 throughout.
    perspective_ = !(points[0]->w == points[1]->w && points[1]->w == points[2]->w);
    double x[3];
    double y[3];
    double values[kAttributeCount][3];
    for (int i = 0; i < 3; ++i) {
        const SoftPoint& p = *points[i];
        x[i] = static_cast<double>(xs[i]) / kSub;
        y[i] = static_cast<double>(ys[i]) / kSub;
        const double inverseW = perspective_ ? 1.0 / p.w : 1.0;
        values[kU][i] = p.u * inverseW;
        values[kV][i] = p.v * inverseW;
        values[kB][i] = p.color.b / 255.0 * inverseW;
        values[kG][i] = p.color.g / 255.0 * inverseW;
        values[kR][i] = p.color.r / 255.0 * inverseW;
        values[kA][i] = p.color.a / 255.0 * inverseW;
        values[kInverseW][i] = inverseW;
    }
    const double doubleArea = static_cast<double>(area) / (kSub * kSub);
    for (int k = 0; k < kAttributeCount; ++k) {
        const double d1 = values[k][1] - values[k][0];
        const double d2 = values[k][2] - values[k][0];
        SoftPlane& plane = planes_[k];
        // For corners (0,0), (4,0), (0,2) with u 0, 1, 0 the double area is 8, giving dx = 1 * 2 /
        // 8 = 0.25 and dy = 0.
        plane.dx = (d1 * (y[2] - y[0]) - d2 * (y[1] - y[0])) / doubleArea;
        plane.dy = (d2 * (x[1] - x[0]) - d1 * (x[2] - x[0])) / doubleArea;
        plane.at = values[k][0] - plane.dx * x[0] - plane.dy * y[0];
    }
    return true;
}

void SoftTriangle::span(int y, int& x0, int& x1) const {
    const int64_t centreY = int64_t{y} * kSub + kHalfPixel;
    int64_t first = left_;
    int64_t last = right_ - 1;
    for (const Edge& edge : edges_) {
        const int64_t rest = edge.b * centreY + edge.c + edge.a * kHalfPixel;
        // a * kSub * x + rest >= bias
        const int64_t need = edge.bias - rest;
        if (edge.a > 0) {
            first = std::max(first, ceilDiv(need, edge.a * kSub));
        } else if (edge.a < 0) {
            // Dividing by a negative number turns the comparison round, so this edge limits the
            // right end: -4x >= -10 gives x <= 2.
            last = std::min(last, floorDiv(need, edge.a * kSub));
        } else if (need > 0) {
            x0 = 0;
            x1 = 0;
            return;
        }
    }
    x0 = static_cast<int>(first);
    // Keeps an empty row at x0 == x1: first 5 and last 3 give [5, 5).
    x1 = static_cast<int>(std::max(first, last + 1));
}

}  // namespace lx
