#pragma once

#include "board/MLayout.h"
#include "board/MLayoutText.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

// Gathers the tiles a foreign layout file places, one by one with the line that placed them, and
// turns them into a layout of ours: refuses a tile that overlaps one placed before on its layer
// or one past the tile limit, moves the whole to the grid's corner and orders the records as
// the game's own files are.
class MLayoutBuilder {
public:
    // Half-tile cells at most a coordinate may lie from the origin, so the grid stays in range.
    static constexpr int kMaxCoordinate = 4096;

    // Places a tile whose top-left corner lies at half-tile column x, row y, on layer z.
    bool add(int x, int y, int z, int line, MLayoutTextError& error);
    // The layout of every tile placed; false when there are fewer than two.
    bool finish(MLayout& layout, MLayoutTextError& error) const;
    size_t size() const { return records_.size(); }

private:
    static uint64_t key(int x, int y, int z);

    std::vector<MLayoutRecord> records_;
    std::unordered_set<uint64_t> taken_;
};
