/*
 * Searches depth first for an order of taking free pairs that leaves at most one tile. Each step
 * lists the tiles free now, takes a pair, recurses and puts the pair back, so present_ and the
 * board's destroyed flags change together and end as they began. Sets of tiles already tried are
 * kept in seen_, so different orders that reach the same set cost one search.
 */
#include "LeftoverSolver.h"

#include "board/MBoard.h"

#include <set>

namespace {

// Gives up (answers "not clearable") after this many board states: left-overs are few, so the
// bound is only reached by a pathological layout.
constexpr size_t kMaxStates = 200000;

class Search {
public:
    Search(MBoard& board, const std::vector<int>& ids) : board_(board), ids_(ids), present_(ids.size(), true) {}

    bool solve(size_t left) {
        if (left <= 1) {
            return true;
        }
        // A set met before has already failed, since a success ends the whole search at once.
        if (seen_.size() >= kMaxStates || !seen_.insert(present_).second) {
            return false;
        }
        std::vector<size_t> free;
        for (size_t i = 0; i < ids_.size(); ++i) {
            if (present_[i] && isFree(i)) {
                free.push_back(i);
            }
        }
        for (size_t a = 0; a < free.size(); ++a) {
            for (size_t b = a + 1; b < free.size(); ++b) {
                take(free[a], free[b], true);
                bool done = solve(left - 2);
                // Put back whether or not the search succeeded, so the caller's board is restored
                // before the answer returns.
                take(free[a], free[b], false);
                if (done) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    bool isFree(size_t i) const {
        const MTileState* tile = board_.tiles()[static_cast<size_t>(ids_[i])];
        return board_.checkTile(tile->x, tile->y, tile->z, false);
    }

    void take(size_t a, size_t b, bool removed) {
        for (size_t i : {a, b}) {
            present_[i] = !removed;
            board_.tiles()[static_cast<size_t>(ids_[i])]->destroyed = removed;
        }
    }

    MBoard& board_;
    const std::vector<int>& ids_;
    std::vector<bool> present_;
    std::set<std::vector<bool>> seen_;
};

}  // namespace

bool LeftoverSolver::clearable(MBoard& board, const std::vector<int>& leftoverIds) {
    return Search(board, leftoverIds).solve(leftoverIds.size());
}
