/*
 * Resamples each source row across into scaledRow_, then adds it to current_ in proportion to the
 * height it shares with each output row. A completed output row becomes bytes in band_, and a full
 * band goes to the sink. The weights in each direction add up to 1, so the sums are already means.
 * Rows must arrive from top to bottom, and finish() sends the last, partly filled band.
 */
#include "engine/AreaDownscaler.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lx {

namespace {

// Where output cell i of count cells over a span of length span begins; the last cell ends
// exactly at the span's end whatever the rounding.
double cellEdge(int i, int count, int span) {
    return i >= count ? static_cast<double>(span) : static_cast<double>(i) * span / count;
}

uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

// The size clamps read the source size and the row ratio reads height_, so these members must stay
// declared in this order.
AreaDownscaler::AreaDownscaler(int sourceWidth, int sourceHeight, int width, int height, BandSink sink, int bandRows)
    : sourceWidth_(std::max(1, sourceWidth)),
      sourceHeight_(std::max(1, sourceHeight)),
      width_(std::clamp(width, 1, sourceWidth_)),
      height_(std::clamp(height, 1, sourceHeight_)),
      rowsPerOutputRow_(static_cast<double>(sourceHeight_) / height_),
      sink_(std::move(sink)),
      bandRows_(std::max(1, bandRows)) {
    const double columnsPerOutput = static_cast<double>(sourceWidth_) / width_;
    columnTaps_.resize(static_cast<size_t>(width_));
    for (int x = 0; x < width_; ++x) {
        const double left = cellEdge(x, width_, sourceWidth_);
        const double right = cellEdge(x + 1, width_, sourceWidth_);
        for (int source = static_cast<int>(left); source < sourceWidth_ && source < right; ++source) {
            // The part of this source column that lies inside the output column. Shrinking 5
            // columns to 2 makes each output 2.5 wide: output 0 takes columns 0 and 1 at weight
            // 0.4 and half of column 2 at 0.2, and output 1 takes the other half.
            const double covered = std::min<double>(source + 1, right) - std::max<double>(source, left);
            if (covered > 0.0) {
                columnTaps_[static_cast<size_t>(x)].push_back(
                    Tap{source, static_cast<float>(covered / columnsPerOutput)});
            }
        }
    }
    scaledRow_.assign(static_cast<size_t>(width_) * kSums, 0.0f);
    current_.assign(static_cast<size_t>(width_) * kSums, 0.0f);
    band_.resize(static_cast<size_t>(width_) * 4 * static_cast<size_t>(bandRows_));
}

void AreaDownscaler::addRows(const uint8_t* rgba, int rowCount) {
    // Rows beyond the source height are ignored.
    for (int i = 0; i < rowCount && sourceRow_ < sourceHeight_; ++i) {
        addRow(rgba + static_cast<size_t>(i) * static_cast<size_t>(sourceWidth_) * 4);
    }
}

void AreaDownscaler::addRow(const uint8_t* rgba) {
    for (int x = 0; x < width_; ++x) {
        float* out = &scaledRow_[static_cast<size_t>(x) * kSums];
        std::fill(out, out + kSums, 0.0f);
        for (const Tap& tap : columnTaps_[static_cast<size_t>(x)]) {
            const uint8_t* p = rgba + static_cast<size_t>(tap.source) * 4;
            // Already includes the tap's weight, so the colour product below carries that weight
            // just once.
            const float alpha = p[3] * tap.weight;
            for (int c = 0; c < 3; ++c) {
                out[c] += p[c] * alpha;
                out[4 + c] += p[c] * tap.weight;
            }
            out[3] += alpha;
        }
    }
    // The source row spans [top, top + 1); it adds to each output row it overlaps, in order.
    const double top = sourceRow_;
    const double bottom = top + 1.0;
    // Shrinking 5 rows to 2, source row 2 gives 0.2 of its value to output row 0, completes it,
    // and gives 0.2 to output row 1.
    while (outputRow_ < height_) {
        const double rowTop = cellEdge(outputRow_, height_, sourceHeight_);
        const double rowBottom = cellEdge(outputRow_ + 1, height_, sourceHeight_);
        const double covered = std::min(bottom, rowBottom) - std::max(top, rowTop);
        if (covered > 0.0) {
            const auto weight = static_cast<float>(covered / rowsPerOutputRow_);
            for (size_t i = 0; i < current_.size(); ++i) {
                current_[i] += scaledRow_[i] * weight;
            }
        }
        // The margin counts an edge that rounding put just past this source row as reached, so the
        // output row is completed now and not one source row late.
        if (rowBottom > bottom + 1e-9) {
            break;
        }
        completeRow();
    }
    ++sourceRow_;
}

void AreaDownscaler::completeRow() {
    uint8_t* out = &band_[static_cast<size_t>(bandCount_) * static_cast<size_t>(width_) * 4];
    for (int x = 0; x < width_; ++x) {
        const float* sum = &current_[static_cast<size_t>(x) * kSums];
        const float alpha = sum[3];
        for (int c = 0; c < 3; ++c) {
            // Dividing by the alpha sum undoes the weighting. Opaque red and fully transparent
            // blue at weight 0.5 each give a red sum of 32512.5 and an alpha sum of 127.5: pure
            // red at alpha 128.
            out[x * 4 + c] = toByte(alpha > 0.0f ? sum[c] / alpha : sum[4 + c]);
        }
        out[x * 4 + 3] = toByte(alpha);
    }
    std::fill(current_.begin(), current_.end(), 0.0f);
    ++outputRow_;
    if (++bandCount_ == bandRows_) {
        flushBand();
    }
}

void AreaDownscaler::flushBand() {
    if (bandCount_ > 0 && sink_) {
        // The sink gets a pointer into band_, which later rows overwrite, so it must use or copy
        // the pixels before it returns.
        sink_(bandFirstRow_, bandCount_, band_.data());
    }
    // The counters move on even without a sink, which keeps completeRow() writing inside band_.
    bandFirstRow_ += bandCount_;
    bandCount_ = 0;
}

void AreaDownscaler::finish() {
    flushBand();
}

}  // namespace lx
