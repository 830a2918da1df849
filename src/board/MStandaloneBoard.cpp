/*
 * Turns a layout into plain tile records registered with a board, and deals onto them with match
 * ids drawn from the caller's generator.
 */
#include "board/MStandaloneBoard.h"

void MStandaloneBoard::load(const MLayout& layout) {
    board_.reset(layout.width, layout.height, layout.layers);
    // Sized once before the loop, so the addresses passed to addTile() stay valid.
    tiles_.assign(layout.records.size(), MTileState());
    for (size_t k = 0; k < layout.records.size(); ++k) {
        MTileState& tile = tiles_[k];
        tile.x = layout.records[k].x;
        tile.y = layout.records[k].y;
        tile.z = layout.records[k].z;
        tile.id = static_cast<int>(k);
        board_.addTile(&tile);
    }
    board_.initActive();
}

MDealResult MStandaloneBoard::deal(const MLayout& layout, Random& random) {
    std::vector<int> matchIds = MBoard::makeMatchIds(random);
    load(layout);
    return board_.shuffle(matchIds, random);
}
