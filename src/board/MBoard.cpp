/*
 * Keeps the tiles of a layered board, works out which are free to take, and deals them matching
 * faces. A tile carries two states, one for play and one for a rehearsal used while dealing; the
 * `deal` flag picks between them. The calls go in order: reset(), addTile() for the tiles, then
 * initActive(), which links neighbours so that a removal rechecks only the tiles it can affect.
 * shuffle() clears the rehearsal board pair by pair and gives the two tiles of a pair one match
 * id, so a finished deal can be played out in that same order.
 */
#include "board/MBoard.h"

#include "common/Random.h"

#include <algorithm>
#include <cassert>
#include <numeric>

// Two spare cells on every side in x and y let neighbour lookups run past the edge and find an
// empty cell. A 10 x 8 board of 3 layers takes 14 * 12 * 3 = 504 cells.
void MBoard::reset(uint16_t gridWidth, uint16_t gridHeight, uint16_t gridLayers) {
    clear();
    gridWidth_ = gridWidth;
    gridHeight_ = gridHeight;
    gridLayers_ = gridLayers;
    grid_.assign((size_t(gridWidth) + 4) * (size_t(gridHeight) + 4) * size_t(gridLayers), nullptr);
}

void MBoard::clear() {
    grid_.clear();
    tiles_.clear();
    links_.clear();
    gridWidth_ = gridHeight_ = gridLayers_ = 0;
    freedSinceScan_.clear();
    trackFreed_ = false;
    dealRemaining_ = 0;
}

// The layer varies fastest, then y, then x. On a 10 x 8 board of 3 layers, (11, 9, 2) gives (13 *
// 12 + 11) * 3 + 2 = 503, the last cell. The range is not checked here.
size_t MBoard::cellIndex(int x, int y, int z) const {
    return ((size_t(x) + 2) * (size_t(gridHeight_) + 4) + size_t(y) + 2) * gridLayers_ + size_t(z);
}

// The id must equal the tile's index in tiles_, because the links store ids and use them as
// indexes. The links are emptied since they lack the new tile, so initActive() has to run again.
void MBoard::addTile(MTileState* tile) {
    assert(tile != nullptr && tile->id == static_cast<int>(tiles_.size()));
    assert(tile->x < gridWidth_ && tile->y <= gridHeight_ && tile->z < gridLayers_);
    grid_[cellIndex(tile->x, tile->y, tile->z)] = tile;
    tiles_.push_back(tile);
    links_.clear();
}

// A tile spans two cells each way, so one on the next layer whose x and y differ by at most 1
// overlaps it. `covers` and `sides` decide whether this tile is free; `affects` lists the tiles to
// recheck when this one goes or returns.
void MBoard::linkTiles() {
    links_.assign(tiles_.size(), Links());
    auto idAt = [this](int x, int y, int z) {
        const MTileState* tile = getFromMapTile(x, y, z);
        return tile == nullptr ? -1 : tile->id;
    };
    for (size_t k = 0; k < tiles_.size(); ++k) {
        const int x = tiles_[k]->x;
        const int y = tiles_[k]->y;
        const int z = tiles_[k]->z;
        Links& links = links_[k];
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (int above = idAt(x + dx, y + dy, z + 1); above >= 0) {
                    links.covers[links.coverCount++] = above;
                }
                if (int below = z > 0 ? idAt(x + dx, y + dy, z - 1) : -1; below >= 0) {
                    links.affects[links.affectCount++] = below;
                }
            }
        }
        for (int side = 0; side < 2; ++side) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (int neighbour = idAt(side == 0 ? x - 2 : x + 2, y + dy, z); neighbour >= 0) {
                    links.sides[side][links.sideCount[side]++] = neighbour;
                    links.affects[links.affectCount++] = neighbour;
                }
            }
        }
    }
}

// The same rule as checkTile(), answered from the links instead of the grid. Links keep destroyed
// tiles, so each one's state is tested here.
bool MBoard::isFreeLinked(size_t id, bool deal) const {
    const Links& links = links_[id];
    for (uint8_t i = 0; i < links.coverCount; ++i) {
        if (!tiles_[static_cast<size_t>(links.covers[i])]->getDestroy(deal)) {
            return false;
        }
    }
    auto sideTaken = [&](int side) {
        for (uint8_t i = 0; i < links.sideCount[side]; ++i) {
            if (!tiles_[static_cast<size_t>(links.sides[side][i])]->getDestroy(deal)) {
                return true;
            }
        }
        return false;
    };
    return !(sideTaken(0) && sideTaken(1));
}

