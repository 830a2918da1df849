/*
 * Drives the hanging dialogs through a simulated game world and checks their motion, fit, drawing,
 * closing and sound. A dialog is created, added to the scene and shown, then simulated time is
 * advanced before positions are read, because the drop, the bounce and the closing all take time.
 * The tests reach the moving part as the dialog's first child, the holder, whose own children are
 * the board and its ropes; a change to that order breaks most of the layout checks here.
 */
#include "dialogs/BaseDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DialogTestTools.h"
#include "GameTestWorld.h"
#include "dialogs/DialogMotion.h"
#include "dialogs/HelpDialog.h"
#include "dialogs/PauseDialog.h"
#include "engine/CachedLayer.h"
#include "engine/Director.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/View.h"
#include "progress/GameInfo.h"

namespace {

// The parameter is the window size. Distances in the test are taken from the director's visible
// size, so the same checks hold on each screen.
class BaseDialogTiming : public testing::TestWithParam<lx::Size> {};

// The holder hangs from its top edge: its position is that edge.
TEST_P(BaseDialogTiming, HolderDropsFromTwiceTheHeightAndComesToRestAtTheTop) {
    GameTestWorld world(GetParam());
    const float h = world.harness().director().getVisibleSize().height;
    BaseDialog* dialog = BaseDialog::create();
    world.scene()->addChild(dialog);
    const lx::Node* holder = dialog->getChildren().front();
    EXPECT_FLOAT_EQ(holder->getPositionY(), 2.0f * h);
    EXPECT_FLOAT_EQ(holder->getPositionX(), world.harness().director().getVisibleSize().width * 0.5f);

    // For a visible height of 1000 the holder starts at 2000, passes 1500 after 0.1 seconds and
    // settles at 1000. The checks tighten with time: off the resting place at 0.5 seconds, within
    // 1 at 0.9 and within 0.01 at 2.9.
    dialog->show([] {});
    world.harness().advance(0.1f);
    EXPECT_NEAR(holder->getPositionY(), 1.5f * h, 1.0f);
    world.harness().advance(0.4f);
    EXPECT_NE(holder->getPositionY(), h) << "still bouncing";
    world.harness().advance(0.4f);
    EXPECT_NEAR(holder->getPositionY(), h, 1.0f);
    world.harness().advance(2.0f);
    EXPECT_NEAR(holder->getPositionY(), h, 0.01f);
    EXPECT_NE(holder->getRotationX(), 1.0f) << "swinging";
}

INSTANTIATE_TEST_SUITE_P(Screens, BaseDialogTiming, testing::Values(lx::Size(2048, 1536), lx::Size(1920, 1080)));

// The board of an open dialog lies between the play screen's header and its hint button, whole
// and in its proportions, with both ropes reaching above the top edge.
void expectHungWithin(lx::Node* dialog, const lx::Size& visible) {
    // The board is the holder's widest child; the others are ropes.
    const std::vector<lx::Node*>& hung = dialog->getChildren().front()->getChildren();
    lx::Node* board = *std::max_element(hung.begin(), hung.end(), [](const lx::Node* a, const lx::Node* b) {
        return a->getContentSize().width < b->getContentSize().width;
    });
    EXPECT_FLOAT_EQ(board->getScaleX(), board->getScaleY());
    const lx::Vec2 low = lx::TestHarness::screenPointOf(board, lx::Vec2::ZERO);
    const lx::Vec2 high =
        lx::TestHarness::screenPointOf(board, lx::Vec2(board->getContentSize().width, board->getContentSize().height));
    // The margin is kept free both above and below. With 800 units of room, a board 1000 high is
    // scaled to 0.8, while one 600 high stays at 1 because a board is never enlarged.
    const float room = visible.height - 2.0f * DialogMotion::kScreenMargin;
    // The edges may pass the margins by up to 25 units. The scale is checked exactly further down,
    // so this slack doesn't hide a wrong fit.
    EXPECT_GE(low.y, DialogMotion::kScreenMargin - 25.0f);
    EXPECT_LE(high.y, visible.height - DialogMotion::kScreenMargin + 25.0f);
    EXPECT_GE(low.x, 0.0f);
    EXPECT_LE(high.x, visible.width);
    EXPECT_FLOAT_EQ(board->getScale(), std::min(1.0f, room / board->getContentSize().height));
    const lx::SpriteFrame* rope = lx::SpriteFrameCache::getInstance()->findSpriteFrame("tros.png");
    // Highest rope point on the left and on the right half of the screen. Both start at 0, so a
    // side without a rope fails the checks at the end.
    float tops[2] = {0.0f, 0.0f};
    for (lx::Sprite* piece : findAll<lx::Sprite>(dialog)) {
        if (piece->getSpriteFrame() == rope) {
            // The middle of the piece's top edge, converted to screen space so that the scale and
            // position of its parents count. Taking the highest point on each side allows a rope
            // to be made of several pieces.
            const lx::Vec2 top = lx::TestHarness::screenPointOf(
                piece, lx::Vec2(piece->getContentSize().width * 0.5f, piece->getContentSize().height));
            float& side = tops[top.x < visible.width * 0.5f ? 0 : 1];
            side = std::max(side, top.y);
        }
    }
    EXPECT_GE(tops[0], visible.height);
    EXPECT_GE(tops[1], visible.height);
}

// The two dialogs open with different show signatures, so the choice is made here and the caller
// gets a plain node. The board is in the scene and already dropping on return, but time must be
// advanced before its place is checked.
lx::Node* openDialog(GameTestWorld& world, bool pause) {
    if (pause) {
        PauseDialog* board = PauseDialog::create();
        world.scene()->addChild(board);
        board->show();
        return board;
    }
    HelpDialog* board = HelpDialog::create();
    world.scene()->addChild(board);
    board->show([] {});
    return board;
}

// From 4:3 to 21:9 the boards fit between the play screen's header and its hint button; on a
// tall screen they keep their full size. A window that changes shape with a board open refits it.
TEST(DialogFit, BoardsShrinkToTheVisibleHeightLessItsMargins) {
    const lx::Size screens[] = {{2048, 1536}, {1920, 1080}, {2340, 1080}, {2520, 1080}, {900, 1600}};
    for (const lx::Size& frame : screens) {
        for (const bool pause : {false, true}) {
            SCOPED_TRACE(testing::Message() << frame.width << " x " << frame.height << (pause ? " pause" : " help"));
            GameTestWorld world(frame);
            lx::Node* dialog = openDialog(world, pause);
            world.harness().advance(1.0f);
            expectHungWithin(dialog, world.harness().director().getVisibleSize());

            // A wide window becomes a tall one and the other way round, so the board has to be
            // fitted anew in both directions.
            const lx::Size other = frame.width > frame.height ? lx::Size(900, 1600) : lx::Size(2520, 1080);
            world.harness().director().getOpenGLView()->setFrameSize(other.width, other.height);
            // A new drop would still be far above its resting place after 0.1 seconds, so the open
            // board must be refitted where it hangs.
            world.harness().advance(0.1f);
            SCOPED_TRACE("after the window became " + std::to_string(static_cast<int>(other.width)));
            expectHungWithin(dialog, world.harness().director().getVisibleSize());
        }
    }
}

// Once it hangs, the board is drawn from a picture that says where it is opaque, and the screen
// behind is not drawn there: every pixel of that area must be opaque, on every shape of screen
// (the board fitted smaller on a wide one).
TEST(DialogPicture, TheBoardIsOpaqueWhereItSaysItIs) {
    for (const lx::Size& frame : {lx::Size(2048, 1536), lx::Size(2520, 1080), lx::Size(900, 1600)}) {
        SCOPED_TRACE(testing::Message() << frame.width << " x " << frame.height);
        GameTestWorld world(frame);
        BaseDialog* dialog = BaseDialog::create();
        world.scene()->addChild(dialog);
        dialog->show([] {});
        world.harness().advance(1.5f);
        world.harness().director().setDrawEveryFrame(false);
        world.harness().step();
        // The picture and its areas belong to the cached layer. If the holder is some other kind
        // of node the cast gives null, and the assertion ends the test before it is used.
        auto* holder = dynamic_cast<lx::CachedLayer*>(dialog->getChildren().front());
        ASSERT_NE(holder, nullptr);
        const lx::Texture2D* picture = holder->getPicture();
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(picture->hasPixels());
        const lx::Rect shown = holder->getPictureArea();
        // The opaque area in the picture's space.
        lx::Rect area = holder->getOpaqueArea();
        // Both areas are in the holder's space. Taking away the picture's origin measures from the
        // picture's own corner: an opaque area starting at (-30, 60) in a picture starting at
        // (-50, 20) begins at (20, 40).
        area.origin = area.origin - shown.origin;
        const lx::Size visible = world.harness().director().getVisibleSize();
        // Without a least size, an empty area would pass, as the loops below would find no pixel
        // to object to.
        ASSERT_GT(area.size.width * area.size.height, 0.1f * visible.width * visible.height) << "most of the board";
        // Pixels per unit, as the picture may be drawn at another resolution than the units its
        // area is given in.
        const float scale = static_cast<float>(picture->getPixelsWide()) / shown.size.width;
        // The picture's rows run from its bottom up, as the area's y does.
        int notOpaque = 0;
        // Every second row and column is enough of a sample and reads about a quarter of the
        // pixels.
        for (int y = static_cast<int>(area.getMinY() * scale); y < static_cast<int>(area.getMaxY() * scale); y += 2) {
            for (int x = static_cast<int>(area.getMinX() * scale); x < static_cast<int>(area.getMaxX() * scale);
                 x += 2) {
                // The lowest byte of a pixel is its alpha. Only the full 255 counts as opaque,
                // because nothing behind is drawn to show through a lesser value.
                notOpaque += (picture->pixelAt(x, y) & 0xffu) == 255u ? 0 : 1;
            }
        }
        EXPECT_EQ(notOpaque, 0);
    }
}

// The test framework builds a new fixture, and with it a new world, for each test, so dialogs left
// in one scene don't reach the next.
class BaseDialogTest : public testing::Test {
protected:
    GameTestWorld world;
};

TEST_F(BaseDialogTest, ClosingFunctionRunsOnceHalfASecondAfterHideWhileStillInTheScene) {
    // The reference keeps the dialog alive after it has left the scene, where its parent and
    // children are still read.
    lx::RefPtr<BaseDialog> dialog = BaseDialog::create();
    world.scene()->addChild(dialog.get());
    int calls = 0;
    bool inSceneDuringCall = false;
    dialog->show([&] {
        ++calls;
        // Recorded during the call, since the dialog is gone from the scene by the time the test
        // could look. The closing function must run first and the removal come after.
        inSceneDuringCall = dialog->getParent() == world.scene();
    });
    world.harness().advance(0.5f);

    dialog->hide();
    // A second hide while closing must not lead to a second call. The long wait at the end would
    // show one that came late.
    dialog->hide();
    // 0.45 and then 0.55 seconds after hiding: the two checks enclose the half second from both
    // sides.
    world.harness().advance(0.45f);
    EXPECT_EQ(calls, 0);
    world.harness().advance(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(inSceneDuringCall);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(dialog->getChildrenCount(), 0u);
    world.harness().advance(2.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(BaseDialogTest, OpeningSoundIsStoppedOnCloseAndNothingPlaysWithSoundOff) {
    auto& audio = world.harness().audio();
    BaseDialog* dialog = BaseDialog::create();
    world.scene()->addChild(dialog);
    dialog->show([] {});
    EXPECT_EQ(audio.playCount("dialog.mp3"), 1u);
    // The opening sound must be the latest call here, as its id is taken from the end of the log.
    // The stop has to name that same id, not just any sound.
    const int id = audio.calls().back().id;
    dialog->hide();
    EXPECT_EQ(audio.calls().back().what, "stop");
    EXPECT_EQ(audio.calls().back().id, id);

    world.info().soundOn = false;
    // Drops the play and stop of the first dialog. That one is still closing, so the rest of its
    // closing must stay silent as well.
    audio.clearCalls();
    BaseDialog* quiet = BaseDialog::create();
    world.scene()->addChild(quiet);
    quiet->show([] {});
    world.harness().advance(1.0f);
    quiet->hide();
    world.harness().advance(1.0f);
    EXPECT_TRUE(audio.calls().empty());
}

TEST_F(BaseDialogTest, ContentSizeIsTheBoards) {
    BaseDialog* dialog = BaseDialog::create();
    const lx::SpriteFrame* board = lx::SpriteFrameCache::getInstance()->findSpriteFrame("board.png");
    ASSERT_NE(board, nullptr);
    // The size is right from creation on, before the dialog is shown or any time has passed.
    EXPECT_EQ(dialog->getContentSize(), board->getOriginalSize());
}

TEST_F(BaseDialogTest, RopesHangAtAFifthOfTheBoardFromEitherSideBehindIt) {
    BaseDialog* dialog = BaseDialog::create();
    std::vector<const lx::Node*> ropes;
    lx::Rect board;
    for (const lx::Node* part : dialog->getChildren().front()->getChildren()) {
        // Ropes are told from the board by their z order alone: -1 draws them behind it. The one
        // other child is taken as the board, and its bounding box is in the holder's space like
        // the rope positions, so they compare directly.
        if (part->getLocalZOrder() == -1) {
            ropes.push_back(part);
        } else {
            board = part->getBoundingBox();
        }
    }
    ASSERT_EQ(ropes.size(), 2u) << "both ropes behind the board";
    // Relies on the left rope being the first of the two among the children.
    const lx::Node* left = ropes[0];
    const lx::Node* right = ropes[1];
    // On a board reaching from 100 to 1100 the ropes belong at 300 and 900, a fifth of the width
    // of 1000 in from either edge.
    EXPECT_FLOAT_EQ(left->getPositionX() - board.getMinX(), board.size.width * 0.2f);
    EXPECT_FLOAT_EQ(board.getMaxX() - right->getPositionX(), board.size.width * 0.2f);
    EXPECT_FLOAT_EQ(left->getPositionY(), board.getMaxY());
}

}  // namespace
