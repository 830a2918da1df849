#include "board/MBoard.h"

#include "BoardFixtures.h"
#include "board/MStandaloneBoard.h"
#include "common/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Match ids in falling order, 35 down to 0, so the tests can name the id of a pair: the first pair
// gets 35, the second 34.
std::vector<int> identityIds() {
    std::vector<int> ids(36);
    for (int i = 0; i < 36; ++i) {
        ids[static_cast<size_t>(i)] = 35 - i;
    }
    return ids;
}

// Removal as the rules describe it: re-evaluate the six side cells and the nine cells below by
// grid position.
void removeByPosition(MBoard& board, int id) {
    MTileState* tile = board.tiles()[static_cast<size_t>(id)];
    // The mark comes before the re-evaluation, because checkTile would otherwise still count this
    // tile as a neighbour or a cover.
    tile->dealDestroyed = true;
    auto reevaluate = [&](int x, int y, int z) {
        // The lookup gives null for an empty cell or one outside the grid, so tiles at the edge
        // need no special case.
        if (MTileState* other = board.getFromMapTile(x, y, z)) {
            other->dealActive = board.checkTile(x, y, z, true);
        }
    };
    for (int dy = -1; dy <= 1; ++dy) {
        reevaluate(tile->x + 2, tile->y + dy, tile->z);
        reevaluate(tile->x - 2, tile->y + dy, tile->z);
    }
    // The test on z keeps the bottom layer from looking at layer -1.
    for (int dx = -1; tile->z > 0 && dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            reevaluate(tile->x + dx, tile->y + dy, tile->z - 1);
        }
    }
}

// The deal as the rules describe it, by grid positions and rescanning the whole list after
// every pair: the reference the linked, incremental deal of MBoard must reproduce pick for pick.
MDealResult referenceDeal(MBoard& board, const std::vector<int>& matchIds, Random& random) {
    MDealResult result;
    std::vector<int> candidates;
    // Adds the tiles that have become free, in list order. Marking them dealt on entry keeps a
    // tile from being listed twice by later scans, and the order matters because a draw is an
    // index into this list.
    auto scan = [&] {
        for (MTileState* t : board.tiles()) {
            if (t->dealActive && !t->dealt && !t->dealDestroyed) {
                candidates.push_back(t->id);
                t->dealt = true;
            }
        }
    };
    // One draw for each pick, and an erase that keeps the order of the rest; swapping in the last
    // element instead would change which tile later draws select.
    auto pick = [&](int matchId) {
        size_t i = static_cast<size_t>(random.nextBelow(static_cast<int>(candidates.size())));
        int id = candidates[i];
        board.tiles()[static_cast<size_t>(id)]->matchId = matchId;
        removeByPosition(board, id);
        candidates.erase(candidates.begin() + static_cast<long>(i));
        return id;
    };
    size_t n = 0;
    scan();
    while (true) {
        // Fewer than two free tiles cannot make a pair, so the deal starts over from sync(). The
        // generator is not reseeded, so the next attempt draws differently. This loop sets no
        // bound on restarts, so it needs a layout that can be dealt.
        if (candidates.size() < 2) {
            board.sync();
            candidates.clear();
            result.pairs.clear();
            ++result.restarts;
            n = 0;
            scan();
            continue;
        }
        // No scan runs between the two picks, so a tile freed by the first cannot become its
        // partner. A tile lying under a is thus not paired with a, which would be impossible to
        // play.
        int a = pick(matchIds[n]);
        int b = pick(matchIds[n]);
        result.pairs.emplace_back(a, b);
        // The ids are reused after 36 pairs. The turtle's 72 pairs go through them twice, which
        // puts each id on four tiles.
        n = (n + 1) % 36;
        // Noted before the scan, which may refill the list. The deal ends when the list ran empty
        // and the scan found nothing, or found the one tile left on the board; one free tile with
        // others still remaining leads to a restart instead.
        bool emptied = candidates.empty();
        scan();
        if (emptied && (candidates.empty() || (candidates.size() == 1 && board.remaining(true) == 1))) {
            return result;
        }
    }
}

}  // namespace

