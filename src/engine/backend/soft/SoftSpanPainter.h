#pragma once
// The fast pixel loops of one draw with a single colour: runs of pixels in a row, two at a
// time in 16-bit lanes. Texels whose whole 2 x 2 footprint is transparent are skipped (the
// blend would leave the pixel as it is), opaque ones are written without reading the pixel,
// a footprint of one texel is fetched once.
#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/backend/soft/SoftLanes.h"
#include "engine/backend/soft/SoftRasterizer.h"

namespace lx {

// Where each column of an upright rectangle samples: its first texel column and the weight of
// the one after it (0 when the column sits on a texel centre or beyond the picture's edge).
struct SoftColumns {
    std::vector<int32_t> first;
    std::vector<uint16_t> across;  // four lanes a column: the weight x 256
    bool allSingle = true;         // every weight is 0
    bool consecutive = true;       // first[i] == first[0] + i
    bool increasing = true;        // first[i] >= first[i - 1]
    int lowest = 0;                // the texel columns sampled
    int highest = 0;
};

// Texel positions along a run of pixels: the first pixel's (u * width - 0.5, v * height - 0.5)
// and the step from one pixel to the next, in texels with 32 fraction bits.
struct SoftSteps {
    int64_t u = 0;
    int64_t du = 0;
    int64_t v = 0;
    int64_t dv = 0;
};

class SoftSpanPainter {
public:
    // How a draw's colours go over the pixels: the colour is opaque (an opaque texel needs no
    // blend), the texels' colours are premultiplied by their alpha.
    struct Blend {
        bool opaqueColour = true;
        bool premultiplied = false;
    };

    // texels may be null (a plain colour); stencil, when given, is only tested.
    SoftSpanPainter(const SoftTexels* texels, Color4B colour, const SoftStencil* stencil);

    // Pixels [x0, x1) of a row of a rectangle whose columns start at `firstColumn`; v is the
    // row's texel position (8 fraction bits).
    void paintRectangleRow(uint32_t* row, const uint8_t* stencilRow, int x0, int x1, int firstColumn,
                           const SoftColumns& columns, int32_t v);
    // The filtered texels of pixels [x0, x1) of a row of a rectangle whose columns start at
    // `firstColumn` (4 lanes of 8.8 channels a pixel into `lanes`, before the colour), as
    // paintRectangleRow filters them; v is the row's texel position (8 fraction bits).
    void filterRectangleRow(uint16_t* lanes, int x0, int x1, int firstColumn, const SoftColumns& columns, int32_t v);
    // Pixels [x0, x1) of filtered texels as filterRectangleRow gave them, tinted and blended as
    // paintRectangleRow would (no stencil).
    void paintFiltered(uint32_t* row, int x0, int x1, const uint16_t* lanes) const;
    // `count` pixels from x0 sampling along a line of texel positions.
    void paintStepping(uint32_t* row, const uint8_t* stencilRow, int x0, int count, const SoftSteps& steps) const;
    // Pixels [x0, x1) from u on (texels, 32 fraction bits) by du a pixel, all on texel row v
    // (8 fraction bits), whose texels and the next ones across and down are all inside the picture.
    void paintAlongOneRow(uint32_t* row, int x0, int x1, int64_t u, int64_t du, int32_t v) const;
    // Pixels [x0, x1) in the plain colour.
    void fillPlain(uint32_t* row, const uint8_t* stencilRow, int x0, int x1) const;

private:
    // What one row of a rectangle samples: its (first) texel row, the column tables shifted to
    // the image's columns, the row filtered down (8.8 channels from the lowest column sampled)
    // and the image's columns that step one texel each.
    struct RowSampling {
        const uint32_t* top = nullptr;
        const int32_t* first = nullptr;
        const uint16_t* across = nullptr;
        const uint16_t* filtered = nullptr;
        int lowest = 0;
        // The columns reading nothing but transparent chunks are passed over (the others never
        // read a chunk left unfiltered).
        bool passOver = false;
    };
    // `count` opaque pixels from two texel rows, `down` (x 256) of the way from the top one to
    // the bottom one: a picture one texel to a pixel at a fraction of a pixel up or down.
    static void mixRows(uint32_t* row, const uint32_t* top, const uint32_t* bottom, int count, uint32_t down);
    // kOpaque: every texel and the colour opaque, nothing to blend.
    template <bool kOpaque>
    void paintSingleRow(uint32_t* row, const uint8_t* stencilRow, int x0, int x1, const RowSampling& s) const;
    template <bool kOpaque>
    void paintFilteredRow(uint32_t* row, const uint8_t* stencilRow, int x0, int x1, const RowSampling& s) const;
    // paint(x, both) for the pixels [x0, x1) two at a time, one at a time where only one of a
    // pair passes the stencil.
    template <typename Paint>
    void forPairs(const uint8_t* stencilRow, int x0, int x1, Paint paint) const;
    bool passes(const uint8_t* stencilRow, int x) const;
    // The row's texels filtered down the column, 8.8 channels, for the columns sampled, and which
    // runs of them are transparent in both rows (emptyChunks_).
    // onlyNearDrawn: chunks with no texel drawn in or beside them are left unfiltered. Returns how
    // many chunks are transparent.
    int filterDown(const uint32_t* top, const uint32_t* bottom, uint32_t down, const SoftColumns& columns,
                   bool onlyNearDrawn);

    const SoftTexels* texels_;
    const SoftStencil* stencil_;
    bool white_ = true;
    Blend blend_;
    soft::Lanes inverseColour_{};  // 65536 - colour factor, at most 65535
    soft::Lanes plain_{};          // the plain colour as 8.8 channels
    std::vector<uint16_t> filteredRow_;
    mutable std::vector<uint16_t> steppedRow_;  // paintAlongOneRow's filtered texels
    std::vector<uint8_t> emptyChunks_;          // one a chunk of texels, with an empty one before and after
    bool emptyRowBefore_ = true;                // the last row filtered had transparent chunks
};

}  // namespace lx
