/*
 * Runs one game on a board node: it reads a layout, builds the tiles and the grid that holds the
 * rules, deals or restores the faces, and turns taps into selections and removed pairs. The grid
 * works on the same tile objects that carry the sprites, and a tile's id is its index in the tile
 * list, the layout and the saved game alike. A removed pair is recorded in the history first, then
 * the board is relit and, if no pair is free, reshuffled. Tiles that can't be dealt any more fly
 * off and end the level. A game starts with startNewGame() or resumeGame(), and endGame() clears
 * it.
 */
#include "board/MTilesManager.h"

#include "board/MGameFile.h"
#include "board/MGameReplay.h"
#include "board/MLayout.h"
#include "board/MTilesConfig.h"
#include "common/Random.h"
#include "common/Utils.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

#include <algorithm>

namespace {

MTilesManager* instance = nullptr;

constexpr float kBoardFill = 0.77f;
constexpr float kPreviewFill = 0.6f;
constexpr float kPreviewScale = 0.26f;
constexpr float kLightUpSeconds = 0.25f;
// Marks the delayed end of a level on the board node, so that endGame() can cancel it.
constexpr int kEndAfterFlightTag = 7402;

std::string faceFrame(int tileSet, int face) {
    return "tiles_face_" + Utils::intToStr(tileSet) + "_" + Utils::intToStr(face) + ".png";
}

// Both tile counts are compared besides the digest, because resumeGame() reads the saved tiles by
// the layout's record index.
bool fits(const MLayout& layout, uint64_t digest, const MSavedGame& saved) {
    return saved.tiles.size() == layout.records.size() && saved.layoutTiles == layout.records.size() &&
           saved.layoutDigest == digest;
}

bool isWhite(const lx::Color3B& colour) {
    return colour.r == 255 && colour.g == 255 && colour.b == 255;
}

}  // namespace

// Created at the first call and kept until destroyInstance(); a call after that makes a new
// manager with no game.
MTilesManager* MTilesManager::getInstance() {
    if (instance == nullptr) {
        instance = new MTilesManager();
        instance->init();
    }
    return instance;
}

void MTilesManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

MTilesManager::MTilesManager() = default;

bool MTilesManager::init() {
    initMatchID();
    board = nullptr;
    endCallback = nullptr;
    maxX = maxY = shadeLayers = 0;
    firstSelected.reset();
    secondSelected.reset();
    return true;
}

MTile* MTilesManager::getFromMapTile(int x, int y, int z) const {
    // The cast holds because buildTiles() adds nothing but MTile objects to this grid.
    return static_cast<MTile*>(grid.getFromMapTile(x, y, z));
}

bool MTilesManager::isTile(int x, int y, int z, bool deal) const {
    return grid.isTile(x, y, z, deal);
}

bool MTilesManager::checkTile(int x, int y, int z, bool deal) const {
    return grid.checkTile(x, y, z, deal);
}

void MTilesManager::destroyTileByID(int id, bool deal) {
    grid.destroyTileByID(id, deal);
}

void MTilesManager::sync() {
    grid.sync();
    for (const lx::RefPtr<MTile>& tile : tiles) {
        if (!tile->destroyed) {
            // Unselecting comes first: it restarts the pulse of a hinted tile, which the next call
            // then stops. The other way round would work only by luck of the flags.
            tile->runUnSelectAnimation();
            tile->runUnHintAnimation();
        }
    }
}

void MTilesManager::initMatchID() {
    matchIds = MBoard::makeMatchIds(Random::getInstance());
}

// The logging form, for starting and resuming a game and for the preview. layoutFits() uses the
// quiet form and hands the reason to its caller instead.
bool MTilesManager::readLayout(const std::string& levelName, MLayout& layout, uint64_t* digest) {
    if (!lx::FileUtils::getInstance()->isFileExist(levelName + ".umm")) {
        lx::log("MTilesManager: FILE DOESNT EXISIT! (%s.umm)", levelName.c_str());
        return false;
    }
    std::string why;
    if (!readLayoutQuietly(levelName, layout, digest, why)) {
        lx::log("MTilesManager: %s", why.c_str());
        return false;
    }
    return true;
}

