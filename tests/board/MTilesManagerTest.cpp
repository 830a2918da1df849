/*
 * Plays MTilesManager on small boards inside a test engine whose clock moves only as the tests
 * step it. A deal is random, so tests that need certain pairs start a board first and then write
 * the match ids themselves. Taps change the tiles' flags at once, while colours, flights and
 * shakes follow as the clock advances, which is why many checks stand on both sides of an advance.
 * Longer games with fixed seeds check reshuffling, odd boards and the end callback.
 */
#include "board/MTilesManager.h"

#include "BoardEngineFixture.h"
#include "BoardFixtures.h"
#include "engine/Layer.h"

#include <algorithm>
#include <map>

namespace {

// Four tiles in a row on two rows: 0..3 on row 0 and 4..7 on row 2, so the ends are free.
MLayout twoRows() {
    // Places count half tiles, so steps of 2 put tiles edge to edge. Tiles 1, 2, 5 and 6 are
    // closed on both sides, and the rows at y 0 and 2 touch without overlapping.
    return layoutOf({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {0, 2, 0}, {2, 2, 0}, {4, 2, 0}, {6, 2, 0}});
}

}  // namespace

TEST_F(BoardEngineTest, StartRefusesMissingShortAndInvalidLayouts) {
    // Each file is wrong in its own way. The flat one has both tiles at y 0, and since a board's
    // height comes from its greatest y, it has none. In the stacked one the upper tile always
    // covers the lower, so no pair is ever free. The single tile has no partner.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
        {"level_short", std::vector<uint8_t>(13, 0)},
        {"level_empty", layoutOf({}).toBytes()},
        {"level_overlap", layoutOf({{0, 0, 0}, {1, 1, 0}}).toBytes()},
        {"level_outside",
         [] {
             MLayout l = layoutOf({{0, 0, 0}, {2, 2, 0}});
             // Added after layoutOf has worked out the size from the other two tiles, so x 40 lies
             // beyond the width that goes into the file.
             l.records.push_back({40, 2, 0});
             return l.toBytes();
         }()},
        {"level_flat", layoutOf({{0, 0, 0}, {2, 0, 0}}).toBytes()},
        {"level_stacked", layoutOf({{2, 2, 0}, {2, 2, 1}}).toBytes()},
        {"level_single", layoutOf({{2, 2, 0}}).toBytes()},
        {"level_beyond_the_tile_limit",
         [] {
             MLayout l = layoutOf({{0, 0, 0}, {2, 2, 0}});
             l.records.clear();
             // The loop runs up to and including the limit, one tile too many. With 100 tiles to a
             // row, tile 101 sits at x 2, y 2. No two overlap, so the count is the only thing
             // wrong.
             for (size_t k = 0; k <= MLayout::kMaxTiles; ++k) {
                 l.records.push_back({static_cast<uint16_t>(2 * (k % 100)), static_cast<uint16_t>(2 * (k / 100)), 0});
             }
             // The size is set by hand, because layoutOf saw only the two tiles that were cleared.
             // It is large enough that no tile counts as outside.
             l.width = 200;
             l.height = 100;
             return l.toBytes();
         }()},
    };
    for (const auto& [name, bytes] : files) {
        writeBytes(name, bytes);
    }
    // Joins the list only after the files have been written, so no file of this name exists.
    files.emplace_back("level_missing", std::vector<uint8_t>());
    for (const auto& [name, bytes] : files) {
        // Cleared for each file, so the last line in the log belongs to this refusal and not to an
        // earlier one.
        harness_->clearLog();
        EXPECT_FALSE(manager()->startNewGame(name, boardNode_, [this] { ++ends_; })) << name;
        ASSERT_FALSE(harness_->logLines().empty()) << name;
        EXPECT_EQ(harness_->logLines().back().rfind("MTilesManager: ", 0), 0u) << harness_->logLines().back();
        EXPECT_EQ(manager()->getBoard(), nullptr) << name;
        EXPECT_TRUE(manager()->getTiles().empty()) << name;
        // A refused start must also drop the callback it was given, or it could fire later for a
        // game that never began.
        EXPECT_FALSE(manager()->endCallback) << name;
        EXPECT_EQ(boardNode_->getChildrenCount(), 0u) << name;
    }
    EXPECT_TRUE(harness_->logContains("MTilesManager: FILE DOESNT EXISIT! (level_missing.umm)"));
    // The same manager must still be able to start a good board after all those refusals.
    EXPECT_TRUE(start(twoRows()));
    EXPECT_EQ(manager()->getTiles().size(), 8u);
    EXPECT_EQ(ends_, 0);
}

