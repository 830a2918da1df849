/*
 * Exercises the settings panel that drops over the main menu: the sound switch, the row of
 * language flags and the way that row scrolls. A test opens the menu and drops the panel through
 * MenuWorld, touches it by screen points and reads the result from the panel, the headless audio,
 * I18n and GameInfo. What was saved is checked either by whether the progress file has bytes or by
 * dropping GameInfo and loading it again. The panel belongs to the menu opened last, so helpers
 * that look up flags need an open menu.
 */
#include "menus/SettingsPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "MenuWorld.h"
#include "engine/Label.h"
#include "engine/Platform.h"
#include "i18n/I18n.h"
#include "menus/MainMenuScene.h"
#include "progress/GameInfo.h"
#include "ui/AudioID.h"

namespace {

class SettingsPanelTest : public testing::Test {
protected:
    SettingsPanel* openPanel() {
        MainMenuScene* menu = world.openMenu();
        world.dropPanel();
        return menu->getSettingsPanel();
    }
    // Flags are children of the language row, named by their language code. The result is null for
    // a code that has no flag sprite.
    lx::Sprite* flag(const std::string& code) {
        return dynamic_cast<lx::Sprite*>(world.menu()->getSettingsPanel()->getLanguageRow()->getChildByName(code));
    }
    lx::Vec2 flagPoint(const std::string& code) { return MenuWorld::centreOf(flag(code)); }
    // at() throws when the current music id has no sound, so the menu must be open and its music
    // started before this is called.
    float musicVolume() { return world.harness().audio().sounds().at(AudioID::game_music_id).volume; }
    size_t clicks() { return world.harness().audio().playCount("btn_clicked.mp3"); }
    // The stored progress as the next launch reads it.
    void reload() {
        GameInfo::destroyInstance();
        // The language is first moved to English, so any other language seen after the load can
        // only have come from the stored progress.
        I18n::getInstance()->setLanguage("en");
        GameInfo::getInstance();
    }
    // The caption is a label among the children of the play item's normal image. An empty string
    // means that none was found.
    static std::string playText(MainMenuScene* menu) {
        for (lx::Node* child : menu->getPlayItem()->getNormalImage()->getChildren()) {
            if (auto* label = dynamic_cast<lx::Label*>(child)) {
                return label->getString();
            }
        }
        return "";
    }

