#pragma once

#include "board/MLayout.h"
#include "board/MSavedGame.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The byte layout of the game file, little-endian: "LXGM", uint16 version (2), the level's layout
// file as a uint16 byte count and its path (none for a shipped level), int32 complexity, level
// (both 0 for a layout file) and elapsed seconds, uint32 layout tile count, uint64 layout digest,
// uint32 tile count and four bytes a tile (flags, match id, face, body variant), uint32 move count
// and done count, each move as uint16 pair ids and two counted lists of (uint16 id, int8 match
// id, int8 face), and a closing FNV-1a checksum (uint32) of everything before it. Version 1, still
// read, lacks the path: its games are all on shipped levels.
class MGameFile {
    // Magic, version, path count, complexity, level, elapsed, layout tile count and digest.
    static constexpr size_t kHeaderBytes = 32;

public:
    static constexpr uint16_t kVersion = 2;
    static constexpr uint16_t kFirstVersion = 1;
    // The longest layout file path kept: as long as a path the system opens may be.
    static constexpr size_t kMaxPathBytes = 4096;
    // A move without a reshuffle: its pair and two empty lists.
    static constexpr size_t kSmallestMoveBytes = 8;
    // The file of the longest history a board of tileCount tiles allows: every tile taken, and
    // a reshuffle after every pair listing each tile left twice.
    static constexpr size_t maxBytes(size_t tileCount) {
        const size_t moves = tileCount / 2;
        const size_t listed = moves * tileCount - moves * moves - moves;  // tiles left, over all moves
        return kHeaderBytes + kMaxPathBytes + 4 + 4 * tileCount + 8 + kSmallestMoveBytes * moves + 2 * 4 * listed + 4;
    }
    // The longest file of the largest layout: a reader never takes more than this (33.6 MB).
    static const size_t kMaxBytes;

    MGameFile() = delete;

    static std::vector<uint8_t> write(const MSavedGame& game);
    // The game the bytes hold; false, with the reason, when they are not a whole, consistent game
    // file of this version or the first (cut short, trailing bytes, wrong checksum, a layout file
    // not named as one, ids outside the board, more moves than half the tiles, a reshuffle list
    // not naming as many tiles as its move left).
    // Whether the rules allow the history is MGameReplay's question, on the layout.
    static bool read(const uint8_t* data, size_t size, MSavedGame& game, std::string& error);
    // FNV-1a (64 bits) of a layout file's bytes: whether a saved game still fits its layout.
    static uint64_t digest(const uint8_t* data, size_t size);
};

inline constexpr size_t MGameFile::kMaxBytes = MGameFile::maxBytes(MLayout::kMaxTiles);
