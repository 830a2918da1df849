// The play screen on the virtual clock, launched as the program launches it: whole levels by
// taps, the touch rules, zoom limits, the pause and help flows and the time bar's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "PlayWorld.h"
#include "board/MLayout.h"
#include "board/MTile.h"
#include "board/MTilesManager.h"
#include "common/LevelId.h"
#include "dialogs/DialogTestTools.h"
#include "dialogs/EndLevelDialog.h"
#include "dialogs/EndLevelGrading.h"
#include "dialogs/HelpDialog.h"
#include "dialogs/PauseDialog.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/View.h"
#include "i18n/I18n.h"
#include "play/GameScene.h"
#include "play/ShopHook.h"
#include "progress/GameInfo.h"
#include "ui/AudioID.h"
#include "ui/MyMenuItem.h"
#include "ui/PlaySetup.h"
#include "ui/SceneRouter.h"
#include "ui/TextContrast.h"

namespace {

// The colour of the time bar's fill before any time has run. Tests compare against it to tell a
// bar that has not started from one whose tint is already on its way to yellow.
const lx::Color3B kGreen(0, 255, 0);

// Each test launches its own program by calling start(), since the launch settings differ from
// test to test. The board, the progress and the shop hook are reached through static accessors
// rather than through the fixture, so a test that needs several launches destroys one world before
// it starts the next.
class GameSceneTest : public ::testing::Test {
protected:
    // Names the world after the running test, launches it and keeps the play screen it arrives at.
    // The new PlayWorld is built before the assignment lets go of an old one, which is why the
    // loops below call world.reset() themselves first. Clearing the log at the end means
    // logContains() later sees only what the test itself caused.
    void start(const PlayWorld::Start& how = {}) {
        world = std::make_unique<PlayWorld>(::testing::UnitTest::GetInstance()->current_test_info()->name(), how);
        game = world->game();
        ASSERT_NE(game, nullptr) << "the splash did not hand over to the play screen";
        ASSERT_TRUE(game->hasBoard());
        harness().clearLog();
    }
    void TearDown() override { world.reset(); }

    lx::TestHarness& harness() { return world->harness(); }
    // Searches the running scene afresh on every call, so the result reflects the dialogs that
    // exist now. It is empty when there are none, so a test checks the size before it calls
    // front().
    template <typename T>
    std::vector<T*> dialogs() {
        return findAll<T>(harness().runningScene());
    }
    // A free tile whose centre is in the middle third of the screen, away from every button.
    MTile* freeTileNearTheMiddle() {
        // Takes the first match in the manager's order, so an unchanged board gives the same tile
        // again. A tile counts as free when it is active and not destroyed. The result is null
        // when no free tile lies in the window, and callers have to check for that before they
        // tap.
        for (const auto& tile : MTilesManager::getInstance()->getTiles()) {
            const lx::Vec2 p = world->screenPointOf(tile.get());
            if (tile->active && !tile->destroyed && p.x > 500 && p.x < 1500 && p.y > 400 && p.y < 1100) {
                return tile.get();
            }
        }
        return nullptr;
    }
    // Goes through a real tap rather than the callback, so whatever blocks touches also blocks
    // this press. It relies on the pause button being the first MyMenuItem found under the header
    // menu; another item placed before it would be pressed instead.
    void pressPause() {
        lx::Node* pauseButton = findAll<MyMenuItem>(game->getChildByName("game_menu")).front();
        harness().tapNode(pauseButton);
    }

