#pragma once

#include "board/MMove.h"
#include "common/LevelId.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One tile of a game in progress as the game file keeps it.
struct MSavedTile {
    bool destroyed = false;
    bool hinted = false;
    int matchId = -1;
    int faceId = -1;
    int variant = 0;

    bool operator==(const MSavedTile&) const = default;
};

// A game in progress, everything needed to come back to it as it was left: the level (a shipped
// one, or a layout file of the player's own by its path and layout digest), the play clock, the
// layout it was dealt on (tile count and digest of the layout file), every tile's face and state,
// and the undo history.
struct MSavedGame {
    LevelId level;    // of a layout file, its digest is layoutDigest
    int elapsed = 0;  // seconds on the play clock
    uint32_t layoutTiles = 0;
    uint64_t layoutDigest = 0;
    std::vector<MSavedTile> tiles;
    std::vector<MMove> moves;
    size_t doneMoves = 0;  // moves before the redo list

    bool operator==(const MSavedGame&) const = default;
};
