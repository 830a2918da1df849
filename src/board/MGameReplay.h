#pragma once

#include <string>

class MLayout;
struct MSavedGame;

// Whether a saved game is one the rules can reach on its layout. The file's own checks see its
// shape; this plays its history back from the first move: every tile in at most one move, both
// tiles of a pair free and of one match id at their turn, and each reshuffle naming the tiles
// left with the faces they showed before it. What an edited or damaged file claims beyond that
// (tiles gone with no move behind them, a redo of a covered tile) never reaches the board.
class MGameReplay {
public:
    MGameReplay() = delete;

    // False, with the reason, when the game cannot have come from play on this layout.
    static bool check(const MLayout& layout, const MSavedGame& game, std::string& error);
};