// Run it after the last addTile(). What is free in play is written to both states, so play and
// rehearsal start alike.
void MBoard::initActive() {
    linkTiles();
    for (MTileState* tile : tiles_) {
        bool free = checkTile(tile->x, tile->y, tile->z, false);
        tile->setActive(free, true);
        tile->setActive(free, false);
    }
}

MTileState* MBoard::getFromMapTile(int x, int y, int z) const {
    if (x < -2 || y < -2 || z < 0 || x >= gridWidth_ + 2 || y >= gridHeight_ + 2 || z >= gridLayers_) {
        return nullptr;
    }
    return grid_[cellIndex(x, y, z)];
}

bool MBoard::isTile(int x, int y, int z, bool deal) const {
    const MTileState* tile = getFromMapTile(x, y, z);
    return tile != nullptr && !tile->getDestroy(deal);
}

// Free means that nothing lies on top and that the left or the right side is open. For (4, 2, 0)
// this looks at x 3 to 5, y 1 to 3 on layer 1, then at x 6 and x 2 with y 1 to 3 on layer 0.
bool MBoard::checkTile(int x, int y, int z, bool deal) const {
    if (z + 1 < gridLayers_) {
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (isTile(x + dx, y + dy, z + 1, deal)) {
                    return false;
                }
            }
        }
    }
    auto sideTaken = [&](int sideX) {
        return isTile(sideX, y - 1, z, deal) || isTile(sideX, y, z, deal) || isTile(sideX, y + 1, z, deal);
    };
    return !(sideTaken(x + 2) && sideTaken(x - 2));
}

void MBoard::destroyTileByID(int id, bool deal) {
    assert(links_.size() == tiles_.size() && "initActive() links the tiles before play");
    MTileState* tile = tiles_.at(static_cast<size_t>(id));
    // Marked before the neighbours are rechecked, because isFreeLinked() reads this mark.
    tile->setDestroy(true, deal);
    const Links& links = links_[static_cast<size_t>(id)];
    for (uint8_t i = 0; i < links.affectCount; ++i) {
        const size_t neighbourId = static_cast<size_t>(links.affects[i]);
        MTileState* neighbour = tiles_[neighbourId];
        bool free = isFreeLinked(neighbourId, deal);
        neighbour->setActive(free, deal);
        // A tile beside both halves of a pair can be reported twice; scanCandidates() drops the
        // second report because it sets `dealt` on the first.
        if (deal && trackFreed_ && free && !neighbour->dealt && !neighbour->dealDestroyed) {
            freedSinceScan_.push_back(neighbour->id);
        }
    }
}

// Undoes destroyTileByID() in the play state only. The tile's own freedom is worked out anew, as
// its neighbours may have changed since.
void MBoard::restoreTileByID(int id) {
    assert(links_.size() == tiles_.size() && "initActive() links the tiles before play");
    const auto index = static_cast<size_t>(id);
    MTileState* tile = tiles_.at(index);
    tile->setDestroy(false, false);
    tile->setActive(isFreeLinked(index, false), false);
    const Links& links = links_[index];
    for (uint8_t i = 0; i < links.affectCount; ++i) {
        const auto neighbourId = static_cast<size_t>(links.affects[i]);
        tiles_[neighbourId]->setActive(isFreeLinked(neighbourId, false), false);
    }
}

// Takes the pair off the play board, counts, and puts it back. Both tiles must still be in play,
// since restoring would bring back one that was already destroyed.
int MBoard::countFreedByPair(int first, int second) {
    assert(links_.size() == tiles_.size() && "initActive() links the tiles before play");
    // Only the pair's neighbours can change; one freed by both is counted once.
    std::vector<MTileState*> blocked;
    for (int id : {first, second}) {
        const Links& links = links_[static_cast<size_t>(id)];
        for (uint8_t i = 0; i < links.affectCount; ++i) {
            MTileState* neighbour = tiles_[static_cast<size_t>(links.affects[i])];
            if (!neighbour->active && !neighbour->destroyed &&
                std::find(blocked.begin(), blocked.end(), neighbour) == blocked.end()) {
                blocked.push_back(neighbour);
            }
        }
    }
    destroyTileByID(first, false);
    destroyTileByID(second, false);
    const auto freed = std::count_if(blocked.begin(), blocked.end(), [](const MTileState* t) { return t->active; });
    restoreTileByID(second);
    restoreTileByID(first);
    return static_cast<int>(freed);
}

// Makes the rehearsal match the play board and wipes the match ids of the tiles still in play. It
// is needed before dealing again: tiles taken by an earlier deal stay dealDestroyed and would not
// become candidates.
void MBoard::sync() {
    for (MTileState* tile : tiles_) {
        if (tile->destroyed) {
            // A tile taken in play is gone from the rehearsal too, also one the last deal left
            // without a face: otherwise it would still cover and count in every later deal.
            tile->dealDestroyed = true;
            tile->dealActive = false;
            continue;
        }
        tile->dealActive = tile->active;
        tile->dealt = false;
        tile->dealDestroyed = false;
        tile->matchId = -1;
    }
}

