/*
 * Cuts a picture into squares of kBlock texels and keeps one byte for each, so that a later
 * question about a range mostly reads bytes instead of texels. The pixels themselves are not kept:
 * allOpaque takes them again and rereads them where a block's byte is 0. It therefore needs the
 * words and stride last given to build, and a new build once texels change.
 */
#include "engine/backend/soft/SoftOpaqueBlocks.h"

#include <algorithm>

namespace lx {

namespace {

bool texelsOpaque(const uint32_t* words, int stride, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y) {
        const uint32_t* row = words + static_cast<ptrdiff_t>(y) * stride;
        for (int x = x0; x <= x1; ++x) {
            if ((row[x] >> 24) != 255u) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

void SoftOpaqueBlocks::build(const uint32_t* words, int width, int height, int stride) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounded up so a partial block at the edge counts: width 40 gives 3 columns, the last
    // covering texels 32..39.
    columns_ = (width_ + kBlock - 1) / kBlock;
    rows_ = (height_ + kBlock - 1) / kBlock;
    opaque_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0);
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            const int x0 = column * kBlock;
            const int y0 = row * kBlock;
            opaque_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)] =
                texelsOpaque(words, stride, x0, y0, std::min(x0 + kBlock, width) - 1, std::min(y0 + kBlock, height) - 1)
                    ? 1
                    : 0;
        }
    }
}

bool SoftOpaqueBlocks::allOpaque(const uint32_t* words, int stride, int x0, int y0, int x1, int y1) const {
    // False is the cautious answer for empty or outside ranges; past here the divisions below see
    // no negatives.
    if (x0 < 0 || y0 < 0 || x1 < x0 || y1 < y0 || x1 >= width_ || y1 >= height_) {
        return false;
    }
    for (int row = y0 / kBlock; row <= y1 / kBlock; ++row) {
        const int top = std::max(y0, row * kBlock);
        const int bottom = std::min(y1, row * kBlock + kBlock - 1);
        for (int column = x0 / kBlock; column <= x1 / kBlock; ++column) {
            if (opaque_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)] != 0) {
                continue;
            }
            // Some texel of the block is not opaque: it may lie outside the range.
            const int left = std::max(x0, column * kBlock);
            const int right = std::min(x1, column * kBlock + kBlock - 1);
            // A flagged block wholly in range settles it unread. An edge block cut short by the
            // picture never counts as whole, so its texels are reread.
            const bool whole = left == column * kBlock && right == column * kBlock + kBlock - 1 &&
                               top == row * kBlock && bottom == row * kBlock + kBlock - 1;
            if (whole || !texelsOpaque(words, stride, left, top, right, bottom)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace lx
