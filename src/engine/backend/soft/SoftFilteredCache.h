#pragma once
// Pictures the CPU renderer draws upright at the same place and size frame after frame (the menu's
// landscape, a dialog's board at rest, the panels behind the level row) are filtered once: the
// filtered texel of every pixel they cover (a word, before the colour and the blend) is kept, and
// later frames copy them through the colour and the blend instead of filtering again. A picture
// is kept from the second frame in a row that draws it so; one that moves or scales never is. The
// key is the picture's exact corners (positions and texture coordinates), so a slow drift is
// filtered at each of its sub-pixel steps: it neither judders nor snaps. Such pictures are drawn
// through the same filtered words when they are not kept, so keeping one changes no pixel.
//
// The least recently drawn go first beyond the capacity (16 MB for a 1280 x 960 window, in
// proportion to the window's pixels), but never one drawn in this frame or the last: a picture
// that finds no room is filtered as it is drawn. Everything goes when the window's scale changes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backend/soft/SoftRasterizer.h"

namespace lx {

class SoftFilteredCache {
public:
    // What a draw is kept by: the picture's id, version and texel size, the target's id, size and
    // row order, and the quad's four corners (x, y, u, v), all as exact bits.
    using Key = std::array<uint32_t, 26>;
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };

    // A picture's filtered texels: a word a pixel, rows of the area's width.
    struct Picture {
        SoftRect area;  // in the target's pixels
        std::vector<uint32_t> words;
    };

    static constexpr size_t kBytesAt1280x960 = size_t{16} << 20;
    // The capacity for a window of so many pixels.
    static size_t capacityFor(int width, int height);

    // Drops the least recently used pictures beyond `bytes`.
    void setCapacity(size_t bytes);
    size_t capacity() const { return capacity_; }
    size_t bytes() const { return bytes_; }
    size_t pictures() const { return entries_.size(); }
    void clear();

    // A new frame: what the last one drew is remembered until the end of this one.
    void beginFrame();
    // The kept picture of the key (now the most recently used), or null; either way the key is
    // noted as drawn in this frame.
    const Picture* find(const Key& key);
    // Whether the frame before this one drew the key.
    bool drawnLastFrame(const Key& key) const;
    // Drops pictures not drawn in this frame or the last, the least recently used first, until
    // `bytes` more fit; false when they cannot.
    bool makeRoom(size_t bytes);
    // Keeps the picture drawn in this frame (after makeRoom said it fits); null when it does not.
    const Picture* keep(const Key& key, Picture picture);
    // Every picture made from the texture of this id goes (its pixels changed or it is gone).
    void dropPicturesOf(uint64_t pictureId);

    static uint64_t pictureIdOf(const Key& key);

private:
    struct Entry {
        Key key;
        Picture picture;
        unsigned lastFrame = 0;  // the frame that last drew it
    };
    static size_t bytesOf(const Picture& picture);
    void dropOldestBeyond(size_t bytes);
    void drop(std::list<Entry>::iterator entry);

    std::list<Entry> entries_;  // the most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> byKey_;
    std::unordered_set<size_t> drawnThisFrame_;  // keys' hashes
    std::unordered_set<size_t> drawnLastFrame_;
    size_t capacity_ = kBytesAt1280x960;
    size_t bytes_ = 0;
    unsigned frame_ = 0;
};

}  // namespace lx
