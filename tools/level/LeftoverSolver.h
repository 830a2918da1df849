#pragma once

#include <vector>

class MBoard;

// Decides whether the tiles a deal left without a face (they all match one another) can be
// taken off in pairs of free tiles once every dealt pair is gone, down to at most one tile.
class LeftoverSolver {
public:
    // The board's play copy must hold only the left-over tiles; it is restored afterwards.
    static bool clearable(MBoard& board, const std::vector<int>& leftoverIds);
};
