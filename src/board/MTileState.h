#pragma once

#include <cstdint>

// What the board rules know of a tile: its place, id, match id and the state flags in the
// play copy (the real game) and the deal copy (the deal's rehearsal of the board). The tile
// node adds its sprites on top of this.
class MTileState {
public:
    bool active = true;          // free, play copy
    bool dealActive = true;      // free, deal copy
    bool destroyed = false;      // removed, play copy
    bool hinted = false;         // the hint pulse is running
    bool selected = false;       // shows the selection tint
    bool dealDestroyed = false;  // removed, deal copy
    bool dealt = false;          // entered the candidate list of the current deal
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t z = 0;
    int matchId = -1;  // -1 while no face is dealt
    int faceId = -1;   // the picture shown for the match id; -1 before the tile is placed
    int variant = 0;   // which of the tile set's bodies it wears
    int id = -1;       // record index = position in the board's tile list

    bool getActive(bool deal) const { return deal ? dealActive : active; }
    void setActive(bool value, bool deal) { (deal ? dealActive : active) = value; }
    bool getDestroy(bool deal) const { return deal ? dealDestroyed : destroyed; }
    void setDestroy(bool value, bool deal) { (deal ? dealDestroyed : destroyed) = value; }
};
