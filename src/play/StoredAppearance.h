#pragma once

// The look the player chose, put on the board before a play screen is made: the stored tile set
// and background, with the tile set's geometry and its extra sheet. Whatever starts a level from
// outside the play screen (home, the level selection) applies it first.
class StoredAppearance {
public:
    StoredAppearance() = delete;

    static void apply();
};