TEST_F(BoardEngineTest, PlacesTilesByGridLayerAndDrawingOrder) {
    // The last record is on layer 4, so blocked tiles are shaded in five steps.
    MLayout layout =
        layoutOf({{4, 2, 1}, {4, 2, 0}, {10, 4, 3}, {10, 4, 2}, {0, 6, 0}, {14, 6, 0}, {20, 6, 0}, {10, 4, 4}});
    ASSERT_TRUE(start(layout));
    const MTilesConfig* config = MTilesConfig::getInstance();
    ASSERT_EQ(config->tileWidth, 214);
    // Layers count from 0, so a top layer of 4 makes five.
    ASSERT_EQ(manager()->getShadeLayers(), 5);
    float boardHeight = boardNode_->getContentSize().height;
    // The board's size is its greatest x and y in half tiles: 20 times 107 is 2140 across, and 6
    // times 157.5 is 945 down.
    EXPECT_FLOAT_EQ(boardNode_->getContentSize().width, 214 * 20 * 0.5f);
    EXPECT_FLOAT_EQ(boardHeight, 315 * 6 * 0.5f);
    // Four half tiles of 107 make 428, less 11 for lying on layer 1. Downwards two of 157.5 make
    // 315, again less 11. The engine's y axis points up, so that is taken from the board's height.
    EXPECT_FLOAT_EQ(tile(0)->getBody()->getPositionX(), 417.0f);
    EXPECT_FLOAT_EQ(tile(0)->getBody()->getPositionY(), boardHeight - 304.0f);
    EXPECT_EQ(tile(0)->getBody()->getLocalZOrder(), 135);
    EXPECT_EQ(MLayout::drawOrder(0, 0, 0), 10);
    EXPECT_EQ(MLayout::drawOrder(2, 1, 1), 63);
    // Covered tiles grow lighter by 30 a layer, which is 150 shared among five: 105 at the bottom
    // and 105 + 3 * 30 = 195 on layer 3. Tile 7 lies uncovered on top and is not shaded at all.
    EXPECT_EQ(tile(1)->getBody()->getColor(), lx::Color3B(105, 105, 105));  // layer 0, covered
    EXPECT_EQ(tile(1)->getFace()->getColor(), lx::Color3B(105, 105, 105));
    EXPECT_EQ(tile(2)->getBody()->getColor(), lx::Color3B(195, 195, 195));  // layer 3, covered
    EXPECT_EQ(tile(7)->getBody()->getColor(), lx::Color3B::WHITE);
    // The face is centred on half a tile's size, 107 and 157.5, counted from the left and top
    // edges of the body, so the result does not depend on how tall the body's picture is.
    EXPECT_FLOAT_EQ(tile(0)->getFace()->getPositionX(), 107.0f);
    EXPECT_FLOAT_EQ(tile(0)->getFace()->getPositionY(), tile(0)->getBody()->getContentSize().height - 157.5f);
}

TEST_F(BoardEngineTest, FitsTheBoardBelowTheHeader) {
    // Changed before the start, which works out the board's size from these numbers.
    MTilesConfig* config = MTilesConfig::getInstance();
    config->tileWidth = 200;
    config->tileHeight = 200;
    lx::Node* header = lx::Node::create();
    header->setContentSize(lx::Size(2048, 200));
    // The manager finds the header by this name, so it has to be in the scene before the game
    // starts.
    header->setName("game_menu");
    scene_->addChild(header);
    ASSERT_TRUE(start(layoutOf({{0, 0, 0}, {28, 14, 0}})));  // a 2800 x 1400 board
    // 0.5632 times 2800 is about 1577, or 77 percent of the width of 2048. The width decides here
    // and not the height.
    EXPECT_NEAR(boardNode_->getScale(), 0.5632f, 1e-4);
    EXPECT_FLOAT_EQ(boardNode_->getPositionX(), 1024.0f);
    EXPECT_FLOAT_EQ(boardNode_->getPositionY(), 668.0f);
}

