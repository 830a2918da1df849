/*
 * Checks the shop dialog in a test world: what a reward pays, which rows get buttons, how the list
 * scrolls and is cut, and how keys and closing behave. Rewards reach the shop either by a direct
 * call of its reward callback or by starting a video and letting it play to its end. In the second
 * way the shop has to be the registered listener when the video ends, which is what the tests on
 * closing and reopening turn on. Payments go into the shared GameInfo, and the bytes of its file
 * show whether a save took place.
 */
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
#include "engine/SpriteFrameCache.h"
#include "i18n/I18n.h"
#include "play/ShopHook.h"
#include "progress/GameInfo.h"
#include "services/DesktopAdColony.h"
#include "services/VideoStandIn.h"
#include "shell/AppDelegate.h"

namespace {

class ShopDialogTest : public testing::Test {
protected:
    // May be called again while an earlier shop is still leaving, as one test does. The closing
    // function of every shop opened here counts into the same closed.
    ShopDialog* open() {
        ShopDialog* shop = ShopDialog::create();
        world.scene()->addChild(shop);
        shop->show([this] { ++closed; });
        world.harness().advance(1.0f);
        return shop;
    }

    // Gives null when the menu has no item of that name. Tests use this to show that a row was
    // built without its button.
    static lx::MenuItem* button(ShopDialog* shop, const std::string& name) {
        return dynamic_cast<lx::MenuItem*>(shop->getItemMenu()->getChildByName(name));
    }

    // Hands the reward straight to the shop without a video. The ad's name and zone are mere
    // fillers, because the amount decides what is paid.
    void reward(ShopDialog* shop, int amount, bool success) {
        shop->onAdColonyReward(AdColonyAdInfo{"any", "zone"}, "credits", amount, success);
    }