bool MTilesManager::readLayoutQuietly(const std::string& levelName, MLayout& layout, uint64_t* digest,
                                      std::string& why) {
    std::string file = levelName + ".umm";
    lx::FileUtils* files = lx::FileUtils::getInstance();
    if (!files->isFileExist(file)) {
        why = "the layout " + file + " is not there";
        return false;
    }
    std::vector<uint8_t> bytes = files->getDataFromFile(file, MLayout::kMaxFileBytes);
    std::string error;
    if (!layout.load(bytes.data(), bytes.size(), &error)) {
        why = file + " is not a usable layout: " + error;
        return false;
    }
    // Taken over the raw bytes of the file, so any change to the file, even one that leaves the
    // tiles alone, makes older saved games no longer fit.
    if (digest != nullptr) {
        *digest = MGameFile::digest(bytes.data(), bytes.size());
    }
    return true;
}

void MTilesManager::buildTiles(const MLayout& layout) {
    gridWidth = layout.width;
    gridHeight = layout.height;
    gridLayers = layout.layers;
    grid.reset(gridWidth, gridHeight, gridLayers);
    tiles.clear();
    tiles.reserve(layout.records.size());
    for (size_t k = 0; k < layout.records.size(); ++k) {
        const MLayoutRecord& record = layout.records[k];
        lx::RefPtr<MTile> tile(MTile::create());
        tile->x = record.x;
        tile->y = record.y;
        tile->z = record.z;
        // Saved tiles, history moves and the grid's answers all name a tile by this index, so the
        // list must keep the record order and removed tiles must stay in it.
        tile->id = static_cast<int>(k);
        maxX = std::max(maxX, record.x);
        maxY = std::max(maxY, record.y);
        grid.addTile(tile.get());
        tiles.push_back(tile);
        // Each record overwrites the last, so this ends as the final record's layer plus one;
        // blockedShade() spreads its greys over that number.
        shadeLayers = static_cast<uint16_t>(record.z + 1);
    }
    // Whether a tile is free depends on its neighbours, so the flags are set only once the whole
    // grid is filled.
    grid.initActive();
}

// Expects endGame() to have run before: buildTiles() only ever raises maxX and maxY, and extents
// left over from a larger layout would make the new board too big.
void MTilesManager::beginGame(const MLayout& layout, uint64_t digest, lx::Node* boardNode,
                              std::function<void()> callback) {
    board = boardNode;
    endCallback = std::move(callback);
    targetTime = layout.targetTime;
    layoutDigest = digest;
    reshuffleCount = 0;
    gaveUp = false;
    // Drawn afresh for every game, from the generator as it stands now, so that a seeded start
    // deals the same board whatever drew from the generator before.
    initMatchID();
    buildTiles(layout);
}

bool MTilesManager::startNewGame(const std::string& levelName, lx::Node* boardNode, std::function<void()> callback) {
    // The running game ends before anything is checked, so a failed start leaves no game rather
    // than the old one.
    endGame();
    MLayout layout;
    if (boardNode == nullptr) {
        lx::log("MTilesManager: no board node to start %s on", levelName.c_str());
        return false;
    }
    uint64_t digest = 0;
    if (!readLayout(levelName, layout, &digest)) {
        return false;
    }
    beginGame(layout, digest, boardNode, std::move(callback));
    setTilesPosition();
    // Known only now, since the deal happens inside setTilesPosition(). The sprites are already on
    // the board node by then, and endGame() takes them off again.
    if (gaveUp) {
        lx::log("MTilesManager: %s.umm cannot be dealt: its tiles never offer two free tiles at once",
                levelName.c_str());
        endGame();
        return false;
    }
    return true;
}