TEST(MDeal, TwoTilesSideBySideMakeOnePairOfTheFirstId) {
    MStandaloneBoard board;
    board.load(layoutOf({{0, 0, 0}, {2, 0, 0}}));
    Random random(3);
    MDealResult result = board.board().shuffle(identityIds(), random);
    ASSERT_EQ(result.pairs.size(), 1u);
    EXPECT_EQ(board.tiles()[0].matchId, 35);
    EXPECT_EQ(board.tiles()[1].matchId, 35);
    EXPECT_EQ(result.restarts, 0);
}

TEST(MDeal, TilesFreedByThePairThatEmptiesTheListAreStillDealt) {
    // Two on top, each covering one of two below: the top pair empties the list and frees the rest.
    MStandaloneBoard board;
    board.load(layoutOf({{0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {2, 0, 1}}));
    Random random(8);
    MDealResult result = board.board().shuffle(identityIds(), random);
    ASSERT_EQ(result.pairs.size(), 2u);
    // Compared as sets, because the draw decides which of the two comes first.
    EXPECT_EQ(std::set<int>({result.pairs[0].first, result.pairs[0].second}), std::set<int>({2, 3}));
    EXPECT_EQ(board.tiles()[2].matchId, 35);
    EXPECT_EQ(board.tiles()[0].matchId, 34);
    EXPECT_EQ(board.tiles()[1].matchId, 34);
}

TEST(MDeal, ALeftOverTileShowsAsTheSecondGroup) {
    Random random(1);
    for (int draw = 0; draw < 20; ++draw) {
        int left = -1;
        int face = MBoard::chooseFace(left, random);
        EXPECT_EQ(left, 35);
        EXPECT_GE(face, 38);
        EXPECT_LE(face, 41);
    }
    int group = 34;
    int face = MBoard::chooseFace(group, random);
    EXPECT_TRUE(face >= 34 && face <= 37);
    int plain = 12;
    EXPECT_EQ(MBoard::chooseFace(plain, random), 12);
}

// Plays the pairs in deal order on the play copy: each pair must be free at its turn, and the
// lone tile must be all that is left.
void expectPlayableToTheLoneTile(MStandaloneBoard& board, const MDealResult& result, long seed) {
    for (const auto& [a, b] : result.pairs) {
        ASSERT_TRUE(board.tiles()[size_t(a)].active && board.tiles()[size_t(b)].active) << seed;
        board.board().destroyTileByID(a, false);
        board.board().destroyTileByID(b, false);
    }
    ASSERT_EQ(board.board().remaining(false), 1) << seed;
    EXPECT_FALSE(board.tiles()[size_t(result.loneTile)].destroyed) << seed;
}

// An odd count leaves one tile that can never be paired: a deal that leaves just that one is
// complete, wherever the candidate list stands when it is reached.
TEST(MDeal, AnOddBoardIsDealtDownToOneLoneTile) {
    struct Case {
        const char* name;
        MLayout layout;
        int pairs;
    };
    const Case cases[] = {
        {"three in a row", layoutOf({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}), 1},
        // Three free at the start: a pair leaves one candidate, not an emptied list.
        {"three apart", layoutOf({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}}), 1},
        {"a stack of three beside a pair", layoutOf({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {4, 0, 0}, {8, 0, 0}}), 2},
        {"the turtle without its top tile", withoutTopTile(turtleLayout()), 71},
    };
    for (const Case& c : cases) {
        for (long seed = 1; seed <= 40; ++seed) {
            MStandaloneBoard board;
            Random random(seed);
            const MDealResult result = board.deal(c.layout, random);
            ASSERT_FALSE(result.gaveUp) << c.name << " seed " << seed;
            ASSERT_EQ(result.pairs.size(), size_t(c.pairs)) << c.name << " seed " << seed;
            ASSERT_GE(result.loneTile, 0) << c.name;
            EXPECT_EQ(board.tiles()[size_t(result.loneTile)].matchId, -1) << c.name;
            expectPlayableToTheLoneTile(board, result, seed);
        }
    }
}

