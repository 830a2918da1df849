/*
 * Opens the main menu in a simulated window, drives it with taps, keys and dialog callbacks, and
 * checks what it then shows. MenuWorld holds the harness, the saved game info and the menu, and
 * the tests read state through the menu's getters. Nothing moves on its own: after an input a test
 * must step or advance the harness before slides, delayed openings and closings take effect.
 * Dialogs are looked up afresh instead of being held, since closing one removes it. A usual test
 * covers the menu with a dialog, closes it, waits for its closing function, then allows
 * kDragonSeconds for the dragon to slide back.
 */
#include "menus/MainMenuScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "MenuWorld.h"
#include "dialogs/ShopDialog.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/MenuFocus.h"
#include "engine/SkeletonNode.h"
#include "engine/SpriteFrameCache.h"
#include "menus/MenuLandscape.h"
#include "menus/SelectGameDialog.h"
#include "menus/SettingsPanel.h"
#include "progress/GameInfo.h"
#include "ui/AudioID.h"

namespace {

class MainMenuSceneTest : public testing::Test {
protected:
    MainMenuScene* open() { return world.openMenu(); }

    // Below 0 the dragon has left past the left edge; its resting place is 0.2 of the visible
    // width.
    float dragonX() { return world.menu()->getDragon()->getPositionX(); }
    // Null when no node has that name, so it also tells whether the shop is open.
    ShopDialog* shop() { return dynamic_cast<ShopDialog*>(world.harness().findByName("ShopDialog")); }
    // The open level selection; with `closing`, also one that is flying out.
    SelectGameDialog* selection(bool closing = false) {
        // Only direct children of the menu are searched, and the first match wins. A dialog that
        // is flying out is still a child, which is why isHiding() has to tell it from an open one.
        for (lx::Node* child : world.menu()->getChildren()) {
            auto* dialog = dynamic_cast<SelectGameDialog*>(child);
            if (dialog != nullptr && (closing || !dialog->isHiding())) {
                return dialog;
            }
        }
        return nullptr;
    }
    // Steps frame by frame while the dialog is still there, so its closing function has just run.
    void waitUntilClosed(const std::function<bool()>& stillOpen) {
        // The limit of 120 frames ends the loop when a dialog never goes away. It reports nothing
        // itself, so the caller's next checks have to notice.
        for (int frame = 0; frame < 120 && stillOpen(); ++frame) {
            world.harness().step();
        }
    }
    void closeShop() {
        ShopDialog* dialog = shop();
        // A fatal assertion leaves only this helper; the calling test carries on after it.
        ASSERT_NE(dialog, nullptr);
        dialog->backCallback(nullptr);
        // Looks the shop up again each frame and leaves `dialog` alone, because the node may be
        // gone once it has closed.
        waitUntilClosed([this] { return shop() != nullptr; });
    }