int MBoard::remaining(bool deal) const {
    return static_cast<int>(
        std::count_if(tiles_.begin(), tiles_.end(), [deal](const MTileState* t) { return !t->getDestroy(deal); }));
}

void MBoard::startDealAttempt(std::vector<int>& candidates) {
    candidates.clear();
    freedSinceScan_.clear();
    dealRemaining_ = remaining(true);
    for (MTileState* tile : tiles_) {
        if (tile->dealActive && !tile->dealt && !tile->dealDestroyed) {
            candidates.push_back(tile->id);
            // `dealt` means that the tile has entered the candidate list, not that it has a match
            // id yet; it keeps a tile from being listed twice.
            tile->dealt = true;
        }
    }
}

void MBoard::scanCandidates(std::vector<int>& candidates) {
    // Only a removal frees a tile, and every removal reports what it freed, so sorting those
    // ids gives exactly what a scan of the whole list in order would append.
    std::sort(freedSinceScan_.begin(), freedSinceScan_.end());
    for (int id : freedSinceScan_) {
        MTileState* tile = tiles_[static_cast<size_t>(id)];
        if (tile->dealActive && !tile->dealt && !tile->dealDestroyed) {
            candidates.push_back(id);
            tile->dealt = true;
        }
    }
    freedSinceScan_.clear();
}

// The list must not be empty. Tiles freed by this removal are not added here, so the second pick
// of a pair comes from tiles that were free before the first one went, and both can be taken
// together.
int MBoard::dealOnePick(std::vector<int>& candidates, int matchId, Random& random) {
    int index = random.nextBelow(static_cast<int>(candidates.size()));
    int id = candidates[static_cast<size_t>(index)];
    tiles_[static_cast<size_t>(id)]->matchId = matchId;
    destroyTileByID(id, true);
    --dealRemaining_;
    candidates.erase(candidates.begin() + index);
    return id;
}

bool MBoard::onlyLastTileLeft(const std::vector<int>& candidates) const {
    return candidates.empty() || (candidates.size() == 1 && dealRemaining_ == 1);
}

// Starts from the rehearsal state as it stands and leaves its results in the tiles' matchId and in
// `pairs`, in the order of removal. When it gives up, `pairs` is empty and the tiles in play have
// matchId -1.
MDealResult MBoard::shuffle(const std::vector<int>& matchIds, Random& random) {
    assert(!matchIds.empty());
    MDealResult result;
    result.pairs.reserve(tiles_.size() / 2);
    std::vector<int> candidates;
    candidates.reserve(tiles_.size());
    trackFreed_ = true;
    startDealAttempt(candidates);
    // A board with no tile, or a single free one, left to deal is finished, not at fault.
    bool finished = dealRemaining_ == 0 || (dealRemaining_ == 1 && candidates.size() == 1);
    size_t pairNumber = 0;
    while (!finished) {
        if (candidates.size() < 2) {
            // The random picks took tiles in an order that leaves fewer than two free: an
            // ordinary turn of the deal, not a fault, so it starts over in silence.
            sync();
            result.pairs.clear();
            if (++result.restarts > kMaxDealRestarts) {
                result.gaveUp = true;
                break;
            }
            startDealAttempt(candidates);
            pairNumber = 0;
            continue;
        }
        int matchId = matchIds[pairNumber];
        int first = dealOnePick(candidates, matchId, random);
        int second = dealOnePick(candidates, matchId, random);
        result.pairs.emplace_back(first, second);
        // The ids are used in turn: with 36 of them, 144 tiles make 72 pairs, so each id comes up
        // twice and lands on four tiles.
        pairNumber = (pairNumber + 1) % matchIds.size();
        bool listEmptied = candidates.empty();
        scanCandidates(candidates);
        // The tiles the last pair freed still get their faces; only a lone last tile stays
        // undealt. An odd board is dealt once one tile is left, wherever the list stands: that
        // tile can have no partner, and waiting for an emptied list would restart it in vain.
        finished = (listEmptied && onlyLastTileLeft(candidates)) || dealRemaining_ == 1;
    }
    trackFreed_ = false;
    freedSinceScan_.clear();
    // With five tiles the count left goes 5, 3, 1, and the last tile is reported without a match
    // id.
    if (!result.gaveUp && dealRemaining_ == 1) {
        result.loneTile = findLoneTile();
    }
    return result;
}

