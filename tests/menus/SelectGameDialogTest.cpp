/*
 * Drives the level selection dialog headless: a test builds a SelectGameWorld, whose optional
 * callback sets the stored progress the dialog shows, then taps or presses keys and moves the
 * harness clock on. Results are read from the dialog and its LevelTable, from the world's counts
 * of play scenes, shop openings and closings, and from the progress reloaded from the store. The
 * clock has to be advanced after an action, as scenes, closings and scrolling take time. The
 * language, the sprite sheet cache and the tile configuration are singletons that outlive a single
 * world, so cases that touch them run in a fixed order or put them back.
 */
#include "menus/SelectGameDialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SelectGameWorld.h"
#include "board/MTilesConfig.h"
#include "engine/KeyCode.h"
#include "engine/SpriteFrameCache.h"
#include "i18n/I18n.h"
#include "menus/LevelTable.h"
#include "menus/SelectGameTutorial.h"
#include "progress/GameInfo.h"

namespace {

// Serves as a world's callback or is called inside a longer one. With firstRun left set, the guide
// starts and hides the close and add-coins buttons, which several tests need to tap.
void returningPlayer(GameInfo& info) {
    info.firstRun = false;
}

// No callback is given, so the world starts from an empty progress file and the first-run guide is
// on.
TEST(SelectGameDialog, FreshInstallShowsTheEasyRowWithFourOpenLevelsAndTheTutorial) {
    SelectGameWorld w;
    ASSERT_TRUE(w.world.progressFileBytes().empty());
    LevelTable* table = w.table();
    EXPECT_EQ(table->getShownComplexity(), 0);
    EXPECT_EQ(table->getComplexityMarker()->getPosition(), table->getTab(0)->getPosition());
    EXPECT_TRUE(table->isRowBuilt(0));
    // Rows are built when their tab is first shown, so the two other complexities must still be
    // unbuilt.
    EXPECT_FALSE(table->isRowBuilt(1));
    EXPECT_FALSE(table->isRowBuilt(2));

    const auto& cells = table->getCells(0);
    ASSERT_EQ(static_cast<int>(cells.size()), w.info().getLevelCount(0));
    // Stops the test here if there are too few levels: below, cells.size() - 4 is unsigned and
    // would wrap, and front() and back() need at least one buy button.
    ASSERT_GT(cells.size(), 4u);
    // Only the closed levels carry a buy button, tagged with their level.
    std::vector<int> buyTags;
    for (const lx::Node* button : table->getBuyMenu(0)->getChildren()) {
        buyTags.push_back(button->getTag());
    }
    ASSERT_EQ(buyTags.size(), cells.size() - 4);
    // Levels 0 to 3 are open from the start, so the first tag is 4 and the last is the index of
    // the last cell.
    EXPECT_EQ(buyTags.front(), 4);
    EXPECT_EQ(buyTags.back(), static_cast<int>(cells.size()) - 1);
    EXPECT_EQ(table->getLevelMarker(0)->getPosition(), cells[0]->getPosition());
    EXPECT_EQ(table->getSelectedLevel(), 0);
    // The row starts showing its first cells, in the window.
    EXPECT_FLOAT_EQ(table->getRow(0)->getPositionX(), table->getMaxRowX());
    EXPECT_NEAR(table->getRow(0)->getPositionY(), 0.0f, 0.01f);

    ASSERT_TRUE(w.dialog()->isTutorialOn());
    EXPECT_EQ(w.dialog()->getTutorial()->getStep(), 0);
    EXPECT_EQ(w.dialog()->getCoinLabel()->getString(), "0");
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty log.
    EXPECT_TRUE(w.harness().logLines().empty()) << w.harness().logLines().front();
}

TEST(SelectGameDialog, StoredHardLevelSevenIsMarkedAndPlayedWithoutTouchingAnything) {
    SelectGameWorld w([](GameInfo& info) {
        info.firstRun = false;
        info.complexity = 2;
        info.lastLevel[2] = 7;
        info.buyLevel(2, 7);
    });
    LevelTable* table = w.table();
    EXPECT_EQ(table->getShownComplexity(), 2);
    EXPECT_EQ(table->getComplexityMarker()->getPosition(), table->getTab(2)->getPosition());
    EXPECT_TRUE(table->isRowBuilt(2));
    EXPECT_FALSE(table->isRowBuilt(0));
    EXPECT_FALSE(table->isRowBuilt(1));
    EXPECT_EQ(table->getLevelMarker(2)->getPosition(), table->getCells(2)[7]->getPosition());
    EXPECT_NEAR(table->getRow(2)->getPositionY(), 0.0f, 0.01f);

    // The progress in memory is changed after the dialog was built. The 2 and 7 found in the store
    // at the end can therefore only come from the dialog's own selection, written when play is
    // tapped.
    w.info().complexity = 0;
    w.info().lastLevel[2] = 0;
    w.tap(w.dialog()->getPlayItem());
    w.harness().advance(0.5f);
    EXPECT_EQ(w.playScenes, 1);
    EXPECT_EQ(w.playLevel, LevelId::shipped(2, 7));
    EXPECT_NE(w.harness().findByName("PlayStandIn"), nullptr);
    GameInfo& saved = w.reloadedInfo();
    EXPECT_EQ(saved.complexity, 2);
    EXPECT_EQ(saved.lastLevel[2], 7);
}

TEST(SelectGameDialog, PlayHandsTheChoicesOverAndRegistersTheTileSetsExtraSheet) {
    const struct {
        int tileSet;
        int background;
        const char* sheet;
    } cases[] = {{0, 0, nullptr}, {2, 5, "tile2.plist"}, {4, 6, "tile4.plist"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tileSet);
        SelectGameWorld w([&c](GameInfo& info) {
            info.firstRun = false;
            info.tileSet = c.tileSet;
            info.background = c.background;
        });
        // The sheets, the tile configuration and the chosen level are checked before the half
        // second that brings the play scene, since they must be ready by the time it is built.
        w.tap(w.dialog()->getPlayItem());
        auto* cache = lx::SpriteFrameCache::getInstance();
        // The cache is shared by the cases: the third expects tile2.plist to be gone although the
        // second had it loaded, so a sheet left over from an earlier choice fails here.
        EXPECT_EQ(cache->isSheetLoaded("tile2.plist"), c.tileSet == 2);
        EXPECT_EQ(cache->isSheetLoaded("tile4.plist"), c.tileSet == 4);
        EXPECT_EQ(MTilesConfig::getInstance()->tileSet, c.tileSet);
        EXPECT_EQ(MTilesConfig::getInstance()->background, c.background);
        EXPECT_EQ(w.info().gameComplexity, 0);
        EXPECT_EQ(w.info().level, 0);
        w.harness().advance(0.5f);
        EXPECT_EQ(w.playScenes, 1);
        GameInfo& saved = w.reloadedInfo();
        EXPECT_EQ(saved.tileSet, c.tileSet);
        EXPECT_EQ(saved.background, c.background);
    }
}

TEST(SelectGameDialog, AddCoinsClosesAndOpensTheShopATenthBeforeTheClosingCallback) {
    SelectGameWorld w(returningPlayer);
    // Taken before the tap, so any time the tap itself uses counts towards the 0.4 s expected
    // below.
    const double tappedAt = w.harness().now();
    w.tap(w.dialog()->getAddCoinsMenu()->getChildren().front());
    // At 0.35 s the shop must still be shut; the next 0.3 s reach 0.65 s, past both the shop at
    // about 0.4 s and the closing at about 0.5 s.
    w.harness().advance(0.35f);
    EXPECT_EQ(w.shopOpenings, 0);
    w.harness().advance(0.3f);
    ASSERT_EQ(w.shopOpenings, 1);
    ASSERT_EQ(w.closings, 1);
    EXPECT_NEAR(w.shopOpenedAt - tappedAt, 0.4, 0.05);
    // The gap may be 0.06 to 0.14 s, which also proves the order: the shop opens before the
    // closing callback runs.
    EXPECT_NEAR(w.closedAt - w.shopOpenedAt, 0.1, 0.04);
    EXPECT_EQ(w.playScenes, 0);
}

// Add coins closes the dialog too, so the zero shop openings are what tell this path from that
// one.
TEST(SelectGameDialog, CloseButtonClosesWithoutShopOrGame) {
    SelectGameWorld w(returningPlayer);
    w.tap(w.dialog()->getBackMenu()->getChildren().front());
    w.harness().advance(0.7f);
    EXPECT_EQ(w.closings, 1);
    EXPECT_EQ(w.shopOpenings, 0);
    EXPECT_EQ(w.playScenes, 0);
}

TEST(SelectGameDialog, EnterPlaysAndEscapeClosesButNotAfterTheTutorialHidTheCloseButton) {
    {
        SelectGameWorld w(returningPlayer);
        w.harness().key(lx::KeyCode::Enter);
        w.harness().advance(0.5f);
        EXPECT_EQ(w.playScenes, 1);
    }
    {
        SelectGameWorld w(returningPlayer);
        w.harness().key(lx::KeyCode::Back);
        w.harness().advance(0.7f);
        EXPECT_EQ(w.closings, 1);
    }
    // A world without a callback has the guide on and the close button hidden. The wait is the
    // same 0.7 s in which the dialog above did close, so zero closings means the key was ignored
    // and not merely slow.
    SelectGameWorld w;
    w.harness().key(lx::KeyCode::Back);
    w.harness().advance(0.7f);
    EXPECT_EQ(w.closings, 0);
}

// Left and Right walk the open levels only, scrolling the row to show the chosen cell; PageUp
// and PageDown change the tab; Enter then plays the chosen level.
TEST(SelectGameDialog, ArrowsChooseTheOpenLevelsAndPageKeysTheComplexity) {
    // Lies beyond the four levels open from the start, so with 4 to 11 closed, Right has to jump
    // from 3 to 12 and Left back from 12 to 3.
    constexpr int kFarLevel = 12;
    SelectGameWorld w([](GameInfo& info) {
        info.firstRun = false;
        info.complexity = 0;
        info.lastLevel[0] = 0;
        info.coins = 1000;
        info.buyLevel(0, kFarLevel);
    });
    LevelTable* table = w.table();
    ASSERT_GT(static_cast<int>(table->getCells(0).size()), kFarLevel);
    using lx::KeyCode;
    struct Step {
        KeyCode key;
        int complexity;
        int level;
    };
    // The steps are one walk over one dialog: each expected pair holds only after the steps before
    // it, so inserting or moving a step changes what the later ones must expect.
    for (const Step& step : {
             Step{KeyCode::Right, 0, 1},
             Step{KeyCode::Right, 0, 2},
             Step{KeyCode::Right, 0, 3},
             Step{KeyCode::Right, 0, kFarLevel},  // over the closed levels
             Step{KeyCode::Right, 0, kFarLevel},  // the last open one stays
             Step{KeyCode::Left, 0, 3},
             Step{KeyCode::PageUp, 0, 3},  // no easier tab
             Step{KeyCode::PageDown, 1, 0},
             Step{KeyCode::PageDown, 2, 0},
             Step{KeyCode::PageDown, LevelTable::kMyLayouts, 0},
             Step{KeyCode::PageDown, LevelTable::kMyLayouts, 0},  // no tab after the own layouts
             Step{KeyCode::PageUp, 2, 0},
             Step{KeyCode::PageUp, 1, 0},
             Step{KeyCode::PageUp, 0, 3},  // each row keeps its choice
             Step{KeyCode::Right, 0, kFarLevel},
         }) {
        w.harness().key(step.key);
        w.harness().advance(0.4f);
        EXPECT_EQ(table->getShownComplexity(), step.complexity) << lx::keyCodeName(step.key);
        EXPECT_EQ(table->getSelectedLevel(), step.level) << lx::keyCodeName(step.key);
    }
    const lx::Sprite* far = table->getCells(0)[kFarLevel];
    // Row position plus cell position gives the cell's centre measured from the middle of the
    // window. In a window 1000 wide, a cell 200 wide may have its centre at most 400 from the
    // middle, plus half a unit for rounding.
    const float inWindow = table->getRow(0)->getPositionX() + far->getPositionX();
    EXPECT_LE(std::abs(inWindow) + far->getContentSize().width * 0.5f, table->getViewSize().width * 0.5f + 0.5f)
        << "the chosen cell is scrolled into the window";
    w.harness().key(KeyCode::Enter);
    w.harness().advance(0.5f);
    EXPECT_EQ(w.playScenes, 1);
    EXPECT_EQ(w.info().level, kFarLevel);
}

// While the first-run guide talks, Enter and Space move it on and the arrows choose nothing.
TEST(SelectGameDialog, WhileTheGuideTalksTheArrowsWaitForIt) {
    SelectGameWorld w;
    ASSERT_TRUE(w.dialog()->isTutorialOn());
    const int selected = w.table()->getSelectedLevel();
    for (int step = 1; step <= SelectGameTutorial::kSteps; ++step) {
        // The guide takes no step while its circle is moving, so the wait lets the circle come to
        // rest before the next key.
        w.harness().advance(0.6f);
        w.harness().key(step % 2 == 0 ? lx::KeyCode::Space : lx::KeyCode::Enter);
        // Right is pressed only while the guide is still on. After the last step the table would
        // take the key and choose another level, which would spoil the final check.
        if (step < SelectGameTutorial::kSteps) {
            EXPECT_EQ(w.dialog()->getTutorial()->getStep(), step);
            w.harness().key(lx::KeyCode::Right);
        }
    }
    w.harness().advance(0.6f);
    EXPECT_FALSE(w.dialog()->isTutorialOn());
    // The key that ends the guide must not also start a game.
    EXPECT_EQ(w.playScenes, 0);
    EXPECT_EQ(w.table()->getSelectedLevel(), selected) << "the arrows wait for the guide";
}

TEST(SelectGameDialog, ComplexityWithoutLayoutsShowsAnEmptyRowAndRefusesPlay) {
    SelectGameWorld w([](GameInfo& info) {
        info.firstRun = false;
        info.complexity = 1;
        // A stored level that no longer exists: with a level count of 0 there is no cell 5 to
        // mark, so the marker has to stay hidden.
        info.lastLevel[1] = 5;
        info.levelCounts[1] = 0;
    });
    LevelTable* table = w.table();
    EXPECT_TRUE(table->getCells(1).empty());
    EXPECT_FALSE(table->getLevelMarker(1)->isVisible());
    EXPECT_FALSE(w.dialog()->getPlayItem()->isEnabled());
    EXPECT_EQ(w.harness().logLines().size(), 1u);
    EXPECT_TRUE(w.harness().logContains("LevelTable: no layout files for complexity 1"));

    // Calls the callback directly, past the disabled button, so the callback itself must refuse to
    // play without a level.
    w.dialog()->playCallback(w.dialog()->getPlayItem());
    w.harness().advance(0.5f);
    EXPECT_EQ(w.playScenes, 0);

    // Another tab brings play back; the empty row is not built twice.
    w.tap(table->getTab(0));
    EXPECT_TRUE(w.dialog()->getPlayItem()->isEnabled());
    w.tap(table->getTab(1));
    w.tap(table->getTab(0));
    // Building the row logs the missing layouts, so a second build on returning to the tab would
    // make two lines.
    EXPECT_EQ(w.harness().logLines().size(), 1u);
}

}  // namespace