    MenuWorld world;
};

// Each row opens its own world, as the sound setting and the running music must be in place before
// the menu is built. The fixture's `world` is not opened here.
TEST_F(MainMenuSceneTest, MusicStartsOnceAtTheVolumeOfTheSoundSettingAndTheWinTuneStops) {
    struct Case {
        const char* what;
        bool soundOn;
        bool musicPlaying;
        float volume;
    };
    // With the sound off the music is still expected to run, looped at volume 0, so the two
    // settings differ in volume alone.
    const Case cases[] = {
        {"sound on, no music yet", true, false, 0.5f},
        {"sound off, no music yet", false, false, 0.0f},
        {"sound on, music already running", true, true, 0.5f},
        {"sound off, music already running", false, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuWorld caseWorld;
        caseWorld.info().soundOn = c.soundOn;
        if (c.musicPlaying) {
            // Started at volume 1.0, which no row expects: finding 0.5 or 0.0 later proves that
            // the menu set the volume of music already running.
            AudioID::game_music_id = lx::AudioEngine::play2d("background_music.mp3", true, 1.0f);
        }
        const int earlierMusic = AudioID::game_music_id;
        AudioID::win_music_id = lx::AudioEngine::play2d("win.mp3");
        // Kept apart because opening the menu resets win_music_id to -1, and the old id is needed
        // to see that the sound itself is gone.
        const int winTune = AudioID::win_music_id;

        caseWorld.openMenu();
        const auto& sounds = caseWorld.harness().audio().sounds();
        // One play in every row: the menu's own when there was no music, or the one started above
        // when there was, in which case the menu must add none.
        EXPECT_EQ(caseWorld.harness().audio().playCount("background_music.mp3"), 1u);
        if (c.musicPlaying) {
            EXPECT_EQ(AudioID::game_music_id, earlierMusic);
        }
        ASSERT_EQ(sounds.count(AudioID::game_music_id), 1u);
        EXPECT_TRUE(sounds.at(AudioID::game_music_id).loop);
        EXPECT_FLOAT_EQ(sounds.at(AudioID::game_music_id).volume, c.volume);
        EXPECT_EQ(sounds.count(winTune), 0u);
        EXPECT_EQ(AudioID::win_music_id, -1);
    }
}

TEST_F(MainMenuSceneTest, ButtonsHangBelowTheLogoAndInTheCornersAndTheDragonSlidesIn) {
    MainMenuScene* menu = open();
    const lx::Size visible = world.harness().director().getVisibleSize();
    const float logoBottom = menu->getLandscape()->getLogo()->getBoundingBox().getMinY();
    // The play button's height follows the logo's lower edge: with that edge at 1000 the button
    // would sit at 730.
    EXPECT_FLOAT_EQ(menu->getPlayItem()->getPositionY(), 0.73f * logoBottom);
    EXPECT_LT(menu->getShopItem()->getBoundingBox().getMaxY(), menu->getPlayItem()->getBoundingBox().getMinY());
    EXPECT_GT(menu->getSettingsItem()->getBoundingBox().getMinY(), 0.5f * visible.height);
    EXPECT_LT(menu->getLeadersItem()->getBoundingBox().getMaxY(), 0.5f * visible.height);
    EXPECT_GT(menu->getLeadersItem()->getBoundingBox().getMaxX(), 0.9f * visible.width);
    // No step comes after open(), so the slide in has to be finished by the time openMenu()
    // returns.
    EXPECT_FLOAT_EQ(dragonX(), 0.2f * visible.width);
    EXPECT_FLOAT_EQ(menu->getDragon()->getPositionY(), 0.11f * visible.height);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(world.harness().logLines().empty()) << world.harness().logLines().front();
}

// A plain TEST without the fixture, because each shape needs a MenuWorld created with that frame
// size.
TEST(MainMenuLayoutTest, TheButtonsStayOnScreenBelowTheLogoAtEveryShape) {
    struct Case {
        lx::Size frame;
        bool logoShrinks;
    };
    // Width over height is about 1.33, 1.78, 2.37 and 0.75; only the widest, 2560 by 1080, leaves
    // too little height for the logo at full scale.
    for (const Case& c :
         {Case{{2048, 1536}, false}, Case{{1920, 1080}, false}, Case{{2560, 1080}, true}, Case{{1536, 2048}, false}}) {
        SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height));
        MenuWorld world(c.frame);
        MainMenuScene* menu = world.openMenu();
        const lx::Sprite* logo = menu->getLandscape()->getLogo();
        const lx::Rect play = menu->getPlayItem()->getBoundingBox();
        const lx::Rect shop = menu->getShopItem()->getBoundingBox();
        EXPECT_GE(shop.getMinY(), 0.0f);
        EXPECT_LT(shop.getMaxY(), play.getMinY());
        EXPECT_LT(play.getMaxY(), logo->getBoundingBox().getMinY());
        // Compares both ways: a logo that shrinks where it should not fails just like one that
        // stays large.
        EXPECT_EQ(logo->getScale() < 1.0f, c.logoShrinks);
        // The bounding box already includes the scale, so the same 0.73 holds for a shrunken logo.
        EXPECT_FLOAT_EQ(menu->getPlayItem()->getPositionY(), 0.73f * logo->getBoundingBox().getMinY());
    }
}

