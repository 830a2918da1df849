#include "board/MTilesManager.h"

#include "BoardEngineFixture.h"
#include "BoardFixtures.h"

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
                << " order " << body->getLocalZOrder() << " scale " << body->getScale() << " opacity "
                << int(body->getOpacity()) << "/" << int(t->getFace()->getOpacity()) << " colour " << int(colour.r)
                << "," << int(colour.g) << "," << int(colour.b) << "/" << int(t->getFace()->getColor().r);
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
