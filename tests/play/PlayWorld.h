#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include "engine/Geometry.h"

#include "shell/AppDelegate.h"
#include "shell/HeadlessGame.h"

class GameScene;
class MTile;

// The game launched headless as the program launches it, played past the splash to the play
// screen of the stored level. Taps go through the real touch path at screen points.
class PlayWorld {
public:
    struct Start {
        bool firstRun = false;  // a fresh install sees the help first
        int hints = 10;
        int complexity = 0;
        int level = 0;
    };
    using TilePair = std::pair<MTile*, MTile*>;

    // assetsRoot: where the game finds its asset folders; empty for the built assets.
    PlayWorld(const std::string& name, const Start& start, const std::string& assetsRoot = "");
    PlayWorld(const PlayWorld&) = delete;
    PlayWorld& operator=(const PlayWorld&) = delete;

    lx::TestHarness& harness() { return *world.harness; }
    // The play screen of the running scene, or null (during a fade, or after leaving it).
    GameScene* game();
    // Steps the clock until a play screen other than `previous` runs; null when none comes.
    GameScene* waitForNewGame(const GameScene* previous, float seconds = 3.0f);

    // The first free matching pair in the board's tile order.
    static std::optional<TilePair> nextPair();
    // Where a tile's centre is on screen.
    lx::Vec2 screenPointOf(const MTile* tile);
    // Taps the two tiles of a pair at their centres and lets the pair fly.
    void takePair(const TilePair& pair);
    // Takes pairs until the level ends; false when it does not end within the tile count.
    bool playToTheEnd();

    // The progress store as the next launch would read it back from the file.
    void reloadProgress();

    // The application goes last: the harness still speaks to it while it shuts down.
    AppDelegate app;
    HeadlessGame world;
};
