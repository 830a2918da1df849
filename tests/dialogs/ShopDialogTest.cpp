#include "dialogs/ShopDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DialogTestTools.h"
#include "ServiceTestWorld.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/MenuFocus.h"
#include "engine/Sprite.h"
#include "i18n/I18n.h"
#include "play/ShopHook.h"
#include "progress/GameInfo.h"
#include "services/DesktopAdColony.h"
#include "services/VideoStandIn.h"
#include "shell/AppDelegate.h"

namespace {

class ShopDialogTest : public testing::Test {
protected:
    // The scene holds the shop, so the returned pointer is good only until the shop has been
    // closed and has flown out; after that the tests search by name instead.
    ShopDialog* open() {
        ShopDialog* shop = ShopDialog::create();
        world.scene()->addChild(shop);
        shop->show([this] { ++closed; });
        world.harness().advance(1.0f);
        return shop;
    }

    // Gives null when a row was built without its button, which the tests use as an answer and not
    // as an error.
    static lx::MenuItem* button(ShopDialog* shop, const std::string& name) {
        return dynamic_cast<lx::MenuItem*>(shop->getItemMenu()->getChildByName(name));
    }

    void reward(ShopDialog* shop, int amount, bool success) {
        shop->onAdColonyReward(AdColonyAdInfo{"any", "zone"}, "credits", amount, success);
    }