    ServiceTestWorld world;
    int closed = 0;
};

TEST_F(ShopDialogTest, RewardsGoByTheAmountAloneAndEverySuccessSaves) {
    // coins and hints are gains over the starting values, background tells whether number 3 is
    // unlocked, and saved whether the progress file gets written.
    struct Case {
        int amount;
        bool success;
        int coins;
        int hints;
        bool background;
        bool saved;
    };
    // 10 pays ten coins, 30 pays thirty hints and 1 unlocks background 3. A success with an amount
    // that matches no offer, here 7, pays nothing but still saves, while a failure neither pays
    // nor saves.
    const Case cases[] = {
        {10, true, 10, 0, false, true},  {30, true, 0, 30, false, true},  {1, true, 0, 0, true, true},
        {30, false, 0, 0, false, false}, {10, false, 0, 0, false, false}, {7, true, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("amount " + std::to_string(c.amount) + (c.success ? " success" : " failure"));
        // Each case gets a world of its own and so starts without a progress file. Otherwise the
        // save of one case would be taken for a save by the next.
        ServiceTestWorld caseWorld;
        GameInfo& info = caseWorld.info();
        const int coins = info.coins;
        const int hints = info.hints;
        const bool hadBackground = info.isBgBought(3);
        // The shop is added but not shown, so the callback is tested apart from opening.
        ShopDialog* shop = ShopDialog::create();
        caseWorld.scene()->addChild(shop);
        ASSERT_TRUE(caseWorld.progressFileBytes().empty());

        // The name and the empty zone differ from those used in reward(), and the payments must
        // come out the same.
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
    // Taken before the second reward as a copy to compare with. The coins differ by ten between
    // the two saves, so equal bytes would mean that the second one never reached the file.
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
    // Counted before the reward, so the later comparison shows that hiding the button takes no
    // tile or icon out of the list.
    const size_t rowTiles = findAll<lx::Sprite>(shop->getScrollContainer()).size();

    reward(shop, 1, true);
    EXPECT_FALSE(item11->isVisible());
    EXPECT_FALSE(item11->isEnabled());
    EXPECT_EQ(findAll<lx::Sprite>(shop->getScrollContainer()).size(), rowTiles);

    // Makes the next getInstance read from disk, so the background must have been saved and not
    // just set in memory.
    GameInfo::destroyInstance();
    EXPECT_TRUE(GameInfo::getInstance()->isBgBought(3));
}

TEST_F(ShopDialogTest, WithBackgroundThreeAvailableItsRowHasNoButton) {
    // Has to come before open, because the rows get their buttons when the shop is built. Buying
    // it later through a reward hides the button instead, as the test above shows.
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

// A node's box in the list window's space, whatever lies between.
lx::Rect boxInWindow(const lx::Node* node, const lx::Node* window) {
    const lx::Size size = node->getContentSize();
    // Two opposite corners go through world space into the window's space, so any scale or offset
    // on the way is counted in. They describe the whole box as long as nothing in between is
    // turned by other than quarter turns.
    const lx::Vec2 low = window->convertToNodeSpace(node->convertToWorldSpace(lx::Vec2::ZERO));
    const lx::Vec2 high = window->convertToNodeSpace(node->convertToWorldSpace(lx::Vec2(size.width, size.height)));
    // A mirrored or turned parent can swap the corners, so the lower values and absolute lengths
    // are taken to keep the size from going negative.
    return lx::Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                    std::abs(high.y - low.y));
}

// The rows' tiles (with their icons) in list order.
std::vector<lx::Sprite*> rowTiles(ShopDialog* shop) {
    std::vector<lx::Sprite*> tiles;
    // Tiles are told from other sprites by their frame. The cache hands out the frame object
    // itself, so comparing pointers is enough, and children that are not sprites are passed over.
    lx::SpriteFrameCache* frames = lx::SpriteFrameCache::getInstance();
    for (lx::Node* child : shop->getScrollContainer()->getChildren()) {
        auto* tile = dynamic_cast<lx::Sprite*>(child);
        for (const char* frame : {"shop_tile0.png", "shop_tile1.png", "shop_tile2.png"}) {
            if (tile != nullptr && tile->getSpriteFrame() == frames->findSpriteFrame(frame)) {
                tiles.push_back(tile);
            }
        }
    }
    return tiles;
}

// The three offers fit the window: the shop opens with every row whole (the background row's
// picture was once cut by the frame), and no drag or fling moves the first row below the
// window's top or the last above its bottom (the list could once be thrown out of sight).
TEST_F(ShopDialogTest, EveryRowOpensWholeAndNoThrowEmptiesTheWindow) {
    // The texts change with the language, and the rows must fit with each of them. Every round
    // opens a new shop.
    for (const char* language : {"en", "ja", "ar"}) {
        SCOPED_TRACE(language);
        I18n::getInstance()->setLanguage(language);
        ShopDialog* shop = open();
        const lx::Node* window = shop->getScrollContainer()->getParent();
        const std::vector<lx::Sprite*> tiles = rowTiles(shop);
        ASSERT_EQ(tiles.size(), 3u);
        // A box passes when its top and bottom both lie within the window, with half a unit
        // allowed for rounding.
        auto expectWhole = [&](const lx::Node* node, const char* when) {
            const lx::Rect box = boxInWindow(node, window);
            EXPECT_LE(box.getMaxY(), shop->windowTop() + 0.5f) << when;
            EXPECT_GE(box.getMinY(), shop->windowBottom() - 0.5f) << when;
        };
        for (const lx::Sprite* tile : tiles) {
            expectWhole(tile, "on opening");
            for (const lx::Node* icon : tile->getChildren()) {
                // The amount's label box holds the font's whole line height, above the ink.
                if (dynamic_cast<const lx::Label*>(icon) == nullptr) {
                    expectWhole(icon, "its icon, on opening");
                }
            }
        }
        lx::TestHarness& h = world.harness();
        // One throw in each direction, from 800 to 1800 and from 800 to -200, in two moves so that
        // the release comes after a fast drag. Three seconds then give the glide time to end.
        for (const float throwBy : {1000.0f, -1000.0f}) {
            h.touchDown(1024, 800);
            h.touchMove(1024, 800 + throwBy * 0.5f);
            h.touchMove(1024, 800 + throwBy);
            h.touchUp(1024, 800 + throwBy);
            h.advance(3.0f);
            // The tiles are in list order, so with the first and the last whole in the window the
            // ones between are in view too.
            expectWhole(tiles.front(), "after a throw");
            expectWhole(tiles.back(), "after a throw");
        }
        // The shop is closed and given a second to leave, so the next language does not open its
        // shop on top of it.
        shop->backCallback(nullptr);
        h.advance(1.0f);
    }
    // The language is set on the shared I18n instance and would otherwise carry over to whatever
    // runs next.
    I18n::getInstance()->setLanguage("en");
}

TEST_F(ShopDialogTest, AShortDragOnlySetsTheGlideAndAListThatFitsStaysInTheMiddle) {
    ShopDialog* shop = open();
    lx::Node* list = shop->getScrollContainer();
    const float opened = list->getPositionY();
    // Positions 500 below and 500 above both come back as the opening one. A list that fits the
    // window thus has a single allowed position and no range to scroll in.
    EXPECT_FLOAT_EQ(shop->clampedScrollY(opened - 500.0f), opened);
    EXPECT_FLOAT_EQ(shop->clampedScrollY(opened + 500.0f), opened);
    const std::vector<lx::Sprite*> tiles = rowTiles(shop);
    ASSERT_FALSE(tiles.empty());
    const lx::Node* window = list->getParent();
    // The free space above the first tile and below the last, both measured in the window's space.
    // Nearly equal values mean that the list stands in the middle.
    const float above = shop->windowTop() - boxInWindow(tiles.front(), window).getMaxY();
    const float below = boxInWindow(tiles.back(), window).getMinY() - shop->windowBottom();
    EXPECT_GT(above, 0.0f);
    EXPECT_NEAR(above, below, 30.0f) << "the rows' buttons and texts reach a little beyond the tiles";

    lx::TestHarness& h = world.harness();
    // A short drag never moves the list, and before any touch has ended there is no glide.
    h.touchDown(1024, 700);
    h.touchMove(1024, 740);
    h.frames(3);
    EXPECT_FLOAT_EQ(list->getPositionY(), opened);
    // The speed is the length of the last move: 740 - 700 = 40.
    EXPECT_FLOAT_EQ(shop->getScrollSpeed(), 40.0f);
    h.touchUp(1024, 740);
    h.frames(3);
    // After the release the speed may act, but a list with a single allowed position has to end
    // where it opened.
    EXPECT_FLOAT_EQ(list->getPositionY(), opened);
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
    // The row's translated text must be among the labels, and the item's internal name must not
    // appear in any of them.
    EXPECT_NE(std::find(texts.begin(), texts.end(), I18n::getInstance()->getTranslate("shop_item3")), texts.end());
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find("freeitem3"), std::string::npos) << text;
    }
    // The video takes the screen: a tap on the close button underneath does nothing.
    h.tap(shop->convertToWorldSpace(lx::Vec2(shop->getContentSize().width, shop->getContentSize().height)));
    EXPECT_EQ(world.info().hints, hints);

    // Slightly longer than the 3 seconds the video reported, so it has ended and paid by the time
    // of the checks.
    h.advance(3.2f);
    EXPECT_EQ(ServicePlugins::desktopAdColony().playingVideo(), nullptr);
    EXPECT_EQ(world.info().hints, hints + 30);
    EXPECT_FALSE(world.progressFileBytes().empty());
    // The one click is that of the row's button. A second would mean that the tap on the corner
    // had gone through the video to the close button.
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
    // The number of focusable items bounds the loop, so a button that never gets the focus ends in
    // the failed check below and not in an endless run.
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

    // With the video gone the same key reaches the shop again and closes it.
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
    // Sets the position directly, past the limits that scrolling keeps to, because a list that
    // fits could not be dragged this far.
    list->setPositionY(list->getPositionY() + shop->getViewSize().height);  // the first rows above the window
    const size_t buttons = focus->focusableItems().size();
    // The one extra item is the close button, which lies in another menu.
    EXPECT_EQ(buttons, 1 + shop->getItemMenu()->getChildrenCount()) << "rows out of the window count too";
    // One press more than there are buttons, so the round is completed and its first item is
    // reached a second time.
    for (size_t press = 0; press <= buttons; ++press) {
        world.harness().key(lx::KeyCode::Tab);
        const lx::MenuItem* item = focus->getFocusedItem();
        ASSERT_NE(item, nullptr);
        // The close button is not part of the list and has no place in the window to check.
        if (item->getParent() != shop->getItemMenu()) {
            continue;
        }
        const lx::Size size = item->getContentSize();
        const lx::Vec2 centre =
            window->convertToNodeSpace(item->convertToWorldSpace(lx::Vec2(size.width * 0.5f, size.height * 0.5f)));
        // The window's origin is its middle, so a button is inside when its centre's distance plus
        // half its height stays within half the view. With a view of 800 and a button of 100, the
        // centre may be up to 351 away, the 1 being tolerance.
        EXPECT_LE(std::abs(centre.y) + size.height * 0.5f, shop->getViewSize().height * 0.5f + 1.0f)
            << item->getName() << " is in the window";
    }
}

TEST_F(ShopDialogTest, AClosedShopGetsNoReward) {
    ShopDialog* shop = open();
    const int coins = world.info().coins;
    world.harness().tapNode(button(shop, "item0"));
    shop->hide();
    // Four seconds are longer than a video of three, so a reward would have arrived by now had the
    // shop still been listening.
    world.harness().advance(4.0f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(world.harness().findByName("ShopDialog"), nullptr);
    EXPECT_EQ(world.info().coins, coins);
}

TEST_F(ShopDialogTest, AShopOpenedWhileTheLastFliesOutKeepsTheRewards) {
    ShopDialog* first = open();
    // No time passes after this call, so the first shop is still leaving when the second one
    // registers.
    first->backCallback(nullptr);
    ShopDialog* second = open();
    // The first shop went during the second that open lets pass. Its leaving must not clear a
    // registration that by then belongs to the second, or the ten coins below would be lost.
    EXPECT_EQ(ServicePlugins::adColony().getListener(), second);
    const int coins = world.info().coins;
    world.harness().tapNode(button(second, "item0"));
    world.harness().advance(4.0f);
    EXPECT_EQ(world.info().coins, coins + 10);
}

TEST_F(ShopDialogTest, ThePlayScreensHookOpensTheShopOnceTheServicesStart) {
    // The opener is static and may be left from earlier code. With it cleared, open has to report
    // false, which makes the success further down the work of startServices.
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
    // Removed again so that later tests do not start with an opener in place.
    ShopHook::setOpener(nullptr);
}

}  // namespace

// Stands outside the unnamed namespace but can still use the fixture, since names from there are
// visible in the rest of the file.
TEST_F(ShopDialogTest, RowsAreCutOnTheWoodNotOverTheBoardsFrame) {
    ShopDialog* shop = open();
    auto* window = dynamic_cast<lx::ClippingNode*>(shop->getScrollContainer()->getParent());
    ASSERT_NE(window, nullptr);
    lx::Node* board = window->getParent();
    // The box is in the clipping node's own space, as the stencil belongs to it. Its edges are
    // therefore taken through world space into the board's space before they are compared with the
    // board's height.
    const lx::Rect cut = window->getStencil()->getBoundingBox();
    const float bottom = board->convertToNodeSpace(window->convertToWorldSpace(lx::Vec2(0.0f, cut.getMinY()))).y;
    const float top = board->convertToNodeSpace(window->convertToWorldSpace(lx::Vec2(0.0f, cut.getMaxY()))).y;
    const float boardHeight = board->getContentSize().height;
    // The cut must begin at least 3 percent up the board: on a board 1000 high, at 30 or above.
    // The upper edge only has to stay within the board.
    EXPECT_GE(bottom, boardHeight * 0.03f);
    EXPECT_LE(top, boardHeight);
}