    // The world owns the running program; game only points into it. The pointer goes stale when
    // the world is reset or the screen is replaced, so after a restart the new screen has to be
    // fetched with waitForNewGame().
    std::unique_ptr<PlayWorld> world;
    GameScene* game = nullptr;
};

// The layout file of a shipped level, as the board reads it.
MLayout shippedLayout(const std::string& levelName) {
    // Reads the file straight from the assets folder and not through the running program, so the
    // expected values do not depend on the code under test. A file that cannot be opened simply
    // yields no bytes, hence the check in the caller that there are records.
    std::ifstream in(std::string(LUMARIX_TEST_ASSETS_DIR) + "levels/" + levelName + ".umm", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MLayout layout;
    layout.read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return layout;
}

TEST_F(GameSceneTest, TheMenusPlayButtonStartsTheStoredComplexitysLastLevel) {
    const MLayout first = shippedLayout("level_0_0");
    const MLayout wanted = shippedLayout("level_1_2");
    ASSERT_FALSE(wanted.records.empty());
    // The two levels must differ in tile count or target time. Otherwise the last two checks would
    // also pass if the program had started the first level instead of the stored one.
    ASSERT_TRUE(first.records.size() != wanted.records.size() || first.targetTime != wanted.targetTime);
    start({.complexity = 1, .level = 2});
    const GameInfo* info = GameInfo::getInstance();
    EXPECT_EQ(info->gameComplexity, 1);
    EXPECT_EQ(info->level, 2);
    EXPECT_EQ(MTilesManager::getInstance()->getTiles().size(), wanted.records.size());
    EXPECT_EQ(info->targetTime, wanted.targetTime);
}

TEST_F(GameSceneTest, AWholeLevelPlayedByTapsEndsInTheDialogAndIsStored) {
    start();
    GameInfo* info = GameInfo::getInstance();
    const int coinsBefore = info->coins;
    const int scoreBefore = info->score;
    // Puts seconds on the clock before the first tap. The elapsed time is then known to be at
    // least 7, and the bar's tint has had time to leave green.
    harness().advance(7.0f);

    ASSERT_TRUE(world->playToTheEnd());
    EXPECT_TRUE(game->isLevelComplete());
    const int played = game->getElapsed();
    EXPECT_GE(played, 7);
    EXPECT_EQ(info->gameTime, played);
    // The bar's colour of the moment of completion: seconds into the tint, and the tint runs on.
    EXPECT_NE(info->barColor, kGreen);
    EXPECT_NEAR(info->barColor.r, game->getBarFill()->getColor().r, 2);
    EXPECT_TRUE(MTilesManager::getInstance()->getTiles().empty());
    harness().advance(1.0f);
    EXPECT_EQ(dialogs<EndLevelDialog>().size(), 1u);

    // The expected stars and score are worked out from the target and the time played before the
    // reload. The instance is then fetched again, so the checks compare against what was written
    // to the store and not against values still held in memory.
    const int target = info->targetTime;
    const int stars = EndLevelGrading::starsForRatio(EndLevelGrading::timeRatio(played, target));
    world->reloadProgress();
    info = GameInfo::getInstance();
    EXPECT_EQ(info->coins, coinsBefore + stars);
    EXPECT_EQ(info->score, scoreBefore + EndLevelGrading::levelScore(target, played));
    EXPECT_EQ(info->getLevelBestTime(0, 0), played);
    EXPECT_EQ(info->getLevelStars(0, 0), stars);
}

// A touch may wander 100 points and still be a tap; beyond that it drags the board.
TEST_F(GameSceneTest, TouchTravelDecidesBetweenTapAndPan) {
    struct Case {
        float travel;
        bool selects;
    };
    // One point either side of the 100 point limit: 99 must select the tile and leave the board
    // where it was, 101 must move the board and select nothing. Each case gets a fresh world, so a
    // selection or a shift from the first cannot colour the second.
    for (const Case& c : {Case{99.0f, true}, Case{101.0f, false}}) {
        SCOPED_TRACE(c.travel);
        start();
        MTile* tile = freeTileNearTheMiddle();
        ASSERT_NE(tile, nullptr);
        const lx::Vec2 end = world->screenPointOf(tile);
        const lx::Vec2 boardBefore = game->getBoard()->getPosition();
        // The finger lands below the tile and lifts exactly on its centre, so the whole travel is
        // vertical and equals c.travel. The tile expected to be selected is the one under the
        // lifting finger, not the one under the first contact.
        harness().touchDown(end.x, end.y - c.travel);
        harness().touchMove(end.x, end.y);
        harness().touchUp(end.x, end.y);
        EXPECT_EQ(MTilesManager::getInstance()->getFirstSelected() == tile, c.selects);
        EXPECT_EQ(game->getBoard()->getPosition() == boardBefore, c.selects);
        world.reset();
    }
}

TEST_F(GameSceneTest, ZoomStaysBetweenItsLimitsWhicheverWayItIsAsked) {
    start();
    lx::Node* board = game->getBoard();
    const lx::Vec2 centre = board->getPosition();
    // The level selection's miniatures decide the lower limit when they were drawn small.
    for (float previewParent : {0.0f, 40.0f}) {
        SCOPED_TRACE(previewParent);
        lx::Node* host = nullptr;
        // The second round draws a miniature of a level into a host only 40 points wide, which
        // changes the preview scale the manager reports. The first round uses whatever scale the
        // launch left behind.
        if (previewParent > 0.0f) {
            host = lx::Node::create();
            host->setContentSize(lx::Size(previewParent, previewParent));
            game->addChild(host);
            MTilesManager::getInstance()->createPreview("level_0_0", host);
        }
        const float preview = MTilesManager::getInstance()->getPreviewScale();
        // The lower limit is the smaller of the preview scale and 0.35. A preview drawn at 0.1
        // would give 0.1, while one drawn at 0.5 would leave the limit at 0.35.
        const float floor = std::min(preview, 0.35f);
        EXPECT_FLOAT_EQ(game->minBoardScale(), floor);

        // Sixty steps are meant to run well past the limit, so an exact match shows that the scale
        // is held there rather than having just arrived. The same goes for the presses of Minus
        // below.
        for (int notch = 0; notch < 60; ++notch) {
            harness().wheel(1.0f, centre.x, centre.y);
        }
        EXPECT_FLOAT_EQ(board->getScale(), GameScene::kMaxBoardScale);
        for (int press = 0; press < 60; ++press) {
            harness().key(lx::KeyCode::Minus);
        }
        EXPECT_FLOAT_EQ(board->getScale(), floor);
        // The fingers go from 200 to 1200 points apart, six times as far, which must lift the
        // scale off the floor. The next pinch closes from 1600 to 10 points, a ratio of 1 to 160,
        // far more than is needed to run into the floor again.
        harness().pinch({900, 700}, {1100, 700}, {400, 700}, {1600, 700}, 10);
        EXPECT_GT(board->getScale(), floor);
        harness().pinch({200, 700}, {1800, 700}, {1000, 700}, {1010, 700}, 10);
        EXPECT_FLOAT_EQ(board->getScale(), floor);
        EXPECT_EQ(board->getPosition(), centre) << "zoom keeps the board's centre in place";
        if (host != nullptr) {
            host->removeFromParent();
        }
    }
}

// How much of the board the screen shows along each axis, as a share of the board or, for a
// board larger than the screen, of the screen.
lx::Vec2 shareInView(const lx::Node* board, const lx::Size& screen) {
    // For a board narrower than the screen, say 1000 points wide and lying from -200 to 800, the
    // visible part is 800 and the share 0.8. A board 4000 wide that fills a 2048 screen gives 2048
    // / 2048 = 1. A board wholly out of sight gives a negative share on that axis, which fails the
    // callers' lower bound too.
    const lx::Rect box = board->getBoundingBox();
    const float wide = std::min(box.getMaxX(), screen.width) - std::max(box.getMinX(), 0.0f);
    const float high = std::min(box.getMaxY(), screen.height) - std::max(box.getMinY(), 0.0f);
    return lx::Vec2(wide / std::min(box.size.width, screen.width), high / std::min(box.size.height, screen.height));
}

TEST_F(GameSceneTest, TheBoardCannotBeDraggedOutOfSightAtAnyScale) {
    start();
    lx::Node* board = game->getBoard();
    const lx::Size screen = lx::Director::getInstance()->getVisibleSize();
    // Minus comes first and then Plus, sixty steps each, so the drags are tried with the board at
    // its smallest and then at its largest.
    for (const lx::KeyCode zoom : {lx::KeyCode::Minus, lx::KeyCode::Plus}) {
        for (int step = 0; step < 60; ++step) {
            harness().key(zoom);
        }
        for (const lx::Vec2 far : {lx::Vec2(-3000, -3000), lx::Vec2(5000, 4000), lx::Vec2(5000, -3000)}) {
            // Each throw is made as two drags of half the distance, both from the same point on
            // the screen. The board is not put back between directions, so every throw starts from
            // the edge where the previous one left it.
            harness().drag(lx::Vec2(1024, 700), lx::Vec2(1024, 700) + far * 0.5f, 8);
            harness().drag(lx::Vec2(1024, 700), lx::Vec2(1024, 700) + far * 0.5f, 8);
            const lx::Vec2 share = shareInView(board, screen);
            EXPECT_GE(share.x, 0.79f) << "scale " << board->getScale() << " dragged by " << far.x;
            EXPECT_GE(share.y, 0.79f) << "scale " << board->getScale() << " dragged by " << far.y;
        }
        // Zooming about the board's centre near an edge keeps it in view as well.
        harness().key(zoom == lx::KeyCode::Minus ? lx::KeyCode::Plus : lx::KeyCode::Minus);
        EXPECT_GE(shareInView(board, screen).x, 0.79f);
    }
}

TEST_F(GameSceneTest, ADoubleTapOnTheBackgroundBringsTheBoardBack) {
    start();
    lx::Node* board = game->getBoard();
    const lx::Vec2 home = board->getPosition();
    const float homeScale = board->getScale();
    // Changes both scale and position first, so that the return to the home values at the end is
    // visible in each of them. The assertion that follows makes sure the board really left home.
    harness().key(lx::KeyCode::Plus);
    harness().drag(lx::Vec2(1024, 700), lx::Vec2(1300, 900));
    const lx::Vec2 moved = board->getPosition();
    ASSERT_NE(moved, home);
    // Below the board, left of the hint button: background.
    const lx::Vec2 background(300.0f, 60.0f);
    ASSERT_FALSE(MTilesManager::getInstance()->hasTileAt(board->convertToNodeSpace(background)));
    // Three taps cover both cases. The first and second are a second apart and must leave the
    // board alone; the third follows the second at once, and those two together make the double
    // tap.
    harness().tap(background);
    harness().advance(1.0f);
    harness().tap(background);
    EXPECT_EQ(board->getPosition(), moved) << "two taps a second apart are two taps";
    harness().tap(background);
    EXPECT_EQ(board->getPosition(), home);
    EXPECT_FLOAT_EQ(board->getScale(), homeScale);
}

TEST_F(GameSceneTest, AHintOnTilesOutOfSightBringsTheBoardBack) {
    start({.hints = 8});
    const lx::Size screen = lx::Director::getInstance()->getVisibleSize();
    const lx::Rect view(0.0f, 0.0f, screen.width, screen.height);
    // Enlarging the board is what lets the following drags carry tiles beyond the screen's edges.
    // At its home size there would be little out of sight for a hint to bring back.
    for (int step = 0; step < 30; ++step) {
        harness().key(lx::KeyCode::Plus);
    }
    for (const lx::Vec2 corner : {lx::Vec2(3000, 3000), lx::Vec2(-3000, -3000), lx::Vec2(3000, -3000)}) {
        harness().drag(lx::Vec2(1024, 700), lx::Vec2(1024, 700) + corner * 0.5f, 8);
        harness().tapNode(game->getHintButton());
        // Only the centres of the marked tiles have to be on the screen; the rest of the board may
        // still reach beyond it.
        for (const auto& tile : MTilesManager::getInstance()->getTiles()) {
            if (tile->hinted) {
                EXPECT_TRUE(view.containsPoint(world->screenPointOf(tile.get()))) << "tile " << tile->id;
            }
        }
        // The hint may have returned the board to its home view, so it is enlarged again before it
        // is dragged to the next corner.
        for (int step = 0; step < 30; ++step) {
            harness().key(lx::KeyCode::Plus);
        }
    }
}

TEST_F(GameSceneTest, PauseDoesNothingWhileTheHintPanelIsOpen) {
    start({.hints = 0});
    // With no hints left, the hint button opens the panel instead of marking a pair. The short
    // wait gives the panel time to open before its state is checked.
    harness().tapNode(game->getHintButton());
    harness().advance(0.4f);
    ASSERT_TRUE(game->isHintPanelOpen());
    EXPECT_EQ(GameInfo::getInstance()->hints, 0);
    // Both ways to pause are tried. The panel must also survive them: the press on the pause
    // button is not to be taken for the outside touch that closes it.
    pressPause();
    harness().key(lx::KeyCode::Back);
    harness().advance(0.5f);
    EXPECT_TRUE(dialogs<PauseDialog>().empty());
    EXPECT_TRUE(game->isHintPanelOpen());

    // A touch outside the panel closes it; then the pause button works again.
    MTile* tile = freeTileNearTheMiddle();
    ASSERT_NE(tile, nullptr);
    harness().tap(world->screenPointOf(tile));
    EXPECT_FALSE(game->isHintPanelOpen());
    EXPECT_EQ(MTilesManager::getInstance()->getFirstSelected(), tile) << "the closing touch is still a tap";
    pressPause();
    EXPECT_EQ(dialogs<PauseDialog>().size(), 1u);
}

TEST_F(GameSceneTest, AHintIsSpentSavedAndSoundedOnlyWhenItMarksAPair) {
    start({.hints = 3});
    harness().tapNode(game->getHintButton());
    EXPECT_EQ(GameInfo::getInstance()->hints, 2);
    world->reloadProgress();
    EXPECT_EQ(GameInfo::getInstance()->hints, 2) << "the spent hint is in the file at once";
    // The hint is paid for at the press, while its sound follows a moment later: none yet here,
    // and exactly one after 0.15 seconds. Moving the advance above this line would hide the delay.
    EXPECT_EQ(harness().audio().playCount("use_hint.mp3"), 0u);
    harness().advance(0.15f);
    EXPECT_EQ(harness().audio().playCount("use_hint.mp3"), 1u);
    int hinted = 0;
    for (const auto& tile : MTilesManager::getInstance()->getTiles()) {
        hinted += tile->hinted ? 1 : 0;
    }
    EXPECT_EQ(hinted, 2);

    // Together with the 0.15 seconds above, this makes 19.65 idle seconds, during which the button
    // must rest at its normal size. The 150 frames that follow, at 60 a second, add 2.5 seconds
    // and so reach past the 21 second mark.
    harness().advance(19.5f);
    EXPECT_FLOAT_EQ(game->getHintButton()->getScale(), 1.0f);
    float largest = 1.0f;
    for (int frame = 0; frame < 150; ++frame) {
        harness().step();
        // The pulse makes the scale rise and fall, so the largest value over all frames is kept. A
        // single reading could happen to fall where the button is back at its normal size.
        largest = std::max(largest, game->getHintButton()->getScale());
    }
    EXPECT_GT(largest, 1.15f) << "the button pulses after 21 idle seconds";
    harness().tap(100, 700);
    EXPECT_FLOAT_EQ(game->getHintButton()->getScale(), 1.0f);

    // With no hints the panel offers the shop; without one the button says so and closes the panel.
    GameInfo::getInstance()->hints = 0;
    ShopHook::setOpener(nullptr);
    harness().tapNode(game->getHintButton());
    harness().advance(0.4f);
    ASSERT_TRUE(game->isHintPanelOpen());
    // The callback is called directly with no opener set. Play must not stay halted when no shop
    // opens, since no closing callback would ever come to resume it.
    game->shopBuyCallback(nullptr);
    EXPECT_TRUE(harness().logContains("GameScene: shop not available"));
    EXPECT_FALSE(game->isHintPanelOpen());
    EXPECT_FALSE(game->isGamePaused());
}

TEST_F(GameSceneTest, AHintCountBelowOneOffersTheShopAndSpendsNothing) {
    // Zero is the ordinary empty count; the other two stand for stored values that ought not to
    // occur. The smallest int matters on its own, because taking one hint from it would overflow.
    // All three are expected to read as 0 after the press.
    for (const int hints : {0, -5, std::numeric_limits<int>::min()}) {
        start({.hints = hints});
        harness().tapNode(game->getHintButton());
        harness().advance(0.4f);
        EXPECT_TRUE(game->isHintPanelOpen()) << hints;
        EXPECT_EQ(GameInfo::getInstance()->hints, 0) << "nothing spent from " << hints;
        const auto& tiles = MTilesManager::getInstance()->getTiles();
        EXPECT_TRUE(std::none_of(tiles.begin(), tiles.end(), [](const auto& tile) { return tile->hinted; })) << hints;
        world.reset();
    }
}

TEST_F(GameSceneTest, TheHintPanelsTextsCanBeReadOnThePanel) {
    start({.hints = 0});
    const lx::Color3B paper = meanColourOf(game->getHintPanel());
    const auto labels = findAll<lx::Label>(game->getHintPanel());
    // The exact count comes first, because the loop below would pass without checking anything if
    // the search found no labels.
    ASSERT_EQ(labels.size(), 4u) << "title, message and the get-more-hints button's text, normal and pressed";
    for (const lx::Label* label : labels) {
        EXPECT_GE(contrastRatio(drawnTextColour(*label), paper), 4.5) << label->getString();
    }
}

// How many tiles still on the board show their faces, and how many there are.
std::pair<int, int> facesShown() {
    int shown = 0;
    int tiles = 0;
    for (const auto& tile : MTilesManager::getInstance()->getTiles()) {
        if (!tile->destroyed) {
            ++tiles;
            shown += lx::TestHarness::isShown(tile->getFace()) ? 1 : 0;
        }
    }
    return {shown, tiles};
}

TEST_F(GameSceneTest, WhilePlayIsPausedTheTilesShowNoFaces) {
    // One way to halt play and the matching way to resume it. The launch settings belong to the
    // row as well, because for a first run the halt is caused by the launch and the pause step has
    // nothing to do.
    struct Way {
        const char* name;
        std::function<void()> pause;
        std::function<void()> resume;
        PlayWorld::Start how = {};  // a first run opens on its help, already paused
    };
    // Declared outside the table because two steps share it: the fake shop's pause step stores the
    // closing callback here and the resume step calls it. The lambdas hold it by reference, so it
    // must outlive the table.
    std::function<void()> closeShop;
    const auto resumeFromPauseBoard = [this] { dialogs<PauseDialog>().front()->unpauseCallback(nullptr); };
    // The table is built before any world exists. Its lambdas therefore capture this and look up
    // game and the harness only when they run, after start() has set them for the row at hand.
    const Way ways[] = {
        {"pause button", [this] { pressPause(); }, resumeFromPauseBoard},
        {"back key, and back again on the pause board", [this] { harness().key(lx::KeyCode::Back); },
         [this] { harness().key(lx::KeyCode::Back); }},
        {"going to the background", [this] { game->pauseGame(); }, resumeFromPauseBoard},
        {"the shop from the hint panel",
         [this, &closeShop] {
             // Stands in for the shop: it keeps the callback that reports the closing and returns
             // true to say that a shop opened. The opener is removed again right after use, since
             // it is static and would otherwise reach into later rows and tests.
             ShopHook::setOpener([&closeShop](lx::Node*, std::function<void()> onClosed) {
                 closeShop = std::move(onClosed);
                 return true;
             });
             game->shopBuyCallback(nullptr);
             ShopHook::setOpener(nullptr);
         },
         [&closeShop] { closeShop(); }},
        {"the help board (F1)", [this] { harness().key(lx::KeyCode::F1); },
         [this] { harness().key(lx::KeyCode::Back); }},
        {"the first game's help", [] {}, [this] { harness().key(lx::KeyCode::Enter); }, {.firstRun = true}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        start(way.how);
        const auto [before, tiles] = facesShown();
        ASSERT_GT(tiles, 0);
        // A first run opens with its faces already hidden; in every other row all faces must show
        // first, or their disappearance below would prove nothing.
        EXPECT_EQ(before, way.how.firstRun ? 0 : tiles);
        way.pause();
        harness().advance(1.0f);
        ASSERT_TRUE(game->isGamePaused());
        EXPECT_EQ(facesShown().first, 0);
        way.resume();
        // Gives the dialog time to leave before the faces are counted. All of them must be back,
        // not just some.
        harness().advance(0.6f);
        EXPECT_FALSE(game->isGamePaused());
        EXPECT_EQ(facesShown().first, tiles);
        world.reset();
    }
}

TEST_F(GameSceneTest, TheBackgroundCoversTallAndWideScreensAlike) {
    // A 4:3, a 21:9 and an upright 9:16 window, so the picture is checked with the width as the
    // tighter side and with the height.
    for (const lx::Size frame : {lx::Size(2048, 1536), lx::Size(2520, 1080), lx::Size(900, 1600)}) {
        SCOPED_TRACE(testing::Message() << frame.width << " x " << frame.height);
        start({.frame = frame});
        const lx::Size screen = lx::Director::getInstance()->getVisibleSize();
        // The background is the screen's first child, under everything else.
        const lx::Rect picture = game->getChildren().front()->getBoundingBox();
        // Half a point of slack on each side allows for rounding. The picture may reach beyond the
        // screen but must not fall short of it.
        EXPECT_LE(picture.getMinX(), 0.5f);
        EXPECT_LE(picture.getMinY(), 0.5f);
        EXPECT_GE(picture.getMaxX(), screen.width - 0.5f);
        EXPECT_GE(picture.getMaxY(), screen.height - 0.5f);
        const auto* background = dynamic_cast<const lx::Sprite*>(game->getChildren().front());
        ASSERT_NE(background, nullptr);
        // Equal scales mean that the picture fills a differently shaped screen by being cropped,
        // not by being stretched.
        EXPECT_FLOAT_EQ(background->getScaleX(), background->getScaleY());
        world.reset();
    }
}

// The window is resized while the level runs: the screen follows its new shape.
TEST_F(GameSceneTest, AResizedWindowKeepsTheScreenWhole) {
    start({.frame = lx::Size(1600, 1200)});
    harness().advance(1.0f);  // the header has dropped in
    // The sizes are applied one after another to the same running level, so each layout starts
    // from the one before. The visible size is read again every time, because it changes with the
    // window's shape.
    for (const lx::Size frame :
         {lx::Size(1100, 700), lx::Size(600, 900), lx::Size(2560, 1080), lx::Size(3840, 1080), lx::Size(800, 600)}) {
        SCOPED_TRACE(testing::Message() << frame.width << " x " << frame.height);
        lx::Director::getInstance()->getOpenGLView()->setFrameSize(frame.width, frame.height);
        harness().advance(0.1f);
        const lx::Size screen = lx::Director::getInstance()->getVisibleSize();
        const lx::Rect view(0.0f, 0.0f, screen.width, screen.height);
        const lx::Rect header = game->getChildByName("game_menu")->getBoundingBox();
        EXPECT_GE(header.getMaxY(), screen.height) << "the header hangs from the top edge";
        EXPECT_LT(header.getMinY(), screen.height);
        const lx::Rect hint = game->getHintButton()->getBoundingBox();
        // Two opposite corners are enough: when both lie on the screen, the whole upright box
        // between them does.
        EXPECT_TRUE(view.containsPoint(lx::Vec2(hint.getMinX(), hint.getMinY())));
        EXPECT_TRUE(view.containsPoint(lx::Vec2(hint.getMaxX(), hint.getMaxY())));
        const lx::Rect bar = game->getThermometer()->getBoundingBox();
        EXPECT_TRUE(bar.getMinY() >= hint.getMaxY() || bar.getMaxX() <= hint.getMinX())
            << "the time bar stands above the hint button, or beside it on a very wide screen";
        EXPECT_GE(bar.getMinY(), 0.0f);
        EXPECT_LE(bar.getMaxY(), header.getMinY()) << "the time bar once reached over the pause button at 21:9";
        EXPECT_LE(bar.getMaxX(), screen.width);
        const lx::Rect board = game->getBoard()->getBoundingBox();
        EXPECT_GE(board.getMinY(), 0.0f);
        EXPECT_LE(board.getMaxY(), header.getMinY() + 1.0f) << "the board stays below the header";
        EXPECT_GE(board.getMinX(), 0.0f);
        EXPECT_LE(board.getMaxX(), screen.width);
        const lx::Rect picture = game->getChildren().front()->getBoundingBox();
        EXPECT_TRUE(picture.containsPoint(lx::Vec2(0.5f, 0.5f)) &&
                    picture.containsPoint(lx::Vec2(screen.width - 0.5f, screen.height - 0.5f)))
            << "the background covers the screen";
    }
    // Play goes on: a free tile is still found where the board shows it.
    MTile* tile = freeTileNearTheMiddle();
    // After the last resize there may be no free tile in the search window. In that case there is
    // nothing to tap, and the layout checks above stand on their own.
    if (tile != nullptr) {
        harness().tap(world->screenPointOf(tile));
        EXPECT_EQ(MTilesManager::getInstance()->getFirstSelected(), tile);
    }
}

TEST_F(GameSceneTest, TheShopHaltsPlayUntilItClosesThenPauseWorksAgain) {
    start({.hints = 0});
    std::function<void()> closeShop;
    ShopHook::setOpener([&closeShop](lx::Node*, std::function<void()> onClosed) {
        closeShop = std::move(onClosed);
        return true;
    });
    harness().tapNode(game->getHintButton());
    harness().advance(0.4f);
    ASSERT_TRUE(game->isHintPanelOpen());
    game->shopBuyCallback(nullptr);
    ShopHook::setOpener(nullptr);
    // Shows that the opener was really called and handed over its callback. Calling an empty
    // std::function further down would throw instead of failing the test cleanly.
    ASSERT_TRUE(closeShop);
    EXPECT_FALSE(game->isHintPanelOpen());
    const int elapsed = game->getElapsed();
    harness().advance(3.0f);
    EXPECT_EQ(game->getElapsed(), elapsed) << "the clock halts while the shop is open";
    // Play is already halted by the shop, so neither the button nor the Back key may lay a pause
    // dialog over it. The same button has to work again as soon as the shop's callback has run.
    pressPause();
    harness().key(lx::KeyCode::Back);
    EXPECT_TRUE(dialogs<PauseDialog>().empty());

    closeShop();
    EXPECT_FALSE(game->isGamePaused());
    pressPause();
    EXPECT_EQ(dialogs<PauseDialog>().size(), 1u);
}

TEST_F(GameSceneTest, FirstRunHelpHoldsTheClockAndTheBar) {
    start({.firstRun = true});
    ASSERT_EQ(dialogs<HelpDialog>().size(), 1u);
    // The bar drains by sliding its fill downwards, so a lower y means less time left. The
    // position at launch is kept to show first that it holds still and later that it falls.
    const lx::Vec2 barStart = game->getBarFill()->getPosition();
    harness().advance(5.0f);
    EXPECT_EQ(game->getElapsed(), 0);
    EXPECT_NE(game->getTimeLabel()->getString().find("00:00"), std::string::npos);
    EXPECT_EQ(game->getBarFill()->getPosition(), barStart);
    EXPECT_EQ(game->getBarFill()->getColor(), kGreen);

    dialogs<HelpDialog>().front()->backCallback(nullptr);
    harness().advance(3.0f);
    // Three seconds pass but only one is required on the clock, which leaves room for the help to
    // close before play resumes.
    EXPECT_GE(game->getElapsed(), 1);
    EXPECT_LT(game->getBarFill()->getPosition().y, barStart.y);
    EXPECT_NE(game->getBarFill()->getColor(), kGreen);
    EXPECT_FALSE(GameInfo::getInstance()->firstRun);
}

TEST_F(GameSceneTest, TimeInThePauseDialogNeitherCountsNorDrainsTheBar) {
    start();
    harness().advance(2.0f);
    pressPause();
    ASSERT_EQ(dialogs<PauseDialog>().size(), 1u);
    const int elapsed = game->getElapsed();
    // Position and colour are kept beside the clock because the bar runs separately from it: a
    // pause that stopped only the seconds would still let the bar drain.
    const lx::Vec2 bar = game->getBarFill()->getPosition();
    const lx::Color3B colour = game->getBarFill()->getColor();
    harness().advance(10.0f);
    EXPECT_EQ(game->getElapsed(), elapsed);
    EXPECT_EQ(game->getBarFill()->getPosition(), bar);
    EXPECT_EQ(game->getBarFill()->getColor(), colour);

    dialogs<PauseDialog>().front()->unpauseCallback(nullptr);
    harness().advance(2.0f);
    EXPECT_GT(game->getElapsed(), elapsed);
    EXPECT_LT(game->getBarFill()->getPosition().y, bar.y);
}

// The bar is a clock of its own: half the target to yellow, the rest to red and empty.
TEST_F(GameSceneTest, TheBarTurnsYellowAtHalfTimeAndEndsRedAndEmpty) {
    start();
    const int target = GameInfo::getInstance()->targetTime;
    // With a target of at least 2, both halves last at least one whole second. An odd target gives
    // the second half the extra one: 91 splits into 45 and 46.
    ASSERT_GT(target, 1);
    lx::Sprite* fill = game->getBarFill();
    // The bar started with the screen, a moment before the test gets it.
    const int halfSeconds = target / 2;  // the tint's halves last whole seconds
    harness().advance(static_cast<float>(halfSeconds));
    // At the halfway point the fill is yellow: red has risen to 255 and green is just about to
    // fall. As the bar is slightly ahead of the test, green may already have lost a little, hence
    // the tolerance of 8.
    EXPECT_EQ(fill->getColor().r, 255);
    EXPECT_NEAR(fill->getColor().g, 255, 8);
    // The extra second makes sure the drain has finished. The fill then sits its own full height
    // below the zero position, which is what an empty bar looks like.
    harness().advance(static_cast<float>(target - halfSeconds) + 1.0f);
    EXPECT_EQ(fill->getColor(), lx::Color3B(255, 0, 0));
    EXPECT_FLOAT_EQ(fill->getPosition().y, -fill->getContentSize().height);
}

// Left alone, the screen redraws only when the bar drains by a whole pixel of the window (its tint
// stepping with it) or the clock shows another second: the frames in between draw nothing.
TEST_F(GameSceneTest, AnIdleScreenRedrawsOnlyWhenTheBarOrTheClockVisiblyMoves) {
    start({.frame = {1280, 960}});
    // The screen is 2048 points wide in a window of 1280 pixels, so one pixel covers 1.6 points.
    // Bar movements below are divided by this to count them in window pixels.
    const float pixel = 2048.0f / 1280.0f;  // points
    lx::Director& director = harness().director();
    // Lets the director skip frames in which nothing changed. Without this, lastFrameDrawn() could
    // not tell a needed redraw from a routine one.
    director.setDrawEveryFrame(false);
    harness().advance(1.0f);  // the screen's own entrance settles
    lx::Sprite* fill = game->getBarFill();
    // The three things that may change on an idle screen. The defaulted comparison covers all of
    // them, so two equal values mean that the frames look the same in every respect this test
    // follows.
    struct Shown {
        lx::Vec2 bar;
        lx::Color3B tint;
        std::string clock;
        bool operator==(const Shown&) const = default;
    };
    auto shown = [&] { return Shown{fill->getPosition(), fill->getColor(), game->getTimeLabel()->getString()}; };
    const Shown first = shown();
    Shown before = first;
    int drawn = 0;
    int changed = 0;
    for (int frame = 0; frame < 120; ++frame) {
        harness().step();
        const Shown now = shown();
        // Positive when the bar has fallen since the previous frame: a drop of 3.2 points is 2
        // pixels. It must come out whole, zero included, so a fraction of a pixel shows up as a
        // failure.
        const float pixelsMoved = (before.bar.y - now.bar.y) / pixel;
        EXPECT_NEAR(pixelsMoved, std::round(pixelsMoved), 1e-3f) << "frame " << frame;
        if (!(now.tint == before.tint)) {
            EXPECT_NE(now.bar, before.bar) << "frame " << frame << ": the tint steps with the bar";
        }
        // Works in both directions: a visible change has to be drawn, and a frame without one must
        // not be.
        EXPECT_EQ(director.lastFrameDrawn(), !(now == before)) << "frame " << frame;
        drawn += director.lastFrameDrawn() ? 1 : 0;
        changed += now == before ? 0 : 1;
        before = now;
    }
    // Two seconds drain the bar by its height in the same share of the target time.
    const float drainPixels =
        fill->getContentSize().height * 2.0f / static_cast<float>(GameInfo::getInstance()->targetTime) / pixel;
    EXPECT_NEAR((first.bar.y - before.bar.y) / pixel, drainPixels, 1.0f);
    EXPECT_NE(first.clock, before.clock);
    EXPECT_LT(drawn, 20) << changed << " frames showed a change";
}

TEST_F(GameSceneTest, RestartDealsAfreshFromZeroWithoutRestartingTheMusic) {
    start();
    std::vector<int> firstDeal;
    for (const auto& tile : MTilesManager::getInstance()->getTiles()) {
        firstDeal.push_back(tile->matchId);
    }
    // Takes a pair off so that the restart has something to put back. The comparison of the tile
    // counts and the check for destroyed tiles below depend on it.
    world->takePair(*PlayWorld::nextPair());
    harness().advance(3.0f);
    ASSERT_GT(game->getElapsed(), 0);
    const int musicId = AudioID::game_music_id;
    EXPECT_EQ(harness().audio().playCount("background_music.mp3"), 1u);

    pressPause();
    ASSERT_EQ(dialogs<PauseDialog>().size(), 1u);
    dialogs<PauseDialog>().front()->restartCallback(nullptr);
    // The old screen is passed in so that the new one can be told from it. From here on the test
    // uses again, because game still points to the screen that was left.
    GameScene* again = world->waitForNewGame(game);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->hasBoard());
    EXPECT_EQ(again->getElapsed(), 0);
    EXPECT_NE(again->getTimeLabel()->getString().find("00:00"), std::string::npos);
    std::vector<int> secondDeal;
    for (const auto& tile : MTilesManager::getInstance()->getTiles()) {
        EXPECT_FALSE(tile->destroyed);
        secondDeal.push_back(tile->matchId);
    }
    EXPECT_EQ(secondDeal.size(), firstDeal.size());
    // The order of the kinds over the tiles must differ from the first deal; the equal sizes above
    // show that it is the same number of tiles, shuffled anew.
    EXPECT_NE(secondDeal, firstDeal);
    EXPECT_EQ(harness().audio().playCount("background_music.mp3"), 1u);
    // An unchanged id together with a play count of 1 shows that the same music runs on through
    // the restart. The level's start sound, by contrast, is expected once for each of the two
    // starts.
    EXPECT_EQ(AudioID::game_music_id, musicId);
    EXPECT_EQ(harness().audio().playCount("level_start.mp3"), 2u);
}

// The pause board's exit, closing the end-of-level board, and its next button when the next
// level is still locked (levels 0 to 3 are open on a fresh install) all end on a new main menu.
TEST_F(GameSceneTest, EveryWayBackFromALevelEndsOnTheMainMenu) {
    enum class Way { PauseExit, CloseTheEndBoard, NextToALockedLevel };
    for (const Way way : {Way::PauseExit, Way::CloseTheEndBoard, Way::NextToALockedLevel}) {
        SCOPED_TRACE(static_cast<int>(way));
        world.reset();
        // Level 3 is the last one open on a fresh install, so the next button there asks for a
        // locked level. The other two ways work from level 0.
        start({.level = way == Way::NextToALockedLevel ? 3 : 0});
        if (way == Way::PauseExit) {
            pressPause();
            harness().advance(1.0f);
            ASSERT_EQ(dialogs<PauseDialog>().size(), 1u);
            dialogs<PauseDialog>().front()->exitCallback(nullptr);
        } else {
            ASSERT_TRUE(world->playToTheEnd());
            harness().advance(3.0f);
            ASSERT_EQ(dialogs<EndLevelDialog>().size(), 1u);
            EndLevelDialog* board = dialogs<EndLevelDialog>().front();
            if (way == Way::CloseTheEndBoard) {
                board->menuCallback(nullptr);
            } else {
                board->nextCallback(nullptr);
            }
        }
        EXPECT_NE(world->waitForMainMenu(), nullptr);
        EXPECT_EQ(world->game(), nullptr);
        EXPECT_EQ(MTilesManager::getInstance()->getTiles().size(), 0u) << "the board was ended on the way out";
    }
}

// A restart deals the level on the screen, whatever the store was set to meanwhile.
TEST_F(GameSceneTest, ARestartDealsTheLevelOnTheScreen) {
    start({.complexity = 1, .level = 2});
    // Puts other values into the store while level 1_2 is on the screen. The restart has to go by
    // the screen's own level, and the checks at the end expect the store to be set back to it as
    // well.
    GameInfo::getInstance()->gameComplexity = 0;
    GameInfo::getInstance()->level = 3;
    GameScene* old = game;
    game->pauseRestartCallback();
    game = world->waitForNewGame(old);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getLevel(), LevelId::shipped(1, 2));
    EXPECT_EQ(GameInfo::getInstance()->gameComplexity, 1);
    EXPECT_EQ(GameInfo::getInstance()->level, 2);
}

TEST_F(GameSceneTest, ABrokenLevelLeadsBackToTheMainMenu) {
    // Starts a good level first, so the broken one is entered from a running play screen. The
    // index 9999 has no level behind it.
    start({.level = 1});
    SceneRouter::goToPlay(PlaySetup::of(LevelId::shipped(0, 9999)));
    EXPECT_NE(world->waitForMainMenu(), nullptr);
    EXPECT_TRUE(harness().logContains("GameScene: level level_0_9999 could not be started"));
    EXPECT_EQ(world->game(), nullptr);
}

// An installation without its levels: no loop between broken screens, a plain message instead.
TEST_F(GameSceneTest, WithoutAnyLevelTheScreenSaysSoAndStays) {
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // folders. Leftovers from an earlier run with the same id are removed before the folder is
    // built.
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("lumarix_nolevels_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "levels");
    // Everything but the levels is linked to the real assets, so the empty levels folder is the
    // only difference from a full installation.
    for (const char* folder : {"HDR", "HD", "sounds", "i18n"}) {
        std::filesystem::create_directory_symlink(std::filesystem::path(LUMARIX_TEST_ASSETS_DIR) / folder,
                                                  root / folder);
    }
    // The world is built directly and not through start(), whose assertions demand a play screen
    // with a board.
    world = std::make_unique<PlayWorld>("nolevels", PlayWorld::Start{}, root.string() + "/");
    // The level selection has nothing to start; a play screen made all the same (as a restart
    // makes one) has nothing to show.
    EXPECT_EQ(world->game(), nullptr);
    SceneRouter::goToPlay(GameScene::storedLevelSetup());
    game = world->waitForNewGame(nullptr);
    harness().advance(1.0f);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->hasBoard());
    EXPECT_TRUE(harness().logContains("GameScene: no level can be started"));
    EXPECT_TRUE(lx::TestHarness::isShown(game->getChildByName(GameScene::kNoLevelMessageName)));
    // The hint button and the Back key are both tried on a screen without a board. Neither may
    // bring up a dialog or lead away from the message.
    harness().tapNode(game->getHintButton());
    harness().key(lx::KeyCode::Back);
    harness().advance(1.0f);
    EXPECT_EQ(world->game(), game) << "the screen stays";
    EXPECT_TRUE(dialogs<PauseDialog>().empty());
    // The world goes first, because its assets lie in the folder about to be deleted. Removing the
    // tree deletes the links themselves and leaves the real assets they point to untouched.
    world.reset();
    std::filesystem::remove_all(root);
}

}  // namespace

