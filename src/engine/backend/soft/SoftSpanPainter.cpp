/*
 * Paints runs of textured or plain pixels, two at a time in 16-bit lanes holding 8.8 channels. For
 * upright rectangles the two texel rows are first mixed into filteredRow_, with emptyChunks_
 * marking the transparent stretches; then pairs of pixels are mixed across, tinted and blended.
 * Runs at other angles mix four texels a pixel, unless the vertical step is zero, when one mixed
 * row in steppedRow_ serves the inner part of the run. These buffers belong to the painter and
 * later rows overwrite them, so a row is painted right after it is filtered. Whether the last row
 * had transparent chunks decides how the next one is filtered.
 */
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

// Texels are looked at for transparency this many at a time.
constexpr int kChunk = 8;

// The alpha lanes of both pixels.
const Lanes kAlphaLanes{0, 0, 0, 0xffff, 0, 0, 0, 0xffff};

// Position 640 is two and a half texels and gives 2; -100 shifts to -1 and is held at 0. The size
// must be at least 1, since std::clamp needs a lower bound that is not above the upper one.
int clampedTexel(int32_t position, int size) {
    return std::clamp(position >> 8, 0, size - 1);
}

// Lanes 3 and 7 hold the two alphas. Callers may pass several texels or-ed together, because the
// result has zero alpha exactly when each of them has.
bool transparent(Lanes texels) {
    return texels[3] == 0 && texels[7] == 0;
}

// The texel times the colour (the colour as 65536 minus its factor, so that white is exact).
inline Lanes tinted(Lanes texel, bool white, Lanes inverseColour) {
    // A factor of 65536 would not fit a 16-bit lane, but its inverse, 0, does. So the part the
    // colour takes away is subtracted instead of multiplying by the factor; alpha is scaled the
    // same way as the colour channels.
    return white ? texel : texel - mulHigh(texel, inverseColour);
}

// Two pixels' 8.8 colours over what the pixels hold (only the first when not both).
inline void putOver(uint32_t* pixels, Lanes colour, bool both, SoftSpanPainter::Blend blend) {
    // For a single pixel the callers fill the upper four lanes with a copy of the lower four, so
    // both alphas are equal and the tests below hold for that one pixel.
    const uint32_t alpha = colour[3];
    const uint32_t nextAlpha = colour[7];
    if ((alpha | nextAlpha) == 0) {
        return;  // a transparent fragment leaves the pixel as it is
    }
    Words2 words;
    if (blend.opaqueColour && alpha == kFull88 && nextAlpha == kFull88) {
        words = narrow(colour);
    } else {
        Lanes weight = alphaOfEach(colour);
        // Stretches 8.8 alpha to the full 16-bit range without overflow: 255 is 65280, plus 255
        // makes 65535, which leaves the destination a weight of 0. Alpha 128 is 32768 and becomes
        // 32896.
        weight += weight >> 8;
        // The second pixel is read only when it belongs to the run; it may lie past the end of the
        // row or have failed the stencil.
        const Lanes destination = widen(pixels[0], both ? pixels[1] : pixels[0]) << 8;
        // The alpha lanes get the full share, so alpha is not multiplied by itself; only the
        // colour channels are scaled by alpha.
        Lanes share = weight | kAlphaLanes;
        if (blend.premultiplied) {
            // Premultiplied colours carry their alpha already: added whole, none above its alpha
            // (a rounding step above it would carry past 255).
            const Lanes alphas = alphaOfEach(colour);
            // The comparison yields all ones or all zeros in each lane, so the next line picks the
            // smaller of colour and alpha lane by lane.
            const auto above = reinterpret_cast<Lanes>(colour > alphas);
            colour = (colour & ~above) | (alphas & above);
            share = splat(0xffff);
        }
        const Lanes blended = mulHigh(colour, share) + mulHigh(destination, splat(0xffff) - weight);
        // An opaque fragment beside a translucent one is written as it would be beside an opaque
        // one: the blend's products round a level low now and then, and which pixels share a
        // pair changes with where a redrawn part starts.
        const auto opaque = reinterpret_cast<Lanes>(alphaOfEach(colour) == splat(kFull88));
        words = narrow((blended & ~opaque) | (colour & opaque));
    }
    pixels[0] = words[0];
    if (both) {
        pixels[1] = words[1];
    }
}

// Straight into the pixels when the colours are known to be opaque, else over them.
template <bool kOpaque>
inline void put(uint32_t* pixels, Lanes colour, bool both, SoftSpanPainter::Blend blend) {
    if constexpr (kOpaque) {
        const Words2 words = narrow(colour);
        pixels[0] = words[0];
        if (both) {
            pixels[1] = words[1];
        }
    } else {
        putOver(pixels, colour, both, blend);
    }
}