    ServiceTestWorld world;
    int closed = 0;
};

TEST_F(ShopDialogTest, RewardsGoByTheAmountAloneAndEverySuccessSaves) {
    // `coins` and `hints` are the expected increases, not totals. `background` tells whether the
    // reward hands out background 3, and `saved` whether a progress file is written.
    struct Case {
        int amount;
        bool success;
        int coins;
        int hints;
        bool background;
        bool saved;
    };
    // 10 pays coins, 30 pays hints and 1 unlocks the background. 7 matches no offer and pays
    // nothing, yet is saved because it succeeded; a failed reward neither pays nor saves.
    const Case cases[] = {
        {10, true, 10, 0, false, true},  {30, true, 0, 30, false, true},  {1, true, 0, 0, true, true},
        {30, false, 0, 0, false, false}, {10, false, 0, 0, false, false}, {7, true, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("amount " + std::to_string(c.amount) + (c.success ? " success" : " failure"));
        // A world for each case gives an empty progress file to start from; in a shared one, an
        // earlier case's save would hide a missing one.
        ServiceTestWorld caseWorld;
        GameInfo& info = caseWorld.info();
        const int coins = info.coins;
        const int hints = info.hints;
        const bool hadBackground = info.isBgBought(3);
        ShopDialog* shop = ShopDialog::create();
        caseWorld.scene()->addChild(shop);
        ASSERT_TRUE(caseWorld.progressFileBytes().empty());

        // The ad name and zone differ from those in reward() and fit no offer, so only the amount
        // can decide what is paid. The shop has not been shown either, which the reward does not
        // need.
        shop->onAdColonyReward(AdColonyAdInfo{"other video", ""}, "credits", c.amount, c.success);
        EXPECT_EQ(info.coins - coins, c.coins);
        EXPECT_EQ(info.hints - hints, c.hints);
        EXPECT_EQ(info.isBgBought(3), hadBackground || c.background);
        EXPECT_EQ(!caseWorld.progressFileBytes().empty(), c.saved);
    }
}

TEST_F(ShopDialogTest, TwoRewardsInARowEachAddAndEachSave) {
    ShopDialog* shop = open();
    const int coins = world.info().coins;
    reward(shop, 10, true);
    // Taken between the rewards: the second save holds 10 more coins, so equal bytes would mean it
    // was never written.
    const std::string firstSave = world.progressFileBytes();
    reward(shop, 10, true);
    EXPECT_EQ(world.info().coins, coins + 20);
    EXPECT_FALSE(firstSave.empty());
    EXPECT_NE(world.progressFileBytes(), firstSave);
}

TEST_F(ShopDialogTest, BackgroundRewardHidesItsButtonAndIsKept) {
    ASSERT_FALSE(world.info().isBgBought(3));
    ShopDialog* shop = open();
    EXPECT_EQ(shop->getName(), "ShopDialog");
    EXPECT_EQ(shop->getRowFlags(), (std::vector<bool>{true, true, true}));
    lx::MenuItem* item11 = button(shop, "item11");
    ASSERT_NE(item11, nullptr);
    ASSERT_TRUE(item11->isVisible());
    const size_t rowTiles = findAll<lx::Sprite>(shop->getScrollContainer()).size();

    reward(shop, 1, true);
    EXPECT_FALSE(item11->isVisible());
    EXPECT_FALSE(item11->isEnabled());
    // Only the button goes; the pictures of the row stay in the list.
    EXPECT_EQ(findAll<lx::Sprite>(shop->getScrollContainer()).size(), rowTiles);

    // Dropping the instance makes the next getInstance start from what was stored, so the check
    // does not merely read the value still in memory.
    GameInfo::destroyInstance();
    EXPECT_TRUE(GameInfo::getInstance()->isBgBought(3));
}

TEST_F(ShopDialogTest, WithBackgroundThreeAvailableItsRowHasNoButton) {
    // Owned before the shop is built, so the row gets no button at all, unlike the one that a
    // reward hides in an open shop.
    world.info().buyBg(3);
    ShopDialog* shop = open();
    EXPECT_EQ(shop->getRowFlags(), (std::vector<bool>{true, true, false}));
    EXPECT_NE(button(shop, "item0"), nullptr);
    EXPECT_NE(button(shop, "freeitem3"), nullptr);
    EXPECT_EQ(button(shop, "item11"), nullptr);
    // The reward still comes through and saves; there is nothing to hide.
    reward(shop, 1, true);
    EXPECT_TRUE(world.info().isBgBought(3));
    EXPECT_FALSE(world.progressFileBytes().empty());
}

TEST_F(ShopDialogTest, ScrollingStaysWithinItsClamps) {
    ShopDialog* shop = open();
    lx::Node* list = shop->getScrollContainer();
    const float viewHeight = shop->getViewSize().height;
    // Positions count from the middle of the window. With a view of 1000 and a list of 1500, the
    // clamps are -500 and 1000, and the list opens at -560.
    const float low = -0.5f * viewHeight;
    const float high = low + list->getContentSize().height;
    // The list opens just below its lower clamp; the first move brings it within.
    EXPECT_FLOAT_EQ(list->getPositionY(), -0.56f * viewHeight);
    EXPECT_FLOAT_EQ(shop->clampedScrollY(low - 500.0f), low);
    EXPECT_FLOAT_EQ(shop->clampedScrollY(high + 500.0f), high);
    EXPECT_FLOAT_EQ(shop->clampedScrollY(low + 1.0f), low + 1.0f);

    lx::TestHarness& h = world.harness();
    const float startY = list->getPositionY();
    // A short drag never moves the list, and before any touch has ended there is no glide.
    h.touchDown(1024, 700);
    h.touchMove(1024, 740);
    h.frames(3);
    EXPECT_FLOAT_EQ(list->getPositionY(), startY);
    // The speed already holds the last movement, 740 - 700 = 40, although the list has not moved.
    EXPECT_FLOAT_EQ(shop->getScrollSpeed(), 40.0f);
    // Past 50 points the first drag moves by its movement divided by the window height.
    h.touchMove(1024, 800);
    // This move is 60 points, so a view of 1000 adds just 0.06. From -560 that is still below the
    // lower clamp, and the list is lifted to -500.
    EXPECT_FLOAT_EQ(list->getPositionY(), shop->clampedScrollY(startY + 60.0f / viewHeight));
    const float dragged = list->getPositionY();
    h.touchMove(1024, 900);
    EXPECT_NEAR(list->getPositionY(), dragged + 100.0f / viewHeight, 1e-3f);
    h.touchUp(1024, 900);

    // Once a touch has ended the list glides by the last movement, 5 % less each frame, and
    // never leaves its clamps however hard it is thrown either way.
    h.touchDown(1024, 300);
    h.touchMove(1024, 1300);
    h.touchUp(1024, 1300);
    float previous = list->getPositionY();
    // A last movement of 1000 points that fades by 5 % a frame could add up to nearly 20000
    // points, so the clamp has to stop the list. Checking each frame also catches a list that
    // overshoots and comes back.
    for (int frame = 0; frame < 200; ++frame) {
        h.step();
        EXPECT_LE(list->getPositionY(), high);
        EXPECT_GE(list->getPositionY(), previous);
        previous = list->getPositionY();
    }
    EXPECT_FLOAT_EQ(list->getPositionY(), high);
    h.touchDown(1024, 1300);
    h.touchMove(1024, 100);
    h.touchUp(1024, 100);
    h.advance(4.0f);
    EXPECT_FLOAT_EQ(list->getPositionY(), low);
}

TEST_F(ShopDialogTest, WatchingTheHintsVideoAddsThirtyHints) {
    ShopDialog* shop = open();
    const int hints = world.info().hints;
    lx::TestHarness& h = world.harness();
    h.tapNode(button(shop, "freeitem3"));
    h.step();
    VideoStandIn* video = ServicePlugins::desktopAdColony().playingVideo();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->secondsLeft(), 3);
    // It names the offer as the shop's row does, not by the video's internal name.
    std::vector<std::string> texts;
    for (lx::Node* child : video->getChildren()) {
        if (auto* label = dynamic_cast<lx::Label*>(child)) {
            texts.push_back(label->getString());
        }
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), I18n::getInstance()->getTranslate("shop_item3")), texts.end());
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find("freeitem3"), std::string::npos) << text;
    }
    // The video takes the screen: a tap on the close button underneath does nothing.
    h.tap(shop->convertToWorldSpace(lx::Vec2(shop->getContentSize().width, shop->getContentSize().height)));
    EXPECT_EQ(world.info().hints, hints);

    // Just past the 3 s of the video, so that it ends and the reward arrives.
    h.advance(3.2f);
    EXPECT_EQ(ServicePlugins::desktopAdColony().playingVideo(), nullptr);
    EXPECT_EQ(world.info().hints, hints + 30);
    EXPECT_FALSE(world.progressFileBytes().empty());
    // The one click belongs to the offer's button; a second would mean that the tap got through to
    // the close button.
    EXPECT_EQ(h.audio().playCount("btn_clicked.mp3"), 1u);
    EXPECT_EQ(closed, 0);
}