void MTilesManager::saveInto(MSavedGame& game) const {
    game.layoutTiles = static_cast<uint32_t>(tiles.size());
    game.layoutDigest = layoutDigest;
    game.tiles.resize(tiles.size());
    for (size_t k = 0; k < tiles.size(); ++k) {
        const MTile& tile = *tiles[k];
        // A tile removed while hinted keeps its hinted flag, since the removal doesn't clear it,
        // so the mark is saved only for tiles still on the board.
        game.tiles[k] =
            MSavedTile{tile.destroyed, tile.hinted && !tile.destroyed, tile.matchId, tile.faceId, tile.variant};
    }
    game.moves = history.moves();
    game.doneMoves = history.doneCount();
}

// Answers whether a saved game could be resumed without touching the running one. The cheap
// comparison of counts and digest comes first, and the history is replayed on the layout only when
// it holds.
bool MTilesManager::layoutFits(const std::string& levelName, const MSavedGame& saved, std::string& why) {
    MLayout layout;
    uint64_t digest = 0;
    if (!readLayoutQuietly(levelName, layout, &digest, why)) {
        return false;
    }
    if (!fits(layout, digest, saved)) {
        why = "the layout of " + levelName + " has changed since";
        return false;
    }
    return MGameReplay::check(layout, saved, why);
}

bool MTilesManager::resumeGame(const std::string& levelName, lx::Node* boardNode, std::function<void()> callback,
                               const MSavedGame& saved) {
    endGame();
    MLayout layout;
    uint64_t digest = 0;
    if (boardNode == nullptr || !readLayout(levelName, layout, &digest)) {
        return false;
    }
    if (!fits(layout, digest, saved)) {
        lx::log("MTilesManager: the saved game no longer fits %s.umm", levelName.c_str());
        return false;
    }
    beginGame(layout, digest, boardNode, std::move(callback));
    for (size_t k = 0; k < tiles.size(); ++k) {
        tiles[k]->matchId = saved.tiles[k].matchId;
        tiles[k]->faceId = saved.tiles[k].faceId;
        // The present tile set may have fewer bodies than the one the game was saved with: variant
        // 5 in a set of three becomes 2, as a picture that isn't in the set could not be shown.
        tiles[k]->variant = std::clamp(saved.tiles[k].variant, 0, MTilesConfig::getInstance()->bodyVariants - 1);
    }
    placeTiles();
    // Removed tiles get sprites like the others and are hidden afterwards, because an undo needs
    // the sprites to bring them back.
    for (size_t k = 0; k < tiles.size(); ++k) {
        if (saved.tiles[k].destroyed) {
            hideRemoved(tiles[k].get());
        }
    }
    if (grid.remaining(false) < 2) {
        lx::log("MTilesManager: the saved game of %s.umm has no pair left to play", levelName.c_str());
        endGame();
        return false;
    }
    // The shades follow from the free flags after the removals above. The hints come last, since
    // shading stops the actions of the tiles it colours.
    shadeBlockedTiles();
    for (size_t k = 0; k < tiles.size(); ++k) {
        if (saved.tiles[k].hinted && !tiles[k]->destroyed) {
            tiles[k]->runHintAnimation();
        }
    }
    history.restore(saved.moves, saved.doneMoves);
    return true;
}

// The silent counterpart of a removal flight: the grid and the flags end up the same, but the
// sprites vanish at once. putBack() makes them opaque again.
void MTilesManager::hideRemoved(MTile* tile) {
    destroyTileByID(tile->id, false);
    tile->destroyed = true;
    tile->active = false;
    for (lx::Sprite* sprite : {tile->getBody(), tile->getFace()}) {
        if (sprite) {
            sprite->setOpacity(0);
        }
    }
}

void MTilesManager::endGame() {
    if (board == nullptr) {
        return;
    }
    // A level end still waiting for its flight is cancelled first, or it would fire its callback
    // on a board that belongs to no game or to the next one.
    board->stopAllActionsByTag(kEndAfterFlightTag);
    board->removeAllChildren();
    board = nullptr;
    endPending = false;
    moveListener = nullptr;
    endCallback = nullptr;
    matchIds.clear();
    tiles.clear();
    grid.clear();
    firstSelected.reset();
    secondSelected.reset();
    history.clear();
    maxX = maxY = shadeLayers = 0;
    gridWidth = gridHeight = gridLayers = 0;
    initMatchID();
}

