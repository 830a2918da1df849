// The board rules on the classic 144-tile turtle. Goals in release: at most 20 us per starting
// deal, and at most 50 us for the moves-left count after a pair.
#include "board/MBoard.h"
#include "board/MLayoutText.h"
#include "board/MStandaloneBoard.h"
#include "common/Random.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

namespace {

MLayout turtle() {
    std::ifstream in(LUMARIX_TEST_SOURCE_DIR "tests/board/fixtures/turtle.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MLayout layout;
    MLayoutTextError error;
    if (!MLayoutText::compile(text, layout, error) || layout.records.size() != 144) {
        std::abort();
    }
    return layout;
}

// The deal alone, on a freshly loaded board (sync puts the deal copy back between runs).
void BM_StartingDeal(benchmark::State& state) {
    MLayout layout = turtle();
    MStandaloneBoard board;
    board.load(layout);
    Random random(1);
    std::vector<int> matchIds = MBoard::makeMatchIds(random);
    for (auto _ : state) {
        board.board().sync();
        MDealResult result = board.board().shuffle(matchIds, random);
        benchmark::DoNotOptimize(result.pairs.data());
    }
}
BENCHMARK(BM_StartingDeal);

// Building the grid and tiles from the layout, then the deal: all the rules do at a level start.
void BM_LoadAndDeal(benchmark::State& state) {
    MLayout layout = turtle();
    MStandaloneBoard board;
    Random random(1);
    for (auto _ : state) {
        MDealResult result = board.deal(layout, random);
        benchmark::DoNotOptimize(result.pairs.data());
    }
}
BENCHMARK(BM_LoadAndDeal);

// A free pair taken on the dealt board and the moves left counted, as after every pair in play;
// the pair is put back after each count (timed too: an upper bound) so every run counts the
// same full board.
void BM_MovesLeftAfterAPair(benchmark::State& state) {
    MLayout layout = turtle();
    MStandaloneBoard board;
    Random random(1);
    board.deal(layout, random);
    MBoard& rules = board.board();
    const std::optional<std::pair<int, int>> pair = rules.findFreePair(false);
    if (!pair) {
        state.SkipWithError("the deal left no free pair");
        return;
    }
    int moves = 0;
    for (auto _ : state) {
        rules.destroyTileByID(pair->first, false);
        rules.destroyTileByID(pair->second, false);
        moves = rules.countFreePairs();
        benchmark::DoNotOptimize(moves);
        rules.restoreTileByID(pair->second);
        rules.restoreTileByID(pair->first);
    }
    state.counters["tiles"] = static_cast<double>(rules.tiles().size());
    state.counters["moves"] = moves;
}
BENCHMARK(BM_MovesLeftAfterAPair);

}  // namespace