// A position in texels with 32 fraction bits as one with 8, rounded.
inline int32_t texelOf(int64_t position) {
    // Half of the last bit kept is added before shifting, so 2.5 texels (2.5 x 2^32) becomes 640,
    // that is texel 2 and 128/256. The result must fit 32 bits, so far-off positions have to be
    // limited by the caller first.
    return static_cast<int32_t>((position + (int64_t{1} << 23)) >> 24);
}

// Narrows [from, to) to the steps i where the texel of start + i * step is in [0, last].
void keepWithin(int64_t start, int64_t step, int last, int64_t& from, int64_t& to) {
    // Both bounds are moved by the 2^23 that texelOf adds, so they agree with its rounding: a
    // position just under a texel already counts as that texel.
    const int64_t lowest = -(int64_t{1} << 23);                                    // texel 0 from here
    const int64_t highest = ((int64_t{last} + 1) << 32) - 1 - (int64_t{1} << 23);  // texel `last` up to here
    if (step > 0) {
        // With start 0, a step of one texel (2^32) and last 2, from stays at 0, and to becomes 2 +
        // 1 = 3: steps 0, 1 and 2. The result may have from above to when nothing fits, which the
        // caller has to even out.
        from = std::max(from, ceilDiv(lowest - start, step));
        to = std::min(to, floorDiv(highest - start, step) + 1);
    } else if (step < 0) {
        // Going backwards, the run enters at the highest position and leaves at the lowest, so the
        // two bounds change places.
        from = std::max(from, ceilDiv(highest - start, step));
        to = std::min(to, floorDiv(lowest - start, step) + 1);
    }
    // A step of zero stays at one place, so either the whole range is kept or none of it. A
    // negative last means the picture is too small for any step to fit.
    if (last < 0 || (step == 0 && (start < lowest || start > highest))) {
        to = from;
    }
}

// Between two pixels' texels a and b, `across` (x 256) of the way.
inline Lanes between(Lanes a, Lanes b, Lanes across) {
    // The weight is a fraction of 65536, so a quarter of the way is 16384. Where a and b are equal
    // the two products cancel, and an even area keeps its exact value.
    return a - mulHigh(a, across) + mulHigh(b, across);
}

}  // namespace

SoftSpanPainter::SoftSpanPainter(const SoftTexels* texels, Color4B colour, const SoftStencil* stencil)
    : texels_(texels),
      stencil_(stencil),
      white_(colour == Color4B::WHITE),
      blend_{colour.a == 255, texels != nullptr && texels->premultiplied} {
    // The order matches the lanes, and the loop stores each channel twice so that one register
    // serves both pixels of a pair.
    const uint8_t channels[4] = {colour.b, colour.g, colour.r, colour.a};
    for (int k = 0; k < 4; ++k) {
        const uint32_t factor = colourFactor(channels[k] / 255.0);
        // A factor of 0 would give 65536, which wraps to 0 in 16 bits and would act like white;
        // the limit keeps it at 65535.
        const auto inverse = static_cast<uint16_t>(std::min(kOne16 - factor, kOne16 - 1));
        inverseColour_[k] = inverse;
        inverseColour_[k + 4] = inverse;
        plain_[k] = static_cast<uint16_t>(channels[k] << 8);
        plain_[k + 4] = plain_[k];
    }
}

LUMARIX_SOFT_INLINE inline bool SoftSpanPainter::passes(const uint8_t* stencilRow, int x) const {
    // stencil_ is read without a check, so a stencil row may be passed only to a painter that was
    // built with a stencil.
    return (stencilRow[x] & stencil_->testMask) == stencil_->testReference;
}

template <typename Paint>
LUMARIX_SOFT_INLINE inline void SoftSpanPainter::forPairs(const uint8_t* stencilRow, int x0, int x1,
                                                          Paint paint) const {
    if (stencilRow == nullptr) {
        int x = x0;
        for (; x + 1 < x1; x += 2) {
            paint(x, true);
        }
        if (x < x1) {
            paint(x, false);
        }
        return;
    }
    // Pairs keep their places counted from x0 even when one half fails, so a lone right pixel is
    // painted by itself and is not joined to the pixel after it.
    for (int x = x0; x < x1; x += 2) {
        const bool left = passes(stencilRow, x);
        const bool right = x + 1 < x1 && passes(stencilRow, x + 1);
        if (left && right) {
            paint(x, true);
        } else if (left) {
            paint(x, false);
        } else if (right) {
            paint(x + 1, false);
        }
    }
}