MDealResult MTilesManager::shuffle() {
    if (matchIds.size() != MBoard::kMatchIdCount) {
        initMatchID();
    }
    MDealResult result = grid.shuffle(matchIds, Random::getInstance());
    // Stays set once a deal has given up, until beginGame() clears it.
    gaveUp = gaveUp || result.gaveUp;
    return result;
}

void MTilesManager::showFace(MTile* tile, const MDealResult& deal) {
    tile->faceId = grid.dealtFace(*tile, deal, Random::getInstance());
    refreshFace(tile);
}

void MTilesManager::refreshFace(MTile* tile) {
    // Before placeTiles() there is no face sprite, and a negative face has no picture; in both
    // cases the tile stays as it is.
    if (tile->getFace() != nullptr && tile->faceId >= 0) {
        tile->getFace()->setSpriteFrame(faceFrame(MTilesConfig::getInstance()->tileSet, tile->faceId));
    }
}

void MTilesManager::reShuffle() {
    // Clears selections and hints before the faces change, because a hint would go on marking two
    // tiles that may no longer match.
    sync();
    ++reshuffleCount;
    const MDealResult deal = shuffle();
    if (deal.gaveUp) {
        lx::log("MTilesManager: the remaining %d tiles can no longer be dealt; they are taken off and the level ends",
                grid.remaining(false));
        takeRestAndEnd();
        return;
    }
    for (const lx::RefPtr<MTile>& tile : tiles) {
        if (!tile->destroyed) {
            showFace(tile.get(), deal);
        }
    }
}

// The player must see the board empty before the level ends: the tiles that could not be dealt
// fly off as a pair does, and the end comes once they are out of sight.
void MTilesManager::takeRestAndEnd() {
    std::vector<MTile*> rest;
    lx::Vec2 centre;
    for (const lx::RefPtr<MTile>& tile : tiles) {
        if (!tile->destroyed) {
            rest.push_back(tile.get());
            centre += tile->body ? tile->body->getPosition() : lx::Vec2();
        }
    }
    if (!rest.empty()) {
        centre = centre * (1.0f / static_cast<float>(rest.size()));
    }
    const lx::Vec2 meeting(centre.x, centre.y * 0.75f);
    for (MTile* tile : rest) {
        destroyTileByID(tile->id, false);
        tile->runDeleteAnimation(meeting);
    }
    playSound("tile_destroy.mp3");
    // While this is set, undo and redo are refused and the move listener stays silent, so nothing
    // brings back a tile that is flying off for good.
    endPending = true;
    lx::Action* end = lx::Sequence::create(lx::DelayTime::create(MTile::kRemovalSeconds), lx::CallFunc::create([this] {
                                               endPending = false;
                                               callEndCallback();
                                           }));
    end->setTag(kEndAfterFlightTag);
    board->runAction(end);
}

void MTilesManager::callEndCallback() {
    // A copy: the callback may end the game, which empties endCallback during the call.
    std::function<void()> callback = endCallback;
    if (callback) {
        callback();
    }
}

void MTilesManager::playSound(const char* file) const {
    // With no soundCheck installed the sound plays.
    if (!soundCheck || soundCheck()) {
        lx::AudioEngine::play2d(file);
    }
}

// The point is in the board node's space, like the bodies' boxes. Where boxes overlap, the highest
// layer wins, and within one layer the first tile in the list. Removed tiles are passed over
// although their sprites are still there, so a flying tile catches no taps.
MTile* MTilesManager::hitTest(const lx::Vec2& point) const {
    MTile* best = nullptr;
    int bestLayer = -1;
    for (const lx::RefPtr<MTile>& tile : tiles) {
        if (!tile->body || !tile->body->getBoundingBox().containsPoint(point)) {
            continue;
        }
        if (tile->z > bestLayer && !tile->getDestroy(false)) {
            best = tile.get();
            bestLayer = tile->z;
        }
    }
    return best;
}

