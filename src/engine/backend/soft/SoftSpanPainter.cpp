#include "engine/backend/soft/SoftSpanPainter.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "engine/backend/soft/SoftFixedPoint.h"

namespace lx {

using namespace soft;

// The lanes take a word's bytes in memory order as b, g, r, a.
static_assert(std::endian::native == std::endian::little);

namespace {

// The alpha lanes of both pixels.
const Lanes kAlphaLanes{0, 0, 0, 0xffff, 0, 0, 0, 0xffff};

int clampedTexel(int32_t position, int size) {
    return std::clamp(position >> 8, 0, size - 1);
}

// paint(x, both) for the pixels [x0, x1) two at a time, one at a time where only one of a pair
// passes the stencil.
template <typename Passes, typename Paint>
void forPairs(int x0, int x1, bool tested, Passes passes, Paint paint) {
    for (int x = x0; x < x1; x += 2) {
        const bool pair = x + 1 < x1;
        if (!tested) {
            paint(x, pair);
            continue;
        }
        const bool left = passes(x);
        const bool right = pair && passes(x + 1);
        if (left && right) {
            paint(x, true);
        } else if (left) {
            paint(x, false);
        } else if (right) {
            paint(x + 1, false);
        }
    }
}

}  // namespace

SoftSpanPainter::SoftSpanPainter(const SoftTexels* texels, Color4B colour, const SoftStencil* stencil)
    : texels_(texels), stencil_(stencil), white_(colour == Color4B::WHITE), opaqueColour_(colour.a == 255) {
    const uint8_t channels[4] = {colour.b, colour.g, colour.r, colour.a};
    for (int k = 0; k < 4; ++k) {
        const uint32_t factor = colourFactor(channels[k] / 255.0);
        const auto inverse = static_cast<uint16_t>(std::min(kOne16 - factor, kOne16 - 1));
        inverseColour_[k] = inverse;
        inverseColour_[k + 4] = inverse;
        plain_[k] = static_cast<uint16_t>(channels[k] << 8);
        plain_[k + 4] = plain_[k];
    }
}

bool SoftSpanPainter::passes(const uint8_t* stencilRow, int x) const {
    return stencilRow == nullptr || (stencilRow[x] & stencil_->testMask) == stencil_->testReference;
}

Lanes SoftSpanPainter::filtered(const Footprint& f, bool oneRow) const {
    const Lanes across = perPixel(f.across[0], f.across[1]);
    const Lanes stay = splat(256) - across;
    Lanes texel = widen(f.topLeft[0], f.topLeft[1]) * stay + widen(f.topRight[0], f.topRight[1]) * across;
    if (!oneRow) {
        const Lanes bottom =
            widen(f.bottomLeft[0], f.bottomLeft[1]) * stay + widen(f.bottomRight[0], f.bottomRight[1]) * across;
        const Lanes down = perPixel(f.down[0] << 8, f.down[1] << 8);
        texel = texel - mulHigh(texel, down) + mulHigh(bottom, down);
    }
    return white_ ? texel : texel - mulHigh(texel, inverseColour_);
}

void SoftSpanPainter::putColour(uint32_t* pixels, Lanes colour, bool opaque, bool both) const {
    Words2 words;
    if (opaque) {
        words = narrow(colour);
    } else {
        Lanes weight = alphaOfEach(colour);
        weight += weight >> 8;
        const Lanes destination = widen(pixels[0], both ? pixels[1] : pixels[0]) << 8;
        words = narrow(mulHigh(colour, weight | kAlphaLanes) + mulHigh(destination, splat(0xffff) - weight));
    }
    pixels[0] = words[0];
    if (both) {
        pixels[1] = words[1];
    }
}

void SoftSpanPainter::put(uint32_t* pixels, const Footprint& f, bool oneRow, bool both) const {
    const int n = both ? 2 : 1;
    uint32_t any = 0;
    uint32_t all = ~0u;
    for (int i = 0; i < n; ++i) {
        any |= f.topLeft[i] | f.topRight[i];
        all &= f.topLeft[i] & f.topRight[i];
        if (!oneRow) {
            any |= f.bottomLeft[i] | f.bottomRight[i];
            all &= f.bottomLeft[i] & f.bottomRight[i];
        }
    }
    if ((any >> 24) == 0) {
        return;  // nothing but transparent texels: blending them changes nothing
    }
    const bool opaque = opaqueColour_ && (all >> 24) == 255;
    putColour(pixels, filtered(f, oneRow), opaque, both);
}

void SoftSpanPainter::paintRectangleRow(uint32_t* row, const uint8_t* stencilRow, int x0, int x1, int firstColumn,
                                        const SoftColumns& columns, int32_t v) const {
    const int ya = clampedTexel(v, texels_->height);
    const int yb = clampedTexel(v + 256, texels_->height);
    const uint32_t down = ya == yb ? 0u : static_cast<uint32_t>(v) & 255u;
    const bool oneRow = down == 0;
    const uint32_t* top = texels_->pixels + static_cast<ptrdiff_t>(ya) * texels_->stride;
    const uint32_t* bottom = texels_->pixels + static_cast<ptrdiff_t>(yb) * texels_->stride;
    const int32_t* first = columns.first.data() - firstColumn;
    const int32_t* second = columns.second.data() - firstColumn;
    const uint16_t* weight = columns.weight.data() - firstColumn;
    if (oneRow && columns.allSingle && columns.consecutive && texels_->opaque && white_ && opaqueColour_ &&
        stencilRow == nullptr) {
        std::memcpy(row + x0, top + first[x0], static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
        return;
    }
    const auto paint = [&](int x, bool both) {
        const int next = both ? x + 1 : x;
        Footprint f;
        f.topLeft[0] = top[first[x]];
        f.topLeft[1] = top[first[next]];
        f.topRight[0] = top[second[x]];
        f.topRight[1] = top[second[next]];
        f.bottomLeft[0] = bottom[first[x]];
        f.bottomLeft[1] = bottom[first[next]];
        f.bottomRight[0] = bottom[second[x]];
        f.bottomRight[1] = bottom[second[next]];
        f.across[0] = weight[x];
        f.across[1] = weight[next];
        f.down[0] = down;
        f.down[1] = down;
        put(row + x, f, oneRow, both);
    };
    forPairs(
        x0, x1, stencilRow != nullptr, [&](int x) { return passes(stencilRow, x); }, paint);
}

void SoftSpanPainter::paintSpan(uint32_t* row, const uint8_t* stencilRow, int x0, int count, const int32_t* u,
                                const int32_t* v) const {
    const int width = texels_->width;
    const int height = texels_->height;
    const auto paint = [&](int i, bool both) {
        Footprint f;
        bool oneRow = true;
        for (int k = 0; k < 2; ++k) {
            const int at = both ? i + k : i;
            const int xa = clampedTexel(u[at], width);
            const int xb = clampedTexel(u[at] + 256, width);
            const int ya = clampedTexel(v[at], height);
            const int yb = clampedTexel(v[at] + 256, height);
            const uint32_t* top = texels_->pixels + static_cast<ptrdiff_t>(ya) * texels_->stride;
            const uint32_t* bottom = texels_->pixels + static_cast<ptrdiff_t>(yb) * texels_->stride;
            f.topLeft[k] = top[xa];
            f.topRight[k] = top[xb];
            f.bottomLeft[k] = bottom[xa];
            f.bottomRight[k] = bottom[xb];
            f.across[k] = xa == xb ? 0u : static_cast<uint32_t>(u[at]) & 255u;
            f.down[k] = ya == yb ? 0u : static_cast<uint32_t>(v[at]) & 255u;
            oneRow = oneRow && f.down[k] == 0;
        }
        put(row + x0 + i, f, oneRow, both);
    };
    forPairs(
        x0, x0 + count, stencilRow != nullptr, [&](int x) { return passes(stencilRow, x); },
        [&](int x, bool both) { paint(x - x0, both); });
}

void SoftSpanPainter::fillPlain(uint32_t* row, const uint8_t* stencilRow, int x0, int x1) const {
    if (opaqueColour_ && stencilRow == nullptr) {
        std::fill(row + x0, row + x1, narrow(plain_)[0]);
        return;
    }
    forPairs(
        x0, x1, stencilRow != nullptr, [&](int x) { return passes(stencilRow, x); },
        [&](int x, bool both) { putColour(row + x, plain_, opaqueColour_, both); });
}

}  // namespace lx
