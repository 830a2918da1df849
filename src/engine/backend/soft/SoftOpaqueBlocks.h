#pragma once
// Which square blocks of a picture's texels are all opaque. A sheet of frames has transparent
// texels between and around its frames, so the sheet as a whole is not opaque; a draw that
// samples only texels of an opaque frame (the menu's sky, a level miniature) may still take the
// loops that write without blending, and so it learns here whether every texel it reads is
// opaque without reading them all again each frame.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lx {

class SoftOpaqueBlocks {
public:
    static constexpr int kBlock = 16;  // texels along a block's side

    // Notes the blocks of the picture (0xAARRGGBB words, rows `stride` words apart).
    void build(const uint32_t* words, int width, int height, int stride);
    // Whether every texel of columns [x0, x1] and rows [y0, y1] (inclusive, inside the picture
    // it was built for) is opaque. Blocks that are not all opaque are read texel by texel where
    // they overlap the range only.
    bool allOpaque(const uint32_t* words, int stride, int x0, int y0, int x1, int y1) const;
    size_t bytes() const { return opaque_.capacity(); }

private:
    int width_ = 0;  // texels
    int height_ = 0;
    int columns_ = 0;  // blocks across
    int rows_ = 0;
    std::vector<uint8_t> opaque_;  // 1 where every texel of the block is opaque
};

}  // namespace lx