// The turtle's odd twin restarted 61 times a deal on average before; now it may restart no more
// often than the turtle itself, and a deal costs about what the turtle's does (bench/board).
TEST(MDeal, AnOddTwinRestartsNoMoreThanItsEvenLayout) {
    const MLayout even = turtleLayout();
    const MLayout odd = withoutTopTile(even);
    int evenRestarts = 0;
    int oddRestarts = 0;
    for (long seed = 1; seed <= 300; ++seed) {
        MStandaloneBoard board;
        Random a(seed);
        evenRestarts += board.deal(even, a).restarts;
        Random b(seed);
        const MDealResult result = board.deal(odd, b);
        ASSERT_FALSE(result.gaveUp) << seed;
        oddRestarts += result.restarts;
    }
    EXPECT_LE(oddRestarts, evenRestarts);
}

// The lone tile shows a face no other tile on the board has while one is free; on a board using
// every kind it wears group 35's faces but still matches nothing, not even that group.
TEST(MDeal, TheLoneTileShowsAnUnusedKindAndMatchesNothing) {
    struct Case {
        const char* name;
        MLayout layout;
        bool kindFree;
    };
    const Case cases[] = {
        {"a small board", layoutOf({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 0, 0}, {16, 0, 0}}), true},
        {"every kind dealt", withoutTopTile(turtleLayout()), false},
    };
    for (const Case& c : cases) {
        for (long seed = 1; seed <= 30; ++seed) {
            MStandaloneBoard board;
            Random random(seed);
            const MDealResult result = board.deal(c.layout, random);
            ASSERT_GE(result.loneTile, 0) << c.name;
            std::set<int> facesShown;
            for (MTileState& tile : board.tiles()) {
                tile.faceId = board.board().dealtFace(tile, result, random);
                if (tile.id != result.loneTile) {
                    facesShown.insert(tile.faceId);
                }
            }
            const MTileState& lone = board.tiles()[size_t(result.loneTile)];
            EXPECT_EQ(lone.matchId, -1) << c.name;
            if (c.kindFree) {
                EXPECT_EQ(facesShown.count(lone.faceId), 0u) << c.name << " seed " << seed;
            } else {
                EXPECT_TRUE(lone.faceId >= 38 && lone.faceId <= 41) << c.name << " face " << lone.faceId;
            }
            for (const MTileState& other : board.tiles()) {
                EXPECT_FALSE(MBoard::matches(lone, other) || MBoard::matches(other, lone)) << c.name;
            }
        }
    }
}

TEST(MDeal, ABoardThatCannotBeDealtGivesUpAfterTheBound) {
    // Two tiles stacked on one cell never offer two free tiles at once.
    MStandaloneBoard board;
    board.load(layoutOf({{0, 0, 0}, {0, 0, 1}}));
    Random random(1);
    MDealResult result = board.board().shuffle(identityIds(), random);
    EXPECT_TRUE(result.gaveUp);
    // The count includes the restart that went past the bound, hence the one extra.
    EXPECT_EQ(result.restarts, MBoard::kMaxDealRestarts + 1);
    EXPECT_TRUE(result.pairs.empty());
    for (const MTileState& tile : board.tiles()) {
        EXPECT_EQ(tile.matchId, -1);
        EXPECT_FALSE(tile.dealDestroyed);
    }
}

TEST(MDeal, MatchIdsAreAShuffledPermutation) {
    Random random(77);
    for (int round = 0; round < 50; ++round) {
        std::vector<int> ids = MBoard::makeMatchIds(random);
        ASSERT_EQ(ids.size(), 36u);
        // Sorting a copy and comparing it with 0 to 35 shows that no id is missing or doubled.
        std::vector<int> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 36; ++i) {
            ASSERT_EQ(sorted[static_cast<size_t>(i)], i);
        }
    }
}

