// The play screen by keyboard alone: the tile ring, taking tiles, and the keys that stand for the
// screen's buttons, on the virtual clock as the program launches it.
#include "play/TileCursor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KeyboardPlayer.h"
#include "PlayWorld.h"
#include "board/MTile.h"
#include "board/MTilesConfig.h"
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

bool holds(const lx::Rect& outer, const lx::Rect& inner) {
    return outer.containsPoint(inner.origin) && outer.containsPoint(lx::Vec2(inner.getMaxX(), inner.getMaxY()));
}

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
                EXPECT_TRUE(player().arrowsFrom(from, to))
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
    EXPECT_TRUE(holds(first->getBody()->getBoundingBox(), rings.front()->getArea()));

    harness().hover(100, 100);
    EXPECT_FALSE(cursor().isShown());
    EXPECT_TRUE(findAll<lx::FocusRing>(game->getBoard()).empty());
    harness().key(KeyCode::Enter);  // shows the ring again before it takes anything
    EXPECT_TRUE(cursor().isShown());
    EXPECT_EQ(MTilesManager::getInstance()->getFirstSelected(), nullptr);
}

// The ring lies on the tile's top face, centred on its picture, and stays off its side and
// shadow and off the tiles around it, however far the board is zoomed.
TEST_F(TileCursorTest, TheRingHugsTheTilesFaceAtEveryZoom) {
    start();
    const MTilesConfig* config = MTilesConfig::getInstance();
    std::vector<const MTile*> free;
    for (const auto& tile : MTilesManager::getInstance()->getTiles()) {
        if (tile->active) {
            free.push_back(tile.get());
        }
    }
    ASSERT_FALSE(free.empty());
    for (const KeyCode zoom : {KeyCode::Minus, KeyCode::Plus}) {
        for (int step = 0; step < 12; ++step) {
            harness().key(zoom);
        }
        SCOPED_TRACE(testing::Message() << "board scale " << game->getBoard()->getScale());
        for (const MTile* tile : free) {
            ASSERT_TRUE(player().steerTo(tile));
            const auto rings = findAll<lx::FocusRing>(game->getBoard());
            ASSERT_EQ(rings.size(), 1u);
            const lx::Rect drawn = rings.front()->getDrawnBounds();
            const lx::Sprite* body = tile->getBody();
            const lx::Rect faceBox = tile->getFace()->getBoundingBox();
            const lx::Vec2 faceMiddle =
                body->getNodeToParentTransform().transformPoint(lx::Vec2(faceBox.getMidX(), faceBox.getMidY()));
            EXPECT_NEAR(drawn.getMidX(), faceMiddle.x, 0.5f);
            EXPECT_NEAR(drawn.getMidY(), faceMiddle.y, 0.5f);
            EXPECT_LE(drawn.size.width, static_cast<float>(config->tileWidth) + 0.5f);
            EXPECT_LE(drawn.size.height, static_cast<float>(config->tileHeight) + 0.5f);
            EXPECT_TRUE(holds(body->getBoundingBox(), drawn));
        }
    }
}

// The ring would point at a faceless tile: it goes with the faces while a board holds the clock
// and comes back on the same tile when play goes on.
TEST_F(TileCursorTest, TheRingHidesWhileABoardHoldsTheClock) {
    for (const KeyCode opener : {KeyCode::P, KeyCode::F1}) {
        SCOPED_TRACE(lx::keyCodeName(opener));
        start();
        harness().key(KeyCode::Down);
        ASSERT_TRUE(cursor().isShown());
        const MTile* before = cursor().getTile();
        const auto rings = findAll<lx::FocusRing>(game->getBoard());
        ASSERT_EQ(rings.size(), 1u);
        harness().key(opener);
        harness().advance(1.0f);
        ASSERT_TRUE(game->isGamePaused());
        EXPECT_FALSE(lx::TestHarness::isShown(rings.front()));
        harness().key(KeyCode::Back);
        harness().advance(1.0f);
        ASSERT_FALSE(game->isGamePaused());
        EXPECT_TRUE(lx::TestHarness::isShown(rings.front()));
        EXPECT_EQ(cursor().getTile(), before);
        world.reset();
    }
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
