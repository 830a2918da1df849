/*
 * Draws triangles into a 32-bit image one pixel at a time in double arithmetic, favouring plain
 * formulas over speed. Quads become two triangles, and each pixel centre within the scissor passes
 * the edge test and then the stencil test. What survives gets its interpolated colour and texel,
 * and then either marks the stencil or is blended into the target.
 */
#include "ReferenceRasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace lx {
namespace {

using Rgba = std::array<double, 4>;  // 0..1, order r, g, b, a

// Alpha sits in the top byte, then red, green and blue; pack writes the same order.
Rgba unpack(uint32_t word) {
    return {((word >> 16) & 255u) / 255.0, ((word >> 8) & 255u) / 255.0, (word & 255u) / 255.0, (word >> 24) / 255.0};
}

uint32_t toByte(double value) {
    // Rounds to the nearest level: 0.5 gives 127.5, which becomes 128. The clamp keeps values
    // outside 0..1 from spilling into the neighbouring channel.
    return static_cast<uint32_t>(std::clamp(std::floor(value * 255.0 + 0.5), 0.0, 255.0));
}

uint32_t pack(const Rgba& c) {
    return (toByte(c[3]) << 24) | (toByte(c[0]) << 16) | (toByte(c[1]) << 8) | toByte(c[2]);
}

// Coordinates off the picture repeat its border texel, so sample may ask for column -1 or for
// t.width.
Rgba texelAt(const SoftTexels& t, int x, int y) {
    x = std::clamp(x, 0, t.width - 1);
    y = std::clamp(y, 0, t.height - 1);
    return unpack(t.pixels[static_cast<ptrdiff_t>(y) * t.stride + x]);
}

Rgba sample(const SoftTexels& t, double u, double v) {
    // Texel centres lie at half positions, hence the 0.5; the result is snapped to 1/256 of a
    // texel. At width 8, u = 0.5 gives 3.5, an even mix of columns 3 and 4.
    const double px = std::floor((u * t.width - 0.5) * 256.0 + 0.5) / 256.0;
    const double py = std::floor((v * t.height - 0.5) * 256.0 + 0.5) / 256.0;
    const int i = static_cast<int>(std::floor(px));
    const int j = static_cast<int>(std::floor(py));
    const double fx = px - i;
    const double fy = py - j;
    Rgba out{};
    const Rgba a = texelAt(t, i, j);
    const Rgba b = texelAt(t, i + 1, j);
    const Rgba c = texelAt(t, i, j + 1);
    const Rgba d = texelAt(t, i + 1, j + 1);
    for (int k = 0; k < 4; ++k) {
        out[k] = (a[k] * (1 - fx) + b[k] * fx) * (1 - fy) + (c[k] * (1 - fx) + d[k] * fx) * fy;
    }
    return out;
}

// Twice the signed area of the triangle a, b, (x, y): zero on the line through a and b, with
// opposite signs on its two sides.
double edge(const SoftPoint& a, const SoftPoint& b, double x, double y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// On an edge, a pixel centre belongs to the triangle to the edge's right or, on a level edge,
// to the one above it on the picture: above it in memory when the rows run down, else below.
bool ownsEdge(const SoftPoint& a, const SoftPoint& b, double sign, bool rowsRunDown) {
    // The sign turns the edges of a triangle with negative area around, so that ownership doesn't
    // depend on the order of its points.
    const double dy = (b.y - a.y) * sign;
    const double dx = (b.x - a.x) * sign;
    return dy < 0 || (dy == 0 && (rowsRunDown ? dx < 0 : dx > 0));
}

void fillTriangle(const SoftDraw& draw, const SoftPoint& p0, const SoftPoint& p1, const SoftPoint& p2) {
    // Points on one line cover nothing, and would leave the weights below with a zero sum.
    const double area = edge(p0, p1, p2.x, p2.y);
    if (area == 0) {
        return;
    }
    const double sign = area > 0 ? 1.0 : -1.0;
    SoftImage& image = *draw.target;
    const SoftStencil* stencil = draw.stencil;
    for (int y = std::max(0, draw.scissor.y0); y < std::min(image.height, draw.scissor.y1); ++y) {
        for (int x = std::max(0, draw.scissor.x0); x < std::min(image.width, draw.scissor.x1); ++x) {
            const double cx = x + 0.5;
            const double cy = y + 0.5;
            // Each value belongs to the edge opposite its point, so e[k] also serves as the
            // unscaled weight of point k.
            const double e[3] = {edge(p1, p2, cx, cy) * sign, edge(p2, p0, cx, cy) * sign, edge(p0, p1, cx, cy) * sign};
            const bool owns[3] = {ownsEdge(p1, p2, sign, draw.rowsRunDown), ownsEdge(p2, p0, sign, draw.rowsRunDown),
                                  ownsEdge(p0, p1, sign, draw.rowsRunDown)};
            bool inside = true;
            for (int k = 0; k < 3; ++k) {
                inside = inside && (e[k] > 0 || (e[k] == 0 && owns[k]));
            }
            if (!inside) {
                continue;
            }
            uint8_t* bits =
                stencil != nullptr ? stencil->bits + static_cast<ptrdiff_t>(y) * stencil->stride + x : nullptr;
            if (bits != nullptr && (*bits & stencil->testMask) != stencil->testReference) {
                continue;
            }
            // Dividing by w before normalising makes the interpolation perspective-correct. With e
            // = 1, 1, 2 and w = 1, 1, 2 each point weighs a third; with equal w these are plain
            // area weights.
            const double l[3] = {e[0] / p0.w, e[1] / p1.w, e[2] / p2.w};
            const double sum = l[0] + l[1] + l[2];
            const SoftPoint* p[3] = {&p0, &p1, &p2};
            double u = 0;
            double v = 0;
            Rgba colour{};
            for (int k = 0; k < 3; ++k) {
                const double weight = l[k] / sum;
                u += p[k]->u * weight;
                v += p[k]->v * weight;
                const Rgba c{p[k]->color.r / 255.0, p[k]->color.g / 255.0, p[k]->color.b / 255.0,
                             p[k]->color.a / 255.0};
                for (int n = 0; n < 4; ++n) {
                    colour[n] += c[n] * weight;
                }
            }
            Rgba source = draw.texels != nullptr ? sample(*draw.texels, u, v) : Rgba{1, 1, 1, 1};
            for (int n = 0; n < 4; ++n) {
                source[n] *= colour[n];
            }
            // A stencil-writing draw leaves the image untouched. A threshold of 1 or more marks
            // every covered pixel; below that, alpha must exceed the threshold, not just equal it.
            if (bits != nullptr && stencil->writeBit != 0) {
                if (stencil->alphaThreshold >= 1.0f || source[3] > stencil->alphaThreshold) {
                    *bits = static_cast<uint8_t>(*bits | stencil->writeBit);
                }
                continue;
            }
            uint32_t& pixel = image.pixels[static_cast<ptrdiff_t>(y) * image.stride + x];
            const Rgba dest = unpack(pixel);
            const double a = source[3];
            const bool premultiplied = draw.texels != nullptr && draw.texels->premultiplied;
            Rgba out{};
            for (int n = 0; n < 3; ++n) {
                // Premultiplied colours already carry their alpha, and multiplying again would
                // darken translucent texels.
                out[n] = (premultiplied ? source[n] : source[n] * a) + dest[n] * (1 - a);
            }
            out[3] = a + dest[3] * (1 - a);
            pixel = pack(out);
        }
    }
}

}  // namespace

void ReferenceRasterizer::fillQuad(const SoftDraw& draw, const SoftPoint corners[4]) {
    // The triangles share the diagonal from corner 0 to corner 2. In a convex quad they run along
    // it in opposite directions, so just one owns a pixel centre lying on it and nothing is
    // blended twice there.
    const SoftPoint triangles[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
    fillTriangles(draw, triangles, 6);
}

void ReferenceRasterizer::fillTriangles(const SoftDraw& draw, const SoftPoint* points, int count) {
    // Points left over after the last full three are ignored: a count of 5 draws one triangle.
    for (int i = 0; i + 2 < count; i += 3) {
        fillTriangle(draw, points[i], points[i + 1], points[i + 2]);
    }
}

}  // namespace lx