// The menu the window shows now: a window of a new shape gets a new one.
MainMenuScene* runningMenu(lx::TestHarness& harness) {
    return dynamic_cast<MainMenuScene*>(harness.findByName(MainMenuScene::kNodeName));
}

// Returns void because ASSERT_NE needs that. The menu is found by name on each call, so this works
// whether a resize replaced the scene or rebuilt it in place.
void expectBuiltForTheScreen(lx::TestHarness& harness) {
    MainMenuScene* menu = runningMenu(harness);
    ASSERT_NE(menu, nullptr);
    const lx::Size screen = harness.director().getVisibleSize();
    const lx::Rect view(0.0f, 0.0f, screen.width, screen.height);
    EXPECT_EQ(menu->getLandscape()->getContentSize(), screen);
    for (const MyMenuItem* item :
         {menu->getPlayItem(), menu->getShopItem(), menu->getSettingsItem(), menu->getLeadersItem()}) {
        const lx::Rect box = item->getBoundingBox();
        // Two opposite corners are enough: if both lie in the view, the whole upright box does.
        EXPECT_TRUE(view.containsPoint(lx::Vec2(box.getMinX(), box.getMinY())) &&
                    view.containsPoint(lx::Vec2(box.getMaxX(), box.getMaxY())))
            << item->getName() << " at " << box.getMinX() << ", " << box.getMinY();
    }
    EXPECT_LT(menu->getPlayItem()->getBoundingBox().getMaxY(),
              menu->getLandscape()->getLogo()->getBoundingBox().getMinY());
}

TEST_F(MainMenuSceneTest, AResizedWindowGetsAMenuBuiltForItsNewShape) {
    // The returned pointer is dropped on purpose, since a resize with no dialog open may replace
    // this scene.
    open();
    for (const lx::Size frame : {lx::Size(1920, 1080), lx::Size(768, 1024), lx::Size(2560, 1080)}) {
        SCOPED_TRACE(testing::Message() << frame.width << " x " << frame.height);
        world.harness().director().getOpenGLView()->setFrameSize(frame.width, frame.height);
        // The new size takes effect while frames run, so the check has to come after some.
        world.harness().advance(0.1f);
        expectBuiltForTheScreen(world.harness());
    }
}

// The level selection over the menu stays open through the resize and refits; the menu behind
// it is built anew at once (it once waited for the dialog to close, and the old screen showed
// below the dialog with a black band), still covered, and comes back when the dialog closes.
TEST_F(MainMenuSceneTest, AResizeUnderAnOpenDialogRebuildsTheMenuBehindItAtOnce) {
    MainMenuScene* menu = open();
    world.harness().tapNode(menu->getPlayItem());
    world.harness().advance(1.0f);
    ASSERT_NE(selection(), nullptr);
    for (const lx::Size frame : {lx::Size(1024, 1024), lx::Size(2560, 1080), lx::Size(768, 1024)}) {
        SCOPED_TRACE(testing::Message() << frame.width << " x " << frame.height);
        world.harness().director().getOpenGLView()->setFrameSize(frame.width, frame.height);
        world.harness().advance(0.1f);
        // With a dialog open the scene object must stay the same, since the dialog is its child.
        // That keeps `menu` valid through the loop, while its parts are fetched again through the
        // getters after each rebuild.
        ASSERT_EQ(runningMenu(world.harness()), menu) << "the open dialog is not thrown away";
        ASSERT_NE(selection(), nullptr);
        expectBuiltForTheScreen(world.harness());
        EXPECT_FALSE(menu->getMainMenu()->isEnabled());
        EXPECT_FALSE(menu->getMainMenu()->isVisible());
        // The rebuilt dragon must start off screen as well; at its resting place it would show
        // beside the dialog.
        EXPECT_LT(dragonX(), 0.0f);
        EXPECT_GT(selection()->getLocalZOrder(), menu->getLandscape()->getLocalZOrder()) << "the dialog stays on top";
        // The dialog's first child is taken as its board; its top edge may be at most one point
        // off the top of the screen.
        const lx::Rect board = selection()->getChildren().front()->getBoundingBox();
        const lx::Size screen = world.harness().director().getVisibleSize();
        EXPECT_NEAR(board.getMaxY(), screen.height, 1.0f) << "the board hangs from the new screen's top";
    }

    selection()->backCallback(nullptr);
    // Passes true because selection() is already null when the flight out begins, whereas the menu
    // is uncovered only at its end.
    waitUntilClosed([this] { return selection(true) != nullptr; });
    world.harness().advance(MainMenuScene::kDragonSeconds);
    EXPECT_TRUE(menu->getMainMenu()->isEnabled());
    EXPECT_TRUE(menu->getMainMenu()->isVisible());
    // The width is read now, after the last resize, so the dragon must rest at the place for the
    // new shape and not the first one.
    EXPECT_FLOAT_EQ(dragonX(), 0.2f * world.harness().director().getVisibleSize().width);
}

