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

// The parameter is the language code, so each language passes or fails as a test of its own.
class LabelFit : public testing::TestWithParam<std::string> {};

TEST_P(LabelFit, EveryTextFitsItsPlace) {
    for (const TextScreen& screen : textScreens()) {
        // A new world for each screen keeps nodes of the previous screen out of the search.
        GameTestWorld world;
        I18n::getInstance()->setLanguage(GetParam());
        screen.open(world);
        world.harness().advance(0.2f);
        for (const std::string& misfit : LabelFitCheck::findMisfits(world.scene())) {
            // Does not end the test, so one run lists the misfits of all screens in this language.
            ADD_FAILURE() << screen.name << ": " << misfit;
        }
        // The tile manager is a singleton and outlives the world, so its game is ended before the
        // next screen opens.
        MTilesManager::getInstance()->endGame();
    }
}

// The code doubles as the test's name, which works because the codes consist of letters and an
// underscore.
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
    // Called before fontFile is used for the labels below.
    i18n->loadMenuTranslate();
    lx::Label* fits = lx::Label::createWithTTF("Best", i18n->fontFile, 40);
    fits->setPosition(100, 40);
    plate->addChild(fits);
    // First proves that a fitting label is not reported, so the two findings below come from the
    // labels added later.
    EXPECT_TRUE(LabelFitCheck::findMisfits(world.scene()).empty());

    lx::Label* wide = lx::Label::createWithTTF("Your best time of all", i18n->fontFile, 40);
    wide->setPosition(100, 40);
    plate->addChild(wide);
    // A single word of 30 letters at size 40 has no space to wrap at and cannot fit into 60 x 40.
    lx::Label* cut = lx::Label::createWithTTF("Unbreakablewordthatgoesonandon", i18n->fontFile, 40, lx::Size(60, 40));
    world.scene()->addChild(cut);
    const std::vector<std::string> misfits = LabelFitCheck::findMisfits(world.scene());
    // Must stop the test on a wrong count, because the next lines index the list.
    ASSERT_EQ(misfits.size(), 2u);
    EXPECT_NE(misfits[0].find("Your best time of all"), std::string::npos);
    EXPECT_NE(misfits[1].find("Unbreakablewordthatgoesonandon"), std::string::npos);
}

}  // namespace