TEST_F(BoardEngineTest, TapsSelectSwapAndKeepTheSelection) {
    ASSERT_TRUE(start(twoRows()));
    // Three different ids, so that none of the taps below can complete a pair by the luck of the
    // deal.
    for (int id : {0, 3, 4}) {
        tile(id)->matchId = id;
    }
    tap(0);
    EXPECT_EQ(manager()->getFirstSelected(), tile(0));
    EXPECT_TRUE(tile(0)->selected);
    tap(0);
    // Tapping the selected tile again sounds once more but does not put the selection down.
    EXPECT_EQ(sounds("tile_clicked.mp3"), 2u);
    EXPECT_EQ(manager()->getFirstSelected(), tile(0));
    tap(3);  // a different match id: the new tap becomes the only selection
    EXPECT_FALSE(tile(0)->selected);
    EXPECT_TRUE(tile(3)->selected);
    EXPECT_EQ(manager()->getFirstSelected(), tile(3));
    tap(1);  // blocked: clears the selection
    EXPECT_EQ(manager()->getFirstSelected(), nullptr);
    EXPECT_FALSE(tile(3)->selected);
    // Still the two taps on 0 and the one on 3: the blocked tile added no click.
    EXPECT_EQ(sounds("tile_clicked.mp3"), 3u);
    tap(4);
    manager()->selectTileInPosition(lx::Vec2(-5000, -5000));  // nothing there
    EXPECT_EQ(manager()->getFirstSelected(), nullptr);
    EXPECT_EQ(sounds("tile_destroy.mp3"), 0u);
}

TEST_F(BoardEngineTest, TheTopmostHitWinsAndRemovedTilesAreIgnored) {
    // 0 lies under 1 (half a tile off); 2 blocks nothing. A tap on their shared area hits 1.
    ASSERT_TRUE(start(layoutOf({{4, 4, 0}, {5, 5, 1}, {12, 8, 0}, {0, 8, 0}})));
    // Tile 1 lies half a tile to the right of tile 0 and half a tile lower, so a point right of
    // and below the middle of 0 is inside both.
    lx::Vec2 shared = tile(0)->getBody()->getPosition() + lx::Vec2(60, -60);
    ASSERT_TRUE(tile(1)->getBody()->getBoundingBox().containsPoint(shared));
    tile(1)->active = false;  // pretend the top tile is blocked: the free one below is not taken
    manager()->selectTileInPosition(shared);
    EXPECT_EQ(manager()->getFirstSelected(), nullptr);
    tile(1)->active = true;
    manager()->selectTileInPosition(shared);
    EXPECT_EQ(manager()->getFirstSelected(), tile(1));
    // Puts the selection down first. Otherwise the next tap could find tile 1 still selected and,
    // with equal ids, make a pair.
    manager()->selectTileInPosition(lx::Vec2(-5000, -5000));
    // The flag alone takes the tile out of play. Its sprite is still in place, so the point is
    // still inside it and only the flag can make the manager look further down.
    tile(1)->destroyed = true;  // flying away: the hit goes to the tile below
    // Setting the flag on tile 1 by hand does not free what lies below it, so tile 0 has to be
    // made active here.
    tile(0)->active = true;
    manager()->selectTileInPosition(shared);
    EXPECT_EQ(manager()->getFirstSelected(), tile(0));
}

TEST_F(BoardEngineTest, APairFliesOffAndLightsTheTilesItFreed) {
    ASSERT_TRUE(start(twoRows()));
    // The second pair, 3 and 7, stays free once 0 and 4 are gone. Without it the board could be
    // stuck and reshuffled, which would disturb the colours checked below.
    tile(0)->matchId = tile(4)->matchId = 7;
    tile(3)->matchId = tile(7)->matchId = 8;
    // Makes sure the tile starts out shaded, or turning white later would prove nothing.
    ASSERT_NE(tile(1)->getBody()->getColor(), lx::Color3B::WHITE);
    tap(0);
    tap(4);
    EXPECT_TRUE(tile(0)->destroyed && tile(4)->destroyed);
    // The tap itself settles the flags and the drawing order. Only the looks take time: the freed
    // neighbour is light after 0.3 seconds and the removed tile invisible after 0.6.
    EXPECT_FALSE(tile(0)->active);
    EXPECT_EQ(tile(0)->getBody()->getLocalZOrder(), MTile::kRemovedDrawOrder);
    EXPECT_EQ(sounds("tile_destroy.mp3"), 1u);
    EXPECT_EQ(manager()->getFirstSelected(), nullptr);
    EXPECT_TRUE(tile(1)->active);
    harness_->advance(0.3f);
    EXPECT_EQ(tile(1)->getBody()->getColor(), lx::Color3B::WHITE);
    EXPECT_EQ(tile(1)->getFace()->getColor(), lx::Color3B::WHITE);
    // Tile 2 still has 1 and 3 at its sides.
    EXPECT_NE(tile(2)->getBody()->getColor(), lx::Color3B::WHITE);  // still blocked
    harness_->advance(0.3f);
    EXPECT_EQ(tile(0)->getBody()->getOpacity(), 0);
}

