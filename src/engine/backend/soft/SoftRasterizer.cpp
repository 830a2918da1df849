#include "engine/backend/soft/SoftRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/backend/soft/SoftFilteredCache.h"
#include "engine/backend/soft/SoftFixedPoint.h"
#include "engine/backend/soft/SoftOpaqueBlocks.h"
#include "engine/backend/soft/SoftSpanPainter.h"
#include "engine/backend/soft/SoftTriangle.h"

namespace lx {

using namespace soft;

namespace {

uint32_t channel(uint32_t word, int k) {
    return (word >> (8 * k)) & 255u;
}

// 8.8 alpha to a blend weight out of 65536 (x 256/255, exact at 0 and 255).
uint32_t blendWeight(uint32_t alpha88) {
    return alpha88 + (alpha88 >> 8) + (alpha88 >> 15);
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

// "Over": rgb = s * a + d * (1 - a) with straight alpha, s + d * (1 - a) with premultiplied;
// alpha = a + d.a * (1 - a).
uint32_t blendOver(const uint32_t source[4], uint32_t destination, bool premultiplied) {
    const uint32_t weight = blendWeight(source[3]);
    const uint32_t keep = kOne16 - weight;
    const uint32_t share = premultiplied ? kOne16 : weight;
    constexpr uint32_t kRound = 1u << 23;
    uint32_t word = 0;
    for (int k = 0; k < 3; ++k) {
        // A premultiplied colour is never above its alpha; a rounding step over it would carry.
        const uint32_t colour = premultiplied ? std::min(source[k], source[3]) : source[k];
        const uint32_t mixed = colour * share + (channel(destination, k) << 8) * keep + kRound;
        word |= (mixed >> 24) << (8 * k);
    }
    const uint32_t alpha = source[3] * kOne16 + (channel(destination, 3) << 8) * keep + kRound;
    return word | ((alpha >> 24) << 24);
}

bool stencilPasses(const SoftStencil* stencil, const uint8_t* bits) {
    return stencil == nullptr || (*bits & stencil->testMask) == stencil->testReference;
}

Fragment fragmentAt(const SoftTriangle& triangle, int x, int y, const SoftTexels* texels) {
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    const double w = triangle.perspective() ? 1.0 / triangle.plane(SoftTriangle::kInverseW).valueAt(cx, cy) : 1.0;
    Fragment fragment;
    if (texels != nullptr) {
        fragment.u = texelPosition(triangle.plane(SoftTriangle::kU).valueAt(cx, cy) * w, texels->width);
        fragment.v = texelPosition(triangle.plane(SoftTriangle::kV).valueAt(cx, cy) * w, texels->height);
    }
    for (int k = 0; k < 4; ++k) {
        const auto attribute = static_cast<SoftTriangle::Attribute>(SoftTriangle::kB + k);
        fragment.colour[k] = colourFactor(triangle.plane(attribute).valueAt(cx, cy) * w);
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

// fn(y, x0, x1) for every row of the triangle inside the clip with pixels [x0, x1) in it.
template <typename Fn>
void forEachSpan(const SoftTriangle& triangle, const SoftRect& clip, Fn fn) {
    const int top = std::max(clip.y0, triangle.top());
    const int bottom = std::min(clip.y1, triangle.bottom());
    for (int y = top; y < bottom; ++y) {
        int x0 = 0;
        int x1 = 0;
        triangle.span(y, x0, x1);
        x0 = std::max(x0, clip.x0);
        x1 = std::min(x1, clip.x1);
        if (x0 < x1) {
            fn(y, x0, x1);
        }
    }
}

// Every fragment on its own, in the plain arithmetic: any colours, perspective, stencil passes.
void fillTriangleGenerally(const SoftDraw& draw, const SoftRect& clip, const SoftTriangle& triangle) {
    const SoftImage& image = *draw.target;
    const SoftStencil* stencil = draw.stencil;
    forEachSpan(triangle, clip, [&](int y, int x0, int x1) {
        uint32_t* row = image.pixels + static_cast<ptrdiff_t>(y) * image.stride;
        uint8_t* bitsRow = stencil != nullptr ? stencil->bits + static_cast<ptrdiff_t>(y) * stencil->stride : nullptr;
        for (int x = x0; x < x1; ++x) {
            uint8_t* bits = bitsRow != nullptr ? bitsRow + x : nullptr;
            if (!stencilPasses(stencil, bits)) {
                continue;
            }
            const Fragment fragment = fragmentAt(triangle, x, y, draw.texels);
            if (stencil != nullptr && stencil->writeBit != 0) {
                writeStencil(*stencil, draw.texels, fragment, bits);
                continue;
            }
            uint32_t colour[4];
            shade(draw.texels, fragment, colour);
            row[x] = blendOver(colour, row[x], draw.texels != nullptr && draw.texels->premultiplied);
        }
    });
}

// A stencil pass that counts every covered pixel (threshold >= 1) shades nothing: it marks the
// triangle's spans where the enclosing levels let it, as the general loop would.
bool marksCoverageOnly(const SoftDraw& draw) {
    return !draw.generalLoopsOnly && draw.stencil != nullptr && draw.stencil->writeBit != 0 &&
           draw.stencil->alphaThreshold >= 1.0f;
}

void markCoverage(const SoftStencil& stencil, const SoftRect& clip, const SoftTriangle& triangle) {
    forEachSpan(triangle, clip, [&](int y, int x0, int x1) {
        uint8_t* bits = stencil.bits + static_cast<ptrdiff_t>(y) * stencil.stride;
        for (int x = x0; x < x1; ++x) {
            if ((bits[x] & stencil.testMask) == stencil.testReference) {
                bits[x] = static_cast<uint8_t>(bits[x] | stencil.writeBit);
            }
        }
    });
}

const uint8_t* stencilRowOf(const SoftDraw& draw, int y) {
    return draw.stencil != nullptr ? draw.stencil->bits + static_cast<ptrdiff_t>(y) * draw.stencil->stride : nullptr;
}

uint32_t* rowOf(const SoftDraw& draw, int y) {
    return draw.target->pixels + static_cast<ptrdiff_t>(y) * draw.target->stride;
}

// Whether the draw may take the shortcuts: one colour, no perspective, no stencil pass.
bool quickDraw(const SoftDraw& draw, const SoftPoint* points, int count) {
    if (draw.generalLoopsOnly || (draw.stencil != nullptr && draw.stencil->writeBit != 0)) {
        return false;
    }
    for (int i = 1; i < count; ++i) {
        if (points[i].color != points[0].color || points[i].w != points[0].w) {
            return false;
        }
    }
    return true;
}

// A texel position (u * size - 0.5) or step in texels with 32 fraction bits, held where the
// stepping stays inside 64 bits (far beyond any picture, where the edge's texel is all there is).
// How far out positions and steps (in texels) are held.
constexpr double kPositionReach = 1 << 28;
constexpr double kStepReach = 1 << 16;

int64_t steppedPosition(double texels, double reach) {
    return std::isnan(texels) ? 0 : std::llround(std::clamp(texels, -reach, reach) * 4294967296.0);
}

// Texel positions along row y from pixel x0 of the planes of u and v.
SoftSteps stepsAlong(const SoftPlane& pu, const SoftPlane& pv, const SoftTexels& texels, int x0, int y) {
    SoftSteps steps;
    steps.u = steppedPosition(pu.valueAt(x0 + 0.5, y + 0.5) * texels.width - 0.5, kPositionReach);
    steps.du = steppedPosition(pu.dx * texels.width, kStepReach);
    steps.v = steppedPosition(pv.valueAt(x0 + 0.5, y + 0.5) * texels.height - 0.5, kPositionReach);
    steps.dv = steppedPosition(pv.dx * texels.height, kStepReach);
    return steps;
}

// A flat triangle in one colour: its texel positions a span at a time.
void fillTriangleQuickly(const SoftDraw& draw, const SoftRect& clip, const SoftTriangle& triangle, Color4B colour) {
    const SoftSpanPainter painter(draw.texels, colour, draw.stencil);
    const SoftTexels* texels = draw.texels;
    forEachSpan(triangle, clip, [&](int y, int x0, int x1) {
        if (texels == nullptr) {
            painter.fillPlain(rowOf(draw, y), stencilRowOf(draw, y), x0, x1);
            return;
        }
        const SoftSteps steps =
            stepsAlong(triangle.plane(SoftTriangle::kU), triangle.plane(SoftTriangle::kV), *texels, x0, y);
        painter.paintStepping(rowOf(draw, y), stencilRowOf(draw, y), x0, x1 - x0, steps);
    });
}

// The sampling columns of a rectangle's pixels [x0, x1), u a plane in x alone.
SoftColumns columnsOf(const SoftPlane& pu, int size, int x0, int x1) {
    SoftColumns columns;
    const auto count = static_cast<size_t>(x1 - x0);
    columns.first.resize(count);
    columns.across.resize(count * 4);
    columns.lowest = size;
    columns.highest = -1;
    // Stepped as the turned spans are: u * size - 0.5 in 32.32 fixed point, held a texel past the edges.
    const int64_t start = steppedPosition(pu.valueAt(x0 + 0.5, 0.5) * size - 0.5, kPositionReach);
    const int64_t step = steppedPosition(pu.dx * size, kStepReach);
    const int64_t lowestPosition = int64_t{-2} << 32;
    const int64_t highestPosition = int64_t{size + 1} << 32;
    for (size_t i = 0; i < count; ++i) {
        const int64_t stepped = start + static_cast<int64_t>(i) * step;
        const auto position =
            static_cast<int32_t>((std::clamp(stepped, lowestPosition, highestPosition) + (int64_t{1} << 23)) >> 24);
        // Clamped to the edge, a position beyond the first or last texel centre is that texel.
        const int texel = position >> 8;
        const int first = std::clamp(texel, 0, size - 1);
        const auto across = static_cast<uint16_t>(texel == first && texel < size - 1 ? (position & 255) << 8 : 0);
        columns.first[i] = first;
        uint16_t* lanes = columns.across.data() + i * 4;
        lanes[0] = lanes[1] = lanes[2] = lanes[3] = across;
        columns.allSingle = columns.allSingle && across == 0;
        columns.consecutive = columns.consecutive && first == columns.first[0] + static_cast<int>(i);
        columns.increasing = columns.increasing && (i == 0 || first >= columns.first[i - 1]);
        columns.lowest = std::min(columns.lowest, first);
        columns.highest = std::max(columns.highest, across != 0 ? first + 1 : first);
    }
    return columns;
}

// Drawings smaller than this are blended where a part of a sheet is opaque: looking up the
// sheet's opaque blocks would cost about what it saves.
constexpr int kLeastPixelsToLookUp = 64 * 64;

// Whether a rectangle reads only opaque texels: the columns sampled, from the first row's texel
// row (8 fraction bits) to the row after the last one's.
bool readsOnlyOpaque(const SoftTexels& texels, const SoftColumns& columns, int32_t firstRow, int32_t lastRow, int width,
                     int height) {
    if (texels.opaque) {
        return true;
    }
    if (texels.opaqueBlocks == nullptr || width * height < kLeastPixelsToLookUp) {
        return false;
    }
    const int highest = texels.height - 1;
    const int top = std::clamp(std::min(firstRow, lastRow) >> 8, 0, highest);
    const int bottom = std::clamp((std::max(firstRow, lastRow) >> 8) + 1, 0, highest);
    return texels.opaqueBlocks->allOpaque(texels.pixels, texels.stride, columns.lowest, top, columns.highest, bottom);
}

// An opaque picture in white one texel to a pixel is copied (at most two rows mixed): as quick
// as drawing it from kept texels, without their memory.
bool copiesAsFastAsKept(const SoftDraw& draw, Color4B colour, const SoftPlane& pu, const SoftPlane& pv,
                        const SoftRect& quad) {
    const SoftTexels& texels = *draw.texels;
    if (colour != Color4B::WHITE) {
        return false;
    }
    const SoftColumns columns = columnsOf(pu, texels.width, quad.x0, quad.x1);
    const auto rowAt = [&](int y) { return texelPosition(pv.valueAt(0.5, y + 0.5), texels.height); };
    return columns.allSingle && columns.consecutive &&
           readsOnlyOpaque(texels, columns, rowAt(quad.y0), rowAt(quad.y1 - 1), quad.x1 - quad.x0, quad.y1 - quad.y0);
}

// A picture's filtered texels over the quad, kept in runs of pixels that are not transparent:
// gaps shorter than this stay inside a run.
constexpr int kLeastGap = 8;

SoftFilteredCache::Picture filteredPicture(const SoftTexels& texels, const SoftFilteredCache::Key& key,
                                           const SoftPlane& pu, const SoftPlane& pv) {
    SoftFilteredCache::Picture picture;
    picture.key = key;
    const int width = key.x1 - key.x0;
    const SoftColumns columns = columnsOf(pu, texels.width, key.x0, key.x1);
    SoftSpanPainter painter(&texels, Color4B::WHITE, nullptr);
    std::vector<uint16_t> row(static_cast<size_t>(width) * 4);
    const auto drawn = [&](int x) { return row[static_cast<size_t>(x) * 4 + 3] != 0; };
    for (int y = key.y0; y < key.y1; ++y) {
        picture.firstRun.push_back(static_cast<uint32_t>(picture.runs.size()));
        painter.filterRectangleRow(row.data(), key.x0, key.x1, key.x0, columns,
                                   texelPosition(pv.valueAt(0.5, y + 0.5), texels.height));
        for (int x = 0; x < width;) {
            if (!drawn(x)) {
                ++x;
                continue;
            }
            int end = x + 1;
            for (int gap = 0; end < width && gap < kLeastGap; ++end) {
                gap = drawn(end) ? 0 : gap + 1;
            }
            while (!drawn(end - 1)) {
                --end;
            }
            picture.runs.push_back(SoftFilteredCache::Run{key.x0 + x, end - x, picture.lanes.size()});
            picture.lanes.insert(picture.lanes.end(), row.begin() + static_cast<ptrdiff_t>(x) * 4,
                                 row.begin() + static_cast<ptrdiff_t>(end) * 4);
            x = end;
        }
    }
    picture.firstRun.push_back(static_cast<uint32_t>(picture.runs.size()));
    picture.runs.shrink_to_fit();
    picture.lanes.shrink_to_fit();
    return picture;
}

// A large picture laid straight on the quad (pixels inside the target) at the place, scale and
// fraction of a pixel of the frames before is drawn from its filtered texels kept since then, in
// the pixels `drawn`; false when it is drawn as it comes. The opaque pictures one texel to a
// pixel are left alone: copying them costs what keeping them would.
bool drawnFromCache(const SoftDraw& draw, Color4B colour, const SoftTriangle& triangle, const SoftRect& quad,
                    const SoftRect& drawn) {
    const SoftTexels& texels = *draw.texels;
    if (draw.cache == nullptr || texels.pictureId == 0 || draw.stencil != nullptr ||
        (quad.x1 - quad.x0) * (quad.y1 - quad.y0) < kLeastPixelsToLookUp) {
        return false;
    }
    const SoftPlane& pu = triangle.plane(SoftTriangle::kU);
    const SoftPlane& pv = triangle.plane(SoftTriangle::kV);
    SoftFilteredCache::Key key{texels.pictureId,
                               texels.pictureVersion,
                               texels.width,
                               texels.height,
                               quad.x0,
                               quad.y0,
                               quad.x1,
                               quad.y1,
                               pu.at,
                               pu.dx,
                               pv.at,
                               pv.dy,
                               draw.rowsRunDown};
    const SoftFilteredCache::Picture* kept = draw.cache->find(key);
    if (kept == nullptr) {
        const auto pixels = static_cast<size_t>(quad.x1 - quad.x0) * static_cast<size_t>(quad.y1 - quad.y0);
        if (!draw.cache->couldKeep(pixels) || !draw.cache->drawnSteadily(key) ||
            copiesAsFastAsKept(draw, colour, pu, pv, quad)) {
            return false;
        }
        kept = draw.cache->keep(filteredPicture(texels, key, pu, pv));
        if (kept == nullptr) {
            return false;
        }
    }
    const SoftSpanPainter painter(&texels, colour, nullptr);
    for (int y = drawn.y0; y < drawn.y1; ++y) {
        uint32_t* row = rowOf(draw, y);
        const auto index = static_cast<size_t>(y - quad.y0);
        for (uint32_t r = kept->firstRun[index]; r < kept->firstRun[index + 1]; ++r) {
            const SoftFilteredCache::Run& run = kept->runs[r];
            const int from = std::max(run.x, drawn.x0);
            const int to = std::min(run.x + run.count, drawn.x1);
            if (from < to) {
                painter.paintFiltered(row, from, to, &kept->lanes[run.lanes + static_cast<size_t>(from - run.x) * 4]);
            }
        }
    }
    return true;
}

// Whether the quad is an upright rectangle: x constant along one pair of sides, y along the other.
bool upright(const SoftPoint c[4]) {
    return (c[0].x == c[3].x && c[1].x == c[2].x && c[0].y == c[1].y && c[2].y == c[3].y) ||
           (c[0].x == c[1].x && c[2].x == c[3].x && c[1].y == c[2].y && c[3].y == c[0].y);
}

// An upright rectangle in one colour with the texture laid straight on it (a sprite, a tile,
// a frame of a sheet, turned by quarter turns or mirrored): no edges, each row's and column's
// texel positions once. False when the quad is not such a rectangle.
bool fillRectangleQuickly(const SoftDraw& draw, const SoftRect& clip, const SoftPoint c[4]) {
    if (!upright(c) || c[0].u + c[2].u != c[1].u + c[3].u || c[0].v + c[2].v != c[1].v + c[3].v) {
        return false;
    }
    SoftTriangle triangle;
    if (!triangle.setUp(c[0], c[1], c[2], draw.rowsRunDown)) {
        return false;
    }
    const SoftPlane& pu = triangle.plane(SoftTriangle::kU);
    const SoftPlane& pv = triangle.plane(SoftTriangle::kV);
    const SoftTexels* texels = draw.texels;
    const bool straight = pu.dy == 0.0 && pv.dx == 0.0;
    const bool turned = pu.dx == 0.0 && pv.dy == 0.0;
    if (texels != nullptr && !straight && !turned) {
        return false;
    }
    const int64_t xs[2] = {snapped(c[0].x), snapped(c[2].x)};
    const int64_t ys[2] = {snapped(c[0].y), snapped(c[2].y)};
    const int x0 = std::max(clip.x0, firstCentreFrom(std::min(xs[0], xs[1])));
    const int x1 = std::min(clip.x1, firstCentreFrom(std::max(xs[0], xs[1])));
    // The row whose centre lies on the bottom edge on the picture is in, the one on the top edge out.
    const auto firstRowFrom = draw.rowsRunDown ? firstCentreAfter : firstCentreFrom;
    const int y0 = std::max(clip.y0, firstRowFrom(std::min(ys[0], ys[1])));
    const int y1 = std::min(clip.y1, firstRowFrom(std::max(ys[0], ys[1])));
    if (x0 >= x1 || y0 >= y1) {
        return true;
    }
    if (texels == nullptr) {
        const SoftSpanPainter painter(texels, c[0].color, draw.stencil);
        for (int y = y0; y < y1; ++y) {
            painter.fillPlain(rowOf(draw, y), stencilRowOf(draw, y), x0, x1);
        }
        return true;
    }
    if (straight) {
        // The quad's pixels inside the target, wherever this draw is cut.
        const SoftRect quad{std::max(0, firstCentreFrom(std::min(xs[0], xs[1]))),
                            std::max(0, firstRowFrom(std::min(ys[0], ys[1]))),
                            std::min(draw.target->width, firstCentreFrom(std::max(xs[0], xs[1]))),
                            std::min(draw.target->height, firstRowFrom(std::max(ys[0], ys[1])))};
        if (drawnFromCache(draw, c[0].color, triangle, quad, SoftRect{x0, y0, x1, y1})) {
            return true;
        }
        const SoftColumns columns = columnsOf(pu, texels->width, x0, x1);
        const auto rowAt = [&](int y) { return texelPosition(pv.valueAt(0.5, y + 0.5), texels->height); };
        SoftTexels sampled = *texels;
        sampled.opaque = readsOnlyOpaque(*texels, columns, rowAt(y0), rowAt(y1 - 1), x1 - x0, y1 - y0);
        SoftSpanPainter painter(&sampled, c[0].color, draw.stencil);
        for (int y = y0; y < y1; ++y) {
            painter.paintRectangleRow(rowOf(draw, y), stencilRowOf(draw, y), x0, x1, x0, columns, rowAt(y));
        }
        return true;
    }
    const SoftSpanPainter painter(texels, c[0].color, draw.stencil);
    // A quarter turn: u follows the rows, v the columns.
    for (int y = y0; y < y1; ++y) {
        painter.paintStepping(rowOf(draw, y), stencilRowOf(draw, y), x0, x1 - x0, stepsAlong(pu, pv, *texels, x0, y));
    }
    return true;
}

void fillTriangle(const SoftDraw& draw, const SoftRect& clip, const SoftPoint* p) {
    SoftTriangle triangle;
    if (!triangle.setUp(p[0], p[1], p[2], draw.rowsRunDown)) {
        return;
    }
    if (marksCoverageOnly(draw)) {
        markCoverage(*draw.stencil, clip, triangle);
    } else if (quickDraw(draw, p, 3)) {
        fillTriangleQuickly(draw, clip, triangle, p[0].color);
    } else {
        fillTriangleGenerally(draw, clip, triangle);
    }
}

// Where the draw touches pixels at all (false: nowhere).
bool drawArea(const SoftDraw& draw, const SoftPoint* points, SoftRect& clip) {
    if (points == nullptr || !drawable(draw)) {
        return false;
    }
    clip = clippedScissor(draw);
    return clip.x0 < clip.x1 && clip.y0 < clip.y1;
}

}  // namespace

void SoftRasterizer::fillQuad(const SoftDraw& draw, const SoftPoint corners[4]) {
    SoftRect clip;
    if (!drawArea(draw, corners, clip)) {
        return;
    }
    if (quickDraw(draw, corners, 4) && fillRectangleQuickly(draw, clip, corners)) {
        return;
    }
    const SoftPoint triangles[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
    fillTriangle(draw, clip, triangles);
    fillTriangle(draw, clip, triangles + 3);
}

void SoftRasterizer::fillTriangles(const SoftDraw& draw, const SoftPoint* points, int count) {
    SoftRect clip;
    if (!drawArea(draw, points, clip)) {
        return;
    }
    for (int i = 0; i + 2 < count; i += 3) {
        fillTriangle(draw, clip, points + i);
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