TEST_F(MainMenuSceneTest, DropsTheLargeTileSheetsTheLevelSelectionLoaded) {
    auto* frames = lx::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("tile2.plist"));
    // Shows the sheet really was loaded; without this, its absence after open() would prove
    // nothing.
    ASSERT_NE(frames->getSpriteFrameByName("tiles_face_2_0.png"), nullptr);
    open();
    EXPECT_EQ(frames->getSpriteFrameByName("tiles_face_2_0.png"), nullptr);
    // The menu's own frames must survive, so emptying the whole cache would fail here.
    EXPECT_NE(frames->getSpriteFrameByName("logo.png"), nullptr);
}

TEST_F(MainMenuSceneTest, PlayOpensTheLevelSelectionOverTheCoveredMenuUntilItCloses) {
    MainMenuScene* menu = open();
    const float home = dragonX();
    world.harness().tapNode(menu->getPlayItem());
    world.harness().advance(1.0f);
    ASSERT_NE(selection(), nullptr);
    EXPECT_FALSE(menu->getMainMenu()->isEnabled());
    // Buttons off but in sight beside or below the board looked pressable on wide screens.
    for (const lx::Node* part :
         {static_cast<const lx::Node*>(menu->getMainMenu()), static_cast<const lx::Node*>(menu->getGearFace())}) {
        EXPECT_FALSE(part->isVisible());
    }
    EXPECT_LT(dragonX(), 0.0f);

    selection()->backCallback(nullptr);
    waitUntilClosed([this] { return selection(true) != nullptr; });
    // Checked before any further advance: the buttons and the gear return in the frame the dialog
    // goes, while the dragon still needs its slide.
    EXPECT_TRUE(menu->getMainMenu()->isEnabled());
    EXPECT_TRUE(menu->getMainMenu()->isVisible());
    EXPECT_TRUE(menu->getGearFace()->isVisible());
    world.harness().advance(MainMenuScene::kDragonSeconds);
    EXPECT_FLOAT_EQ(dragonX(), home);
}

TEST_F(MainMenuSceneTest, TheDragonRestsOutOfSightUnderADialogAndGoesOnFromTheSamePose) {
    MainMenuScene* menu = open();
    auto* dragon = dynamic_cast<lx::SkeletonNode*>(menu->getDragon());
    ASSERT_NE(dragon, nullptr);
    // The duration is the divisor of the fmod below and must not be zero.
    ASSERT_GT(dragon->getDuration(), 0.0f);
    world.harness().tapNode(menu->getPlayItem());
    // Lets the slide out finish, with 0.1 s to spare, before the dragon is expected to be hidden
    // and its pose is read.
    world.harness().advance(MainMenuScene::kDragonSeconds + 0.1f);
    EXPECT_FALSE(dragon->isVisible());
    const float pose = dragon->getCurrentTime();
    world.harness().advance(2.0f);
    EXPECT_EQ(dragon->getCurrentTime(), pose) << "no bone moves while the level selection covers it";

    selection()->backCallback(nullptr);
    waitUntilClosed([this] { return selection(true) != nullptr; });
    EXPECT_TRUE(dragon->isVisible());
    world.harness().advance(0.25f);
    const float duration = dragon->getDuration();
    // The animation loops, so its time may have wrapped. With a duration of 2.0, a pose of 1.9 and
    // a current time of 0.1, this gives 0.1 - 1.9 + 2.0 = 0.2 s of movement.
    const float onFrom = std::fmod(dragon->getCurrentTime() - pose + duration, duration);
    EXPECT_GT(onFrom, 0.0f) << "it moves again";
    EXPECT_LT(onFrom, 0.5f) << "from the pose it rested in";
    world.harness().advance(MainMenuScene::kDragonSeconds);
    EXPECT_FLOAT_EQ(dragonX(), 0.2f * world.harness().director().getVisibleSize().width);
}

