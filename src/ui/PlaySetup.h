#pragma once

#include <optional>
#include <utility>

#include "board/MSavedGame.h"
#include "common/LevelId.h"

// Everything a new play screen is made from: the level to play and, when the player comes back
// to a game left in the middle, that game. Handed from the screen that starts a level, through
// the scene router, to the play screen's creation.
struct PlaySetup {
    LevelId level;
    // The game to come back to instead of dealing afresh; its level is `level`.
    std::optional<MSavedGame> resume;

    static PlaySetup of(LevelId level) { return PlaySetup{std::move(level), std::nullopt}; }
    static PlaySetup resuming(LevelId level, MSavedGame game) { return PlaySetup{std::move(level), std::move(game)}; }
};