// The ceiling of coins once ran under the add-coins button and both ran into the title.
TEST(SelectGameDialog, CoinCountAndAddCoinsButtonStayLeftOfTheTitleUpToTheCeiling) {
    struct Case {
        const char* language;
        int coins;
    };
    for (const Case c : {Case{"en", 0}, Case{"en", 1000000}, Case{"ja", 1000000}, Case{"ar", 1000000},
                         Case{"de", 1000000}, Case{"ru", 1000000}}) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.coins));
        SelectGameWorld w([&c](GameInfo& info) {
            returningPlayer(info);
            info.coins = c.coins;
            // The language is set along with the coins because the title's width, and so the room
            // left of it, depends on the language.
            I18n::getInstance()->setLanguage(c.language);
        });
        const lx::Label* coins = w.dialog()->getCoinLabel();
        EXPECT_EQ(coins->getString(), std::to_string(c.coins));
        EXPECT_FALSE(coins->isTextCut());
        // A count of 0 has to be drawn at the full font size; larger counts may be drawn smaller
        // to fit, but never cut.
        if (c.coins == 0) {
            EXPECT_FLOAT_EQ(coins->getDrawnFontSize(), coins->getFontSize());
        }
        const auto& buttons = w.dialog()->getAddCoinsMenu()->getChildren();
        ASSERT_EQ(buttons.size(), 1u);
        const lx::Rect plus = buttons.front()->getBoundingBox();
        // Together the two checks keep the order coins, button, title from left to right, with
        // half a unit allowed for rounding.
        EXPECT_LE(coins->getBoundingBox().getMaxX(), plus.getMinX() + 0.5f);
        EXPECT_LE(plus.getMaxX(), w.dialog()->getTitleLeft() + 0.5f);
    }
    // The language belongs to the I18n singleton and would otherwise stay Russian for tests run
    // later in the same process.
    I18n::getInstance()->setLanguage("en");
}