TEST_F(GameSceneTest, TheUndoButtonAndKeysTakePairsBackAndAgainButNeverUnderADialog) {
    start({.hints = 3});
    lx::EventDispatcher* keys = harness().director().getEventDispatcher();
    // Presses and releases one key with the given modifiers, then lets a second pass so that tiles
    // flying off or coming back have settled before the state is read.
    auto chord = [&](lx::KeyCode key, bool ctrl, bool shift) {
        keys->keyPressed(key, lx::KeyModifiers{.shift = shift, .ctrl = ctrl});
        keys->keyReleased(key, lx::KeyModifiers{.shift = shift, .ctrl = ctrl});
        harness().advance(1.0f);
    };
    EXPECT_LT(game->getUndoButton()->getOpacity(), 255) << "nothing to take back yet";
    // Spends one of the three hints before the pair is taken. The check for 2 near the end then
    // shows that undoing the move does not give the hint back.
    harness().tapNode(game->getHintButton());
    const auto pair = PlayWorld::nextPair();
    ASSERT_TRUE(pair);
    world->takePair(*pair);
    harness().advance(1.0f);
    EXPECT_EQ(game->getUndoButton()->getOpacity(), 255);
    // True only when both tiles are gone. Where a pair should be back, the negation would also
    // accept just one returned tile, so the first undo below checks the two separately.
    auto taken = [&] { return pair->first->destroyed && pair->second->destroyed; };
    ASSERT_TRUE(taken());

    // Each way in, in turn: button, Ctrl+Y, Backspace, Shift+Ctrl+Z, Ctrl+Z.
    harness().tapNode(game->getUndoButton());
    harness().advance(1.0f);
    EXPECT_FALSE(pair->first->destroyed || pair->second->destroyed);
    chord(lx::KeyCode::Y, true, false);
    EXPECT_TRUE(taken());
    chord(lx::KeyCode::Backspace, false, false);
    EXPECT_FALSE(taken());
    chord(lx::KeyCode::Z, true, true);
    EXPECT_TRUE(taken());
    chord(lx::KeyCode::Z, false, false);  // a plain Z is no chord
    EXPECT_TRUE(taken());
    chord(lx::KeyCode::Z, true, false);
    EXPECT_FALSE(taken());
    EXPECT_EQ(GameInfo::getInstance()->hints, 2) << "the spent hint stays spent";

    // Under the pause dialog neither key nor button does anything; the clock waits with it.
    chord(lx::KeyCode::Y, true, false);
    ASSERT_TRUE(taken());
    pressPause();
    harness().advance(1.0f);
    chord(lx::KeyCode::Z, true, false);
    // Calls the callback directly, past the dialog that would stop a tap from reaching the button.
    // The undo itself must refuse while play is paused.
    game->undoCallback(nullptr);
    EXPECT_TRUE(taken());
    EXPECT_FALSE(dialogs<PauseDialog>().empty());
}