TEST_F(BoardEngineTest, AStuckBoardIsReshuffledInPlace) {
    ASSERT_TRUE(start(twoRows()));
    // After 0 and 3 go, every free tile has a match id of its own.
    std::map<int, int> ids = {{0, 1}, {3, 1}, {1, 2}, {2, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 9}};
    for (auto [id, matchId] : ids) {
        tile(id)->matchId = matchId;
    }
    // Selects a tile that will stay on the board, before the pair is played. No selection may be
    // left after the reshuffle.
    tap(4);
    ASSERT_TRUE(tile(4)->selected);
    tap(0);
    tap(3);  // 0 and 3 match
    ASSERT_TRUE(tile(0)->destroyed && tile(3)->destroyed);
    EXPECT_EQ(manager()->getReshuffleCount(), 1);
    EXPECT_EQ(tile(0)->matchId, 1);  // removed tiles keep theirs
    // With false the manager only answers whether a free pair exists and marks nothing.
    EXPECT_TRUE(manager()->showHint(false));
    for (int id : {1, 2, 4, 5, 6, 7}) {
        EXPECT_FALSE(tile(id)->selected) << id;
        // Six tiles are left, an even number, so the new deal may not leave one without a partner.
        EXPECT_NE(tile(id)->matchId, -1);
    }
    // Tile 1 is at x 2 on layer 0: two half tiles of 107, as before the reshuffle.
    EXPECT_FLOAT_EQ(tile(1)->getBody()->getPositionX(), 214.0f);  // the layout stays
    EXPECT_EQ(ends_, 0);
}

TEST_F(BoardEngineTest, ABoardThatCanNoLongerBeDealtEndsTheLevel) {
    // 1 lies on 0; 2 and 3 sit apart. Once 2 and 3 are gone only the stack is left.
    ASSERT_TRUE(start(layoutOf({{0, 0, 0}, {0, 0, 1}, {4, 2, 0}, {6, 2, 0}})));
    // The stacked tiles get different ids and the two beside them a common one, so only 2 and 3
    // can be played.
    tile(0)->matchId = 5;
    tile(1)->matchId = 6;
    tile(2)->matchId = tile(3)->matchId = 4;
    // Empties the log after the start, so the count below covers nothing but the last pair and the
    // giving up.
    harness_->clearLog();
    tap(2);
    tap(3);
    EXPECT_TRUE(manager()->hasGivenUp());
    EXPECT_TRUE(harness_->logContains("MTilesManager: the remaining 2 tiles can no longer be dealt"));
    // The deal starts over two hundred times before it gives up; only the giving up is logged,
    // in one line: a restart is part of dealing, not a fault.
    const auto& lines = harness_->logLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("MTilesManager: ", 0) == 0; }),
              1);
    // The stack flies off like a pair, and the level ends only once the board is seen empty.
    EXPECT_EQ(ends_, 0);
    EXPECT_TRUE(manager()->isEndPending());
    // While the end is pending an undo is refused, or tiles could come back onto a board whose end
    // is already on its way.
    EXPECT_FALSE(manager()->undo());
    EXPECT_TRUE(tile(0)->destroyed && tile(1)->destroyed);
    EXPECT_EQ(tile(1)->getBody()->getLocalZOrder(), MTile::kRemovedDrawOrder);
    // Half the flight first: the tiles must still be visible and the level still running. The full
    // length after it passes the end of the flight, and the callback may come only once.
    harness_->advance(MTile::kRemovalSeconds * 0.5f);
    EXPECT_EQ(ends_, 0);
    EXPECT_GT(tile(0)->getBody()->getOpacity(), 0);
    harness_->advance(MTile::kRemovalSeconds);
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(manager()->isEndPending());
    EXPECT_EQ(tile(0)->getBody()->getOpacity(), 0);
}

