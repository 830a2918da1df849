// Any bytes as a layout file (and as a readable layout): reading, checking, and for a valid
// layout the deal, its solution and the hint search must stay in bounds and finish.
#include "board/MLayout.h"
#include "board/MLayoutText.h"
#include "board/MStandaloneBoard.h"
#include "common/Random.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void playDeal(const MLayout& layout) {
    MStandaloneBoard board;
    Random random(1);
    MDealResult result = board.deal(layout, random);
    for (const auto& [a, b] : result.pairs) {
        if (!board.tiles()[static_cast<size_t>(a)].active || !board.tiles()[static_cast<size_t>(b)].active) {
            std::abort();  // a solution pair that is not free at its turn
        }
        board.board().destroyTileByID(a, false);
        board.board().destroyTileByID(b, false);
    }
    (void)board.board().findFreePair(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MLayout layout;
    if (layout.load(data, size)) {
        if (layout.records.size() < 2 || layout.records.size() > MLayout::kMaxTiles) {
            std::abort();  // a layout the game could never finish, or too large to deal at once
        }
        playDeal(layout);
    }
    MLayout compiled;
    MLayoutTextError error;
    if (MLayoutText::compile(std::string(reinterpret_cast<const char*>(data), size), compiled, error)) {
        playDeal(compiled);
    }
    return 0;
}
