// The starting deal of the classic 144-tile turtle. Goal: at most 20 us per deal in release.
#include "board/MBoard.h"
#include "board/MLayoutText.h"
#include "board/MStandaloneBoard.h"
#include "common/Random.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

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

}  // namespace