TEST_F(BoardEngineTest, LeavingDuringTheLastFlightCancelsTheEnd) {
    ASSERT_TRUE(start(layoutOf({{0, 0, 0}, {0, 0, 1}, {4, 2, 0}, {6, 2, 0}})));
    tile(0)->matchId = 5;
    tile(1)->matchId = 6;
    tile(2)->matchId = tile(3)->matchId = 4;
    tap(2);
    tap(3);
    ASSERT_TRUE(manager()->isEndPending());
    // Starting again has to cancel the pending end. Left alone, it would fire during the new game
    // and end that.
    ASSERT_TRUE(start(twoRows()));  // a new game on the same board node
    // Twice the length of a flight, well past the moment at which the old game would have ended.
    harness_->advance(MTile::kRemovalSeconds * 2);
    EXPECT_EQ(ends_, 0);
    EXPECT_FALSE(manager()->isEndPending());
}

TEST_F(BoardEngineTest, AWholeGamePlaysByTapsToTheEndCallback) {
    ASSERT_TRUE(start(turtleLayout()));
    lx::Node* board = boardNode_;
    int taps = 0;
    // Replaces the callback given at the start. It clears the game while the manager is still
    // handling the tap that led here, so after the call the manager may not rely on its tiles or
    // its board.
    manager()->endCallback = [&] {
        ++ends_;
        manager()->endGame();  // the play screen ends the game from inside the callback
    };
    // The player draws from a generator of its own, so its choices do not shift the numbers that
    // deals and reshuffles take from the shared one.
    Random player(5);
    // endGame in the callback sets the board to null, and that ends the loop. The bound on taps
    // stops a game that would never finish.
    while (manager()->getBoard() != nullptr && taps < 1000) {
        std::vector<std::pair<int, int>> pairs;
        const auto& tiles = manager()->getTiles();
        for (size_t a = 0; a < tiles.size(); ++a) {
            for (size_t b = a + 1; b < tiles.size(); ++b) {
                // Both tiles must be free and still on the board. Removed tiles stay in the list
                // with their ids and would otherwise be offered again.
                if (tiles[a]->active && !tiles[a]->destroyed && tiles[b]->active && !tiles[b]->destroyed &&
                    tiles[a]->matchId == tiles[b]->matchId) {
                    pairs.emplace_back(static_cast<int>(a), static_cast<int>(b));
                }
            }
        }
        ASSERT_FALSE(pairs.empty()) << "a stuck board must have been reshuffled";
        auto [a, b] = pairs[static_cast<size_t>(player.nextBelow(static_cast<int>(pairs.size())))];
        MTile* second = tile(b);
        tap(a);
        manager()->selectTileInPosition(second->getBody()->getPosition());
        taps += 2;
        // One step is shorter than a flight, so the next pair is tapped while earlier ones are
        // still on their way out.
        harness_->step();
    }
    EXPECT_EQ(ends_, 1);
    // The turtle has 144 tiles and each is tapped exactly once, so no tap was lost or needed
    // twice, and 72 pairs sounded.
    EXPECT_EQ(taps, 144);
    EXPECT_EQ(sounds("tile_destroy.mp3"), 72u);
    EXPECT_EQ(board->getChildrenCount(), 0u);
    EXPECT_TRUE(manager()->getTiles().empty());
}

// The lone tile of an odd board can be selected but pairs with nothing, hints pass it by, and
// the level ends with it alone on the board.
TEST_F(BoardEngineTest, TheLoneTileOfAnOddBoardIsSelectableButMatchesNothing) {
    Random::getInstance().seed(5);
    // Without this the start would seed the generator from the clock and undo the seed set above.
    manager()->setReseedFromClock(false);
    // The three tiles stand apart, so all of them are free from the start and which one is left
    // over depends on the deal alone.
    ASSERT_TRUE(start(layoutOf({{0, 0, 0}, {4, 2, 0}, {8, 0, 0}})));
    std::vector<int> dealt;
    int lone = -1;
    // An id of -1 marks the tile without a partner. The conditional yields a reference, either to
    // lone or to a new element at the end of dealt, and the tile's number is stored there.
    for (int id = 0; id < 3; ++id) {
        (tile(id)->matchId == -1 ? lone : dealt.emplace_back()) = id;
    }
    ASSERT_GE(lone, 0);
    ASSERT_EQ(dealt.size(), 2u);
    // The tile must not look like one of the pair either, or the player would see a match that
    // does not work.
    EXPECT_NE(tile(lone)->faceId, tile(dealt[0])->faceId);
    tap(lone);
    EXPECT_TRUE(tile(lone)->selected);
    // Ids differ, so the tap moves the selection over as with two ordinary tiles that do not
    // match.
    tap(dealt[0]);
    EXPECT_FALSE(tile(lone)->destroyed);
    EXPECT_FALSE(tile(lone)->selected);
    EXPECT_TRUE(tile(dealt[0])->selected);
    EXPECT_TRUE(manager()->showHint(true));
    EXPECT_FALSE(tile(lone)->hinted);
    tap(dealt[1]);
    EXPECT_TRUE(tile(dealt[0])->destroyed && tile(dealt[1])->destroyed);
    // The level ends with this tap, without the test advancing the clock, while the lone tile is
    // still on the board. One tile without a partner must not count as a stuck board, so there is
    // no reshuffle either.
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(manager()->getReshuffleCount(), 0);
}

