#pragma once

#include "board/MSavedGame.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The byte layout of the game file, little-endian: "LXGM", uint16 version (1), int32 complexity,
// level and elapsed seconds, uint32 layout tile count, uint64 layout digest, uint32 tile count and
// four bytes a tile (flags, match id, face, body variant), uint32 move count and done count, each
// move as uint16 pair ids and two counted lists of (uint16 id, int8 match id, int8 face), and a
// closing FNV-1a checksum (uint32) of everything before it.
class MGameFile {
public:
    static constexpr uint16_t kVersion = 1;
    // Bigger than any game file a layout can make: a reader never takes more than this.
    static constexpr size_t kMaxBytes = 16u << 20;

    MGameFile() = delete;

    static std::vector<uint8_t> write(const MSavedGame& game);
    // The game the bytes hold; false, with the reason, when they are not a whole, consistent game
    // file of this version (cut short, trailing bytes, wrong checksum, ids outside the board).
    static bool read(const uint8_t* data, size_t size, MSavedGame& game, std::string& error);
    // FNV-1a (64 bits) of a layout file's bytes: whether a saved game still fits its layout.
    static uint64_t digest(const uint8_t* data, size_t size);
};
