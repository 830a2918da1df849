#include "engine/backend/soft/SoftRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace lx {
namespace {

// Corners snap to 1/256 of a pixel, as a GPU's sub-pixel grid: edges then work on exact
// integers, so two triangles sharing an edge agree on every pixel centre.
constexpr int kSubBits = 8;
constexpr int64_t kSub = int64_t{1} << kSubBits;
constexpr int64_t kHalfPixel = kSub / 2;
// Corners farther out than this (a perspective far behind the eye) leave the triangle undrawn:
// it keeps the edge products inside 64 bits.
constexpr float kFarthestCorner = 1 << 19;

// Fixed point of the pixel arithmetic: channels 0..255 carry 8 fraction bits ("8.8", so
// 255 is 65280), colour factors and blend weights are fractions of 65536.
constexpr uint32_t kFull88 = 255u << 8;
constexpr uint32_t kOne16 = 1u << 16;

int64_t floorDiv(int64_t n, int64_t d) {
    const int64_t q = n / d;
    return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

int64_t ceilDiv(int64_t n, int64_t d) {
    return -floorDiv(-n, d);
}

uint32_t channel(uint32_t word, int k) {
    return (word >> (8 * k)) & 255u;
}

// 8.8 alpha to a blend weight out of 65536 (x 256/255, exact at 0 and 255).
uint32_t blendWeight(uint32_t alpha88) {
    return alpha88 + (alpha88 >> 8) + (alpha88 >> 15);
}

// A colour fraction as a factor out of 65536.
uint32_t colourFactor(double fraction) {
    return static_cast<uint32_t>(std::clamp(std::floor(fraction * 65536.0 + 0.5), 0.0, 65536.0));
}

// A texture coordinate as a texel position with 8 fraction bits, where integers are texel
// centres (u * width - 0.5), limited to a range where clamping to the edge gives the same.
int32_t texelPosition(double coordinate, int size) {
    const double position = coordinate * size - 0.5;
    const double limited = std::clamp(position, -2.0, static_cast<double>(size) + 1.0);
    return static_cast<int32_t>(std::floor(limited * 256.0 + 0.5));
}

// What the pixel loops need of one fragment: its texel position and its colour factors
// (channel order of the words: b, g, r, a).
struct Fragment {
    int32_t u = 0;
    int32_t v = 0;
    uint32_t colour[4] = {kOne16, kOne16, kOne16, kOne16};
};

// The texel under the fragment, filtered: 8.8 channels.
void sampleBilinear(const SoftTexels& texels, int32_t u, int32_t v, uint32_t out[4]) {
    const int i0 = u >> 8;
    const int j0 = v >> 8;
    const uint32_t fx = static_cast<uint32_t>(u) & 255u;
    const uint32_t fy = static_cast<uint32_t>(v) & 255u;
    const int xa = std::clamp(i0, 0, texels.width - 1);
    const int xb = std::clamp(i0 + 1, 0, texels.width - 1);
    const int ya = std::clamp(j0, 0, texels.height - 1);
    const int yb = std::clamp(j0 + 1, 0, texels.height - 1);
    const uint32_t* rowA = texels.pixels + static_cast<ptrdiff_t>(ya) * texels.stride;
    const uint32_t* rowB = texels.pixels + static_cast<ptrdiff_t>(yb) * texels.stride;
    const uint32_t t00 = rowA[xa];
    const uint32_t t10 = rowA[xb];
    const uint32_t t01 = rowB[xa];
    const uint32_t t11 = rowB[xb];
    for (int k = 0; k < 4; ++k) {
        const uint32_t top = channel(t00, k) * (256u - fx) + channel(t10, k) * fx;
        const uint32_t bottom = channel(t01, k) * (256u - fx) + channel(t11, k) * fx;
        out[k] = (top * (256u - fy) + bottom * fy + 128u) >> 8;
    }
}

// The fragment's colour: texel times colour, 8.8 channels.
void shade(const SoftTexels* texels, const Fragment& fragment, uint32_t out[4]) {
    uint32_t texel[4] = {kFull88, kFull88, kFull88, kFull88};
    if (texels != nullptr) {
        sampleBilinear(*texels, fragment.u, fragment.v, texel);
    }
    for (int k = 0; k < 4; ++k) {
        out[k] = (texel[k] * fragment.colour[k] + 32768u) >> 16;
    }
}

// Straight-alpha "over": rgb = s * a + d * (1 - a), alpha = a + d.a * (1 - a).
uint32_t blendOver(const uint32_t source[4], uint32_t destination) {
    const uint32_t weight = blendWeight(source[3]);
    const uint32_t keep = kOne16 - weight;
    constexpr uint32_t kRound = 1u << 23;
    uint32_t word = 0;
    for (int k = 0; k < 3; ++k) {
        const uint32_t mixed = source[k] * weight + (channel(destination, k) << 8) * keep + kRound;
        word |= (mixed >> 24) << (8 * k);
    }
    const uint32_t alpha = source[3] * kOne16 + (channel(destination, 3) << 8) * keep + kRound;
    return word | ((alpha >> 24) << 24);
}

bool stencilPasses(const SoftStencil* stencil, const uint8_t* bits) {
    return stencil == nullptr || (*bits & stencil->testMask) == stencil->testReference;
}

// A quantity interpolated over a triangle: value = at + dx * x + dy * y (pixel coordinates).
struct Plane {
    double at = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    double valueAt(double x, double y) const { return at + dx * x + dy * y; }
};

// A triangle edge: inside where a * X + b * Y + c >= bias (X, Y on the sub-pixel grid).
struct Edge {
    int64_t a = 0;
    int64_t b = 0;
    int64_t c = 0;
    int64_t bias = 0;
};

// The attributes a triangle interpolates, each divided by w (the last is 1 / w).
enum Attribute { kU, kV, kB, kG, kR, kA, kInverseW, kAttributeCount };

class Triangle {
public:
    // False when nothing of it can be drawn (degenerate, behind the eye, too far out).
    bool setUp(const SoftPoint& p0, const SoftPoint& p1, const SoftPoint& p2);
    // The pixels [x0, x1) of row y inside the triangle (x0 >= x1: none).
    void span(int y, int& x0, int& x1) const;
    Fragment fragmentAt(int x, int y, const SoftTexels* texels) const;
    int top() const { return top_; }
    int bottom() const { return bottom_; }
    int left() const { return left_; }
    int right() const { return right_; }

private:
    Edge edges_[3];
    Plane planes_[kAttributeCount];
    bool perspective_ = false;
    int top_ = 0, bottom_ = 0, left_ = 0, right_ = 0;  // pixel bounds, half-open
};

bool Triangle::setUp(const SoftPoint& p0, const SoftPoint& p1, const SoftPoint& p2) {
    const SoftPoint* points[3] = {&p0, &p1, &p2};
    int64_t xs[3];
    int64_t ys[3];
    for (int i = 0; i < 3; ++i) {
        const SoftPoint& p = *points[i];
        if (!(std::fabs(p.x) < kFarthestCorner && std::fabs(p.y) < kFarthestCorner && p.w > 0.0f)) {
            return false;
        }
        xs[i] = std::llround(static_cast<double>(p.x) * kSub);
        ys[i] = std::llround(static_cast<double>(p.y) * kSub);
    }
    int64_t area = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (xs[2] - xs[0]) * (ys[1] - ys[0]);
    if (area == 0) {
        return false;
    }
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
        const bool left = edge.a > 0;
        const bool topEdge = edge.a == 0 && edge.b > 0;
        edge.bias = (left || topEdge) ? 0 : 1;
    }
    const int64_t minX = std::min({xs[0], xs[1], xs[2]});
    const int64_t maxX = std::max({xs[0], xs[1], xs[2]});
    const int64_t minY = std::min({ys[0], ys[1], ys[2]});
    const int64_t maxY = std::max({ys[0], ys[1], ys[2]});
    left_ = static_cast<int>(floorDiv(minX, kSub));
    right_ = static_cast<int>(floorDiv(maxX, kSub)) + 1;
    top_ = static_cast<int>(floorDiv(minY, kSub));
    bottom_ = static_cast<int>(floorDiv(maxY, kSub)) + 1;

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
        Plane& plane = planes_[k];
        plane.dx = (d1 * (y[2] - y[0]) - d2 * (y[1] - y[0])) / doubleArea;
        plane.dy = (d2 * (x[1] - x[0]) - d1 * (x[2] - x[0])) / doubleArea;
        plane.at = values[k][0] - plane.dx * x[0] - plane.dy * y[0];
    }
    return true;
}

