#include "dialogs/HelpDialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "DialogTestTools.h"
#include "GameTestWorld.h"
#include "ui/MyMenuItem.h"

namespace {

// A help dialog that has dropped in; its closing function counts in `closed`.
struct OpenHelp {
    OpenHelp() {
        dialog = HelpDialog::create();
        world.scene()->addChild(dialog);
        dialog->show([this] { ++closed; });
        world.harness().advance(1.0f);
    }
    GameTestWorld world;
    HelpDialog* dialog = nullptr;
    int closed = 0;
};

TEST(HelpDialogTest, BothButtonsCloseTheDialog) {
    for (int button = 0; button < 2; ++button) {
        SCOPED_TRACE(button);
        OpenHelp help;
        GameTestWorld& world = help.world;
        const int& closed = help.closed;
        auto items = findAll<MyMenuItem>(help.dialog);
        ASSERT_EQ(items.size(), 2u);
        world.harness().audio().clearCalls();
        world.harness().tapNode(items[button]);
        EXPECT_EQ(world.harness().audio().playCount("btn_clicked.mp3"), 1u);
        world.harness().advance(0.6f);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(world.scene()->getChildrenCount(), 0u);
    }
}

// The first-run page goes on with Enter or Space (its OK button) and closes with Escape; Tab
// shows the ring on OK first, then on the close button.
TEST(HelpDialogTest, KeysCloseTheDialog) {
    using lx::KeyCode;
    for (const std::vector<KeyCode>& keys : std::vector<std::vector<KeyCode>>{
             {KeyCode::Enter}, {KeyCode::Space}, {KeyCode::Back}, {KeyCode::Tab, KeyCode::Tab, KeyCode::Enter}}) {
        SCOPED_TRACE(lx::keyCodeName(keys.back()));
        OpenHelp help;
        GameTestWorld& world = help.world;
        const int& closed = help.closed;
        world.harness().audio().clearCalls();
        for (KeyCode key : keys) {
            world.harness().key(key);
        }
        EXPECT_EQ(world.harness().audio().playCount("btn_clicked.mp3"), 1u);
        world.harness().advance(0.6f);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(world.scene()->getChildrenCount(), 0u);
    }
}

TEST(HelpDialogTest, PageShowsEveryTextOfTheRules) {
    GameTestWorld world;
    HelpDialog* dialog = HelpDialog::create();
    EXPECT_EQ(findAll<lx::Label>(dialog).size(), 9u + 2u) << "title, two bubbles, three captions, three texts, "
                                                             "and the two button labels";
    EXPECT_FALSE(world.harness().logContains("not found"));
}

}  // namespace
