#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One tile's place in a layout: half-tile column and row, and layer.
struct MLayoutRecord {
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t z = 0;
};

// A level layout file (".umm"): a 14-byte header of little-endian 16-bit fields followed by
// 8-byte tile records up to the end of the file.
class MLayout {
public:
    static constexpr size_t kHeaderSize = 14;
    static constexpr size_t kRecordSize = 8;
    // Cells of the board grid ((W + 4) x (H + 4) x L) beyond which a layout is refused, so a
    // damaged header can never make the board allocate gigabytes.
    static constexpr uint64_t kMaxGridCells = 1u << 22;
    // Tiles beyond which a layout is refused: ten times the largest real layout, so that the
    // deal and the hint search (which grow with the square of the count) stay instant.
    static constexpr size_t kMaxTiles = 4096;
    // The largest file a readable layout can be: the header, kMaxTiles records and a fragment.
    static constexpr size_t kMaxFileBytes = kHeaderSize + kMaxTiles * kRecordSize + kRecordSize - 1;

    uint16_t width = 0;       // W: grid extent in half-tile columns
    uint16_t height = 0;      // H: grid extent in half-tile rows
    uint16_t layers = 0;      // L: layer count of the grid
    uint16_t targetTime = 0;  // seconds the level allows
    std::vector<MLayoutRecord> records;

    // Reads header and records; false (with the reason) only when the data is shorter than the
    // header. A trailing fragment shorter than a record is ignored.
    bool read(const uint8_t* data, size_t size, std::string* error = nullptr);
    // The reasons this layout cannot be played (empty when it can): fewer than two tiles (no
    // pair to take), more than kMaxTiles, a record outside the grid, two tiles of one layer
    // overlapping, all x or all y zero, an oversized grid.
    std::vector<std::string> problems() const;
    // read() and problems() together; error holds the first reason.
    bool load(const uint8_t* data, size_t size, std::string* error = nullptr);
    // The file bytes of this layout; the unread header fields and record padding are zero.
    std::vector<uint8_t> toBytes() const;

    uint16_t maxX() const;
    uint16_t maxY() const;
    // z of the last record plus 1: the layer count used to shade blocked tiles.
    uint16_t shadeLayers() const;

    // Drawing order of a tile among its siblings: later rows, columns and layers draw on top.
    // The board and every picture of a layout draw in this order.
    static int drawOrder(int x, int y, int z);
};