void Triangle::span(int y, int& x0, int& x1) const {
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
            last = std::min(last, floorDiv(need, edge.a * kSub));
        } else if (need > 0) {
            x0 = 0;
            x1 = 0;
            return;
        }
    }
    x0 = static_cast<int>(first);
    x1 = static_cast<int>(std::max(first, last + 1));
}

Fragment Triangle::fragmentAt(int x, int y, const SoftTexels* texels) const {
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    const double w = perspective_ ? 1.0 / planes_[kInverseW].valueAt(cx, cy) : 1.0;
    Fragment fragment;
    if (texels != nullptr) {
        fragment.u = texelPosition(planes_[kU].valueAt(cx, cy) * w, texels->width);
        fragment.v = texelPosition(planes_[kV].valueAt(cx, cy) * w, texels->height);
    }
    for (int k = 0; k < 4; ++k) {
        fragment.colour[k] = colourFactor(planes_[kB + k].valueAt(cx, cy) * w);
    }
    return fragment;
}

SoftRect clippedScissor(const SoftDraw& draw) {
    const SoftImage& image = *draw.target;
    SoftRect rect;
    rect.x0 = std::max(draw.scissor.x0, 0);
    rect.y0 = std::max(draw.scissor.y0, 0);
    rect.x1 = std::min(draw.scissor.x1, image.width);
    rect.y1 = std::min(draw.scissor.y1, image.height);
    return rect;
}

