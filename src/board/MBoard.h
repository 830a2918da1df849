#pragma once

#include "board/MTileState.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class MLayout;
class Random;

// How a deal went: the pairs in the order they were dealt and how often it had to start over.
struct MDealResult {
    std::vector<std::pair<int, int>> pairs;  // tile ids, in deal order
    int restarts = 0;
    bool gaveUp = false;  // the restart bound was reached; the deal copy is back at the play state
    // An odd board's one tile left without a partner: the tile the level ends with. It keeps
    // match id -1, which matches nothing, and shows a face no other tile on the board shows.
    int loneTile = -1;
};

// The board rules without any drawing: the grid, the free-tile rule, removal in either copy,
// the deal, and the search for a free matching pair. The tiles are owned by the caller.
class MBoard {
public:
    static constexpr int kMatchIdCount = 36;
    // A deal that has to start over this often is given up: its board cannot be dealt.
    static constexpr int kMaxDealRestarts = 200;

    // Empties the board and sizes the grid for a layout of W x H x L.
    void reset(uint16_t gridWidth, uint16_t gridHeight, uint16_t gridLayers);
    void clear();
    // Registers a tile at its own cell and appends it to the list; its id must be the list size.
    void addTile(MTileState* tile);
    // Sets both copies of every tile's free flag from the rule, as a fresh game needs.
    void initActive();

    const std::vector<MTileState*>& tiles() const { return tiles_; }
    uint16_t gridWidth() const { return gridWidth_; }
    uint16_t gridHeight() const { return gridHeight_; }
    uint16_t gridLayers() const { return gridLayers_; }

    // The tile registered at (x, y, z) whatever its state; none outside the grid.
    MTileState* getFromMapTile(int x, int y, int z) const;
    bool isTile(int x, int y, int z, bool deal) const;
    // The free-tile rule: not covered from the layer above and open on at least one long side.
    bool checkTile(int x, int y, int z, bool deal) const;
    // Removes the tile in the chosen copy and re-evaluates the neighbours it may have freed.
    void destroyTileByID(int id, bool deal);
    // Puts a tile removed in play back and re-evaluates the neighbours it may block again.
    void restoreTileByID(int id);
    // Restarts the deal copy from the play copy: tiles removed in play are removed there too and
    // keep their match ids.
    void sync();
    // Deals match ids by playing the board through on the deal copy; pair n takes matchIds[n % 36].
    MDealResult shuffle(const std::vector<int>& matchIds, Random& random);
    // The free pair a hint shows: the latest free tile in list order with a later free partner of
    // equal match id, and the first such partner. Tiles already hinted are skipped when asked.
    std::optional<std::pair<int, int>> findFreePair(bool skipHinted) const;
    // The pair the last hint marked, while both its tiles are still free on the board.
    std::optional<std::pair<int, int>> findHintedPair() const;
    // The moves left: the distinct pairs of free tiles with equal match ids (three free tiles of
    // one kind make three). A tile without a match id (never dealt, or an odd board's lone tile)
    // pairs with nothing.
    int countFreePairs() const;
    // How many tiles taking the pair in play would free; the board is left as it was.
    int countFreedByPair(int first, int second);
    // Tiles not removed in the chosen copy.
    int remaining(bool deal) const;

    // 0..35 in a random order, as each game draws them.
    static std::vector<int> makeMatchIds(Random& random);
    // The face a tile shows for its match id; a tile never dealt (-1) joins group 35 first.
    static int chooseFace(int& matchId, Random& random);
    // The face a tile shows after the deal: chooseFace(), but the deal's lone tile keeps its -1
    // and shows a kind no other tile still on the board has (group 35's faces when none is free).
    int dealtFace(MTileState& tile, const MDealResult& deal, Random& random) const;
    // Two different tiles are taken together when their match ids are equal; the lone tile's -1
    // matches nothing.
    static bool matches(const MTileState& a, const MTileState& b);

private:
    // A tile's neighbours by id, found once per game so the deal's many re-evaluations need no
    // grid look-ups: the tiles that may cover it, its two long sides, and the tiles its removal
    // may free (its side cells and the nine cells below).
    struct Links {
        int32_t covers[9];
        int32_t sides[2][3];
        int32_t affects[15];
        uint8_t coverCount = 0;
        uint8_t sideCount[2] = {0, 0};
        uint8_t affectCount = 0;
    };

    size_t cellIndex(int x, int y, int z) const;
    void linkTiles();
    bool isFreeLinked(size_t id, bool deal) const;
    // Appends, in list order, the free undealt tiles the last removals uncovered.
    void scanCandidates(std::vector<int>& candidates);
    int dealOnePick(std::vector<int>& candidates, int matchId, Random& random);
    bool dealEndsAfterEmptyList(std::vector<int>& candidates);
    void startDealAttempt(std::vector<int>& candidates);
    bool onlyLastTileLeft(const std::vector<int>& candidates) const;
    int findLoneTile() const;
    int loneFace(int loneId, Random& random) const;

    std::vector<MTileState*> grid_;
    std::vector<MTileState*> tiles_;
    std::vector<Links> links_;
    uint16_t gridWidth_ = 0;
    uint16_t gridHeight_ = 0;
    uint16_t gridLayers_ = 0;
    // Deal bookkeeping: tiles freed in the deal copy since the last scan, and tiles left.
    std::vector<int> freedSinceScan_;
    bool trackFreed_ = false;
    int dealRemaining_ = 0;
};
