// The board rules on the classic 144-tile turtle. Goals in release: at most 20 us per starting
// deal, its odd twin (the top tile taken away) within twice the turtle's time, and at most 50 us
// for the moves-left count after a pair.
#include "BenchLayouts.h"
#include "board/MBoard.h"
#include "board/MStandaloneBoard.h"
#include "common/Random.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <utility>

namespace {

// The deal alone, on a freshly loaded board (sync puts the deal copy back between runs); the
// argument 1 deals the odd twin.
void BM_StartingDeal(benchmark::State& state) {
    MLayout layout = state.range(0) == 0 ? turtle() : oddTwin();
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
BENCHMARK(BM_StartingDeal)->ArgName("odd")->Arg(0)->Arg(1);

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
