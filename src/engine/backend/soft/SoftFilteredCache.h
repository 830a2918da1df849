#pragma once
// Pictures the CPU renderer draws upright at the same place, scale and fraction of a pixel frame
// after frame (the menu's stars, mountains and logo, a button at rest) are filtered once: the
// filtered texel of each pixel they cover is kept (8.8 channels, before the colour and the
// blend, exactly as the pixel loops make it), and later frames only tint and blend those. Only
// the runs of pixels that are not transparent are kept, so a sheet of stars costs little. A
// picture is kept once eight frames in a row have drawn it at the same place; one that moves
// never is, since its place is part of what it is kept by, so a slow drift (a cloud a step every
// few frames) is filtered at each of its steps as before and neither judders nor snaps.
//
// The least recently drawn go first beyond the capacity (16 MB at 1280 x 960, in proportion to
// the window's pixels), never one drawn in this frame; a picture that finds no room is filtered
// as it is drawn. Everything goes when the window's size changes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lx {

class SoftFilteredCache {
public:
    // What a draw is kept by: the picture as stored, and where and how its texels fall on the
    // target's pixels.
    struct Key {
        unsigned long long picture = 0;  // Texture2D id
        unsigned int version = 0;
        int storedWidth = 0;
        int storedHeight = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the quad's pixels inside the target
        // The texture coordinates over the pixels: u = uAt + uDx x, v = vAt + vDy y.
        double uAt = 0.0, uDx = 0.0, vAt = 0.0, vDy = 0.0;
        bool rowsRunDown = false;
        bool operator==(const Key& other) const;
    };
    // A run of pixels of a row that are not all transparent, and where its lanes start.
    struct Run {
        int x = 0;
        int count = 0;
        size_t lanes = 0;  // index of its first lane (4 a pixel)
    };
    // A kept picture: for each of its rows, its runs.
    struct Picture {
        Key key;
        std::vector<uint32_t> firstRun;  // a row's first run; one more at the end
        std::vector<Run> runs;
        std::vector<uint16_t> lanes;
        unsigned lastFrame = 0;
        size_t bytes() const;
    };

    static constexpr size_t kBytesAt1280x960 = size_t{16} << 20;
    // The capacity for a window of so many pixels.
    static size_t capacityFor(int width, int height);

    void setCapacity(size_t bytes);
    size_t capacity() const { return capacity_; }
    size_t bytes() const { return bytes_; }
    size_t pictures() const { return pictures_.size(); }
    void clear();

    // A new frame (its parts drawn one after the other belong to it); pictures not drawn for a
    // couple of seconds of frames go.
    void beginFrame();
    static constexpr unsigned kSteadyFrames = 8;

    // The kept picture of the key, or null; either way the key counts as drawn in this frame.
    const Picture* find(const Key& key);
    // Whether this frame and the kSteadyFrames - 1 before it drew the key (worth keeping).
    bool drawnSteadily(const Key& key) const;
    // Whether a picture of so many pixels could ever be kept. One that would outgrow the
    // capacity with all of them drawn is never filtered: it would only be thrown away (and, in
    // the browser, leave its peak in a heap that never shrinks).
    bool couldKeep(size_t pixels) const { return pixels * 4 * sizeof(uint16_t) <= capacity_; }
    // Keeps a picture (its key, runs and lanes filled in) when there is room for it once the
    // least recently drawn ones not drawn in this frame are gone; null when there is not.
    const Picture* keep(Picture picture);

private:
    void dropOldestUntil(size_t bytes);

    std::vector<Picture> pictures_;
    // Keys not kept drawn in the last frame or this one, and since when in every frame.
    struct Seen {
        Key key;
        unsigned first = 0;
        unsigned last = 0;
    };
    std::vector<Seen> seen_;
    size_t capacity_ = kBytesAt1280x960;
    size_t bytes_ = 0;
    unsigned frame_ = 1;
};

}  // namespace lx
