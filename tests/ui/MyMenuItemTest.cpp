/*
 * Checks menu buttons by building them through create and reading the finished node tree:
 * pictures, labels, icons, colours and positions. The tests steer the result through shared state,
 * namely the language in I18n and the hints and sound fields of GameInfo. Where a button already
 * exists, they change that state first and then call the matching refresh method on the same item.
 * Expected positions are worked out as fractions of the picture's own size, so they hold for
 * whatever size the sheets give.
 */
#include "ui/MyMenuItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestWorld.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "i18n/I18n.h"
#include "progress/GameInfo.h"

namespace {

// Looks at direct children only and returns the first in child order; a label nested deeper, such
// as the count inside the hint badge, needs a call on its own parent.
lx::Label* firstLabel(const lx::Node* node) {
    for (lx::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<lx::Label*>(child)) {
            return label;
        }
    }
    return nullptr;
}

// Compares frame pointers, not names, so it relies on the sprite having been given the very frame
// object the cache holds under that name.
bool showsFrame(const lx::Node* image, const std::string& frameName) {
    const auto* sprite = dynamic_cast<const lx::Sprite*>(image);
    return sprite != nullptr &&
           sprite->getSpriteFrame() == lx::SpriteFrameCache::getInstance()->findSpriteFrame(frameName);
}

// The badge is the frame's child showing "hint_count.png".
const lx::Node* findBadge(const lx::Node* image) {
    for (lx::Node* child : image->getChildren()) {
        if (showsFrame(child, "hint_count.png")) {
            return child;
        }
    }
    return nullptr;
}

// GoogleTest makes a new fixture for each test, so the language, hints and sound setting one test
// leaves behind do not reach the next.
class MyMenuItemTest : public testing::Test {
protected:
    GameTestWorld world;
};

TEST_F(MyMenuItemTest, EveryKindBuildsBothPicturesAndCallsBackWithItself) {
    // Runs over the enum's values from 0 up to the count, so a kind added before the count is
    // tested without a change here.
    for (int kind = 0; kind < MyMenuItemTypeCount; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // Declared inside the loop so that each kind starts from null and cannot pass on the
        // previous kind's tap.
        lx::Ref* tapped = nullptr;
        MyMenuItem* item = MyMenuItem::create(static_cast<MyMenuItemType>(kind), [&](lx::Ref* s) { tapped = s; });
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->getNormalImage(), nullptr);
        ASSERT_NE(item->getSelectedImage(), nullptr);
        EXPECT_EQ(item->getDisabledImage(), nullptr);
        EXPECT_GT(item->getContentSize().width, 0.0f);
        item->activate();
        EXPECT_EQ(tapped, item);
    }
    EXPECT_FALSE(world.harness().logContains("frame not found")) << "every frame comes from the sheets";
}

TEST_F(MyMenuItemTest, KindOutsideTheListGivesNothing) {
    // Drops what building the world may have logged, so the empty log expected at the end speaks
    // for the create calls alone.
    world.harness().clearLog();
    bool called = false;
    // The count itself is the first value past the end; the others lie further above and below the
    // range.
    for (int kind : {static_cast<int>(MyMenuItemTypeCount), MyMenuItemTypeCount + 5, -1}) {
        EXPECT_EQ(MyMenuItem::create(static_cast<MyMenuItemType>(kind), [&](lx::Ref*) { called = true; }), nullptr);
    }
    EXPECT_FALSE(called);
    EXPECT_TRUE(world.harness().logLines().empty());
}

