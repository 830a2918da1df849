#pragma once

#include <cstdint>
#include <vector>

// The face a tile was dealt: its match id and the picture that shows it. Four bytes, as in the
// game file: a history with a reshuffle after every move keeps thousands of these a move.
struct MTileFace {
    uint16_t id = 0;
    int8_t matchId = -1;
    int8_t face = -1;

    bool operator==(const MTileFace&) const = default;
};

// One pair the player took, and the faces around the reshuffle that followed it, if one did:
// what an undo needs to put the board back and a redo to take the pair again.
struct MMove {
    int first = -1;
    int second = -1;
    std::vector<MTileFace> beforeReshuffle;  // the tiles left and their faces; empty without a reshuffle
    std::vector<MTileFace> afterReshuffle;   // the faces the reshuffle dealt them

    bool operator==(const MMove&) const = default;
};
