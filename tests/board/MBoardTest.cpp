/*
 * Checks the rules of the tile board on small layouts laid out by hand: which tiles are free, what
 * a removal frees, how the deal's copy is reset, and which pairs are found or counted. Each test
 * loads a layout, often overwrites tile states directly, then calls one rule and reads its answer
 * or the states it changed. A tile carries two sets of flags, active and destroyed for play,
 * dealActive and dealDestroyed for the deal, and much of the testing is about keeping them apart.
 * Tile ids follow the order of the layout's records.
 */
#include "board/MBoard.h"

#include "BoardFixtures.h"
#include "board/MStandaloneBoard.h"
#include "common/Random.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The tile at (0-based) index k of the fixture; the tile under test is always record 0.
struct Board {
    // Loading also sets the free flags, so tests can read active straight away without asking the
    // rule first.
    explicit Board(const MLayout& layout) { standalone.load(layout); }
    MBoard& rules() { return standalone.board(); }
    // A reference to the live state: what a test writes here is what the rules read next. The id
    // must be within the layout.
    MTileState& tile(int id) { return standalone.tiles()[static_cast<size_t>(id)]; }
    bool free(int id) { return rules().checkTile(tile(id).x, tile(id).y, tile(id).z, false); }
    MStandaloneBoard standalone;
};

}  // namespace

// Coordinates count half tiles, so a neighbour touching the side is 2 columns away and a
// difference of 1 in y is half a row. A tile is free when nothing overlaps it from the layer above
// and its left or right side is open. Neighbours at (6, 3) and (2, 5) each touch half of a side of
// (4, 4), and that is enough to block it.
TEST(MBoard, FreeTileRule) {
    struct Case {
        const char* what;
        MLayout layout;
        bool free;
    };
    // Record 0 is the tile under test at (4, 4, 0) unless said otherwise.
    const Case cases[] = {
        {"alone", layoutOf({{4, 4, 0}}), true},
        {"right neighbour half a row lower, left open", layoutOf({{4, 4, 0}, {6, 5, 0}}), true},
        {"right half a row higher, left half a row lower", layoutOf({{4, 4, 0}, {6, 3, 0}, {2, 5, 0}}), false},
        {"both sides level", layoutOf({{4, 4, 0}, {6, 4, 0}, {2, 4, 0}}), false},
        {"three columns away on both sides", layoutOf({{4, 4, 0}, {7, 4, 0}, {1, 4, 0}}), true},
        {"covered half a tile off", layoutOf({{4, 4, 0}, {5, 3, 1}}), false},
        {"a whole tile to the side above does not cover", layoutOf({{4, 4, 0}, {6, 4, 1}}), true},
        {"top of the grid, more layers declared", layoutOf({{4, 4, 3}}, 6), true},
        {"on the top grid layer nothing is looked up above", layoutOf({{4, 4, 0}}, 1), true},
    };
    // The rule's answer and the flags of both copies must agree on a freshly loaded board.
    for (const Case& c : cases) {
        Board board(c.layout);
        EXPECT_EQ(board.free(0), c.free) << c.what;
        EXPECT_EQ(board.tile(0).active, c.free) << c.what;
        EXPECT_EQ(board.tile(0).dealActive, c.free) << c.what;
    }
}

TEST(MBoard, LookupsOutsideTheGridFindNothing) {
    // The grid comes out as 4 by 4 cells with one layer, so layer 1 is already above the top.
    Board board(layoutOf({{0, 0, 0}, {2, 2, 0}}));
    EXPECT_EQ(board.rules().getFromMapTile(-3, 0, 0), nullptr);
    EXPECT_EQ(board.rules().getFromMapTile(0, 0, 1), nullptr);
    EXPECT_EQ(board.rules().getFromMapTile(100, 0, 0), nullptr);
    EXPECT_EQ(board.rules().getFromMapTile(2, 2, 0), &board.tile(1));
    // The cell (3, 2) is inside the grid and under the right half of tile 1, yet the lookup finds
    // nothing there.
    EXPECT_EQ(board.rules().getFromMapTile(3, 2, 0), nullptr);  // a tile lives only at its own cell
}

TEST(MBoard, RemovalFreesInTheChosenCopyOnly) {
    // 1 covers 0 from above; 2 blocks 0's right side, so 0 is free only once 1 is gone.
    Board board(layoutOf({{4, 4, 0}, {4, 4, 1}, {6, 4, 0}}));
    ASSERT_FALSE(board.tile(0).active);
    // True removes the tile from the deal's copy: tile 0 becomes free there while play still sees
    // it covered. The second call, with false, does the same for play.
    board.rules().destroyTileByID(1, true);
    EXPECT_TRUE(board.tile(1).dealDestroyed);
    EXPECT_FALSE(board.tile(1).destroyed);
    EXPECT_TRUE(board.tile(0).dealActive);
    EXPECT_FALSE(board.tile(0).active);
    board.rules().destroyTileByID(1, false);
    EXPECT_TRUE(board.tile(0).active);
}