void MTilesManager::selectTileInPosition(const lx::Vec2& point) {
    MTile* tile = hitTest(point);
    // A tap beside the tiles or on a blocked one drops the current selection; only the blocked
    // tile shakes.
    if (tile == nullptr || !tile->active) {
        if (tile != nullptr) {
            tile->runBlockedShake();
        }
        clearSelection();
        return;
    }
    playSound("tile_clicked.mp3");
    if (!firstSelected) {
        firstSelected = tile;
        tile->runSelectAnimation();
        return;
    }
    if (secondSelected || tile == firstSelected.get()) {
        return;  // a second tap on the selected tile keeps it selected
    }
    secondSelected = tile;
    // A tile that doesn't match becomes the new first selection, so the player can go on from it
    // without tapping it again.
    if (!MBoard::matches(*firstSelected, *tile)) {
        firstSelected->runUnSelectAnimation();
        tile->runUnSelectAnimation();
        secondSelected.reset();
        firstSelected = tile;
        tile->runSelectAnimation();
        return;
    }
    tile->runSelectAnimation();
    takePair();
}

// The order matters. The pair leaves the grid first, so that the hint check and the search for a
// free pair see the board without it, and the move is recorded before a reshuffle, because the
// faces around the reshuffle are stored in that latest move.
void MTilesManager::takePair() {
    lx::RefPtr<MTile> first = firstSelected;
    lx::RefPtr<MTile> second = secondSelected;
    firstSelected.reset();
    secondSelected.reset();
    flyPairOff(first.get(), second.get());
    MMove move;
    move.first = first->id;
    move.second = second->id;
    history.record(std::move(move));
    // One tile of the marked pair went with another of its kind: its partner alone shows nothing.
    if (!grid.findHintedPair()) {
        clearHintMarks();
    }
    // redrawTile() returns false after it has called the end callback, which may have ended the
    // game, so nothing below may then search or reshuffle. showHint(false) only asks whether a
    // free pair exists.
    if (redrawTile() && !showHint(false)) {
        // Taken before reShuffle() overwrites the faces. The pair itself is already marked removed
        // and so is not in the list.
        history.latest()->beforeReshuffle = facesLeft();
        reShuffle();
        // If the deal gave up, the remaining tiles are flying off and there are no new faces to
        // keep.
        if (!endPending) {
            history.latest()->afterReshuffle = facesLeft();
        }
    }
    tellMove();
}

void MTilesManager::tellMove() const {
    // The end callback may have ended the game during the move; the board is then null and no move
    // is reported.
    if (board != nullptr && !endPending && moveListener) {
        moveListener();
    }
}