namespace {

// The moves left counted the slow way: every two free tiles of one dealt kind.
int freePairsByHand() {
    const auto& tiles = MTilesManager::getInstance()->getTiles();
    int pairs = 0;
    for (size_t a = 0; a < tiles.size(); ++a) {
        for (size_t b = a + 1; b < tiles.size(); ++b) {
            const MTile& x = *tiles[a];
            const MTile& y = *tiles[b];
            pairs += x.active && !x.destroyed && y.active && !y.destroyed && x.matchId >= 0 && x.matchId == y.matchId;
        }
    }
    return pairs;
}

std::string movesText(int count) {
    return I18n::getInstance()->getTranslate("game_moves") + std::to_string(count);
}

// Every box a node and its children cover, in the screen's space; a menu stands for its items.
void screenBoxes(const lx::Node* node, std::vector<std::pair<const lx::Node*, lx::Rect>>& boxes) {
    for (const lx::Node* child : node->getChildren()) {
        if (!child->isVisible()) {
            continue;
        }
        if (dynamic_cast<const lx::Menu*>(child) != nullptr) {
            screenBoxes(child, boxes);
            continue;
        }
        const lx::Rect box = child->getBoundingBox();
        const lx::Vec2 low = node->convertToWorldSpace(lx::Vec2(box.getMinX(), box.getMinY()));
        const lx::Vec2 high = node->convertToWorldSpace(lx::Vec2(box.getMaxX(), box.getMaxY()));
        boxes.emplace_back(child, lx::Rect(low.x, low.y, high.x - low.x, high.y - low.y));
    }
}

}  // namespace