// Reshuffles of an odd board deal down to one lone tile too: no game gives up or ends early.
TEST_F(BoardEngineTest, OddBoardsReshuffleToTheEndWithoutGivingUp) {
    const MLayout layout = withoutTopTile(turtleLayout());
    ASSERT_EQ(layout.records.size(), 143u);
    int reshuffles = 0;
    for (long seed = 0; seed < 60; ++seed) {
        Random::getInstance().seed(seed);
        manager()->setReseedFromClock(false);
        ends_ = 0;
        ASSERT_TRUE(start(layout));
        Random player(seed);
        int pairs = 0;
        // The end is checked first, so no pair is looked for on a finished board. A board without
        // a pair would also stop the loop, and the count of pairs below would then fall short.
        while (ends_ == 0 && tapRandomPair(player)) {
            ++pairs;
            harness_->step();
        }
        EXPECT_FALSE(manager()->hasGivenUp()) << "seed " << seed;
        // 143 tiles less the lone one make 71 pairs.
        EXPECT_EQ(pairs, 71) << "seed " << seed;
        EXPECT_EQ(ends_, 1) << "seed " << seed;
        reshuffles += manager()->getReshuffleCount();
        manager()->endGame();
    }
    EXPECT_GT(reshuffles, 0);  // the games did reach reshuffles
}

TEST_F(BoardEngineTest, ASeededStartDealsTheSameFacesWhateverCameBefore) {
    auto seededFaces = [this](long before) {
        // Each run needs a new manager, because creating one is part of what must not influence
        // the deal.
        MTilesManager::destroyInstance();
        Random::getInstance().seed(before);  // the clock-seeded state at launch
        manager();                           // the play screen reaches the manager first
        // Seeded after the manager exists, so whatever its creation drew from the generator no
        // longer matters.
        Random::getInstance().seed(7);
        manager()->setReseedFromClock(false);
        EXPECT_TRUE(start(turtleLayout()));
        std::vector<int> faces;
        for (const auto& t : manager()->getTiles()) {
            faces.push_back(t->matchId);
        }
        // A reshuffle draws from the same generator: it too must repeat.
        manager()->reShuffle();
        for (const auto& t : manager()->getTiles()) {
            faces.push_back(t->matchId);
        }
        return faces;
    };
    // Two very different states beforehand must give the same list: the ids of the deal followed
    // by those of the reshuffle.
    EXPECT_EQ(seededFaces(1), seededFaces(99991));
}

TEST_F(BoardEngineTest, HintsTheLastFreePairAndNotTwice) {
    // Each tile stands a full tile away from the next, so all four are free and only the ids
    // decide what can be hinted.
    ASSERT_TRUE(start(layoutOf({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 2, 0}})));
    std::vector<int> ids = {5, 5, 7, 7};
    for (int id = 0; id < 4; ++id) {
        tile(id)->matchId = ids[static_cast<size_t>(id)];
    }
    // Hints go from the end of the list: first the sevens on 2 and 3, then the fives on 0 and 1. A
    // third call finds only marked pairs and marks nothing.
    EXPECT_TRUE(manager()->showHint(true));
    EXPECT_TRUE(tile(2)->hinted && tile(3)->hinted);
    EXPECT_FALSE(tile(0)->hinted);
    EXPECT_GT(tile(2)->getBody()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(manager()->showHint(true));
    EXPECT_TRUE(tile(0)->hinted);
    EXPECT_FALSE(manager()->showHint(true));
    // Asked without marking, the manager still counts pairs that are marked already. There is a
    // pair to play even though there is none left to hint.
    EXPECT_TRUE(manager()->showHint(false));
}

