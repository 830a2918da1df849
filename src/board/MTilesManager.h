#pragma once

#include "board/MBoard.h"
#include "board/MHistory.h"
#include "board/MSavedGame.h"
#include "board/MTile.h"
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/RefPtr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class MLayout;

namespace lx {
class Node;
}

// The board of the game being played: loads a level's layout, deals the faces, places the
// tiles, turns taps into selections and pairs, reshuffles a stuck board, shows hints, reports
// the cleared board, and draws layout previews for the level selection.
class MTilesManager {
public:
    static MTilesManager* getInstance();
    static void destroyInstance();

    // Between games: no board, no callback, nothing selected, fresh match ids.
    bool init();

    MTile* getFromMapTile(int x, int y, int z) const;
    bool isTile(int x, int y, int z, bool deal) const;
    // The free-tile rule in the chosen copy (deal true: the deal's copy).
    bool checkTile(int x, int y, int z, bool deal) const;
    // Removes a tile in the chosen copy and re-evaluates the neighbours it may free.
    void destroyTileByID(int id, bool deal);
    // Restarts the deal copy from the play copy and clears selection and hint looks.
    void sync();

    // Loads levelName + ".umm", deals and places the tiles on boardNode; callback runs when fewer
    // than two tiles remain. False, with one log line, when the layout is missing, damaged or
    // cannot be dealt: the manager then stays between games.
    bool startNewGame(const std::string& levelName, lx::Node* boardNode, std::function<void()> callback);
    // Comes back to a saved game of levelName on boardNode: its faces, removed tiles, hints and
    // history. False, with one log line, when the layout is missing or no longer the one the game
    // was dealt on (tile count and digest), or the game has no pair left; the manager then stays
    // between games.
    bool resumeGame(const std::string& levelName, lx::Node* boardNode, std::function<void()> callback,
                    const MSavedGame& saved);
    // Whether the saved game can be played on levelName's layout: there, readable, the one it was
    // dealt on (tile count and digest) and a history the rules can reach there. False, with the
    // reason and nothing logged, if not.
    static bool layoutFits(const std::string& levelName, const MSavedGame& saved, std::string& why);
    // The board part of the game in progress (layout, tiles, history) written into game, whose
    // storage is reused.
    void saveInto(MSavedGame& game) const;

    // Takes the tile sprites off the board and empties the manager; nothing without a game.
    void endGame();

    // 0..35 in a new random order.
    void initMatchID();
    // The deal on the deal copy; gives every tile still on the board a match id where it can.
    MDealResult shuffle();
    // Deals the remaining tiles again and shows their new faces. When they can no longer be
    // dealt they fly off the board and the end callback runs once they are gone.
    void reShuffle();

    // A tap at a point of the board node's space: hit test, selection and matching.
    void selectTileInPosition(const lx::Vec2& point);
    // Scales and centres the board node in the play area below its screen's header, as the
    // start of a game does; again when the screen changes shape.
    void fitBoard();
    // Whether a tile still on the board lies under the point (board space).
    bool hasTileAt(const lx::Vec2& point) const { return hitTest(point) != nullptr; }
    // Lights the tiles a removal freed; false (after calling the end callback) when fewer than
    // two tiles remain.
    bool redrawTile();
    // Whether a free matching pair exists; with show true also starts its hint pulse.
    bool showHint(bool show);
    // What a press of the hint button did.
    enum class HintPress {
        Nothing,      // no free pair to show
        Marked,       // a new pair marked: a hint is spent
        MarkedAgain,  // the pair the last hint marked is still there: it pulses afresh, for free
    };
    // The hint button's press: the pair still marked by the last hint pulses again; otherwise
    // marks left over from a pair broken up since are cleared and a new free pair is marked.
    HintPress pressHint();
    // The moves left: distinct free pairs with equal match ids (see MBoard::countFreePairs).
    int countMovesLeft() const { return grid.countFreePairs(); }

    // Puts the last pair back as it was before, with the faces from before the reshuffle that
    // followed it; false (nothing done) without a move to undo, or while tiles are flying.
    bool undo();
    // Takes the last undone pair again, with the faces its reshuffle dealt; false as for undo.
    bool redo();
    bool canUndo() const;
    bool canRedo() const;
    // A removed tile has not finished its flight yet.
    bool tilesFlying() const;
    const MHistory& getHistory() const { return history; }