int SoftSpanPainter::filterDown(const uint32_t* top, const uint32_t* bottom, uint32_t down, const SoftColumns& columns,
                                bool onlyNearDrawn) {
    const int count = columns.highest - columns.lowest + 1;
    // Rounded up, so 20 texels make 3 chunks: two full ones and a last one of 4 texels, which the
    // lambdas below handle texel by texel.
    const int chunks = (count + kChunk - 1) / kChunk;
    // The spare chunk at the end is needed twice: the texel-by-texel path stores two texels at
    // each step, and the painters load a pixel's texel together with the one after it, even at the
    // highest column.
    filteredRow_.resize(static_cast<size_t>(chunks + 1) * kChunk * 4);
    // One extra entry on each side stays marked as transparent, so empty[-1] and empty[chunks] can
    // be read without a bounds test and never count as something drawn.
    emptyChunks_.assign(static_cast<size_t>(chunks) + 2, 1);
    uint8_t* empty = emptyChunks_.data() + 1;
    uint16_t* out = filteredRow_.data();
    const uint32_t* a = top + columns.lowest;
    // At down 0 the lower row has no weight, so it is replaced by the upper one; otherwise its
    // alpha would make chunks count as drawn when they contribute nothing.
    const uint32_t* b = (down == 0 ? top : bottom) + columns.lowest;
    const Lanes weight = splat(down);
    // The two weights add up to 256, so a mixed channel is at most 255 x 256 = 65280 and fits 16
    // bits. The result is already in 8.8 form and needs no shift.
    const Lanes stay = splat(256 - down);
    const WideLanes wideWeight = WideLanes{} + static_cast<uint16_t>(down);
    const WideLanes wideStay = WideLanes{} + static_cast<uint16_t>(256 - down);
    const int fullChunks = count / kChunk;
    const auto note = [&](ptrdiff_t c) LUMARIX_SOFT_INLINE {
        uint32_t alpha = 0;
        if (c < fullChunks) {
            const ptrdiff_t i = c * kChunk;
            const Words4 either = loadWords(a + i) | loadWords(b + i) | loadWords(a + i + 4) | loadWords(b + i + 4);
            alpha = either[0] | either[1] | either[2] | either[3];
        } else {
            for (ptrdiff_t i = c * kChunk; i < count; ++i) {
                alpha |= a[i] | b[i];
            }
        }
        empty[c] = (alpha >> 24) == 0 ? 1 : 0;
        return empty[c];
    };
    const auto filter = [&](ptrdiff_t c) LUMARIX_SOFT_INLINE {
        const ptrdiff_t i = c * kChunk;
        if (c < fullChunks) {
            for (ptrdiff_t k = i; k < i + kChunk; k += 4) {
                // Four texels of each row at a time.
                Bytes16 upper;
                Bytes16 lower;
                std::memcpy(&upper, a + k, sizeof upper);
                std::memcpy(&lower, b + k, sizeof lower);
                const WideLanes mixed = __builtin_convertvector(upper, WideLanes) * wideStay +
                                        __builtin_convertvector(lower, WideLanes) * wideWeight;
                std::memcpy(out + 4 * k, &mixed, sizeof mixed);
            }
        } else {
            for (ptrdiff_t k = i; k < count; ++k) {
                // The texel is stored twice; the next step overwrites the second copy, and the
                // last one falls into the spare space, where it stands for the texel after the
                // highest.
                storeLanes(out + 4 * k, widen(a[k], a[k]) * stay + widen(b[k], b[k]) * weight);
            }
        }
    };
    int emptyCount = 0;
    if (!onlyNearDrawn) {
        for (ptrdiff_t c = 0; c < chunks; ++c) {
            emptyCount += note(c);
            filter(c);
        }
        return emptyCount;
    }
    // All chunks are marked before any is filtered, because the test below also looks at the chunk
    // after the current one.
    for (ptrdiff_t c = 0; c < chunks; ++c) {
        emptyCount += note(c);
    }
    for (ptrdiff_t c = 0; c < chunks; ++c) {
        // A pixel reads two neighbouring texels, which can lie on both sides of a chunk border, so
        // a transparent chunk beside a drawn one still has to be filtered.
        if (!(empty[c - 1] && empty[c] && empty[c + 1])) {
            filter(c);  // else no pixel drawn reads it
        }
    }
    return emptyCount;
}