void MTilesManager::flyPairOff(MTile* first, MTile* second) {
    destroyTileByID(first->id, false);
    destroyTileByID(second->id, false);
    lx::Vec2 a = first->body ? first->body->getPosition() : lx::Vec2();
    lx::Vec2 b = second->body ? second->body->getPosition() : lx::Vec2();
    // Halfway between the tiles across, and at three quarters of their mean height: bodies at y
    // 400 and 200 meet at 225.
    lx::Vec2 meeting((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f * 0.75f);
    first->runDeleteAnimation(meeting);
    second->runDeleteAnimation(meeting);
    playSound("tile_destroy.mp3");
}

std::vector<MTileFace> MTilesManager::facesLeft() const {
    std::vector<MTileFace> faces;
    for (const lx::RefPtr<MTile>& tile : tiles) {
        if (!tile->destroyed) {
            faces.push_back({static_cast<uint16_t>(tile->id), static_cast<int8_t>(tile->matchId),
                             static_cast<int8_t>(tile->faceId)});
        }
    }
    return faces;
}

// An empty list changes nothing, so undo() and redo() can call this for moves without a reshuffle
// too.
void MTilesManager::showFaces(const std::vector<MTileFace>& faces) {
    for (const MTileFace& dealt : faces) {
        MTile* tile = tiles[dealt.id].get();
        tile->matchId = dealt.matchId;
        tile->faceId = dealt.face;
        refreshFace(tile);
    }
}

// A removed tile counts as flying while its body has any action running. Undo and redo wait for
// that to end.
bool MTilesManager::tilesFlying() const {
    return std::any_of(tiles.begin(), tiles.end(), [](const lx::RefPtr<MTile>& tile) {
        return tile->destroyed && tile->body && tile->body->getNumberOfRunningActions() > 0;
    });
}

bool MTilesManager::canUndo() const {
    return board != nullptr && !endPending && history.canUndo() && !tilesFlying();
}

bool MTilesManager::canRedo() const {
    return board != nullptr && !endPending && history.canRedo() && !tilesFlying();
}

void MTilesManager::clearSelection() {
    for (lx::RefPtr<MTile>* selection : {&firstSelected, &secondSelected}) {
        if (*selection) {
            (*selection)->runUnSelectAnimation();
        }
        selection->reset();
    }
}

bool MTilesManager::undo() {
    if (!canUndo()) {
        return false;
    }
    clearSelection();
    const MMove& move = *history.undo();
    // The faces from before the reshuffle go back to the tiles that were left. The pair isn't
    // among them and still carries the faces it was taken with.
    showFaces(move.beforeReshuffle);
    for (int id : {move.second, move.first}) {
        tiles[static_cast<size_t>(id)]->putBack();
        grid.restoreTileByID(id);
    }
    // Runs once both tiles are back in the grid, as each of them can block others.
    shadeBlockedTiles();
    tellMove();
    return true;
}

bool MTilesManager::redo() {
    if (!canRedo()) {
        return false;
    }
    clearSelection();
    const MMove& move = *history.redo();
    flyPairOff(tiles[static_cast<size_t>(move.first)].get(), tiles[static_cast<size_t>(move.second)].get());
    // The recorded faces are shown instead of dealing anew, so a redo leads to the same board and
    // draws nothing from the generator.
    showFaces(move.afterReshuffle);
    redrawTile();
    tellMove();
    return true;
}

lx::Color3B MTilesManager::blockedShade(int layer) const {
    // Higher layers are lighter. With four layers the step is 150 / 4 = 37, giving 105, 142, 179
    // and 216 from the bottom up. The max() avoids a division by zero when no layout is loaded.
    auto shade = static_cast<uint8_t>((150 / std::max<int>(shadeLayers, 1)) * layer + 105);
    return lx::Color3B(shade, shade, shade);
}

// After an undo some tiles are covered again: they take the blocked shade at once, and a hint
// pulse on a tile that is no longer free stops.
void MTilesManager::shadeBlockedTiles() {
    for (const lx::RefPtr<MTile>& tile : tiles) {
        if (tile->destroyed || !tile->body) {
            continue;
        }
        // Stopping the pulse leaves the tile white and unhinted, so it goes on to take the blocked
        // shade below. A hinted tile that is still free keeps its pulse.
        if (tile->hinted && !tile->active) {
            tile->runUnHintAnimation();
        }
        if (tile->hinted) {
            continue;
        }
        const lx::Color3B colour = tile->active ? lx::Color3B::WHITE : blockedShade(tile->z);
        for (lx::Sprite* sprite : {tile->getBody(), tile->getFace()}) {
            if (sprite) {
                sprite->stopAllActions();
                sprite->setColor(colour);
            }
        }
    }
}

// Fades newly freed tiles from their blocked shade to white and counts what is left. With fewer
// than two tiles it calls the end callback and returns false; the caller must then expect the game
// to be gone.
bool MTilesManager::redrawTile() {
    int left = 0;
    for (const lx::RefPtr<MTile>& tile : tiles) {
        if (tile->getDestroy(false)) {
            continue;
        }
        ++left;
        if (!tile->active || tile->hinted || !tile->body || isWhite(tile->body->getColor())) {
            continue;
        }
        tile->body->stopAllActions();
        tile->body->runAction(lx::TintTo::create(kLightUpSeconds, lx::Color3B::WHITE));
        if (tile->face) {
            tile->face->stopAllActions();
            tile->face->runAction(lx::TintTo::create(kLightUpSeconds, lx::Color3B::WHITE));
        }
    }
    if (left >= 2) {
        return true;
    }
    callEndCallback();
    return false;
}

bool MTilesManager::showHint(bool show) {
    std::optional<std::pair<int, int>> pair = grid.findFreePair(show);
    if (!pair) {
        return false;
    }
    if (show) {
        tiles[static_cast<size_t>(pair->second)]->runHintAnimation();
        tiles[static_cast<size_t>(pair->first)]->runHintAnimation();
    }
    return true;
}

MTilesManager::HintPress MTilesManager::pressHint() {
    if (const std::optional<std::pair<int, int>> marked = grid.findHintedPair()) {
        for (int id : {marked->second, marked->first}) {
            MTile* tile = tiles[static_cast<size_t>(id)].get();
            // runHintAnimation() adds its actions to those already running, so the old pulse is
            // stopped first. Restarting both tiles together also keeps them in step.
            tile->runUnHintAnimation();
            tile->runHintAnimation();
        }
        return HintPress::MarkedAgain;
    }
    // No complete pair is marked here, but a single mark may be left over; it goes before a new
    // pair is marked.
    clearHintMarks();
    return showHint(true) ? HintPress::Marked : HintPress::Nothing;
}

void MTilesManager::clearHintMarks() {
    for (const lx::RefPtr<MTile>& tile : tiles) {
        if (tile->hinted && !tile->destroyed) {  // a flying tile keeps its flight
            tile->runUnHintAnimation();
        }
    }
}

void MTilesManager::setTilesPosition() {
    // The deal comes before the reseeding, so a seeded start fixes which tiles match, while with
    // reseedFromClock the pictures and bodies, and later reshuffles, follow the clock.
    const MDealResult deal = shuffle();
    MTilesConfig* config = MTilesConfig::getInstance();
    if (reseedFromClock) {
        Random::getInstance().seedFromClock();
    }
    Random& random = Random::getInstance();
    for (const lx::RefPtr<MTile>& tile : tiles) {
        // Each tile draws its face and then its body. Splitting this into two loops would change
        // what a given seed shows.
        tile->faceId = grid.dealtFace(*tile, deal, random);
        tile->variant = random.nextBelow(config->bodyVariants);
    }
    placeTiles();
}

void MTilesManager::placeTiles() {
    MTilesConfig* config = MTilesConfig::getInstance();
    std::string set = Utils::intToStr(config->tileSet);
    std::vector<lx::Vec2> places;
    places.reserve(tiles.size());
    for (const lx::RefPtr<MTile>& tile : tiles) {
        lx::Sprite* body =
            lx::Sprite::createWithSpriteFrameName("tiles_" + set + "_" + Utils::intToStr(tile->variant) + ".png");
        lx::Sprite* faceSprite = lx::Sprite::createWithSpriteFrameName(faceFrame(config->tileSet, tile->faceId));
        body->addChild(faceSprite);
        // The face is centred on the tile's nominal area, measured from the body's top left
        // corner, so whatever the picture has beyond that lies to the right and below.
        faceSprite->setPosition(config->tileWidth * 0.5f, body->getContentSize().height - config->tileHeight * 0.5f);
        tile->setSprites(body, faceSprite);
        // Named by its record, so a scene dump tells a scripted run where each tile lies.
        body->setName("tile " + Utils::intToStr(tile->id));
        // Coordinates count half tiles. With steps of 214 and 315 and shifts of 11, a tile at x 3,
        // y 2, layer 1 gets 321 - 11 = 310 and 315 - 11 = 304.
        float px =
            static_cast<float>(tile->x * config->tileWidth) * 0.5f - static_cast<float>(tile->z * config->layerShiftX);
        float py =
            static_cast<float>(tile->y * config->tileHeight) * 0.5f - static_cast<float>(tile->z * config->layerShiftY);
        places.emplace_back(px, py);
        board->addChild(body, MLayout::drawOrder(tile->x, tile->y, tile->z));
        // In a resumed game these flags still describe the full board; resumeGame() shades again
        // after hiding the removed tiles.
        if (!tile->active) {
            body->setColor(blockedShade(tile->z));
            faceSprite->setColor(blockedShade(tile->z));
        }
    }
    lx::Size size(config->tileWidth * maxX * 0.5f, config->tileHeight * maxY * 0.5f);
    board->setContentSize(size);
    for (size_t k = 0; k < tiles.size(); ++k) {
        // Layout rows count downwards and the node's y upwards, so y is flipped: on a board 1260
        // high, 304 becomes 956. Subtracting the layer shift before the flip is what moves higher
        // layers up. The place is kept as home for putBack().
        tiles[k]->home = lx::Vec2(places[k].x, size.height - places[k].y);
        tiles[k]->body->setPosition(tiles[k]->home);
    }
    fitBoard();
}

void MTilesManager::fitBoard() {
    if (board == nullptr) {
        return;
    }
    const lx::Size visible = lx::Director::getInstance()->getVisibleSize();
    lx::Node* parent = board->getParent();
    lx::Node* header = parent ? parent->getChildByName("game_menu") : nullptr;
    const float playHeight = visible.height - (header ? header->getContentSize().height : 0.0f);
    const float parentWidth = parent ? parent->getContentSize().width : visible.width;
    const lx::Size size = board->getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) {
        return;
    }
    // The smaller ratio keeps the whole board in view without distortion. A board of 2140 by 1260
    // in a play area of 2048 by 1400 allows 0.74 across and 0.86 upwards, so it is scaled by 0.74.
    board->setScale(std::min(parentWidth * kBoardFill / size.width, playHeight * kBoardFill / size.height));
    board->setPosition(parentWidth * 0.5f, playHeight * 0.5f);
}

