/*
 * Checks that the pause dialog runs the chosen action at the moment of the tap or key, while the
 * board is still flying out, and ignores further input after that. The three actions append their
 * names to one string in the fixture, so a wrong, doubled or missing call shows up as different
 * text. Unlike its board, the dialog's own layer stays in the scene, so each round removes it
 * before the next one opens.
 */
#include "dialogs/PauseDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTestTools.h"
#include "GameTestWorld.h"
#include "engine/RefPtr.h"
#include "ui/MyMenuItem.h"

namespace {

class PauseDialogTest : public testing::Test {
protected:
    // A landed pause dialog whose actions write their names into `ran`.
    PauseDialog* openDialog() {
        // The actions are set before the dialog is shown, so no button can be reached without one.
        PauseDialog* dialog = PauseDialog::create();
        dialog->backAction = [this] { ran += "back "; };
        dialog->restartAction = [this] { ran += "restart "; };
        dialog->exitAction = [this] { ran += "exit "; };
        world.scene()->addChild(dialog);
        dialog->show();
        world.harness().advance(1.0f);
        return dialog;
    }

    GameTestWorld world;
    std::string ran;
};

TEST_F(PauseDialogTest, EachButtonRunsItsActionAtOnceWhileTheBoardFliesOut) {
    const char* expected[] = {"back ", "restart ", "exit "};
    for (int button = 0; button < 3; ++button) {
        SCOPED_TRACE(expected[button]);
        // The world and this string live through all rounds of the loop; without clearing, the
        // last round's name would stay in front.
        ran.clear();
        // The reference keeps the dialog alive for the checks after the board is gone, whatever
        // the scene does with it. The item pointers have no such hold and are last used while the
        // board is still flying out.
        lx::RefPtr<PauseDialog> dialog = openDialog();
        auto items = findAll<MyMenuItem>(dialog.get());
        ASSERT_EQ(items.size(), 3u);
        EXPECT_GT(items[0]->getPositionY(), items[1]->getPositionY()) << "back on top";
        EXPECT_GT(items[1]->getPositionY(), items[2]->getPositionY()) << "exit at the bottom";

        // Opening has already played dialog.mp3; clearing here leaves just the sound of closing to
        // be counted.
        world.harness().audio().clearCalls();
        world.harness().tapNode(items[button]);
        EXPECT_EQ(ran, expected[button]);
        EXPECT_EQ(world.harness().audio().playCount("btn_clicked.mp3"), 1u);
        EXPECT_EQ(world.harness().audio().playCount("dialog.mp3"), 1u) << "closing plays the sound again";

        world.harness().advance(0.3f);
        EXPECT_GT(dialog->getChildrenCount(), 0u) << "still flying out";
        world.harness().tapNode(items[button]);
        EXPECT_EQ(ran, expected[button]) << "a second tap does nothing";
        world.harness().advance(0.3f);
        EXPECT_EQ(dialog->getChildrenCount(), 0u);
        EXPECT_EQ(dialog->getParent(), world.scene()) << "the empty layer stays";
        dialog->removeFromParent();
    }
}

// Escape and Enter go back to the game at once; Tab and the arrows reach the other two buttons.
TEST_F(PauseDialogTest, KeysDriveEveryButtonAndEscapeGoesBackToTheGame) {
    using lx::KeyCode;
    struct Case {
        std::vector<KeyCode> keys;
        const char* ran;
    };
    // The first Tab or arrow only shows the ring on the back button, and later ones move it. Three
    // Downs therefore go back, restart, exit, while two Ups go back and then wrap round to exit.
    for (const Case& c : {
             Case{{KeyCode::Back}, "back "}, Case{{KeyCode::Enter}, "back "},
             Case{{KeyCode::Tab, KeyCode::Space}, "back "},
             Case{{KeyCode::Tab, KeyCode::Tab, KeyCode::Enter}, "restart "},
             Case{{KeyCode::Down, KeyCode::Down, KeyCode::Down, KeyCode::Enter}, "exit "},
             Case{{KeyCode::Up, KeyCode::Up, KeyCode::Enter}, "exit "},  // round from the top
         }) {
        SCOPED_TRACE(testing::Message() << c.ran << c.keys.size());
        ran.clear();
        lx::RefPtr<PauseDialog> dialog = openDialog();
        world.harness().audio().clearCalls();
        for (KeyCode key : c.keys) {
            world.harness().key(key);
        }
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(world.harness().audio().playCount("btn_clicked.mp3"), 1u);
        world.harness().key(KeyCode::Back);
        world.harness().key(KeyCode::Enter);
        EXPECT_EQ(ran, c.ran) << "keys while it flies out do nothing";
        world.harness().advance(0.6f);
        EXPECT_EQ(dialog->getChildrenCount(), 0u);
        dialog->removeFromParent();
    }
}

}  // namespace