void SoftSpanPainter::paintRectangleRow(uint32_t* row, const uint8_t* stencilRow, int x0, int x1, int firstColumn,
                                        const SoftColumns& columns, int32_t v) {
    const int ya = clampedTexel(v, texels_->height);
    const int yb = clampedTexel(v + 256, texels_->height);
    // For v = 640 the rows are 2 and 3 with weight 128. At v = -100 both rows are held at 0, so
    // the fraction is dropped and the row counts as a single one, which opens the quicker paths
    // below.
    const uint32_t down = ya == yb ? 0u : static_cast<uint32_t>(v) & 255u;
    const uint32_t* top = texels_->pixels + static_cast<ptrdiff_t>(ya) * texels_->stride;
    const uint32_t* bottom = texels_->pixels + static_cast<ptrdiff_t>(yb) * texels_->stride;
    RowSampling sampling;
    sampling.top = top;
    // The tables start at the rectangle's first column; shifting the pointers lets the loops index
    // them by the image's x. Only indexes from firstColumn on are valid.
    sampling.first = columns.first.data() - firstColumn;
    sampling.across = columns.across.data() - static_cast<ptrdiff_t>(4) * firstColumn;
    sampling.lowest = columns.lowest;
    const bool opaque = texels_->opaque && blend_.opaqueColour;
    if (down == 0 && columns.allSingle) {
        if (columns.consecutive && opaque && white_ && stencilRow == nullptr) {
            // Consecutive columns of opaque texels under white would come out unchanged, so the
            // texels are copied as they are.
            std::memcpy(row + x0, top + sampling.first[x0], static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
        } else if (opaque) {
            paintSingleRow<true>(row, stencilRow, x0, x1, sampling);
        } else {
            paintSingleRow<false>(row, stencilRow, x0, x1, sampling);
        }
        return;
    }
    if (columns.allSingle && columns.consecutive && opaque && white_ && stencilRow == nullptr) {
        mixRows(row + x0, top + sampling.first[x0], bottom + sampling.first[x0], x1 - x0, down);
        return;
    }
    // Where the columns go up the picture, the runs of transparent texels are passed over whole
    // and need not be filtered.
    // (Tried where the row before had any: filtering in one pass is quicker where there are none.)
    const bool passOver = !opaque && columns.increasing && stencilRow == nullptr && emptyRowBefore_;
    const int emptyChunks = filterDown(top, bottom, down, columns, passOver);
    // Set on every row that gets this far, also when the quick way was not tried, so a picture
    // whose transparent part starts further down switches over one row later.
    emptyRowBefore_ = emptyChunks > 0;
    // With no transparent chunk nothing was left out of the filtering, so the plain walk over the
    // pairs is enough.
    sampling.passOver = passOver && emptyChunks > 0;
    sampling.filtered = filteredRow_.data() - static_cast<ptrdiff_t>(4) * columns.lowest;
    if (opaque) {
        paintFilteredRow<true>(row, stencilRow, x0, x1, sampling);
    } else {
        paintFilteredRow<false>(row, stencilRow, x0, x1, sampling);
    }
}

// The sums of filterDown and paintFilteredRow<true> for columns on texel centres one to a
// pixel, rounded once as they round, four pixels at a time.
void SoftSpanPainter::mixRows(uint32_t* row, const uint32_t* top, const uint32_t* bottom, int count, uint32_t down) {
    const WideLanes weight = WideLanes{} + static_cast<uint16_t>(down);
    const WideLanes stay = WideLanes{} + static_cast<uint16_t>(256 - down);
    // Adding 128 before the shift rounds to nearest, and 65280 + 128 still fits 16 bits. Channels
    // 100 and 200 at down 64 give 100 x 192 + 200 x 64 = 32000, which becomes 125.
    const WideLanes half = WideLanes{} + static_cast<uint16_t>(128);
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        Bytes16 upper;
        Bytes16 lower;
        std::memcpy(&upper, top + x, sizeof upper);
        std::memcpy(&lower, bottom + x, sizeof lower);
        const WideLanes mixed =
            __builtin_convertvector(upper, WideLanes) * stay + __builtin_convertvector(lower, WideLanes) * weight;
        const Bytes16 bytes = __builtin_convertvector((mixed + half) >> 8, Bytes16);
        std::memcpy(row + x, &bytes, sizeof bytes);
    }
    for (; x < count; ++x) {
        row[x] = narrow(widen(top[x], top[x]) * splat(256 - down) + widen(bottom[x], bottom[x]) * splat(down))[0];
    }
}