TEST_F(GameSceneTest, TheMovesLeftCountFollowsEveryPairUndoRedoAndReshuffle) {
    start({.hints = 3});
    const lx::Label* count = game->getMovesLeft().getCountLabel();
    ASSERT_NE(count, nullptr);
    // Checks both the number the display holds and the text it draws, each against a fresh count
    // by hand, so a correct number with a stale label would fail as well.
    auto check = [&](const char* when) {
        EXPECT_EQ(game->getMovesLeft().getShownCount(), freePairsByHand()) << when;
        EXPECT_EQ(count->getString(), movesText(freePairsByHand())) << when;
    };
    check("at the start");
    const auto pair = PlayWorld::nextPair();
    ASSERT_TRUE(pair);
    world->takePair(*pair);
    check("after a pair");
    game->undoCallback(nullptr);
    harness().advance(0.1f);
    check("after an undo");
    game->redoCallback(nullptr);
    harness().advance(1.0f);
    check("after a redo");

    // Every other tile is made a kind of its own: once the pair is taken no free pair remains
    // and the game reshuffles.
    EXPECT_EQ(harness().findByName(MovesLeftDisplay::kNoticeName), nullptr);
    const auto last = PlayWorld::nextPair();
    ASSERT_TRUE(last);
    for (const auto& tile : MTilesManager::getInstance()->getTiles()) {
        if (tile.get() != last->first && tile.get() != last->second && !tile->destroyed) {
            // The id makes every new kind unique, so no two of these tiles match each other. Only
            // the chosen pair still does, and taking it leaves no move.
            tile->matchId = 1000 + tile->id;
        }
    }
    // Read just before the pair is taken, so the check asks for exactly one reshuffle caused by
    // this move.
    const int reshuffles = MTilesManager::getInstance()->getReshuffleCount();
    world->takePair(*last);
    ASSERT_EQ(MTilesManager::getInstance()->getReshuffleCount(), reshuffles + 1);
    check("after the reshuffle");
    // Without this, a board with no moves would satisfy the check above as well, with the shown
    // count and the count by hand both at zero.
    EXPECT_GT(freePairsByHand(), 0);
    const lx::Node* notice = harness().findByName(MovesLeftDisplay::kNoticeName);
    ASSERT_NE(notice, nullptr) << "the reshuffle is told on screen";
    const auto* text = dynamic_cast<const lx::Label*>(notice);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), I18n::getInstance()->getTranslate("game_reshuffle"));
    harness().advance(MovesLeftDisplay::kNoticeSeconds + 0.2f);
    EXPECT_EQ(harness().findByName(MovesLeftDisplay::kNoticeName), nullptr) << "for a moment only";
}

