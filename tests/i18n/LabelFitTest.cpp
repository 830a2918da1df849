// Every text of every screen that carries texts fits its place in every language: nothing is
// cut, nothing reaches out of the picture it is drawn on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestWorld.h"
#include "TextScreens.h"
#include "board/MTilesManager.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "i18n/I18n.h"
#include "i18n/LabelFitCheck.h"

namespace {

class LabelFit : public testing::TestWithParam<std::string> {};

TEST_P(LabelFit, EveryTextFitsItsPlace) {
    for (const TextScreen& screen : textScreens()) {
        GameTestWorld world;
        I18n::getInstance()->setLanguage(GetParam());
        screen.open(world);
        world.harness().advance(0.2f);
        for (const std::string& misfit : LabelFitCheck::findMisfits(world.scene())) {
            ADD_FAILURE() << screen.name << ": " << misfit;
        }
        MTilesManager::getInstance()->endGame();
    }
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, LabelFit,
                         testing::Values("ar", "br", "de", "en", "es", "fr", "ja", "ko", "pl", "pt", "ru", "uk", "zh",
                                         "zh_TW"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The check itself finds what it is there to find.
TEST(LabelFitCheckTest, FindsACutTextAndATextWiderThanItsPlate) {
    GameTestWorld world;
    lx::Sprite* plate = lx::Sprite::create();
    plate->setContentSize(lx::Size(200, 80));
    world.scene()->addChild(plate);
    I18n* i18n = I18n::getInstance();
    i18n->loadMenuTranslate();
    lx::Label* fits = lx::Label::createWithTTF("Best", i18n->fontFile, 40);
    fits->setPosition(100, 40);
    plate->addChild(fits);
    EXPECT_TRUE(LabelFitCheck::findMisfits(world.scene()).empty());

    lx::Label* wide = lx::Label::createWithTTF("Your best time of all", i18n->fontFile, 40);
    wide->setPosition(100, 40);
    plate->addChild(wide);
    lx::Label* cut = lx::Label::createWithTTF("Unbreakablewordthatgoesonandon", i18n->fontFile, 40, lx::Size(60, 40));
    world.scene()->addChild(cut);
    const std::vector<std::string> misfits = LabelFitCheck::findMisfits(world.scene());
    ASSERT_EQ(misfits.size(), 2u);
    EXPECT_NE(misfits[0].find("Your best time of all"), std::string::npos);
    EXPECT_NE(misfits[1].find("Unbreakablewordthatgoesonandon"), std::string::npos);
}

// A counter is closed once the outline grows across the whole hole, at either art scale.
TEST(LabelFitCheckTest, CountsTheLetterHolesAnOutlineFills) {
    GameTestWorld world;
    I18n* i18n = I18n::getInstance();
    i18n->loadMenuTranslate();
    struct Case {
        const char* text;
        float fontSize;
        float outline;
        int closed;
    };
    const Case cases[] = {
        {"o", 200, 0, 0},    // no outline, nothing to fill
        {"o", 200, 6, 0},    // a thin outline leaves the hole open
        {"o", 200, 60, 1},   // a thick one fills it
        {"oo", 200, 60, 2},  // each letter's own
        {"l", 200, 60, 0},   // a letter without a hole
    };
    for (const Case& c : cases) {
        lx::Label* label = lx::Label::createWithTTF(c.text, i18n->fontFile, c.fontSize);
        if (c.outline > 0) {
            label->enableOutline(lx::Color4B(0, 0, 0, 255), c.outline);
        }
        world.scene()->addChild(label);
        for (float scale : LabelFitCheck::kArtScales) {
            EXPECT_EQ(LabelFitCheck::closedCounters(*label, scale), c.closed)
                << c.text << " outline " << c.outline << " at " << scale;
        }
    }
}

}  // namespace