void SoftSpanPainter::filterRectangleRow(uint16_t* lanes, int x0, int x1, int firstColumn, const SoftColumns& columns,
                                         int32_t v) {
    const int ya = clampedTexel(v, texels_->height);
    const int yb = clampedTexel(v + 256, texels_->height);
    const uint32_t down = ya == yb ? 0u : static_cast<uint32_t>(v) & 255u;
    // All chunks are filtered here, since each pixel's lanes are written out, transparent or not.
    // This overwrites filteredRow_ and emptyChunks_ but leaves emptyRowBefore_ alone.
    filterDown(texels_->pixels + static_cast<ptrdiff_t>(ya) * texels_->stride,
               texels_->pixels + static_cast<ptrdiff_t>(yb) * texels_->stride, down, columns, false);
    const uint16_t* filtered = filteredRow_.data() - static_cast<ptrdiff_t>(4) * columns.lowest;
    const int32_t* first = columns.first.data() - firstColumn;
    const uint16_t* across = columns.across.data() - static_cast<ptrdiff_t>(4) * firstColumn;
    for (int x = x0; x < x1; ++x) {
        const Lanes pair = loadLanes(filtered + static_cast<ptrdiff_t>(4) * first[x]);
        const Lanes a = __builtin_shufflevector(pair, pair, 0, 1, 2, 3, 0, 1, 2, 3);
        const Lanes b = __builtin_shufflevector(pair, pair, 4, 5, 6, 7, 4, 5, 6, 7);
        const uint16_t* weight = across + static_cast<ptrdiff_t>(4) * x;
        const Lanes texel = between(a, b, joined(weight, weight));
        // Only the lower four lanes are copied: both halves hold the same pixel, and storing all
        // eight would run past the end of the output at the last one.
        std::memcpy(lanes + static_cast<ptrdiff_t>(4) * (x - x0), &texel, 4 * sizeof(uint16_t));
    }
}

void SoftSpanPainter::paintFiltered(uint32_t* row, int x0, int x1, const uint16_t* lanes) const {
    const bool white = white_;
    const Lanes inverseColour = inverseColour_;
    const Blend blend = blend_;
    forPairs(nullptr, x0, x1, [&](int x, bool both) LUMARIX_SOFT_INLINE {
        // The lanes count from x0 while the row counts from the image's edge, so x0 must be the
        // one the lanes were filtered with.
        const uint16_t* at = lanes + static_cast<ptrdiff_t>(4) * (x - x0);
        // The last pixel of an odd run has just four lanes left in the buffer, so they are doubled
        // instead of loading eight.
        const Lanes texels = both ? loadLanes(at) : joined(at, at);
        putOver(row + x, tinted(texels, white, inverseColour), both, blend);
    });
}

template <bool kOpaque>
void SoftSpanPainter::paintSingleRow(uint32_t* row, const uint8_t* stencilRow, int x0, int x1,
                                     const RowSampling& s) const {
    const bool white = white_;
    const Lanes inverseColour = inverseColour_;
    const Blend blend = blend_;
    forPairs(stencilRow, x0, x1, [&](int x, bool both) LUMARIX_SOFT_INLINE {
        const int first = s.first[x];
        const int next = s.first[both ? x + 1 : x];
        // Neighbouring texels come from one load. A lone pixel has next equal to first and takes
        // the other way, which fills both halves with its texel.
        const Lanes texels = next == first + 1 ? widenAt(s.top + first) : widen(s.top[first], s.top[next]);
        put<kOpaque>(row + x, tinted(texels << 8, white, inverseColour), both, blend);
    });
}

