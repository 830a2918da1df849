// The play screen by keyboard alone: the tile ring, taking tiles, and the keys that stand for the
// screen's buttons, on the virtual clock as the program launches it.
#include "play/TileCursor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KeyboardPlayer.h"
#include "PlayWorld.h"
#include "board/MTile.h"
#include "board/MTilesManager.h"
#include "dialogs/DialogTestTools.h"
#include "dialogs/EndLevelDialog.h"
#include "dialogs/HelpDialog.h"
#include "dialogs/PauseDialog.h"
#include "engine/FocusRing.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "play/GameScene.h"
#include "progress/GameInfo.h"

namespace {

using lx::KeyCode;

class TileCursorTest : public ::testing::Test {
protected:
    void start(const PlayWorld::Start& how = {}) {
        world = std::make_unique<PlayWorld>(::testing::UnitTest::GetInstance()->current_test_info()->name(), how);
        game = world->game();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->hasBoard());
        harness().advance(1.0f);
    }
    void TearDown() override { world.reset(); }
    lx::TestHarness& harness() { return world->harness(); }
    const TileCursor& cursor() const { return game->getTileCursor(); }
    KeyboardPlayer player() { return KeyboardPlayer(harness(), *game); }

    std::unique_ptr<PlayWorld> world;
    GameScene* game = nullptr;
};

// The whole round by keys: the first-run help, the level, the end-of-level board and on to the
// next level.
TEST_F(TileCursorTest, ALevelIsClearedWithTheKeyboardAlone) {
    start({.firstRun = true});
    ASSERT_EQ(findAll<HelpDialog>(harness().runningScene()).size(), 1u);
    harness().key(KeyCode::Enter);
    harness().advance(1.0f);
    EXPECT_FALSE(game->isGamePaused());

    ASSERT_TRUE(player().playToTheEnd());
    const int played = GameInfo::getInstance()->gameTime;
    EXPECT_GT(played, 0);
    EXPECT_TRUE(MTilesManager::getInstance()->getTiles().empty());
    EXPECT_FALSE(cursor().isShown());
    harness().advance(1.0f);
    ASSERT_EQ(findAll<EndLevelDialog>(harness().runningScene()).size(), 1u);
    EXPECT_EQ(GameInfo::getInstance()->getLevelBestTime(0, 0), played);

    harness().key(KeyCode::Enter);  // the next level
    GameScene* next = world->waitForNewGame(game);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(GameInfo::getInstance()->level, 1);
}

// However the free tiles lie, the arrows lead from each of them to every other, on every level's
// starting board of the first complexity.
TEST_F(TileCursorTest, EveryFreeTileCanBeReachedFromEveryOther) {
    start();
    const int levels = GameInfo::getInstance()->getLevelCount(0);
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE(level);
        MTilesManager* manager = MTilesManager::getInstance();
        manager->endGame();
        ASSERT_TRUE(manager->startNewGame("level_0_" + std::to_string(level), game->getBoard(), [] {}));
        std::vector<MTile*> free;
        for (const auto& tile : manager->getTiles()) {
            if (tile->active) {
                free.push_back(tile.get());
            }
        }
        for (MTile* from : free) {
            for (const MTile* to : free) {
                EXPECT_TRUE(KeyboardPlayer::arrowsFrom(from, to))
                    << from->x << "," << from->y << "," << from->z << " to " << to->x << "," << to->y << "," << to->z;
            }
        }
    }
}

TEST_F(TileCursorTest, TheRingShowsOnAFreeTileAndHidesOnAMouseMove) {
    start();
    EXPECT_FALSE(cursor().isShown());
    harness().key(KeyCode::Down);
    ASSERT_TRUE(cursor().isShown());
    const MTile* first = cursor().getTile();
    EXPECT_TRUE(first->active && !first->destroyed);
    const auto rings = findAll<lx::FocusRing>(game->getBoard());
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings.front()->getArea(), first->getBody()->getBoundingBox());

    harness().hover(100, 100);
    EXPECT_FALSE(cursor().isShown());
    EXPECT_TRUE(findAll<lx::FocusRing>(game->getBoard()).empty());
    harness().key(KeyCode::Enter);  // shows the ring again before it takes anything
    EXPECT_TRUE(cursor().isShown());
    EXPECT_EQ(MTilesManager::getInstance()->getFirstSelected(), nullptr);
}

// A tile taken by a tap under the ring, or one that an undo covers, moves the ring on.
TEST_F(TileCursorTest, TheRingNeverStaysOnATakenTile) {
    start();
    const auto pair = PlayWorld::nextPair();
    ASSERT_TRUE(pair);
    ASSERT_TRUE(player().steerTo(pair->second));
    world->takePair(*pair);
    ASSERT_TRUE(cursor().isShown());
    EXPECT_NE(cursor().getTile(), pair->second);
    EXPECT_TRUE(cursor().getTile()->active && !cursor().getTile()->destroyed);
}

TEST_F(TileCursorTest, PlayKeysStandForTheScreensButtons) {
    struct Case {
        KeyCode key;
        bool pauses;
        bool helps;
    };
    for (const Case& c :
         {Case{KeyCode::Back, true, false}, Case{KeyCode::P, true, false}, Case{KeyCode::F1, false, true}}) {
        SCOPED_TRACE(lx::keyCodeName(c.key));
        start();
        harness().key(c.key);
        harness().advance(1.0f);
        EXPECT_TRUE(game->isGamePaused());
        EXPECT_EQ(findAll<PauseDialog>(harness().runningScene()).size(), c.pauses ? 1u : 0u);
        EXPECT_EQ(findAll<HelpDialog>(harness().runningScene()).size(), c.helps ? 1u : 0u);
        const int elapsed = game->getElapsed();
        harness().advance(2.0f);
        EXPECT_EQ(game->getElapsed(), elapsed) << "the clock holds";
        harness().key(KeyCode::Back);  // resumes from either board
        harness().advance(1.0f);
        EXPECT_FALSE(game->isGamePaused());
        harness().advance(2.0f);
        EXPECT_GT(game->getElapsed(), elapsed);
        world.reset();
    }
}

TEST_F(TileCursorTest, HSpendsAHintAndHomeBringsTheBoardBack) {
    start({.hints = 2});
    harness().key(KeyCode::H);
    EXPECT_EQ(GameInfo::getInstance()->hints, 1);

    lx::Node* board = game->getBoard();
    const lx::Vec2 place = board->getPosition();
    const float scale = board->getScale();
    harness().drag(lx::Vec2(1024, 700), lx::Vec2(1400, 900));
    harness().key(KeyCode::Plus);
    ASSERT_NE(board->getPosition(), place);
    harness().key(KeyCode::Home);
    EXPECT_EQ(board->getPosition(), place);
    EXPECT_FLOAT_EQ(board->getScale(), scale);

    GameInfo::getInstance()->hints = 0;
    harness().key(KeyCode::H);
    harness().advance(0.4f);
    EXPECT_TRUE(game->isHintPanelOpen());
    harness().key(KeyCode::H);
    harness().advance(0.4f);
    EXPECT_FALSE(game->isHintPanelOpen());
}

}  // namespace