TEST(MDeal, TurtleDealsAreClearedByFollowingTheirSolution) {
    MLayout turtle = turtleLayout();
    ASSERT_EQ(turtle.records.size(), 144u);
    MStandaloneBoard board;
    for (long seed = 1; seed <= 300; ++seed) {
        Random random(seed);
        MDealResult result = board.deal(turtle, random);
        ASSERT_FALSE(result.gaveUp) << seed;
        ASSERT_EQ(result.pairs.size(), 72u) << seed;
        std::map<int, int> perId;
        for (const MTileState& tile : board.tiles()) {
            ++perId[tile.matchId];
        }
        ASSERT_EQ(perId.size(), 36u) << seed;
        for (const auto& [matchId, count] : perId) {
            ASSERT_EQ(count, 4) << "seed " << seed << " match id " << matchId;
        }
        // Replays the solution in play. Both tiles must be free before either is removed, since a
        // player has to be able to pick the two together.
        for (const auto& [a, b] : result.pairs) {
            const MTileState& first = board.tiles()[static_cast<size_t>(a)];
            const MTileState& second = board.tiles()[static_cast<size_t>(b)];
            ASSERT_EQ(first.matchId, second.matchId);
            ASSERT_TRUE(first.active && second.active) << "seed " << seed << " pair " << a << "," << b;
            ASSERT_FALSE(first.destroyed || second.destroyed);
            board.board().destroyTileByID(a, false);
            board.board().destroyTileByID(b, false);
        }
        ASSERT_EQ(board.board().remaining(false), 0) << seed;
    }
}

TEST(MDeal, DealsExactlyAsTheRulesByPositionAndWholeListScans) {
    MLayout turtle = turtleLayout();
    for (long seed = 1; seed <= 100; ++seed) {
        MStandaloneBoard fast;
        MStandaloneBoard reference;
        fast.load(turtle);
        reference.load(turtle);
        // Separate generators with equal seeds: a single extra or missing draw on one side would
        // shift the picks that follow.
        Random a(seed);
        Random b(seed);
        MDealResult got = fast.board().shuffle(identityIds(), a);
        MDealResult want = referenceDeal(reference.board(), identityIds(), b);
        ASSERT_EQ(got.pairs, want.pairs) << seed;
        ASSERT_EQ(got.restarts, want.restarts) << seed;
    }
}

TEST(MDeal, AReshuffleDealsOnlyTheTilesStillOnTheBoard) {
    MLayout turtle = turtleLayout();
    MStandaloneBoard board;
    Random random(11);
    MDealResult first = board.deal(turtle, random);
    // The first 30 pairs in solution order are legal moves. They take 60 of the 144 tiles, leaving
    // 84, or 42 pairs for the second deal.
    for (size_t k = 0; k < 30; ++k) {
        board.board().destroyTileByID(first.pairs[k].first, false);
        board.board().destroyTileByID(first.pairs[k].second, false);
    }
    std::vector<int> kept;
    for (const MTileState& tile : board.tiles()) {
        if (tile.destroyed) {
            kept.push_back(tile.matchId);
        }
    }
    // Carries the removals over to the deal's flags and clears the old ids of the tiles still
    // there; shuffle() deals from that state.
    board.board().sync();
    MDealResult second = board.board().shuffle(MBoard::makeMatchIds(random), random);
    EXPECT_EQ(second.pairs.size(), 42u);
    std::vector<int> after;
    for (const MTileState& tile : board.tiles()) {
        if (tile.destroyed) {
            after.push_back(tile.matchId);
        } else {
            EXPECT_NE(tile.matchId, -1);
        }
    }
    EXPECT_EQ(after, kept);
}