template <bool kOpaque>
void SoftSpanPainter::paintFilteredRow(uint32_t* row, const uint8_t* stencilRow, int x0, int x1,
                                       const RowSampling& s) const {
    const bool white = white_;
    const Lanes inverseColour = inverseColour_;
    const Blend blend = blend_;
    const uint8_t* empty = kOpaque ? nullptr : emptyChunks_.data() + 1;
    // The texel must not be below s.lowest, as the unsigned difference would turn into a huge
    // index. One past the highest texel is allowed: it lands at most on the extra entry at the
    // end.
    const auto chunkOf = [&](int texel) { return static_cast<int>(static_cast<unsigned>(texel - s.lowest) / kChunk); };
    // Each pixel's texel and the one after it are side by side in the filtered row.
    const auto one = [&](int x) LUMARIX_SOFT_INLINE {
        const int texel = s.first[x];
        if (!kOpaque && empty[chunkOf(texel)] && empty[chunkOf(texel + 1)]) {
            return;
        }
        const uint16_t* at = s.filtered + static_cast<ptrdiff_t>(4) * texel;
        const Lanes pair = loadLanes(at);
        const Lanes a = __builtin_shufflevector(pair, pair, 0, 1, 2, 3, 0, 1, 2, 3);
        const Lanes b = __builtin_shufflevector(pair, pair, 4, 5, 6, 7, 4, 5, 6, 7);
        const Lanes across = joined(s.across + static_cast<ptrdiff_t>(4) * x, s.across + static_cast<ptrdiff_t>(4) * x);
        put<kOpaque>(row + x, tinted(between(a, b, across), white, inverseColour), false, blend);
    };
    const auto paint = [&](int x, bool both) LUMARIX_SOFT_INLINE {
        if (!both) {
            one(x);
            return;
        }
        const int texel = s.first[x];
        const int next = s.first[x + 1];
        Lanes a;
        Lanes b;
        if (next == texel + 1) {
            // The pair reads three texels in a row, which touch at most two chunks of eight, so
            // checking the first and the last covers the middle one.
            if (!kOpaque && empty[chunkOf(texel)] && empty[chunkOf(texel + 2)]) {
                return;
            }
            a = loadLanes(s.filtered + static_cast<ptrdiff_t>(4) * texel);
            b = loadLanes(s.filtered + static_cast<ptrdiff_t>(4) * next);
        } else {
            if (!kOpaque && empty[chunkOf(texel)] && empty[chunkOf(texel + 1)] && empty[chunkOf(next)] &&
                empty[chunkOf(next + 1)]) {
                return;
            }
            const Lanes left = loadLanes(s.filtered + static_cast<ptrdiff_t>(4) * texel);
            const Lanes right = loadLanes(s.filtered + static_cast<ptrdiff_t>(4) * next);
            // Each load holds a pixel's texel and its right neighbour; the shuffles gather the two
            // left texels into a and the two right ones into b.
            a = __builtin_shufflevector(left, right, 0, 1, 2, 3, 8, 9, 10, 11);
            b = __builtin_shufflevector(left, right, 4, 5, 6, 7, 12, 13, 14, 15);
        }
        const Lanes across = loadLanes(s.across + static_cast<ptrdiff_t>(4) * x);
        put<kOpaque>(row + x, tinted(between(a, b, across), white, inverseColour), true, blend);
    };
    if (kOpaque || !s.passOver) {
        forPairs(stencilRow, x0, x1, paint);
        return;
    }
    // Each run of transparent chunks: the columns whose texels all lie in it are passed over.
    const int chunks = static_cast<int>(emptyChunks_.size()) - 2;
    const int32_t* columnsFrom = s.first + x0;
    const int32_t* columnsTo = s.first + x1;
    int x = x0;
    for (int c = 0; c < chunks;) {
        if (!empty[c]) {
            ++c;
            continue;
        }
        int end = c;
        while (end < chunks && empty[end]) {
            ++end;
        }
        // With s.lowest 10 and a run of chunks 1 and 2, the texels are 18 to 33. Columns starting
        // at 18 to 32 are passed over; one starting at 33 also reads 34 and is painted.
        const int firstTexel = s.lowest + c * kChunk;
        const int pastTexel = s.lowest + end * kChunk;  // each column reads its texel and the next
        // The binary search relies on the columns never going down, which paintRectangleRow checks
        // before setting passOver. Since s.first is shifted, the difference of pointers is
        // directly an image x.
        const int passFrom = static_cast<int>(std::lower_bound(columnsFrom, columnsTo, firstTexel) - s.first);
        const int passTo = static_cast<int>(std::lower_bound(columnsFrom, columnsTo, pastTexel - 1) - s.first);
        if (passFrom < passTo) {
            // Paints what lies between the last run and this one; x only moves forward, so no
            // pixel is blended twice.
            forPairs(nullptr, x, std::max(x, passFrom), paint);
            x = std::max(x, passTo);
        }
        c = end;
    }
    forPairs(nullptr, x, x1, paint);
}