TEST_F(MainMenuSceneTest, PlayWithThePanelDownRaisesItFirst) {
    MainMenuScene* menu = open();
    world.dropPanel();
    SettingsPanel* panel = menu->getSettingsPanel();
    ASSERT_TRUE(panel->isOpen());
    world.harness().tapNode(menu->getPlayItem());
    // isOpen() changes at the tap itself; the panel's position catches up only during the advance
    // that follows.
    EXPECT_FALSE(panel->isOpen());
    world.harness().advance(0.35f);
    EXPECT_TRUE(panel->getPosition().distance(panel->getUpPosition()) < 0.01f);
    EXPECT_NE(selection(), nullptr);
}

TEST_F(MainMenuSceneTest, TheShopDuringTheDropStillRaisesThePanelAndTurnsTheGearBack) {
    MainMenuScene* menu = open();
    world.harness().tapNode(menu->getSettingsItem());
    // Stops in the middle of the drop, when a second tap on the gear would be ignored. The shop
    // button must work even then, or the panel would stay down under the shop.
    world.harness().advance(0.1f);
    world.harness().tapNode(menu->getShopItem());
    EXPECT_FALSE(menu->getSettingsPanel()->isOpen());
    world.harness().advance(0.35f);
    EXPECT_TRUE(menu->getSettingsPanel()->getPosition().distance(menu->getSettingsPanel()->getUpPosition()) < 0.01f);
    // The gear was only part of the way through its turn and has to unwind from there to 0.
    EXPECT_NEAR(menu->getGearFace()->getRotation(), 0.0f, 0.01f);
}

TEST_F(MainMenuSceneTest, TheShopCoversTheMenuUntilItClosesAndTheDragonComesBack) {
    MainMenuScene* menu = open();
    const float home = dragonX();
    world.harness().tapNode(menu->getShopItem());
    world.harness().advance(1.0f);
    ASSERT_NE(shop(), nullptr);
    EXPECT_FALSE(menu->getMainMenu()->isEnabled());
    EXPECT_LT(dragonX(), 0.0f);

    closeShop();
    // Needed because waitUntilClosed() also returns when its frames run out.
    EXPECT_EQ(shop(), nullptr);
    EXPECT_TRUE(menu->getMainMenu()->isEnabled());
    world.harness().advance(MainMenuScene::kDragonSeconds);
    EXPECT_FLOAT_EQ(dragonX(), home);
}