// The six cells are 2 columns to the left and right, each at the same row and one above and below.
// For tile 0 at (2, 2) the right-hand ones are (4, 1), (4, 2) and (4, 3), and tile 1 sits in the
// middle one.
TEST(MBoard, RemovalOnLayerZeroLooksOnlyAtItsSixSideCells) {
    // A row of three; the middle one is freed. A stale flag further away is left as it is.
    Board board(layoutOf({{2, 2, 0}, {4, 2, 0}, {6, 2, 0}, {10, 2, 0}}));
    ASSERT_FALSE(board.tile(1).active);
    // Tile 3 stands alone and is really free, so a rescan of the whole board would set this flag
    // back to true.
    board.tile(3).active = false;
    board.rules().destroyTileByID(0, false);
    EXPECT_TRUE(board.tile(1).active);
    EXPECT_FALSE(board.tile(3).active);
}

TEST(MBoard, SyncRestartsTheDealCopyAndKeepsRemovedTiles) {
    Board board(layoutOf({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {0, 2, 0}}));
    for (int id = 0; id < 4; ++id) {
        board.tile(id).matchId = id + 10;
        board.tile(id).dealt = true;
        board.tile(id).dealDestroyed = true;
    }
    // Tile 2 is gone from play, so it must keep its face, 2 + 10 = 12, and its deal flags; the
    // other three go back to undealt, with -1 as their face.
    board.tile(2).destroyed = true;
    // With tile 2 gone the right side of tile 1 is open, so it is free in play, and sync must
    // bring the deal's flag into line.
    board.tile(1).active = true;
    board.tile(1).dealActive = false;
    board.rules().sync();
    EXPECT_EQ(board.tile(2).matchId, 12);
    EXPECT_TRUE(board.tile(2).dealt);
    EXPECT_TRUE(board.tile(2).dealDestroyed);
    for (int id : {0, 1, 3}) {
        EXPECT_EQ(board.tile(id).matchId, -1);
        EXPECT_FALSE(board.tile(id).dealt);
        EXPECT_FALSE(board.tile(id).dealDestroyed);
    }
    EXPECT_TRUE(board.tile(1).dealActive);
}

TEST(MBoard, ATileTakenInPlayThatTheDealLeftOverIsGoneFromTheNextDeal) {
    // 1 lies on 0; 2 stands apart. The last deal left 2 without a face, then play took it.
    Board board(layoutOf({{0, 0, 0}, {0, 0, 1}, {4, 0, 0}, {8, 0, 0}}));
    // dealDestroyed is still false here, as the deal never took the tile. Sync has to carry the
    // removal over from play, or the next deal would place a face on a tile that no longer exists.
    board.tile(2).dealt = true;
    board.tile(2).destroyed = true;
    board.rules().sync();
    EXPECT_TRUE(board.tile(2).dealDestroyed);
    EXPECT_FALSE(board.tile(2).dealActive);
    // Four tiles less the one taken. Tile 0 is covered and still counts: remaining is not limited
    // to free tiles.
    EXPECT_EQ(board.rules().remaining(true), 3);
}

// The search goes by the first tile of a pair, from the end of the list. With 5, 7, 5, 7, tile 2
// has no later partner, so tile 1 with tile 3 wins over tile 0 with tile 2.
TEST(MBoard, FindFreePairTakesTheLatestTileWithALaterPartner) {
    struct Case {
        std::vector<int> matchIds;
        std::pair<int, int> pair;
    };
    const Case cases[] = {
        {{5, 5, 7, 7}, {2, 3}},
        {{5, 7, 5, 7}, {1, 3}},
        {{3, 8, 3, 9}, {0, 2}},
    };
    for (const Case& c : cases) {
        // Four tiles far apart on one layer: all free, in list order.
        Board board(layoutOf({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 2, 0}}));
        for (int id = 0; id < 4; ++id) {
            board.tile(id).matchId = c.matchIds[static_cast<size_t>(id)];
        }
        auto pair = board.rules().findFreePair(true);
        ASSERT_TRUE(pair.has_value());
        EXPECT_EQ(*pair, c.pair);
        // True passes over hinted tiles and false does not. With the found pair marked, false
        // returns it again, while true moves on to tiles 0 and 1 in the 5, 5, 7, 7 case.
        board.tile(c.pair.first).hinted = board.tile(c.pair.second).hinted = true;
        EXPECT_EQ(board.rules().findFreePair(false), c.pair);
        if (c.matchIds == std::vector<int>{5, 5, 7, 7}) {
            EXPECT_EQ(board.rules().findFreePair(true), std::make_pair(0, 1));
        }
    }
    Board unmatched(layoutOf({{0, 0, 0}, {4, 0, 0}}));
    unmatched.tile(0).matchId = 1;
    unmatched.tile(1).matchId = 2;
    EXPECT_FALSE(unmatched.rules().findFreePair(false).has_value());
    unmatched.tile(1).matchId = 1;
    // The tile's active flag is left true, so destroyed alone must keep it out of a pair.
    unmatched.tile(1).destroyed = true;
    EXPECT_FALSE(unmatched.rules().findFreePair(false).has_value());
}