TEST_F(MyMenuItemTest, PressedLabelsSinkByTheirKindsAmount) {
    struct Case {
        MyMenuItemType kind;
        const char* key;
        // How far the pressed label sits below its usual fraction of the height; with 0 it keeps
        // that fraction.
        float drop;
    };
    const Case cases[] = {{MenuPlay, "menu_play", 5},           {SelectGamePlay, "sgame_play", 5},
                          {SelectGameBuy, "sgame_buy", 0},      {PauseBack, "pause_back", 0},
                          {PauseRestart, "pause_restart", 0},   {PauseExit, "pause_exit", 0},
                          {GamePause, "game_pause", 5},         {EndLevelNext, "endlevel_next", 5},
                          {EndLevelShare, "endlevel_share", 8}, {HelpOk, "help_ok", 5}};
    I18n* i18n = I18n::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        MyMenuItem* item = MyMenuItem::create(c.kind, nullptr);
        ASSERT_NE(item, nullptr);
        const lx::Label* normal = firstLabel(item->getNormalImage());
        const lx::Label* pressed = firstLabel(item->getSelectedImage());
        ASSERT_NE(normal, nullptr);
        ASSERT_NE(pressed, nullptr);
        EXPECT_EQ(normal->getString(), i18n->getTranslate(c.key));
        const float factor = i18n->getFontDY(c.key);
        EXPECT_FLOAT_EQ(normal->getPositionY(), item->getNormalImage()->getContentSize().height * factor);
        // Measured on the pressed picture's own height, as the two pictures need not be equally
        // tall. With a height of 100, a factor of 0.5 and a drop of 8, the label belongs at 42.
        EXPECT_FLOAT_EQ(pressed->getPositionY(), item->getSelectedImage()->getContentSize().height * factor - c.drop);
        // The pause button also carries an icon, so its label stands right of the middle: at 120
        // on a picture 200 wide, where the other kinds have 100.
        EXPECT_FLOAT_EQ(normal->getPositionX(),
                        item->getNormalImage()->getContentSize().width * (c.kind == GamePause ? 0.6f : 0.5f));
    }
}

// A text beside an icon has the icon where its line begins: left, or right in Arabic.
TEST_F(MyMenuItemTest, IconsBesideTextsFollowTheReadingOrder) {
    struct Case {
        MyMenuItemType kind;
        const char* icon;
    };
    for (const char* language : {"en", "ar"}) {
        // Set before create, so that the item is laid out under this language from the start.
        I18n::getInstance()->setLanguage(language);
        const bool rightToLeft = std::string(language) == "ar";
        for (const Case& c : {Case{GamePause, "pause_ico.png"}, Case{GameBuyHint, "shop_ico.png"}}) {
            SCOPED_TRACE(testing::Message() << language << " " << c.icon);
            MyMenuItem* item = MyMenuItem::create(c.kind, nullptr);
            ASSERT_NE(item, nullptr);
            const lx::Node* image = item->getNormalImage();
            const lx::Node* icon = nullptr;
            for (lx::Node* child : image->getChildren()) {
                // A child that does not match leaves the earlier find in place, so the icon is
                // found wherever it stands among the children.
                icon = showsFrame(child, c.icon) ? child : icon;
            }
            const lx::Label* label = firstLabel(image);
            ASSERT_NE(icon, nullptr);
            ASSERT_NE(label, nullptr);
            // Compares two truths: in Arabic the icon must lie right of the label, in English it
            // must not.
            EXPECT_EQ(icon->getPositionX() > label->getPositionX(), rightToLeft);
        }
    }
}

// The tint lives in the node colour while the text colour stays white. White leaves the tint
// unchanged when the two are multiplied: 255 * 157 / 255 is 157.
TEST_F(MyMenuItemTest, PressedPauseLabelShowsTheTintColour) {
    MyMenuItem* item = MyMenuItem::create(PauseExit, nullptr);
    const lx::Label* pressed = firstLabel(item->getSelectedImage());
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->getTextColor(), lx::Color4B::WHITE);
    EXPECT_EQ(pressed->getColor(), lx::Color3B(157, 96, 52));
    EXPECT_EQ(item->getSelectedImage()->getColor(), lx::Color3B(157, 96, 52));
}

TEST_F(MyMenuItemTest, HintBadgeFollowsTheHintsLeft) {
    world.info().hints = 0;
    MyMenuItem* item = MyMenuItem::create(GameHint, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(findBadge(item->getNormalImage()), nullptr);
    EXPECT_EQ(findBadge(item->getSelectedImage()), nullptr);

    // The item was built without a badge, so the refresh has to add one to both pictures.
    world.info().hints = 12;
    item->refreshGameHint();
    const lx::Node* badge = findBadge(item->getNormalImage());
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(findBadge(item->getSelectedImage()), nullptr);
    const lx::Label* count = firstLabel(badge);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "12");
    const lx::Size frame = item->getNormalImage()->getContentSize();
    // On a picture 100 by 100 the badge belongs at 94, 94; the pressed one sits 5 lower, at 89.
    EXPECT_FLOAT_EQ(badge->getPositionX(), frame.width * 0.94f);
    EXPECT_FLOAT_EQ(badge->getPositionY(), frame.height * 0.94f);
    EXPECT_FLOAT_EQ(findBadge(item->getSelectedImage())->getPositionY(),
                    item->getSelectedImage()->getContentSize().height * 0.94f - 5.0f);

    // Going back to zero must remove the badges, not leave them showing a 0.
    world.info().hints = 0;
    item->refreshGameHint();
    EXPECT_EQ(findBadge(item->getNormalImage()), nullptr);
    EXPECT_EQ(findBadge(item->getSelectedImage()), nullptr);
}