void SoftSpanPainter::paintStepping(uint32_t* row, const uint8_t* stencilRow, int x0, int count,
                                    const SoftSteps& steps) const {
    const int width = texels_->width;
    const int height = texels_->height;
    const uint32_t* pixels = texels_->pixels;
    const ptrdiff_t stride = texels_->stride;
    const bool white = white_;
    const Blend blend = blend_;
    const Lanes inverseColour = inverseColour_;
    // top: each pixel's texel and the one right of it; bottom: the same a row further down.
    const auto paint = [&](Lanes top[2], Lanes bottom[2], uint32_t across[2], uint32_t down[2], int x,
                           bool both) LUMARIX_SOFT_INLINE {
        if (!both) {
            // Copying the first pixel into the second half keeps unset lanes out of the
            // transparency test and of the blend.
            top[1] = top[0];
            bottom[1] = bottom[0];
            across[1] = across[0];
            down[1] = down[0];
        }
        if (transparent(top[0] | top[1] | bottom[0] | bottom[1])) {
            return;
        }
        const Lanes right = perPixel(across[0], across[1]);
        const Lanes stay = splat(256) - right;
        // Mixed across first, with weights adding up to 256, so 8-bit channels become 8.8 without
        // overflow; the mix between the rows then works on those.
        const Lanes upper = __builtin_shufflevector(top[0], top[1], 0, 1, 2, 3, 8, 9, 10, 11) * stay +
                            __builtin_shufflevector(top[0], top[1], 4, 5, 6, 7, 12, 13, 14, 15) * right;
        const Lanes lower = __builtin_shufflevector(bottom[0], bottom[1], 0, 1, 2, 3, 8, 9, 10, 11) * stay +
                            __builtin_shufflevector(bottom[0], bottom[1], 4, 5, 6, 7, 12, 13, 14, 15) * right;
        const Lanes texel = between(upper, lower, perPixel(down[0] << 8, down[1] << 8));
        putOver(row + x, tinted(texel, white, inverseColour), both, blend);
    };
    // Clamping to the edge gives the same beyond a texel past it, so positions stop there.
    const int64_t uLowest = int64_t{-2} << 32;
    const int64_t uHighest = int64_t{width + 1} << 32;
    const int64_t vLowest = int64_t{-2} << 32;
    const int64_t vHighest = int64_t{height + 1} << 32;
    const auto clamped = [&](int x, bool both) LUMARIX_SOFT_INLINE {
        Lanes top[2];
        Lanes bottom[2];
        uint32_t across[2];
        uint32_t down[2];
        for (int k = 0; k < (both ? 2 : 1); ++k) {
            const int64_t i = x - x0 + k;
            // Limiting the 64-bit position first also keeps texelOf's result within 32 bits,
            // however far outside the picture the line runs.
            const int32_t u = texelOf(std::clamp(steps.u + i * steps.du, uLowest, uHighest));
            const int32_t v = texelOf(std::clamp(steps.v + i * steps.dv, vLowest, vHighest));
            const int left = std::clamp(u >> 8, 0, width - 1);
            const int right = std::clamp((u >> 8) + 1, 0, width - 1);
            const uint32_t* upper = pixels + std::clamp(v >> 8, 0, height - 1) * stride;
            const uint32_t* lower = pixels + std::clamp((v >> 8) + 1, 0, height - 1) * stride;
            top[k] = widen(upper[left], upper[right]);
            bottom[k] = widen(lower[left], lower[right]);
            across[k] = static_cast<uint32_t>(u) & 255u;
            down[k] = static_cast<uint32_t>(v) & 255u;
        }
        paint(top, bottom, across, down, x, both);
    };
    if (stencilRow != nullptr) {
        forPairs(stencilRow, x0, x0 + count, clamped);
        return;
    }
    // Inside the picture (a texel and the next in both directions) nothing needs clamping.
    int64_t from = 0;
    int64_t to = count;
    // The last texel allowed is width - 2, so that the one to its right is inside too. A picture
    // one texel wide gives -1, which empties the range and leaves the run to the clamped loops.
    keepWithin(steps.u, steps.du, width - 2, from, to);
    keepWithin(steps.v, steps.dv, height - 2, from, to);
    // Rounded up to even, so the clamped loop before the inner part works in whole pairs. For
    // count 10 and a range of 3 to 9, from becomes 4 and to becomes 8: pixels 0 to 3 and 8 to 9
    // are clamped, 4 to 7 are not.
    from = std::min<int64_t>(from + (from & 1), count);
    to = std::max(from, to);
    to -= (to - from) & 1;
    int x = x0;
    for (; x < x0 + from; x += 2) {
        clamped(x, x + 1 < x0 + count);
    }
    int64_t u = steps.u + from * steps.du;
    int64_t v = steps.v + from * steps.dv;
    if (steps.dv == 0 && x < x0 + to) {
        // The whole run reads one pair of texel rows: they are filtered down once, and each
        // pixel only mixes two texels of the filtered row.
        paintAlongOneRow(row, x, x0 + to, u, steps.du, texelOf(v));
        u += (x0 + to - x) * steps.du;
        x = x0 + static_cast<int>(to);
    }
    for (; x < x0 + to; x += 2) {
        Lanes top[2];
        Lanes bottom[2];
        uint32_t across[2];
        uint32_t down[2];
        for (int k = 0; k < 2; ++k) {
            const int32_t tu = texelOf(u);
            const int32_t tv = texelOf(v);
            // Read without clamping; keepWithin has made sure that this texel, the next one and
            // the row below are inside the picture.
            const uint32_t* at = pixels + (tv >> 8) * stride + (tu >> 8);
            top[k] = widenAt(at);
            bottom[k] = widenAt(at + stride);
            across[k] = static_cast<uint32_t>(tu) & 255u;
            down[k] = static_cast<uint32_t>(tv) & 255u;
            u += steps.du;
            v += steps.dv;
        }
        paint(top, bottom, across, down, x, true);
    }
    for (; x < x0 + count; x += 2) {
        clamped(x, x + 1 < x0 + count);
    }
}