// Switches the shared MTilesConfig to tile set 0 and leaves it there, so code that runs afterwards
// sees that set's geometry. An unreadable layout still gives a sprite, empty but named and added
// to the parent.
lx::Node* MTilesManager::createPreview(const std::string& levelName, lx::Node* parent) {
    MTilesConfig* config = MTilesConfig::getInstance();
    config->tileSet = 0;
    config->loadConfig();
    lx::Sprite* preview = lx::Sprite::create();
    preview->setName("tiles_bg");
    preview->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
    MLayout layout;
    if (readLayout(levelName, layout)) {
        const float stepX = config->tileWidth * kPreviewScale * 0.5f;
        const float stepY = config->tileHeight * kPreviewScale * 0.5f;
        const float shiftX = config->layerShiftX * kPreviewScale;
        const float shiftY = config->layerShiftY * kPreviewScale;
        lx::Size size(stepX * layout.maxX(), stepY * layout.maxY());
        preview->setContentSize(size);
        for (const MLayoutRecord& r : layout.records) {
            lx::Sprite* mini = lx::Sprite::createWithSpriteFrameName("t_mini.png");
            // The same mapping as in placeTiles(), with steps and shifts reduced by kPreviewScale,
            // so the miniature has the proportions of the real board.
            mini->setPosition(r.x * stepX - r.z * shiftX, size.height - (r.y * stepY - r.z * shiftY));
            preview->addChild(mini, MLayout::drawOrder(r.x, r.y, r.z));
        }
        if (parent) {
            const lx::Size& room = parent->getContentSize();
            // previewScale changes only when there is a parent and the layout could be read;
            // otherwise it keeps the value of an earlier preview.
            previewScale = std::min(room.width * kPreviewFill / size.width, room.height * kPreviewFill / size.height);
            preview->setScale(previewScale);
        }
    }
    if (parent) {
        preview->setPosition(parent->getContentSize().width * 0.5f, parent->getContentSize().height * 0.5f);
        parent->addChild(preview);
    }
    return preview;
}
