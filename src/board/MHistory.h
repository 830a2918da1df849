#pragma once

#include "board/MMove.h"

#include <cstddef>
#include <vector>

// The pairs taken in a level, in order, with a cursor: the moves before it can be undone, the
// moves after it (those undone since the last new pair) can be redone.
class MHistory {
public:
    void clear();
    // A new pair: the moves that were undone can no longer be redone.
    void record(MMove move);
    // The move recorded last, to attach the reshuffle that followed it; none when empty.
    MMove* latest();

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < moves_.size(); }
    // Steps back over the last done move and returns it; none when nothing is done.
    const MMove* undo();
    // Steps forward over the first undone move and returns it; none when nothing is undone.
    const MMove* redo();

    const std::vector<MMove>& moves() const { return moves_; }
    // How many of the moves are done; the rest wait for a redo.
    size_t doneCount() const { return done_; }
    // Takes over a saved history; false, with the history left empty, when done exceeds the moves.
    bool restore(std::vector<MMove> moves, size_t done);

private:
    std::vector<MMove> moves_;
    size_t done_ = 0;
};