// Tab reaches the list's buttons after the close button, Enter starts a video as a tap does,
// and Escape closes the shop.
TEST_F(ShopDialogTest, KeysReachTheListAndEscapeCloses) {
    ShopDialog* shop = open();
    auto* focus = dynamic_cast<lx::MenuFocus*>(shop->getChildByName(lx::MenuFocus::kNodeName));
    ASSERT_NE(focus, nullptr);
    lx::TestHarness& h = world.harness();
    h.key(lx::KeyCode::Tab);
    ASSERT_NE(focus->getFocusedItem(), nullptr);
    EXPECT_EQ(focus->getFocusedItem()->getParent(), shop->getBackMenu()) << "the close button comes first";
    const size_t buttons = focus->focusableItems().size();
    // The count of buttons bounds the loop, so a button that Tab cannot reach fails the assertion
    // below instead of looping for ever.
    for (size_t press = 0; press < buttons && focus->getFocusedItem() != button(shop, "freeitem3"); ++press) {
        h.key(lx::KeyCode::Tab);
    }
    ASSERT_EQ(focus->getFocusedItem(), button(shop, "freeitem3"));
    h.key(lx::KeyCode::Enter);
    h.step();
    ASSERT_NE(ServicePlugins::desktopAdColony().playingVideo(), nullptr);
    h.key(lx::KeyCode::Back);  // the video holds the keys while it plays
    EXPECT_EQ(closed, 0);
    h.advance(3.2f);
    EXPECT_EQ(ServicePlugins::desktopAdColony().playingVideo(), nullptr);

    h.key(lx::KeyCode::Back);
    h.advance(1.0f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(h.findByName("ShopDialog"), nullptr);
}

// A button the keys reach in a list dragged out of the window is scrolled back into view.
TEST_F(ShopDialogTest, TheListScrollsToTheButtonTheKeysReach) {
    ShopDialog* shop = open();
    auto* focus = dynamic_cast<lx::MenuFocus*>(shop->getChildByName(lx::MenuFocus::kNodeName));
    ASSERT_NE(focus, nullptr);
    lx::Node* list = shop->getScrollContainer();
    const lx::Node* window = list->getParent();
    // Set directly, past the drag and its clamps, to put the list where the keys must bring it
    // back from.
    list->setPositionY(list->getPositionY() + shop->getViewSize().height);  // the first rows above the window
    const size_t buttons = focus->focusableItems().size();
    EXPECT_EQ(buttons, 1 + shop->getItemMenu()->getChildrenCount()) << "rows out of the window count too";
    // One press more than there are buttons, so the ring goes right round and the step from the
    // last button to the first is covered too.
    for (size_t press = 0; press <= buttons; ++press) {
        world.harness().key(lx::KeyCode::Tab);
        const lx::MenuItem* item = focus->getFocusedItem();
        ASSERT_NE(item, nullptr);
        // The close button stands outside the list and has nothing to scroll.
        if (item->getParent() != shop->getItemMenu()) {
            continue;
        }
        const lx::Size size = item->getContentSize();
        const lx::Vec2 centre =
            window->convertToNodeSpace(item->convertToWorldSpace(lx::Vec2(size.width * 0.5f, size.height * 0.5f)));
        // The window's origin is its middle, so centre and half height together must stay within
        // half the view, with 1 point to spare. For a view of 1000 and a button of 100, the centre
        // lies between -451 and 451.
        EXPECT_LE(std::abs(centre.y) + size.height * 0.5f, shop->getViewSize().height * 0.5f + 1.0f)
            << item->getName() << " is in the window";
    }
}

TEST_F(ShopDialogTest, AClosedShopGetsNoReward) {
    ShopDialog* shop = open();
    const int coins = world.info().coins;
    world.harness().tapNode(button(shop, "item0"));
    // Closed while the video is still running; the 4 s then cover both the fly-out and the end of
    // the video.
    shop->hide();
    world.harness().advance(4.0f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(world.harness().findByName("ShopDialog"), nullptr);
    EXPECT_EQ(world.info().coins, coins);
}

TEST_F(ShopDialogTest, AShopOpenedWhileTheLastFliesOutKeepsTheRewards) {
    ShopDialog* first = open();
    first->backCallback(nullptr);
    // No time passes between closing the first shop and creating this one. The first goes away
    // during the second that open() advances, and its leaving must not unregister the new
    // listener.
    ShopDialog* second = open();
    EXPECT_EQ(ServicePlugins::adColony().getListener(), second);
    const int coins = world.info().coins;
    world.harness().tapNode(button(second, "item0"));
    world.harness().advance(4.0f);
    EXPECT_EQ(world.info().coins, coins + 10);
}

TEST_F(ShopDialogTest, ThePlayScreensHookOpensTheShopOnceTheServicesStart) {
    // The opener is static and outlives a test, so it is cleared here to begin without one and
    // again at the end for the tests that follow.
    ShopHook::setOpener(nullptr);
    EXPECT_FALSE(ShopHook::open(world.scene(), [] {}));
    AppDelegate::startServices();
    ASSERT_TRUE(ShopHook::open(world.scene(), [this] { ++closed; }));
    world.harness().advance(1.0f);
    auto* shop = dynamic_cast<ShopDialog*>(world.harness().findByName("ShopDialog"));
    ASSERT_NE(shop, nullptr);
    shop->backCallback(nullptr);
    world.harness().advance(1.5f);
    EXPECT_EQ(closed, 1);
    ShopHook::setOpener(nullptr);
}

}  // namespace

TEST_F(ShopDialogTest, RowsAreCutOnTheWoodNotOverTheBoardsFrame) {
    ShopDialog* shop = open();
    auto* window = dynamic_cast<lx::ClippingNode*>(shop->getScrollContainer()->getParent());
    ASSERT_NE(window, nullptr);
    lx::Node* board = window->getParent();
    const lx::Rect cut = window->getStencil()->getBoundingBox();
    // The stencil's box is measured in the window and the limits on the board, so both edges go
    // through world space. On a board 1000 high, the cut has to lie between 30 and 1000.
    const float bottom = board->convertToNodeSpace(window->convertToWorldSpace(lx::Vec2(0.0f, cut.getMinY()))).y;
    const float top = board->convertToNodeSpace(window->convertToWorldSpace(lx::Vec2(0.0f, cut.getMaxY()))).y;
    const float boardHeight = board->getContentSize().height;
    EXPECT_GE(bottom, boardHeight * 0.03f);
    EXPECT_LE(top, boardHeight);
}
