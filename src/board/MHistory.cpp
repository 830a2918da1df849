/*
 * Keeps the moves and a cursor: undo and redo shift only the cursor, and the pointers handed out
 * may dangle once the list changes.
 */
#include "board/MHistory.h"

#include <utility>

void MHistory::clear() {
    moves_.clear();
    done_ = 0;
}

void MHistory::record(MMove move) {
    // Drops the undone tail: with five moves and three done, the last two go.
    moves_.resize(done_);
    moves_.push_back(std::move(move));
    done_ = moves_.size();
}

MMove* MHistory::latest() {
    return done_ == 0 ? nullptr : &moves_[done_ - 1];
}

const MMove* MHistory::undo() {
    if (!canUndo()) {
        return nullptr;
    }
    return &moves_[--done_];
}

const MMove* MHistory::redo() {
    if (!canRedo()) {
        return nullptr;
    }
    return &moves_[done_++];
}

bool MHistory::restore(std::vector<MMove> moves, size_t done) {
    clear();
    if (done > moves.size()) {
        return false;
    }
    moves_ = std::move(moves);
    done_ = done;
    return true;
}
