#include "menus/LevelTable.h"

#include <gtest/gtest.h>

#include "SelectGameWorld.h"
#include "board/MTilesManager.h"
#include "menus/LevelCellPainter.h"
#include "progress/GameInfo.h"

namespace {

void returningPlayer(GameInfo& info) {
    info.firstRun = false;
}

// Buttons carry their level as the tag, so the search does not depend on the order of the
// children. Null means the row has no buy button for that level.
lx::MenuItem* buyButtonOf(LevelTable* table, int complexity, int level) {
    for (lx::Node* child : table->getBuyMenu(complexity)->getChildren()) {
        if (child->getTag() == level) {
            return static_cast<lx::MenuItem*>(child);
        }
    }
    return nullptr;
}

// Two coins change nothing that is kept; the coin count shakes and the dialog closes into the
// shop, asked to mark its coins offer.
TEST(LevelTable, BuyingOpensTheCellForThreeCoinsAndSavesButTwoCoinsChangeNothing) {
    const struct {
        int coins;
        bool bought;
    } cases[] = {{3, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        SelectGameWorld w([&c](GameInfo& info) {
            info.firstRun = false;
            info.coins = c.coins;
        });
        LevelTable* table = w.table();
        lx::MenuItem* buy = buyButtonOf(table, 0, 4);
        ASSERT_NE(buy, nullptr);
        const lx::Texture2D* closedPicture = table->getCells(0)[4]->getTexture();
        const lx::Vec2 cellPlace = table->getCells(0)[4]->getPosition();
        w.harness().audio().clearCalls();
        w.tap(buy);
        EXPECT_EQ(w.harness().audio().playCount("btn_clicked.mp3"), 1u);
        EXPECT_EQ(buy->isVisible(), !c.bought);
        EXPECT_EQ(table->getCells(0)[4]->getTexture() != closedPicture, c.bought);
        EXPECT_EQ(table->getCells(0)[4]->getPosition(), cellPlace);
        EXPECT_TRUE(table->getCells(0)[4]->isFlippedY());
        EXPECT_EQ(w.dialog()->getCoinLabel()->getString(), c.bought ? "0" : "2");
        const lx::Vec2 counterPlace = w.dialog()->getCoinLabel()->getPosition();
        w.harness().frames(3);
        EXPECT_EQ(w.dialog()->getCoinLabel()->getPosition() != counterPlace, !c.bought) << "the coin count shakes";
        w.harness().advance(1.5f);
        EXPECT_EQ(w.closings, c.bought ? 0 : 1);
        EXPECT_EQ(w.shopOpenings, c.bought ? 0 : 1);
        EXPECT_EQ(w.shopForCoins, !c.bought);
        EXPECT_EQ(w.info().coins, c.bought ? 0 : 2);
        EXPECT_EQ(w.world.progressFileBytes().empty(), !c.bought);
        GameInfo& saved = w.reloadedInfo();
        EXPECT_EQ(saved.isLevelBought(0, 4), c.bought);
        if (c.bought) {
            EXPECT_EQ(saved.coins, 0);
        }
    }
}

TEST(LevelTable, HiddenRowsAndCellsBeyondTheWindowTakeNoBuyTaps) {
    SelectGameWorld w([](GameInfo& info) {
        info.firstRun = false;
        // Enough for ten cells, so a tap without effect cannot be put down to a lack of coins.
        info.coins = 30;
        info.complexity = 1;
    });
    LevelTable* table = w.table();
    // Where the easy row's buy buttons lie, above the window, hidden by the clip.
    table->updateTable(0);
    // Each switch gets time to finish, so the taps below meet rows at rest.
    w.harness().advance(0.5f);
    table->updateTable(1);
    w.harness().advance(0.5f);
    for (int level : {4, 5, 6}) {
        w.tap(buyButtonOf(table, 0, level));
    }
    // A cell of the shown row far right of the window.
    w.tap(buyButtonOf(table, 1, 20));
    EXPECT_EQ(w.info().coins, 30);
    EXPECT_FALSE(w.info().isLevelBought(0, 4));
    EXPECT_FALSE(w.info().isLevelBought(1, 20));
    // One in the window still buys (the taps above may have chosen a tab under them).
    table->updateTable(1);
    w.harness().advance(0.5f);
    w.tap(buyButtonOf(table, 1, 4));
    // 30 - 3 = 27: one purchase in all, with none of the earlier taps booked late.
    EXPECT_EQ(w.info().coins, 27);
}

TEST(LevelTable, ATapEndingUnderFiftyPointsSelectsAnOpenCellAndALongerOneOnlyATab) {
    // The limit itself no longer counts as a tap: 49 points of travel select cell 2, exactly 50
    // leave the selection at 0. Cell 5 is closed, so even a still touch does not select it. In the
    // last case the touch starts on cell 1 and ends on tab 2, which switches the tab and selects
    // nothing.
    const struct {
        const char* name;
        int cell;
        float travel;
        bool toTab;
        int selected;
        int shown;
    } cases[] = {
        {"tap", 2, 49.0f, false, 2, 0},
        {"fifty points", 2, 50.0f, false, 0, 0},
        {"closed cell", 5, 0.0f, false, 0, 0},
        {"long touch ending on a tab", 1, 0.0f, true, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectGameWorld w(returningPlayer);
        LevelTable* table = w.table();
        const lx::Vec2 from = w.centreOf(table->getCells(0)[c.cell]);
        const lx::Vec2 to = c.toTab ? w.centreOf(table->getTab(2)) : from + lx::Vec2(0.0f, c.travel);
        w.swipe(from, to, 1);
        w.harness().advance(0.4f);
        EXPECT_EQ(table->getShownComplexity(), c.shown);
        // getSelectedLevel() answers for the shown row, so row 0 has to be back before it is
        // asked.
        w.tap(table->getTab(0));
        w.harness().advance(0.4f);
        EXPECT_EQ(table->getSelectedLevel(), c.selected);
        EXPECT_EQ(table->getLevelMarker(0)->getPosition(), table->getCells(0)[c.selected]->getPosition());
    }
}

TEST(LevelTable, EachRowKeepsItsOwnSelectionAcrossTabs) {
    SelectGameWorld w(returningPlayer);
    LevelTable* table = w.table();
    w.tap(table->getCells(0)[2]);
    w.tap(table->getTab(1));
    w.harness().advance(0.4f);
    EXPECT_EQ(table->getSelectedLevel(), 0);
    w.tap(table->getCells(1)[3]);
    w.tap(table->getTab(0));
    w.harness().advance(0.4f);
    EXPECT_EQ(table->getSelectedLevel(), 2);
    w.tap(w.dialog()->getPlayItem());
    EXPECT_EQ(w.info().complexity, 0);
    EXPECT_EQ(w.info().level, 2);
    // Play stores the choice of the shown row; the tap on cell 3 of row 1 leaves no mark in
    // lastLevel.
    EXPECT_EQ(w.info().lastLevel[1], 0);
}

TEST(LevelTable, ThePlayedLevelsPreviewSetsThePlayScreensZoomOutLimit) {
    SelectGameWorld w(returningPlayer);
    LevelTable* table = w.table();
    MTilesManager* manager = MTilesManager::getInstance();
    // createPreview() leaves its scale in the shared manager, where the latest call wins; the
    // sprite is just a throwaway target.
    const auto scaleOf = [manager](int level) {
        lx::Sprite* cell = lx::Sprite::createWithSpriteFrameName("sgame_tile.png");
        manager->createPreview("level_0_" + std::to_string(level), cell);
        return manager->getPreviewScale();
    };
    const float lastCell = scaleOf(static_cast<int>(table->getCells(0).size()) - 1);
    int level = 0;
    // Looks among the open levels 0 to 3 for one whose scale differs from the last cell's; with
    // equal scales the final check could not tell the two apart.
    while (level < 4 && scaleOf(level) == lastCell) {
        ++level;
    }
    ASSERT_LT(level, 4) << "the open levels all share the last cell's scale";
    const float chosen = scaleOf(level);
    w.tap(table->getCells(0)[static_cast<size_t>(level)]);
    w.tap(w.dialog()->getPlayItem());
    EXPECT_FLOAT_EQ(manager->getPreviewScale(), chosen);
}

TEST(LevelTable, TabsSlideTheRowsAndRetintAndTheShownTabAgainMovesNothing) {
    SelectGameWorld w(returningPlayer);
    LevelTable* table = w.table();
    w.tap(table->getTab(2));
    w.harness().advance(0.5f);
    EXPECT_TRUE(table->isRowBuilt(2));
    // Rows are built when first shown, so going straight from 0 to 2 leaves row 1 unbuilt.
    EXPECT_FALSE(table->isRowBuilt(1));
    EXPECT_NEAR(table->getRow(2)->getPositionY(), 0.0f, 0.01f);
    EXPECT_EQ(table->getPanel()->getColor(), lx::Color3B(128, 17, 6));
    EXPECT_EQ(table->getViewFill()->getColor(), lx::Color3B(255, 166, 158));
    EXPECT_EQ(table->getComplexityMarker()->getPosition(), table->getTab(2)->getPosition());

    const lx::Vec2 rowPlace = table->getRow(2)->getPosition();
    w.harness().audio().clearCalls();
    w.tap(table->getTab(2));
    // The press on the shown tab is not ignored: it clicks and starts the moves again, but they
    // end where the row already stands.
    EXPECT_GT(table->getPanel()->getNumberOfRunningActions(), 0u);
    EXPECT_GT(table->getRow(0)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(w.harness().audio().playCount("btn_clicked.mp3"), 1u);
    w.harness().advance(0.5f);
    EXPECT_EQ(table->getRow(2)->getPosition(), rowPlace);
}

TEST(LevelTable, HeldArrowsScrollTenPointsAFrameAlsoAfterEarlierTouchesAndFlicks) {
    SelectGameWorld w(returningPlayer);
    LevelTable* table = w.table();
    lx::Node* row = table->getRow(0);
    const float start = row->getPositionX();
    const lx::Vec2 right = w.centreOf(table->getRightArrow(0));
    w.harness().touchDown(right.x, right.y);
    w.harness().frames(10);
    // The right arrow moves the row left, so x falls. Eleven steps of 10 points, 110 in all, are
    // expected for touchDown() and frames(10) together.
    EXPECT_NEAR(row->getPositionX(), start - 10.0f * 11.0f, 0.5f);
    EXPECT_TRUE(w.showsFrame(table->getRightArrow(0), "btn_green_clicked.png"));
    w.harness().touchUp(right.x, right.y);
    EXPECT_TRUE(w.showsFrame(table->getRightArrow(0), "btn_green.png"));

    // Once a touch has ended the glide runs every frame; it once set the speed back to the
    // (zero) flick speed, and a held arrow moved nothing for the rest of the dialog's life.
    const float after = row->getPositionX();
    w.harness().touchDown(right.x, right.y);
    w.harness().frames(10);
    w.harness().touchUp(right.x, right.y);
    // Measured after touchUp() this time and still 110 points, so letting go adds no step.
    EXPECT_NEAR(row->getPositionX(), after - 10.0f * 11.0f, 0.5f);

    // A flick towards the start, then the right arrow held while the row still glides back.
    const lx::Vec2 from = w.centreOf(table->getCells(0)[1]);
    w.swipe(from, from + lx::Vec2(160.0f, 0.0f), 4);
    ASSERT_GT(table->getFlickVelocity(), 0.0f);
    w.harness().frames(2);
    const float gliding = row->getPositionX();
    w.harness().touchDown(right.x, right.y);
    w.harness().frames(10);
    // Asks for 99 points instead of 110, which leaves room for the glide pulling the other way.
    EXPECT_LT(row->getPositionX(), gliding - 9.0f * 11.0f);
    w.harness().touchUp(right.x, right.y);
    const float lifted = row->getPositionX();
    w.harness().frames(10);
    // Neither the arrow nor the earlier flick carries the row on once the finger has lifted.
    EXPECT_FLOAT_EQ(row->getPositionX(), lifted);
}

TEST(LevelTable, FirstDragMovesByTheDeltaOverTheWindowWidthThenAFlickGlidesAndDecays) {
    SelectGameWorld w(returningPlayer);
    LevelTable* table = w.table();
    lx::Node* row = table->getRow(0);
    const float start = row->getPositionX();
    const lx::Vec2 from = w.centreOf(table->getCells(0)[3]);
    // 100 points left in one move, past the tap distance.
    w.harness().touchDown(from.x, from.y);
    w.harness().touchMove(from.x - 100.0f, from.y);
    // In a window 1000 points wide this comes to 0.1 points, so the first drag hardly moves the
    // row.
    EXPECT_NEAR(row->getPositionX(), start - 100.0f / table->getViewSize().width, 0.01f);
    w.harness().touchUp(from.x - 100.0f, from.y);

    // The next flick: the row follows the last move's delta each frame, losing 5 % a frame.
    w.swipe(from, from + lx::Vec2(-120.0f, 0.0f), 4);
    const float v0 = table->getFlickVelocity();
    EXPECT_LT(v0, 0.0f);
    float x0 = row->getPositionX();
    w.harness().frames(1);
    const float step1 = row->getPositionX() - x0;
    x0 = row->getPositionX();
    w.harness().frames(1);
    const float step2 = row->getPositionX() - x0;
    // A step of 30 points, for example, is followed by one of 28.5.
    EXPECT_NEAR(step2 / step1, 0.95f, 0.001f);
    EXPECT_TRUE(w.showsFrame(table->getRightArrow(0), "btn_green_clicked.png"));
    EXPECT_TRUE(w.showsFrame(table->getLeftArrow(0), "btn_green.png"));
    // It comes to rest with both arrows back to normal, never past the row's ends.
    w.harness().advance(4.0f);
    // Losing 5 % a frame brings the speed near zero without landing on it, so rest is tested with
    // a bound: -30 needs 157 frames to get above -0.01.
    EXPECT_GT(table->getFlickVelocity(), -0.01f);
    EXPECT_TRUE(w.showsFrame(table->getRightArrow(0), "btn_green.png"));
    EXPECT_GE(row->getPositionX(), table->getMinRowX(0));

    // A long flick right stops at the first cells, the left arrow lit on the way.
    w.swipe(from, from + lx::Vec2(400.0f, 0.0f), 2);
    w.harness().frames(1);
    EXPECT_TRUE(w.showsFrame(table->getLeftArrow(0), "btn_green_clicked.png"));
    w.harness().advance(4.0f);
    // The glide ends exactly on the limit, with no overshoot left behind.
    EXPECT_FLOAT_EQ(row->getPositionX(), table->getMaxRowX());
    EXPECT_TRUE(w.showsFrame(table->getLeftArrow(0), "btn_green.png"));
}

// Flicks that run past either end stop the row exactly there: the first cell rests as far in from
// the window's left edge as the last cell rests from its right edge, a twentieth of the window
// and a tenth of a cell.
TEST(LevelTable, FlicksStopTheRowExactlyAtEitherEnd) {
    SelectGameWorld w(returningPlayer);
    LevelTable* table = w.table();
    lx::Node* row = table->getRow(0);
    const auto& cells = table->getCells(0);
    ASSERT_GT(cells.size(), 8u) << "a row longer than the window";
    const float width = table->getViewSize().width;
    const float firstWidth = cells.front()->getContentSize().width;
    const float lastWidth = cells.back()->getContentSize().width;
    const lx::Vec2 middle = w.centreOf(table->getViewFill());
    // Flicks one way until the row no longer moves.
    const auto flickToTheEnd = [&](float push) {
        for (int flick = 0; flick < 20; ++flick) {
            const float before = row->getPositionX();
            w.swipe(middle, middle + lx::Vec2(push, 0.0f), 2);
            w.harness().advance(4.0f);
            if (row->getPositionX() == before) {
                return;
            }
        }
        ADD_FAILURE() << "the row never came to rest at its end";
    };
    flickToTheEnd(400.0f);
    const float firstLeft = row->getPositionX() + cells.front()->getPositionX() - firstWidth * 0.5f;
    EXPECT_NEAR(firstLeft + width * 0.5f, 0.05f * width + 0.1f * firstWidth, 0.5f);
    flickToTheEnd(-400.0f);
    const float lastRight = row->getPositionX() + cells.back()->getPositionX() + lastWidth * 0.5f;
    EXPECT_NEAR(width * 0.5f - lastRight, 0.05f * width + 0.1f * lastWidth, 0.5f);
}

TEST(LevelTable, FinishedLevelsShowTheirStarBadgeAndUnfinishedOnesNone) {
    // The badge is drawn into the cell's picture: compare it with the plain open look.
    SelectGameWorld w([](GameInfo& info) {
        info.firstRun = false;
        // Level 1 is finished without a star, level 2 with three, level 0 not at all. Even zero
        // stars must give a picture other than the open look.
        info.setLevelBestTime(0, 1, 90);
        info.setLevelStars(0, 1, 0);
        info.setLevelBestTime(0, 2, 60);
        info.setLevelStars(0, 2, 3);
    });
    const auto& cells = w.table()->getCells(0);
    const auto openLook = [](int level) {
        return LevelCellPainter::paint(0, level, LevelCellPainter::Look::Open)->getPixels();
    };
    // Checked first because two pictures without pixel data could pass as equal below.
    ASSERT_TRUE(cells[0]->getTexture()->hasPixels());
    EXPECT_EQ(cells[0]->getTexture()->getPixels(), openLook(0));
    EXPECT_NE(cells[1]->getTexture()->getPixels(), openLook(1));
    EXPECT_NE(cells[2]->getTexture()->getPixels(), openLook(2));
    const auto finished = LevelCellPainter::paint(0, 2, LevelCellPainter::Look::Finished)->getPixels();
    EXPECT_EQ(cells[2]->getTexture()->getPixels(), finished);
    EXPECT_TRUE(w.harness().logLines().empty()) << w.harness().logLines().front();
}

}  // namespace
