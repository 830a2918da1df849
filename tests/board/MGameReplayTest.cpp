#include "board/MGameReplay.h"

#include "BoardFixtures.h"
#include "board/MGameFile.h"

#include <functional>

namespace {

// A row of three with a tile on the middle one, and a row of two apart:
//   3 on 1; 0 1 2 in a row; 4 5 apart. Free at the start: 0, 2, 3, 4, 5.
MLayout smallLayout() {
    return layoutOf({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {2, 0, 1}, {8, 0, 0}, {10, 0, 0}});
}

MSavedTile gone(int matchId) {
    return {true, false, matchId, matchId, 0};
}

MSavedTile left(int matchId) {
    return {false, false, matchId, matchId, 0};
}

// 3 and 0 taken, then a reshuffle dealt the four tiles left anew; 4 and 5 taken and undone.
MSavedGame playedGame() {
    MSavedGame game;
    game.layoutTiles = 6;
    game.tiles = {gone(1), left(3), left(3), gone(1), left(2), left(2)};
    MMove first{3, 0, {{1, 2, 2}, {2, 2, 2}, {4, 3, 3}, {5, 3, 3}}, {{1, 3, 3}, {2, 3, 3}, {4, 2, 2}, {5, 2, 2}}};
    game.moves = {first, MMove{4, 5, {}, {}}};
    game.doneMoves = 1;
    return game;
}

// The same game with its first move undone too: the board as it was dealt, two moves to redo.
MSavedGame everythingUndone() {
    MSavedGame game = playedGame();
    game.tiles = {left(1), left(2), left(2), left(1), left(3), left(3)};
    game.doneMoves = 0;
    return game;
}

// Through the file and back, so that every case is one the reader lets pass.
bool replays(const MSavedGame& game, std::string& error) {
    const std::vector<uint8_t> bytes = MGameFile::write(game);
    MSavedGame read;
    if (!MGameFile::read(bytes.data(), bytes.size(), read, error)) {
        ADD_FAILURE() << "the reader refused it: " << error;
        return false;
    }
    return MGameReplay::check(smallLayout(), read, error);
}

}  // namespace

TEST(MGameReplay, HistoriesThePlayerCanMakeAreAccepted) {
    struct Case {
        const char* what;
        MSavedGame game;
    };
    MSavedGame noHistory = everythingUndone();
    noHistory.moves.clear();
    MSavedGame allDone = playedGame();
    allDone.tiles = {gone(1), left(3), left(3), gone(1), gone(2), gone(2)};
    allDone.doneMoves = 2;
    const Case cases[] = {
        {"a pair done across a reshuffle and one undone", playedGame()},
        {"every move undone back to the deal", everythingUndone()},
        {"every move done", allDone},
        {"no move yet", noHistory},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(replays(c.game, error)) << c.what << ": " << error;
    }
}

// Every case passes the file's own checks, its checksum right: only the rules can tell.
TEST(MGameReplay, HistoriesTheRulesCannotReachAreRefusedWithAReason) {
    struct Case {
        const char* what;
        std::function<void(MSavedGame&)> edit;
        const char* reason;
    };
    const Case cases[] = {
        {"a redo of a covered tile",
         [](MSavedGame& g) {
             g = everythingUndone();
             g.moves = {MMove{1, 2, {}, {}}};
         },
         "not free"},
        {"a done move on a covered tile",
         [](MSavedGame& g) {
             g.tiles = {left(1), gone(2), gone(2), left(1), left(3), left(3)};
             g.moves = {MMove{1, 2, {}, {}}};
         },
         "not free"},
        {"a redo of tiles that do not match",
         [](MSavedGame& g) {
             g.moves[1] = MMove{1, 4, {}, {}};
         },
         "do not match"},
        {"a done pair that does not match",
         [](MSavedGame& g) {
             g.tiles[3].matchId = 5;
             g.tiles[3].faceId = 5;
         },
         "do not match"},
        {"the same pair twice, two tiles gone with no move of their own",
         [](MSavedGame& g) {
             g.tiles = {gone(1), left(2), left(2), gone(1), gone(3), gone(3)};
             g.moves = {MMove{3, 0, {}, {}}, MMove{3, 0, {}, {}}};
             g.doneMoves = 2;
         },
         "two moves"},
        {"a reshuffle that did not deal the faces the board shows",
         [](MSavedGame& g) { g.moves[0].afterReshuffle[2].matchId = 3; }, "faces its reshuffle dealt"},
        {"a redone reshuffle that found other faces than the board's",
         [](MSavedGame& g) {
             g = everythingUndone();
             g.moves[0].beforeReshuffle[0].face = 9;
         },
         "faces its reshuffle found"},
        {"a reshuffle dealing other tiles than those left",
         [](MSavedGame& g) {
             g = everythingUndone();
             g.moves[0].afterReshuffle[0].id = 3;
         },
         "other tiles"},
    };
    for (const Case& c : cases) {
        MSavedGame game = playedGame();
        c.edit(game);
        std::string error;
        EXPECT_FALSE(replays(game, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}
