/*
 * Collects tiles one at a time and turns them into a finished layout. Each add checks range, tile
 * count and overlap before storing the tile both as a record and as a key in a set, which makes
 * the overlap test a few lookups instead of a scan. finish works on a copy of the records,
 * shifting, measuring and sorting them.
 */
#include "board/MLayoutBuilder.h"

#include <algorithm>
#include <string>
#include <tuple>

// Gives x and y 20 bits each, with z above them. A neighbour at -1 masks to 0xfffff, far above
// kMaxCoordinate, so probing past the edge matches no stored tile.
uint64_t MLayoutBuilder::key(int x, int y, int z) {
    return (uint64_t(uint32_t(z)) << 40) | (uint64_t(uint32_t(y) & 0xfffff) << 20) | (uint64_t(uint32_t(x)) & 0xfffff);
}

bool MLayoutBuilder::add(int x, int y, int z, int line, MLayoutTextError& error) {
    const std::string where =
        " (x " + std::to_string(x) + ", y " + std::to_string(y) + ", z " + std::to_string(z) + ")";
    if (x < 0 || y < 0 || z < 0 || x > kMaxCoordinate || y > kMaxCoordinate || z > kMaxCoordinate) {
        error = {line, 0, "a tile lies outside the largest board" + where};
        return false;
    }
    if (records_.size() >= MLayout::kMaxTiles) {
        error = {line, 0, "more than " + std::to_string(MLayout::kMaxTiles) + " tiles"};
        return false;
    }
    // A tile covers two by two half cells, so two of them overlap when both offsets are at most 1:
    // a tile at (4, 4) rules out (5, 3) but not (6, 4).
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (taken_.count(key(x + dx, y + dy, z)) != 0) {
                error = {line, 0, "a tile overlaps another one of its layer" + where};
                return false;
            }
        }
    }
    // Reached only after all checks, so a refused tile leaves the builder as it was. The range
    // check also makes the 16-bit casts lossless.
    taken_.insert(key(x, y, z));
    records_.push_back({uint16_t(x), uint16_t(y), uint16_t(z)});
    return true;
}

bool MLayoutBuilder::finish(MLayout& layout, MLayoutTextError& error) const {
    if (records_.size() < 2) {
        error = {0, 0, records_.empty() ? "no tiles" : "a single tile (a layout needs at least two)"};
        return false;
    }
    auto lowest = [this](uint16_t MLayoutRecord::*field) {
        uint16_t low = UINT16_MAX;
        for (const MLayoutRecord& record : records_) {
            low = std::min(low, record.*field);
        }
        return low;
    };
    const uint16_t x0 = lowest(&MLayoutRecord::x);
    const uint16_t y0 = lowest(&MLayoutRecord::y);
    const uint16_t z0 = lowest(&MLayoutRecord::z);
    // Clears whatever the caller's layout held, including its target time, which stays 0 here.
    layout = MLayout();
    layout.records = records_;
    for (MLayoutRecord& record : layout.records) {
        record.x = uint16_t(record.x - x0);
        record.y = uint16_t(record.y - y0);
        record.z = uint16_t(record.z - z0);
        // The 2 is the tile's own extent: tiles at x 3 and 9 move to 0 and 6, giving a width of 8.
        layout.width = std::max<uint16_t>(layout.width, uint16_t(record.x + 2));
        layout.height = std::max<uint16_t>(layout.height, uint16_t(record.y + 2));
        layout.layers = std::max<uint16_t>(layout.layers, uint16_t(record.z + 1));
    }
    // Bottom layer first, rows top down, as a compiled layout lists its tiles: the board draws
    // and scans them in this order.
    std::sort(layout.records.begin(), layout.records.end(), [](const MLayoutRecord& a, const MLayoutRecord& b) {
        return std::tie(a.z, a.y, a.x) < std::tie(b.z, b.y, b.x);
    });
    return true;
}
