// Deals and the generator frozen at written-down values: a change to either (a reordered draw,
// another scan order, a new generator) shows here at once, before any player's seeded run or
// stored game deals differently. When a change to the deal is meant, write the new digests in.
#include "BoardFixtures.h"
#include "board/MStandaloneBoard.h"
#include "common/Random.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// FNV-1a over the deal's pairs in order and every tile's face.
uint64_t digestOf(const MDealResult& result, const std::vector<MTileState>& tiles) {
    uint64_t hash = 14695981039346656037ULL;
    auto fold = [&hash](int value) {
        hash ^= static_cast<uint32_t>(value);
        hash *= 1099511628211ULL;
    };
    for (const auto& [a, b] : result.pairs) {
        fold(a);
        fold(b);
    }
    for (const MTileState& tile : tiles) {
        fold(tile.matchId);
    }
    fold(result.restarts);
    return hash;
}

TEST(FrozenDeal, TheTurtleDealsTheSameBoardsAtFixedSeeds) {
    struct Case {
        long seed;
        uint64_t digest;
    };
    const Case cases[] = {
        {1, 0x980dec890b9c6f21ULL},
        {42, 0xbd508e315a05a4cdULL},
        {1766451600, 0xc601577acade4ca5ULL},
    };
    const MLayout turtle = turtleLayout();
    for (const Case& c : cases) {
        Random random(c.seed);
        MStandaloneBoard board;
        const MDealResult result = board.deal(turtle, random);
        ASSERT_FALSE(result.gaveUp) << c.seed;
        EXPECT_EQ(digestOf(result, board.tiles()), c.digest)
            << "seed " << c.seed << ": 0x" << std::hex << digestOf(result, board.tiles());
    }
}

}  // namespace