TEST_F(BoardEngineTest, AHintPressWhileItsPairIsMarkedShowsThatPairAgainForFree) {
    // Six free tiles of kinds 5, 7, 5, 7, 7, 9 in list order.
    ASSERT_TRUE(start(layoutOf({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 2, 0}, {16, 0, 0}, {20, 2, 0}})));
    const std::vector<int> kinds = {5, 7, 5, 7, 7, 9};
    for (int id = 0; id < 6; ++id) {
        tile(id)->matchId = kinds[static_cast<size_t>(id)];
    }
    // Collects the marked tiles in list order, leaving out removed ones.
    auto marked = [this] {
        std::vector<int> ids;
        for (const auto& t : manager()->getTiles()) {
            if (t->hinted && !t->destroyed) {
                ids.push_back(t->id);
            }
        }
        return ids;
    };
    ASSERT_EQ(manager()->pressHint(), MTilesManager::HintPress::Marked);
    const std::vector<int> first = marked();
    // Kind 7 is on tiles 1, 3 and 4, and the hint takes the last two of them.
    ASSERT_EQ(first, (std::vector<int>{3, 4}));
    // Pressing again returns a different result, so a caller can tell a new hint from a repeated
    // one.
    for (int press = 0; press < 7; ++press) {
        EXPECT_EQ(manager()->pressHint(), MTilesManager::HintPress::MarkedAgain) << press;
        EXPECT_EQ(marked(), first) << "the same pair, nothing more marked";
    }
    EXPECT_GT(tile(3)->getBody()->getNumberOfRunningActions(), 0u) << "it pulses again";

    // Tile 4 goes with the other 7: its marked partner alone would point at nothing.
    tap(1);
    tap(4);
    EXPECT_FALSE(tile(3)->hinted);
    harness_->advance(1.0f);
    // The colour, too, has to return to normal once the mark is gone, so the tint may not stay
    // behind when the pulse stops.
    EXPECT_EQ(tile(3)->getBody()->getColor(), lx::Color3B::WHITE);
    EXPECT_EQ(manager()->pressHint(), MTilesManager::HintPress::Marked);
    // Left are 0, 2, 3 and 5 with kinds 5, 5, 7 and 9, so the fives are the only pair.
    EXPECT_EQ(marked(), (std::vector<int>{0, 2}));
}

TEST_F(BoardEngineTest, AHintedPairStaysTintedBetweenItsPulses) {
    ASSERT_TRUE(start(layoutOf({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 2, 0}})));
    for (int id = 0; id < 4; ++id) {
        // Tiles 0 and 3 share id 3 while 1 and 2 get 11 and 12, so there is just one pair to hint.
        tile(id)->matchId = id == 0 || id == 3 ? 3 : 10 + id;
    }
    ASSERT_EQ(manager()->pressHint(), MTilesManager::HintPress::Marked);
    const lx::Color3B hint = MTilesConfig::getInstance()->hintColor;
    int palest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        harness_->step();
        for (lx::Sprite* sprite : {tile(0)->getBody(), tile(0)->getFace()}) {
            const lx::Color3B c = sprite->getColor();
            EXPECT_NE(c, lx::Color3B::WHITE) << "frame " << frame;
            if (frame > 25) {  // past the first tint from white
                // Keeps the highest red value seen. The early frames are left out because they
                // still fade from white and would be paler than the pulse itself ever is.
                palest = std::max(palest, static_cast<int>(c.r));
            }
        }
    }
    EXPECT_EQ(palest, MTile::hintRestColour().r) << "the pulse reaches its lighter end";
    EXPECT_LT(MTile::hintRestColour().r, 255);
    // In red the resting colour lies between the hint colour and white, so the mark can be told
    // from a plain tile even at its palest.
    EXPECT_GT(MTile::hintRestColour().r, hint.r);
}

TEST_F(BoardEngineTest, SyncClearsLooksAndKeepsRemovedTiles) {
    ASSERT_TRUE(start(twoRows()));
    // The looks are set on the tiles directly, without a tap, so the manager must clear them from
    // the tiles and not only from its own selection.
    tile(0)->runSelectAnimation();
    tile(3)->runHintAnimation();
    tile(4)->destroyed = true;
    tile(4)->matchId = 30;
    manager()->sync();
    EXPECT_FALSE(tile(0)->selected);
    EXPECT_FALSE(tile(3)->hinted);
    EXPECT_EQ(tile(4)->matchId, 30);
    // Tiles still on the board lose their id and need a new deal, while a removed tile keeps the
    // id it was played with.
    EXPECT_EQ(tile(5)->matchId, -1);
}

