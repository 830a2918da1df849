#pragma once

#include "board/MBoard.h"
#include "board/MLayout.h"
#include "board/MTileState.h"

#include <vector>

class Random;

// A layout's board with plain tile records and no drawing: what the level tool, the tests and
// the deal benchmark play on.
class MStandaloneBoard {
public:
    MStandaloneBoard() = default;
    MStandaloneBoard(const MStandaloneBoard&) = delete;
    MStandaloneBoard& operator=(const MStandaloneBoard&) = delete;

    // Builds the grid and tiles of a valid layout, free flags set, nothing dealt.
    void load(const MLayout& layout);
    // load() and then the game's starting deal with fresh match ids from the generator.
    MDealResult deal(const MLayout& layout, Random& random);

    MBoard& board() { return board_; }
    const MBoard& board() const { return board_; }
    std::vector<MTileState>& tiles() { return tiles_; }

private:
    std::vector<MTileState> tiles_;
    MBoard board_;
};