    MenuWorld world;
};

TEST_F(SettingsPanelTest, TheSoundSwitchSavesAndClicksOnlyWhenItTurnsSoundOn) {
    SettingsPanel* panel = openPanel();
    ASSERT_TRUE(world.info().soundOn);
    const size_t before = clicks();

    world.harness().tapNode(panel->getSoundSwitch());
    EXPECT_FALSE(world.info().soundOn);
    EXPECT_FLOAT_EQ(musicVolume(), 0.0f);
    // Switching off is silent, so the count stays; switching on below adds exactly one click.
    EXPECT_EQ(clicks(), before);
    reload();
    EXPECT_FALSE(GameInfo::getInstance()->soundOn);

    world.harness().tapNode(panel->getSoundSwitch());
    EXPECT_TRUE(GameInfo::getInstance()->soundOn);
    EXPECT_FLOAT_EQ(musicVolume(), 0.5f);
    EXPECT_EQ(clicks(), before + 1);
    reload();
    EXPECT_TRUE(GameInfo::getInstance()->soundOn);
}

TEST_F(SettingsPanelTest, AFlagTapSwitchesTheLanguageSavesItAndRelabelsPlay) {
    SettingsPanel* panel = openPanel();
    const std::string english = playText(world.menu());
    world.harness().tap(flagPoint("ja"));
    EXPECT_EQ(I18n::getInstance()->getLanguage(), "ja");
    EXPECT_NE(playText(world.menu()), english);
    EXPECT_EQ(playText(world.menu()), I18n::getInstance()->getTranslate("menu_play"));
    // Gives the marker time to reach the chosen flag before its position is compared.
    world.harness().advance(0.3f);
    EXPECT_EQ(panel->getMarker()->getPosition(), flag("ja")->getPosition());

    reload();
    EXPECT_EQ(I18n::getInstance()->getLanguage(), "ja");
}

TEST_F(SettingsPanelTest, TheCurrentLanguagesFlagSavesTheSameLanguageAgain) {
    openPanel();
    // The file is still empty here, so bytes found after the tap prove that choosing the language
    // already in use saves as well.
    ASSERT_TRUE(world.base.progressFileBytes().empty());
    world.harness().tap(flagPoint("en"));
    EXPECT_EQ(I18n::getInstance()->getLanguage(), "en");
    EXPECT_FALSE(world.base.progressFileBytes().empty());
}

TEST_F(SettingsPanelTest, ATouchThatTravelsFiftyPointsIsNoTap) {
    struct Case {
        float travel;
        bool switches;
    };
    // The limit itself no longer counts as a tap: 49 points still switch, 50 do not.
    for (const Case c : {Case{0.0f, true}, Case{49.0f, true}, Case{50.0f, false}, Case{80.0f, false}}) {
        SCOPED_TRACE("travel " + std::to_string(c.travel));
        // Each case needs a world of its own. The 50-point case relies on an empty progress file
        // and on the language no longer being the "de" that the 49-point case chose.
        MenuWorld caseWorld;
        caseWorld.openMenu();
        caseWorld.dropPanel();
        SettingsPanel* panel = caseWorld.menu()->getSettingsPanel();
        // From one side of the flag's centre to the other, ending on the flag.
        const lx::Vec2 centre = MenuWorld::centreOf(panel->getLanguageRow()->getChildByName("de"));
        // A travel of 50 goes from 25 left of the centre to 25 right of it. The touch ends on the
        // flag either way, so only the distance can decide.
        const lx::Vec2 start = centre - lx::Vec2(0.5f * c.travel, 0.0f);
        const lx::Vec2 end = centre + lx::Vec2(0.5f * c.travel, 0.0f);
        caseWorld.harness().touchDown(start.x, start.y);
        caseWorld.harness().touchMove(end.x, end.y);
        caseWorld.harness().touchUp(end.x, end.y);
        EXPECT_EQ(I18n::getInstance()->getLanguage() == "de", c.switches);
        EXPECT_EQ(caseWorld.base.progressFileBytes().empty(), !c.switches);
    }
}

TEST_F(SettingsPanelTest, AFlickGlidesLosingFivePercentOfItsSpeedAFrameAndStopsAtTheEnd) {
    SettingsPanel* panel = openPanel();
    lx::Node* row = panel->getLanguageRow();
    const float width = panel->getLanguageView().width;
    // The limits leave a margin of one hundredth of the window's width at either end. For a window
    // 1000 wide and a row 1600 long, the row's x runs from -490, showing its start, down to 490 -
    // 1600 = -1110, showing its end.
    const float rightmost = -0.49f * width;
    const float leftmost = 0.49f * width - row->getContentSize().width;
    ASSERT_LT(leftmost, rightmost);
    EXPECT_FLOAT_EQ(row->getPositionX(), rightmost);

    const lx::Vec2 start = MenuWorld::centreOf(panel);
    world.harness().drag(start, start + lx::Vec2(-600.0f, 0.0f), 5);
    world.harness().touchUp(start.x - 600.0f, start.y);
    // Read after the finger lifts and before another frame runs, so the single step below shows
    // exactly one frame's loss of speed.
    const float speed = panel->getVelocity();
    EXPECT_LT(speed, -100.0f);
    world.harness().step();
    EXPECT_FLOAT_EQ(panel->getVelocity(), speed * SettingsPanel::kGlideKeep);

    float previous = row->getPositionX();
    for (int frame = 0; frame < 300; ++frame) {
        world.harness().step();
        // Checked on every frame: the row may neither turn back nor pass its end, so a bounce at
        // the limit would fail here even if the row settled in the right place.
        ASSERT_LE(row->getPositionX(), previous);
        ASSERT_GE(row->getPositionX(), leftmost);
        previous = row->getPositionX();
    }
    EXPECT_FLOAT_EQ(row->getPositionX(), leftmost);

    world.harness().drag(start, start + lx::Vec2(600.0f, 0.0f), 5);
    world.harness().touchUp(start.x + 600.0f, start.y);
    world.harness().advance(5.0f);
    EXPECT_FLOAT_EQ(row->getPositionX(), rightmost);
}

TEST_F(SettingsPanelTest, AFlagScrolledOutOfTheWindowTakesNoTap) {
    SettingsPanel* panel = openPanel();
    const std::string last = I18n::getInstance()->supportedLanguages.back();
    const lx::Vec2 hidden = flagPoint(last);
    const lx::Vec2 panelCentre = MenuWorld::centreOf(panel);
    // Makes sure that the last flag really lies beyond the window's right edge. Otherwise the tap
    // would land on a visible flag and the test would prove nothing.
    ASSERT_GT(hidden.x, panelCentre.x + 0.5f * panel->getLanguageView().width);
    world.harness().tap(hidden);
    EXPECT_EQ(I18n::getInstance()->getLanguage(), "en");
}

TEST_F(SettingsPanelTest, TouchesOnTheMenuDoNothingWhileThePanelIsUp) {
    // The panel is deliberately not dropped here. The same flick that scrolls the row in a lowered
    // panel must leave it where it was.
    world.openMenu();
    SettingsPanel* panel = world.menu()->getSettingsPanel();
    const float rowX = panel->getLanguageRow()->getPositionX();
    const lx::Vec2 start(1024, 700);
    world.harness().drag(start, start + lx::Vec2(-600.0f, 0.0f), 5);
    world.harness().touchUp(start.x - 600.0f, start.y);
    world.harness().advance(1.0f);
    EXPECT_FLOAT_EQ(panel->getLanguageRow()->getPositionX(), rowX);
    EXPECT_EQ(clicks(), 0u);
}

TEST_F(SettingsPanelTest, ALanguageWithoutAFlagShowsNoMarkerUntilAFlagIsChosen) {
    // The language is set before the menu is opened, so the panel is built with a current language
    // that no flag stands for.
    lx::Platform::setLanguageOverride("it");
    I18n::getInstance()->setLanguage("it");
    SettingsPanel* panel = openPanel();
    EXPECT_FALSE(panel->getMarker()->isVisible());
    world.harness().tap(flagPoint("fr"));
    world.harness().advance(0.3f);
    EXPECT_TRUE(panel->getMarker()->isVisible());
    EXPECT_EQ(panel->getMarker()->getPosition(), flag("fr")->getPosition());
    EXPECT_EQ(I18n::getInstance()->getLanguage(), "fr");
    lx::Platform::setLanguageOverride("");
}

}  // namespace