bool drawable(const SoftDraw& draw) {
    if (draw.target == nullptr || draw.target->pixels == nullptr) {
        return false;
    }
    const SoftTexels* texels = draw.texels;
    if (texels != nullptr && (texels->pixels == nullptr || texels->width <= 0 || texels->height <= 0)) {
        return false;
    }
    const SoftStencil* stencil = draw.stencil;
    return stencil == nullptr || stencil->bits != nullptr;
}

// One fragment into the stencil: its bit where the alpha is over the threshold.
void writeStencil(const SoftStencil& stencil, const SoftTexels* texels, const Fragment& fragment, uint8_t* bits) {
    if (stencil.alphaThreshold < 1.0f) {
        uint32_t colour[4];
        shade(texels, fragment, colour);
        if (!(static_cast<double>(colour[3]) > static_cast<double>(stencil.alphaThreshold) * kFull88)) {
            return;
        }
    }
    *bits = static_cast<uint8_t>(*bits | stencil.writeBit);
}

void fillTriangle(const SoftDraw& draw, const SoftRect& clip, const SoftPoint& p0, const SoftPoint& p1,
                  const SoftPoint& p2) {
    Triangle triangle;
    if (!triangle.setUp(p0, p1, p2)) {
        return;
    }
    const int top = std::max(clip.y0, triangle.top());
    const int bottom = std::min(clip.y1, triangle.bottom());
    const SoftImage& image = *draw.target;
    const SoftStencil* stencil = draw.stencil;
    for (int y = top; y < bottom; ++y) {
        int x0 = 0;
        int x1 = 0;
        triangle.span(y, x0, x1);
        x0 = std::max(x0, clip.x0);
        x1 = std::min(x1, clip.x1);
        uint32_t* row = image.pixels + static_cast<ptrdiff_t>(y) * image.stride;
        uint8_t* bitsRow = stencil != nullptr ? stencil->bits + static_cast<ptrdiff_t>(y) * stencil->stride : nullptr;
        for (int x = x0; x < x1; ++x) {
            uint8_t* bits = bitsRow != nullptr ? bitsRow + x : nullptr;
            if (!stencilPasses(stencil, bits)) {
                continue;
            }
            const Fragment fragment = triangle.fragmentAt(x, y, draw.texels);
            if (stencil != nullptr && stencil->writeBit != 0) {
                writeStencil(*stencil, draw.texels, fragment, bits);
                continue;
            }
            uint32_t colour[4];
            shade(draw.texels, fragment, colour);
            row[x] = blendOver(colour, row[x]);
        }
    }
}

}  // namespace

void SoftRasterizer::fillQuad(const SoftDraw& draw, const SoftPoint corners[4]) {
    const SoftPoint triangles[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
    fillTriangles(draw, triangles, 6);
}

void SoftRasterizer::fillTriangles(const SoftDraw& draw, const SoftPoint* points, int count) {
    if (points == nullptr || !drawable(draw)) {
        return;
    }
    const SoftRect clip = clippedScissor(draw);
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) {
        return;
    }
    for (int i = 0; i + 2 < count; i += 3) {
        fillTriangle(draw, clip, points[i], points[i + 1], points[i + 2]);
    }
}

void SoftRasterizer::clear(SoftImage& image, const SoftRect& rect, uint32_t word) {
    if (image.pixels == nullptr) {
        return;
    }
    const int x0 = std::max(rect.x0, 0);
    const int x1 = std::min(rect.x1, image.width);
    const int y0 = std::max(rect.y0, 0);
    const int y1 = std::min(rect.y1, image.height);
    if (x0 >= x1) {
        return;
    }
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = image.pixels + static_cast<ptrdiff_t>(y) * image.stride;
        std::fill(row + x0, row + x1, word);
    }
}

}  // namespace lx