int MBoard::findLoneTile() const {
    for (const MTileState* tile : tiles_) {
        if (!tile->dealDestroyed) {
            return tile->id;
        }
    }
    return -1;
}

// Gives the earlier tile first. With four free tiles `i` runs 2, 1, 0; with fewer than two it
// starts at 0 and the loop is skipped, so the unsigned index is never used after wrapping.
std::optional<std::pair<int, int>> MBoard::findFreePair(bool skipHinted) const {
    std::vector<const MTileState*> free;
    for (const MTileState* tile : tiles_) {
        if (tile->active && !tile->destroyed && !(skipHinted && tile->hinted)) {
            free.push_back(tile);
        }
    }
    // The latest tile with a later partner wins, so search from the end.
    for (size_t i = free.size() >= 2 ? free.size() - 1 : 0; i-- > 0;) {
        for (size_t j = i + 1; j < free.size(); ++j) {
            if (matches(*free[j], *free[i])) {
                return std::make_pair(free[i]->id, free[j]->id);
            }
        }
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> MBoard::findHintedPair() const {
    std::vector<const MTileState*> marked;
    for (const MTileState* tile : tiles_) {
        // Tiles with matchId -1 are left out, or two of them would compare equal and pass as a
        // pair.
        if (tile->hinted && tile->active && !tile->destroyed && tile->matchId >= 0) {
            marked.push_back(tile);
        }
    }
    for (size_t i = 0; i < marked.size(); ++i) {
        for (size_t j = i + 1; j < marked.size(); ++j) {
            if (marked[i]->matchId == marked[j]->matchId) {
                return std::make_pair(marked[i]->id, marked[j]->id);
            }
        }
    }
    return std::nullopt;
}

// Four free tiles of one kind add 0 + 1 + 2 + 3 = 6, the number of ways to choose two of them.
int MBoard::countFreePairs() const {
    int freeOfKind[kMatchIdCount] = {};
    int pairs = 0;
    for (const MTileState* tile : tiles_) {
        if (tile->active && !tile->destroyed && tile->matchId >= 0 && tile->matchId < kMatchIdCount) {
            // The new tile pairs with each free tile of its kind seen before it.
            pairs += freeOfKind[tile->matchId]++;
        }
    }
    return pairs;
}

std::vector<int> MBoard::makeMatchIds(Random& random) {
    std::vector<int> ids(kMatchIdCount);
    std::iota(ids.begin(), ids.end(), 0);
    for (int i = 1; i < kMatchIdCount; ++i) {
        // The draw includes i itself, so an id may also stay where it is.
        int j = random.nextBelow(i + 1);
        std::swap(ids[static_cast<size_t>(i)], ids[static_cast<size_t>(j)]);
    }
    return ids;
}

bool MBoard::matches(const MTileState& a, const MTileState& b) {
    return a.matchId >= 0 && a.matchId == b.matchId;
}

int MBoard::dealtFace(MTileState& tile, const MDealResult& deal, Random& random) const {
    return tile.id == deal.loneTile ? loneFace(tile.id, random) : chooseFace(tile.matchId, random);
}

// Prefers a kind that no other tile in play has, so the lone tile does not look as if it had a
// partner. It returns only a face and stores no match id.
int MBoard::loneFace(int loneId, Random& random) const {
    constexpr int kFirstGroup = 34;
    bool used[kMatchIdCount] = {};
    for (const MTileState* tile : tiles_) {
        if (!tile->destroyed && tile->id != loneId && tile->matchId < kMatchIdCount) {
            used[tile->matchId < 0 ? kMatchIdCount - 1 : tile->matchId] = true;  // a left-over shows group 35
        }
    }
    std::vector<int> unused;
    for (int kind = 0; kind < kMatchIdCount; ++kind) {
        if (!used[kind]) {
            unused.push_back(kind);
        }
    }
    // When every kind is in use, the last kind serves.
    int kind = unused.empty() ? kMatchIdCount - 1 : unused[static_cast<size_t>(random.nextBelow(int(unused.size())))];
    if (kind < kFirstGroup) {
        return kind;
    }
    return (kind == kFirstGroup ? 34 : 38) + random.nextBelow(4);
}

// Turns a match id into a face and may change the caller's id: -1 becomes 35, so left-over tiles
// match one another and that group. Ids 34 and 35 have four faces each, 34 to 37 and 38 to 41; id
// 35 with a draw of 2 shows face 40. Such tiles match by id even when their faces differ.
int MBoard::chooseFace(int& matchId, Random& random) {
    if (matchId == -1) {
        matchId = 35;
    }
    if (matchId == 34) {
        return 34 + random.nextBelow(4);
    }
    if (matchId == 35) {
        return 38 + random.nextBelow(4);
    }
    return matchId;
}