// The level selection's add-coins button: it starts closing, the shop opens 0.4 s later, and
// the selection's closing function runs while the shop is up. The menu stays covered until the
// last dialog closes.
TEST_F(MainMenuSceneTest, AShopFromTheLevelSelectionKeepsTheMenuCoveredUntilTheLastDialogCloses) {
    MainMenuScene* menu = open();
    const float home = dragonX();
    world.harness().tapNode(menu->getPlayItem());
    world.harness().advance(1.0f);
    ASSERT_NE(selection(), nullptr);
    selection()->buyCallback(nullptr);
    world.harness().advance(1.0f);
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(selection(), nullptr);
    // This flag tells a shop reached from the level selection from one opened on the menu; here
    // closing the shop leads back to a new selection.
    EXPECT_TRUE(menu->isShopFromSelection());
    EXPECT_FALSE(menu->getMainMenu()->isEnabled());
    EXPECT_LT(dragonX(), 0.0f);

    closeShop();
    EXPECT_FALSE(menu->isShopFromSelection());
    world.harness().advance(1.0f);
    ASSERT_NE(selection(), nullptr) << "a fresh level selection opens";
    // Between the two dialogs the menu must not be given back: its buttons stay off and the dragon
    // stays away.
    EXPECT_FALSE(menu->getMainMenu()->isEnabled());
    EXPECT_LT(dragonX(), 0.0f);

    selection()->backCallback(nullptr);
    waitUntilClosed([this] { return selection(true) != nullptr; });
    world.harness().advance(MainMenuScene::kDragonSeconds);
    EXPECT_TRUE(menu->getMainMenu()->isEnabled());
    EXPECT_FLOAT_EQ(dragonX(), home);
}

// A level's buy with too few coins leads to the shop with its coins offer marked (it pulses,
// and Enter watches it); the add-coins button's shop marks nothing.
TEST_F(MainMenuSceneTest, ABuyWithTooFewCoinsOpensTheShopOnItsCoinsOffer) {
    // Set before open(), so the menu and the level selection start out with these values.
    world.info().firstRun = false;
    world.info().coins = 1;
    MainMenuScene* menu = open();
    world.harness().tapNode(menu->getPlayItem());
    world.harness().advance(1.0f);
    ASSERT_NE(selection(), nullptr);
    lx::Node* buy = nullptr;
    for (lx::Node* button : selection()->getLevelTable()->getBuyMenu(0)->getChildren()) {
        // Keeps the last child with tag 4, or null if there is none, which the assertion below
        // catches.
        buy = button->getTag() == 4 ? button : buy;
    }
    ASSERT_NE(buy, nullptr);
    world.harness().tapNode(buy);
    // Long enough for the selection to close, for the shop to open after its delay and for the
    // offer to be marked.
    world.harness().advance(1.5f);
    ASSERT_NE(shop(), nullptr);
    lx::MenuItem* marked = shop()->getMarkedOffer();
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->getName(), ShopDialog::kCoinsOffer);
    // The scale is sampled twice, 0.3 s apart; a still offer would give the same value both times.
    const float scale = marked->getScale();
    world.harness().advance(0.3f);
    EXPECT_NE(marked->getScale(), scale) << "the marked offer pulses";
    auto* focus = shop()->getChildByName<lx::MenuFocus*>(lx::MenuFocus::kNodeName);
    ASSERT_NE(focus, nullptr);
    world.harness().key(lx::KeyCode::Tab);
    EXPECT_EQ(focus->getFocusedItem(), marked) << "the ring starts on it";
    // The refused buy must not take the one coin.
    EXPECT_EQ(world.info().coins, 1);

    closeShop();
    world.harness().advance(1.0f);
    ASSERT_NE(selection(), nullptr);
    selection()->buyCallback(nullptr);
    world.harness().advance(1.0f);
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(shop()->getMarkedOffer(), nullptr);
}

TEST_F(MainMenuSceneTest, TheLeaderboardOpensOverTheMenuAndKeysDoNotReachThroughIt) {
    MainMenuScene* menu = open();
    world.harness().tapNode(menu->getLeadersItem());
    ASSERT_NE(world.harness().findByName("LeaderboardOverlay"), nullptr);
    // On the uncovered menu Enter is play, so a level selection appearing here would mean the key
    // got through the overlay.
    world.harness().key(lx::KeyCode::Enter);
    world.harness().advance(0.5f);
    EXPECT_EQ(selection(), nullptr);
    world.harness().tap(1024, 700);
    world.harness().advance(0.2f);
    EXPECT_EQ(world.harness().findByName("LeaderboardOverlay"), nullptr);
    EXPECT_TRUE(menu->getMainMenu()->isEnabled());
}

