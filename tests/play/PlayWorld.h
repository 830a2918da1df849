#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include "engine/Geometry.h"

#include "shell/AppDelegate.h"
#include "shell/HeadlessGame.h"

class GameScene;
class MainMenuScene;
class MTile;

namespace lx {
class Node;
}

// The game launched headless as the program launches it, played past the splash, the main
// menu and the level selection to the play screen of the start's complexity and level. Taps go
// through the real touch path at screen points.
class PlayWorld {
public:
    struct Start {
        bool firstRun = false;  // a fresh install sees the help first
        int hints = 10;
        int complexity = 0;
        int level = 0;
        // Bytes of a game file left by an earlier run, put in place before the launch.
        std::optional<std::vector<uint8_t>> gameFile = std::nullopt;
        // A layout file to start on at once, as `--level FILE.umm` does; empty: through the menus.
        std::string levelFile = {};
        // A layout file put into the layouts folder as kOwnLayoutName before the launch and started
        // through the menus from the level selection's My layouts tab; empty: the stored level.
        std::string ownLayout = {};
        lx::Size frame{2048, 1536};  // window pixels
    };
    using TilePair = std::pair<MTile*, MTile*>;

    // assetsRoot: where the game finds its asset folders; empty for the built assets.
    PlayWorld(const std::string& name, const Start& start, const std::string& assetsRoot = "");
    PlayWorld(const PlayWorld&) = delete;
    PlayWorld& operator=(const PlayWorld&) = delete;

    lx::TestHarness& harness() { return *world.harness; }
    // The play screen of the running scene, or null (during a fade, or after leaving it).
    GameScene* game();
    // The name a Start's ownLayout gets in the layouts folder.
    static constexpr const char* kOwnLayoutName = "My layout.umm";

    // From the main menu through the level selection into the stored level, or through its My
    // layouts tab into the first own layout.
    void enterTheLevel(bool ownLayout = false);
    // The main menu of the running scene, or null.
    MainMenuScene* mainMenu();
    // Steps the clock until a main menu runs; null when none comes.
    MainMenuScene* waitForMainMenu(float seconds = 3.0f);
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

    // When and where the buttons on the way in were tapped: the menu's play, the selection's play.
    struct Tap {
        double time = 0.0;
        lx::Vec2 point;
    };
    std::vector<Tap> entryTaps;

private:
    void tapAndRecord(const lx::Node* button);

public:
    // The application goes last: the harness still speaks to it while it shuts down.
    AppDelegate app;
    HeadlessGame world;
};