void SoftSpanPainter::paintAlongOneRow(uint32_t* row, int x0, int x1, int64_t u, int64_t du, int32_t v) const {
    const int64_t last = u + (x1 - x0 - 1) * du;
    // The smaller and larger of the two end positions are used because du may be negative, and one
    // more texel is added on the right for the mix across. Three pixels from 3.5 by 2 texels end
    // at 7.5 and need texels 3 to 8.
    const int lowest = texelOf(std::min(u, last)) >> 8;
    const int highest = (texelOf(std::max(u, last)) >> 8) + 1;
    const uint32_t down = static_cast<uint32_t>(v) & 255u;
    const uint32_t* upper = texels_->pixels + static_cast<ptrdiff_t>(v >> 8) * texels_->stride;
    const uint32_t* lower = upper + texels_->stride;
    const int count = highest - lowest + 1;
    // One texel more than counted, because an odd count makes the last store write two. The buffer
    // is mutable, so this const method still changes the painter, and two such runs cannot share
    // one painter at the same time.
    steppedRow_.resize(static_cast<size_t>(count + 1) * 4);
    uint16_t* out = steppedRow_.data();
    const Lanes stay = splat(256 - down);
    const Lanes weight = splat(down);
    for (int k = 0; k < count; k += 2) {
        const int t = lowest + k;
        const bool pair = k + 1 < count;
        // A last texel without a partner is doubled instead of loading the one after it, which may
        // be outside the picture.
        const Lanes top = pair ? widenAt(upper + t) : widen(upper[t], upper[t]);
        const Lanes bottom = pair ? widenAt(lower + t) : widen(lower[t], lower[t]);
        storeLanes(out + static_cast<ptrdiff_t>(4) * k, top * stay + bottom * weight);
    }
    // Shifted so that texel columns of the picture index it directly; only columns from lowest to
    // highest are valid.
    const uint16_t* filtered = out - static_cast<ptrdiff_t>(4) * lowest;
    const bool white = white_;
    const Blend blend = blend_;
    const Lanes inverseColour = inverseColour_;
    for (int x = x0; x < x1; x += 2) {
        const bool both = x + 1 < x1;
        const int32_t first = texelOf(u);
        // A lone last pixel repeats its own position, which fills both halves with the same pixel
        // as putOver expects.
        const int32_t second = both ? texelOf(u + du) : first;
        const Lanes left = loadLanes(filtered + static_cast<ptrdiff_t>(4) * (first >> 8));
        const Lanes right = loadLanes(filtered + static_cast<ptrdiff_t>(4) * (second >> 8));
        u += 2 * du;
        const Lanes a = __builtin_shufflevector(left, right, 0, 1, 2, 3, 8, 9, 10, 11);
        const Lanes b = __builtin_shufflevector(left, right, 4, 5, 6, 7, 12, 13, 14, 15);
        if (transparent(a | b)) {
            continue;
        }
        const Lanes across =
            perPixel((static_cast<uint32_t>(first) & 255u) << 8, (static_cast<uint32_t>(second) & 255u) << 8);
        putOver(row + x, tinted(between(a, b, across), white, inverseColour), both, blend);
    }
}

void SoftSpanPainter::fillPlain(uint32_t* row, const uint8_t* stencilRow, int x0, int x1) const {
    if (plain_[3] == 0) {
        return;  // transparent: nothing changes
    }
    if (blend_.opaqueColour && stencilRow == nullptr) {
        // An opaque colour replaces the pixels without reading them; with a stencil the loop below
        // does the same job pair by pair.
        std::fill(row + x0, row + x1, narrow(plain_)[0]);
        return;
    }
    // One colour over every pixel: its share of the blend is the same everywhere.
    Lanes weight = alphaOfEach(plain_);
    weight += weight >> 8;
    // The same sums as in putOver for a colour that is not premultiplied, with the colour's part
    // worked out once. At alpha 128 the weight is 32896 and the pixels keep 32639 of 65536.
    const Lanes source = mulHigh(plain_, weight | kAlphaLanes);
    const Lanes keep = splat(0xffff) - weight;
    forPairs(stencilRow, x0, x1, [&](int x, bool both) LUMARIX_SOFT_INLINE {
        uint32_t* pixels = row + x;
        // The sum is rounded once, in narrow, after both parts are added; the second pixel is
        // neither read nor written when it is not part of the pair.
        const Words2 words = narrow(source + mulHigh(widen(pixels[0], both ? pixels[1] : pixels[0]) << 8, keep));
        pixels[0] = words[0];
        if (both) {
            pixels[1] = words[1];
        }
    });
}

}  // namespace lx
