/*
 * Decodes and encodes the binary layout format and judges whether a layout can be played. read()
 * accepts any data long enough for the header, so its values may be unusable until problems() has
 * checked them; load() runs the two in that order. toBytes() writes to the offsets read() takes
 * its values from.
 */
#include "board/MLayout.h"

#include <algorithm>
#include <unordered_set>

namespace {

uint16_t readU16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// The buffer must already reach offset + 1; nothing is grown here.
void writeU16(std::vector<uint8_t>& out, size_t offset, uint16_t value) {
    out[offset] = static_cast<uint8_t>(value & 0xFF);
    out[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// Packs a cell into one number: z from bit 40, x from bit 20, y below. The + 2 keeps a neighbour
// at -1 from turning negative, and the largest value, 65536 + 2, still fits in 20 bits.
uint64_t cellKey(int x, int y, int z) {
    return (static_cast<uint64_t>(z) << 40) | (static_cast<uint64_t>(x + 2) << 20) | static_cast<uint64_t>(y + 2);
}

std::string recordText(size_t index, const MLayoutRecord& r) {
    return "record " + std::to_string(index) + " (x " + std::to_string(r.x) + ", y " + std::to_string(r.y) + ", z " +
           std::to_string(r.z) + ")";
}

}  // namespace

bool MLayout::read(const uint8_t* data, size_t size, std::string* error) {
    records.clear();
    if (data == nullptr || size < kHeaderSize) {
        if (error) {
            *error =
                "shorter than the " + std::to_string(kHeaderSize) + "-byte header (" + std::to_string(size) + " bytes)";
        }
        return false;
    }
    // The header bytes at 0, 8 and 12 are skipped, so a layout read and written again loses what
    // they held.
    width = readU16(data + 2);
    height = readU16(data + 4);
    layers = readU16(data + 6);
    targetTime = readU16(data + 10);
    // The division drops a trailing fragment: 35 bytes leave 21 after the header, which gives 2
    // records and 5 ignored bytes.
    size_t count = (size - kHeaderSize) / kRecordSize;
    records.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        const uint8_t* record = data + kHeaderSize + k * kRecordSize;
        records.push_back({readU16(record), readU16(record + 2), readU16(record + 4)});
    }
    return true;
}

std::vector<std::string> MLayout::problems() const {
    std::vector<std::string> found;
    // Widened to 64 bits before multiplying, as three 16-bit extents can exceed 32 bits.
    uint64_t cells = (uint64_t(width) + 4) * (uint64_t(height) + 4) * uint64_t(layers);
    if (cells > kMaxGridCells) {
        found.push_back("grid " + std::to_string(width) + " x " + std::to_string(height) + " x " +
                        std::to_string(layers) + " is too large");
    }
    if (records.empty()) {
        found.push_back("holds no tiles");
        return found;
    }
    if (records.size() < 2) {
        found.push_back("holds a single tile: there is no pair to take, so the level could never end");
        return found;
    }
    // Returning here keeps the loop below, and the list of complaints it can build, bounded by
    // kMaxTiles.
    if (records.size() > kMaxTiles) {
        found.push_back("holds " + std::to_string(records.size()) + " tiles, more than the " +
                        std::to_string(kMaxTiles) + " a layout may have");
        return found;
    }
    std::unordered_set<uint64_t> taken;
    taken.reserve(records.size() * 2);
    for (size_t k = 0; k < records.size(); ++k) {
        const MLayoutRecord& r = records[k];
        if (r.x >= width || r.y > height || r.z >= layers) {
            found.push_back(recordText(k, r) + " lies outside the grid " + std::to_string(width) + " x " +
                            std::to_string(height) + " x " + std::to_string(layers));
            continue;
        }
        bool overlaps = false;
        // A tile covers 2 x 2 cells, so two of one layer collide when their corners differ by less
        // than 2 in both x and y: (4, 4) hits (5, 5) but not (6, 4). Only earlier records are in
        // the set, so the later one of a pair is reported.
        for (int dx = -1; dx <= 1 && !overlaps; ++dx) {
            for (int dy = -1; dy <= 1 && !overlaps; ++dy) {
                overlaps = taken.count(cellKey(r.x + dx, r.y + dy, r.z)) != 0;
            }
        }
        if (overlaps) {
            found.push_back(recordText(k, r) + " overlaps another tile of its layer");
            continue;
        }
        // Refused records never get here, so they cause no further complaints about their
        // neighbours.
        taken.insert(cellKey(r.x, r.y, r.z));
    }
    if (maxX() == 0) {
        found.push_back("every tile has x = 0 (the board has no width)");
    }
    if (maxY() == 0) {
        found.push_back("every tile has y = 0 (the board has no height)");
    }
    return found;
}

bool MLayout::load(const uint8_t* data, size_t size, std::string* error) {
    if (!read(data, size, error)) {
        return false;
    }
    std::vector<std::string> found = problems();
    if (!found.empty() && error) {
        *error = found.front();
    }
    return found.empty();
}

std::vector<uint8_t> MLayout::toBytes() const {
    std::vector<uint8_t> out(kHeaderSize + records.size() * kRecordSize, 0);
    writeU16(out, 2, width);
    writeU16(out, 4, height);
    writeU16(out, 6, layers);
    writeU16(out, 10, targetTime);
    for (size_t k = 0; k < records.size(); ++k) {
        size_t offset = kHeaderSize + k * kRecordSize;
        writeU16(out, offset, records[k].x);
        writeU16(out, offset + 2, records[k].y);
        writeU16(out, offset + 4, records[k].z);
    }
    return out;
}

uint16_t MLayout::maxX() const {
    uint16_t best = 0;
    for (const MLayoutRecord& r : records) {
        best = std::max(best, r.x);
    }
    return best;
}

uint16_t MLayout::maxY() const {
    uint16_t best = 0;
    for (const MLayoutRecord& r : records) {
        best = std::max(best, r.y);
    }
    return best;
}

int MLayout::drawOrder(int x, int y, int z) {
    // Unsigned arithmetic wraps like the 32-bit sum it stands for, without overflow faults.
    auto ux = static_cast<uint32_t>(x);
    auto uy = static_cast<uint32_t>(y);
    auto uz = static_cast<uint32_t>(z);
    // Tile (0, 0, 0) gets (1 + 4 + 4) * 1 + 1 = 10 and (0, 0, 1) gets 9 * 2 + 1 = 19. Swapping x
    // and y changes nothing: (1, 0, 0) and (0, 1, 0) both get 16.
    uint32_t order = ((ux + 1) * (uy + 1) + (ux + 2) * (ux + 2) + (uy + 2) * (uy + 2)) * (uz * uz + 1) + 1;
    return static_cast<int>(order);
}

uint16_t MLayout::shadeLayers() const {
    // Looks at the last record only, not the highest z, so the result depends on the record order.
    return records.empty() ? 0 : static_cast<uint16_t>(records.back().z + 1);
}