TEST_F(GameSceneTest, TheMovesLeftCountSitsInTheHeaderAndMeetsNothingAtAnyShape) {
    for (const lx::Size frame : {lx::Size(2048, 1536), lx::Size(1920, 1080), lx::Size(2560, 1080), lx::Size(3840, 1080),
                                 lx::Size(768, 1024)}) {
        SCOPED_TRACE(testing::Message() << frame.width << " x " << frame.height);
        start({.frame = frame});
        harness().advance(1.5f);  // the header has dropped in
        const lx::Node* header = game->getChildByName("game_menu");
        const lx::Label* count = game->getMovesLeft().getCountLabel();
        ASSERT_TRUE(header != nullptr && count != nullptr);
        std::vector<std::pair<const lx::Node*, lx::Rect>> boxes;
        screenBoxes(header, boxes);
        // Finds the count label's own box in the list. If it is not a visible child of the header
        // or of a menu in it, the test stops here, as there would be no box to compare.
        const auto own = std::find_if(boxes.begin(), boxes.end(), [&](const auto& b) { return b.first == count; });
        ASSERT_NE(own, boxes.end());
        const lx::Rect mine = own->second;
        const lx::Size screen = lx::Director::getInstance()->getVisibleSize();
        EXPECT_TRUE(
            lx::Rect(0, 0, screen.width, screen.height).containsPoint(lx::Vec2(mine.getMinX(), mine.getMinY())));
        EXPECT_LE(mine.getMaxX(), screen.width);
        EXPECT_LE(mine.getMaxY(), screen.height);
        // The header itself is not in the list, so the count may lie on it. Every other listed
        // child is compared with the count, and the count's own entry is skipped because it would
        // always meet itself.
        for (const auto& [node, box] : boxes) {
            // The header's own picture is the wood behind; the logo's crown is its own sprite.
            if (node != count && box.intersectsRect(mine)) {
                ADD_FAILURE() << "the count meets the header's child at " << box.getMinX() << ", " << box.getMinY()
                              << " of " << box.size.width << " x " << box.size.height;
            }
        }
        world.reset();
    }
}

