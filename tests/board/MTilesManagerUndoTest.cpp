#include "board/MTilesManager.h"

#include "BoardEngineFixture.h"
#include "BoardFixtures.h"
#include "board/MGameFile.h"

#include <map>
#include <sstream>

namespace {

// Four tiles in a row on two rows: 0..3 on row 0 and 4..7 on row 2, so the ends are free.
MLayout twoRows() {
    return layoutOf({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {0, 2, 0}, {2, 2, 0}, {4, 2, 0}, {6, 2, 0}});
}

// Everything the player can see of every tile, and the rules' flags, one line a tile.
std::string boardLook(MTilesManager* manager) {
    std::ostringstream out;
    for (const auto& t : manager->getTiles()) {
        const lx::Sprite* body = t->getBody();
        const lx::Color3B colour = body->getColor();
        out << t->id << " match " << t->matchId << " face " << t->faceId;
        if (t->destroyed) {
            out << " gone";
        } else {
            out << (t->active ? " free" : " blocked") << (t->selected ? " selected" : "")
                << (t->hinted ? " hinted" : "") << " at " << body->getPositionX() << "," << body->getPositionY()
                << " order " << body->getLocalZOrder() << " opacity " << int(body->getOpacity()) << "/"
                << int(t->getFace()->getOpacity());
            if (!t->hinted) {  // a hint pulses in colour and size
                out << " scale " << body->getScale() << " colour " << int(colour.r) << "," << int(colour.g) << ","
                    << int(colour.b) << "/" << int(t->getFace()->getColor().r);
            }
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace

// Twenty pairs of a turtle game taken back one by one and replayed: every step looks exactly as
// it did when it was first played.
TEST_F(BoardEngineTest, UndoAndRedoWalkAGameBackAndForthExactly) {
    manager()->setReseedFromClock(false);
    ASSERT_TRUE(start(turtleLayout()));
    Random player(3);
    std::vector<std::string> steps = {boardLook(manager())};
    for (int pair = 0; pair < 20; ++pair) {
        ASSERT_TRUE(tapRandomPair(player));
        harness_->advance(1.0f);
        steps.push_back(boardLook(manager()));
    }
    for (size_t step = steps.size() - 1; step-- > 0;) {
        ASSERT_TRUE(manager()->undo()) << step;
        harness_->advance(1.0f);
        ASSERT_EQ(boardLook(manager()), steps[step]) << "after undoing back to step " << step;
    }
    EXPECT_FALSE(manager()->canUndo());
    EXPECT_FALSE(manager()->undo());  // at the first pair there is nothing more to take back
    EXPECT_EQ(boardLook(manager()), steps.front());
    for (size_t step = 1; step < steps.size(); ++step) {
        ASSERT_TRUE(manager()->redo()) << step;
        harness_->advance(1.0f);
        ASSERT_EQ(boardLook(manager()), steps[step]) << "after redoing step " << step;
    }
    EXPECT_FALSE(manager()->redo());  // at the last pair there is nothing more to replay
    EXPECT_EQ(sounds("tile_destroy.mp3"), 40u);
    EXPECT_EQ(ends_, 0);
}

TEST_F(BoardEngineTest, UndoBringsBackTheFacesFromBeforeAReshuffleAndRedoItsDeal) {
    ASSERT_TRUE(start(twoRows()));
    // After 0 and 3 go, every free tile has a match id of its own: the board reshuffles.
    const std::map<int, int> ids = {{0, 1}, {3, 1}, {1, 2}, {2, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 9}};
    for (auto [id, matchId] : ids) {
        tile(id)->matchId = matchId;
    }
    const std::string before = boardLook(manager());
    tap(0);
    tap(3);
    ASSERT_EQ(manager()->getReshuffleCount(), 1);
    harness_->advance(1.0f);
    const std::string reshuffled = boardLook(manager());
    ASSERT_NE(reshuffled, before);

    ASSERT_TRUE(manager()->undo());
    harness_->advance(1.0f);
    EXPECT_EQ(boardLook(manager()), before);
    ASSERT_TRUE(manager()->redo());
    harness_->advance(1.0f);
    EXPECT_EQ(boardLook(manager()), reshuffled);
    EXPECT_EQ(manager()->getReshuffleCount(), 1);  // a redo replays the deal, it deals nothing new
    EXPECT_TRUE(manager()->showHint(false));
}

TEST_F(BoardEngineTest, UndoWaitsForTheFlightClearsTheSelectionAndANewPairDropsTheRedos) {
    ASSERT_TRUE(start(twoRows()));
    const std::map<int, int> ids = {{0, 1}, {3, 1}, {4, 2}, {7, 2}, {1, 3}, {2, 3}, {5, 4}, {6, 4}};
    for (auto [id, matchId] : ids) {
        tile(id)->matchId = matchId;
    }
    tap(0);
    tap(3);
    EXPECT_TRUE(manager()->tilesFlying());
    EXPECT_FALSE(manager()->undo());
    EXPECT_TRUE(tile(0)->destroyed);
    harness_->advance(1.0f);

    tap(4);
    ASSERT_TRUE(tile(4)->selected);
    ASSERT_TRUE(manager()->undo());
    EXPECT_FALSE(tile(4)->selected);
    EXPECT_EQ(manager()->getFirstSelected(), nullptr);
    EXPECT_FALSE(tile(0)->destroyed || tile(3)->destroyed);
    EXPECT_FALSE(tile(1)->active);  // covered on its sides again

    EXPECT_TRUE(manager()->canRedo());
    tap(4);
    tap(7);
    EXPECT_FALSE(manager()->canRedo());
    EXPECT_EQ(manager()->getHistory().moves().size(), 1u);
    EXPECT_EQ(manager()->getHistory().moves().front().first, 4);
}

TEST_F(BoardEngineTest, UndoOfAPairThatFreedAHintedTileStopsItsPulse) {
    // 2 lies on 0 and 1; taking 2 and 3 frees both, a hint then pulses on them.
    ASSERT_TRUE(start(layoutOf({{0, 2, 0}, {2, 2, 0}, {1, 2, 1}, {8, 2, 0}, {12, 2, 0}, {16, 2, 0}})));
    const std::map<int, int> ids = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 4}};
    for (auto [id, matchId] : ids) {
        tile(id)->matchId = matchId;
    }
    tap(2);
    tap(3);
    harness_->advance(1.0f);
    ASSERT_TRUE(tile(0)->active);
    ASSERT_TRUE(manager()->showHint(true));
    ASSERT_TRUE(tile(0)->hinted);
    ASSERT_TRUE(manager()->undo());
    EXPECT_FALSE(tile(0)->active);
    EXPECT_FALSE(tile(0)->hinted);
    EXPECT_EQ(tile(0)->getBody()->getNumberOfRunningActions(), 0u);
    EXPECT_NE(tile(0)->getBody()->getColor(), lx::Color3B::WHITE);
}

// A game with a reshuffle, hints and an undone pair, saved and taken up again on a new board
// node: it looks the same, and its history still undoes and redoes as before.
TEST_F(BoardEngineTest, AResumedGameLooksAsItWasLeftAndKeepsItsHistory) {
    manager()->setReseedFromClock(false);
    ASSERT_TRUE(start(twoRows()));
    const std::map<int, int> ids = {{0, 1}, {3, 1}, {1, 2}, {2, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 9}};
    for (auto [id, matchId] : ids) {
        tile(id)->matchId = matchId;
    }
    const std::string beforeReshuffle = boardLook(manager());
    tap(0);
    tap(3);  // reshuffles
    harness_->advance(1.0f);
    ASSERT_TRUE(manager()->showHint(true));
    Random player(4);
    ASSERT_TRUE(tapRandomPair(player));
    harness_->advance(1.0f);
    ASSERT_TRUE(manager()->undo());
    harness_->advance(1.0f);
    const std::string left = boardLook(manager());

    MSavedGame saved;
    manager()->saveInto(saved);
    std::vector<uint8_t> bytes = MGameFile::write(saved);
    MSavedGame read;
    std::string error;
    ASSERT_TRUE(MGameFile::read(bytes.data(), bytes.size(), read, error)) << error;
    manager()->endGame();

    lx::Sprite* again = lx::Sprite::create();
    again->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
    scene_->addChild(again);
    ASSERT_TRUE(manager()->resumeGame(
        "level_test", again, [this] { ++ends_; }, read));
    EXPECT_EQ(boardLook(manager()), left);
    EXPECT_TRUE(manager()->canRedo());
    ASSERT_TRUE(manager()->undo());
    harness_->advance(1.0f);
    EXPECT_EQ(boardLook(manager()), beforeReshuffle);
    EXPECT_FALSE(manager()->canUndo());
}

TEST_F(BoardEngineTest, ASavedGameOfAnotherLayoutIsRefused) {
    ASSERT_TRUE(start(twoRows()));
    MSavedGame saved;
    manager()->saveInto(saved);
    manager()->endGame();
    struct Case {
        const char* what;
        MLayout layout;
    };
    MLayout moved = twoRows();
    moved.records[7].x = 8;
    moved.width = 10;
    MLayout longer = twoRows();
    longer.records.push_back({8, 0, 0});
    longer.width = 10;
    for (const Case& c : {Case{"a tile moved", moved}, Case{"a tile more", longer}}) {
        writeLayout("level_test", c.layout);
        harness_->clearLog();
        EXPECT_FALSE(manager()->resumeGame(
            "level_test", boardNode_, [] {}, saved))
            << c.what;
        EXPECT_TRUE(harness_->logContains("MTilesManager: the saved game no longer fits")) << c.what;
        EXPECT_EQ(manager()->getBoard(), nullptr) << c.what;
    }
    writeLayout("level_test", twoRows());
    EXPECT_TRUE(manager()->resumeGame(
        "level_test", boardNode_, [] {}, saved));
}

// Games saved by the board itself, at the moments that stretch the history most: the replay of
// the saved game's rules must take every one of them.
TEST_F(BoardEngineTest, EveryGameTheBoardSavesPassesTheRulesOfItsLayout) {
    manager()->setReseedFromClock(false);
    auto expectAccepted = [this](const std::string& what) {
        MSavedGame saved;
        manager()->saveInto(saved);
        const std::vector<uint8_t> bytes = MGameFile::write(saved);
        MSavedGame read;
        std::string why;
        ASSERT_TRUE(MGameFile::read(bytes.data(), bytes.size(), read, why)) << what << ": " << why;
        EXPECT_TRUE(MTilesManager::layoutFits("level_test", read, why)) << what << ": " << why;
    };
    // Undo and redo across a reshuffle, then on to the last pair before the end.
    ASSERT_TRUE(start(twoRows()));
    for (auto [id, matchId] : std::map<int, int>{{0, 1}, {3, 1}, {1, 2}, {2, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 9}}) {
        tile(id)->matchId = matchId;
    }
    tap(0);
    tap(3);  // reshuffles
    harness_->advance(1.0f);
    ASSERT_FALSE(manager()->getHistory().moves()[0].afterReshuffle.empty());
    expectAccepted("a reshuffle done");
    ASSERT_TRUE(manager()->undo());
    harness_->advance(1.0f);
    expectAccepted("a reshuffle undone");
    ASSERT_TRUE(manager()->redo());
    harness_->advance(1.0f);
    expectAccepted("a reshuffle redone");
    Random player(5);
    while (manager()->getTiles().size() - 2 * manager()->getHistory().doneCount() > 2) {
        ASSERT_TRUE(tapRandomPair(player));
        harness_->advance(1.0f);
    }
    expectAccepted("the last pair before the end");

    // A long turtle game with its whole history undone: a full redo list.
    ASSERT_TRUE(start(turtleLayout()));
    for (int pair = 0; pair < 30 && tapRandomPair(player); ++pair) {
        harness_->advance(1.0f);
    }
    while (manager()->undo()) {
        harness_->advance(1.0f);
    }
    expectAccepted("a full redo list");
    for (int pair = 0; pair < 12 && manager()->redo(); ++pair) {
        harness_->advance(1.0f);
    }
    expectAccepted("part of the redo list taken again");
}
