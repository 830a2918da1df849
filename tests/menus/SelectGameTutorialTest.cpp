#include "menus/SelectGameTutorial.h"

#include <gtest/gtest.h>

#include "SelectGameWorld.h"
#include "engine/Director.h"
#include "engine/KeyCode.h"
#include "i18n/I18n.h"
#include "progress/GameInfo.h"

namespace {

TEST(SelectGameTutorial, EachTapWalksTheCircleOnAndTheLastOneHandsPlayBack) {
    SelectGameWorld w;
    SelectGameDialog* dialog = w.dialog();
    SelectGameTutorial* tutorial = dialog->getTutorial();
    ASSERT_NE(tutorial, nullptr);
    const auto& points = dialog->getTutorialPoints();
    ASSERT_EQ(points.size(), static_cast<size_t>(SelectGameTutorial::kSteps));
    EXPECT_EQ(points[0], dialog->getCoinLabel()->getPosition());
    EXPECT_EQ(points[2], w.table()->getTab(LevelTable::kMyLayouts)->getPosition()) << "where one's own layouts are";
    EXPECT_EQ(points[3], dialog->getTileSetChooser()->getPosition());
    EXPECT_EQ(points[4], dialog->getPlayItem()->getPosition());
    EXPECT_EQ(tutorial->getCircle()->getPosition(), points[0]);
    I18n* i18n = I18n::getInstance();
    EXPECT_EQ(tutorial->getLabel()->getString(), i18n->getTranslate("tutorial_msg0"));
    for (lx::Menu* off : {dialog->getPlayMenu(), dialog->getBackgroundChooser()->getArrowsMenu(),
                          dialog->getTileSetChooser()->getArrowsMenu()}) {
        EXPECT_FALSE(off->isEnabled());
    }
    EXPECT_FALSE(dialog->getBackMenu()->isVisible());
    EXPECT_FALSE(dialog->getAddCoinsMenu()->isVisible());

    // Taps on the medium tab: the tutorial takes them, the table does not change.
    const lx::Vec2 tab = w.centreOf(w.table()->getTab(1));
    for (int step = 1; step < SelectGameTutorial::kSteps; ++step) {
        SCOPED_TRACE(step);
        w.harness().tap(tab);
        EXPECT_EQ(tutorial->getStep(), step);
        EXPECT_EQ(tutorial->getLabel()->getString(), i18n->getTranslate("tutorial_msg" + std::to_string(step)));
        // A tap while the circle moves does not advance.
        w.harness().advance(0.1f);
        w.harness().tap(tab);
        EXPECT_EQ(tutorial->getStep(), step);
        w.harness().advance(0.3f);
        EXPECT_LT(tutorial->getCircle()->getPosition().distance(points[static_cast<size_t>(step)]), 0.01f);
    }
    EXPECT_EQ(w.table()->getShownComplexity(), 0);

    w.harness().tap(tab);
    EXPECT_FALSE(dialog->isTutorialOn());
    EXPECT_EQ(w.table()->getShownComplexity(), 0);
    for (lx::Menu* on : {dialog->getPlayMenu(), dialog->getBackgroundChooser()->getArrowsMenu(),
                         dialog->getTileSetChooser()->getArrowsMenu()}) {
        EXPECT_TRUE(on->isEnabled());
    }
    for (lx::Menu* gone : {dialog->getBackMenu(), dialog->getAddCoinsMenu()}) {
        EXPECT_FALSE(gone->isVisible());
        EXPECT_FALSE(gone->isEnabled());
    }
    w.harness().advance(0.5f);
    const float boardWidth = dialog->getContentSize().width;
    EXPECT_FLOAT_EQ(tutorial->getCharacter()->getPositionX(), -2.0f * boardWidth);
    EXPECT_FLOAT_EQ(tutorial->getCircle()->getPositionX(), -2.0f * boardWidth);

    // The store's flag stays: the play screen clears it.
    w.tap(dialog->getPlayItem());
    EXPECT_TRUE(w.info().firstRun);
    w.harness().advance(0.5f);
    EXPECT_EQ(w.playScenes, 1);
}

TEST(SelectGameTutorial, EnterGoesOnAsATapDoesAndThenPlays) {
    SelectGameWorld w;
    SelectGameTutorial* tutorial = w.dialog()->getTutorial();
    for (int step = 1; step <= SelectGameTutorial::kSteps; ++step) {
        w.harness().key(lx::KeyCode::Enter);
        EXPECT_EQ(tutorial->getStep(), step);
        w.harness().advance(0.4f);
    }
    EXPECT_FALSE(tutorial->isOn());
    EXPECT_EQ(w.playScenes, 0);
    EXPECT_EQ(w.info().coins, 0);
    w.harness().key(lx::KeyCode::Enter);
    w.harness().advance(0.5f);
    EXPECT_EQ(w.playScenes, 1);
}

TEST(SelectGameTutorial, BuyButtonsStillWorkDuringTheTutorial) {
    SelectGameWorld w([](GameInfo& info) { info.coins = 3; });
    for (lx::Node* button : w.table()->getBuyMenu(0)->getChildren()) {
        if (button->getTag() == 4) {
            w.tap(button);
        }
    }
    EXPECT_TRUE(w.info().isLevelBought(0, 4));
    EXPECT_EQ(w.dialog()->getTutorial()->getStep(), 0);
}

// On a wide window the board is shrunk to fit the height; the guide once kept its full size
// and stood over the tabs and the level row it talks about. Later it shrank with the board but
// stood as high above the screen's foot as on a 4:3 screen, which on a short one is far up the
// board: at 21:9 its horns reached the Easy tab. It keeps the place it has at 4:3 on the board.
TEST(SelectGameTutorial, TheGuideStandsAtTheBoardsScaleBesideItsFootOnEveryShape) {
    struct Place {
        float x, y, scale;
    };
    auto placeOnBoard = [](const lx::Size& frame) {
        SelectGameWorld w(nullptr, frame);
        w.harness().advance(1.0f);
        SelectGameTutorial* tutorial = w.dialog()->getTutorial();
        const lx::Node* board = tutorial->getCircle()->getParent();
        const lx::Rect box = board->getBoundingBox();
        const lx::Vec2 feet = tutorial->getPosition() + tutorial->getCharacter()->getPosition() * tutorial->getScale();
        return Place{(feet.x - box.getMinX()) / box.size.width, (feet.y - box.getMinY()) / box.size.height,
                     tutorial->getScale() / board->getScale()};
    };
    const Place square = placeOnBoard(lx::Size(2048, 1536));
    EXPECT_LT(square.y, 0.1f) << "by the board's foot";
    EXPECT_FLOAT_EQ(square.scale, 1.0f);
    for (const lx::Size frame :
         {lx::Size(1920, 1080), lx::Size(2560, 1080), lx::Size(3840, 1080), lx::Size(720, 1280)}) {
        SCOPED_TRACE(testing::Message() << frame.width << " x " << frame.height);
        const Place place = placeOnBoard(frame);
        EXPECT_NEAR(place.x, square.x, 0.01f);
        EXPECT_NEAR(place.y, square.y, 0.01f);
        EXPECT_FLOAT_EQ(place.scale, 1.0f);
    }
}

// The window changes shape while the guide talks: it keeps its place against the board, as
// the board is moved and fitted anew, instead of being left where the old screen had it.
TEST(SelectGameTutorial, TheGuideFollowsTheBoardThroughAResizedWindow) {
    SelectGameWorld w(nullptr, lx::Size(2048, 1536));
    w.harness().advance(1.0f);
    SelectGameTutorial* tutorial = w.dialog()->getTutorial();
    const lx::Node* board = tutorial->getCircle()->getParent();
    auto feetOnBoard = [&] {
        const lx::Rect box = board->getBoundingBox();
        const lx::Vec2 feet = tutorial->getPosition() + tutorial->getCharacter()->getPosition() * tutorial->getScale();
        return lx::Vec2((feet.x - box.getMinX()) / box.size.width, (feet.y - box.getMinY()) / box.size.height);
    };
    const lx::Vec2 before = feetOnBoard();
    for (const lx::Size frame : {lx::Size(2560, 1080), lx::Size(768, 1024)}) {
        SCOPED_TRACE(testing::Message() << frame.width << " x " << frame.height);
        w.harness().director().getOpenGLView()->setFrameSize(frame.width, frame.height);
        w.harness().advance(0.1f);
        const lx::Vec2 after = feetOnBoard();
        EXPECT_NEAR(after.x, before.x, 0.01f);
        EXPECT_NEAR(after.y, before.y, 0.01f);
        EXPECT_FLOAT_EQ(tutorial->getScale(), board->getScale());
    }
}

// A finger on a level-row arrow while the guide's circle moves: the table takes the touch
// (the guide does not), so it must hear its end too; it once ran the row to its end with no
// finger down. A touch the system cancels (the window loses the pointer) ends the same way.
TEST(SelectGameTutorial, ALevelRowArrowStopsWhenItsTouchEndsWhateverTheGuideDoes) {
    struct Case {
        const char* what;
        bool firstRun;
        bool cancelled;
    };
    for (const Case c :
         {Case{"lifted while the circle moves", true, false}, Case{"cancelled while the circle moves", true, true},
          Case{"cancelled with no guide", false, true}}) {
        SCOPED_TRACE(c.what);
        SelectGameWorld w([&c](GameInfo& info) { info.firstRun = c.firstRun; });
        w.harness().advance(1.0f);
        LevelTable* table = w.table();
        if (c.firstRun) {
            w.harness().tap(w.centreOf(table->getTab(1)));  // the circle sets off to its next place
            ASSERT_TRUE(w.dialog()->isTutorialOn());
        }
        lx::Node* row = table->getRow(table->getShownComplexity());
        const float start = row->getPositionX();
        const lx::Vec2 arrow = w.centreOf(table->getRightArrow(table->getShownComplexity()));
        w.harness().touchDown(arrow.x, arrow.y);
        w.harness().frames(5);
        ASSERT_LT(row->getPositionX(), start) << "the held arrow scrolls";
        if (c.cancelled) {
            w.harness().touchCancel();
        } else {
            w.harness().touchUp(arrow.x, arrow.y);
        }
        const float lifted = row->getPositionX();
        w.harness().frames(30);
        EXPECT_FLOAT_EQ(row->getPositionX(), lifted);
        EXPECT_TRUE(w.showsFrame(table->getRightArrow(table->getShownComplexity()), "btn_green.png"));
    }
}

}  // namespace