TEST_F(MyMenuItemTest, HintCountSharesThePauseLabelsVerticalFactor) {
    // The only text defined here is game_pause, with a factor of 0.3, so the hint count has no
    // entry of its own to take a height from.
    const std::string file =
        "<language><font>NotoSans-Bold-LatinCyrillic.ttf</font>"
        "<text name=\"game_pause\" fs=\"44\" fdy=\"0.3\">Pause</text></language>";
    I18n::getInstance()->loadFromMemory(file.data(), file.size());
    world.info().hints = 3;
    MyMenuItem* hint = MyMenuItem::create(GameHint, nullptr);
    MyMenuItem* pause = MyMenuItem::create(GamePause, nullptr);
    const lx::Node* badge = findBadge(hint->getNormalImage());
    ASSERT_NE(badge, nullptr);
    // The same factor applies to different heights: the badge's own here, the whole button
    // picture's for the pause label.
    EXPECT_FLOAT_EQ(firstLabel(badge)->getPositionY(), badge->getContentSize().height * 0.3f);
    EXPECT_FLOAT_EQ(firstLabel(pause->getNormalImage())->getPositionY(),
                    pause->getNormalImage()->getContentSize().height * 0.3f);
}

TEST_F(MyMenuItemTest, SoundToggleShowsTheCurrentSetting) {
    world.info().soundOn = false;
    MyMenuItem* item = MyMenuItem::create(MenuSound, nullptr);
    EXPECT_TRUE(showsFrame(item->getNormalImage(), "btn_sound_off.png"));
    EXPECT_TRUE(showsFrame(item->getSelectedImage(), "btn_sound_off_clicked.png"));
    // The same item is kept, so the refresh itself must swap both pictures.
    world.info().soundOn = true;
    item->refreshMenuSound();
    EXPECT_TRUE(showsFrame(item->getNormalImage(), "btn_sound_on.png"));
    EXPECT_TRUE(showsFrame(item->getSelectedImage(), "btn_sound_on_clicked.png"));
}

TEST_F(MyMenuItemTest, LanguageRefreshRebuildsTheLabelInPlace) {
    MyMenuItem* play = MyMenuItem::create(MenuPlay, nullptr);
    play->setPosition(300, 400);
    const std::string english = firstLabel(play->getNormalImage())->getString();
    I18n::getInstance()->setLanguage("de");
    play->refreshMenuPlay();
    // The label is looked up again after the refresh, as a pointer from before might no longer be
    // the one shown. Differing from the English text proves that the next check is not met by an
    // unchanged label.
    EXPECT_NE(firstLabel(play->getNormalImage())->getString(), english);
    EXPECT_EQ(firstLabel(play->getNormalImage())->getString(), I18n::getInstance()->getTranslate("menu_play"));
    EXPECT_EQ(play->getPosition(), lx::Vec2(300, 400));
}

TEST_F(MyMenuItemTest, GetMoreHintsIsLabelAndIconWithADimmedPressedState) {
    MyMenuItem* item = MyMenuItem::create(GameBuyHint, nullptr);
    const lx::Node* normal = item->getNormalImage();
    const lx::Node* pressed = item->getSelectedImage();
    // Stops the test here if a child is missing, as the lines below index the children: label
    // first, icon second.
    ASSERT_EQ(normal->getChildrenCount(), 2u);
    ASSERT_EQ(pressed->getChildrenCount(), 2u);
    const auto* label = dynamic_cast<const lx::Label*>(normal->getChildren()[0]);
    const lx::Node* icon = normal->getChildren()[1];
    ASSERT_NE(label, nullptr);
    // The picture is exactly as wide as its parts, with no gap: a label of 120 and an icon of 40
    // make 160.
    EXPECT_FLOAT_EQ(normal->getContentSize().width, label->getContentSize().width + icon->getContentSize().width);
    EXPECT_FLOAT_EQ(icon->getPositionY(), normal->getContentSize().height * 0.5f);
    for (const lx::Node* part : pressed->getChildren()) {
        EXPECT_EQ(part->getColor(), lx::Color3B(100, 100, 100));
    }
}

}  // namespace
