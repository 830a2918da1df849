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

// Where each column of an axis-aligned rectangle samples: the two texel columns and the weight
// of the second (0 when the column sits on a texel centre, or both texels are the same).
struct SoftColumns {
    std::vector<int32_t> first;
    std::vector<int32_t> second;
    std::vector<uint16_t> weight;
    bool allSingle = true;    // every weight is 0
    bool consecutive = true;  // first[i] == first[0] + i
};

class SoftSpanPainter {
public:
    // texels may be null (a plain colour); stencil, when given, is only tested.
    SoftSpanPainter(const SoftTexels* texels, Color4B colour, const SoftStencil* stencil);

    // Pixels [x0, x1) of a row of a rectangle whose columns start at `firstColumn`; v is the
    // row's texel position (8 fraction bits).
    void paintRectangleRow(uint32_t* row, const uint8_t* stencilRow, int x0, int x1, int firstColumn,
                           const SoftColumns& columns, int32_t v) const;
    // `count` pixels from x0, each sampling at its own texel position (8 fraction bits).
    void paintSpan(uint32_t* row, const uint8_t* stencilRow, int x0, int count, const int32_t* u,
                   const int32_t* v) const;
    // Pixels [x0, x1) in the plain colour.
    void fillPlain(uint32_t* row, const uint8_t* stencilRow, int x0, int x1) const;

private:
    // The four texels around two pixels and their weights.
    struct Footprint {
        uint32_t topLeft[2];
        uint32_t topRight[2];
        uint32_t bottomLeft[2];
        uint32_t bottomRight[2];
        uint32_t across[2];  // weight of the right texels, 0..255
        uint32_t down[2];    // weight of the bottom texels, 0..255
    };
    soft::Lanes filtered(const Footprint& f, bool oneRow) const;
    void put(uint32_t* pixels, const Footprint& f, bool oneRow, bool both) const;
    void putColour(uint32_t* pixels, soft::Lanes colour, bool opaque, bool both) const;
    bool passes(const uint8_t* stencilRow, int x) const;

    const SoftTexels* texels_;
    const SoftStencil* stencil_;
    bool white_ = true;
    bool opaqueColour_ = true;
    soft::Lanes inverseColour_{};  // 65536 - colour factor, at most 65535
    soft::Lanes plain_{};          // the plain colour as 8.8 channels
};

}  // namespace lx