// Escape works the settings as the gear does: down, up again, and not while a move is on.
TEST_F(MainMenuSceneTest, EscapeDropsAndRaisesThePanelAndEnterIsPlay) {
    MainMenuScene* menu = open();
    SettingsPanel* panel = menu->getSettingsPanel();
    world.harness().key(lx::KeyCode::Back);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(world.harness().audio().playCount("btn_clicked.mp3"), 1u);
    // Pressed with no time in between, so the drop has barely begun.
    world.harness().key(lx::KeyCode::Back);
    EXPECT_TRUE(panel->isOpen()) << "a second press during the drop is ignored, as a gear tap is";
    world.harness().advance(1.0f);
    EXPECT_TRUE(panel->getPosition().distance(panel->getDownPosition()) < 0.01f);

    world.harness().key(lx::KeyCode::Back);
    EXPECT_FALSE(panel->isOpen());
    world.harness().advance(0.5f);
    EXPECT_TRUE(panel->getPosition().distance(panel->getUpPosition()) < 0.01f);
    // The remainder accepts a gear that turned back to 0 as well as one that went on to a full
    // 360.
    EXPECT_FLOAT_EQ(std::fmod(menu->getGearFace()->getRotation(), 360.0f), 0.0f) << "the gear turned back";

    world.harness().key(lx::KeyCode::Enter);
    EXPECT_NE(selection(), nullptr);
    world.harness().advance(1.0f);
    world.harness().key(lx::KeyCode::Back);
    world.harness().advance(1.0f);
    EXPECT_FALSE(panel->isOpen()) << "Escape over the level selection does not reach the menu behind it";
}

// Tab goes round the menu's buttons in reading order from play, skipping the raised panel's switch; Enter
// presses the one in focus; the leaderboard closes with Escape.
TEST_F(MainMenuSceneTest, TabAndEnterReachEveryButtonAndEscapeClosesTheLeaderboard) {
    MainMenuScene* menu = open();
    auto* focus = dynamic_cast<lx::MenuFocus*>(menu->getChildByName(lx::MenuFocus::kNodeName));
    ASSERT_NE(focus, nullptr);
    std::vector<lx::MenuItem*> seen;
    // Five presses for four buttons: the fifth has to wrap round to play again.
    for (int press = 0; press < 5; ++press) {
        world.harness().key(lx::KeyCode::Tab);
        seen.push_back(focus->getFocusedItem());
    }
    const std::vector<lx::MenuItem*> expected = {menu->getPlayItem(), menu->getShopItem(), menu->getLeadersItem(),
                                                 menu->getSettingsItem(), menu->getPlayItem()};
    EXPECT_EQ(seen, expected);

    const lx::KeyModifiers shift{true, false, false};
    // Backwards from play, the first press wraps to settings and the second reaches the
    // leaderboard button.
    world.harness().key(lx::KeyCode::Tab, shift);
    world.harness().key(lx::KeyCode::Tab, shift);
    EXPECT_EQ(focus->getFocusedItem(), menu->getLeadersItem());
    world.harness().key(lx::KeyCode::Enter);
    ASSERT_NE(world.harness().findByName("LeaderboardOverlay"), nullptr);
    world.harness().key(lx::KeyCode::Back);
    world.harness().advance(0.2f);
    EXPECT_EQ(world.harness().findByName("LeaderboardOverlay"), nullptr);
    EXPECT_TRUE(menu->getMainMenu()->isEnabled());

    world.harness().key(lx::KeyCode::Up);  // from the leaderboard button up to the settings one
    world.harness().key(lx::KeyCode::Space);
    world.harness().advance(1.5f);
    EXPECT_TRUE(menu->getSettingsPanel()->isOpen());
    world.harness().key(lx::KeyCode::Back);
    world.harness().advance(1.5f);
    EXPECT_FALSE(menu->getSettingsPanel()->isOpen());
}

