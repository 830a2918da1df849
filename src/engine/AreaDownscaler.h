#pragma once
// Shrinks a picture that arrives a few rows at a time: each output pixel is the mean of the
// source area it covers, colour weighted by alpha so that transparent pixels lend an edge none
// of their colour. Output rows leave in bands as soon as they are complete, so neither the whole
// source nor the whole result is ever held.
#include <cstdint>
#include <functional>
#include <vector>

namespace lx {

class AreaDownscaler {
public:
    // firstRow and rowCount in output rows; rgba is rowCount rows of the output width.
    using BandSink = std::function<void(int firstRow, int rowCount, const uint8_t* rgba)>;

    // The output size is clamped to 1 .. the source size (it never enlarges).
    AreaDownscaler(int sourceWidth, int sourceHeight, int width, int height, BandSink sink, int bandRows = 32);

    int width() const { return width_; }
    int height() const { return height_; }

    // The next rowCount source rows (straight-alpha RGBA, top row first).
    void addRows(const uint8_t* rgba, int rowCount);
    // Sends the rows still waiting in the band; call after the last source row.
    void finish();

private:
    struct Tap {
        int source;
        float weight;
    };
    void addRow(const uint8_t* rgba);
    void completeRow();
    void flushBand();

    int sourceWidth_;
    int sourceHeight_;
    int width_;
    int height_;
    double rowsPerOutputRow_;
    BandSink sink_;
    int bandRows_;
    std::vector<std::vector<Tap>> columnTaps_;  // per output column: the source columns it covers
    // Per output pixel: colour weighted by alpha, alpha, and plain colour (what a wholly
    // transparent pixel keeps, so filtering across its edge blends the colour it had).
    static constexpr int kSums = 7;
    std::vector<float> scaledRow_;  // one source row resampled across
    std::vector<float> current_;    // the output row being summed
    int sourceRow_ = 0;
    int outputRow_ = 0;
    std::vector<uint8_t> band_;
    int bandFirstRow_ = 0;
    int bandCount_ = 0;
};

}  // namespace lx
