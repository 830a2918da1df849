#pragma once
// Plays the play screen with the keyboard alone, as a player would: the arrows walk the tile
// ring to a tile of a free pair, Enter or Space takes it.
#include <optional>
#include <vector>

#include "engine/KeyCode.h"
#include "engine/backend/headless/TestHarness.h"

class GameScene;
class MTile;

class KeyboardPlayer {
public:
    KeyboardPlayer(lx::TestHarness& harness, GameScene& game) : harness(harness), game(game) {}

    // The arrow keys that walk the ring from `from` to `to`, found by searching the moves the
    // arrows make; nothing when `to` cannot be reached.
    std::optional<std::vector<lx::KeyCode>> arrowsFrom(MTile* from, const MTile* to) const;
    // Walks the ring to `target` with the arrow keys (the first press shows the ring).
    bool steerTo(const MTile* target);
    // Takes pairs until the level ends; false when the ring cannot reach a pair or the level
    // does not end. A taken tile must not keep the ring.
    bool playToTheEnd();

private:
    lx::TestHarness& harness;
    GameScene& game;
};
