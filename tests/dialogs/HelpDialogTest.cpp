/*
 * Drives the help dialog through a headless game world: it is created, added to a scene, shown,
 * and then closed by taps or keys. Closing has to play one click, call the closing function once
 * and take the dialog out of the scene, which the tests look at after the fly-out. Two further
 * tests only create the page and inspect its labels and bullets, since its layout does not depend
 * on being shown.
 */
#include "dialogs/HelpDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DialogTestTools.h"
#include "GameTestWorld.h"
#include "engine/Label.h"
#include "i18n/I18n.h"
#include "ui/MyMenuItem.h"

namespace {

// A help dialog that has dropped in; its closing function counts in `closed`.
struct OpenHelp {
    // The closing function captures `this`, so an OpenHelp has to stay where it was built and must
    // not be copied. The second of game time lets the dialog land before a test taps or presses
    // anything.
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
        // A reference, not a copy: the closing function raises the counter later, while time is
        // advanced.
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
    // Each key list gets its own OpenHelp, because a successful round removes the dialog. The last
    // list needs two Tabs to get past OK, so its Enter closes the page through the other button.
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

// The bullet begins each caption's line: on the left in English, on the right in Arabic.
TEST(HelpDialogTest, EachBulletStandsWhereItsCaptionsLineBegins) {
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        GameTestWorld world;
        I18n* i18n = I18n::getInstance();
        // The language is set before the dialog is created, so that the page and the getTranslate
        // lookups below use the same texts.
        i18n->setLanguage(arabic ? "ar" : "en");
        HelpDialog* dialog = HelpDialog::create();
        ASSERT_NE(dialog, nullptr);
        // Bullets have no name to search for; they are known by their height. The comparison below
        // is exact, so this product must give the very float the dialog uses, and a changed layout
        // factor has to be changed here too.
        const float bulletLine = dialog->getContentSize().height * 0.46f;
        lx::Node* board = nullptr;
        for (lx::Label* label : findAll<lx::Label>(dialog)) {
            if (label->getString() == i18n->getTranslate("help_msg_tile_0")) {
                board = label->getParent();
            }
        }
        ASSERT_NE(board, nullptr);
        std::vector<lx::Rect> bullets;
        for (lx::Node* child : board->getChildren()) {
            if (dynamic_cast<lx::Label*>(child) == nullptr && child->getPositionY() == bulletLine) {
                bullets.push_back(child->getBoundingBox());
            }
        }
        ASSERT_EQ(bullets.size(), 3u);
        for (const char* key : {"help_msg_tile_0", "help_msg_tile_1", "help_msg_tile_2"}) {
            const lx::Label* caption = nullptr;
            for (lx::Label* label : findAll<lx::Label>(board)) {
                caption = label->getString() == i18n->getTranslate(key) ? label : caption;
            }
            ASSERT_NE(caption, nullptr) << key;
            const lx::Rect text = caption->getBoundingBox();
            // A bullet may overlap its caption by 1 point and must end less than 60 points away.
            // In English, with text beginning at x = 100, the bullet's right edge lies above 40
            // and up to 101; in Arabic, with text ending at 300, its left edge lies from 299 to
            // below 360.
            const bool found = std::any_of(bullets.begin(), bullets.end(), [&](const lx::Rect& bullet) {
                return arabic ? bullet.getMinX() >= text.getMaxX() - 1.0f && bullet.getMinX() < text.getMaxX() + 60.0f
                              : bullet.getMaxX() <= text.getMinX() + 1.0f && bullet.getMaxX() > text.getMinX() - 60.0f;
            });
            EXPECT_TRUE(found) << key;
        }
    }
}

}  // namespace