TEST_F(GameSceneTest, HintPressesWhileThePairIsMarkedSpendOneHint) {
    start({.hints = 10});
    // Eight presses 0.3 seconds apart take 2.4 seconds. Only the first finds no marked pair and
    // costs a hint; the other seven must leave both the count and the marks as they are.
    for (int press = 0; press < 8; ++press) {
        harness().tapNode(game->getHintButton());
        harness().advance(0.3f);
    }
    EXPECT_EQ(GameInfo::getInstance()->hints, 9) << "eight presses in under three seconds spend one hint";
    int marked = 0;
    for (const auto& tile : MTilesManager::getInstance()->getTiles()) {
        marked += tile->hinted ? 1 : 0;
    }
    EXPECT_EQ(marked, 2);
    harness().key(lx::KeyCode::H);
    EXPECT_EQ(GameInfo::getInstance()->hints, 9) << "the H key too";

    // Once the marked pair is taken the next press spends the next hint.
    MTile* first = nullptr;
    MTile* second = nullptr;
    for (const auto& tile : MTilesManager::getInstance()->getTiles()) {
        // The first marked tile found goes into first and the next one into second. With exactly
        // two marks, as checked above, both are filled.
        if (tile->hinted) {
            (first == nullptr ? first : second) = tile.get();
        }
    }
    ASSERT_TRUE(first != nullptr && second != nullptr);
    world->takePair({first, second});
    harness().tapNode(game->getHintButton());
    EXPECT_EQ(GameInfo::getInstance()->hints, 8);
}