// The keys move over what can be seen: the four buttons, and the sound switch only while the
// panel is down.
TEST_F(MainMenuSceneTest, TheKeysReachTheSoundSwitchOnlyWhileThePanelIsDown) {
    MainMenuScene* menu = open();
    auto* focus = menu->getChildByName<lx::MenuFocus*>(lx::MenuFocus::kNodeName);
    ASSERT_NE(focus, nullptr);
    MyMenuItem* sound = menu->getSettingsPanel()->getSoundSwitch();
    // Asks for the list again at each call, because it changes as the panel moves.
    auto reachable = [&](const lx::MenuItem* item) {
        const auto items = focus->focusableItems();
        return std::find(items.begin(), items.end(), item) != items.end();
    };
    // Play, shop, settings and leaderboard; a fifth item would be the switch on the raised panel.
    EXPECT_EQ(focus->focusableItems().size(), 4u);
    EXPECT_FALSE(reachable(sound));
    world.dropPanel();
    EXPECT_TRUE(reachable(sound));
    world.harness().key(lx::KeyCode::Back);
    world.harness().advance(0.5f);
    EXPECT_FALSE(reachable(sound));
    EXPECT_TRUE(reachable(menu->getPlayItem()));
}

// Enter opens the level selection on the bare menu, so its absence shows that the covered menu
// takes no keys.
TEST_F(MainMenuSceneTest, EnterDoesNothingWhileTheShopCoversTheMenu) {
    MainMenuScene* menu = open();
    world.harness().tapNode(menu->getShopItem());
    world.harness().advance(1.0f);
    world.harness().key(lx::KeyCode::Enter);
    world.harness().advance(0.5f);
    EXPECT_EQ(selection(), nullptr);
    EXPECT_NE(shop(), nullptr);
}

// The two gear sprites are placed apart from the button, so they have to follow its pressed state:
// 5 points down while it is held and exactly back on release.
TEST_F(MainMenuSceneTest, TheGearSinksWithThePressedSettingsButton) {
    MainMenuScene* menu = open();
    const float faceY = menu->getGearFace()->getPositionY();
    const float backY = menu->getGearBack()->getPositionY();
    const lx::Vec2 button = MenuWorld::centreOf(menu->getSettingsItem());
    world.harness().touchDown(button.x, button.y);
    // The gear follows on the next frame, not within the touch call itself.
    world.harness().step();
    EXPECT_FLOAT_EQ(menu->getGearFace()->getPositionY(), faceY - 5.0f);
    EXPECT_FLOAT_EQ(menu->getGearBack()->getPositionY(), backY - 5.0f);
    world.harness().touchUp(button.x, button.y);
    world.harness().step();
    EXPECT_FLOAT_EQ(menu->getGearFace()->getPositionY(), faceY);
    EXPECT_FLOAT_EQ(menu->getGearBack()->getPositionY(), backY);
}

TEST_F(MainMenuSceneTest, ASecondGearTapWhileThePanelMovesIsIgnored) {
    MainMenuScene* menu = open();
    SettingsPanel* panel = menu->getSettingsPanel();
    world.harness().tapNode(menu->getSettingsItem());
    world.harness().advance(0.1f);
    world.harness().tapNode(menu->getSettingsItem());
    EXPECT_TRUE(panel->isOpen());
    // An ignored tap makes no click either, so the count tells accepted taps from ignored ones.
    EXPECT_EQ(world.harness().audio().playCount("btn_clicked.mp3"), 1u);
    world.harness().advance(0.6f);
    EXPECT_TRUE(panel->getPosition().distance(panel->getDownPosition()) < 0.01f);
    // Fully down, the gear has turned three quarters of a circle, and raising the panel takes it
    // back to 0.
    EXPECT_NEAR(menu->getGearFace()->getRotation(), 270.0f, 0.01f);

    world.harness().tapNode(menu->getSettingsItem());
    EXPECT_FALSE(panel->isOpen());
    world.harness().advance(0.35f);
    EXPECT_TRUE(panel->getPosition().distance(panel->getUpPosition()) < 0.01f);
    EXPECT_NEAR(menu->getGearFace()->getRotation(), 0.0f, 0.01f);
    // Three taps in all but two clicks, as the one during the drop did not count.
    EXPECT_EQ(world.harness().audio().playCount("btn_clicked.mp3"), 2u);
}

}  // namespace