// A kind with n free tiles gives n * (n - 1) / 2 pairs: 4 make 6, and two of 34 with three of 35
// make 1 + 3 = 4.
TEST(MBoard, CountFreePairsCountsEveryPairOfFreeTilesOfOneKind) {
    struct Case {
        const char* what;
        std::vector<int> matchIds;
        std::vector<int> blocked;  // ids not free
        std::vector<int> taken;    // ids removed in play
        int pairs;
    };
    const Case cases[] = {
        {"two kinds, two each", {5, 5, 7, 7, 9}, {}, {}, 2},
        {"three of a kind make three", {5, 5, 5, 7, 9}, {}, {}, 3},
        {"four of a kind make six", {5, 5, 5, 5, 9}, {}, {}, 6},
        {"no two alike", {1, 2, 3, 4, 5}, {}, {}, 0},
        {"a blocked partner does not count", {5, 5, 5, 7, 7}, {1, 3}, {}, 1},
        {"a removed partner does not count", {5, 5, 7, 7, 9}, {}, {0}, 1},
        {"undealt tiles (-1) pair with nothing", {-1, -1, -1, 7, 7}, {}, {}, 1},
        {"an odd board's lone tile pairs with nothing", {5, 5, 7, 7, -1}, {}, {}, 2},
        {"match ids of the two groups are kinds like any other", {34, 34, 35, 35, 35}, {}, {}, 4},
    };
    for (const Case& c : cases) {
        // Five tiles far apart on one layer: all free unless a case blocks them.
        Board board(layoutOf({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 2, 0}, {16, 0, 0}}));
        for (int id = 0; id < 5; ++id) {
            board.tile(id).matchId = c.matchIds[static_cast<size_t>(id)];
        }
        for (int id : c.blocked) {
            // Only the flag is cleared; by the layout these tiles would still be free. The count
            // must therefore go by the flags: working freedom out afresh would give 4 pairs in the
            // blocked case, not 1.
            board.tile(id).active = false;
        }
        for (int id : c.taken) {
            board.tile(id).destroyed = true;
            board.tile(id).active = false;
        }
        EXPECT_EQ(board.rules().countFreePairs(), c.pairs) << c.what;
    }
}

// Unmarked tiles must never stand in for marked ones. With nothing marked the board still holds
// free pairs such as 0 and 2, and with 0 and 1 marked both have unmarked partners, yet no pair may
// be returned.
TEST(MBoard, FindHintedPairNeedsBothMarkedTilesFreeAndAlike) {
    struct Case {
        const char* what;
        std::vector<int> hinted;
        std::vector<int> taken;
        std::optional<std::pair<int, int>> pair;
    };
    // Kinds by id: 5, 7, 5, 7, 5.
    const Case cases[] = {
        {"nothing marked", {}, {}, std::nullopt},
        {"the marked pair", {1, 3}, {}, std::make_pair(1, 3)},
        {"one of it taken with another of its kind", {1, 3}, {3}, std::nullopt},
        {"two marked tiles of different kinds", {0, 1}, {}, std::nullopt},
        {"marks of two hints found among each other", {0, 1, 3}, {}, std::make_pair(1, 3)},
    };
    for (const Case& c : cases) {
        Board board(layoutOf({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 2, 0}, {16, 0, 0}}));
        for (int id = 0; id < 5; ++id) {
            // Even ids get 5 and odd ids 7, so tiles 1 and 3 are the one pair of kind 7.
            board.tile(id).matchId = id % 2 == 0 ? 5 : 7;
        }
        for (int id : c.hinted) {
            board.tile(id).hinted = true;
        }
        // A taken tile keeps its hint mark, so the search has to look at more than the marks.
        for (int id : c.taken) {
            board.tile(id).destroyed = true;
            board.tile(id).active = false;
        }
        EXPECT_EQ(board.rules().findHintedPair(), c.pair) << c.what;
    }
}