TEST_F(BoardEngineTest, EndGameWithoutAGameChangesNothing) {
    MTilesManager* m = manager();
    // A copy, so that any change endGame made to the list would be seen.
    std::vector<int> ids = m->matchIds;
    m->endGame();
    EXPECT_EQ(m->matchIds, ids);
    ASSERT_TRUE(start(twoRows()));
    m->endGame();
    EXPECT_EQ(m->getBoard(), nullptr);
    EXPECT_EQ(m->maxX, 0);
    EXPECT_EQ(m->matchIds.size(), 36u);
    EXPECT_EQ(boardNode_->getChildrenCount(), 0u);
}

TEST_F(BoardEngineTest, PreviewDrawsMiniaturesWithTileSetZero) {
    writeFile("tile_conf0.xml",
              "<c><a>36</a><b>1</b><c>2</c><d>4</d><w>100</w><h>200</h><sx>10</sx><sy>10</sy>"
              "<s r='1' g='2' b='3'/><t r='4' g='5' b='6'/></c>");
    writeLayout("level_0_0", layoutOf({{0, 0, 0}, {10, 4, 0}, {4, 2, 1}}));
    // Another tile set is chosen beforehand, to show that the preview switches to set 0 and loads
    // that set's sizes.
    MTilesConfig::getInstance()->tileSet = 3;
    lx::Node* parent = lx::Node::create();
    parent->setContentSize(lx::Size(600, 400));
    lx::Node* preview = manager()->createPreview("level_0_0", parent);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(MTilesConfig::getInstance()->tileSet, 0);
    EXPECT_EQ(MTilesConfig::getInstance()->tileWidth, 100);
    EXPECT_EQ(preview->getName(), "tiles_bg");
    EXPECT_EQ(preview->getParent(), parent);
    EXPECT_EQ(preview->getChildrenCount(), 3u);
    // Miniatures are drawn at 0.26 of a tile's size. The greatest x is 10 and the greatest y is 4,
    // which gives 130 by 104.
    float width = 100 * 0.26f * 10 * 0.5f;
    float height = 200 * 0.26f * 4 * 0.5f;
    EXPECT_FLOAT_EQ(preview->getContentSize().width, width);
    // The preview may fill 60 percent of its parent: 360 / 130 is about 2.77 and 240 / 104 about
    // 2.31. The smaller one wins, so here the height decides.
    EXPECT_FLOAT_EQ(manager()->getPreviewScale(), std::min(600 * 0.6f / width, 400 * 0.6f / height));
    EXPECT_FLOAT_EQ(preview->getPositionX(), 300.0f);
    EXPECT_EQ(manager()->getBoard(), nullptr);  // no game was touched
}

TEST_F(BoardEngineTest, ATapOnABlockedTileShakesItSilentlyAndSelectsNothing) {
    ASSERT_TRUE(start(twoRows()));
    tap(0);
    ASSERT_TRUE(tile(0)->selected);
    // Taken after the first tap, so the comparison below shows only what the blocked tile added.
    const size_t clicks = sounds("tile_clicked.mp3");
    tap(1);  // between 0 and 2: both long sides closed
    EXPECT_FALSE(tile(1)->selected);
    EXPECT_FALSE(tile(0)->selected) << "a tap beside the board's free tiles clears the selection, as on the background";
    EXPECT_EQ(sounds("tile_clicked.mp3"), clicks);
    // Stops part of the way through the shake, while the tile is still tilted.
    harness_->advance(MTile::kShakeSeconds * 0.3f);
    EXPECT_NE(tile(1)->getBody()->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(tile(1)->getBody()->getPositionX(), tile(1)->home.x) << "it shakes in place";
    // A second tap during the shake starts it again; it still ends upright.
    tap(1);
    // Counts a whole shake from the second tap, with a little to spare. The restart must not take
    // the angle of the interrupted shake for the upright position.
    harness_->advance(MTile::kShakeSeconds + 0.05f);
    EXPECT_FLOAT_EQ(tile(1)->getBody()->getRotation(), 0.0f);
    EXPECT_TRUE(tile(0)->getBody()->getRotation() == 0.0f) << "only the tapped tile shakes";
}
