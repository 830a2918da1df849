#include "dialogs/HelpDialog.h"

#include <gtest/gtest.h>

#include "DialogTestTools.h"
#include "GameTestWorld.h"
#include "ui/MyMenuItem.h"

namespace {

TEST(HelpDialogTest, BothButtonsCloseTheDialog) {
    for (int button = 0; button < 2; ++button) {
        SCOPED_TRACE(button);
        GameTestWorld world;
        HelpDialog* dialog = HelpDialog::create();
        world.scene()->addChild(dialog);
        int closed = 0;
        dialog->show([&] { ++closed; });
        world.harness().advance(1.0f);
        auto items = findAll<MyMenuItem>(dialog);
        ASSERT_EQ(items.size(), 2u);
        world.harness().audio().clearCalls();
        world.harness().tapNode(items[button]);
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
