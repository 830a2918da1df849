/*
 * Plays a saved game's history on a board of its own to tell whether the rules allow it. The board
 * starts with the saved faces, loses the pairs of the done moves, is undone back to the deal, and
 * then has the whole history played forward. These steps share that one board, so each depends on
 * the state the one before left, and their order is fixed. The first check that fails ends the
 * replay and gives the reason.
 */
#include "board/MGameReplay.h"

#include "board/MLayout.h"
#include "board/MSavedGame.h"
#include "board/MStandaloneBoard.h"

#include <vector>

namespace {

// The board of a saved game as its history is played back and forth.
class Replay {
public:
    // The saved destroyed flags are not copied: takeDonePairs() removes tiles by the moves alone.
    // The match ids and faces are the latest ones, which undoAll() takes back to the dealt ones.
    // The saved game must outlive the replay, which keeps a reference to it.
    Replay(const MLayout& layout, const MSavedGame& game) : game_(game) {
        board_.load(layout);
        for (size_t k = 0; k < game.tiles.size(); ++k) {
            MTileState& tile = board_.tiles()[k];
            tile.matchId = game.tiles[k].matchId;
            tile.faceId = game.tiles[k].faceId;
        }
    }

    bool eachTileInOneMove(std::string& error) const {
        std::vector<bool> taken(game_.tiles.size(), false);
        for (const MMove& move : game_.moves) {
            for (int id : {move.first, move.second}) {
                if (taken[static_cast<size_t>(id)]) {
                    error = "tile " + std::to_string(id) + " is taken by two moves";
                    return false;
                }
                taken[static_cast<size_t>(id)] = true;
            }
        }
        return true;
    }

    // The board as the file leaves it: the pairs of the done moves taken.
    void takeDonePairs() {
        for (size_t k = 0; k < game_.doneMoves; ++k) {
            board_.board().destroyTileByID(game_.moves[k].first, false);
            board_.board().destroyTileByID(game_.moves[k].second, false);
        }
    }

    // Undoes every done move, as the undo button does, back to the board as it was dealt.
    bool undoAll(std::string& error) {
        // k is lowered after the test, so 3 done moves give 2, 1, 0, and no done moves give no
        // pass at all.
        for (size_t k = game_.doneMoves; k-- > 0;) {
            const MMove& move = game_.moves[k];
            // The check has to come before the pair returns, because a reshuffle's lists name just
            // the tiles left without it.
            if (!showsFaces(move.afterReshuffle)) {
                error = "move " + std::to_string(k + 1) + " does not leave the faces its reshuffle dealt";
                return false;
            }
            setFaces(move.beforeReshuffle);
            board_.board().restoreTileByID(move.second);
            board_.board().restoreTileByID(move.first);
        }
        return true;
    }

    // Plays every move, the undone ones too, as a player taking the pairs would.
    bool playAll(std::string& error) {
        for (size_t k = 0; k < game_.moves.size(); ++k) {
            const MMove& move = game_.moves[k];
            const std::string which = "move " + std::to_string(k + 1);
            const MTileState& first = tile(move.first);
            const MTileState& second = tile(move.second);
            // Both tiles must be free before either goes, so a tile that only its partner's
            // removal would free is refused.
            if (first.destroyed || second.destroyed || !first.active || !second.active) {
                error = which + " takes a tile that is not free at its turn";
                return false;
            }
            if (first.matchId != second.matchId) {
                error = which + " takes two tiles that do not match";
                return false;
            }
            board_.board().destroyTileByID(move.first, false);
            board_.board().destroyTileByID(move.second, false);
            if (!showsFaces(move.beforeReshuffle)) {
                error = which + " does not name the faces its reshuffle found";
                return false;
            }
            // The list before the reshuffle has just been matched with the board, so equal ids
            // make the list after it name the tiles left too. An empty list passes only with
            // another empty one.
            if (!namesSameTiles(move.beforeReshuffle, move.afterReshuffle)) {
                error = which + " reshuffles other tiles than those left";
                return false;
            }
            setFaces(move.afterReshuffle);
        }
        return true;
    }

private:
    MTileState& tile(int id) { return board_.tiles()[static_cast<size_t>(id)]; }

    // The faces list names exactly the tiles left, in board order, with the faces they show.
    // An empty list (no reshuffle) shows anything.
    bool showsFaces(const std::vector<MTileFace>& faces) {
        if (faces.empty()) {
            return true;
        }
        size_t next = 0;
        for (const MTileState& state : board_.tiles()) {
            if (state.destroyed) {
                continue;
            }
            // With 5 tiles left and 4 entries the fifth tile fails here; with 4 tiles and 5
            // entries the loop ends and the last comparison fails.
            if (next == faces.size()) {
                return false;
            }
            const MTileFace& face = faces[next++];
            if (face.id != state.id || face.matchId != state.matchId || face.face != state.faceId) {
                return false;
            }
        }
        return next == faces.size();
    }

    static bool namesSameTiles(const std::vector<MTileFace>& a, const std::vector<MTileFace>& b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t k = 0; k < a.size(); ++k) {
            if (a[k].id != b[k].id) {
                return false;
            }
        }
        return true;
    }

    void setFaces(const std::vector<MTileFace>& faces) {
        for (const MTileFace& face : faces) {
            tile(face.id).matchId = face.matchId;
            tile(face.id).faceId = face.face;
        }
    }

    const MSavedGame& game_;
    MStandaloneBoard board_;
};

}  // namespace

bool MGameReplay::check(const MLayout& layout, const MSavedGame& game, std::string& error) {
    // Equal sizes let the constructor index board and saved tiles alike, and the bound on
    // doneMoves keeps the loops over done moves inside the history.
    if (game.tiles.size() != layout.records.size() || game.doneMoves > game.moves.size()) {
        error = "its tiles are not those of the layout";
        return false;
    }
    Replay replay(layout, game);
    replay.takeDonePairs();
    return replay.eachTileInOneMove(error) && replay.undoAll(error) && replay.playAll(error);
}