    // Deals, creates and places the sprites of the game being started, and fits the board.
    void setTilesPosition();
    // A miniature of the layout levelName, added to parent and returned; switches the tile set
    // configuration to set 0.
    lx::Node* createPreview(const std::string& levelName, lx::Node* parent);

    // --- what the play screen and the tools read ---
    const std::vector<lx::RefPtr<MTile>>& getTiles() const { return tiles; }
    MTile* getFirstSelected() const { return firstSelected.get(); }
    lx::Node* getBoard() const { return board; }
    // The target time of the level last started, in seconds (the play screen stores it).
    int getTargetTime() const { return targetTime; }
    float getPreviewScale() const { return previewScale; }
    uint16_t getShadeLayers() const { return shadeLayers; }
    // Reshuffles and gives-up since the game started.
    int getReshuffleCount() const { return reshuffleCount; }
    bool hasGivenUp() const { return gaveUp; }
    // The last tiles are flying off and the end callback is still to come.
    bool isEndPending() const { return endPending; }
    // The digest of the layout file the board was dealt from (the one a saved game records).
    uint64_t getLayoutDigest() const { return layoutDigest; }

    // Runs after every pair taken, undone or redone while the game goes on (the play screen saves
    // the game and refreshes its undo button).
    void setMoveListener(std::function<void()> listener) { moveListener = std::move(listener); }

    // Whether the tap sounds play; the play screen answers from the player's sound setting.
    void setSoundCheck(std::function<bool()> check) { soundCheck = std::move(check); }
    // Whether the random source is re-seeded from the clock after the starting deal (the game
    // does; a tool that repeats games from a seed turns it off).
    void setReseedFromClock(bool reseed) { reseedFromClock = reseed; }

    lx::Node* board = nullptr;  // holds the tile sprites; not owned
    std::function<void()> endCallback;
    std::vector<int> matchIds;
    lx::RefPtr<MTile> firstSelected;
    lx::RefPtr<MTile> secondSelected;
    MBoard grid;  // the grid of tile cells and the rules on it
    std::vector<lx::RefPtr<MTile>> tiles;
    uint16_t maxX = 0;
    uint16_t maxY = 0;
    uint16_t shadeLayers = 0;
    uint16_t gridWidth = 0;
    uint16_t gridHeight = 0;
    uint16_t gridLayers = 0;
    float previewScale = 1.0f;

private:
    MTilesManager();

    // digest, when given, receives MGameFile::digest of the file. A layout missing or damaged
    // is logged.
    static bool readLayout(const std::string& levelName, MLayout& layout, uint64_t* digest = nullptr);
    // As readLayout, but what went wrong goes into why instead of the log.
    static bool readLayoutQuietly(const std::string& levelName, MLayout& layout, uint64_t* digest, std::string& why);
    void hideRemoved(MTile* tile);
    // The start a new and a resumed game share: the game's board, callback and layout facts,
    // fresh match ids and the tiles of layout (not yet dealt or placed).
    void beginGame(const MLayout& layout, uint64_t digest, lx::Node* boardNode, std::function<void()> callback);
    void buildTiles(const MLayout& layout);
    MTile* hitTest(const lx::Vec2& point) const;
    void takePair();
    void flyPairOff(MTile* first, MTile* second);
    void clearSelection();
    // Takes the hint look off every tile still on the board.
    void clearHintMarks();
    // Creates and places the sprites of every tile from its face and body variant; fits the board.
    void placeTiles();
    void showFace(MTile* tile, const MDealResult& deal);
    void refreshFace(MTile* tile);
    std::vector<MTileFace> facesLeft() const;
    void showFaces(const std::vector<MTileFace>& faces);
    void shadeBlockedTiles();
    lx::Color3B blockedShade(int layer) const;
    void playSound(const char* file) const;
    void takeRestAndEnd();
    void callEndCallback();
    void tellMove() const;

    int targetTime = 0;
    uint64_t layoutDigest = 0;
    int reshuffleCount = 0;
    bool gaveUp = false;
    bool endPending = false;
    bool reseedFromClock = true;
    std::function<bool()> soundCheck;
    std::function<void()> moveListener;
    MHistory history;
};
